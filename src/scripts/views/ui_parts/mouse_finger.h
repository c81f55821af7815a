#pragma once
// The platform setting that makes the left mouse button act as finger 0 on desktop, for the
// controls that take the mouse's finger (`receive`: 3D views, bridges, the base view). While it
// is on, an application-wide filter turns every press, drag and release of the left button into a
// touch of finger 0 at the same window position, put into the platform's input queue so that Qt
// delivers it like a real finger (to the control under the pointer that takes touches, or its
// nearest such ancestor, keeping the touch on it until the release). The mouse event itself goes
// on as before, so a control that consumes mouse buttons still receives the finger. Mouse events
// that Qt makes from touches are left alone (they are a finger already), and nothing is sent when
// that touch target is not a receiving control (controls with mouse rules of their own keep them;
// with no target, Qt would turn the touch back into mouse events).
//
// Controls that take their finger as mouse events (so that a page can still scroll past them)
// ask `is_finger` instead. `install` (from main, and the tests that route input) makes the filter
// once, a child of the application, on by default; it lives as long as the application. Main
// thread only.
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <optional>

class QMouseEvent;
class QWidget;

class MouseFinger : public QObject {
    Q_OBJECT
public:
    static constexpr int FINGER = 0;

    static void install();
    // Makes `control` take touches, the mouse's finger among them.
    static void receive(QWidget* control);
    static bool enabled();
    static void set_enabled(bool on);
    // Whether a mouse event stands for a finger: one Qt made from a touch, or a real one while the
    // setting is on.
    static bool is_finger(const QMouseEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit MouseFinger(QObject* parent);

    struct Seen {
        int type;
        quint64 timestamp;
        QPointF global;
    };
    std::optional<Seen> _last; // the last mouse event looked at
    QPointer<QWidget> _window; // the window the finger went down in; none while it is up
};
