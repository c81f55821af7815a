// The construction crane on a small ground: the parking choice, its routes out, home and back, and
// the timing of the tick through unfolding, the work cycle, folding and the way home.
#include "colony_crane.h"

#include "test_support.h"

#include <QtTest>
#include <cmath>

using namespace ColonyCrane;
using ColonyRoutes::Route;

namespace {
constexpr double DT = 1.0 / 60.0;

// Home slot 0 at the origin, the site 1 at (30, 0) with one road between them, slot 2 off the
// roads far north; ring radius 2 (size 1) everywhere, the lake and the pad well away.
Ground fixture() {
    Ground g;
    g.layout.pos = {{0, 0}, {30, 0}, {0, 60}};
    g.layout.radius = {2, 2, 2};
    g.layout.roads = {{0, 1}};
    g.sizes = {1, 1, 1};
    g.lake = {-50, -50};
    g.lake_radius = 2;
    g.pad = {50, -50};
    g.pad_radius = 2;
    return g;
}

double no_hull(double) {
    return 0.0;
}

double flat(QVector2D) {
    return 0.0;
}

bool near(QVector2D a, QVector2D b, float eps = 1e-3f) {
    return (a - b).length() < eps;
}

double segment_distance(QVector2D q, QVector2D a, QVector2D b) {
    const QVector2D ab = b - a;
    const double t = std::clamp(double(QVector2D::dotProduct(q - a, ab) / ab.lengthSquared()), 0.0, 1.0);
    return double((q - (a + ab * float(t))).length());
}

// Ticks until the state changes (or `limit` seconds pass); returns the seconds it took.
double run_while(Crane& c, const Ground& g, State state, double limit = 60.0, bool hook_empty = true,
                 int* parts = nullptr) {
    const auto graph = ColonyRoutes::road_graph(g.layout);
    double t = 0.0;
    while (c.state == state && t < limit) {
        const TickOut out = tick(c, g, graph, DT, hook_empty, flat);
        if (parts && out.hang_part) ++*parts;
        t += DT;
    }
    return t;
}

// A crane that has driven out to the site and is about to unfold.
Crane arrived(const Ground& g) {
    Crane c = make(g, ColonyRoutes::road_graph(g.layout), 0, 1, no_hull);
    run_while(c, g, K_DRIVE);
    return c;
}
} // namespace

class TestColonyCrane : public QObject {
    Q_OBJECT
private slots:
    void parking() {
        const Ground g = fixture();
        // Open ground: the spot on the camera's side (yaw −0.6 → ground angle ≈ 124.4°) at the least
        // distance; the same choice every time.
        Ground open = g;
        open.layout.roads.clear();
        const Parking a = choose_parking(open, 0, no_hull);
        QCOMPARE(a.angle, 2 * M_PI * 12 / 36);
        QCOMPARE(a.off, PARK_MIN);
        const Parking again = choose_parking(open, 0, no_hull);
        QCOMPARE(again.angle, a.angle);

        // A road through the camera side pushes the spot clear of it.
        Ground road = open;
        road.layout.pos[1] = QVector2D(float(30 * std::cos(a.angle)), float(30 * std::sin(a.angle)));
        road.layout.roads = {{0, 1}};
        const Parking b = choose_parking(road, 0, no_hull);
        QVERIFY(segment_distance(parking_point(road, 0, b), road.layout.pos[0], road.layout.pos[1]) > 2.6);

        // A wide hull moves the spot out so the hook still reaches over it.
        const Parking wide = choose_parking(open, 0, [](double) { return 6.0; });
        QVERIFY(std::abs(wide.off - (6.0 + HOOK_GAP + HOOK_REACH - 2.0)) < 1e-9);

        // Nothing free anywhere (far outside the colony): still a spot, on the inner side.
        Ground far = open;
        far.layout.pos[1] = {150, 0};
        const Parking out = choose_parking(far, 1, no_hull);
        QVERIFY(out.off >= PARK_MIN);
        QVERIFY(std::cos(out.angle) <= 0.0);
    }

