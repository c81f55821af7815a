/*
 * Routes mouse input through one application-wide filter that keeps a single Press record.
 * on_press fills the record by walking up from the pressed widget, on_move turns it into a slider
 * change or a scroll, and on_release clears it and may cancel the click. The UiParts functions
 * mostly set dynamic properties on widgets, which the filter reads at the next press. on_polish
 * extends the scroll-friendly walk to widgets that appear later. TapWatch works apart from this,
 * with its own filter on one control.
 */
#include "gesture_taming.h"

#include "flow_layout.h"
#include "frame_loop.h"
#include "frame_timer.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "ui.h"
#include "ui_parts.h"
#include "ui_parts_rules.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

using namespace ui_parts_rules;

namespace {
GestureTaming* g_filter = nullptr;

// Names of dynamic properties. One that was never set reads as false through toBool(), so unmarked
// widgets need no setup.
constexpr const char* DRAG_SCROLL = "drag_scroll";
constexpr const char* TAMED = "tamed";
constexpr const char* TAMED_SLIDER = "tamed_slider";
constexpr const char* SCROLL_FRIENDLY = "scroll_friendly";
constexpr const char* JUDGES_DRAGS = "judges_drags";
constexpr const char* DRAG_CLAIMED = "drag_claimed";

// Global positions in points to canvas units.
QPointF canvas(QPointF points) {
    // At 0.8 points per unit, 8 points become 10 units. Without a UI, points count as units.
    return points / (UI::exists() ? UI::instance().unit_points() : 1.0);
}

// Qt sends a double-click event in place of the second press of a fast pair, so it has to start a
// press too.
bool is_press(const QEvent* e) {
    return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
}

// Widgets that keep a drag that starts on them.
bool keeps_drag(QWidget* w) {
    // Scroll bars are QAbstractSliders as well, so they keep their drags unless tamed.
    if (auto* slider = qobject_cast<QAbstractSlider*>(w)) return !slider->property(TAMED_SLIDER).toBool();
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w);
}

// One node of the scroll-friendly walk. Plain containers, panels and pictures need nothing here:
// they pass unused pointer input to their parents, and the filter sees every drag anyway.
void scroll_friendly_node(QWidget* w) {
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        UiParts::tame_button(button);
        QPointer<QAbstractButton> b(button);
        // Queued, so the tap size is set after the code now running, such as a polish, has
        // returned. The call is dropped if the button is destroyed first.
        QMetaObject::invokeMethod(
            button,
            [b] {
                if (b && UI::exists()) UI::instance().ensure_tap(b);
            },
            Qt::QueuedConnection);
    }
}

void scroll_friendly_deep(QWidget* root) {
    scroll_friendly_node(root);
    for (QWidget* child : root->findChildren<QWidget*>())
        scroll_friendly_node(child);
}

// Calls the action on a release within the drag guard of its press, at most once per 60 ms of frame
// time. Sees the control's own events and those its children pass on.
class TapWatch : public QObject {
public:
    // The control is the parent, so the watch is freed with it.
    TapWatch(QWidget* control, std::function<void()> action) : QObject(control), _action(std::move(action)) {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (is_press(event)) {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) _press = canvas(e->globalPosition());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() != Qt::LeftButton || !_press) return false;
            const QPointF press = *_press;
            _press.reset();
            if (!within_drag_guard(press, canvas(e->globalPosition()))) return false;
            const double now_ms = FrameLoop::instance().time() * 1000.0;
            // With a last action at 1000 ms, a release at 1040 is ignored and one at 1060 runs. An
            // ignored release does not restart the interval. The start value of -1000 lets a tap
            // at time 0 through.
            if (now_ms - _last_ms < double(TAP_REPEAT_MS)) return false;
            _last_ms = now_ms;
            // The action may free the control, and with it this watch.
            auto action = _action;
            action();
        }
        return false;
    }

private:
    std::function<void()> _action;
    std::optional<QPointF> _press;
    double _last_ms = -1000;
};
} // namespace

GestureTaming::GestureTaming(QObject* parent) : QObject(parent) {}

void GestureTaming::install() {
    if (g_filter) return;
    g_filter = new GestureTaming(qApp);
    qApp->installEventFilter(g_filter);
}

bool GestureTaming::installed() {
    return g_filter != nullptr;
}

void GestureTaming::make_drag_scroll(QAbstractScrollArea* area) {
    if (area) area->setProperty(DRAG_SCROLL, true);
}

bool GestureTaming::is_drag_scroll(const QAbstractScrollArea* area) {
    return area && area->property(DRAG_SCROLL).toBool();
}

