/*
 * Computes the strip's geometry without any state. lane_at() searches over lane_x(), so hits
 * follow the same spacing as the drawing.
 */
#include "orbit_strip_rules.h"

#include "galaxy_map_rules.h"
#include "ui_colors.h"

#include <cmath>

namespace orbit_strip_rules {

double lane_x(int position, int lanes, double width) {
    // With 15 lanes on a width of 1000, positions 1, 8 and 15 lie at 120, 520 and 920. The max()
    // avoids dividing by zero for a single lane.
    return width * (0.12 + double(position - 1) / std::max(lanes - 1, 1) * 0.8);
}

int lane_at(double x, int lanes, double width) {
    int best = 0;
    double best_distance = TAP_REACH;
    for (int p = 1; p <= lanes; ++p) {
        const double d = std::abs(lane_x(p, lanes, width) - x);
        if (d < best_distance) {
            best = p;
            best_distance = d;
        }
    }
    return best;
}

Marker marker(const SlotRecord& slot) {
    // A level 5 nest gets a diameter of 9 + 5.5 = 14.5.
    if (slot.is_alien) return {9 + 1.1 * double(slot.alien_level), QColor("#c85ce0"), true};
    if (slot.is_federation) return {13, QColor("#6fd8ff"), false};
    if (slot.is_self) return {13, UiColors::OK, false};
    if (slot.has_planet()) return {10, QColor("#6ea8fe"), false};
    return {5, UiColors::BORDER, false};
}

double fleet_x(double target_x, bool returning, double depart, double arrive, double back, double now) {
    const double t0 = returning ? arrive : depart;
    const double t1 = returning ? back : arrive;
    double progress = galaxy_map_rules::route_progress(t0, t1, now);
    // The way back runs from the lane to the start, so a quarter done leaves 0.75 of the distance.
    if (returning) progress = 1 - progress;
    return FLEET_START_X + (target_x - FLEET_START_X) * progress;
}

} // namespace orbit_strip_rules
