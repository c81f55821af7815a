// The playback timeline over recording effects and sounds: events, live steps, quiet jumps,
// skip, seek, restart, the dome, debris and shake.
#include "playback_fakes.h"
#include "test_support.h"

#include <QJsonArray>
#include <QtTest>

using namespace Battle;

namespace {
// Ten cruisers a side over n rounds, the defender losing some, with debris.
QJsonObject fight(int n) {
    // fight(3) gives rounds 1, 2 and 3 with 10, 9 and 8 defenders left, and three cruisers lost.
    // fight(0) gives an empty list and no losses.
    QJsonArray rounds;
    for (int i = 0; i < n; ++i)
        rounds.append(QJsonObject{{"round", i + 1}, {"defender_units_left", 10 - i}});
    // Metal and crystal add up to 1000, the amount behind the debris size of 61 expected further
    // down.
    const QJsonObject report{{"rounds", rounds},
                             {"winner", "attacker"},
                             {"attacker_start", QJsonObject{{"ships", QJsonObject{{"cruiser", 10}}}}},
                             {"defender_start", QJsonObject{{"ships", QJsonObject{{"cruiser", 10}}}}},
                             {"defender_losses", QJsonObject{{"ships", QJsonObject{{"cruiser", n}}}}},
                             {"debris", QJsonObject{{"metal", 600}, {"crystal", 400}}}};
    return QJsonObject{{"report", report}};
}

// The cast gives a plain int, because QCOMPARE wants both sides to have the same type.
int count_of(const RecordingEffects& e, const QString& what) {
    return int(e.of(what).size());
}
} // namespace

// Each test plays its own report through Played, which moves the timeline with play_to() and
// frames() and records effects, sounds, reported rounds and the stage. The tests read those
// records instead of pictures, so a quiet jump shows up as calls that were not made.
class TestBattleTimeline : public QObject {
    Q_OBJECT
private slots:
    void a_battle_without_rounds_only_ends() {
        Played p(fight(0));
        // Without rounds the end is the only event. It comes at 5.5, but the playthrough counts as
        // finished only at about 14.
        QCOMPARE(int(p.timeline.events().size()), 1);
        QCOMPARE(p.timeline.events()[0].kind, int(BattleTimeline::EV_END));
        QCOMPARE(p.timeline.events()[0].t, 5.5);
        p.play_to(13.9);
        QCOMPARE(p.finished, 0);
        // The number after the last round stands for the ending: 1 here, 4 after three rounds and
        // 7 after six.
        QCOMPARE(p.rounds, QList<int>({0, 1}));
        p.play_to(14.1);
        p.frames(30);
        QCOMPARE(p.finished, 1);
        QCOMPARE(p.count("finish sting"), 1);
    }

    void events_run_in_time_order_and_kind_order() {
        Played p(fight(3));
        const auto& ev = p.timeline.events();
        // Events at the same time must be ordered by the value of their kind, so the order within
        // one moment is fixed.
        for (std::size_t i = 1; i < ev.size(); ++i)
            QVERIFY(ev[i - 1].t < ev[i].t || (ev[i - 1].t == ev[i].t && ev[i - 1].kind <= ev[i].kind));
        // A survivor's time of death is not finite, so this counts exactly the units that have to
        // fall.
        const auto dead = std::count_if(p.scene.units.begin(), p.scene.units.end(),
                                        [](const BattleUnit& u) { return std::isfinite(u.death); });
        // Without this the next check could pass with no deaths and no kill events at all.
        QVERIFY(dead > 0);
        QCOMPARE(std::count_if(ev.begin(), ev.end(), [](auto& e) { return e.kind == BattleTimeline::EV_KILL; }),
                 dead);
    }

