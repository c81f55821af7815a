// Road routes on small layouts: paths by fewest roads with ties by road order, lane polylines
// with their corner arcs, distances along a route and placing a vehicle.
#include "colony_routes.h"

#include "node_3d.h"
#include "test_support.h"

#include <QtTest>
#include <cmath>

using namespace ColonyRoutes;

namespace {
// A plus: centre 0 with arms 1 (east), 2 (north, +z), 3 (west), 4 (south); ring radius 2 everywhere.
Layout plus() {
    Layout l;
    l.pos = {{0, 0}, {20, 0}, {0, 20}, {-20, 0}, {0, -20}};
    l.radius = {2, 2, 2, 2, 2};
    l.roads = {{0, 1}, {0, 2}, {0, 3}, {0, 4}};
    return l;
}

bool near(QVector2D a, QVector2D b) {
    return (a - b).length() < 1e-4f;
}

double flat(QVector2D) {
    return 1.0;
}
} // namespace

class TestColonyRoutes : public QObject {
    Q_OBJECT
private slots:
    void paths_by_fewest_roads() {
        // A square 0-1-2 and 0-3-2: two equally short ways; the road listed first decides.
        Layout square;
        square.pos = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {50, 50}};
        square.radius = {1, 1, 1, 1, 1};
        square.roads = {{0, 1}, {1, 2}, {0, 3}, {3, 2}};
        QCOMPARE(bfs(road_graph(square), 0, 2), (std::vector<int>{0, 1, 2}));
        square.roads = {{0, 3}, {3, 2}, {0, 1}, {1, 2}};
        QCOMPARE(bfs(road_graph(square), 0, 2), (std::vector<int>{0, 3, 2}));
        QCOMPARE(bfs(road_graph(square), 2, 2), (std::vector<int>{2}));
        QVERIFY(bfs(road_graph(square), 0, 4).empty()); // no road to 4
        QVERIFY(bfs(road_graph(square), 0, 9).empty());

        // Every slot of the colony reaches every other.
        const Graph colony = road_graph(Layout::colony());
        for (int b = 0; b < int(colony.size()); ++b)
            QVERIFY(!bfs(colony, 7, b).empty());
    }

    void neighbours_give_two_points_right_of_the_road() {
        const Layout l = plus();
        std::vector<QVector2D> points;
        lane_route(l, {0, 1}, points);
        // Eastward (+x): the right-hand normal is (−dz, dx) = (0, 1).
        QCOMPARE(int(points.size()), 2);
        QVERIFY(near(points[0], QVector2D(2, 0.62f)));
        QVERIFY(near(points[1], QVector2D(18, 0.62f)));
        const Route r = Route::from_points(points);
        QCOMPARE(r.total, 16.0);
        QVERIFY(near(r.point_at(4.0), QVector2D(6, 0.62f)));
        QVERIFY(near(r.point_at(99.0), QVector2D(18, 0.62f)));
    }

    void corners_keep_the_slot_on_the_left() {
        const Layout l = plus();
        const struct {
            std::vector<int> path;
            int arc_points;
        } cases[] = {
            {{1, 0, 2}, 21}, // west, then +z: a left quarter turn, three quarters round the ring
            {{1, 0, 4}, 6},  // west, then −z: a right quarter turn, the short arc
        };
        for (const auto& c : cases) {
            std::vector<QVector2D> points;
            lane_route(l, c.path, points);
            QCOMPARE(int(points.size()), 4 + c.arc_points);
            for (int k = 2; k < 2 + c.arc_points; ++k) // the arc runs on the ring itself
                QVERIFY(std::abs(points[size_t(k)].length() - 2.0f) < 1e-4f);
        }
    }

    void short_routes_and_placing() {
        const Route none = Route::from_points({{3, 3}});
        QCOMPARE(none.total, 0.0);
        Node3D node;
        node.set_position(QVector3D(7, 7, 7));
        Vehicle v{&node, {}, 0.0, 0.0, false};
        QVERIFY(drive(v, none, {2.5, 0.25, 4.4, 7.0, 0.29, 1.15}, 0.1, flat));
        QCOMPARE(node.position(), QVector3D(7, 7, 7));

        // The first placement faces straight along the segment; a later one eases toward it.
        const Route east = Route::from_points({{0, 0}, {10, 0}, {10, 10}});
        place(v, east, 2.0, 7.0, 0.1, flat);
        QVERIFY(v.placed);
        QVERIFY(std::abs(v.heading - heading_along({1, 0})) < 1e-9);
        QCOMPARE(node.position(), QVector3D(2, 1.03f, 0));
        const QVector3D forward = node.rotation().rotatedVector(QVector3D(0, 0, -1));
        QVERIFY((forward - QVector3D(1, 0, 0)).length() < 1e-5f);
        place(v, east, 12.0, 7.0, 0.1, flat);
        const double full = std::remainder(heading_along({0, 1}) - heading_along({1, 0}), 2 * M_PI);
        const double turned = std::remainder(v.heading - heading_along({1, 0}), 2 * M_PI);
        QVERIFY(std::abs(turned - full * (1.0 - std::exp(-0.7))) < 1e-9);
    }

    void driving_eases_and_rolls_the_wheels() {
        const Route line = Route::from_points({{0, 0}, {0, 20}});
        Node3D body;
        auto* wheel = new Node3D(&body);
        Vehicle v{&body, {wheel}, 0.0, 0.0, false};
        const Driver hauler{2.5, 0.25, 4.4, 7.0, 0.29, 1.15};
        QVERIFY(!drive(v, line, hauler, 0.5, flat));
        QCOMPARE(v.s, 4.4 * 0.25 * 0.5); // starts at the ease floor
        const QVector3D up = wheel->rotation().rotatedVector(QVector3D(0, 1, 0));
        QVERIFY((up - QVector3D(0, 1, 0)).length() < 1e-5f); // turned about its own up axis
        QVERIFY(std::abs(wheel->rotation().scalar() - std::cos(-v.s / (0.29 * 1.15) / 2)) < 1e-5);
        int steps = 0;
        while (!drive(v, line, hauler, 0.1, flat) && steps < 1000)
            ++steps;
        QCOMPARE(v.s, 20.0);
        QVERIFY(steps > 40 && steps < 100); // 20 m at up to 4.4 m/s, eased at both ends
    }
};

ORBANEL_TEST_MAIN(TestColonyRoutes)
#include "test_colony_routes.moc"
