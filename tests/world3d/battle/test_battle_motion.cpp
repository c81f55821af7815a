/*
 * Checks how fleets, units and shots move in battles planned from the demo samples, by comparing
 * states at chosen times with worked numbers. Fleet state and unit pose are asked for directly at
 * a given time, whereas shots carry state: the scene's clock is set first, spawn_shot then starts
 * a shot or strikes at once, and update_shots moves or ends the live ones. Effects and sounds go
 * to recorders, whose calls pile up until a test clears them, so tests count and order calls
 * instead of looking at pictures. The closing tests feed wild clocks and play whole samples,
 * asking for finite vectors and orthonormal bases.
 */
#include "battle_fakes.h"
#include "battle_look.h"
#include "test_support.h"

#include <limits>
#include <numbers>

using namespace Battle;

namespace {

// The strict comparison is false for NaN, so a NaN fails the check instead of slipping through.
bool near(double a, double b, double eps = 1e-3) {
    return std::abs(a - b) < eps;
}

// The determinant must be +1 because lengths and right angles alone would also accept a mirrored
// basis: flipping one axis keeps both but gives −1. A collapsed basis of zeros fails on its
// lengths.
bool orthonormal(const Basis& b) {
    const float det = QVector3D::dotProduct(b.x, QVector3D::crossProduct(b.y, b.z));
    return finite(b.x) && finite(b.y) && finite(b.z) && near(b.x.length(), 1) && near(b.y.length(), 1) &&
           near(b.z.length(), 1) && near(QVector3D::dotProduct(b.x, b.y), 0) &&
           near(QVector3D::dotProduct(b.y, b.z), 0) && near(QVector3D::dotProduct(b.x, b.z), 0) &&
           near(det, 1);
}

// Gives −1 when the side has no unit in that role. Callers use the result as an index into units
// without checking it, so the chosen sample must contain the role.
int first_of(const BattleScene& s, int side, const QString& role) {
    for (const BattleUnit& u : s.units)
        if (u.side == side && u.role == role) return u.index;
    return -1;
}

// The weapon must be one that weapon_of knows, since its travel time is read at once. That time
// sets the arrival: a bolt fired at 10 with a travel of 0.42 s arrives at 10.42.
Shot shot_of(int from, int to, const char* weapon, double t, int out = OUT_HULL, double seed = 0.4) {
    const Weapon* w = weapon_of(weapon);
    Shot s;
    s.t = t;
    s.hit = t + w->travel;
    s.from = from;
    s.to = to;
    s.weapon = weapon;
    s.out = out;
    s.seed = seed;
    return s;
}

} // namespace