    void skip_applies_every_kill_quietly_and_ends_live() {
        Played p(fight(6));
        const BattlePlan& plan = p.plan;
        p.play_to(Plan::round_start(plan, 2) + 1);
        QCOMPARE(p.rounds.last(), 2);
        p.rounds.clear();
        // Explosions up to here were played live; skip() must not add to them although it kills
        // more units.
        const int explosions = count_of(p.effects, "explode");
        // Paused on purpose, so the next lines can show that skip() lifts the pause.
        p.timeline.set_paused(true);
        p.timeline.skip();
        QVERIFY(!p.timeline.paused());
        // The jump stops 0.05 s before the end, which leaves the end event itself to be played
        // live.
        QCOMPARE(p.timeline.time(), plan.battle_end - 0.05);
        QCOMPARE(count_of(p.effects, "explode"), explosions);
        // Units due by the new time are dead, the others alive. An infinite death makes the
        // comparison false, so survivors are expected alive.
        for (const BattleUnit& u : p.scene.units)
            QCOMPARE(u.alive, !(u.death <= plan.battle_end - 0.05));
        QCOMPARE(p.count("hush loop"), 1);
        // One frame is 1/60 s, less than the 0.05 s left, so the last round is reported but the
        // end has not come.
        p.frames(1);
        QCOMPARE(p.rounds, QList<int>({6}));
        QCOMPARE(count_of(p.effects, "debris"), 0);
        // Five frames make about 0.083 s, which passes the end: the closing round, the debris and
        // the sting follow once each.
        p.frames(4);
        QCOMPARE(p.rounds, QList<int>({6, 7}));
        QCOMPARE(count_of(p.effects, "debris"), 1);
        QCOMPARE(p.count("finish sting"), 1);

        // Past the end a skip does nothing.
        const double t = p.timeline.time();
        p.timeline.skip();
        QCOMPARE(p.timeline.time(), t);
        QCOMPARE(p.count("hush loop"), 1);
    }

    void seek_jumps_plays_the_lead_in_and_freezes() {
        Played p(fight(3));
        p.timeline.seek(10.0);
        p.timeline.set_paused(true); // seek clears it, but set later it must change nothing
        // A seek to 10.0 goes quietly to 8.5 and plays the last 1.5 s live; this first step adds
        // 1/60 s to that.
        p.timeline.advance(p.timeline.step_length(1.0 / 60));
        QVERIFY(std::abs(p.timeline.time() - (8.5 + 1.0 / 60)) < 1e-9);
        QCOMPARE(count_of(p.effects, "explode"), 0);
        QCOMPARE(p.count("finish quiet") + p.count("finish sting"), 0);
        // Starts at 1 because the step above already played one live frame.
        int live = 1;
        // The small margin keeps rounding in the summed steps from adding a frame.
        while (p.timeline.time() < 10.0 - 1e-9) {
            p.frames(1);
            ++live;
        }
        // 1.5 s of lead-in at 60 frames a second is 90 frames.
        QCOMPARE(live, 90);
        QVERIFY(!p.sounds.calls.filter("shot").isEmpty());
        QVERIFY(!p.timeline.shots().shots().empty());
        // The clock stands still from here on, yet beams and glows must be drawn anew each frame
        // or the frozen picture would lose them.
        const int beams = count_of(p.effects, "beam") + count_of(p.effects, "glow");
        p.frames(20);
        // Exact equality: the clock lands on the target and does not overshoot it by part of a
        // frame.
        QCOMPARE(p.timeline.time(), 10.0);
        QVERIFY(!p.timeline.sound_paused());
        QVERIFY(count_of(p.effects, "beam") + count_of(p.effects, "glow") > beams); // drawn again

        // A target behind the clock freezes where it stands.
        p.timeline.seek(4.0);
        p.frames(10);
        QCOMPARE(p.timeline.time(), 10.0);
        // Skip leaves the freeze.
        p.timeline.skip();
        p.frames(10);
        QVERIFY(p.timeline.time() > p.plan.battle_end);
    }

