/*
 * Turns noted texts into toast widgets, stacks them in one column and fades them in and out.
 * Control passes from add through one queued _build_noted call to _place, which sets the geometry
 * and pushes out the oldest, and to _run, a coroutine that times the toast's stay. _column is the
 * shared state: a toast taken out of it early is ended by _leave, one still in it by _run. The
 * lists hold guarded pointers because a toast can be deleted while a wait or a timer still refers
 * to it.
 */
#include "toast_layer.h"

#include "frame_timer.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "ui.h"

#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QPainter>
#include <QPropertyAnimation>

namespace {
// The fade of a toast, whose look never changes once it is built: the toast is drawn into a
// picture once (again when its size changes) and each repaint, while it fades or while something
// under it moves, only blends that picture.
class ToastFade : public QGraphicsOpacityEffect {
public:
    using QGraphicsOpacityEffect::QGraphicsOpacityEffect;

protected:
    void draw(QPainter* painter) override {
        const qreal ratio = painter->device()->devicePixelRatioF();
        const QSize size = sourceBoundingRect(Qt::LogicalCoordinates).size().toSize();
        // Only a new size or pixel ratio renews the picture, so a change of text or colour at the
        // same size would not show.
        if (_picture.isNull() || size != _size || ratio != _ratio) {
            _picture = sourcePixmap(Qt::LogicalCoordinates, &_offset, QGraphicsEffect::NoPad);
            _size = size;
            _ratio = ratio;
        }
        if (_picture.isNull() || opacity() <= 0) return;
        painter->save();
        // setOpacity replaces the painter's opacity, so save and restore give the caller its own
        // value back.
        painter->setOpacity(opacity());
        painter->drawPixmap(_offset, _picture);
        painter->restore();
    }

private:
    QPixmap _picture;
    QPoint _offset;
    QSize _size;
    qreal _ratio = 0;
};

// The cast holds for toasts made by _build, which gives each one a ToastFade.
QGraphicsOpacityEffect* effect_of(QWidget* toast) {
    return static_cast<QGraphicsOpacityEffect*>(toast->graphicsEffect());
}

void fade(QGraphicsOpacityEffect* effect, double to, double seconds) {
    // A new fade replaces the one running (a toast sent away while it fades in).
    for (QObject* child : effect->children())
        if (auto* running = qobject_cast<QPropertyAnimation*>(child)) running->stop();
    // The effect is the tween's parent, so the next fade finds it among the children and it dies
    // with the toast.
    auto* tween = new QPropertyAnimation(effect, "opacity", effect);
    // Starting from the present opacity avoids a jump: a toast sent away at 0.5 fades from 0.5 to
    // 0.
    tween->setStartValue(effect->opacity());
    tween->setEndValue(to);
    tween->setDuration(int(seconds * 1000));
    tween->start(QAbstractAnimation::DeleteWhenStopped);
}
} // namespace

ToastLayer::ToastLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Margins and spacing are kept in canvas units, so a change of the unit moves the toasts
    // although the layer keeps its size.
    connect(&UI::instance(), &UI::units_changed, this, &ToastLayer::_place);
}

void ToastLayer::set_margins(double top, double left, double right) {
    _top = top;
    _left = left;
    _right = right;
    _place();
}

QMargins ToastLayer::margins() const {
    const UI& ui = UI::instance();
    return {ui.to_points(_left), ui.to_points(_top), ui.to_points(_right), 0};
}

// With a height of 1000 points and insets of 40 above and 20 below, the area runs from 40 to 980
// and the limit is 40 + 470 = 510.
int ToastLayer::column_limit() const {
    const UI& ui = UI::instance();
    const layout_units::Insets in = ui.safe_insets();
    const int top = ui.to_points(in.top);
    const int bottom = height() - ui.to_points(in.bottom);
    return top + (bottom - top) / 2;
}

void ToastLayer::add(const QString& text, const QColor& colour) {
    // Only the first note posts the call; later ones join the same batch. _build_noted empties the
    // list, so the next add posts again.
    if (_noted.isEmpty()) QMetaObject::invokeMethod(this, &ToastLayer::_build_noted, Qt::QueuedConnection);
    _noted.append({text, colour});
}

