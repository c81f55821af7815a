// The pacing table: steps by mode, display rate and state, the first decision, waking, holds,
// hitches and the --bildrate= option.
#include "pace_rules.h"
#include "test_support.h"

using namespace pace_rules;

namespace {

// Runs `frames` frames of `delta` on the clock; returns how many were drawing frames.
int run(PaceClock& clock, int frames, double delta, bool hold = false) {
    // tick() answers whether the frame draws, and each yes adds 1 here. The lambda gives the same
    // hold answer for the whole run.
    int drawing = 0;
    for (int i = 0; i < frames; ++i)
        drawing += clock.tick(delta, [hold] { return hold; });
    return drawing;
}

// An empty `fixed` leaves the rate to the mode; a value takes its place, as in the row with 20
// below: 60 Hz / 20 = step 3.
PaceClock clock_for(const QString& mode, std::optional<int> fixed = std::nullopt) {
    PaceClock c;
    c.mode = mode;
    c.fixed_rate = fixed;
    return c;
}

} // namespace

class TestPaceRules : public QObject {
    Q_OBJECT
private slots:
    void step_by_mode_rate_and_state() {
        struct Case {
            QString mode;
            double hz;
            std::optional<int> fixed;
            int in_use, resting;
        };
        // The step is the display rate over the target rate. At 120 Hz the balanced mode aims at
        // 60 in use and 30 at rest, so 2 and 4. A fixed rate of 1 at 60 Hz would give 60 but stops
        // at 8, and an unknown mode gets the balanced steps.
        const QList<Case> cases = {
            {"ausgewogen", 60, {}, 1, 2}, {"ausgewogen", 120, {}, 2, 4}, {"voll", 60, {}, 1, 1},
            {"voll", 120, {}, 1, 2},      {"sparsam", 60, {}, 2, 2},     {"sparsam", 120, {}, 4, 4},
            {"ausgewogen", 60, 20, 3, 3}, {"voll", 60, 1, 8, 8},         {"unbekannt", 60, {}, 1, 2},
        };
        for (const Case& c : cases) {
            PaceClock clock = clock_for(c.mode, c.fixed);
            const double delta = 1.0 / c.hz;
            // Four seconds are 240 frames at 60 Hz, well past the first decision at frame 45.
            run(clock, int(c.hz * 4), delta, true); // in use, the average settled
            QVERIFY(!clock.resting);
            QCOMPARE(clock.step, c.in_use);
            run(clock, int(c.hz * 9), delta); // no input, no hold
            QVERIFY(clock.resting);
            QCOMPARE(clock.step, c.resting);
        }
    }

    void first_decision_after_45_frames_and_waking() {
        PaceClock clock = clock_for("sparsam");
        QCOMPARE(run(clock, 44, 1.0 / 60), 44); // every frame draws until the first decision
        QCOMPARE(clock.step, 1);
        run(clock, 1, 1.0 / 60);
        QCOMPARE(clock.step, 2);
        QCOMPARE(run(clock, 60, 1.0 / 60), 30);

        PaceClock balanced;
        // 479 and 481 frames lie on either side of 8 s. Frame 480 is passed over, since a sum of
        // rounded 1/60 steps need not land exactly on 8.
        run(balanced, 479, 1.0 / 60);
        QVERIFY(!balanced.resting);
        run(balanced, 2, 1.0 / 60);
        QVERIFY(balanced.resting);
        QCOMPARE(balanced.step, 2);
        balanced.wake();
        QVERIFY(!balanced.resting);
        QCOMPARE(balanced.step, 2); // decided anew at the next frame
        run(balanced, 1, 1.0 / 60);
        QCOMPARE(balanced.step, 1);
        QCOMPARE(balanced.idle, 1.0 / 60);
    }

    void a_visible_hold_keeps_the_pacer_in_use() {
        PaceClock clock;
        run(clock, 60 * 30, 1.0 / 60, true);
        QVERIFY(!clock.resting);
        QVERIFY(clock.idle < IDLE_AFTER);
        run(clock, 60 * 8 + 1, 1.0 / 60, false);
        QVERIFY(clock.resting);
    }

    void hitches_stay_out_of_the_average_and_idle_time() {
        PaceClock clock;
        run(clock, 120, 1.0 / 60);
        const double average = clock.average;
        run(clock, 1, 3.0);
        QCOMPARE(clock.average, average);
        // The 3 s frame adds just 0.5 s: 120 frames make 2.0, so the idle time ends at 2.5 and not
        // at 5.
        QCOMPARE(clock.idle, 120.0 / 60 + 0.5);
        QVERIFY(!clock.resting);
    }

    void decide_step_and_rates() {
        // A target of 0 means no limit, hence step 1.
        QCOMPARE(decide_step(1.0 / 60, 0), 1);
        QCOMPARE(decide_step(1.0 / 60, 30), 2);
        QCOMPARE(decide_step(1.0 / 90, 60), 2); // 1.5 rounds away from zero
        QCOMPARE(decide_step(1.0 / 144, 60), 2);
        // A delta of 0 gives no usable rate and ends at the largest step, 8. At 1 s per frame, 1 /
        // 60 rounds to 0 and is raised to 1.
        QCOMPARE(decide_step(0.0, 30), 8);
        QCOMPARE(decide_step(1.0, 60), 1);
        QCOMPARE(target_rate("voll", false, std::nullopt), 0);
        QCOMPARE(target_rate("voll", true, std::nullopt), 60);
        QCOMPARE(target_rate("sparsam", false, 24), 24);
    }

    void bildrate_option() {
        QVERIFY(!parse_bildrate({}).off);
        QVERIFY(!parse_bildrate({}).fixed_rate);
        QCOMPARE(*parse_bildrate({"20"}).fixed_rate, 20);
        QCOMPARE(*parse_bildrate({"20", "45"}).fixed_rate, 45);
        // 0 and below become 1, so the option cannot pass on the 0 that decide_step() reads as no
        // limit.
        QCOMPARE(*parse_bildrate({"0"}).fixed_rate, 1);
        QCOMPARE(*parse_bildrate({"-5"}).fixed_rate, 1);
        QVERIFY(parse_bildrate({"30", "frei"}).off);
    }
};

ORBANEL_TEST_MAIN(TestPaceRules)
#include "test_pace_rules.moc"
