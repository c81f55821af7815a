/*
 * Turns positions in a widget into mouse, touch and wheel events for the window that holds it.
 * Mouse events go straight to the native window handle, while touches pass through Qt's test
 * support as one frame per call; a wheel is offered to widgets one after another. A press and its
 * release must come in pairs, because the held button is kept in a global that later moves and
 * wheels report. Without a widget or a native window handle no event is sent.
 */
#include "synthetic_pointer.h"

#include "frame_loop.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtGui/qtestsupport_gui.h>
#include <cmath>

namespace synthetic_pointer {

namespace {
// The buttons held at the moment, for all windows together; set by `press`, cleared by `release`.
Qt::MouseButtons g_buttons = Qt::NoButton;

void send(QWidget* window, QEvent::Type type, QPointF at, Qt::MouseButton button) {
    if (!window) return;
    QWidget* top = window->window();
    QWindow* handle = top->windowHandle();
    if (!handle) return;
    // The event needs window coordinates: a point (5, 5) in a child placed at (100, 40) becomes
    // (105, 45).
    const QPointF local = window == top ? at : window->mapTo(top, at);
    QMouseEvent event(type, local, local, top->mapToGlobal(local), button, g_buttons, Qt::NoModifier);
    // Milliseconds of frame time, 1.25 s giving 1250, so time-based gestures follow the frame
    // clock and not the wall clock.
    event.setTimestamp(quint64(std::llround(FrameLoop::instance().time() * 1000.0)));
    QCoreApplication::sendEvent(handle, &event);
}

// A one-shot touch frame for the platform's input queue (the sequence class's maker is protected).
class TouchFrame : public QTest::QTouchEventSequence {
public:
    TouchFrame(QWindow* window, QPointingDevice* device) : QTouchEventSequence(window, device, false) {}
};

// Created at the first touch and reused afterwards, so that press, move and release come from the
// same device.
QPointingDevice* touch_screen() {
    static QPointingDevice* device = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return device;
}

enum class Touch { Press, Move, Release };

// Finger i at points[i], all in the same phase.
void send_touches(QWidget* window, Touch kind, const QList<QPointF>& points) {
    if (!window) return;
    QWidget* top = window->window();
    QWindow* handle = top->windowHandle();
    if (!handle) return;
    TouchFrame frame(handle, touch_screen());
    for (int i = 0; i < points.size(); ++i) {
        // Touch points are rounded to whole points, unlike mouse positions.
        const QPoint local = (window == top ? points[i] : window->mapTo(top, points[i])).toPoint();
        if (kind == Touch::Press)
            frame.press(i, local, handle);
        else if (kind == Touch::Move)
            frame.move(i, local, handle);
        else
            frame.release(i, local, handle);
    }
    // The frame was made without automatic commit, so nothing is sent before this call; false
    // keeps it from running the event loop.
    frame.commit(false);
}

void send_touch(QWidget* window, Touch kind, QPointF at) {
    send_touches(window, kind, {at});
}
} // namespace

void press(QWidget* window, QPointF at) {
    // Set before sending, since a press event already lists its button as held; `release` clears
    // it first for the same reason.
    g_buttons = Qt::LeftButton;
    send(window, QEvent::MouseButtonPress, at, Qt::LeftButton);
}

// The move itself names no button; it counts as a drag or a hover depending on whether `press`
// left one held.
void move(QWidget* window, QPointF to) {
    send(window, QEvent::MouseMove, to, Qt::NoButton);
}

void release(QWidget* window, QPointF at) {
    g_buttons = Qt::NoButton;
    send(window, QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

void drag(QWidget* window, QPointF from, QPointF to, int steps) {
    press(window, from);
    for (int i = 1; i <= steps; ++i)
        move(window, from + (to - from) * (double(i) / std::max(steps, 1)));
    release(window, to);
}

void tap(QWidget* window, QPointF at) {
    press(window, at);
    release(window, at);
}

void touch_press(QWidget* window, QPointF at) {
    send_touch(window, Touch::Press, at);
}
void touch_move(QWidget* window, QPointF to) {
    send_touch(window, Touch::Move, to);
}
void touch_release(QWidget* window, QPointF at) {
    send_touch(window, Touch::Release, at);
}

void touches_press(QWidget* window, const QList<QPointF>& points) {
    send_touches(window, Touch::Press, points);
}
void touches_move(QWidget* window, const QList<QPointF>& points) {
    send_touches(window, Touch::Move, points);
}
void touches_release(QWidget* window, const QList<QPointF>& points) {
    send_touches(window, Touch::Release, points);
}

void wheel(QWidget* window, QPointF at, bool up) {
    if (!window) return;
    QWidget* top = window->window();
    QWindow* handle = top->windowHandle();
    if (!handle) return;
    const QPointF local = window == top ? at : window->mapTo(top, at);
    // Qt passes only a wheel from the platform on to the parents of a widget that ignores it; this
    // one takes that road itself: the widget under the point, then its parents until one accepts.
    QWidget* target = top->childAt(local.toPoint());
    for (QWidget* w = target ? target : top; w; w = w->parentWidget()) {
        // A new event for each widget, because the position is in that widget's own coordinates.
        // 120 is Qt's angle delta for one ordinary wheel notch.
        QWheelEvent event(w->mapFrom(top, local), top->mapToGlobal(local), QPoint(),
                          QPoint(0, up ? 120 : -120), g_buttons, Qt::NoModifier, Qt::NoScrollPhase, false);
        event.setTimestamp(quint64(std::llround(FrameLoop::instance().time() * 1000.0)));
        // Events start out accepted; clearing that lets the walk go on unless a widget accepts
        // explicitly.
        event.ignore();
        QCoreApplication::sendEvent(w, &event);
        // Stops at the window even if it has a parent, so a dialog's wheel does not reach the
        // window behind it.
        if (event.isAccepted() || w == top) return;
    }
}

} // namespace synthetic_pointer
