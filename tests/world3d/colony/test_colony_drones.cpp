// Construction drones against a scripted crane and a synthetic hull: who fetches and when, the
// handover at the hook, parts on the hull and fading away, drones sent home, flights and traces.
#include "colony_drones.h"

#include "test_support.h"

#include <QtTest>
#include <cmath>
#include <set>

using namespace ColonyDrones;

namespace {
constexpr double DT = 1.0 / 60.0;

// A ring of `n` hull points of radius 3 around the origin at heights 1, 2, 3; home 20 east.
Crew crew_with(int n) {
    Crew c;
    c.home = {20, 0, 0};
    c.orbit = 8.0;
    c.height = 4.0;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * (i + 0.5) / 14;
        const QVector3D out(float(std::cos(a)), 0, float(std::sin(a)));
        c.points.push_back({out * 3.0f + QVector3D(0, float(1 + i % 3), 0), out, a, 3.0, -1});
    }
    return c;
}

// A crane at work whose hook hangs 6 west of the site at height 5.
CraneView crane_at(double anim_t) {
    return {ColonyCrane::K_WORK, anim_t, false, {-6, 5, 0}};
}

// Steps the crew: drones, then parts, on the crew's clock.
void run(Crew& c, SeededRandom& rng, double seconds) {
    for (double t = 0; t < seconds; t += DT) {
        c.clock += DT;
        for (int d = 0; d < int(c.drones.size()); ++d)
            if (c.drones[size_t(d)].state != D_GONE) tick(c, d, DT, rng);
        parts_tick(c, DT);
    }
}

// Runs until drone d is in `state`, at most `limit` seconds; whether it got there.
bool run_until(Crew& c, SeededRandom& rng, int d, State state, double limit = 30.0) {
    for (double t = 0; t < limit; t += DT) {
        if (c.drones[size_t(d)].state == state) return true;
        run(c, rng, DT);
    }
    return c.drones[size_t(d)].state == state;
}

// A drone that has welded once, finishing a weld: its next job comes on the next tick.
void weld_done(Crew& c, int d) {
    Drone& dr = c.drones[size_t(d)];
    dr.welds = 1;
    dr.t = dr.dur;
}

// One welded drone, a part on the hook in the fetch window: the drone has set off to fetch.
Crew fetching(SeededRandom& rng) {
    Crew c = crew_with(14);
    c.crane = crane_at(7.5);
    make_drone(c, 0, 1, true, 3, rng);
    hang_part(c, rng);
    weld_done(c, 0);
    run(c, rng, DT);
    return c;
}
} // namespace

class TestColonyDrones : public QObject {
    Q_OBJECT
private slots:
    void only_a_welded_drone_fetches_one_at_a_time() {
        SeededRandom rng(20261119);
        Crew c = crew_with(14);
        c.crane = crane_at(7.5);
        hang_part(c, rng);
        for (int nr = 0; nr < 3; ++nr)
            make_drone(c, nr, 3, true, 3, rng);
        // Put to work mid-weld, never welded: ends its weld and flies on to a point.
        c.drones[0].t = c.drones[0].dur;
        run(c, rng, DT);
        QCOMPARE(c.drones[0].state, D_FLY);
        QCOMPARE(c.fetcher, -1);
        // Welded once: fetches. A second welded drone does not while one fetches.
        weld_done(c, 1);
        weld_done(c, 2);
        run(c, rng, DT);
        QCOMPARE(c.drones[1].state, D_FETCH);
        QCOMPARE(c.fetcher, 1);
        QCOMPARE(c.drones[1].point, -1);
        QCOMPARE(c.drones[2].state, D_FLY);
        QVERIFY(c.drones[1].dur <= 3.4);

        // Outside the fetch window nobody sets off.
        Crew late = crew_with(14);
        late.crane = crane_at(9.0);
        hang_part(late, rng);
        make_drone(late, 0, 1, true, 3, rng);
        weld_done(late, 0);
        run(late, rng, DT);
        QCOMPARE(late.drones[0].state, D_FLY);
    }