void ToastLayer::_build_noted() {
    const QList<Noted> noted = std::exchange(_noted, {});
    const QMargins m = margins();
    const int width = std::max(0, this->width() - m.left() - m.right());
    const int spacing = UI::instance().to_points(SPACING);
    // Newest first: those that no longer fit below them would be sent away unseen.
    QList<QWidget*> built;
    // Counts as _place does, so what is built here also fits there. With a top of 8, spacing 6,
    // toasts 100 high and a limit of 400, three end at 320; the fourth would end at 426 and is
    // deleted.
    int total = m.top();
    for (qsizetype i = noted.size() - 1; i >= 0; --i) {
        QWidget* toast = _build(noted[i]);
        const int height = _height_of(toast, width);
        if (!built.isEmpty() && total + height > column_limit()) {
            delete toast;
            break;
        }
        // Walking from the newest back and prepending leaves the list oldest first, the order
        // _column keeps.
        built.prepend(toast);
        total += height + spacing;
    }
    for (QWidget* built_toast : built) {
        QPointer<QWidget> toast(built_toast);
        // The toast must be in _column before _place gives it a geometry, and it is shown only
        // after that, so it does not appear at a wrong spot.
        _column.append(toast);
        _place();
        if (!toast) continue;
        toast->show();
        _run(toast);
    }
}

QWidget* ToastLayer::_build(const Noted& noted) {
    UI& ui = UI::instance();
    auto* panel = ui.make_panel(UI::BG_PANEL_HIGH);
    panel->set_style(ui.panel_style(UI::BG_PANEL_HIGH, noted.colour));
    KitLabel* label = ui.make_label(noted.text, 15, noted.colour);
    // Wrapping makes the height depend on the width, which is why _height_of asks for the height
    // at the column's width.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    panel->column()->addWidget(label);
    auto* effect = new ToastFade(panel);
    // Opacity 0 also tells _leave that the toast has not been seen yet.
    effect->setOpacity(0);
    panel->setGraphicsEffect(effect);
    panel->setParent(this);
    return panel;
}

QList<QWidget*> ToastLayer::toasts() const {
    QList<QWidget*> out;
    // Toasts in _leaving were taken from the front of the column, so they are older than those
    // still in it.
    for (const auto& list : {_leaving, _column})
        for (const QPointer<QWidget>& t : list)
            if (t) out.append(t);
    return out;
}

void ToastLayer::resizeEvent(QResizeEvent*) { _place(); }

int ToastLayer::_height_of(QWidget* toast, int width) const {
    return toast->hasHeightForWidth() ? toast->heightForWidth(width) : toast->sizeHint().height();
}

void ToastLayer::_place() {
    // Dead pointers go first: the loops below use each entry, and heights must match _column index
    // by index.
    _column.removeIf([](const QPointer<QWidget>& t) { return !t; });
    const QMargins m = margins();
    const int width = std::max(0, this->width() - m.left() - m.right());
    const int spacing = UI::instance().to_points(SPACING);
    const int limit = column_limit();
    QList<int> heights;
    int total = 0;
    for (const QPointer<QWidget>& t : _column) {
        heights.append(_height_of(t, width));
        total += heights.last() + (heights.size() > 1 ? spacing : 0);
    }
    // The newest toast always stays, even if it alone is taller than the column may be.
    while (_column.size() > 1 && m.top() + total > limit) {
        // Dropping the oldest also drops the gap below it: three toasts of 100 with spacing 6 make
        // 312, two make 206.
        total -= heights.takeFirst() + spacing;
        _leave(_column.takeFirst());
    }
    int y = m.top();
    for (qsizetype i = 0; i < _column.size(); ++i) {
        _column[i]->setGeometry(m.left(), y, width, heights[i]);
        y += heights[i] + spacing;
    }
}

void ToastLayer::_leave(QWidget* toast) {
    QGraphicsOpacityEffect* effect = effect_of(toast);
    if (effect->opacity() <= 0) {
        delete toast; // never seen: nothing to fade
        return;
    }
    _leaving.removeIf([](const QPointer<QWidget>& t) { return !t; });
    _leaving.append(toast);
    // The others move up at once while this one keeps its place, so it goes beneath them.
    toast->lower();
    fade(effect, 0, FADE_OUT);
    QPointer<QWidget> self(toast);
    FrameTimer::single_shot(FADE_OUT, this, [self] {
        if (self) self->deleteLater();
    });
}

QCoro::Task<> ToastLayer::_run(QPointer<QWidget> toast) {
    // The toast is the layer's child: while it lives, so does the layer.
    fade(effect_of(toast), 1, FADE_IN);
    co_await wait_seconds(FADE_IN + STAY);
    // The toast is tested before _column is touched, because after a wait the layer may be gone
    // together with it.
    if (!toast || !_column.contains(toast)) co_return; // sent away early: its fade-out runs
    fade(effect_of(toast), 0, FADE_OUT);               // in its place, the column stays
    co_await wait_seconds(FADE_OUT);
    // If _leave took the toast during this last fade, removeOne finds nothing and _leave's timer
    // frees it.
    if (!toast || !_column.removeOne(toast)) co_return;
    toast->deleteLater();
    // Deletion waits for the event loop; hiding takes the toast off the screen now, as _place
    // closes its gap.
    toast->hide();
    _place();
}
