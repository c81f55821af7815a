#pragma once
// The orbit strip's geometry: lanes of the positions across the band, the lane a release hits,
// the marker of a slot and where a fleet stands on its way. Lengths in canvas units. Pure
// functions; any thread.
#include "slot_record.h"

#include <QColor>

namespace orbit_strip_rules {

constexpr double TAP_REACH = 24.0;
constexpr double FLEET_START_X = 56.0;

// x of position p's lane on a strip `width` wide with `lanes` lanes (12 % to 92 %).
double lane_x(int position, int lanes, double width);
// The position whose lane lies closest to x and strictly less than 24 units away (the lower on a
// tie); 0 for none.
int lane_at(double x, int lanes, double width);
// Marker diameter and colour of a slot; `nest_picture` is the side of the nest picture's square.
struct Marker {
    double diameter = 5;
    QColor colour;
    bool nest = false;
    double picture_side() const { return 1.8 * diameter; }
};
Marker marker(const SlotRecord& slot);
// x of a fleet aimed at a lane at `target_x`: outbound from the sun to the lane, returning back.
double fleet_x(double target_x, bool returning, double depart, double arrive, double back, double now);

} // namespace orbit_strip_rules
