// The base picture's ambience without a window: road lights, the transporter step on the frame
// clock's delta, shuttle choice, countdown and flight, the live conditions and the sheet loader.
#include "ambience_rules.h"
#include "live_sheets.h"
#include "road_rules.h"
#include "test_support.h"

#include <QTest>
#include <cmath>

using namespace base_rules;

namespace {
constexpr double FRAME = 1.0 / 60.0;
const QSizeF WORLD(829, 1417);

bool near(QPointF a, QPointF b, double eps = 1e-6) {
    return std::abs(a.x() - b.x()) < eps && std::abs(a.y() - b.y()) < eps;
}

// The remainder folds the difference into -pi to pi, so directions on both sides of the wrap count
// as close: 3.1 and -3.1 differ by about 0.083, not 6.2.
double angle_diff(double a, double b) {
    return std::abs(std::remainder(a - b, 2 * M_PI));
}

// Drives `tr` frame by frame until it leaves the pad it arrives at; returns the frames taken.
int drive_to_next_road(Transporter& tr, const TrafficGraph& g, QRandomGenerator& rng) {
    // A step that reaches the pad moves `to` into `from`, so a changed `from` is the sign of
    // arrival; by then the next road is already chosen.
    const int from = tr.from;
    for (int frame = 1; frame < 100000; ++frame) {
        step_transporter(tr, g, FRAME, 2.0, rng);
        if (tr.from != from) return frame;
    }
    // The cap ends the drive of a transporter that never arrives, after about 1,667 simulated
    // seconds. A caller that ignores the -1 has to check `from` itself.
    return -1;
}
} // namespace

// Each random generator here has a fixed seed, so a failure repeats exactly. A rule that starts
// drawing more or fewer numbers can still change which choices these tests see.
class TestAmbienceRules : public QObject {
    Q_OBJECT
private slots:
    void lights_keep_their_spacing_across_bends() {
        // 2 along the first leg, 6, then 10 lands on the bend and 14, 18 carry into the second.
        const QList<QPointF> lights = lights_along({{0, 0}, {10, 0}, {10, 0.0005}, {10, 10}}, 4);
        // The first light stands half a spacing in. The tolerance of 1e-3 is wider than the tiny
        // 0.0005 leg, so the test passes whether or not that leg counts towards the spacing.
        const QList<QPointF> want{{2, 0}, {6, 0}, {10, 0}, {10, 4.0005}, {10, 8.0005}};
        // A failed QCOMPARE returns from the test, so the loop below never indexes past a list
        // that came out too short.
        QCOMPARE(lights.size(), want.size());
        for (int i = 0; i < want.size(); ++i)
            QVERIFY2(near(lights[i], want[i], 1e-3), qPrintable(QString::number(i)));
        QVERIFY(lights_along({{0, 0}, {10, 0}}, 0).isEmpty());
    }

    void a_road_with_one_light_makes_no_chain_and_dark_roads_none() {
        // Road 0-1 is 4 % long: at 2.2 % spacing it gets lights at 1.1 and 3.3 (a chain); road 1-2
        // is 2 % long and gets one light at 1.1 (no chain).
        RoadGraph g{{{10, 10}, {14, 10}, {14, 12}}, {{0, 1}, {1, 2}}, {}, 2.2, {}};
        // In a world of 100 by 100 one percent is one pixel, so the first light of road 0-1 lies
        // at 10 + 1.1 = 11.1.
        const QSizeF world(100, 100);
        QList<QList<QPointF>> chains = light_chains(g, world);
        QCOMPARE(chains.size(), 1);
        QCOMPARE(chains[0].size(), 2);
        QVERIFY(near(chains[0][0], {11.1, 10}, 1e-9));
        // The key names the road as the table lists it, lower index first here. With road 0-1
        // dark, the only chain is gone, since road 1-2 never made one.
        g.dark_edges = {"0:1"};
        QVERIFY(light_chains(g, world).isEmpty());
        // The base view's own graph: every road lit, none with a single light counted.
        const QList<QList<QPointF>> base = light_chains(road_graph(), WORLD);
        // A road gives at most one chain and may give none when it is too short, so the count is
        // bounded by the number of roads instead of being equal to it.
        QVERIFY(base.size() > 20 && base.size() <= road_graph().edges.size());
        for (const auto& chain : base)
            QVERIFY(chain.size() > 1);
    }

