#include "synthetic_pointer.h"

#include "frame_loop.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace synthetic_pointer {

namespace {
Qt::MouseButtons g_buttons = Qt::NoButton;

void send(QWidget* window, QEvent::Type type, QPointF at, Qt::MouseButton button) {
    if (!window) return;
    QWidget* top = window->window();
    QWindow* handle = top->windowHandle();
    if (!handle) return;
    const QPointF local = window == top ? at : window->mapTo(top, at);
    QMouseEvent event(type, local, local, top->mapToGlobal(local), button, g_buttons, Qt::NoModifier);
    event.setTimestamp(quint64(std::llround(FrameLoop::instance().time() * 1000.0)));
    QCoreApplication::sendEvent(handle, &event);
}
} // namespace

void press(QWidget* window, QPointF at) {
    g_buttons = Qt::LeftButton;
    send(window, QEvent::MouseButtonPress, at, Qt::LeftButton);
}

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

} // namespace synthetic_pointer
