/*
 * Plans road routes and moves vehicles along them. A breadth-first search over the road graph
 * gives a list of slots, which becomes a lane polyline and then a route with running lengths, so
 * that a distance can be turned into a point. Each drive step advances the distance kept in the
 * vehicle and places its node there.
 */
#include "colony_routes.h"

#include "colony_layout.h"

#include "node_3d.h"

#include <QQuaternion>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <deque>

namespace ColonyRoutes {

namespace {
constexpr double TAU = 2.0 * M_PI;

double angle_of(QVector2D v) {
    return std::atan2(double(v.y()), double(v.x()));
}
} // namespace

const Layout& Layout::colony() {
    // Built on the first call and shared by reference afterwards.
    static const Layout layout = [] {
        Layout l;
        for (int i = 0; i < Colony::SLOT_COUNT; ++i) {
            l.pos.push_back(Colony::SLOTS[size_t(i)].pos);
            l.radius.push_back(Colony::slot_radius(i));
        }
        l.roads.assign(Colony::ROADS.begin(), Colony::ROADS.end());
        return l;
    }();
    return layout;
}

// Each road is entered at both ends, so it can be driven either way. Road numbers index the slots
// unchecked and must be valid.
Graph road_graph(const Layout& layout) {
    Graph g(layout.pos.size());
    for (const auto& road : layout.roads) {
        g[size_t(road[0])].push_back(road[1]);
        g[size_t(road[1])].push_back(road[0]);
    }
    return g;
}

std::vector<int> bfs(const Graph& graph, int a, int b) {
    const int n = int(graph.size());
    if (a < 0 || b < 0 || a >= n || b >= n) return {};
    // -2 marks a slot not yet reached and -1 the start, which ends the walk back; other values are
    // the slot it was reached from.
    std::vector<int> prev(size_t(n), -2);
    prev[size_t(a)] = -1;
    std::deque<int> queue{a};
    while (!queue.empty()) {
        const int cur = queue.front();
        queue.pop_front();
        // Slots leave the queue in order of their distance in roads, so the path found is a
        // shortest one; among equals, the order of the neighbours decides.
        if (cur == b) break;
        for (int next : graph[size_t(cur)])
            if (prev[size_t(next)] == -2) {
                prev[size_t(next)] = cur;
                queue.push_back(next);
            }
    }
    if (prev[size_t(b)] == -2) return {};
    std::vector<int> path;
    for (int at = b; at != -1; at = prev[size_t(at)])
        path.push_back(at);
    std::reverse(path.begin(), path.end());
    return path;
}

// Each road gives two points, pulled in from the slot centres by the ring radii and shifted
// sideways into the lane. Between two roads, points on the ring lead round the slot. A path of
// fewer than two slots adds nothing.
void lane_route(const Layout& layout, const std::vector<int>& path, std::vector<QVector2D>& points) {
    const auto pos = [&layout](int i) { return layout.pos[size_t(i)]; };
    const auto radius = [&layout](int i) { return float(layout.radius[size_t(i)]); };
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const QVector2D pa = pos(path[i]), pb = pos(path[i + 1]);
        const QVector2D d = (pb - pa).normalized();
        // Driving along +x, d = (1, 0) gives (0, 1), which is +z in the world and lies to the
        // right seen from above.
        const QVector2D right = QVector2D(-d.y(), d.x()) * float(LANE);
        points.push_back(pa + d * radius(path[i]) + right);
        points.push_back(pb - d * radius(path[i + 1]) + right);
        if (i + 2 >= path.size()) continue;
        const float r = radius(path[i + 1]);
        const double a0 = angle_of(-d);
        const double a1 = angle_of(pos(path[i + 2]) - pb);
        // The angle from the arriving road to the next one, going down from a0; the double fmod
        // brings it into 0 to 2π. Arriving along +x and leaving towards +z sweeps 90°, which makes
        // 7 steps; leaving towards -z sweeps 270° and makes 22.
        const double sweep = std::fmod(std::fmod(a0 - a1, TAU) + TAU, TAU);
        const int steps = std::max(1, int(sweep / qDegreesToRadians(CORNER_STEP_DEG)));
        // Both ends of the arc are left out, as the lane points of the two roads stand there.
        for (int k = 1; k < steps; ++k) {
            const double a = a0 - sweep * k / steps;
            points.push_back(pb + QVector2D(float(std::cos(a)), float(std::sin(a))) * r);
        }
    }
}