    void a_chain_of_ten_lights_repeats_every_thirteen_seconds() {
        for (const double t : {0.0, 0.35, 2.9, 7.7, 12.2}) {
            for (int i = 0; i < 10; ++i) {
                // Ten lights at one a second plus 3 s of rest make a period of 10 + 3 = 13 s.
                QCOMPARE(light_pulse(t, i, 3, 10), light_pulse(t + 13.0, i, 3, 10));
                // The third argument is the road's index, which shifts its phase by 2.3 s: road 3
                // at time t looks like road 0 at t + 6.9, so roads do not all pulse in step.
                QCOMPARE(light_pulse(t, i, 3, 10), light_pulse(t + 3 * 2.3, i, 0, 10));
            }
        }
        // One light a second along the road; each glows out over 1.4 s; the road rests 3 s after
        // its last light.
        struct Case {
            double t;
            int i;
            double pulse;
        };
        // Light 9 comes on at 9 s, so at 9.7 s it is halfway through its 1.4 s glow, at 0.5 s it
        // has not been lit yet and at 11 s it is out. At 12.9 s the road still rests, so light 0
        // is dark.
        const QList<Case> cases{{0, 0, 1.0},   {0.7, 0, 0.5}, {1.4, 0, 0.0},  {1.0, 1, 1.0},
                                {9.7, 9, 0.5}, {0.5, 9, 0.0}, {11.0, 9, 0.0}, {12.9, 0, 0.0}};
        for (const Case& c : cases)
            QVERIFY2(std::abs(light_pulse(c.t, c.i, 0, 10) - c.pulse) < 1e-9,
                     qPrintable(QString("t %1 i %2").arg(c.t).arg(c.i)));
        // The three values fit 0.16 + 0.7 * pulse, for example 0.16 + 0.35 = 0.51, so a light that
        // is out stays faintly visible.
        QVERIFY(std::abs(light_opacity(1.0) - 0.86) < 1e-12);
        QVERIFY(std::abs(light_opacity(0.5) - 0.51) < 1e-12);
        QVERIFY(std::abs(light_opacity(0.0) - 0.16) < 1e-12);
    }

    void roads_are_found_in_either_order() {
        const TrafficGraph g = traffic_graph(road_graph(), WORLD);
        QCOMPARE(g.pads.size(), 24);
        QCOMPARE(g.paths.size(), 30);
        // The table lists these roads as 0-2 and 15-14. Asking for the opposite direction must
        // find the same road and report it as driven backwards.
        for (const auto& [from, to, forwards] : QList<std::tuple<int, int, bool>>{
                 {0, 2, true}, {2, 0, false}, {15, 14, true}, {14, 15, false}}) {
            const auto way = find_way(g, from, to);
            QVERIFY(way);
            QCOMPARE(way->forwards, forwards);
            // The bends are stored under the listed direction, so a reversed pair is swapped back
            // before the lookup. The 2 added are the pads at both ends.
            QCOMPARE(way->path.size(),
                     bends_of(road_graph(), forwards ? Road{from, to} : Road{to, from}).size() + 2);
        }
        QVERIFY(!find_way(g, 0, 1));
        QCOMPARE(g.neighbours[0], QList<int>{2});
        // The comparison includes the order of the neighbours, which follows the road table, so
        // reordering the table breaks this line even when the roads stay the same.
        QCOMPARE(g.neighbours[14], (QList<int>{10, 13, 23, 15}));
    }

    void transporters_turn_back_only_at_dead_ends() {
        const TrafficGraph g = traffic_graph(road_graph(), WORLD);
        QRandomGenerator rng(7);
        // Pads 0 and 1 are dead ends: the only way on is the road it came by.
        for (const auto& [from, to] : QList<std::pair<int, int>>{{2, 0}, {3, 1}}) {
            // The values are from, to, progress along the road, pause left, position and rotation.
            // Starting at 0.9 leaves only the last stretch to drive.
            Transporter tr{from, to, 0.9, 0, {}, 0};
            QVERIFY(drive_to_next_road(tr, g, rng) > 0);
            QCOMPARE(tr.from, to);
            QCOMPARE(tr.to, from);
            QVERIFY(tr.pause >= 0.4 && tr.pause <= 2.2);
            // QCOMPARE on doubles is relative, so against 0.0 it accepts only an exact zero:
            // progress is reset on arrival and no overshoot carries into the next road.
            QCOMPARE(tr.t, 0.0);
        }
        // Everywhere else it never takes the road it came by.
        for (int pad = 0; pad < g.pads.size(); ++pad) {
            if (g.neighbours[pad].size() < 2) continue;
            for (const int came_from : g.neighbours[pad]) {
                // The next road is drawn at random, so one run could avoid the way back by luck;
                // eight runs for each approach make a wrong choice much more likely to show.
                for (int run = 0; run < 8; ++run) {
                    Transporter tr{came_from, pad, 0.999, 0, {}, 0};
                    drive_to_next_road(tr, g, rng);
                    // This also catches a drive that gave up, because `from` would then still be
                    // the pad it came from.
                    QCOMPARE(tr.from, pad);
                    QVERIFY2(tr.to != came_from, qPrintable(QString("%1 -> %2").arg(came_from).arg(pad)));
                    QVERIFY(g.neighbours[pad].contains(tr.to));
                }
            }
        }
    }

