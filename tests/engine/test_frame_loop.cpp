/*
 * Steps the shared FrameLoop by hand and checks that frames, animations, timers, coroutine waits,
 * deferred deletes and the wall clock move with it at 60 frames a second. The loop is one instance
 * whose counter carries on from test to test, so expectations are offsets from a frame number read
 * first. Handlers capture locals by reference, so a connection to the loop is cut before its test
 * returns.
 */
#include "frame_loop.h"
#include "frame_timer.h"
#include "test_support.h"
#include "wall_clock.h"

#include <QPointer>
#include <QVariantAnimation>

class TestFrameLoop : public QObject {
    Q_OBJECT
private slots:
    void frames_count_from_one_and_time_is_exact() {
        FrameLoop& loop = FrameLoop::instance();
        const qint64 start = loop.frame_number();
        QList<qint64> seen;
        // The handler reads the counter during the signal, so this also fixes the order inside a
        // step: the number goes up first, then frame is emitted.
        auto c = connect(&loop, &FrameLoop::frame, this, [&] { seen.append(loop.frame_number()); });
        loop.step(3);
        disconnect(c);
        QCOMPARE(seen, (QList<qint64>{start + 1, start + 2, start + 3}));
        QCOMPARE(loop.time(), double(loop.frame_number()) / 60.0);
    }

    void animation_of_500ms_ends_on_frame_30() {
        FrameLoop& loop = FrameLoop::instance();
        loop.step(50); // idle frames must not make the next animation jump
        QVariantAnimation anim;
        anim.setStartValue(0.0);
        anim.setEndValue(1.0);
        anim.setDuration(500);
        int finished_after = -1;
        int frames = 0;
        // finished is emitted inside step(), before the ++frames below, hence the + 1: on the 30th
        // step frames is still 29.
        connect(&anim, &QVariantAnimation::finished, this, [&] { finished_after = frames + 1; });
        anim.start();
        double half_value = -1;
        while (finished_after < 0 && frames < 100) {
            loop.step();
            ++frames;
            // 15 of 30 frames is 250 of 500 ms, so the linear value is 0.5. One frame is worth
            // about 0.033, so the 0.02 tolerance still catches a slip of one frame.
            if (frames == 15) half_value = anim.currentValue().toDouble();
        }
        QCOMPARE(finished_after, 30);
        QVERIFY2(qAbs(half_value - 0.5) < 0.02, qPrintable(QString::number(half_value)));
    }

    void frame_timer_fires_on_exact_frames_and_repeats() {
        FrameLoop& loop = FrameLoop::instance();
        FrameTimer timer;
        QList<qint64> fired;
        connect(&timer, &FrameTimer::timeout, this, [&] { fired.append(loop.frame_number()); });
        const qint64 start = loop.frame_number();
        timer.start(0.25); // 15 frames
        // 46 steps pass the third timeout at 45 but not a fourth at 60; the 20 steps after stop()
        // would reach that one.
        loop.step(46);
        QCOMPARE(fired, (QList<qint64>{start + 15, start + 30, start + 45}));
        timer.stop();
        loop.step(20);
        QCOMPARE(fired.size(), 3);
    }

    void single_shot_is_dropped_with_its_context() {
        int calls = 0;
        auto* context = new QObject;
        FrameTimer::single_shot(0.1, context, [&] { ++calls; });
        // Both are due after 6 frames. The different amounts show which ran: 10 is this one alone,
        // 11 would be both.
        FrameTimer::single_shot(0.1, this, [&] { calls += 10; });
        delete context;
        FrameLoop::instance().step(10);
        QCOMPARE(calls, 10);
    }

    void wait_seconds_resumes_on_the_frame_clock() {
        FrameLoop& loop = FrameLoop::instance();
        const qint64 start = loop.frame_number();
        qint64 resumed = -1;
        auto task = [&]() -> QCoro::Task<> {
            co_await wait_seconds(1.0);
            resumed = loop.frame_number();
        };
        task();
        loop.step(59);
        QCOMPARE(resumed, -1);
        loop.step(1);
        QCOMPARE(resumed, start + 60);
    }

    void a_freed_view_is_not_touched_after_its_wait() {
        auto* view = new QObject;
        bool touched = false;
        auto task = [&touched](QObject* v) -> QCoro::Task<> {
            // Taken before the wait, while the object still lives; it reads null once a step has
            // run the deferred delete, where v would dangle.
            QPointer<QObject> self(v);
            co_await wait_seconds(0.1);
            if (!self) co_return;
            touched = true;
        };
        task(view);
        view->deleteLater();
        FrameLoop::instance().step(10);
        QVERIFY(!touched);
    }

    void deferred_deletes_run_each_step() {
        QPointer<QObject> obj = new QObject;
        obj->deleteLater();
        FrameLoop::instance().step();
        QVERIFY(obj.isNull());
    }

    void wall_clock_advances_with_frame_time_and_can_be_set() {
        WallClock::set(1000.0);
        FrameLoop::instance().step(30);
        QCOMPARE(WallClock::now(), 1000.5);
        WallClock::set(50.0);
        QCOMPARE(WallClock::now(), 50.0);
        WallClock::reset();
        QVERIFY(WallClock::now() > 1.7e9);
    }
    // Last: it leaves the clock at a time the 1/60 s frames do not continue.
    void free_stepping_runs_exact_frames_from_the_event_loop() {
        FrameLoop& loop = FrameLoop::instance();
        const qint64 start = loop.frame_number();
        QList<double> deltas;
        auto c = connect(&loop, &FrameLoop::frame, this, [&](double d) { deltas.append(d); });
        loop.start_free_stepped(0.25);
        QVERIFY(QTest::qWaitFor([&] { return deltas.size() >= 5; }, 5000));
        // Frames are stopped before disconnecting, so that none runs unseen by deltas but counted
        // in frame_number().
        loop.start_stepped(1.0 / 60.0); // the tests' own mode again: no frames without a step
        disconnect(c);
        const qint64 ran = loop.frame_number() - start;
        QCOMPARE(qint64(deltas.size()), ran);
        for (double d : deltas) QCOMPARE(d, 0.25);
        // The whole count is multiplied by 0.25, earlier 1/60 s frames included: time() follows
        // from the count and is not a running sum.
        QCOMPARE(loop.time(), double(loop.frame_number()) * 0.25);
        const qint64 after = loop.frame_number();
        QTest::qWait(50);
        QCOMPARE(loop.frame_number(), after);
    }
};

ORBANEL_TEST_MAIN(TestFrameLoop)
#include "test_frame_loop.moc"
