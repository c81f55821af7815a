#pragma once
// What the colony world asks of its construction part: the running jobs with the levels, a step
// every frame, the render quality, its clock, which the standalone probe fast-forwards and may hold at a time, and
// a one-line status for the probe. A world without
// one shows the probe's slots with their rings and a clock at 0.
#include <QHash>
#include <QString>
#include <QVector3D>
#include <cmath>
#include <optional>

// A running job: its id, the seconds it has run and the seconds still to go.
struct ColonyJob {
    QString id;
    double alter = 0.0;
    double rest = 0.0;
    bool operator==(const ColonyJob&) const = default;
};
using ColonyJobs = QHash<QString, ColonyJob>;

class ColonyConstructionPart {
public:
    virtual ~ColonyConstructionPart() = default;
    virtual void set_jobs(const ColonyJobs& jobs, const QHash<QString, int>& levels) = 0;
    virtual void advance(double seconds) = 0;
    virtual double clock() const = 0;
    virtual void frame(double dt) = 0;
    virtual void set_quality(int level) = 0;
    virtual QString debug_text() const = 0;
    // Where the probe's camera follows the first site's crew; infinities without a site.
    virtual QVector3D debug_focus() const { return QVector3D(INFINITY, INFINITY, INFINITY); }

    // The clock stops at this time once it gets there.
    std::optional<double> hold_at;
};
