/*
 * Turns the road graph into chains of lights and computes their pulse. A road becomes a polyline
 * in percent, is scaled to pixels and then gets lights at even distances. Scaling comes first
 * because the spacing is in pixels; in percent, distances would be distorted on a picture that is
 * not square.
 */
#include "road_rules.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace base_rules {

QString road_key(Road road) {
    return QString("%1:%2").arg(road.a).arg(road.b);
}

QList<QPointF> bends_of(const RoadGraph& graph, Road road) {
    for (const RoadBends& v : graph.vias)
        if (v.road == road) return v.points;
    return {};
}

QList<QPointF> road_points(const RoadGraph& graph, Road road) {
    const auto n = graph.pads.size();
    if (road.a < 0 || road.b < 0 || road.a >= n || road.b >= n) return {};
    QList<QPointF> points{graph.pads[road.a]};
    points += bends_of(graph, road);
    points.append(graph.pads[road.b]);
    return points;
}

QList<QPointF> to_pixels(const QList<QPointF>& percent, QSizeF world) {
    QList<QPointF> out;
    out.reserve(percent.size());
    for (const QPointF& p : percent)
        out.append({p.x() * world.width() / 100.0, p.y() * world.height() / 100.0});
    return out;
}

QList<QPointF> lights_along(const QList<QPointF>& path, double spacing) {
    QList<QPointF> lights;
    if (spacing <= 0) return lights;
    double next = spacing / 2.0; // distance from the current segment's start to the next light
    for (qsizetype i = 1; i < path.size(); ++i) {
        const QLineF seg(path[i - 1], path[i]);
        const double len = seg.length();
        if (len < 0.001) continue;
        double at = next;
        while (at <= len) {
            lights.append(seg.pointAt(at / len));
            at += spacing;
        }
        // With spacing 10 and segments of 12 and 20, the first gets a light at 5 and hands on 15 -
        // 12 = 3, so the second gets lights at 3 and 13.
        next = at - len;
    }
    return lights;
}

QList<QList<QPointF>> light_chains(const RoadGraph& graph, QSizeF world) {
    QList<QList<QPointF>> chains;
    // The spacing is a percentage of the picture's width, for roads in every direction.
    const double spacing = world.width() * graph.light_spacing / 100.0;
    for (const Road& road : graph.edges) {
        if (graph.dark_edges.contains(road_key(road))) continue;
        QList<QPointF> lights = lights_along(to_pixels(road_points(graph, road), world), spacing);
        if (lights.size() > 1) chains.append(lights);
    }
    return chains;
}

double light_pulse(double t, int i, int chain, int count) {
    const double cycle = count * STEP_SECONDS + PAUSE_SECONDS;
    double w = std::fmod(t - i * STEP_SECONDS + chain * CHAIN_OFFSET, cycle);
    // fmod keeps the sign of a negative time. With 3 lights the cycle is 6 seconds, so light 1 of
    // chain 0 at t = 0 moves from -1 to 5 and stays dark; at t = 1 it is at full pulse, and at t =
    // 1.7 at half.
    if (w < 0) w += cycle;
    return std::clamp(1.0 - w / GLOW_SECONDS, 0.0, 1.0);
}

} // namespace base_rules