class TestBattleMotion : public QObject {
    Q_OBJECT
private slots:
    void fleet_states_data() {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<int>("side");
        QTest::addColumn<double>("after"); // seconds after battle_end; below −100: from the start
        QTest::addColumn<double>("off");
        QTest::addColumn<double>("turn");
        QTest::addColumn<double>("away");
        QTest::addColumn<double>("thrust");
        QTest::addColumn<double>("engage");
        // "klein": a win in 4 rounds (intro 6.5, battle_end 36.5).
        QTest::newRow("win start") << "klein" << 0 << -136.5 << -190.0 << 0.0 << 0.0 << 1.9 << 0.0;
        // At 16.5 s, 10 of the 30 s between intro and battle_end have passed. The advance follows
        // 3x² − 2x³, which for x = 1/3 is 7/27 = 0.259259, times the full 4 units.
        QTest::newRow("win fighting") << "klein" << 0 << -20.0 << 4 * 0.259259 << 0.0 << 0.0 << 0.8 << 1.0;
        // The engagement fades by the same curve from 0.3 s before battle_end to 2 s after it: x =
        // 1.3 / 2.3 gives 0.597271, leaving 0.402729. The draw row at 0.6 s fits too, with x = 0.9
        // / 2.3 leaving 0.660475.
        QTest::newRow("win at the end") << "klein" << 0 << 1.0 << 4.0 << 0.0 << 0.0 << 0.8 << 0.402729;
        // Far beyond the end of the replay the advance must have stopped at its cap of 30 instead
        // of growing with time.
        QTest::newRow("win far after") << "klein" << 0 << 500.0 << 30.0 << 0.0 << 0.0 << 0.8 << 0.0;
        QTest::newRow("win defender") << "klein" << 1 << 10.0 << 3.0 << 0.0 << 0.0 << 0.75 << 0.0;
        // "patt": a draw; the attacker turns about and withdraws.
        QTest::newRow("draw turn begins") << "patt" << 0 << 0.6 << 4.0 << 0.0 << 0.0 << 0.8 << 0.660475;
        // The withdrawal starts 2.4 s after battle_end and covers 9 × run²: 9 × 1² here and 9 × 3²
        // = 81 in the row at 5.4 s. The thrust rises from 0.8 to 2.1 on the smooth curve, and
        // 0.987259 is its value at x = 14/15.
        QTest::newRow("draw turned") << "patt" << 0 << 3.4 << 4.0 << 1.0 << 9.0 << 0.8 + 1.3 * 0.987259
                                     << 0.0;
        QTest::newRow("draw flies off") << "patt" << 0 << 5.4 << 4.0 << 1.0 << 81.0 << 2.1 << 0.0;
        QTest::newRow("draw defender") << "patt" << 1 << 5.4 << 3.0 << 0.0 << 0.0 << 0.75 << 0.0;
        // "kapitulation": no rounds, surrendered (intro and battle_end 5.5).
        QTest::newRow("surrender attacker waits")
            << "kapitulation" << 0 << 2.4 << 0.0 << 0.0 << 0.0 << 0.8 << 0.0;
        QTest::newRow("surrender attacker goes")
            << "kapitulation" << 0 << 500.0 << 26.0 << 0.0 << 0.0 << 0.8 << 0.0;
        // The drift eases towards 16 without passing it: about 7.56 at this moment, and 16 in the
        // row at 500 s.
        QTest::newRow("surrender turns")
            << "kapitulation" << 1 << 4.2 << 0.0 << 0.62 << 16 * (1 - std::exp(-0.64)) << 0.35 << 0.0;
        QTest::newRow("surrender drifts")
            << "kapitulation" << 1 << 500.0 << 0.0 << 0.62 << 16.0 << 0.35 << 0.0;
        QTest::newRow("surrender approach")
            << "kapitulation" << 1 << -3.0 << 0.0 << 0.0 << 0.0 << 0.75 << 0.0;
        // "bollwerk": the defender wins; the attacker only creeps.
        QTest::newRow("loss after") << "bollwerk" << 0 << 50.0 << 4.0 << 0.0 << 0.0 << 0.8 << 0.0;
    }
    void fleet_states() {
        QFETCH(QString, sample);
        QFETCH(int, side);
        QFETCH(double, after);
        QFETCH(double, off);
        QFETCH(double, turn);
        QFETCH(double, away);
        QFETCH(double, thrust);
        QFETCH(double, engage);
        const BattlePlan plan = Plan::build(Demo::body(sample));
        // The row at −136.5 only marks the start. Added to battle_end it would give a time of
        // −100, so anything below −100 is replaced by zero.
        const double t = after < -100 ? 0.0 : plan.battle_end + after;
        const FleetState f = fleet_state(plan, side, t);
        const QString got = QString("off %1 turn %2 away %3 thrust %4 engage %5")
                                .arg(f.off)
                                .arg(f.turn)
                                .arg(f.away)
                                .arg(f.thrust)
                                .arg(f.engage);
        QVERIFY2(near(f.off, off, 2e-3) && near(f.turn, turn) && near(f.away, away) &&
                     near(f.thrust, thrust, 2e-3) && near(f.engage, engage, 2e-3),
                 qPrintable(got));
    }