// Does nothing until the filter is installed. The property is what on_polish looks for on
// ancestors; the list just tells whether any root is still alive, and dead or repeated entries are
// dropped before adding.
void GestureTaming::watch_scroll_friendly(QWidget* root) {
    if (!root || !g_filter) return;
    root->setProperty(SCROLL_FRIENDLY, true);
    g_filter->_friendly_roots.removeIf(
        [root](const QPointer<QWidget>& p) { return p.isNull() || p == root; });
    g_filter->_friendly_roots.append(root);
}

void GestureTaming::judge_own_drags(QWidget* control) {
    if (control) control->setProperty(JUDGES_DRAGS, true);
}

// Nothing in the filter resets the claim, so the control has to let go itself; otherwise its next
// drag would count as claimed from the start.
void GestureTaming::claim_drag(QWidget* control, bool claimed) {
    if (control) control->setProperty(DRAG_CLAIMED, claimed);
}

bool GestureTaming::eventFilter(QObject* watched, QEvent* event) {
    // The application filter also sees events of objects that are not widgets, such as windows of
    // the platform layer, which must not be cast.
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return on_press(widget, static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return _press ? on_move(static_cast<QMouseEvent*>(event)) : false;
    case QEvent::MouseButtonRelease:
        return _press ? on_release(static_cast<QMouseEvent*>(event)) : false;
    case QEvent::Polish:
        on_polish(widget);
        return false;
    default:
        return false;
    }
}

bool GestureTaming::on_press(QWidget* target, QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return false;
    // Qt offers an ignored press to each parent in turn: only the first receiver counts.
    if (_press && _press->timestamp == event->timestamp() && _press->global == event->globalPosition())
        return false;
    Press p;
    p.target = target;
    p.global = event->globalPosition();
    p.timestamp = event->timestamp();
    bool kept = false;
    // Walks from the pressed widget up to its nearest scroll area or window, noting the innermost
    // slider, judge and button. Each widget is checked for these before it can set kept, so a text
    // field inside a button hides the button and the area beyond it from the record.
    for (QWidget* w = target; w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w); area && w != target) {
            // The area's own scroll bars lie outside its viewport, so a drag on one does not also
            // scroll by content.
            if (!kept && is_drag_scroll(area) && area->viewport()->isAncestorOf(target)) p.area = area;
            break; // the nearest scroll area decides; an ordinary one keeps its drags
        }
        if (!p.slider && !kept)
            if (auto* slider = qobject_cast<QAbstractSlider*>(w);
                slider && slider->property(TAMED_SLIDER).toBool())
                p.slider = slider;
        if (!p.judge && !kept && w->property(JUDGES_DRAGS).toBool()) p.judge = w;
        if (!p.button && !kept)
            if (auto* button = qobject_cast<QAbstractButton*>(w)) p.button = button;
        if (keeps_drag(w) || qobject_cast<QAbstractScrollArea*>(w)) kept = true;
        if (w->isWindow()) break;
    }
    if (p.area) p.scroll_at_press = p.area->verticalScrollBar()->value();
    // Fixed at press time: a button that is disabled or not yet tamed now stays unguarded for this
    // press.
    p.guarded = p.button && p.button->property(TAMED).toBool() && p.button->isEnabled();
    if (p.slider) {
        p.slider_at_press = p.slider->value();
        p.slider_axis = int(DragAxis::Undecided);
    }
    _press = p;
    // A tamed slider's own press handling is off: a tap on its track changes nothing.
    return bool(p.slider);
}

