// The battle bridge on the sample reports (models pretended missing): `open` before and after
// entering the tree, pips and round label, tags that never overlap and name units when paused,
// HUD and tag timing only when asked, one result panel per run and again after "Nochmal ansehen",
// a drag freeing the camera, a touch cancelled on the top bar forgotten, and Escape and the back
// group while visible only.
#include "battle_bridge.h"
#include "battle_demo.h"
#include "battle_playback_row.h"
#include "battle_world.h"

#include "frame_loop.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "node_groups.h"
#include "resources.h"
#include "synthetic_pointer.h"
#include "thin_bar.h"
#include "test_support.h"
#include "ui.h"
#include "user_args.h"
#include "viewport.h"

#include <QGraphicsOpacityEffect>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {
// Runs the frames directly, so tests count frames and do not wait for a timer.
void frames(int n) {
    FrameLoop::instance().step(n);
}

// Hidden buttons are passed over, also those inside a hidden panel; nullptr means that no visible
// button has this text.
KitButton* button(QWidget* in, const QString& text) {
    for (KitButton* b : in->findChildren<KitButton*>())
        if (b->text() == text && b->isVisible()) return b;
    return nullptr;
}
} // namespace

// The tests share one window, while each makes its own bridge and loses it in cleanup.
class TestBattleBridge : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // Owned by the window once make has set the parent. Deleting it in cleanup also takes it off
    // the window's list of children, so it is not deleted twice.
    BattleBridge* bridge = nullptr;

    // Opens the report while the bridge has no parent. It must be kept until then, for the world
    // appears only once the bridge is in the window and shown.
    void make(const QJsonObject& body) {
        bridge = new BattleBridge;
        bridge->open(body);
        QVERIFY(!bridge->world());
        bridge->setParent(window.get());
        bridge->show();
        QVERIFY(bridge->world());
    }
    // The world is built over many frames. The extra frame afterwards gives the HUD one update
    // with the built world before a test reads it.
    void build() {
        QVERIFY(step_until_done([&] { return bridge->world()->is_built(); }, 240000));
        frames(1);
    }