    void the_part_changes_hands_in_the_window() {
        SeededRandom rng(20261119);
        Crew c = fetching(rng);
        QCOMPARE(c.drones[0].state, D_FETCH);
        // At the hook at crane time 8.3: it hovers there until 8.8.
        run(c, rng, c.drones[0].dur + 0.1);
        c.crane->anim_t = 8.3;
        run(c, rng, 0.3);
        QCOMPARE(c.drones[0].state, D_FETCH);
        QVERIFY(c.hook_part);
        QVERIFY(c.hook_part->t > 0.5);
        Part* part = c.hook_part;
        c.crane->anim_t = 8.8;
        run(c, rng, DT);
        QCOMPARE(c.drones[0].state, D_CARRY);
        QCOMPARE(c.drones[0].part, part);
        QVERIFY(!c.hook_part);
        QCOMPARE(c.fetcher, -1);
        QCOMPARE(part->mode, P_GRAB);
        // Grabbed, carried, set and fixed on a high point; then it welds it on.
        QVERIFY(run_until(c, rng, 0, D_PLACE));
        QCOMPARE(part->mode, P_SET);
        QVERIFY(run_until(c, rng, 0, D_WELD, 1.0));
        QCOMPARE(part->mode, P_FIXED);
        QCOMPARE(c.parts, std::vector<Part*>{part});
        QVERIFY((part->xf.pos - part->to.pos).length() < 1e-4f);

        // A part hung less than 0.5 s is not taken, even in the window.
        Crew fresh = crew_with(14);
        fresh.crane = crane_at(7.5);
        make_drone(fresh, 0, 1, true, 3, rng);
        weld_done(fresh, 0);
        hang_part(fresh, rng);
        run(fresh, rng, DT);
        fresh.drones[0].t = fresh.drones[0].dur;
        fresh.crane->anim_t = 9.0;
        fresh.hook_part->t = 0.3;
        run(fresh, rng, DT);
        QCOMPARE(fresh.drones[0].state, D_FETCH);
    }

    void sent_home_mid_carry_the_part_fades() {
        SeededRandom rng(20261119);
        Crew c = fetching(rng);
        c.crane->anim_t = 9.0;
        QVERIFY(run_until(c, rng, 0, D_CARRY, 6.0));
        Part* part = c.drones[0].part;
        send_home(c, 0, rng);
        QCOMPARE(c.drones[0].state, D_LEAVE);
        QVERIFY(!c.drones[0].part);
        QCOMPARE(part->mode, P_FADE);
        QCOMPARE(c.drones[0].point, -1);
        run(c, rng, 0.46);
        QVERIFY(c.parts.empty());
        QVERIFY(c.owned.empty());
        QVERIFY(run_until(c, rng, 0, D_GONE));
        QVERIFY((c.drones[0].pos - c.home).length() < 1e-3f);
        QVERIFY(!c.drones[0].shown);

        // A drone still waiting at home is gone at once.
        Crew wait = crew_with(14);
        make_drone(wait, 0, 1, false, 3, rng);
        send_home(wait, 0, rng);
        QCOMPARE(wait.drones[0].state, D_GONE);
    }

    void a_sixth_fixed_part_fades_the_oldest() {
        Crew c = crew_with(14);
        for (int i = 0; i < 6; ++i) {
            c.owned.push_back(std::make_unique<Part>());
            c.owned.back()->mode = P_FIXED;
            c.parts.push_back(c.owned.back().get());
        }
        Part* oldest = c.parts.front();
        parts_tick(c, DT);
        QCOMPARE(oldest->mode, P_FADE);
        QCOMPARE(c.parts[1]->mode, P_FIXED);
        for (int i = 0; i < 26; ++i) // 0.43 s: still shrinking
            parts_tick(c, DT);
        QCOMPARE(int(c.parts.size()), 6);
        parts_tick(c, DT);
        parts_tick(c, DT); // one frame past 0.45 s: freed
        QCOMPARE(int(c.parts.size()), 5);
        QVERIFY(std::find(c.parts.begin(), c.parts.end(), oldest) == c.parts.end());
    }

    void more_drones_than_points() {
        SeededRandom rng(20261119);
        Crew c = crew_with(1);
        for (int nr = 0; nr < 3; ++nr)
            make_drone(c, nr, 3, false, 3, rng);
        run(c, rng, 8.0);
        int holding = 0, waiting = 0;
        for (const Drone& d : c.drones) {
            holding += d.point == 0;
            waiting += d.point < 0 && d.state == D_ARRIVE;
        }
        QCOMPARE(holding, 1);
        QCOMPARE(waiting, 2);
        QCOMPARE(c.points[0].by >= 0, true);
        // The holder goes home: another takes the point.
        const int holder = c.points[0].by;
        send_home(c, holder, rng);
        run(c, rng, DT);
        QVERIFY(c.points[0].by >= 0 && c.points[0].by != holder);
    }

