/*
 * Converts between points, pixels and canvas units, and derives safe-area insets and the tab bar's
 * side from the window. Units and pixel densities passed in are divisors and must be above zero.
 */
#include "layout_units.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace layout_units {

double unit_points(QSizeF w) {
    if (w.width() <= 0 || w.height() <= 0) return UNIT_MIN;
    // The tighter side decides: 390 x 844 points give min(0.75, 0.94) = 0.75.
    return std::clamp(std::min(w.width() / DESIGN_WIDTH, w.height() / DESIGN_HEIGHT), UNIT_MIN, UNIT_MAX);
}

double pt(double points, double unit) {
    return points / unit;
}

// Rounding up must not turn 44.000000001 (float noise of 44 / 1.0) into 45.
static double whole_up(double units) {
    return std::ceil(units - 1e-9);
}

double tap(double unit) {
    // At unit 0.75 this is 44 / 0.75 = 58.7, so 59 units.
    return whole_up(pt(TAP_POINTS, unit));
}

double edge(double unit) {
    return whole_up(pt(EDGE_POINTS, unit));
}

QSize canvas_size(QSize px, double unit, double ppp) {
    if (px.width() <= 0 || px.height() <= 0) return {};
    // Pixels per canvas unit: 1170 x 2532 pixels at unit 0.75 and density 3 are divided by 2.25,
    // giving 520 x 1125.
    const double scale = unit * ppp;
    return {int(std::lround(px.width() / scale)), int(std::lround(px.height() / scale))};
}

Insets safe_insets(const InsetInput& in) {
    Insets out;
    // Canvas units to pixels, the same both ways here.
    const double sx = in.unit * in.pixels_per_point, sy = sx;
    const QStringList given = in.raender.split(',');
    // Four given values replace the safe area entirely, the iOS minimum below included; a part
    // that is no number counts as 0.
    if (!in.raender.isEmpty() && given.size() == 4 && sx > 0) {
        int v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = int(std::lround(given[i].trimmed().toDouble() / sx));
        return {v[0], v[1], v[2], v[3]};
    }
    const auto units = [&](int points, double s) {
        return std::max(0, int(std::lround(points * in.pixels_per_point / s)));
    };
    out.top = units(in.safe_area_points.top(), sy);
    out.left = units(in.safe_area_points.left(), sx);
    out.right = units(in.safe_area_points.right(), sx);
    out.bottom = units(in.safe_area_points.bottom(), sy);
    if (in.ios && sy > 0) {
        const double u = in.pixels_per_point / sy; // canvas units per point
        // At unit 0.75 a point is 1.33 units, so the bottom inset becomes at least 45.
        if (out.top >= 40 * u) out.bottom = std::max(out.bottom, int(std::lround(34 * u)));
    }
    return out;
}

QString bar_side(QSizeF w, const std::optional<QString>& leiste) {
    if (leiste) return *leiste;
    if (w.width() <= 0 || w.height() <= 0) return "unten";
    // 800 x 400 gives "rechts", 1024 x 768 "links"; 500 x 600 is not wide enough here but meets
    // the next rule.
    if (w.width() > w.height() * 1.15) return w.height() < 500 ? "rechts" : "links";
    if (w.height() < 700 && w.width() >= 430) return "rechts";
    return "unten";
}

} // namespace layout_units
