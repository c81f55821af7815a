// The left mouse button as finger 0: real mouse events through the window reach a control that
// takes touches as a touch of finger 0 (and still as mouse events); with the setting off they do
// not; mouse events Qt makes from an unhandled touch never become a second finger.
#include "mouse_finger.h"
#include "synthetic_pointer.h"
#include "test_support.h"

#include <QMouseEvent>
#include <QTouchEvent>
#include <QWindow>
#include <memory>

namespace {
// Records every touch point and mouse press it gets; takes the mouse buttons itself. It takes the
// mouse's finger, or (`plain`) touches only. With `refuse` set it ignores touches, so Qt makes
// mouse events from them.
class FingerLog : public QWidget {
public:
    struct Point {
        QEventPoint::State state;
        int id;
        QPoint at;
    };
    QList<Point> points;
    int touch_begins = 0;
    int real_presses = 0;
    int synthesized_presses = 0;
    bool refuse = false;

    FingerLog(QWidget* parent, bool plain) : QWidget(parent) {
        if (plain)
            setAttribute(Qt::WA_AcceptTouchEvents);
        else
            MouseFinger::receive(this);
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::TouchBegin || e->type() == QEvent::TouchUpdate || e->type() == QEvent::TouchEnd) {
            if (e->type() == QEvent::TouchBegin) ++touch_begins;
            for (const QEventPoint& p : static_cast<QTouchEvent*>(e)->points())
                points.append({p.state(), p.id(), p.position().toPoint()});
            e->setAccepted(!refuse);
            return !refuse;
        }
        return QWidget::event(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        ++(e->source() == Qt::MouseEventNotSynthesized ? real_presses : synthesized_presses);
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
};

struct Stage {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    FingerLog* log = new FingerLog(window.get(), false);
    FingerLog* plain = new FingerLog(window.get(), true);

    Stage() {
        window->resize(300, 200);
        log->setGeometry(20, 30, 200, 150);
        plain->setGeometry(230, 30, 60, 60);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    QWindow* handle() const { return window->windowHandle(); }

    // A left-button drag in window points: press, two moves, release.
    void drag(QPoint from, QPoint via, QPoint to) {
        QTest::mousePress(handle(), Qt::LeftButton, {}, from);
        QTest::mouseMove(handle(), via);
        QTest::mouseMove(handle(), to);
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, to);
    }
};
} // namespace

class TestMouseFinger : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { MouseFinger::set_enabled(true); }

    void left_drag_is_finger_zero_and_still_a_mouse() {
        Stage s;
        s.drag({40, 50}, {60, 55}, {90, 70});
        const QList<FingerLog::Point> expected = {{QEventPoint::Pressed, 0, {20, 20}},
                                                  {QEventPoint::Updated, 0, {40, 25}},
                                                  {QEventPoint::Updated, 0, {70, 40}},
                                                  {QEventPoint::Released, 0, {70, 40}}};
        QCOMPARE(s.log->points.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(s.log->points[i].state, expected[i].state);
            QCOMPARE(s.log->points[i].id, MouseFinger::FINGER);
            QCOMPARE(s.log->points[i].at, expected[i].at);
        }
        QCOMPARE(s.log->real_presses, 1); // consumed by the control, which got the finger too
        QCOMPARE(s.log->synthesized_presses, 0);
        QVERIFY(MouseFinger::is_finger(real_left_press()));

        // A click handed straight to a control that lets the pointer through still lands on the
        // control beneath it.
        s.log->points.clear();
        auto* tag = new QWidget(s.log);
        tag->setAttribute(Qt::WA_TransparentForMouseEvents);
        tag->setGeometry(50, 50, 20, 20);
        tag->show();
        QTest::mouseClick(tag, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(s.log->points.size(), 2);
        QCOMPARE(s.log->points[0].state, QEventPoint::Pressed);
        QCOMPARE(s.log->points[0].at, QPoint(60, 60));
        QCOMPARE(s.log->points[1].state, QEventPoint::Released);
        delete tag;

        // Other buttons, presses outside any control that takes touches and on one that takes
        // touches but not the mouse's finger give no finger.
        s.log->points.clear();
        QTest::mousePress(s.handle(), Qt::RightButton, {}, {40, 50});
        QTest::mouseRelease(s.handle(), Qt::RightButton, {}, {40, 50});
        s.drag({5, 5}, {10, 10}, {60, 60});
        s.drag({240, 40}, {250, 50}, {260, 60});
        QVERIFY(s.log->points.isEmpty());
        QVERIFY(s.plain->points.isEmpty());
        QCOMPARE(s.plain->real_presses, 1);
    }

    void setting_off_gives_no_finger() {
        MouseFinger::set_enabled(false);
        Stage s;
        s.drag({40, 50}, {60, 55}, {90, 70});
        QVERIFY(s.log->points.isEmpty());
        QCOMPARE(s.log->real_presses, 1);
        QVERIFY(!MouseFinger::is_finger(real_left_press()));
    }

    void mouse_made_from_a_touch_is_no_second_finger() {
        Stage s;
        s.log->refuse = true;
        synthetic_pointer::touch_press(s.window.get(), {40, 50});
        synthetic_pointer::touch_move(s.window.get(), {60, 60});
        synthetic_pointer::touch_release(s.window.get(), {60, 60});
        QVERIFY(s.log->synthesized_presses >= 1); // Qt did make mouse events of the refused touch
        QCOMPARE(s.log->real_presses, 0);
        QCOMPARE(s.log->touch_begins, 1);
    }

private:
    static const QMouseEvent* real_left_press() {
        static const QMouseEvent press(QEvent::MouseButtonPress, QPointF(), QPointF(), Qt::LeftButton, Qt::LeftButton,
                                       Qt::NoModifier);
        return &press;
    }
};

int main(int argc, char** argv) {
    TestMouseFinger test;
    return run_orbanel_test(argc, argv, &test, [] { MouseFinger::install(); });
}
#include "test_mouse_finger.moc"
