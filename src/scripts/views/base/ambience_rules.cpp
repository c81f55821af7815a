/*
 * Computes the movement on the base picture: transporters driving between pads, and shuttles
 * flying to and from one pad. traffic_graph turns the roads into pixel paths, place_transporter
 * picks a start, and step_transporter advances it frame by frame, looking up its road with
 * find_way. A shuttle has no state of its own: plan_shuttle draws the random values once, and
 * shuttle_pose computes the pose for any time from that plan. Random numbers come from the
 * caller's generator, so the order of the draws decides the results for a given seed.
 */
#include "ambience_rules.h"

#include "road_rules.h"

#include <QLineF>
#include <QVector2D>
#include <algorithm>
#include <cmath>

namespace base_rules {

namespace {
// The lower bound can be drawn, the upper is the open end: for 20 to 40, a draw of 0.25 gives 25.
double uniform(QRandomGenerator& rng, double lo, double hi) {
    return lo + rng.generateDouble() * (hi - lo);
}

double path_length(const QList<QPointF>& path) {
    double total = 0;
    for (qsizetype i = 1; i < path.size(); ++i)
        total += QLineF(path[i - 1], path[i]).length();
    return total;
}

// Point and direction at `distance` from the path's start.
std::pair<QPointF, double> point_along(const QList<QPointF>& path, double distance) {
    double start = 0;
    for (qsizetype i = 1; i < path.size(); ++i) {
        const QLineF seg(path[i - 1], path[i]);
        const double len = seg.length();
        // The last segment is taken whatever the distance, so a distance beyond the end gives the
        // end point. On segments of 10 and 30, distance 25 falls halfway along the second.
        if (start + len >= distance || i == path.size() - 1) {
            // A segment of length 0 would divide by zero, so its start is used.
            const double f = len > 0 ? std::clamp((distance - start) / len, 0.0, 1.0) : 0.0;
            return {seg.pointAt(f), std::atan2(seg.dy(), seg.dx())};
        }
        start += len;
    }
    // Reached with fewer than two points: the only point, or the origin for an empty path.
    return {path.value(0), 0.0};
}

// Each curve maps 0 to 0 and 1 to 1, so steps join without a jump. Halfway, quad_in gives 0.25 and
// quad_out 0.75; an unknown name counts as linear.
double ease(const char* kind, double f) {
    const std::string_view k(kind);
    if (k == "linear") return f;
    if (k == "sine_in") return 1.0 - std::cos(f * M_PI / 2.0);
    if (k == "sine_out") return std::sin(f * M_PI / 2.0);
    if (k == "sine_in_out") return -(std::cos(M_PI * f) - 1.0) / 2.0;
    if (k == "quad_in") return f * f;
    if (k == "quad_out") return 1.0 - (1.0 - f) * (1.0 - f);
    return f;
}

// A tween of one value: from whatever the value is at `start`, to `to`.
template <typename T> struct Step {
    // Seconds from the beginning of the whole sequence, not from the end of the step before.
    double start;
    double length;
    T to;
    const char* easing;
};

// Steps must be in time order and must not overlap, since the loop ends at the first one not begun
// or not finished. A finished step hands its target on as the next start. For the arrival's scale
// at 3.2 s, the first step has reached 0.55 and the second is halfway, giving 0.55 + 0.45 * 0.71,
// about 0.87.
template <typename T> T run(T value, const QList<Step<T>>& steps, double time) {
    for (const Step<T>& s : steps) {
        if (time < s.start) break;
        const double f = s.length > 0 ? std::clamp((time - s.start) / s.length, 0.0, 1.0) : 1.0;
        value = value + (s.to - value) * ease(s.easing, f);
        if (f < 1.0) break;
    }
    return value;
}
} // namespace

TrafficGraph traffic_graph(const RoadGraph& graph, QSizeF world) {
    TrafficGraph g;
    g.pads = to_pixels(graph.pads, world);
    g.edges = graph.edges;
    // One list per pad, so a pad without a road has an empty list and can still be indexed.
    g.neighbours.resize(g.pads.size());
    for (const Road& road : graph.edges) {
        const QList<QPointF> path = to_pixels(road_points(graph, road), world);
        // A road without points enters neither paths nor neighbours, so each neighbour listed has
        // a path to drive.
        if (path.isEmpty()) continue;
        g.paths.insert(road_key(road), path);
        g.neighbours[road.a].append(road.b);
        g.neighbours[road.b].append(road.a);
    }
    return g;
}

// A road is stored once, under its own pad order. For a road listed as 2 to 5, asking for 5 to 2
// returns the same points with forwards false; the caller must walk them from the end.
std::optional<Way> find_way(const TrafficGraph& graph, int from, int to) {
    if (auto it = graph.paths.constFind(road_key({from, to})); it != graph.paths.constEnd())
        return Way{*it, true};
    if (auto it = graph.paths.constFind(road_key({to, from})); it != graph.paths.constEnd())
        return Way{*it, false};
    return std::nullopt;
}

Transporter place_transporter(const TrafficGraph& graph, int index, QRandomGenerator& rng) {
    Transporter tr;
    if (graph.pads.isEmpty()) return tr;
    tr.from = rng.bounded(int(graph.pads.size()));
    const QList<int>& next = graph.neighbours[tr.from];
    tr.to = next.isEmpty() ? tr.from : next[rng.bounded(int(next.size()))];
    tr.t = rng.generateDouble();
    // Staggers the starts: indices 0, 1 and 2 wait 0, 1.5 and 3 seconds.
    tr.pause = index * 1.5;
    tr.position = graph.pads[tr.from];
    return tr;
}

bool step_transporter(Transporter& tr, const TrafficGraph& graph, double delta, double unit,
                      QRandomGenerator& rng) {
    if (tr.pause > 0) {
        tr.pause -= delta;
        return false;
    }
    const std::optional<Way> way = find_way(graph, tr.from, tr.to);
    // Also ends here when from and to are the same pad without a road, which keeps such a
    // transporter standing.
    if (!way || way->path.size() < 2) return false;
    const double total = path_length(way->path);
    // Progress is a share of the road, so the speed in pixels is divided by the length: at 2
    // pixels per unit, 34 units per second are 68 pixels, or 0.1 of a 680 pixel road. The floor of
    // 1 prevents a division by zero.
    tr.t += delta * TRANSPORTER_SPEED * unit / std::max(total, 1.0);
    if (tr.t >= 1.0) {
        // A copy, because the pad it came from is removed from the choices; at a dead end that pad
        // is the only choice and stays, so the transporter turns back.
        QList<int> choices = graph.neighbours.value(tr.to);
        if (choices.size() > 1) choices.removeAll(tr.from);
        if (choices.isEmpty()) return false; // no way on: it waits at the road's end
        tr.from = tr.to;
        tr.to = choices[rng.bounded(int(choices.size()))];
        tr.t = 0;
        tr.pause = uniform(rng, 0.4, 2.2);
        return false;
    }
    // Against the path's order the distance counts from its end: at 0.25 of 200 pixels it is at
    // 150, and the angle is turned by half a circle.
    const double along = way->forwards ? tr.t * total : total - tr.t * total;
    const auto [point, angle] = point_along(way->path, along);
    tr.position = point;
    tr.rotation = way->forwards ? angle : angle + M_PI;
    return true;
}

// Returns true at most once per call, and time beyond the due moment is not carried over.
bool ShuttleClock::step(double delta, QRandomGenerator& rng) {
    left -= delta;
    if (left > 0) return false;
    left = uniform(rng, 20.0, 40.0);
    return true;
}

const QStringList SHUTTLE_KEYS{
    "small_cargo", "large_cargo",   "heavy_cargo", "light_fighter",   "heavy_fighter",    "cruiser",
    "battleship",  "bomber",        "destroyer",   "battlecruiser",   "carrier",          "storm_drone",
    "recycler",    "mega_recycler", "colony_ship", "espionage_probe", "long_range_probe", "mothership"};

double ship_art_heading(bool rendered) {
    if (!rendered) return -M_PI / 2.0;
    const double yaw = ICON_YAW * M_PI / 180.0, pitch = ICON_PITCH * M_PI / 180.0;
    // The nose turned by the yaw, projected for a camera pitched down: across by sin(yaw), down
    // the picture by cos(yaw) sin(pitch).
    return std::atan2(std::cos(yaw) * std::sin(pitch), std::sin(yaw));
}

QString shuttle_ship(const std::function<int(const QString&)>& count,
                     const std::function<bool(const QString&)>& has_picture, QRandomGenerator& rng) {
    QStringList owned;
    for (const QString& key : SHUTTLE_KEYS)
        if (count(key) > 0 && has_picture(key)) owned.append(key);
    // The fallback is returned without asking for its count or picture, and draws no random
    // number.
    return owned.isEmpty() ? QString("small_cargo") : owned[rng.bounded(int(owned.size()))];
}

ShuttlePlan plan_shuttle(double unit, double heading, QRandomGenerator& rng) {
    ShuttlePlan plan;
    const double angle = uniform(rng, 0, 2 * M_PI);
    // The far point lies in a random direction; at 2 pixels per unit it is 840 to 1240 pixels from
    // the pad.
    const double length = uniform(rng, 420, 620) * unit;
    plan.far = QPointF(std::cos(angle), std::sin(angle)) * length;
    plan.hover = 90 * unit;
    plan.heading = heading;
    plan.dwell = uniform(rng, 2.5, 4.5);
    plan.departs = rng.bounded(2) == 0;
    return plan;
}

ShuttlePose shuttle_pose(const ShuttlePlan& p, double time) {
    // Rotations are the wanted direction minus the picture's own heading: a drawn ship, heading
    // -π/2, needs 0 to point up.
    const double up = -M_PI / 2.0 - p.heading;
    const double away = std::atan2(p.far.y(), p.far.x()) - p.heading;
    const double back = std::atan2(-p.far.y(), -p.far.x()) - p.heading;
    const QPointF hover(0, -p.hover);
    const double d = p.dwell;
    ShuttlePose pose;
    if (p.departs) {
        // The last fade ends at dwell + 4.0, when the far point is reached. ShuttlePlan::length
        // gives the same sum, so these times and that one must change together.
        pose.opacity = run<double>(0.0, {{0, 0.4, 1.0, "linear"}, {d + 3.3, 0.7, 0.0, "linear"}}, time);
        pose.offset =
            run<QPointF>({0, 0}, {{d, 1.6, hover, "sine_in"}, {d + 1.6, 2.4, p.far, "quad_in"}}, time);
        pose.scale = run<double>(1.0, {{d, 1.6, 0.55, "sine_in_out"}, {d + 1.6, 2.4, 0.1, "quad_in"}}, time);
        // The turn runs from 1.2 to 1.7 seconds after the dwell, around the moment the hover point
        // is reached at 1.6.
        pose.rotation = run<double>(up, {{d + 1.2, 0.5, away, "sine_in_out"}}, time);
    } else {
        // Landing takes 2.4 + 1.6 = 4.0 seconds, then the ship stands for the dwell and fades for
        // 0.5: with a dwell of 3 the flight ends at 7.5, as length says.
        pose.opacity = run<double>(0.0, {{0, 0.5, 1.0, "linear"}, {4.0 + d, 0.5, 0.0, "linear"}}, time);
        pose.offset =
            run<QPointF>(p.far, {{0, 2.4, hover, "quad_out"}, {2.4, 1.6, {0, 0}, "sine_out"}}, time);
        pose.scale = run<double>(0.1, {{0, 2.4, 0.55, "quad_out"}, {2.4, 1.6, 1.0, "sine_out"}}, time);
        pose.rotation = run<double>(back, {{2.2, 0.6, up, "sine_in_out"}}, time);
    }
    return pose;
}

// The second text must be one that live_active knows, or the building would not play.
const QList<LiveBuilding> LIVE_TABLE{
    {"shipyard", "ship_queue"}, {"robotics_factory", "build_queue"}, {"industrial_complex", "build_queue"},
    {"solar_plant", "always"},  {"deuterium_synth", "always"},       {"crystal_mine", "always"},
};

bool live_active(const QString& condition, const std::function<bool(const QString& kind)>& has_job) {
    if (condition == "always") return true;
    if (condition == "build_queue") return has_job("building");
    // Defences count as well as ships, so either kind of job keeps the shipyard playing.
    if (condition == "ship_queue") return has_job("ship") || has_job("defense");
    return false;
}

} // namespace base_rules