private slots:
    void initTestCase() {
        Resources::set_root(QStringLiteral(ORBANEL_SOURCE_DIR) + "/res");
        // Has to be set before the first bridge, whose world takes its list of pretended missing
        // models from here.
        UserArgs::set({"--missing=*"});
        UI::create();
        window = std::make_unique<QWidget>();
        // The touch positions in the tests depend on this size: x = 195 is the middle of 390.
        window->resize(390, 700);
        UI::instance().set_root_window(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Without an OpenGL context the run fails here, before any test tries to build a world.
        QVERIFY2(Viewport().available(), "no OpenGL context");
    }

    void cleanupTestCase() { window.reset(); }

    // Runs after failed tests too; if no bridge was made, deleting the null pointer does nothing.
    void cleanup() {
        delete bridge;
        bridge = nullptr;
    }

    void open_before_and_after_entering_the_tree() {
        QJsonObject body = Battle::Demo::body("gross");
        body["coords"] = QJsonObject{{"galaxy", 1}, {"system", 3857}, {"position", 4}};
        // QJsonObject hands out a copy of the nested report, so the changed wave has to be written
        // back into the body.
        QJsonObject report = body["report"].toObject();
        report["wave"] = 2;
        body["report"] = report;
        make(body);
        // The bridge was never given a size by the test; it must fill the window by itself.
        QCOMPARE(bridge->geometry(), window->rect());
        QVERIFY(bridge->playback_row()->isVisible());
        QVERIFY(bridge->playback_row()->geometry().bottom() < bridge->height());
        QCOMPARE(bridge->world()->pretend_missing(), QStringList{"*"});
        // The title is put together from the coordinates and the wave set above.
        QCOMPARE(bridge->title_text(), QString("Kampf · 1:3857:4 · 2. Welle"));
        QVERIFY(bridge->world()->plan());
        build();
        const int rounds = bridge->world()->plan()->rounds;
        QVERIFY(rounds > 0);
        QCOMPARE(bridge->pip_count(), rounds);
        QCOMPARE(bridge->round_text(), QString("Anflug"));
        // The attacker's strength bar fills from its left end, the defender's from its right.
        const QList<ThinBar*> bars = bridge->findChildren<ThinBar*>();
        QCOMPARE(bars.size(), 2);
        // Relies on the attacker's bar being found first. At a value of 0.25 the sample at 10 % of
        // the width lies in the fill of a bar growing from the left and the one at 90 % outside
        // it; for the other bar it is the reverse.
        for (int s = 0; s < 2; ++s) {
            bars[s]->set_value(0.25);
            const QImage img = bars[s]->grab().toImage();
            const int y = img.height() / 2, left = img.width() / 10, right = img.width() * 9 / 10;
            const QColor fill = bars[s]->fill_colour();
            QCOMPARE(img.pixelColor(s == 0 ? left : right, y).rgb(), fill.rgb());
            QVERIFY(img.pixelColor(s == 0 ? right : left, y).rgb() != fill.rgb());
        }

        // An empty report drops the coordinates from the title and leaves no pips. The world has
        // to be built anew, so is_built is false at first.
        bridge->open({}); // in the tree: at once, on the same world
        QCOMPARE(bridge->title_text(), QString("Kampf"));
        QVERIFY(!bridge->world()->is_built());
        build();
        QCOMPARE(bridge->round_text(), QString("Anflug"));
        QCOMPARE(bridge->pip_count(), 0);
        // The approach is shown even without a fight; the label changes only when the clock passes
        // into a round.
        QVERIFY(step_until_done([&] { return bridge->world()->round_now() > 0; }, 240000));
        frames(1);
        QCOMPARE(bridge->round_text(), QString("Kein Kampf"));
    }

    void tags_and_names() {
        make(Battle::Demo::body("gross"));
        build();
        // One second past the intro, so the fight is under way when the tags are read.
        bridge->world()->seek(bridge->world()->plan()->intro + 1);
        frames(2);
        auto tags = bridge->shown_tags();
        QVERIFY(!tags.empty());
        QVERIFY(int(tags.size()) <= 44);
        // Compares each pair once. While the battle runs a tag is only the count, starting with
        // the multiplication sign.
        for (size_t i = 0; i < tags.size(); ++i) {
            QVERIFY2(tags[i].text.startsWith("×"), qPrintable(tags[i].text));
            for (size_t j = i + 1; j < tags.size(); ++j)
                QVERIFY(!tags[i].rect.intersects(tags[j].rect));
        }
        // Paused, the count must have a space before it, which leaves room for the name in front.
        bridge->playback_row()->pause_button()->click();
        frames(1);
        tags = bridge->shown_tags();
        QVERIFY(!tags.empty());
        for (const auto& tag : tags)
            QVERIFY2(tag.text.contains(" ×"), qPrintable(tag.text));

        // HUD and tags are timed only when asked: one figure a frame, none once off.
        QVERIFY(bridge->take_overlay_times().empty());
        bridge->set_overlay_timing(true);
        frames(3);
        // Taking the times also empties the list, so the second call right after returns nothing.
        const std::vector<double> times = bridge->take_overlay_times();
        QCOMPARE(times.size(), std::size_t(3));
        for (double ms : times)
            QVERIFY(ms > 0 && ms < 1000);
        QVERIFY(bridge->take_overlay_times().empty());
        bridge->set_overlay_timing(false);
        frames(2);
        QVERIFY(bridge->take_overlay_times().empty());
    }

    void one_result_per_run() {
        make(Battle::Demo::body("klein"));
        build();
        // Skipping goes to the end of the battle, where the banner comes first and the result
        // panel follows.
        bridge->playback_row()->skip_button()->click();
        QVERIFY(step_until_done([&] { return bridge->banner_shown(); }, 240000));
        // At 60 frames a second 40 frames are about 0.67 s, just past the fade, so the opacity
        // must be exactly 1.
        frames(40); // the 0.6 s fade on the frame clock
        KitLabel* banner = nullptr;
        // The banner is recognised by being the visible label with a graphics effect, which the
        // cast to an opacity effect below relies on.
        for (KitLabel* l : bridge->findChildren<KitLabel*>())
            if (l->isVisible() && l->height() > 0 && l->graphicsEffect()) banner = l;
        QVERIFY(banner);
        QVERIFY(!banner->text().isEmpty());
        QCOMPARE(static_cast<QGraphicsOpacityEffect*>(banner->graphicsEffect())->opacity(), 1.0);
        QVERIFY(step_until_done([&] { return bridge->result_shown(); }, 240000));
        QVERIFY(!bridge->banner_shown());
        frames(1);
        // The number of widgets in the panel stands for its content: a repeated `finished` must
        // neither add lines nor build a second result.
        const int lines = bridge->result_panel()->findChildren<QWidget*>().size();
        emit bridge->world()->finished(); // a second report of the same run
        frames(1);
        QCOMPARE(bridge->result_panel()->findChildren<QWidget*>().size(), lines);
        QVERIFY(!bridge->playback_row()->skip_button()->isEnabled());

        KitButton* again = button(bridge->result_panel(), "Nochmal ansehen");
        QVERIFY(again);
        // Watching again has to undo the end: panel hidden, skip enabled, clock back near zero.
        // The second skip then proves that the new run gets its own result.
        again->click();
        QVERIFY(!bridge->result_panel()->isVisible());
        QVERIFY(bridge->playback_row()->skip_button()->isEnabled());
        QVERIFY(bridge->world()->time() < 1.0);
        bridge->playback_row()->skip_button()->click();
        QVERIFY(step_until_done([&] { return bridge->result_shown(); }, 240000));

        QSignalSpy closed(bridge, &BattleBridgeView::closed);
        frames(1);
        button(bridge->result_panel(), "Schließen")->click();
        QCOMPARE(closed.count(), 1);
    }

    void drag_frees_the_camera() {
        make(Battle::Demo::body("klein"));
        build();
        const QPointF mid(195, 400);
        // A press, four moves of 30 pixels and a release at the last point: 120 pixels in all,
        // enough to count as a drag and not a tap.
        synthetic_pointer::touch_press(window.get(), mid);
        for (int i = 1; i <= 4; ++i)
            synthetic_pointer::touch_move(window.get(), mid + QPointF(30 * i, 0));
        synthetic_pointer::touch_release(window.get(), mid + QPointF(120, 0));
        frames(1);
        QVERIFY(!bridge->world()->is_auto_camera());
        QCOMPARE(bridge->playback_row()->camera_button()->text(), QString("Freie Kamera"));
    }

    void a_touch_cancelled_on_the_top_bar_leaves_no_finger() {
        make(Battle::Demo::body("klein"));
        build();
        // Finds the top bar from the inside: from the first strength bar up through its parents to
        // the panel around it.
        QWidget* top = bridge->findChildren<ThinBar*>().value(0);
        while (top && !qobject_cast<KitPanel*>(top))
            top = top->parentWidget();
        QVERIFY(top);
        const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
        // A finger lands on the top bar and the system cancels its sequence there.
        QTest::touchEvent(window.get(), screen.get()).press(0, top->mapTo(window.get(), QPoint(top->width() / 2, 4)));
        // The cancel carries no touch points, so the bar cannot learn from it which finger is gone
        // and has to forget what it held.
        QTouchEvent cancel(QEvent::TouchCancel, screen.get(), Qt::NoModifier, QList<QEventPoint>());
        QCoreApplication::sendEvent(top, &cancel);
        // The next finger drags alone: the camera turns, no pinch against the cancelled finger.
        bridge->world()->set_auto_camera(false);
        const double dist = bridge->world()->dist(), yaw = bridge->world()->yaw();
        const QPoint mid(195, 400);
        // A different id from the cancelled finger 0. If that one were still held, this drag would
        // be read as a pinch and change the distance. Each touchEvent sends its event when its
        // statement ends, so the press and both moves arrive separately.
        QTest::touchEvent(window.get(), screen.get()).press(1, mid);
        QTest::touchEvent(window.get(), screen.get()).move(1, mid + QPoint(60, 0));
        QTest::touchEvent(window.get(), screen.get()).move(1, mid + QPoint(120, 0));
        QCOMPARE(bridge->world()->dist(), dist);
        // Dragging to the right lowers the yaw; the margin of 0.1 rules out a mere rounding
        // difference.
        QVERIFY(bridge->world()->yaw() < yaw - 0.1);
    }

    void leaving_while_visible_only() {
        make(Battle::Demo::body("klein"));
        QSignalSpy closed(bridge, &BattleBridgeView::closed);
        QVERIFY(NodeGroups::visible_members("back_handler").contains(bridge));
        // The key goes to the window and not to the bridge, which must pick it up while it is
        // visible.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
        // Hiding must take the bridge out of the visible back handlers, stop the world's
        // processing and leave Escape without effect, so the count stays at 1. Showing it again
        // resumes the same world.
        bridge->hide();
        QVERIFY(NodeGroups::visible_members("back_handler").isEmpty());
        QVERIFY(!bridge->world()->is_processing());
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
        bridge->show();
        QVERIFY(bridge->world()->is_processing());
    }
};

ORBANEL_TEST_MAIN(TestBattleBridge)
#include "test_battle_bridge.moc"
