// The battle's sound mix over a recording output with a settable clock: voice limits, gaps,
// stealing, thinning, files, muting, the end stings, pause and the ducking hold.
#include "battle_audio.h"
#include "battle_plan.h"
#include "test_support.h"

#include <QtTest>

using namespace Battle;

namespace {
// Nothing here ends or advances by itself: a player counts as playing until stop is called or the
// test clears it, and time stands still until the test changes `now`.
class FakeMix : public BattleMixOut {
public:
    struct Player {
        QString name, bus;
        double db = 0, pitch = 1;
        bool playing = false, paused = false;
    };
    // Voices take the indices below VOICES. STING is the highest index used, hence the size.
    std::array<Player, STING + 1> players;
    QStringList started; // "player name"
    double now = 100000;
    double user_gain = 1.0;
    bool on = true;
    QString user;
    // Duck requests less releases: 1 means the hold is taken, 0 that it was given back, and a
    // doubled request would show as 2.
    int holds = 0;

    bool has(const QString&) const override { return true; }
    void play(int p, const QString& name, const QString& bus, double db, double pitch) override {
        // Overwrites the whole slot, so playing on a busy player replaces its sound and also lifts
        // its pause.
        players[std::size_t(p)] = {name, bus, db, pitch, true, false};
        started << QString("%1 %2").arg(p).arg(name);
    }
    void stop(int p) override { players[std::size_t(p)].playing = false; }
    bool playing(int p) const override { return players[std::size_t(p)].playing; }
    void set_paused(int p, bool v) override { players[std::size_t(p)].paused = v; }
    bool paused(int p) const override { return players[std::size_t(p)].paused; }
    void set_db(int p, double db) override { players[std::size_t(p)].db = db; }
    void duck(bool v) override { holds += v ? 1 : -1; }
    double now_ms() const override { return now; }
    double gain() const override { return user_gain; }
    bool sound_on() const override { return on; }
    QString username() const override { return user; }

    // Leaves out the loop and the sting, so tests can compare it directly with the limits on
    // voices.
    int busy() const {
        int n = 0;
        for (int i = 0; i < VOICES; ++i)
            n += players[std::size_t(i)].playing ? 1 : 0;
        return n;
    }
    // Stands for the sounds running out, which frees the voices without a call from BattleAudio.
    // The loop and the sting go on.
    void end_voices() {
        for (int i = 0; i < VOICES; ++i)
            players[std::size_t(i)].playing = false;
    }
};

const Heard CENTRE{0, 1};

// Fills only the fields that decide who won; the rest of the plan keeps its defaults.
BattlePlan ending(const QString& winner, const QString& attacker = "A", const QString& defender = "D") {
    BattlePlan plan;
    plan.winner = winner;
    plan.attacker = attacker;
    plan.defender = defender;
    return plan;
}
} // namespace

class TestBattleAudio : public QObject {
    Q_OBJECT
private slots:
    void start_plays_the_sting_and_rumble_and_ducks_once() {
        FakeMix mix;
        BattleAudio a(mix);
        a.start();
        // A second start must not take a second hold, or one release would leave the other sounds
        // ducked.
        a.start();
        QCOMPARE(mix.holds, 1);
        QVERIFY(mix.playing(BattleMixOut::STING));
        QCOMPARE(mix.players[BattleMixOut::STING].name, QString("battle_start"));
        QVERIFY(mix.playing(BattleMixOut::LOOP));
        // The rumble is faded by frame, not switched: one second brings it above -45 dB, and ten
        // more after set_round bring it to the level for round 1 of 3, where it stays.
        a.frame(1.0);
        QVERIFY(a.loop_db() > -45);
        a.set_round(1, 3);
        a.frame(10.0);
        QCOMPARE(a.loop_db(), -13.0);
    }

    void group_limits_shrink_with_speed() {
        // Thinning grows by 0.55 for each step of speed above 1: speed 4 gives 1 + 0.55 × 3 =
        // 2.65. The cap on shots falls from 4 to 2 and stays there at speed 8.
        const struct {
            double speed, thin;
            int shots;
        } cases[] = {{1, 1.0, 4}, {2, 1.55, 3}, {4, 2.65, 2}, {8, 4.85, 2}};
        for (const auto& c : cases) {
            FakeMix mix;
            BattleAudio a(mix);
            a.start();
            a.sync(false, c.speed);
            QVERIFY(std::abs(a.thin() - c.thin) < 1e-9);
            // Six different weapons fire at the same instant, more than any of the caps, so the
            // number of busy voices is the cap itself.
            for (const char* w : {"bolt", "beam", "ion", "missile", "slug", "plasma"})
                a.shot(w, CENTRE);
            QCOMPARE(mix.busy(), c.shots);
            QVERIFY(mix.busy() <= BattleAudio::VOICES);
        }
    }

