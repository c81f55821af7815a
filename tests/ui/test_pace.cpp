// The pacer on stepped frames with fake off-screen views: what draws when, hidden hosts, freed
// registrations, holds, input, the mode file, --bildrate=frei and the probe line.
#include "device_facts.h"
#include "frame_loop.h"
#include "pace.h"
#include "settings_file.h"
#include "test_support.h"
#include "user_args.h"

#include <QFile>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

namespace {

// Draws after the pacer has decided (its frame handler is connected later), like a renderer.
class FakeViewport : public PacedViewport {
public:
    FakeViewport() {
        connect(&FrameLoop::instance(), &FrameLoop::frame, this, [this] {
            if (_mode == UpdateMode::Never) return;
            ++drawn;
            // Once lasts for a single draw, so the pacer has to ask again for each frame it wants
            // drawn.
            if (_mode == UpdateMode::Once) _mode = UpdateMode::Never;
        });
    }
    UpdateMode update_mode() const override { return _mode; }
    void set_update_mode(UpdateMode mode) override {
        _mode = mode;
        // Counts every call, even one that sets the same mode again; the tests use this to see
        // whether the pacer still touches a view.
        ++settings;
    }
    int drawn = 0;
    int settings = 0;

private:
    UpdateMode _mode = UpdateMode::Always;
};

int drawn_over(FakeViewport& v, int frames) {
    const int before = v.drawn;
    FrameLoop::instance().step(frames);
    return v.drawn - before;
}

// Standard output of `fn`, captured through a temporary file.
QString captured_stdout(const std::function<void()>& fn) {
    QTemporaryFile file;
    if (!file.open()) return {};
    // Empties what was printed earlier to the real output; left in the buffer, it would end up in
    // the file.
    std::fflush(stdout);
    // Keeps a copy of the real output, because the dup2 below points descriptor 1 at the file.
    const int saved = dup(1);
    dup2(file.handle(), 1);
    fn();
    // The text from `fn` may still be in the buffer and has to be written while descriptor 1 is
    // the file.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    // Descriptor 1 shared its position with the file's handle, so the position is at the end of
    // the written text and reading has to go back to the start.
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestPace : public QObject {
    Q_OBJECT
    QWidget* window = nullptr;

private slots:
    // Runs once, before the first test. Pacing is off without OpenGL, so the facts are injected to
    // make the tests independent of the machine.
    void initTestCase() {
        DeviceFacts facts;
        facts.gl_available = true; // a display that can render 3D
        facts.adapter_name = "Test GPU";
        DeviceFacts::inject(facts);
        window = new QWidget;
        window->resize(400, 300);
        window->show();
    }

    void cleanupTestCase() { delete window; }

    // Runs before each test: with no arguments and no mode file, a new Pace starts as
    // "ausgewogen".
    void init() {
        UserArgs::set({});
        QFile::remove(SettingsFile("grafik.cfg").path());
    }

    void views_draw_by_step_and_hidden_hosts_not_at_all() {
        Pace pace;
        QVERIFY(!pace.off());
        QCOMPARE(pace.mode(), QString("ausgewogen"));
        // Both are children of the shown window, so whether they are visible depends on their own
        // show and hide.
        QWidget shown(window), hidden(window);
        shown.show();
        hidden.hide();
        FakeViewport a, b;
        pace.drive(&a, &shown);
        pace.drive(&a, &shown); // once only
        pace.drive(&b, &hidden);
        pace.drive(nullptr, &shown);

        QCOMPARE(drawn_over(a, 60), 60); // in use on a 60 Hz clock: every frame
        QCOMPARE(b.drawn, 0);
        QCOMPARE(b.update_mode(), PacedViewport::UpdateMode::Never);

        pace.set_mode("sparsam");
        // The new mode takes effect at the next frame, so one step is taken before counting
        // begins.
        FrameLoop::instance().step(1); // decided anew: step 2 from here
        QCOMPARE(pace.step(), 2);
        const int settings = a.settings;
        QCOMPARE(drawn_over(a, 60), 30);
        // Step 2 draws 30 of 60 frames. Were the view registered twice, each of them would set
        // "once" twice, making 60.
        QCOMPARE(a.settings - settings, 30); // one registration: one "once" per drawing frame
        QCOMPARE(b.drawn, 0);

        hidden.show();
        // Visibility is followed while running: `b` starts to draw without being registered again.
        QCOMPARE(drawn_over(b, 60), 30);
        shown.hide();
        QCOMPARE(drawn_over(a, 30), 0);
    }

    void freed_views_and_hosts_drop_out() {
        Pace pace;
        auto* host = new QWidget(window);
        host->show();
        auto* gone = new FakeViewport;
        FakeViewport kept;
        pace.drive(gone, host);
        pace.drive(&kept, host);
        FrameLoop::instance().step(2);
        // The view is freed while registered; the steps that follow must no longer reach it.
        delete gone;
        FrameLoop::instance().step(2);
        delete host;
        FrameLoop::instance().step(2);
        // Taken after the host is gone and two frames have passed, so the next 60 frames must add
        // no call at all.
        const int settings = kept.settings;
        FrameLoop::instance().step(60);
        QCOMPARE(kept.settings, settings); // no longer paced
    }

    void rests_without_input_and_wakes_on_a_press_not_on_hover() {
        Pace pace;
        // Rest begins after 8 seconds without input: 480 frames at 60 a second, and one more to be
        // past the limit.
        FrameLoop::instance().step(60 * 8 + 1);
        QVERIFY(pace.resting());
        QCOMPARE(pace.step(), 2);
        QTest::mouseMove(window, QPoint(10, 10));
        // A move with no button held, sent straight to the window, is a plain hover and must not
        // end the rest.
        QMouseEvent hover(QEvent::MouseMove, QPointF(20, 20), QPointF(20, 20), Qt::NoButton, Qt::NoButton,
                          {});
        QApplication::sendEvent(window, &hover);
        QVERIFY(pace.resting());
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!pace.resting());
        // The press ends the rest at once, but the step goes from 2 back to 1 only when the next
        // frame is decided.
        FrameLoop::instance().step(1);
        QCOMPARE(pace.step(), 1);
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(20, 20));
        FrameLoop::instance().step(60 * 8 + 1);
        QVERIFY(pace.resting());
        QTest::keyClick(window, Qt::Key_A);
        QVERIFY(!pace.resting());
    }

