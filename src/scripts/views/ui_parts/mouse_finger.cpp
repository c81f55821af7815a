/*
 * Repeats the left mouse button's press, drag and release as synthetic touches, for controls that
 * opted in through `receive`. A press that qualifies stores its window; that stored window alone
 * lets later moves and the release through, so switching the setting off in mid-drag does not cut
 * the touch short. The filter returns false on each path, so the mouse event itself still reaches
 * its control.
 */
#include "mouse_finger.h"

#include "synthetic_pointer.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {
MouseFinger* g_filter = nullptr;
bool g_enabled = true;
constexpr const char* RECEIVES = "mouse_finger";

// Whether Qt's touch target (the control under the point, or its nearest ancestor, that takes
// touches) takes the mouse's finger.
bool receives_at(QWidget* top, QPointF at) {
    // A point on no child gives null, and the window itself is then asked.
    QWidget* w = top->childAt(at.toPoint());
    for (w = w ? w : top; w; w = w->parentWidget()) {
        // The nearest touch-taking control decides alone: if it is not a receiver, the search
        // stops and its parents are not asked.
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
    if (!watched->isWidgetType()) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->source() != Qt::MouseEventNotSynthesized) return false;
    // Qt offers an ignored event to each parent in turn: only its first receiver counts.
    const Seen seen{int(type), mouse->timestamp(), mouse->globalPosition()};
    // The global position is compared because the local one differs from parent to parent.
    if (_last && _last->type == seen.type && _last->timestamp == seen.timestamp && _last->global == seen.global)
        return false;
    _last = seen;
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* top = widget->window();
    // Window coordinates keep press, moves and release on one scale, whichever control reports
    // them.
    const QPointF at = widget->mapTo(top, mouse->position());
    if (type == QEvent::MouseButtonPress) {
        // A set `_window` means the finger is already down, so a second press is not sent.
        if (!g_enabled || mouse->button() != Qt::LeftButton || _window || !receives_at(top, at)) return false;
        _window = top;
        synthetic_pointer::touch_press(top, at);
    } else if (_window == top && top) {
        if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
            synthetic_pointer::touch_move(top, at);
        } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            // Cleared before the touch is sent, so code that runs during the release already finds
            // the finger up.
            _window = nullptr;
            synthetic_pointer::touch_release(top, at);
        }
    }
    return false;
}