    void transporters_drive_road_15_14_both_ways_facing_their_way() {
        const TrafficGraph g = traffic_graph(road_graph(), WORLD);
        QRandomGenerator rng(3);
        const QList<QPointF> path = find_way(g, 15, 14)->path; // listed 15 first
        // Forwards from 15: just off pad 15, facing the first bend point.
        Transporter out{15, 14, 0, 0, {}, 0};
        // The step returns true when the transporter moved. One frame covers 68 / 60 = 1.13 px,
        // which is why the position must lie within 2 px of the pad.
        QVERIFY(step_transporter(out, g, FRAME, 2.0, rng));
        QVERIFY(QLineF(out.position, path.first()).length() < 2.0);
        QVERIFY(angle_diff(out.rotation, std::atan2(path[1].y() - path[0].y(), path[1].x() - path[0].x())) <
                1e-9);
        // Backwards from 14: just off pad 14, facing the last bend point.
        Transporter back{14, 15, 0, 0, {}, 0};
        QVERIFY(step_transporter(back, g, FRAME, 2.0, rng));
        QVERIFY(QLineF(back.position, path.last()).length() < 2.0);
        // The path is kept in listed order, so driving from 14 starts at its last point and heads
        // for the one before it.
        const QPointF a = path[path.size() - 1], b = path[path.size() - 2];
        QVERIFY(angle_diff(back.rotation, std::atan2(b.y() - a.y(), b.x() - a.x())) < 1e-9);
        // At 34 units a second (u = 2 px) over the road's length, it arrives on time.
        double length = 0;
        for (int i = 1; i < path.size(); ++i)
            length += QLineF(path[i - 1], path[i]).length();
        Transporter timed{15, 14, 0, 0, {}, 0};
        const int frames = drive_to_next_road(timed, g, rng);
        // Arrival is noticed only on a whole frame, hence the slack: a 100 px road takes 1.471 s,
        // or 88.2 frames, and is counted as 89.
        QVERIFY(std::abs(frames * FRAME - length / 68.0) < 2 * FRAME);
        // A pause holds it still, counting down by the frame time.
        Transporter paused{15, 14, 0.5, 0.1, {1, 1}, 0};
        // The position (1, 1) is made up, so finding it unchanged shows that a paused step does
        // not even recompute the place on the road.
        QVERIFY(!step_transporter(paused, g, FRAME, 2.0, rng));
        QCOMPARE(paused.position, QPointF(1, 1));
        QVERIFY(std::abs(paused.pause - (0.1 - FRAME)) < 1e-12);
    }

    void a_broken_table_leaves_transporters_standing() {
        // Pad 2 lies on no road; road 0-3 names a pad that does not exist.
        const RoadGraph broken{{{10, 10}, {20, 10}, {50, 50}}, {{0, 1}, {0, 3}}, {}, 2.2, {}};
        const TrafficGraph g = traffic_graph(broken, WORLD);
        // Only road 0-1 remains; the road with the missing pad is dropped when the graph is built,
        // so no later step can index a pad out of range.
        QCOMPARE(g.paths.size(), 1);
        bool stranded = false;
        // The starting pad is drawn at random, so seeds are tried until one puts the transporter
        // on the roadless pad 2.
        for (quint32 seed = 1; seed < 200 && !stranded; ++seed) {
            QRandomGenerator rng(seed);
            Transporter tr = place_transporter(g, 0, rng);
            if (tr.from != 2) continue;
            stranded = true;
            // Having `to` equal to `from` is how a transporter with nowhere to go is marked.
            QCOMPARE(tr.to, 2);
            // Six hundred frames are 10 s, well beyond the longest pause of 2.2 s, so standing
            // still cannot be mistaken for waiting out a pause.
            for (int frame = 0; frame < 600; ++frame)
                QVERIFY(!step_transporter(tr, g, FRAME, 2.0, rng));
            QCOMPARE(tr.position, g.pads[2]);
        }
        // Without this check the test would pass having tested nothing if no seed had chosen pad
        // 2.
        QVERIFY(stranded);
        // On a road the table no longer holds it waits where it is.
        QRandomGenerator rng(1);
        Transporter lost{0, 2, 0.5, 0, {3, 4}, 0};
        QVERIFY(!step_transporter(lost, g, FRAME, 2.0, rng));
        QCOMPARE(lost.position, QPointF(3, 4));
        // An empty table places nothing anywhere and steps nothing.
        const TrafficGraph none = traffic_graph(RoadGraph{}, WORLD);
        Transporter idle = place_transporter(none, 0, rng);
        QVERIFY(!step_transporter(idle, none, FRAME, 2.0, rng));
    }