    void quality_thins_the_crews() {
        QCOMPARE(drone_count(0, 3), 5);
        QCOMPARE(drone_count(1, 3), 4);
        QCOMPARE(drone_count(1, 2), 3);
        QCOMPARE(drone_count(0, 0), 2);
        QCOMPARE(drone_count(1, 0), 2);
        SeededRandom rng(20261119);
        Crew first = crew_with(14), second = crew_with(14);
        for (int nr = 0; nr < 5; ++nr)
            make_drone(first, nr, 5, true, 3, rng);
        for (int nr = 0; nr < 4; ++nr)
            make_drone(second, nr, 4, true, 3, rng);
        thin_out(first, drone_count(0, 0), rng);
        thin_out(second, drone_count(1, 0), rng);
        for (const Crew* c : {&first, &second})
            for (size_t d = 0; d < c->drones.size(); ++d) {
                QCOMPARE(leaving(c->drones[d]), d >= 2);
                QCOMPARE(c->drones[d].sparks_amount, 12);
            }
        Crew low = crew_with(14);
        make_drone(low, 0, 1, true, 0, rng);
        QCOMPARE(low.drones[0].sparks_amount, 7);
    }

    void flights_end_and_clamp() {
        SeededRandom rng(20261119);
        // Sent home from right beside it: the arc still takes 0.9 s.
        Crew c = crew_with(14);
        c.home = {3.2f, 1.0f, 0.5f};
        make_drone(c, 0, 1, true, 3, rng);
        c.drones[0].pos = c.home + QVector3D(0.05f, 0, 0);
        send_home(c, 0, rng);
        QCOMPARE(c.drones[0].dur, 0.9);
        // From far away the arc is cut to 30 s.
        Crew far = crew_with(14);
        far.home = {5000, 0, 0};
        make_drone(far, 0, 1, false, 3, rng);
        far.drones[0].dur = 0.0;
        run(far, rng, DT);
        QCOMPARE(far.drones[0].state, D_ARRIVE);
        QCOMPARE(far.drones[0].dur, 30.0);
        // An orbit flight lasts 0.7 to 5.0 s and ends at its goal facing the hull.
        Crew orbit = crew_with(14);
        make_drone(orbit, 0, 1, true, 3, rng);
        weld_done(orbit, 0);
        run(orbit, rng, DT);
        QCOMPARE(orbit.drones[0].state, D_FLY);
        QVERIFY(orbit.drones[0].dur >= 0.7 && orbit.drones[0].dur <= 5.0);
        QVERIFY(run_until(orbit, rng, 0, D_WELD, 5.1));
        const Drone& dr = orbit.drones[0];
        const HullPoint& p = orbit.points[size_t(dr.point)];
        const double facing = std::atan2(double(p.out.x()), double(p.out.z()));
        const QVector3D tip = dr.pos + QQuaternion::fromAxisAndAngle(0, 1, 0, float(qRadiansToDegrees(facing)))
                                           .rotatedVector(TOOL_OFFSET * 1.3f);
        QVERIFY((tip - (p.pos + p.out * 0.06f)).length() < 0.05f);
    }

    void jumps_are_traced_only_when_asked() {
        SeededRandom rng(20261119);
        for (const bool asked : {false, true}) {
            Crew c = crew_with(14);
            c.key = QStringLiteral("shipyard");
            QStringList lines;
            if (asked) c.trace = [&lines](const QString& l) { lines << l; };
            make_drone(c, 0, 1, true, 3, rng);
            c.drones[0].pos += QVector3D(10, 0, 0); // the weld snaps it back: 600 units a second
            run(c, rng, DT);
            QCOMPARE(lines.size(), asked ? 1 : 0);
            if (asked) QVERIFY(lines[0].startsWith("SPRUNG shipyard zustand=3 t="));
            if (asked) QVERIFY(lines[0].endsWith(" kran=-1"));
        }
    }