    void a_voice_is_taken_only_from_a_lower_rank() {
        FakeMix mix;
        BattleAudio a(mix);
        a.start();
        a.shot("missile", CENTRE);
        a.shot("slug", CENTRE);
        // The pause lets the same two weapons sound again, and makes the first pair the older one,
        // which decides whose voice is taken below.
        mix.now += 250;
        a.shot("missile", CENTRE);
        a.shot("slug", CENTRE);
        QCOMPARE(mix.busy(), 4);
        // A copy of the log, so that the two refused shots can be shown to have started nothing.
        const QStringList before = mix.started;
        a.shot("bolt", CENTRE);   // rank 1 under four rank-2 shots
        a.shot("plasma", CENTRE); // equal rank
        QCOMPARE(mix.started, before);
        // Drops are counted by sound group, not by weapon: a "bolt" is counted under "laser".
        QCOMPARE(a.dropped().value("laser"), 1);
        QCOMPARE(a.dropped().value("plasma"), 1);
        a.shot("super", CENTRE); // rank 4 takes the earliest of the weakest
        // Player 0 holds the oldest of four equal shots and is the one replaced, so four voices
        // stay busy.
        QCOMPARE(mix.started.last(), QString("0 battle_superbeam"));
        QCOMPARE(mix.busy(), 4);
    }

    void gaps_grow_with_thinning() {
        FakeMix mix;
        BattleAudio a(mix);
        a.start();
        a.crackle(CENTRE);
        mix.now += 150;
        a.crackle(CENTRE);
        // 150 ms after the first crackle is inside the 160 ms gap. The refused try does not
        // restart the gap, since the next one plays at 170 ms.
        QCOMPARE(a.played().value("crackle"), 1);
        mix.now += 20;
        a.crackle(CENTRE);
        QCOMPARE(a.played().value("crackle"), 2);
        a.sync(false, 2);
        // With the voices free, only the gap can refuse the next crackle. 200 ms after the last
        // one is short of 248 ms, 250 ms is past it.
        mix.end_voices(); // two crackles at most
        mix.now += 200;   // 0.16 s × 1.55 = 0.248 s
        a.crackle(CENTRE);
        QCOMPARE(a.played().value("crackle"), 2);
        mix.now += 50;
        a.crackle(CENTRE);
        QCOMPARE(a.played().value("crackle"), 3);
    }

    void no_file_twice_in_a_row_and_panning_buses() {
        FakeMix mix;
        BattleAudio a(mix);
        a.start();
        QString last;
        for (int i = 0; i < 60; ++i) {
            mix.now += 200;
            // With every voice freed the next shot lands on player 0, which is why that slot can
            // be read as the latest one.
            mix.end_voices();
            // The side runs through -0.5, 0.5 and 0, which must end on the left, the right and the
            // plain bus.
            a.shot("bolt", {i % 3 == 0 ? -0.5 : i % 3 == 1 ? 0.5 : 0.0, 1});
            const auto& p = mix.players[0];
            QVERIFY(p.name != last);
            last = p.name;
            QCOMPARE(p.bus, i % 3 == 0 ? BattleAudio::BUS_LEFT : i % 3 == 1 ? BattleAudio::BUS_RIGHT : BattleAudio::BUS);
        }
        // All 60 were played, so the file check above compared a new sound each time and not a
        // leftover.
        QCOMPARE(a.played().value("laser"), 60);
    }

    void muted_playthroughs_play_nothing() {
        // Each case turns off one of the three switches and leaves the other two on, so each must
        // mute by itself.
        const struct {
            bool enabled, on;
            double gain;
        } cases[] = {{false, true, 1}, {true, false, 1}, {true, true, 0}};
        for (const auto& c : cases) {
            FakeMix mix;
            mix.on = c.on;
            mix.user_gain = c.gain;
            BattleAudio a(mix);
            a.enabled = c.enabled;
            a.start();
            a.shot("bolt", CENTRE);
            a.blast(true, 8, CENTRE);
            a.finish(ending("attacker"));
            a.frame(2.0);
            const QVariantMap s = a.state();
            // Muting silences the output but not the state: the battle still counts as running,
            // yet no player starts and no hold is taken.
            QVERIFY(s["muted"].toBool() && s["running"].toBool());
            QVERIFY(mix.started.isEmpty());
            QVERIFY(s["played"].toMap().isEmpty());
            QCOMPARE(mix.holds, 0);
        }
    }

    void won_table() {
        const struct {
            // A draw goes to the defender: D wins it, A does not. X is on neither side and does
            // not win when the defender does.
            QString user, winner;
            bool won;
        } cases[] = {{"A", "draw", false},  {"D", "draw", true},     {"D", "attacker", false},
                     {"A", "attacker", true}, {"", "attacker", true}, {"D", "", true},
                     {"X", "defender", false}};
        for (const auto& c : cases)
            QCOMPARE(BattleAudio::won(ending(c.winner), c.user), c.won);
        // Fighting oneself counts as attacking.
        QCOMPARE(BattleAudio::won(ending("draw", "S", "S"), "S"), false);
    }

