// The camera director: shot lists, cuts and blends, close-ups, gestures, hand-over, the camera
// line and the group markers.
#include "battle_director.h"
#include "playback_fakes.h"
#include "test_support.h"

#include <QJsonArray>
#include <QtTest>

using namespace Battle;

namespace {
bool near(const QVector3D& a, const QVector3D& b, float eps = 1e-3f) {
    return (a - b).length() < eps;
}

// n rounds in which nobody is lost.
QJsonObject rounds_body(int n) {
    // Each round leaves the same 10 units that start and remain hold, so the body agrees with
    // itself and no unit gets a death.
    QJsonArray rounds;
    for (int i = 0; i < n; ++i)
        rounds.append(QJsonObject{{"round", i + 1}, {"attacker_units_left", 10}, {"defender_units_left", 10}});
    const QJsonObject report{{"rounds", rounds},
                             {"attacker_start", QJsonObject{{"ships", QJsonObject{{"cruiser", 10}}}}},
                             {"defender_start", QJsonObject{{"ships", QJsonObject{{"cruiser", 10}}}}},
                             {"attacker_remain", QJsonObject{{"ships", QJsonObject{{"cruiser", 10}}}}},
                             {"defender_remain", QJsonObject{{"ships", QJsonObject{{"cruiser", 10}}}}}};
    return QJsonObject{{"report", report}};
}

// A hand-made plan of n rounds whose losses have the given lengths, `per_round` units each.
struct Losses {
    BattlePlan plan;
    BattleScene scene;

    Losses(int n, const std::vector<std::vector<double>>& lengths) {
        plan.rounds = n;
        plan.round_dur = 7.5;
        plan.battle_end = plan.intro + n * plan.round_dur;
        plan.total = plan.battle_end + plan.outro;
        // The scene points at the plan inside this same object, so a Losses must stay where it is:
        // a copy's scene would still point at the first one's plan.
        scene.plan = &plan;
        for (int r = 1; r <= n; ++r)
            for (double len : lengths[std::size_t(r - 1)]) {
                BattleUnit u;
                u.index = int(scene.units.size());
                u.side = u.index % 2;
                u.key = len >= 24 ? "battleship" : "cruiser";
                u.role = "line";
                u.length = len;
                u.seq = len >= BIG_LENGTH ? 1.15 : 0;
                u.death = Plan::round_start(plan, r) + 3;
                u.xf.origin = QVector3D(float(u.index * 10), 0, 0);
                scene.units.push_back(u);
            }
    }
};
} // namespace

class TestBattleDirector : public QObject {
    Q_OBJECT
private slots:
    void shot_lists_by_rounds() {
        const struct {
            int rounds;
            int shots;
        } cases[] = {{0, 4}, {3, 6}, {4, 7}};
        // From three rounds on the list is three longer than the rounds; with none it still has
        // four shots.
        for (const auto& c : cases) {
            LaidOut b(rounds_body(c.rounds));
            BattleDirector d;
            d.build(b.scene);
            QCOMPARE(int(d.shots().size()), c.shots);
            QCOMPARE(d.info(0), QString("Einstellung 1 von %1").arg(c.shots));
            // Past the end the last shot stays on, and its number comes without the total.
            QCOMPARE(d.info(b.plan.total + 9), QString("Einstellung %1").arg(c.shots));
            // Each shot begins at the exact time the one before it ends, with no gap to fall into.
            for (std::size_t i = 1; i < d.shots().size(); ++i)
                QCOMPARE(d.shots()[i].t0, d.shots()[i - 1].t1);
        }
    }

    void round_shots_cut_or_blend() {
        LaidOut b(rounds_body(4));
        BattleDirector d;
        d.build(b.scene);
        const auto& s = d.shots();
        const double first_end = b.plan.intro + 0.4 * b.plan.round_dur;
        QCOMPARE(s[2].t0, first_end);
        // Index 2 starts 40 percent into the first round and index 6 at the battle's end; these
        // two blend, the others cut.
        const QList<bool> cuts{true, true, false, true, true, true, false};
        for (int i = 0; i < cuts.size(); ++i)
            QCOMPARE(s[std::size_t(i)].cut, cuts[i]);
        QCOMPARE(s[6].t0, b.plan.battle_end);
        // Close-ups would take the place of the shots in auto_cam and upset the comparisons below.
        QVERIFY(d.closeups().empty());
        // A blend starts from where the previous shot ended and reaches its own shot after 1.6 s.
        for (int i : {2, 6}) {
            // shot_cam gives a shot's own path, auto_cam what is shown at a time. The shots before
            // 2 and 6 are cuts, so their own path at the end is also what was last shown.
            const CamView from = d.shot_cam(s[std::size_t(i - 1)], s[std::size_t(i - 1)].t1);
            QVERIFY(near(d.auto_cam(s[std::size_t(i)].t0)->pos, from.pos));
            // Halfway through the blend the camera must be at neither end, or a cut would pass as
            // well.
            const double t = s[std::size_t(i)].t0 + 0.8;
            const CamView mid = *d.auto_cam(t);
            const CamView own = d.shot_cam(s[std::size_t(i)], t);
            QVERIFY(!near(mid.pos, from.pos, 0.5f) && !near(mid.pos, own.pos, 0.5f));
            const double after = s[std::size_t(i)].t0 + 1.61;
            QVERIFY(near(d.auto_cam(after)->pos, d.shot_cam(s[std::size_t(i)], after).pos));
        }
        // A cut starts on its own shot.
        const CamView cut = *d.auto_cam(s[3].t0);
        QVERIFY(near(cut.pos, d.shot_cam(s[3], s[3].t0).pos));
        QVERIFY(!near(cut.pos, d.shot_cam(s[2], s[2].t1).pos, 1.0f));
    }