    void routes_out_and_home() {
        const Ground g = fixture();
        const auto graph = ColonyRoutes::road_graph(g.layout);
        const Parking park{M_PI / 2, 4.0};
        const QVector2D spot = parking_point(g, 1, park);
        QVERIFY(near(spot, QVector2D(30, 6)));

        // Out: from beside home on the right lane, along the road, round the ring to the spot.
        const Route out = route_out(g, graph, 0, 1, park);
        QVERIFY(near(out.points.front(), QVector2D(0.3f, 0.62f)));
        QVERIFY(near(out.points.back(), spot));
        // The swing stays on the ring until the last 0.95 radians.
        const QVector2D c = g.layout.pos[1];
        for (const QVector2D p : out.points) {
            const double a = std::atan2(double(p.y() - c.y()), double(p.x() - c.x()));
            if ((p - c).length() < 2.5f || (p - c).length() > 6.1f) continue;
            QVERIFY(std::remainder(a - park.angle, 2 * M_PI) > -1e-6);
            QVERIFY(std::remainder(a - park.angle, 2 * M_PI) < 0.96);
        }

        // Home: from the spot to beside home on the right lane of the way back.
        const Route home = route_home(g, graph, 1, 0, park);
        QVERIFY(near(home.points.front(), spot));
        QVERIFY(near(home.points.back(), QVector2D(0.3f, -0.62f)));

        // A site that is the home slot itself: in from the ring at park + 1.9, out at park − 1.5.
        const Route self = route_out(g, graph, 0, 0, park);
        const QVector2D in(float(std::cos(park.angle + 1.9)), float(std::sin(park.angle + 1.9)));
        QVERIFY(near(self.points[0], in * 0.3f));
        QVERIFY(near(self.points[1], in * 2.0f));
        QVERIFY(near(self.points.back(), parking_point(g, 0, park)));
        const Route back = route_home(g, graph, 0, 0, park);
        const QVector2D exit(float(std::cos(park.angle - 1.5)), float(std::sin(park.angle - 1.5)));
        QVERIFY(near(back.points.back(), exit * 0.3f));
    }

    void turning_back_takes_the_opposite_lane() {
        const Ground g = fixture();
        Crane c = make(g, ColonyRoutes::road_graph(g.layout), 0, 1, no_hull);
        const auto graph = ColonyRoutes::road_graph(g.layout);
        while (c.vehicle.s < 12.0)
            tick(c, g, graph, DT, true, flat);
        const QVector2D here = c.route.point_at(c.vehicle.s);
        const Route old = c.route;
        finish(c);
        QCOMPARE(c.state, K_HOME);
        QCOMPARE(c.vehicle.s, 0.0);
        QVERIFY(near(c.route.points.front(), here));
        QVERIFY(near(c.route.points.back(), old.points.front())); // the very first point unshifted
        // Between them the way back runs on the other side of the road's centre line.
        for (size_t i = 1; i + 1 < c.route.points.size(); ++i)
            QVERIFY(std::abs(c.route.points[i].y() + 0.62f) < 1e-3f);
        // It drives home and shrinks away over the last 3.0.
        const double home_drive = run_while(c, g, K_HOME);
        QCOMPARE(c.state, K_GONE);
        QVERIFY(home_drive > 1.0);
        QCOMPARE(c.grow, 0.0);
    }

    void unfolding_lays_the_stack() {
        const Ground g = fixture();
        Crane c = make(g, ColonyRoutes::road_graph(g.layout), 0, 1, no_hull);
        // It grows from 5 % to full size in 0.7 s while driving out.
        QCOMPARE(scale_of(c), 0.05);
        const double drive = run_while(c, g, K_DRIVE);
        QCOMPARE(c.grow, 1.0);
        QCOMPARE(c.state, K_SETUP);
        QVERIFY(drive > c.route.total / CRANE_SPEED);
        QCOMPARE(c.anim_t, 0.0);

        const auto graph = ColonyRoutes::road_graph(g.layout);
        double t = 0.0;
        while (!c.stack) {
            tick(c, g, graph, DT, true, flat);
            t += DT;
        }
        QVERIFY(std::abs(t - 0.6) < 2 * DT);
        QCOMPARE(*c.stack, 0.0);
        for (int i = 0; i < 36; ++i)
            tick(c, g, graph, DT, true, flat);
        QVERIFY(std::abs(*c.stack - 1.0) < 1e-9);
        t += 0.6 + run_while(c, g, K_SETUP);
        QVERIFY(std::abs(t - T_SETUP) < 2 * DT);
        QCOMPARE(c.state, K_WORK);

        // Without a stack mark there is no stack.
        Crane bare = make(g, graph, 0, 1, no_hull);
        bare.has_stack_mark = false;
        run_while(bare, g, K_DRIVE);
        run_while(bare, g, K_SETUP);
        QVERIFY(!bare.stack);
    }