    void seek_past_the_end_ends_quietly_with_debris() {
        Played p(fight(3));
        // With the target beyond the end, the end falls into the quiet jump: the closing sound is
        // the quiet one and no explosion plays, but the debris must still appear.
        p.timeline.seek(p.plan.battle_end + 3);
        p.frames(1);
        QCOMPARE(p.count("finish quiet"), 1);
        QCOMPARE(p.count("finish sting"), 0);
        QCOMPARE(count_of(p.effects, "explode"), 0);
        QCOMPARE(count_of(p.effects, "debris"), 1);
        QCOMPARE(p.effects.of("debris").first().size, 61.0); // 1000 of debris
    }

    void debris_count() {
        const struct {
            // Nothing and negative amounts give no pieces, a single unit already gives 30, and the
            // count then grows far more slowly than the amount: 1000 gives 61 and ten million
            // gives 110.
            double amount;
            int count;
        } cases[] = {{0, 0}, {-5, 0}, {1, 30}, {1000, 61}, {1e7, 110}};
        for (const auto& c : cases)
            QCOMPARE(BattleTimeline::debris_count(c.amount), c.count);
    }

    void a_big_explosion_shakes_the_camera() {
        Played p(fight(3));
        BattleUnit& u = p.scene.units.front();
        // The length sets the explosion's size: 0.32 × 24 = 7.68. The shake expected with the
        // camera 100 away is 1.0752.
        u.length = 24;
        p.stage.cam = u.xf.origin + QVector3D(100, 0, 0);
        p.timeline.kill(u, false);
        QCOMPARE(p.effects.of("explode").first().size, 7.68);
        QVERIFY(std::abs(p.timeline.shake() - 1.0752) < 1e-6);
        QCOMPARE(p.sounds.calls.last(), QString("blast big 7.68"));
        QVERIFY(p.stage.hidden.contains(u.index));
        // Killing again does nothing; a quiet kill makes no sound, effect or shake.
        p.timeline.kill(u, false);
        QCOMPARE(count_of(p.effects, "explode"), 1);
        // shake() gives access to the stored value; zeroing it makes any shake from the quiet kill
        // visible.
        p.timeline.shake() = 0;
        p.timeline.kill(p.scene.units[1], true);
        QCOMPARE(count_of(p.effects, "explode"), 1);
        QCOMPARE(p.timeline.shake(), 0.0);
    }

    void the_dome_falls_with_its_last_unit() {
        // Both ways of killing must lower the dome, but only the live one may show and sound it.
        for (const bool quiet : {false, true}) {
            Played p(Demo::body("bollwerk"));
            QVERIFY(p.scene.has_dome);
            QVERIFY(p.timeline.dome_up());
            QCOMPARE(p.stage.dome.base, 0.24);
            std::vector<BattleUnit*> domes;
            for (BattleUnit& u : p.scene.units)
                if (u.role == u"dome") domes.push_back(&u);
            // Two dome units are needed: the first kill must leave the dome up, the second brings
            // it down.
            QVERIFY(domes.size() >= 2);
            p.timeline.kill(*domes[0], quiet);
            QVERIFY(p.timeline.dome_up());
            p.timeline.kill(*domes[1], quiet);
            QVERIFY(!p.timeline.dome_up());
            QCOMPARE(count_of(p.effects, "ring"), quiet ? 0 : 1);
            QCOMPARE(p.count("dome_down"), quiet ? 0 : 1);
            // A quiet fall has no fade: the dome is gone at once, and the checks on ring and flash
            // below do not apply.
            if (quiet) {
                QCOMPARE(p.timeline.dome_fade(), 0.0);
                QVERIFY(!p.stage.dome.visible);
                continue;
            }
            const EffectCall ring = p.effects.of("ring").first();
            const double r = p.scene.dome_radius;
            QVERIFY(std::abs(ring.b.x() - 1.2 * r) < 1e-4 && std::abs(ring.b.y() - 4.5 * r) < 1e-4);
            QVERIFY(std::abs(ring.b.z() - 0.9) < 1e-6);
            QCOMPARE(p.timeline.dome_flash(), 1.0);
            // After 30 frames the fade has dropped by 0.5 × 1.6 = 0.8 and the dome still shows;
            // ten more frames bring the drop to about 1.07, past the whole fade.
            p.frames(30); // flash falls by 1.8/s, fade by 1.6/s
            QVERIFY(p.stage.dome.visible);
            p.frames(10);
            QVERIFY(!p.stage.dome.visible);
        }
    }

