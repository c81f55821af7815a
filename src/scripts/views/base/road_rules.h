#pragma once
// Geometry of the road graph: road keys, road paths and the road lights along them. Pure
// functions of a RoadGraph (the base view's or an edited copy); any thread.
#include "base_tables.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace base_rules {

// Seconds per light step, glow length and rest after the last light of a chain.
constexpr double STEP_SECONDS = 1.0;
constexpr double GLOW_SECONDS = 1.4;
constexpr double PAUSE_SECONDS = 3.0;
// Neighbouring chains start this many seconds apart.
constexpr double CHAIN_OFFSET = 2.3;

// "%d:%d" of the road's pads in its order.
QString road_key(Road road);
// The bend points listed for exactly that road (in its order); empty when none.
QList<QPointF> bends_of(const RoadGraph& graph, Road road);
// The road's polyline in percent: its first pad, its bend points, its second pad. Empty when a
// pad number lies outside the pads.
QList<QPointF> road_points(const RoadGraph& graph, Road road);
// Percent points to pixels of a picture of `world`.
QList<QPointF> to_pixels(const QList<QPointF>& percent, QSizeF world);

// Lights every `spacing` along the polyline, the first half a spacing from its start; the distance
// left at a bend carries into the next segment; segments shorter than 0.001 are skipped.
QList<QPointF> lights_along(const QList<QPointF>& path, double spacing);
// One chain per lit road in EDGES order that gets more than one light, in pixels of `world`.
QList<QList<QPointF>> light_chains(const RoadGraph& graph, QSizeF world);

// The pulse (0..1) of light `i` of chain `chain` with `count` lights at `t` seconds, and its opacity.
double light_pulse(double t, int i, int chain, int count);
inline double light_opacity(double pulse) {
    return 0.16 + 0.7 * pulse;
}

} // namespace base_rules