    void the_end_sting_follows_half_a_second_later() {
        FakeMix mix;
        mix.user = "D";
        BattleAudio a(mix);
        a.start();
        a.frame(2.0);
        // The fake never ends a sound, so without this the check that the sting is still silent
        // would see the start sting.
        mix.players[BattleMixOut::STING].playing = false; // the start sting is over
        a.finish(ending("draw"));
        QVERIFY(a.state()["ended"].toBool());
        a.hush(true); // after the end the pending sting stays
        // 0.4 s is short of the half second, and 0.15 s more makes 0.55 s. As the viewer is the
        // defender, the draw brings the victory sting.
        a.frame(0.4);
        QVERIFY(!mix.playing(BattleMixOut::STING));
        a.frame(0.15);
        QVERIFY(mix.playing(BattleMixOut::STING));
        QCOMPARE(mix.players[BattleMixOut::STING].name, QString("battle_victory"));
        a.frame(1.0);
        QVERIFY(!mix.playing(BattleMixOut::LOOP)); // hushed at 160 dB/s
        // The hold outlasts the rumble and is kept while the end sting plays; the first frame
        // after the sting gives it back, and later shots are ignored.
        QCOMPARE(mix.holds, 1);
        mix.players[BattleMixOut::STING].playing = false;
        a.frame(0.016);
        QCOMPARE(mix.holds, 0);
        a.shot("bolt", CENTRE);
        QCOMPARE(mix.busy(), 0);
    }

    void a_hush_before_the_end_stops_voices_and_start_sting() {
        FakeMix mix;
        BattleAudio a(mix);
        a.start();
        a.shot("bolt", CENTRE);
        // Without the loop flag voices and sting stop at once and the rumble goes on; hush(true)
        // then fades the rumble out too.
        a.hush(false);
        QCOMPARE(mix.busy(), 0);
        QVERIFY(!mix.playing(BattleMixOut::STING));
        QVERIFY(mix.playing(BattleMixOut::LOOP));
        a.hush(true);
        a.set_round(2, 3); // skipped: the rounds no longer raise the rumble
        a.frame(0.5);
        QVERIFY(!mix.playing(BattleMixOut::LOOP));
        // The second argument asks for no end sting. A sting_wait of -1 means that none is
        // pending.
        a.finish(ending("attacker"), false);
        a.frame(1.0);
        QVERIFY(!mix.playing(BattleMixOut::STING));
        QCOMPARE(a.sting_wait(), -1.0);
    }

    void pause_freezes_players_and_timers() {
        FakeMix mix;
        BattleAudio a(mix);
        a.start();
        a.shot("bolt", CENTRE);
        a.finish(ending("attacker"));
        a.sync(true, 1);
        // Idle players are paused as well, so voices_paused equals VOICES although only one voice
        // is playing.
        for (int i = 0; i <= BattleMixOut::STING; ++i)
            QCOMPARE(mix.paused(i), true);
        QCOMPARE(a.state()["voices_paused"].toInt(), BattleMixOut::VOICES);
        QCOMPARE(a.state()["voices"].toInt(), 1);
        // Two seconds pass under pause and the wait stays at its full 0.5 s; once resumed, 0.6 s
        // is enough for the sting.
        a.frame(2.0);
        QCOMPARE(a.sting_wait(), 0.5);
        a.sync(false, 1);
        QVERIFY(!mix.paused(BattleMixOut::LOOP));
        a.frame(0.6);
        QCOMPARE(mix.players[BattleMixOut::STING].name, QString("battle_victory"));
    }

    // Three ways out must each release the hold: stop_all, processing switched off, and leaving
    // the tree.
    void the_hold_is_given_back() {
        FakeMix mix;
        BattleAudio a(mix);
        a.start();
        a.stop_all();
        QCOMPARE(mix.holds, 0);
        QVERIFY(!a.state()["running"].toBool());
        a.start();
        a.set_processing(false);
        QCOMPARE(mix.holds, 0);
        QVERIFY(mix.paused(BattleMixOut::LOOP));
        // Processing switched on again takes the hold back. The loop is checked only after sync,
        // which reports that the battle is not paused.
        a.set_processing(true);
        QCOMPARE(mix.holds, 1);
        a.sync(false, 1);
        QVERIFY(!mix.paused(BattleMixOut::LOOP));
        a.left_tree();
        QCOMPARE(mix.holds, 0);
        QVERIFY(!mix.playing(BattleMixOut::LOOP));
    }
};

ORBANEL_TEST_MAIN(TestBattleAudio)
#include "test_battle_audio.moc"
