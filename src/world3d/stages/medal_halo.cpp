/*
 * Paints a glow whose shapes follow from `since`, the seconds after the settle. `discs` and `ring`
 * are pure functions of radius and time, and `paintEvent` turns their results into painter calls,
 * so whoever advances `since` must also request the repaint.
 */
#include "medal_halo.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
constexpr int RING_SEGMENTS = 72;
double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
QColor colour(const QVector3D& tone, double alpha) {
    return QColor::fromRgbF(std::clamp(tone.x(), 0.0f, 1.0f), std::clamp(tone.y(), 0.0f, 1.0f),
                            std::clamp(tone.z(), 0.0f, 1.0f), float(clamp01(alpha)));
}
} // namespace

std::vector<MedalHalo::Disc> MedalHalo::discs(double r, double since) {
    if (since < 0) return {};
    const double alpha = 0.045 * clamp01(since / 0.35);
    // The discs are nested and added together, so the middle collects four layers, 4 * 0.045 =
    // 0.18 at full strength, and the rim one.
    return {{0.95 * r, alpha}, {0.78 * r, alpha}, {0.62 * r, alpha}, {0.46 * r, alpha}};
}

std::optional<MedalHalo::Ring> MedalHalo::ring(double r, double since) {
    if (since < 0) return std::nullopt;
    const double run = clamp01(since / 0.55);
    if (run >= 1) return std::nullopt;
    // The cubic ease-out starts fast: at run 0.5 the radius is already about 1.11 r of its final
    // 1.2 r, with alpha 0.375. The width stops shrinking at 1.
    return Ring{r * (0.45 + 0.75 * (1 - std::pow(1 - run, 3))), 0.75 * (1 - run),
                std::max(r * 0.035 * (1 - run), 1.0)};
}

MedalHalo::MedalHalo(QWidget* parent) : StageLayer(parent) {}

void MedalHalo::paintEvent(QPaintEvent*) {
    if (since < 0) return;
    const QRectF stage = stage_rect();
    const QPointF c = stage.center();
    const double r = std::min(stage.width(), stage.height()) / 2.0;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setPen(Qt::NoPen);
    for (const Disc& d : discs(r, since)) {
        p.setBrush(colour(tone, d.alpha));
        p.drawEllipse(c, d.radius, d.radius);
    }
    // The qualified name is needed because the new local `ring` hides the function.
    if (const auto ring = MedalHalo::ring(r, since)) {
        QPolygonF circle;
        // The extra step repeats the first point, closing the polyline.
        for (int i = 0; i <= RING_SEGMENTS; ++i) {
            const double a = 2 * M_PI * i / RING_SEGMENTS;
            circle << c + QPointF(std::cos(a), std::sin(a)) * ring->radius;
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour(tone, ring->alpha), ring->width));
        p.drawPolyline(circle);
    }
}