// `lens` holds the distance from the start to each point: stretches of 3 and 4 give 0, 3, 7 and a
// total of 7.
Route Route::from_points(std::vector<QVector2D> points) {
    Route r;
    r.points = std::move(points);
    r.lens.reserve(r.points.size());
    for (size_t i = 0; i < r.points.size(); ++i)
        r.lens.push_back(i == 0 ? 0.0 : r.lens.back() + double((r.points[i] - r.points[i - 1]).length()));
    r.total = r.points.size() < 2 ? 0.0 : r.lens.back();
    return r;
}

// With lengths 0, 3, 7, distance 3 gives 1 and 3.5 gives 2; beyond the end it stays at the last
// index. Callers must rule out routes of fewer than two points, where 1 is no valid index.
int Route::segment_at(double s) const {
    const int last = int(points.size()) - 1;
    int i = 1;
    while (i < last && lens[size_t(i)] < s)
        ++i;
    return i;
}

QVector2D Route::point_at(double s) const {
    if (points.empty()) return {};
    if (points.size() == 1) return points.front();
    const size_t i = size_t(segment_at(s));
    // The floor avoids a division by zero when two points coincide; the clamp below holds
    // distances outside the route at its ends.
    const double seg = std::max(lens[i] - lens[i - 1], 0.001);
    const float t = float(std::clamp((s - lens[i - 1]) / seg, 0.0, 1.0));
    return points[i - 1] + (points[i] - points[i - 1]) * t;
}

Route route_between(const Layout& layout, const Graph& graph, int a, int b) {
    std::vector<QVector2D> points;
    lane_route(layout, bfs(graph, a, b), points);
    return Route::from_points(std::move(points));
}

double heading_along(QVector2D d) {
    // Direction (0, -1) gives heading 0 and (1, 0) gives -π/2.
    return std::atan2(-double(d.x()), -double(d.y()));
}

void place(Vehicle& v, const Route& route, double s, double turn_rate, double delta,
           const std::function<double(QVector2D)>& height_at) {
    if (route.points.size() < 2 || !v.node) return;
    const size_t i = size_t(route.segment_at(s));
    const QVector2D p = route.point_at(s);
    const double target = heading_along((route.points[i] - route.points[i - 1]).normalized());
    if (!v.placed) {
        v.heading = target;
        v.placed = true;
    } else {
        // The remainder picks the shorter way round: from 3.0 to -3.0 the turn is about 0.28, not
        // -6.
        const double turn = std::remainder(target - v.heading, TAU);
        // The exponential makes the easing independent of the frame rate: towards a fixed target,
        // two half steps turn as far as one whole step.
        v.heading += turn * (1.0 - std::exp(-turn_rate * delta));
    }
    v.node->set_position(QVector3D(p.x(), float(height_at(p) + 0.03), p.y()));
    v.node->set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, float(qRadiansToDegrees(v.heading))));
}

bool drive(Vehicle& v, const Route& route, const Driver& driver, double dt,
           const std::function<double(QVector2D)>& height_at) {
    // A route without a segment counts as finished at once.
    if (route.points.size() < 2) return true;
    // Slows the vehicle near both ends. With a span of 4 and a floor of 0.2, distance 2 gives 0.7.
    // The floor has to be above zero, or a vehicle at distance 0 would never start.
    const double ease = std::clamp(std::min(v.s, route.total - v.s) / driver.ease_span + driver.ease_min,
                                   driver.ease_min, 1.0);
    const double step = driver.speed * ease * dt;
    v.s = std::min(v.s + step, route.total);
    place(v, route, v.s, driver.turn_rate, dt, height_at);
    // Distance over radius is the rolling angle, with the radius brought to the vehicle's scale;
    // the wheels turn about their local y axis.
    for (Node3D* wheel : v.wheels)
        wheel->rotate_object_local(QVector3D(0, 1, 0), float(-step / (driver.wheel_radius * driver.scale)));
    return v.s >= route.total;
}

} // namespace ColonyRoutes
