/*
 * Sends synthetic mouse and touch input to a scrolling page and checks whether a press ends as a
 * tap, a scroll or a slider drag. Most slots build a fresh Page, aim at one of its widgets and
 * read back the click and tap counters, the slider value or the scroll position. Distances are
 * judged in canvas units, while the page scrolls in points. Time moves only through FrameLoop
 * steps, which bring a cancelled button back, let the tap debounce run out and settle the layout,
 * so their place between the gestures matters.
 */
#include "frame_loop.h"
#include "gesture_taming.h"
#include "synthetic_pointer.h"
#include "test_support.h"
#include "ui.h"
#include "ui_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointingDevice>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>
#include <memory>

namespace sp = synthetic_pointer;

namespace {
// A window (by default 520 x 900: one canvas unit per point) with a drag-scroll area over tall content: a
// tamed button, a tamed slider, a tap area, a text field and filler.
struct Page {
    // Owns the whole tree: the raw pointers below are Qt children of this window and die with it.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QScrollArea* area = nullptr;
    QWidget* column = nullptr;
    QPushButton* button = nullptr;
    QSlider* slider = nullptr;
    QLabel* tap_area = nullptr;
    QLineEdit* field = nullptr;
    // The handlers connected in the constructor capture this and write to both counters, so a Page
    // must stay where it was built.
    int clicks = 0;
    int taps = 0;

    // The width sets the scale: 390 points against 520 units give 0.75 points per unit.
    explicit Page(QSize size = {520, 900}) {
        window->resize(size);
        UI::instance().set_root_window(window.get());
        area = new QScrollArea(window.get());
        area->setGeometry(QRect(QPoint(), size));
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        GestureTaming::make_drag_scroll(area);
        column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        // The spacer puts the button about 300 points down the window once the page is scrolled by
        // 100, which leaves room to drag both up and down.
        auto* top = new QWidget;
        top->setFixedHeight(400);
        layout->addWidget(top);
        button = new QPushButton("Los");
        button->setFixedSize(200, 80);
        slider = new QSlider(Qt::Horizontal);
        // 100 steps over 400 points: a drag of 4 points is worth one step.
        slider->setRange(0, 100);
        slider->setFixedSize(400, 40);
        tap_area = new QLabel("Tippen");
        tap_area->setFixedSize(300, 80);
        field = new QLineEdit;
        field->setFixedSize(300, 40);
        for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(slider),
                           static_cast<QWidget*>(tap_area), static_cast<QWidget*>(field)})
            layout->addWidget(w);
        auto* filler = new QWidget;
        // Makes the content far taller than the window, so the scroll positions in the tests never
        // hit the end of the range.
        filler->setFixedHeight(3000);
        layout->addWidget(filler);
        area->setWidget(column);
        UiParts::tame_button(button);
        UiParts::tame_slider(slider);
        UiParts::on_tap(tap_area, [this] { ++taps; });
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window->show();
        // The frames let the layout settle first. A scroll bar clamps setValue to its range, so
        // with no range yet the 100 would be lost. Starting at 100 leaves room to scroll both
        // ways.
        FrameLoop::instance().step(2);
        area->verticalScrollBar()->setValue(100);
    }
    // The result holds only for the current scroll position, so tests ask again after the page has
    // moved.
    QPointF at(QWidget* w, QPointF local) const { return w->mapTo(window.get(), local); }
    // QRectF gives the true middle, (100, 40) for the button; QRect::center would round to (99,
    // 39).
    QPointF centre(QWidget* w) const { return at(w, QRectF(w->rect()).center()); }
    int scroll() const { return area->verticalScrollBar()->value(); }
};
} // namespace

class TestGestureTaming : public QObject {
    Q_OBJECT
private slots:
    void tap_versus_drag_on_a_tamed_button() {
        Page page;
        const QPointF c = page.centre(page.button);
        // Sideways, so nothing scrolls: 11 units still press, 12 do not.
        sp::drag(page.window.get(), c, c + QPointF(11, 0));
        QCOMPARE(page.clicks, 1);
        sp::drag(page.window.get(), c, c + QPointF(12, 0));
        QCOMPARE(page.clicks, 1);
        // The cancelled press leaves the button disabled until the next frame, so a tap sent
        // before the step would not count.
        QVERIFY(!page.button->isEnabled());
        QVERIFY(!page.button->isDown());
        FrameLoop::instance().step();
        QVERIFY(page.button->isEnabled()); // usable again from the next frame
        sp::tap(page.window.get(), c);
        QCOMPARE(page.clicks, 2);
        QCOMPARE(page.scroll(), 100);
    }

