#pragma once
// Road routes of the colony's ground vehicles: the road graph of the slots, the path with the
// fewest roads between two slots, the lane polyline along such a path (right of each road's
// centre line, swinging round the slot rings at corners, always keeping the slot on the left),
// and the placement of a vehicle along a polyline with eased speed, eased heading and rolling
// wheels. Plain functions and values; the caller owns the vehicle nodes.
#include <QVector2D>
#include <array>
#include <functional>
#include <vector>

class Node3D;

namespace ColonyRoutes {

inline constexpr double LANE = 0.62;
inline constexpr double CORNER_STEP_DEG = 12.0;

// The slots by number (ground point and ring radius) and the roads between them.
struct Layout {
    std::vector<QVector2D> pos;
    std::vector<double> radius;
    std::vector<std::array<int, 2>> roads;
    // The colony's own slots and roads.
    static const Layout& colony();
};

// Slot number → neighbours, in the order of the roads table.
using Graph = std::vector<std::vector<int>>;
Graph road_graph(const Layout& layout);

// The slots from a to b with the fewest roads, both included; [a] for a == b, empty when b
// cannot be reached (or a number is no slot).
std::vector<int> bfs(const Graph& graph, int a, int b);

// Appends the lane polyline along a path of slots to `points`.
void lane_route(const Layout& layout, const std::vector<int>& path, std::vector<QVector2D>& points);

struct Route {
    std::vector<QVector2D> points;
    std::vector<double> lens;
    double total = 0.0;

    static Route from_points(std::vector<QVector2D> points);
    // The segment end index for distance s (1 .. last), and the point there.
    int segment_at(double s) const;
    QVector2D point_at(double s) const;
};

// The lane route from slot a to slot b by the road path between them.
Route route_between(const Layout& layout, const Graph& graph, int a, int b);

// How a kind of vehicle drives: ease span and floor, speed, heading easing rate, wheel radius and
// vehicle scale.
struct Driver {
    double ease_span, ease_min, speed, turn_rate, wheel_radius, scale;
};

// A vehicle's place on its route.
struct Vehicle {
    Node3D* node = nullptr;
    std::vector<Node3D*> wheels;
    double s = 0.0;
    double heading = 0.0;
    bool placed = false;
};

// The heading that faces along a ground direction (a model's forward axis is its −z).
double heading_along(QVector2D d);

// Places the vehicle at distance s: the heading jumps on the first placement and eases after;
// routes of fewer than two points leave it where it is.
void place(Vehicle& v, const Route& route, double s, double turn_rate, double delta,
           const std::function<double(QVector2D)>& height_at);

// One drive step along the route; true once the vehicle has reached the route's end.
bool drive(Vehicle& v, const Route& route, const Driver& driver, double dt,
           const std::function<double(QVector2D)>& height_at);

} // namespace ColonyRoutes