    void no_rounds_never_loop() {
        LaidOut b(Demo::body("kapitulation"));
        for (double t = 0; t < b.plan.total; t += 0.25) {
            QCOMPARE(fleet_state(b.plan, ATT, t).engage, 0.0);
            QCOMPARE(fleet_state(b.plan, DEF, t).engage, 0.0);
        }
        // A fighter at its home line (plus the bob), even mid-replay.
        const int fighter = first_of(b.scene, ATT, "fighter");
        const BattleUnit& u = b.scene.units[fighter];
        const Xform x = unit_xform(b.scene, u, 5.0);
        // The side's basis is orthonormal, so its transpose undoes the rotation and gives the
        // position in the side's own axes, where home is defined.
        const QVector3D side_pos =
            b.scene.side_basis[ATT].transposed() * (x.origin - b.scene.side_origin[ATT]);
        // Height has a tolerance of 0.351 to let the bob through, while z must match home closely.
        // A fighter flying attack loops would break out of these bounds.
        QVERIFY(near(side_pos.z(), u.home.z(), 1e-4) && near(side_pos.y(), u.home.y(), 0.351));
    }

    void draws_turn_each_unit_by_its_phase() {
        LaidOut b(Demo::body("patt"));
        const double end = b.plan.battle_end;
        for (const BattleUnit& u : b.scene.units) {
            if (u.side != ATT) continue;
            const Xform x = unit_xform(b.scene, u, end + 4.4);
            // run = 2 s: flown 9 × 4 × (0.8 + 0.4 ph) along the turned heading.
            const double own = std::clamp(1.25 - 0.25 * u.ph, 0.0, 1.0);
            const Xform base = unit_xform(b.scene, u, end + 0.5);
            const QVector3D nose = -x.basis.z;
            // A unit's nose points along its −z axis, and heading 0 means facing +x. The absolute
            // value is compared because a full half turn may come out as +π or −π.
            const double heading = std::atan2(-nose.z(), nose.x());
            QVERIFY2(near(std::abs(heading), own * std::numbers::pi, 0.05),
                     qPrintable(QString::number(heading)));
            QVERIFY(orthonormal(x.basis));
            // For a phase of 0.5 the flight is 36 × 1.0, so more than 30 units are required. The 6
            // units of slack are needed because the distance is measured from the pose 0.5 s after
            // battle_end, not from where the withdrawal began.
            QVERIFY((x.origin - base.origin).length() > 36 * (0.8 + 0.4 * u.ph) - 6);
        }
    }

    void a_dying_unit_twists_and_sinks() {
        LaidOut b(Demo::body("gross"));
        int big = -1;
        // Picks a unit that both dies and has a death sequence of some length; with several, the
        // last one wins.
        for (const BattleUnit& u : b.scene.units)
            if (u.seq > 0 && std::isfinite(u.death)) big = u.index;
        QVERIFY(big >= 0);
        BattleUnit& u = b.scene.units[big];
        // The sequence ends at the moment of death, so it starts seq seconds earlier. The test
        // looks at it 1 s in.
        const double start = u.death - u.seq;
        b.scene.time = start + 1.0;
        u.dying = true;
        update_units(b.scene, 0);
        // unit_xform gives the pose without the death motion. Taken at the same instant, it leaves
        // only the sinking and the twist as differences.
        const Xform alive = unit_xform(b.scene, u, start + 1.0);
        QVERIFY(near(alive.origin.y() - u.xf.origin.y(), 1.6));
        QVERIFY(near(alive.origin.x(), u.xf.origin.x(), 1e-4));
        // Multiplying by the transpose of the untwisted basis expresses the twist in the unit's
        // own axes.
        const Basis turned = alive.basis.transposed() * u.xf.basis;
        // The relative turn is 0.28 rad about the local axis unit(0.3, 0.1, 1).
        const double trace = turned.x.x() + turned.y.y() + turned.z.z();
        // A rotation by θ has a trace of 1 + 2 cos θ, about 2.922 for 0.28 rad. The clamp keeps
        // rounding from pushing the value outside the range of acos, which would give NaN.
        QVERIFY(near(std::acos(std::clamp((trace - 1) / 2, -1.0, 1.0)), 0.28));
        const QVector3D axis = QVector3D(0.3f, 0.1f, 1.0f).normalized();
        // The angle says nothing about the axis. A rotation leaves its own axis unmoved, so this
        // settles the second half.
        QVERIFY((turned * axis - axis).length() < 1e-4);
        QVERIFY(orthonormal(u.xf.basis));
    }

