/*
 * Works out the burst's shapes and paints them additively. `rays` and `discs` are static and pure,
 * working in the stage's coordinates; `paintEvent` calls them with the current public fields on
 * each repaint and shifts the painter from the layer's corner to the stage's. Changing a field
 * does not schedule a repaint here.
 */
#include "stage_rays.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace {
constexpr double QUIET = 0.01;
double reach_of(const QSizeF& size) { return std::max(size.width(), size.height()) * 0.62; }
QColor colour(const QVector3D& tone, double alpha) {
    return QColor::fromRgbF(std::clamp(tone.x(), 0.0f, 1.0f), std::clamp(tone.y(), 0.0f, 1.0f),
                            std::clamp(tone.z(), 0.0f, 1.0f), float(std::clamp(alpha, 0.0, 1.0)));
}
} // namespace

std::vector<StageRays::Ray> StageRays::rays(const QSizeF& size, const QPointF& centre, double turn, double strength) {
    std::vector<Ray> out;
    if (strength <= QUIET) return out;
    const double reach = reach_of(size);
    for (int i = 0; i < COUNT; ++i) {
        const bool major = i % 2 == 0;
        const double half = major ? 0.085 : 0.045;
        const double length = major ? reach : 0.72 * reach;
        // Neighbours start 2 pi / 14, about 0.449 rad, apart. With `turn` 1 the even rays move by
        // +1 rad and the odd ones by -0.6.
        const double angle = (major ? turn : -0.6 * turn) + 2 * M_PI * i / COUNT;
        Ray r;
        r.length = length;
        r.alpha = 0.34 * strength;
        // The far corners lie exactly `length` from the centre, where the painted fade reaches 0.
        // For a 400 x 300 stage that is 248 for even rays and 178.56 for odd ones.
        r.triangle << centre << centre + QPointF(std::cos(angle - half), std::sin(angle - half)) * length
                   << centre + QPointF(std::cos(angle + half), std::sin(angle + half)) * length;
        out.push_back(r);
    }
    return out;
}

std::vector<StageRays::Disc> StageRays::discs(const QSizeF& size, double strength) {
    if (strength <= QUIET) return {};
    const double reach = reach_of(size);
    // The discs are nested and add up: at strength 1 the centre gets three times 0.07, the outer
    // ring just one.
    return {{0.3 * reach, 0.07 * strength}, {0.2 * reach, 0.07 * strength}, {0.11 * reach, 0.07 * strength}};
}

StageRays::StageRays(QWidget* parent) : StageLayer(parent) {}

void StageRays::paintEvent(QPaintEvent*) {
    const QRectF stage = stage_rect();
    const std::vector<Ray> shapes = rays(stage.size(), centre, turn, strength);
    // `discs` uses the same threshold, so no rays means no discs either.
    if (shapes.empty()) return;
    QPainter p(this);
    p.translate(stage.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setPen(Qt::NoPen);
    for (const Ray& r : shapes) {
        QRadialGradient fade(centre, r.length);
        fade.setColorAt(0, colour(tone, r.alpha));
        fade.setColorAt(1, colour(tone, 0));
        p.setBrush(fade);
        p.drawPolygon(r.triangle);
    }
    for (const Disc& d : discs(stage.size(), strength)) {
        p.setBrush(colour(tone, d.alpha));
        p.drawEllipse(centre, d.radius, d.radius);
    }
}
