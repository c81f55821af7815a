#pragma once
// The turning rays behind a burst (the crate's and the medal's): fourteen triangles from a
// centre, the even ones long and wide turning with `turn`, the odd ones shorter and narrower
// turning the other way at 0.6 of the speed, and three faint discs round the centre, all in the
// tone, added onto what lies below. Nothing is drawn while the strength is at most 0.01.
//
// A layer behind its stage's picture (`StageLayer`); `centre` is in the stage's coordinates. Main
// thread.
#include "stage_layer.h"

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>
#include <QVector3D>
#include <vector>

class StageRays : public StageLayer {
    Q_OBJECT
public:
    static constexpr int COUNT = 14;

    struct Ray {
        QPolygonF triangle; // centre, then the two far corners
        double length = 0;
        double alpha = 0; // at the centre, fading to 0 at the far corners
    };
    struct Disc {
        double radius = 0;
        double alpha = 0;
    };
    // The shapes of a picture of `size` (empty while the strength is at most 0.01).
    static std::vector<Ray> rays(const QSizeF& size, const QPointF& centre, double turn, double strength);
    static std::vector<Disc> discs(const QSizeF& size, double strength);

    explicit StageRays(QWidget* parent = nullptr);

    QVector3D tone{1, 1, 1};
    double strength = 0;
    double turn = 0;
    QPointF centre;

protected:
    void paintEvent(QPaintEvent* event) override;
};
