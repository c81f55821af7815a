// Fleet routes: the torus rule, wrapped routes as two pieces with the ship on the piece inside
// the map, the ship hidden past a corner, progress before, during and after the flight (bad
// times, flights under a second), the tube's vertex and triangle counts, and the world's routes.
#include "galaxy_map.h"
#include "galaxy_routes.h"
#include "galaxy_world.h"
#include "resources.h"
#include "test_support.h"
#include "viewport.h"
#include "wall_clock.h"

#include <QDateTime>
#include <QtTest>

using namespace galaxy_routes;

namespace {
QString iso(double unix_seconds) {
    return QDateTime::fromSecsSinceEpoch(qint64(unix_seconds), Qt::UTC).toString(Qt::ISODate);
}

QJsonObject fleet(int from, int to, const QString& state, double depart, double arrive, double back) {
    return {{"id", 7},
            {"state", state},
            {"origin", QJsonObject{{"system", from}}},
            {"target", QJsonObject{{"system", to}}},
            {"depart_at", iso(depart)},
            {"arrive_at", iso(arrive)},
            {"return_at", iso(back)}};
}

// Star positions without jitter: one per cell centre.
std::vector<QVector3D> centres(const galaxy_map::Grid& g) {
    std::vector<QVector3D> out;
    for (int i = 0; i < g.count; ++i)
        out.emplace_back(float(i % g.cols) - (g.cols - 1) / 2.0f, 0, float(i / g.cols) - (g.rows - 1) / 2.0f);
    return out;
}
} // namespace

