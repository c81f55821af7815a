#include "mouse_finger.h"

#include "synthetic_pointer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {
MouseFinger* g_filter = nullptr;
bool g_enabled = true;
constexpr const char* RECEIVES = "mouse_finger";

QWidget* widget_of(QWindow* window) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window) return top;
    return nullptr;
}

// Whether Qt's touch target (the control under the point, or its nearest ancestor, that takes
// touches) takes the mouse's finger.
bool receives_at(QWidget* top, QPointF at) {
    QWidget* w = top->childAt(at.toPoint());
    for (w = w ? w : top; w; w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_AcceptTouchEvents)) return w->property(RECEIVES).toBool();
        if (w->isWindow()) break;
    }
    return false;
}
} // namespace

MouseFinger::MouseFinger(QObject* parent) : QObject(parent) {}

void MouseFinger::install() {
    if (g_filter) return;
    g_filter = new MouseFinger(qApp);
    qApp->installEventFilter(g_filter);
}

void MouseFinger::receive(QWidget* control) {
    control->setAttribute(Qt::WA_AcceptTouchEvents);
    control->setProperty(RECEIVES, true);
}

bool MouseFinger::enabled() {
    return g_enabled;
}

void MouseFinger::set_enabled(bool on) {
    g_enabled = on;
}

bool MouseFinger::is_finger(const QMouseEvent* event) {
    return event->source() != Qt::MouseEventNotSynthesized || g_enabled;
}

bool MouseFinger::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    // Once per mouse event: as the platform hands it to the window, before any control sees it.
    if (!watched->isWindowType()) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->source() != Qt::MouseEventNotSynthesized) return false;
    const QPointF at = mouse->position();
    if (type == QEvent::MouseButtonPress) {
        if (!g_enabled || mouse->button() != Qt::LeftButton || _window) return false;
        QWidget* top = widget_of(static_cast<QWindow*>(watched));
        if (!top || !receives_at(top, at)) return false;
        _window = top;
        synthetic_pointer::touch_press(top, at);
    } else if (_window && _window->windowHandle() == watched) {
        if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
            synthetic_pointer::touch_move(_window, at);
        } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            QWidget* top = _window;
            _window = nullptr;
            synthetic_pointer::touch_release(top, at);
        }
    }
    return false;
}