    void a_job_ending_in_any_state_sends_the_crew_home() {
        // Site slot 0 at the origin, home slot 1 at (30, 0); the crane starts at work.
        ColonyCrane::Ground g;
        g.layout.pos = {{0, 0}, {30, 0}};
        g.layout.radius = {2, 2};
        g.layout.roads = {{0, 1}};
        g.sizes = {1, 1};
        g.lake = {-80, -80};
        g.pad = {80, -80};
        const auto graph = ColonyRoutes::road_graph(g.layout);
        const auto flat = [](QVector2D) { return 0.0; };
        std::set<State> seen;
        for (const double end : {0.5, 2.0, 4.5, 9.0, 14.0, 21.0, 33.0}) {
            SeededRandom rng(20261119);
            ColonyCrane::Crane crane = ColonyCrane::make(g, graph, 1, 0, [](double) { return 3.0; });
            ColonyCrane::put_to_work(crane, rng, flat);
            Crew c = crew_with(14);
            c.home = {30, 0, 0};
            for (int nr = 0; nr < 5; ++nr)
                make_drone(c, nr, 5, nr < 3, 3, rng);
            bool ended = false;
            for (double t = 0; t < end + 40.0; t += DT) {
                if (!ended && t >= end) {
                    end_job(c, &crane, rng);
                    ended = true;
                }
                c.clock += DT;
                if (crane.state != ColonyCrane::K_GONE &&
                    ColonyCrane::tick(crane, g, graph, DT, !c.hook_part, flat).hang_part)
                    hang_part(c, rng);
                const QVector2D spot = crane.route.point_at(crane.vehicle.s);
                const QVector2D hook = spot - spot.normalized() * float(ColonyCrane::HOOK_REACH);
                c.crane = CraneView{crane.state, crane.anim_t, crane.finishing, {hook.x(), 5.0f, hook.y()}};
                for (int d = 0; d < int(c.drones.size()); ++d) {
                    if (c.drones[size_t(d)].state == D_GONE) continue;
                    tick(c, d, DT, rng);
                    if (!ended) seen.insert(c.drones[size_t(d)].state);
                }
                parts_tick(c, DT);
            }
            for (const Drone& d : c.drones)
                QCOMPARE(d.state, D_GONE);
            QCOMPARE(crane.state, ColonyCrane::K_GONE);
            QVERIFY(!c.hook_part);
            QVERIFY(c.parts.empty());
            QVERIFY(c.owned.empty());
            QCOMPARE(c.light_owner, -1);
            for (const HullPoint& p : c.points)
                QCOMPARE(p.by, -1);
        }
        // The runs went through the whole round of a part before their ends.
        for (const State s : {D_WAIT, D_ARRIVE, D_FLY, D_WELD, D_FETCH, D_CARRY, D_PLACE})
            QVERIFY2(seen.count(s), qPrintable(QString::number(int(s))));
    }

    void status_line() {
        ColonyCrane::Crane crane;
        crane.state = ColonyCrane::K_WORK;
        crane.anim_t = 7.24;
        crane.route = ColonyRoutes::Route::from_points({{0, 0}, {30, 0}, {30, 4.6f}});
        crane.vehicle.s = 12.6;
        Crew working = crew_with(14), leaving = crew_with(3);
        working.drones.resize(3);
        working.drones[0].state = D_WELD;
        working.drones[1].state = D_FETCH;
        working.drones[1].top_speed = 13.27;
        working.drones[2].state = D_CARRY;
        working.owned.push_back(std::make_unique<Part>());
        working.parts.push_back(working.owned.back().get());
        leaving.drones.resize(2);
        leaving.drones[0].state = D_LEAVE;
        leaving.drones[0].top_speed = 4.04;
        leaving.drones[1].state = D_GONE;
        // Leaving sites come after current ones whatever their order in the list.
        const QString line = debug_text(41.26, {{"metal_mine", true, nullptr, &leaving}, {"shipyard", false, &crane, &working}},
                                        {"lab", "senate"});
        QCOMPARE(line, QStringLiteral("uhr=41.3 | shipyard kran=arbeit t=7.2 s=13/35 drohnen=[schweisst,holt,traegt] "
                                      "punkte=14 teile=1 vmax=13.3 | metal_mine (rueckt ab) kran=keiner "
                                      "drohnen=[heimflug,weg] punkte=3 teile=0 vmax=4.0 | ohne Mannschaft: lab,senate"));
        QCOMPARE(debug_text(0.0, {}, {}), QStringLiteral("uhr=0.0"));
    }
};

ORBANEL_TEST_MAIN(TestColonyDrones)
#include "test_colony_drones.moc"