class TestGalaxyRoutes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Resources::set_root(QStringLiteral(ORBANEL_SOURCE_DIR) + "/res"); }

    void torus_difference() {
        const struct {
            QVector3D d, out;
        } cases[] = {
            {{10, 2, -3}, {10, 2, -3}},        {{50, 0, 0}, {50, 0, 0}}, // exactly half stays
            {{-50, 0, 50}, {-50, 0, 50}},                                // in both directions
            {{50.01f, 1, 0}, {-49.99f, 1, 0}}, {{-99, 0, 70}, {1, 0, -30}},
        };
        for (const auto& c : cases) {
            const QVector3D out = torus_delta(c.d, 100, 100);
            QVERIFY2((out - c.out).length() < 1e-3f, qPrintable(QString("%1 %2").arg(out.x()).arg(out.z())));
        }
        // The full row count counts, also when the last row is partly empty (200: 15 x 14).
        QCOMPARE(torus_delta({0, 0, 8}, 15, 14).z(), -6.0f);
    }

    void first_to_last_column_wraps_in_two_pieces() {
        const galaxy_map::Grid g = galaxy_map::grid_for(10000);
        const auto pos = centres(g);
        const double t0 = 1000, t1 = 2000;
        const auto r = route_for(fleet(101, 200, "outbound", t0, t1, 3000), g, pos); // row 2, column 1 -> 100
        QVERIFY(r);
        QCOMPARE(int(r->pieces.size()), 2);
        QCOMPARE(r->length, 1.0f);
        QCOMPARE(r->pieces[0].a, pos[100]);
        QVERIFY((r->pieces[0].b - (pos[100] - QVector3D(1, 0, 0))).length() < 1e-4f); // out at the left edge
        QVERIFY((r->pieces[1].a - (pos[199] + QVector3D(1, 0, 0))).length() < 1e-4f); // in at the right edge
        QCOMPARE(r->pieces[1].b, pos[199]);
        QCOMPARE(r->pieces[0].height, 0.7f);
        QCOMPARE(r->steps, 14);
        // A longer wrap: early on the ship flies on the first piece, late on the second.
        const auto longer = route_for(fleet(101, 197, "outbound", t0, t1, 3000), g, pos); // column 1 -> 97
        QCOMPARE(longer->length, 4.0f);
        QVERIFY((longer->pieces[1].a - (pos[196] + QVector3D(4, 0, 0))).length() < 1e-4f);
        const QVector2D half(50, 50);
        const auto early = place_ship(*longer, 0.1, half), late = place_ship(*longer, 0.9, half);
        QVERIFY(early && late);
        QVERIFY(early->position.x() < -49 && late->position.x() > 46);
        QVERIFY(early->forward.x() < 0 && late->forward.x() < 0); // flying left across the edge

        // Exactly half a map apart (no jitter): one piece, no wrap.
        const auto half_way = route_for(fleet(1, 51, "outbound", t0, t1, 0), g, pos);
        QCOMPARE(int(half_way->pieces.size()), 1);
        QCOMPARE(half_way->length, 50.0f);
        QCOMPARE(half_way->steps, 72);
        // A returning fleet flies from the target home.
        const auto back = route_for(fleet(1, 3, "returning", t0, t1, 3000), g, pos);
        QCOMPARE(back->from, 3);
        QCOMPARE(back->to, 1);
        QCOMPARE(back->flight.t0, t1);
        QCOMPARE(back->flight.t1, 3000.0);
    }

    void a_corner_hides_the_ship() {
        const galaxy_map::Grid g = galaxy_map::grid_for(10000);
        // Near the top-left and the bottom-right corner: the route wraps across both edges.
        const std::vector<QVector3D> pos{{-49.5f, 0, -47.0f}, {47.5f, 0, 50.0f}};
        const auto r = route_for(fleet(1, 2, "outbound", 0, 100, 0), g, pos);
        QCOMPARE(int(r->pieces.size()), 2);
        const QVector2D half(50, 50);
        QCOMPARE(place_ship(*r, 0.0, half)->position, pos[0]);
        QCOMPARE(place_ship(*r, 1.0, half)->position, pos[1]);
        // Half way the first piece is 1 unit past the left edge, the second 1.5 units past the
        // bottom edge: beyond the 0.6 margin on both.
        QVERIFY(!place_ship(*r, 0.5, half));
        QVERIFY(place_ship(*r, 0.2, half)); // 0.1 past the left edge: inside the margin
    }

    void progress_and_bad_input() {
        const Flight f{1000, 1100, false};
        const struct {
            double now, progress;
        } cases[] = {{900, 0}, {1000, 0}, {1050, 0.5}, {1100, 1}, {5000, 1}};
        for (const auto& c : cases)
            QCOMPARE(progress_at(f, c.now), c.progress);
        QCOMPARE(progress_at(Flight{10, 10.4, false}, 10.5), 0.5); // under a second: as if one
        // Missing or malformed times read 0: at the destination.
        QJsonObject bad = fleet(1, 2, "outbound", 0, 0, 0);
        bad["depart_at"] = "gestern";
        bad.remove("arrive_at");
        const Flight parsed = flight_of(bad);
        QCOMPARE(parsed.t0, 0.0);
        QCOMPARE(parsed.t1, 0.0);
        QCOMPARE(progress_at(parsed, 1.7e9), 1.0);

        const galaxy_map::Grid g = galaxy_map::grid_for(100);
        const auto pos = centres(g);
        QVERIFY(!route_for(fleet(5, 5, "outbound", 0, 1, 0), g, pos));   // same system
        QVERIFY(!route_for(fleet(0, 5, "outbound", 0, 1, 0), g, pos));   // outside
        QVERIFY(!route_for(fleet(5, 101, "outbound", 0, 1, 0), g, pos)); // past the count
        QVERIFY(!route_for(QJsonObject{{"origin", "x"}, {"target", 3}}, g, pos));
        // 2^32 + 5 lies past the count, not on system 5.
        QVERIFY(!route_for(QJsonObject{{"origin", QJsonObject{{"system", 4294967301.0}}},
                                       {"target", QJsonObject{{"system", 3}}}},
                           g, pos));
    }

    void tube_counts() {
        const Piece piece{{0, 0, 0}, {10, 0, 0}, 1.4f};
        const auto path = arc_path(piece, 14);
        QCOMPARE(int(path.size()), 15);
        QVERIFY(std::abs(path[7].y() - 1.4f * 4 * 0.5f * 0.5f) < 0.05f); // the parabola's top
        const SurfaceArrays a = tube_arrays(path);
        QCOMPARE(a.vertex_count(), 15 * 6);
        QCOMPARE(int(a.indices.size()), 14 * 5 * 6);
        QCOMPARE(*std::max_element(a.indices.begin(), a.indices.end()), uint32_t(15 * 6 - 1));
        // Zero radius: every ring sits on its path point; the sixth vertex repeats the first angle.
        QCOMPARE(a.positions[6 * 3 + 4], path[3]);
        QVERIFY((a.normals[6 * 3 + 5] - a.normals[6 * 3]).length() < 1e-5f);
        QCOMPARE(a.uvs[6 * 3 + 5].y(), 1.0f);
        QCOMPARE(a.uv2s.back().x(), 1.0f);
        float total = 0;
        for (size_t i = 1; i < path.size(); ++i)
            total += (path[i] - path[i - 1]).length();
        QVERIFY(std::abs(a.uvs.back().x() - total) < 1e-4f);
        QCOMPARE(hull_arrays().vertex_count(), 18);
    }

    void world_routes_follow_the_list() {
        Viewport viewport;
        viewport.set_size(QSize(640, 480));
        auto* world = new GalaxyWorld();
        world->set_embedded(true);
        viewport.root()->add_child(world);
        WallClock::set(1000);
        world->set_systems(10000, {}, 0);
        world->set_fleets({fleet(101, 200, "outbound", 950, 1050, 1200),
                           fleet(5, 7, "returning", 900, 990, 1010), fleet(5, 5, "outbound", 0, 1, 0),
                           QJsonValue(3)});
        world->step(0);
        const auto& routes = world->routes();
        QCOMPARE(int(routes.size()), 2);
        QCOMPARE(int(routes[0].tubes.size()), 2);
        QCOMPARE(int(routes[1].tubes.size()), 1);
        QVERIFY(std::abs(routes[0].rest - 50.0) < 0.5); // the wall clock runs on
        QVERIFY(routes[0].shown);
        QVERIFY(std::abs(routes[1].rest - 10.0) < 0.5);
        // The same-system fleet still rings its destination: two state-free routes, three rings.
        QCOMPARE(int(world->markers().size()), 3);
        const auto markers = world->fleet_markers();
        QCOMPARE(int(markers.size()), 2);
        QCOMPARE(markers[1].rest, routes[1].rest);
        world->set_fleets({});
        world->step(0);
        QVERIFY(world->routes().empty());
        WallClock::reset();
    }
};

ORBANEL_TEST_MAIN(TestGalaxyRoutes)
#include "test_galaxy_routes.moc"