    void six_rounds_repeat_the_cycle() {
        LaidOut b(rounds_body(6));
        BattleDirector d;
        d.build(b.scene);
        const auto& s = d.shots();
        QCOMPARE(int(s.size()), 9);
        // The cycle is four shots long: 6 repeats 2 and 7 repeats 3, which leaves 8 as the closing
        // shot.
        for (const auto& [later, earlier] : {std::pair{6, 2}, std::pair{7, 3}}) {
            QCOMPARE(s[std::size_t(later)].cut, s[std::size_t(earlier)].cut);
            QCOMPARE(s[std::size_t(later)].a.yaw, s[std::size_t(earlier)].a.yaw);
            QCOMPARE(s[std::size_t(later)].b.pitch, s[std::size_t(earlier)].b.pitch);
        }
    }

    void closeups_of_the_biggest_losses() {
        // Each round loses a 24 and a 16 at the same moment. The longer ones are units 0, 3 and 4,
        // so both sides come up.
        Losses three(3, {{24, 16}, {16, 24}, {24, 16}});
        BattleDirector d;
        d.build(three.scene);
        QCOMPARE(int(d.closeups().size()), 3);
        for (const CamShot& c : d.closeups()) {
            const BattleUnit& u = three.scene.units[std::size_t(c.a.unit)];
            QCOMPARE(u.length, 24.0);
            // A close-up opens 1 s before the unit's 1.15 s lead and closes 1.3 s after its death:
            // a death 3 s into a round gives 0.85 to 4.3.
            QVERIFY(std::abs(c.t0 - (u.death - 1.15 - 1.0)) < 1e-9);
            QVERIFY(std::abs(c.t1 - (u.death + 1.3)) < 1e-9);
            QCOMPARE(c.a.yaw, u.side == ATT ? 0.78 : -0.78);
            // Inside it the camera looks at the unit and says so.
            const double t = u.death - 0.5;
            QVERIFY(near(d.auto_cam(t)->look, u.xf.origin));
            QCOMPARE(d.info(t), QString("Nahaufnahme battleship (%1, fällt bei %2 s)")
                                    .arg(u.side == ATT ? "Angreifer" : "Verteidiger")
                                    .arg(u.death, 0, 'f', 2));
        }

        // Five losses, one per round, and room for four: 14 is left out. The list runs by size,
        // not by time, and building again replaces the earlier close-ups.
        Losses five(5, {{14}, {30}, {20}, {24}, {18}});
        d.build(five.scene);
        QList<double> kept;
        for (const CamShot& c : d.closeups())
            kept << five.scene.units[std::size_t(c.a.unit)].length;
        QCOMPARE(kept, QList<double>({30, 24, 20, 18}));

        Losses small(2, {{13}, {8}});
        d.build(small.scene);
        QVERIFY(d.closeups().empty());
    }

    void gestures_turn_zoom_and_clamp() {
        BattleDirector d;
        d.set_auto(false);
        d.yaw = 0;
        d.pitch = 0.2;
        // 500 of 1000 turns the view by 1.6, and dragging right lowers the yaw.
        d.drag(0, {600, 300}, {500, 0}, 1.0, 1000);
        QVERIFY(std::abs(d.yaw + 1.6) < 1e-9);
        d.drag(0, {600, 300}, {0, 250}, 2.0, 1000); // scale converts control pixels
        // 250 at scale 2 is again 500 of 1000. The result, 1.4, is over the 1.35 that update
        // allows, so the drag itself does not clamp.
        QVERIFY(std::abs(d.pitch - (0.2 + 1.2)) < 1e-9);

        d.dist = 100;
        d.touch(0, {0, 0}, true, 1);
        d.touch(1, {200, 0}, true, 1);
        d.drag(1, {200, 0}, {0, 0}, 1, 1000);
        // Moving one finger in shrinks the gap from 200 to 100, and half the gap means twice the
        // distance.
        d.drag(1, {100, 0}, {-100, 0}, 1, 1000);
        QVERIFY(std::abs(d.dist - 200) < 1e-9);

        const struct {
            double pitch, dist, want_pitch, want_dist;
        } clamps[] = {{2.0, 5, 1.35, 10}, {-1.0, 900, -0.35, 520}, {0.5, 100, 0.5, 100}};
        // The limits are applied in update: pitch −0.35 to 1.35, distance 10 to 520. The third row
        // is inside and has to pass through unchanged.
        for (const auto& c : clamps) {
            d.pitch = c.pitch;
            d.dist = c.dist;
            double shake = 0;
            d.update(0.016, 0, true, 0, shake);
            QCOMPARE(d.pitch, c.want_pitch);
            QCOMPARE(d.dist, c.want_dist);
        }
        d.dist = 100;
        // This wheel step scales the distance by 0.92, and magnify divides it by its factor.
        d.wheel(true);
        QVERIFY(std::abs(d.dist - 92) < 1e-9);
        d.magnify(2);
        QVERIFY(std::abs(d.dist - 46) < 1e-9);
    }