    void shuttles_choose_an_owned_pictured_ship() {
        QRandomGenerator rng(11);
        // The first callback tells how many of a ship the player owns, the second whether it has a
        // picture. A ship must pass both to be drawn; when none does, the small cargo stands in,
        // even if it is not owned.
        auto none = [](const QString&) { return 0; };
        auto all = [](const QString&) { return true; };
        QCOMPARE(shuttle_ship(none, all, rng), QString("small_cargo"));
        auto fighters = [](const QString& k) { return k == "light_fighter" || k == "cruiser" ? 4 : 0; };
        QCOMPARE(shuttle_ship(
                     fighters, [](const QString&) { return false; }, rng),
                 QString("small_cargo"));
        QSet<QString> seen;
        for (int i = 0; i < 60; ++i)
            seen.insert(shuttle_ship(fighters, all, rng));
        // Comparing the whole set shows both that each candidate turns up and that no ship outside
        // the two ever does.
        QCOMPARE(seen, (QSet<QString>{"light_fighter", "cruiser"}));
        QCOMPARE(shuttle_ship(
                     fighters, [](const QString& k) { return k == "cruiser"; }, rng),
                 QString("cruiser"));
    }

    void the_shuttle_countdown_restarts_between_20_and_40_seconds() {
        QRandomGenerator rng(5);
        ShuttleClock clock;
        int frames = 0;
        while (!clock.step(FRAME, rng))
            ++frames;
        // The step that fires ends the loop uncounted, hence the added one: 12 s * 60 frames =
        // 720.
        QCOMPARE(frames + 1, 720); // 12 s of frames
        for (int i = 0; i < 50; ++i) {
            QVERIFY(clock.left >= 20 && clock.left <= 40);
            // Emptying the clock by hand makes the next step fire at once, so many restarts are
            // drawn without running through 20 to 40 s each time.
            clock.left = 0;
            QVERIFY(clock.step(FRAME, rng));
        }
    }

    void a_shuttle_departs_and_arrives_by_its_timetable() {
        ShuttlePlan p;
        p.far = {300, -400};
        p.hover = 90;
        p.heading = 0;
        p.dwell = 3.0;
        p.departs = true;
        struct Pose {
            double t;
            QPointF offset;
            double scale, opacity, rotation;
        };
        // Screen y grows downwards, so up is -pi/2 and a far point at y -400 lies above the pad.
        // `back` is exactly the opposite direction to `away`.
        const double up = -M_PI / 2, away = std::atan2(-400, 300), back = std::atan2(400, -300);
        // The times add up as 3 s of dwell, 1.6 s of climb to the hover point and 2.4 s of flight:
        // 3 + 1.6 = 4.6 and 4.6 + 2.4 = 7. NAN marks the moment between climb and flight, where
        // the rotation is left unchecked.
        for (const Pose& w : QList<Pose>{{0, {0, 0}, 1, 0, up},
                                         {0.4, {0, 0}, 1, 1, up},
                                         {4.6, {0, -90}, 0.55, 1, NAN},
                                         {7.0, {300, -400}, 0.1, 0, away}}) {
            const ShuttlePose pose = shuttle_pose(p, w.t);
            QVERIFY2(near(pose.offset, w.offset, 1e-9), qPrintable(QString::number(w.t)));
            QVERIFY(std::abs(pose.scale - w.scale) < 1e-9);
            QVERIFY(std::abs(pose.opacity - w.opacity) < 1e-9);
            // The NAN test has to come first, because a comparison with NAN is false and would
            // fail the row.
            QVERIFY(std::isnan(w.rotation) || angle_diff(pose.rotation, w.rotation) < 1e-9);
        }
        QVERIFY(angle_diff(shuttle_pose(p, 4.7).rotation, away) < 1e-9);
        QCOMPARE(p.length(), 7.0);
        QCOMPARE(p.sound_at(), 2.7);
        p.departs = false;
        // The arrival runs the legs in reverse: 2.4 s in from the far point, down to the pad at
        // 4.0 s, then the dwell and a fade, ending at 7.5 s.
        for (const Pose& w : QList<Pose>{{0, {300, -400}, 0.1, 0, back},
                                         {2.4, {0, -90}, 0.55, 1, NAN},
                                         {4.0, {0, 0}, 1, 1, up},
                                         {7.5, {0, 0}, 1, 0, up}}) {
            const ShuttlePose pose = shuttle_pose(p, w.t);
            QVERIFY2(near(pose.offset, w.offset, 1e-9), qPrintable(QString::number(w.t)));
            QVERIFY(std::abs(pose.scale - w.scale) < 1e-9);
            QVERIFY(std::abs(pose.opacity - w.opacity) < 1e-9);
            QVERIFY(std::isnan(w.rotation) || angle_diff(pose.rotation, w.rotation) < 1e-9);
        }
        QVERIFY(angle_diff(shuttle_pose(p, 2.8).rotation, up) < 1e-9);
        QCOMPARE(p.length(), 7.5);
        QCOMPARE(p.sound_at(), 0.0);
    }

