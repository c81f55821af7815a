#pragma once
// The halo behind a settled medal: four faint discs that shine up over 0.35 s and a shock ring
// that runs outwards and fades within 0.55 s, in the tone, added onto what lies below. Nothing
// is drawn before the settle (`since` below 0).
//
// A layer behind its stage's picture (`StageLayer`), centred on the stage. Main thread.
#include "stage_layer.h"

#include <QVector3D>
#include <optional>
#include <vector>

class MedalHalo : public StageLayer {
    Q_OBJECT
public:
    struct Disc {
        double radius = 0;
        double alpha = 0;
    };
    struct Ring {
        double radius = 0;
        double alpha = 0;
        double width = 0;
    };
    // The shapes of a control whose smaller half side is `r`.
    static std::vector<Disc> discs(double r, double since);
    static std::optional<Ring> ring(double r, double since);

    explicit MedalHalo(QWidget* parent = nullptr);

    QVector3D tone{1, 1, 1};
    double since = -1;

protected:
    void paintEvent(QPaintEvent* event) override;
};