    void shield_hits_on_a_domed_turret_land_on_the_dome() {
        LaidOut b(Demo::body("klein"));
        const BattleScene& s = b.scene;
        QVERIFY(s.has_dome);
        const BattleUnit& turret = s.units[first_of(s, DEF, "defense")];
        const BattleUnit& ship = s.units[first_of(s, ATT, "fighter")];
        // In this space the dome is the unit sphere: a length above 1 is outside, and exactly 1 is
        // on its surface.
        const Xform into = s.dome_xf.inverse();
        const QVector3D outside = b.shots->muzzle(ship, turret.xf.origin, 0.3);
        QVERIFY((into * outside).length() > 1);
        const QVector3D on_dome = b.shots->aim_point(outside, turret, OUT_SHIELD, 0.3);
        QVERIFY(near((into * on_dome).length(), 1.0, 1e-3));
        // A shooter inside the dome strikes the turret's own shield ellipsoid.
        const QVector3D inside = s.dome_center + s.platform_xf.basis.y * 0.5f;
        const QVector3D on_shield = b.shots->aim_point(inside, turret, OUT_SHIELD, 0.3);
        // Dividing by the radii turns the shield ellipsoid into a unit sphere, so a point on the
        // shield has length 1.
        const QVector3D local = turret.xf.basis.local(on_shield - turret.xf.origin) / turret.radii;
        QVERIFY(near(local.length(), 1.0, 1e-3));
        // With the dome down the outside shot strikes the ellipsoid too; hull shots the hull.
        b.world.up = false;
        const QVector3D dropped = b.shots->aim_point(outside, turret, OUT_SHIELD, 0.3);
        QVERIFY(near((turret.xf.basis.local(dropped - turret.xf.origin) / turret.radii).length(), 1.0, 1e-3));
        const QVector3D hull = b.shots->aim_point(outside, turret, OUT_HULL, 0.3);
        QVERIFY((hull - turret.xf.origin).length() < turret.half.length());
    }

    void shield_impacts_mark_the_dome_or_the_bubble() {
        LaidOut b(Demo::body("klein"));
        const int turret = first_of(b.scene, DEF, "defense");
        const int ship = first_of(b.scene, ATT, "fighter");
        b.scene.time = 10;
        b.shots->spawn_shot(shot_of(ship, turret, "beam", 10, OUT_SHIELD)); // a beam strikes at once
        QCOMPARE(b.world.dome_hits.size(), 1);
        QVERIFY(b.effects.of("shield_hit").isEmpty());
        // The same weapon fired the other way: the ship has no dome over it, so the dome's count
        // stays at 1 and the hit goes to the ship's own bubble.
        b.shots->spawn_shot(shot_of(turret, ship, "beam", 10, OUT_SHIELD));
        QCOMPARE(b.world.dome_hits.size(), 1);
        const QList<EffectCall> bubble = b.effects.of("shield_hit");
        QCOMPARE(bubble.size(), 1);
        QCOMPARE(bubble[0].unit, ship);
        QVERIFY(near(bubble[0].b.length(), 1.0, 1e-3)); // the hit direction in radii units
        // The order matters: a beam strikes inside spawn_shot, so each hit sound directly follows
        // the sound of its shot.
        QCOMPARE(b.sounds.calls, (QStringList{"shot beam", "hit shield", "shot beam", "hit shield"}));
    }