    void live_conditions() {
        struct Case {
            const char* condition;
            QStringList kinds;
            bool plays;
        };
        for (const Case& c : QList<Case>{{"ship_queue", {"defense"}, true},
                                         {"ship_queue", {"ship"}, true},
                                         {"ship_queue", {"building", "research"}, false},
                                         {"build_queue", {"building"}, true},
                                         {"build_queue", {"ship", "defense"}, false},
                                         {"always", {}, true},
                                         {"sometimes", {"building", "ship", "defense"}, false}}) {
            // The callback answers whether a queue of that kind is running. An unknown condition
            // such as "sometimes" must stay off however many queues are busy.
            QCOMPARE(live_active(c.condition, [&c](const QString& kind) { return c.kinds.contains(kind); }),
                     c.plays);
        }
        QCOMPARE(live_frame(0.0), 0);
        // The sheet plays ten frames a second and wraps after 90: 8.95 s gives frame 89, and 9.0 s
        // starts again at 0.
        QCOMPARE(live_frame(0.99), 9);
        QCOMPARE(live_frame(8.95), 89);
        QCOMPARE(live_frame(9.0), 0);
    }

    void one_live_sheet_loads_at_a_time_and_failures_are_remembered() {
        LiveSheets& store = LiveSheets::instance();
        // The store is a singleton, so whatever earlier use left in it has to go before the
        // requests are counted.
        store.clear();
        QStringList requested;
        QHash<QString, Resources::LoadStatus> status;
        QHash<QString, QImage> done;
        // The loader's three functions request a sheet, report its status and hand over the image.
        // These fakes let the test decide when a load finishes and record each request.
        store.set_loader({[&](const QString& p) {
                              requested.append(p);
                              status[p] = Resources::LoadStatus::Loading;
                          },
                          [&](const QString& p) { return status.value(p, Resources::LoadStatus::None); },
                          [&](const QString& p) { return done.value(p); }});
        QVERIFY(store.take_live_sheet("a.png").isNull());
        QVERIFY(store.take_live_sheet("b.png").isNull()); // waits its turn
        QVERIFY(store.take_live_sheet("a.png").isNull()); // still loading
        QCOMPARE(requested, QStringList{"a.png"});
        QImage sheet(20, 18, QImage::Format_ARGB32);
        sheet.fill(Qt::red);
        done["a.png"] = sheet;
        status["a.png"] = Resources::LoadStatus::Loaded;
        // A finished sheet keeps the single loading slot until its own caller collects it, so
        // asking for b here must not start a request.
        QVERIFY(store.take_live_sheet("b.png").isNull()); // a is done but not collected yet
        QCOMPARE(store.take_live_sheet("a.png").size(), QSize(20, 18));
        QVERIFY(store.pending().isEmpty());
        QVERIFY(store.take_live_sheet("b.png").isNull());
        QCOMPARE(requested, (QStringList{"a.png", "b.png"}));
        status["b.png"] = Resources::LoadStatus::Failed;
        // This call is the one that notices the failure: it records the path as failed and frees
        // the slot, so later calls return a null image without a new request.
        QVERIFY(store.take_live_sheet("b.png").isNull());
        QVERIFY(store.failed("b.png"));
        QVERIFY(store.take_live_sheet("b.png").isNull());
        QCOMPARE(requested.count("b.png"), 1); // never asked again
        QVERIFY(store.pending().isEmpty());
        store.clear();
        // The fake loader refers to locals of this test, so the real one is put back before they
        // go out of scope.
        store.set_loader(LiveSheets::resource_loader());
    }
};

ORBANEL_TEST_MAIN(TestAmbienceRules)
#include "test_ambience_rules.moc"
