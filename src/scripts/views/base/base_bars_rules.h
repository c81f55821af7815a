#pragma once
// The rules of the queue bar and the arrivals bar over the base view: which jobs and arrivals
// they list and in what order, how many rows fit, the row titles, countdown texts and progress,
// cargo and mission labels, and where the bars sit. Lengths are canvas units. Pure functions;
// any thread.
#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QString>
#include <functional>

namespace base_bars_rules {

constexpr int QUEUE_BAR_MAX = 6;
constexpr int ARRIVAL_BAR_MAX = 5;

struct QueueKind {
    const char* kind;
    QColor farbe;
    const char* kurz;
};
extern const QList<QueueKind> QUEUE_KINDS;
// The kind's row of QUEUE_KINDS, or none.
const QueueKind* queue_kind(const QString& kind);

// Rows shown for that many entries in a free rectangle of that height; the rest go into the
// "+%d weitere" line.
int queue_rows_shown(int jobs, double free_height);
int arrival_rows_shown(int records, double free_height);
QString more_text(int remaining);

// A queue row's title; `name` is the catalogue name of the job's key.
QString queue_title(const QJsonObject& job, const QString& name);

struct QueueRow {
    QString kind;
    double start = 0, finish = 0;
    double unit = 0;
    int amount = 0;
    static QueueRow read(const QJsonObject& job);
};
struct QueueTick {
    QString text;
    double progress = 0;
};
QueueTick queue_tick(const QueueRow& row, double now);

struct Arrival {
    double zeit = 0;
    QColor farbe;
    QString titel;
    QString zusatz;
    bool warnung = false;
};
// `coord_text(system, position)` writes coordinates as the interface does.
QList<Arrival> collect_arrivals(const QJsonArray& incoming, const QJsonArray& fleets,
                                const QJsonArray& planets, const QJsonArray& arrivals, double now,
                                const std::function<QString(int, int)>& coord_text);
QString arrival_cargo(const QJsonObject& entry);
QString arrival_mission_label(const QString& mission);
// "jetzt" or "in <remaining>", then the record's addition.
QString arrival_clock(const Arrival& record, double now);

// Placement in the free rectangle `free` of a scene `scene_width` wide.
double queue_bar_min_width(double scene_width);
double arrival_bar_min_width(double scene_width);
// The arrivals bar's top under the visible chips' lower edges (none: nothing below).
double arrival_bar_top(const QRectF& free, const QList<double>& chip_bottoms);

} // namespace base_bars_rules