    void a_bolt_is_three_streaks_six_units_long() {
        LaidOut b(Demo::body("klein"));
        const int ship = first_of(b.scene, ATT, "fighter");
        const int turret = first_of(b.scene, DEF, "defense");
        b.scene.time = 10;
        b.shots->spawn_shot(shot_of(ship, turret, "bolt", 10));
        QCOMPARE(int(b.shots->shots().size()), 1);
        QCOMPARE(b.effects.of("flash").size(), 1);
        // Drops the muzzle flash, so that the streaks counted below come from one update.
        b.effects.calls.clear();
        b.scene.time = 10.3;
        b.shots->update_shots();
        const QList<EffectCall> streaks = b.effects.of("beam");
        QCOMPARE(streaks.size(), 3);
        const LiveShot& live = b.shots->shots().front();
        // Recomputed from the live shot's own start and seed, because the aim point depends on
        // both.
        const QVector3D target = b.shots->aim_point(live.a, b.scene.units[turret], OUT_HULL, live.seed);
        const double dist = (target - live.a).length();
        // The third streak is 0.13 s into a flight of 0.42 s, which over 20 units is about 6.2:
        // just enough room for its full length of 6.
        QVERIFY(dist > 20);
        for (int n = 0; n < 3; ++n) {
            QVERIFY(near((streaks[n].b - streaks[n].a).length(), 6.0));
            QCOMPARE(streaks[n].kind, int(BEAM_TRAIL));
            // The streaks follow each other at 0.085 s, so their spacing grows with the distance:
            // 8.5 units apart for a target 42 away.
            if (n > 0) QVERIFY(near((streaks[n - 1].b - streaks[n].b).length(), 0.085 / 0.42 * dist));
        }
        // At its arrival it strikes the hull and goes.
        b.effects.calls.clear();
        b.scene.time = 10.42;
        b.shots->update_shots();
        QVERIFY(b.shots->shots().empty());
        QCOMPARE(b.effects.of("sparks").size(), 1);
        QVERIFY((b.effects.of("flash")[0].a - target).length() < 1e-4);
        QCOMPARE(b.sounds.calls.last(), QString("hit hull"));
    }

    void a_beam_ends_with_its_shooter() {
        LaidOut b(Demo::body("gross"));
        const int ship = first_of(b.scene, ATT, "line");
        const int target = first_of(b.scene, DEF, "line");
        b.scene.time = 12;
        b.shots->spawn_shot(shot_of(ship, target, "beam_heavy", 12));
        QCOMPARE(b.sounds.calls, (QStringList{"shot beam_heavy", "hit hull"})); // struck at once
        b.scene.time = 12.2;
        b.shots->update_shots();
        QCOMPARE(b.effects.of("beam").size(), 1);
        QCOMPARE(int(b.shots->shots().size()), 1);
        // The beam was still being drawn at 12.2, so its end at 12.3 comes from the shooter's
        // death. No third sound may follow, as the hit was already played when it was fired.
        b.scene.units[ship].alive = false;
        b.effects.calls.clear();
        b.scene.time = 12.3;
        b.shots->update_shots();
        QVERIFY(b.shots->shots().empty());
        QVERIFY(b.effects.calls.isEmpty());
        QCOMPARE(b.sounds.calls.size(), 2);
    }

    void a_projectile_strikes_a_dead_targets_last_place() {
        LaidOut b(Demo::body("gross"));
        const int ship = first_of(b.scene, ATT, "line");
        const int target = first_of(b.scene, DEF, "line");
        // Places the units at 15 s before the launch, since the muzzle position is taken from the
        // shooter's current pose.
        b.step_to(15, 0);
        b.shots->spawn_shot(shot_of(ship, target, "missile", 15, OUT_SHIELD));
        b.step_to(15.5, 0.5);
        BattleUnit& victim = b.scene.units[target];
        // Killed while the missile is in flight. Later steps must leave the dead unit exactly
        // where it was, which gives the missile a fixed point to strike.
        victim.alive = false;
        const QVector3D last = victim.xf.origin;
        for (double t = 15.6; t < 16.4; t += 0.1) {
            b.step_to(t, 0.1);
            b.shots->update_shots();
        }
        QCOMPARE(victim.xf.origin, last);
        QVERIFY(b.shots->shots().empty());
        // A shield outcome on a dead target shows only the flash, on its shield where it was.
        QVERIFY(b.effects.of("shield_hit").isEmpty());
        // Nothing is cleared in this test, so the strike is the last flash recorded.
        const EffectCall strike = b.effects.of("flash").last();
        // No point of the ellipsoid is farther from its centre than the largest radius, which is
        // never more than the length of the radii vector.
        QVERIFY((strike.a - last).length() <= victim.radii.length() + 1e-3);
        QCOMPARE(b.sounds.calls.last(), QString("hit shield heavy"));
    }