    void thresholds_are_canvas_units() {
        Page page({390, 844}); // 0.75 points per unit: the guard is 9 points
        const QPointF c = page.centre(page.button);
        sp::drag(page.window.get(), c, c + QPointF(8, 0));
        QCOMPARE(page.clicks, 1);
        // 9 points / 0.75 = 12 units, exactly the guard, so this press is cancelled; the 8 points
        // before were 10.7 units and still clicked.
        sp::drag(page.window.get(), c, c + QPointF(9, 0));
        QCOMPARE(page.clicks, 1);
        FrameLoop::instance().step();
        sp::drag(page.window.get(), c, c - QPointF(0, 4)); // 5.3 units: inside the dead zone
        QCOMPARE(page.scroll(), 100);
        QCOMPARE(page.clicks, 2);
        sp::drag(page.window.get(), c, c - QPointF(0, 5)); // 6.7 units
        // The dead zone only decides whether to scroll. Once it is passed, the whole 5 points
        // count, not just the part beyond it.
        QCOMPARE(page.scroll(), 105);
    }

    void drag_on_a_button_scrolls_and_cancels_the_press() {
        Page page;
        const QPointF c = page.centre(page.button);
        // 11 units up: the content follows the finger and the button still fires.
        sp::drag(page.window.get(), c, c - QPointF(0, 11));
        QCOMPARE(page.scroll(), 111);
        QCOMPARE(page.clicks, 1);
        // 40 units down: scrolls back and the press is cancelled on the way.
        const QPointF c2 = page.centre(page.button);
        // Press, moves and release are sent one by one so that the button can be looked at while
        // the finger is still down.
        sp::press(page.window.get(), c2);
        sp::move(page.window.get(), c2 + QPointF(0, 20));
        QVERIFY(!page.button->isDown());
        sp::move(page.window.get(), c2 + QPointF(0, 40));
        sp::release(page.window.get(), c2 + QPointF(0, 40));
        // 111 - 40 = 71: cancelling the press takes nothing away from the scroll.
        QCOMPARE(page.scroll(), 71);
        QCOMPARE(page.clicks, 1);
        FrameLoop::instance().step();
        QVERIFY(page.button->isEnabled());
    }

    void dead_zone_of_six_units() {
        Page page;
        const QPointF c = page.centre(page.tap_area);
        // Exactly 6 units still count as resting; at 7 the page moves by all 7.
        sp::drag(page.window.get(), c, c - QPointF(0, 6));
        QCOMPARE(page.scroll(), 100);
        sp::drag(page.window.get(), c, c - QPointF(0, 7));
        QCOMPARE(page.scroll(), 107);
    }

    void text_field_and_untamed_slider_keep_their_drags() {
        Page page;
        const QPointF f = page.centre(page.field);
        sp::drag(page.window.get(), f, f - QPointF(0, 50));
        QCOMPARE(page.scroll(), 100);

        auto* plain = new QSlider(Qt::Horizontal);
        plain->setFixedSize(300, 40);
        page.column->layout()->addWidget(plain);
        FrameLoop::instance().step(2);
        const QPointF s = page.centre(plain);
        sp::drag(page.window.get(), s, s - QPointF(0, 50));
        QCOMPARE(page.scroll(), 100);
    }

    void tamed_slider_follows_only_horizontal_drags() {
        Page page;
        QSlider* slider = page.slider;
        slider->setValue(20);
        const QPointF c = page.centre(slider);
        // A tap on the track changes nothing.
        sp::tap(page.window.get(), page.at(slider, {380, 20}));
        // The tap lands near the right end, where a jump to the finger would give a value of about
        // 95.
        QCOMPARE(slider->value(), 20);
        // Half the width to the right: half the range.
        sp::drag(page.window.get(), c, c + QPointF(200, 0));
        // 200 of 400 points are 50 of 100 steps, added to the starting 20. The drag is relative,
        // so where the finger lands does not matter.
        QCOMPARE(slider->value(), 70);
        QCOMPARE(page.scroll(), 100);
        // Vertical: the page scrolls, the value stays.
        sp::drag(page.window.get(), c, c - QPointF(0, 60));
        QCOMPARE(slider->value(), 70);
        QCOMPARE(page.scroll(), 160);
        // 11 units vertically first decide the drag; turning sideways later moves nothing.
        const QPointF c2 = page.centre(slider);
        // The page has moved by 60 since the last look, hence the fresh centre.
        sp::press(page.window.get(), c2);
        sp::move(page.window.get(), c2 + QPointF(0, 11));
        sp::move(page.window.get(), c2 + QPointF(-150, 11));
        sp::release(page.window.get(), c2 + QPointF(-150, 11));
        QCOMPARE(slider->value(), 70);
        // 160 - 11 = 149. The 150 points sideways would have been worth 37 steps, but the
        // direction is settled once per press.
        QCOMPARE(page.scroll(), 149);
        QCOMPARE(slider->focusPolicy(), Qt::NoFocus);
    }