    void finishing_times() {
        const Ground g = fixture();
        // In setup 2.0 s: folds back at 1.3× in about 1.54 s, the stack shrinking, then home.
        Crane setup = arrived(g);
        run_while(setup, g, K_SETUP, 2.0);
        finish(setup);
        const double stack_before = *setup.stack;
        const double back = run_while(setup, g, K_SETUP);
        QVERIFY(std::abs(back - 2.0 / 1.3) < 2 * DT);
        QCOMPARE(setup.state, K_HOME);
        QCOMPARE(setup.anim_t, 0.0);
        QVERIFY(*setup.stack < stack_before);
        QVERIFY(near(setup.route.points.front(), parking_point(g, 1, setup.park)));

        // Mid-cycle at 5.0: the rest of the cycle at 1.7× (about 3.5 s), no new part, folding 3.0 s.
        Crane work = arrived(g);
        run_while(work, g, K_SETUP);
        run_while(work, g, K_WORK, 1.0);
        QVERIFY(std::abs(work.anim_t - 5.0) < 2 * DT);
        finish(work);
        int parts = 0;
        const double rest = run_while(work, g, K_WORK, 60.0, true, &parts);
        QVERIFY(std::abs(rest - 6.0 / 1.7) < 2 * DT);
        QCOMPARE(parts, 0);
        QCOMPARE(work.state, K_TEARDOWN);
        QCOMPARE(work.anim_t, T_WORK);
        const double fold = run_while(work, g, K_TEARDOWN);
        QVERIFY(std::abs(fold - 3.0) < 2 * DT);
        QCOMPARE(work.state, K_HOME);
        // Folding, driving home and gone ignore a second end of the job.
        finish(work);
        QCOMPARE(work.state, K_HOME);
    }

    void work_cycle_hangs_one_part_a_cycle() {
        const Ground g = fixture();
        const auto graph = ColonyRoutes::road_graph(g.layout);
        Crane c = arrived(g);
        run_while(c, g, K_SETUP);
        // Three cycles of 7 s: a part on each crossing of 7.1, none while the hook is full.
        int parts = 0;
        run_while(c, g, K_WORK, 21.0, true, &parts);
        QCOMPARE(parts, 3);
        parts = 0;
        run_while(c, g, K_WORK, 21.0, false, &parts);
        QCOMPARE(parts, 0);

        // Landing exactly on 7.1 counts; 11 loops to 4 keeping the overshoot.
        c.anim_t = 7.0;
        QVERIFY(tick(c, g, graph, 0.1, true, flat).hang_part);
        c.anim_t = 7.1;
        QVERIFY(!tick(c, g, graph, 0.1, true, flat).hang_part);
        c.anim_t = 10.95;
        tick(c, g, graph, 0.1, true, flat);
        QVERIFY(std::abs(c.anim_t - 4.05) < 1e-9);
        QCOMPARE(c.state, K_WORK);
    }

    void put_to_work_parks_at_full_size() {
        const Ground g = fixture();
        const auto graph = ColonyRoutes::road_graph(g.layout);
        SeededRandom rng(20261119), same(20261119);
        Crane c = make(g, graph, 0, 1, no_hull), d = make(g, graph, 0, 1, no_hull);
        put_to_work(c, rng, flat);
        put_to_work(d, same, flat);
        QCOMPARE(c.state, K_WORK);
        QVERIFY(c.anim_t >= T_SETUP && c.anim_t <= T_WORK);
        QCOMPARE(c.anim_t, d.anim_t);
        QCOMPARE(c.vehicle.s, c.route.total);
        QCOMPARE(scale_of(c), CRANE_SCALE);
        QCOMPARE(*c.stack, 1.0);
        QCOMPARE(c.vehicle.heading, parking_heading(c.park));
        c.anim_t = 20.0;
        QCOMPARE(pose_time(c), 13.999);
    }

    void blink_phases() {
        const struct {
            double now;
            bool on;
        } cases[] = {{0.0, true}, {0.11, true}, {0.13, false}, {0.24, false}, {0.3, true},
                     {0.37, false}, {1.0, false}, {1.15, true}, {1.45, true}, {1.5, false}};
        for (const auto& c : cases)
            QVERIFY2(blink_on(c.now) == c.on, qPrintable(QString::number(c.now)));
    }
};

ORBANEL_TEST_MAIN(TestColonyCrane)
#include "test_colony_crane.moc"