    void a_dead_shooter_makes_no_flash_or_sound() {
        LaidOut b(Demo::body("klein"));
        const int ship = first_of(b.scene, ATT, "fighter");
        b.scene.units[ship].alive = false;
        b.scene.time = 10;
        b.shots->spawn_shot(shot_of(ship, first_of(b.scene, DEF, "defense"), "bolt", 10));
        b.shots->spawn_shot(shot_of(ship, 9999, "bolt", 10));
        QVERIFY(b.shots->shots().empty());
        QVERIFY(b.effects.calls.isEmpty());
        QVERIFY(b.sounds.calls.isEmpty());
    }

    void wild_clock_values_keep_motion_finite() {
        LaidOut b(Demo::body("patt"));
        const double inf = std::numeric_limits<double>::infinity();
        // The scene is kept between passes, so a bad value left behind by one clock would also
        // show up under the next.
        for (double t : {std::nan(""), inf, -inf, 1e9, -1e9}) {
            // Steps of zero and 1e-9 are there for the velocity, which must stay finite even when
            // hardly any time has passed.
            for (double dt : {std::nan(""), inf, 0.0, 1e-9}) {
                b.scene.time = t;
                update_fleet(b.scene);
                update_units(b.scene, dt);
                b.shots->draw_engines();
                for (const BattleUnit& u : b.scene.units) {
                    QVERIFY2(orthonormal(u.xf.basis) && finite(u.xf.origin) && finite(u.vel),
                             qPrintable(QString("t %1 dt %2").arg(t).arg(dt)));
                }
            }
        }
        QCOMPARE(b.effects.non_finite, 0);
    }

    void every_frame_of_every_sample_stays_finite_and_orthonormal_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : Demo::NAMES)
            QTest::newRow(name) << QString(name);
    }
    void every_frame_of_every_sample_stays_finite_and_orthonormal() {
        QFETCH(QString, name);
        LaidOut b(Demo::body(name), 0.7);
        const double dt = 1.0 / 30;
        std::size_t next = 0;
        int frames = 0, beams = 0;
        // Runs 1 s past the planned total so that shots due at the very end are still fired.
        for (double t = 0; t <= b.plan.total + 1; t += dt, ++frames) {
            // Units move first, so that shots and engine trails start from this frame's poses.
            b.step_to(t, dt);
            // One cursor walks the list, which needs the plan's shots sorted by time: a late one
            // in the middle would hold back those behind it.
            while (next < b.plan.shots.size() && b.plan.shots[next].t <= t)
                b.shots->spawn_shot(b.plan.shots[next++]);
            b.shots->update_shots();
            b.shots->draw_engines();
            for (const BattleUnit& u : b.scene.units) {
                QVERIFY2(orthonormal(u.xf.basis), qPrintable(QString("unit %1 at %2").arg(u.index).arg(t)));
                QVERIFY(finite(u.xf.origin) && finite(u.vel));
                // Only for the living: a dead unit's shield centre has a collapsed basis, which is
                // not orthonormal.
                if (u.alive) QVERIFY(orthonormal(b.shots->shield_center(u.index).basis));
            }
            // Has to be added up before the recorder is cleared at the end of the frame.
            beams += b.effects.of("beam").size();
            QCOMPARE(b.effects.non_finite, 0);
            b.effects.calls.clear();
        }
        // More than 400 frames at 30 a second means over 13 s of replay, so a plan with almost no
        // length can't pass by checking next to nothing.
        QVERIFY(frames > 400);
        QCOMPARE(next, b.plan.shots.size());
        QVERIFY(beams > 0);
        // The attacker ends where the outcome sends it: ahead after a win, away after a draw.
        const BattleUnit& lead = b.scene.units.front();
        if (b.plan.winner == u"draw") QVERIFY(lead.xf.origin.x() < b.scene.side_origin[ATT].x() - 40);
        // Either the lead unit lives or its shield centre has shrunk to nothing, the sign by which
        // the effects layer frees a dead unit's bubble.
        QVERIFY(b.shots->shield_center(lead.index).basis.x.length() < 1e-6 || lead.alive);
    }
};

ORBANEL_TEST_MAIN(TestBattleMotion)
#include "test_battle_motion.moc"