    void dome_hits_keep_their_spacing() {
        Played p(Demo::body("bollwerk"));
        const QVector3D top = p.scene.dome_xf * UP;
        p.timeline.dome_hit(top);
        p.timeline.advance(0.1);
        // Only 0.1 s after the first hit, so it is dropped. The same hit is accepted 0.1 s later.
        p.timeline.dome_hit(top + QVector3D(3, 0, 0));
        QCOMPARE(int(p.timeline.dome_hits().size()), 1);
        p.timeline.advance(0.1);
        p.timeline.dome_hit(top + QVector3D(3, 0, 0));
        QCOMPARE(int(p.timeline.dome_hits().size()), 2);
        // New hits go to the front, so index 1 is now the older one. Its direction is straight up
        // because the hit was placed at the dome's top.
        QVERIFY(std::abs(p.timeline.dome_hits()[1].dir.y() - 1) < 1e-3); // the first, in dome space
        // Four more hits at the accepted spacing would make six, but the list must hold only four.
        for (int i = 0; i < 4; ++i) {
            p.timeline.advance(0.2);
            p.timeline.dome_hit(top);
        }
        // A step of zero length hands the current hits to the stage without ageing them; the
        // fourth component carries the age.
        p.timeline.advance(0);
        QCOMPARE(int(p.timeline.dome_hits().size()), 4);
        QCOMPARE(p.stage.dome.hits[0].w(), float(p.timeline.dome_hits()[0].age));
    }

    void restart_repeats_the_playthrough() {
        Played p(fight(3));
        p.play_to(p.plan.battle_end + 1);
        // Copies, because the records are cleared before the second run.
        const auto first_effects = p.effects.calls;
        const QStringList first_sounds = p.sounds.calls;
        QVERIFY(!p.stage.hidden.isEmpty());
        p.timeline.set_speed(2); // kept across the restart, like the pause flag
        p.timeline.restart();
        QVERIFY(p.stage.hidden.isEmpty());
        QCOMPARE(p.timeline.time(), 0.0);
        QCOMPARE(p.sounds.calls.last(), QString("start"));
        QCOMPARE(p.timeline.speed(), 2.0);
        // Back to normal speed, so the second run takes the same steps as the first and the
        // records can match call by call.
        p.timeline.set_speed(1);
        p.effects.calls.clear();
        // Also drops the "start" that restart() just recorded, leaving only the sounds of the
        // second run itself.
        p.sounds.calls.clear();
        p.rounds.clear();
        p.play_to(p.plan.battle_end + 1);
        QCOMPARE(p.sounds.calls, first_sounds);
        QCOMPARE(p.effects.calls.size(), first_effects.size());
        for (int i = 0; i < first_effects.size(); ++i) {
            QCOMPARE(p.effects.calls[i].what, first_effects[i].what);
            // qFuzzyCompare works relative to the size of the values and is of little use near
            // zero, so both sides are shifted by 1 first.
            QVERIFY(qFuzzyCompare(p.effects.calls[i].a + QVector3D(1, 1, 1), first_effects[i].a + QVector3D(1, 1, 1)));
        }
        QCOMPARE(p.rounds, QList<int>({0, 1, 2, 3, 4}));
    }

    void paused_and_speed_set_the_step() {
        Played p(fight(3));
        QCOMPARE(p.timeline.step_length(0.1), 0.1);
        p.timeline.set_speed(20);
        // A speed of 20 turns a 0.1 s frame into 0.8 s, so the factor in effect is 8.
        QCOMPARE(p.timeline.step_length(0.1), 0.8);
        p.timeline.set_paused(true);
        QCOMPARE(p.timeline.step_length(0.1), 0.0);
        QVERIFY(p.timeline.sound_paused());
    }
};

ORBANEL_TEST_MAIN(TestBattleTimeline)
#include "test_battle_timeline.moc"