    void taps_are_debounced_and_drags_are_no_taps() {
        Page page;
        const QPointF c = page.centre(page.tap_area);
        sp::tap(page.window.get(), c);
        QCOMPARE(page.taps, 1);
        FrameLoop::instance().step(3); // 50 ms
        sp::tap(page.window.get(), c);
        QCOMPARE(page.taps, 1);
        // This tap comes 67 ms after the ignored one and about 117 ms after the one that counted.
        FrameLoop::instance().step(4); // 67 ms
        sp::tap(page.window.get(), c);
        QCOMPARE(page.taps, 2);
        // Lets the debounce run out, so that only the 12 units of movement can keep the next drag
        // from counting.
        FrameLoop::instance().step(4);
        sp::drag(page.window.get(), c, c + QPointF(12, 0));
        QCOMPARE(page.taps, 2);
        // No step is needed before this: the drag above fired nothing and so started no debounce.
        // 11 units still make a tap, even though they scroll the page.
        sp::drag(page.window.get(), c, c + QPointF(0, 11));
        QCOMPARE(page.taps, 3);
        // A release without its own press never fires.
        FrameLoop::instance().step(4);
        // The debounce has run out again, so only the missing press can hold this tap back.
        sp::release(page.window.get(), c);
        QCOMPARE(page.taps, 3);
    }

    void touches_take_the_same_road() {
        Page page;
        // createTouchDevice hands over a raw pointer; the unique_ptr frees the device at the end
        // of the slot.
        std::unique_ptr<QPointingDevice> owned(QTest::createTouchDevice());
        QPointingDevice* touch = owned.get();
        QWindow* handle = page.window->windowHandle();
        const QPoint c = page.centre(page.button).toPoint();
        // QTest sends the collected touch points when the temporary sequence dies at the end of
        // the statement, so each phase needs a statement of its own.
        QTest::touchEvent(handle, touch).press(0, c);
        QTest::touchEvent(handle, touch).move(0, c - QPoint(0, 15));
        QTest::touchEvent(handle, touch).move(0, c - QPoint(0, 30));
        QTest::touchEvent(handle, touch).release(0, c - QPoint(0, 30));
        QCOMPARE(page.scroll(), 130);
        QCOMPARE(page.clicks, 0);
        // The drag cancelled the press, so the button needs this frame before it can take the next
        // touch.
        FrameLoop::instance().step();
        const QPoint c2 = page.centre(page.button).toPoint();
        QTest::touchEvent(handle, touch).press(0, c2);
        QTest::touchEvent(handle, touch).release(0, c2);
        QCOMPARE(page.clicks, 1);
    }

    void scroll_friendly_tames_buttons_added_later() {
        Page page;
        UiParts::scroll_friendly(page.column);
        QVERIFY(page.button->property("tamed").toBool());
        auto* late = new QPushButton("Später");
        auto* row = new QWidget;
        (new QHBoxLayout(row))->addWidget(late);
        // The button sits one level down in a row, so a check of the column's direct children
        // alone would miss it.
        page.column->layout()->addWidget(row);
        FrameLoop::instance().step(2);
        QVERIFY(late->property("tamed").toBool());
        QVERIFY(late->minimumHeight() >= 44);
        QVERIFY(late->minimumWidth() >= 44);
        // Outside the root nothing changes.
        auto* outside = new QPushButton("Draußen", page.window.get());
        // A child added to a window that is already visible stays hidden until it is shown. This
        // one hangs beside the scroll area, not under the column.
        outside->show();
        FrameLoop::instance().step(2);
        QVERIFY(!outside->property("tamed").toBool());
    }

    void soft_wrap_switches_on_for_long_labels() {
        QWidget root;
        auto* column = new QVBoxLayout(&root);
        auto* row_widget = new QWidget;
        auto* row = new QHBoxLayout(row_widget);
        // 38 characters is the longest text that stays on one line. The other label has 39: eight
        // times five, less the final space.
        auto* short_label = new QLabel(QString(38, 'a'));
        auto* long_label = new QLabel(QString("wort ").repeated(8).left(39));
        auto* beside = new QLabel("x");
        row->addWidget(long_label);
        row->addWidget(beside);
        column->addWidget(short_label);
        column->addWidget(row_widget);
        auto* button = new QPushButton("b");
        column->addWidget(button);
        UiParts::_soft_wrap_labels(&root);
        QVERIFY(!short_label->wordWrap());
        QVERIFY(long_label->wordWrap());
        // With a minimum of 0 the row may squeeze the label below its text width, which is what
        // makes it wrap.
        QCOMPARE(long_label->minimumWidth(), 0);
        // The wrapped label takes the spare width of its row, and its short neighbour keeps a
        // stretch of 0.
        QCOMPARE(row->stretch(0), 1);
        QCOMPARE(row->stretch(1), 0);
        QVERIFY(button->property("tamed").toBool());
    }
};

int main(int argc, char** argv) {
    TestGestureTaming test;
    // The callback creates the UI that Page reaches through UI::instance() and then installs
    // GestureTaming, which the slots rely on.
    return run_orbanel_test(argc, argv, &test, [] {
        UI::create();
        GestureTaming::install();
    });
}
#include "test_gesture_taming.moc"
