/*
 * Picks the field of view from the view's shape and derives the camera distance from it.
 */
#include "battle_lens.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Battle {

Lens lens_for(double aspect) {
    // A zero, negative or NaN aspect falls through to the wide lens. Aspect 0.725 gives 44 + 8 *
    // 0.5 = 48 degrees.
    if (!(aspect >= 1.0) && aspect > 0)
        return {44.0 + 8.0 * std::clamp((aspect - 0.45) / 0.55, 0.0, 1.0), true};
    return {40.0, false};
}

double fit_dist(const Lens& lens, double aspect, double hx, double hy) {
    const double a = aspect > 0 ? aspect : 1.0;
    const double t = std::tan(lens.fov * std::numbers::pi / 360.0);
    // The larger distance wins, so both extents fit.
    const double tan_h = lens.spans_width ? t : t * a;
    const double tan_v = lens.spans_width ? t / a : t;
    return std::max(hx / tan_h, hy / tan_v);
}

} // namespace Battle