    void any_gesture_takes_over_without_a_jump() {
        LaidOut b(rounds_body(3));
        BattleDirector d;
        d.build(b.scene);
        double shake = 0;
        // The update before the gesture matters: it gives the director the view that the free
        // camera then takes over.
        const CamView director = d.update(0.016, 9.0, true, 0, shake);
        d.wheel(true);
        QVERIFY(!d.is_auto());
        d.dist /= 0.92; // undo the wheel step: the rest of the view is the director's
        const CamView free = d.update(0.016, 9.0, true, 0, shake);
        QVERIFY(near(free.pos, director.pos) && near(free.look, director.look));
        QCOMPARE(d.info(9.0), QString("freie Kamera"));
    }

    void toggling_back_restarts_the_blend() {
        LaidOut b(rounds_body(3));
        BattleDirector d;
        d.build(b.scene);
        double shake = 0;
        d.update(0.016, 9.0, true, 0, shake);
        d.set_auto(false);
        d.yaw += 1.0;
        const CamView free = d.update(0.016, 9.0, true, 0, shake);
        d.set_auto(true);
        QCOMPARE(d.blend_t(), 0.0);
        // The battle time stays at 9.0, so only the blend moves the camera.
        const CamView half = d.update(0.45, 9.0, true, 0, shake);
        QVERIFY(!near(half.pos, free.pos, 1.0f));
        d.set_auto(false);
        d.set_auto(true);
        QCOMPARE(d.blend_t(), 0.0);
        // The step is next to nothing, so the view is still where the restarted blend began.
        const CamView again = d.update(1e-6, 9.0, true, 0, shake);
        QVERIFY(near(again.pos, half.pos, 0.01f)); // from the view it had, not from the free one
        const CamView done = d.update(0.9, 9.0, true, 0, shake);
        QVERIFY(near(done.pos, d.auto_cam(9.0)->pos));
    }

    void shake_decays_in_real_time() {
        BattleDirector d;
        // shake is passed by reference and lowered in place. One real second leaves 2 percent of
        // it, with the battle time standing at 0.
        double shake = 1.0;
        d.update(1.0, 0, false, 0.3, shake);
        QVERIFY(std::abs(shake - 0.02) < 1e-9);
    }

    void group_markers_sit_above_living_models() {
        LaidOut b(Demo::body("klein"));
        BattleDirector d;
        d.build(b.scene);
        FakeStage view;
        const std::vector<GroupMarker> all = d.group_markers(view);
        int groups = 0;
        for (const Side& s : b.plan.sides)
            for (const Group& g : s.groups)
                groups += g.visible > 0 ? 1 : 0;
        QCOMPARE(int(all.size()), groups);
        const GroupMarker m = all.front();
        // side and group lead from the marker to its plan group, whose models lie in a row in
        // scene.units from first on.
        const Group& g = b.plan.sides[m.side].groups[std::size_t(m.group)];
        QCOMPARE(m.models, g.visible);
        QCOMPARE(m.key, g.key);
        float top = -1e9f;
        for (int i = g.first; i < g.first + g.visible; ++i)
            top = std::max(top, b.scene.units[std::size_t(i)].xf.origin.y() + b.scene.units[std::size_t(i)].half.y());
        // The fake stage maps a height y to 300 − y, and the marker floats 1.2 over the highest
        // top among the group's models.
        QVERIFY(std::abs(m.pos.y() - (300 - (top + 1.2))) < 1e-3);
        QVERIFY(m.visible);
        // With its models dead the first group loses its marker, while groups behind the camera
        // keep theirs and are just flagged as not visible.
        for (int i = g.first; i < g.first + g.visible; ++i)
            b.scene.units[std::size_t(i)].alive = false;
        view.behind = true;
        const std::vector<GroupMarker> left = d.group_markers(view);
        QCOMPARE(int(left.size()), groups - 1);
        QVERIFY(!left.front().visible);
    }
};

ORBANEL_TEST_MAIN(TestBattleDirector)
#include "test_battle_director.moc"