// Returning true keeps the move from the widget. A tamed slider therefore sees no moves, whichever
// way the drag goes.
bool GestureTaming::on_move(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return false;
    Press& p = *_press;
    if (p.judge && p.judge->property(DRAG_CLAIMED).toBool()) return false; // the judge's drag now
    const QPointF moved_points = event->globalPosition() - p.global;
    const QPointF moved = canvas(moved_points);

    if (p.slider) {
        // The axis is decided once per press and then kept. Until then the move is swallowed; a
        // vertical drag falls through to the scrolling below.
        if (p.slider_axis == int(DragAxis::Undecided)) p.slider_axis = int(decide_axis(moved));
        if (p.slider_axis == int(DragAxis::Undecided)) return true;
        if (p.slider_axis == int(DragAxis::Horizontal)) {
            QAbstractSlider* s = p.slider;
            // Computed from the value at press and the whole distance moved, so rounding does not
            // add up over many moves.
            const double v = slider_drag_value(p.slider_at_press, moved_points.x(), s->width(), s->minimum(),
                                               s->maximum(), s->singleStep());
            s->setValue(int(std::lround(v)));
            return true;
        }
    }
    if (!p.area) return bool(p.slider);
    if (!p.scrolling && std::abs(moved.y()) > SCROLL_DEAD_ZONE) p.scrolling = true;
    if (!p.scrolling) return bool(p.slider);
    // Also counted from the press: starting at 200, a drag 30 points upwards gives 200 + 30 = 230.
    // The scroll bar limits the value to its range.
    p.area->verticalScrollBar()->setValue(p.scroll_at_press - int(std::lround(moved_points.y())));
    // Scrolling starts at a shorter distance than cancelling. A drag of 8 units down already
    // scrolls, yet a release there still clicks the button.
    if (!p.cancelled && !within_drag_guard({0, 0}, moved)) {
        p.cancelled = true;
        if (p.button) cancel_press(p.button);
    }
    return true;
}

bool GestureTaming::on_release(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return false;
    // Copied and cleared first, so no old press remains whichever way the function returns.
    const Press p = *_press;
    _press.reset();
    if (p.slider) return true;
    // Covers drags that did not scroll, such as sideways ones. A press cancelled while scrolling
    // is not cancelled twice.
    if (p.guarded && !p.cancelled && p.button &&
        !within_drag_guard(canvas(p.global), canvas(event->globalPosition())))
        cancel_press(p.button);
    return false;
}

void GestureTaming::cancel_press(QAbstractButton* button) {
    // A disabled button drops the release and lets go of its press without a click; it takes
    // input again from the next frame.
    if (!button->isEnabled()) return;
    button->setEnabled(false);
    QPointer<QAbstractButton> b(button);
    FrameTimer::single_shot(0, button, [b] {
        if (b) b->setEnabled(true);
    });
}

// Polish reaches a widget before it is first shown, which catches those added after
// scroll_friendly ran. The search starts at the parent, so a root is not handled here.
void GestureTaming::on_polish(QWidget* widget) {
    if (_friendly_roots.isEmpty()) return;
    _friendly_roots.removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (w->property(SCROLL_FRIENDLY).toBool()) {
            scroll_friendly_node(widget);
            return;
        }
}

// ---- The UiParts operations of gesture taming ----

void UiParts::tame_button(QAbstractButton* button) {
    if (!button || button->property(TAMED).toBool()) return;
    button->setProperty(TAMED, true);
}

void UiParts::tame_slider(QAbstractSlider* slider) {
    if (!slider) return;
    slider->setProperty(TAMED_SLIDER, true);
    // Without focus the slider gets no arrow keys, and clicks or tabbing do not select it.
    slider->setFocusPolicy(Qt::NoFocus);
}

// Treats the root and its present descendants at once, then registers the root for later ones.
void UiParts::scroll_friendly(QWidget* root) {
    if (!root) return;
    scroll_friendly_deep(root);
    GestureTaming::watch_scroll_friendly(root);
}

void UiParts::_soft_wrap_labels(QWidget* root) {
    if (!root) return;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // A text of 38 characters stays on one line, one of 39 may wrap. Labels that already
            // wrap are skipped, so a repeated call leaves them as they are.
            if (label->wordWrap() || label->text().size() <= 38) continue;
            if (auto* kit = qobject_cast<KitLabel*>(label)) kit->set_break_anywhere(true);
            label->setWordWrap(true);
            UI::instance().set_min_width(label, 0);
            // Stretch acts along the layout's direction, so it is given in rows only; in a column
            // it would share out height instead of width.
            if (auto* row = qobject_cast<QBoxLayout*>(kit_layout::holding_layout(label));
                row && (row->direction() == QBoxLayout::LeftToRight ||
                        row->direction() == QBoxLayout::RightToLeft)) {
                label->setSizePolicy(QSizePolicy::Expanding, label->sizePolicy().verticalPolicy());
                row->setStretchFactor(label, 1);
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            tame_button(button);
        } else if (qobject_cast<FlowLayout*>(w->layout())) {
            // The holder of a flow layout asks for the full width, so its items wrap later.
            w->setSizePolicy(QSizePolicy::Expanding, w->sizePolicy().verticalPolicy());
        }
    }
}

// The watch belongs to the control, so callers keep nothing; a null control or empty action makes
// no watch.
void UiParts::on_tap(QWidget* control, std::function<void()> action) {
    if (control && action) new TapWatch(control, std::move(action));
}