    void a_visible_hold_keeps_it_awake_until_it_goes() {
        Pace pace;
        auto* held = new QWidget(window);
        held->show();
        pace.hold(held);
        // Holding twice does not add up: hiding the widget once is enough below to let the pacer
        // rest.
        pace.hold(held);
        // 20 seconds without input, well past the 8 after which it would otherwise rest.
        FrameLoop::instance().step(60 * 20);
        QVERIFY(!pace.resting());
        held->hide(); // hidden: no longer keeps it awake, but stays held
        FrameLoop::instance().step(60 * 8 + 1);
        QVERIFY(pace.resting());
        held->show();
        // Ends the rest that had begun. The 10 seconds that follow are longer than the limit, so
        // only the widget, still held from before, can keep it awake.
        pace.wake();
        FrameLoop::instance().step(60 * 10);
        QVERIFY(!pace.resting());
        // Deleting the widget ends its hold with no call to release it.
        delete held;
        FrameLoop::instance().step(60 * 8 + 1);
        QVERIFY(pace.resting());
    }

    void mode_is_read_and_saved_beside_other_sections() {
        // Written before the Pace is made, as that is when the mode is read.
        SettingsFile seed("grafik.cfg");
        seed.set_value("bild", "takt", "voll");
        seed.set_value("kolonie", "qualitaet", 2);
        QVERIFY(seed.save_whole());
        Pace pace;
        QCOMPARE(pace.mode(), QString("voll"));
        int changes = 0;
        connect(&pace, &Pace::changed, [&changes] { ++changes; });
        // Neither the mode already set nor an unknown name counts as a change, so no signal is
        // sent.
        pace.set_mode("voll");
        pace.set_mode("turbo");
        QCOMPARE(changes, 0);
        pace.set_mode("sparsam");
        QCOMPARE(changes, 1);
        // A second object loads the file anew, so the values come from disk and not from what
        // `seed` holds. The "kolonie" section has to survive the pacer's save.
        SettingsFile file("grafik.cfg");
        QVERIFY(file.load());
        QCOMPARE(file.value("bild", "takt").toString(), QString("sparsam"));
        QCOMPARE(file.value("kolonie", "qualitaet").toInt(), 2);

        seed.set_value("bild", "takt", "turbo");
        QVERIFY(seed.save_whole());
        // An unknown mode in the file falls back to the default instead of being taken over.
        QCOMPARE(Pace().mode(), QString("ausgewogen"));
    }

    void bildrate_frei_turns_pacing_off() {
        UserArgs::set({"--bildrate=frei"});
        Pace pace;
        QVERIFY(pace.off());
        QWidget host(window);
        host.show();
        FakeViewport v;
        pace.drive(&v, &host);
        FrameLoop::instance().step(100);
        // The pacer never sets the view's mode, so it stays on Always and draws in each of the 100
        // frames.
        QCOMPARE(v.settings, 0); // drawn as its owner set it
        QCOMPARE(v.drawn, 100);
    }

    void probe_prints_one_line_a_second() {
        UserArgs::set({"--takt-probe", "--bildrate=30"});
        Pace pace;
        QWidget host(window);
        host.show();
        FakeViewport v;
        pace.drive(&v, &host);
        FrameLoop::instance().step(60); // the first second still decides the step
        // 60 frames are one second and so one probe line. A limit of 30 on a 60 Hz clock gives
        // step 2, and 60 / 2 = 30 draws a second.
        const QString out = captured_stdout([] { FrameLoop::instance().step(60); });
        QVERIFY2(out.contains("TAKT Oberfläche 60 · 3D 30 · Abstand 2 · ausgewogen · Bedienung"),
                 qPrintable(out));
    }

    void no_opengl_no_pacing() {
        DeviceFacts facts = DeviceFacts::current();
        facts.gl_available = false;
        DeviceFacts::inject(facts);
        Pace pace;
        QVERIFY(pace.off());
        // The injected facts are shared by the whole program, so they are put back for whatever
        // runs next.
        facts.gl_available = true;
        DeviceFacts::inject(facts);
    }
};

ORBANEL_TEST_MAIN(TestPace)
#include "test_pace.moc"
