#include "toast_layer.h"

#include "frame_timer.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "ui.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {
void fade(QGraphicsOpacityEffect* effect, double to, double seconds) {
    auto* tween = new QPropertyAnimation(effect, "opacity", effect);
    tween->setStartValue(effect->opacity());
    tween->setEndValue(to);
    tween->setDuration(int(seconds * 1000));
    tween->start(QAbstractAnimation::DeleteWhenStopped);
}
} // namespace

ToastLayer::ToastLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _column = new QVBoxLayout(this);
    _column->setAlignment(Qt::AlignTop);
    UI::instance().set_spacing(_column, 6);
    set_margins(8, 12, 12);
}

void ToastLayer::set_margins(double top, double left, double right) {
    UI::instance().set_margins(_column, left, top, right, 0);
}

void ToastLayer::add(const QString& text, const QColor& colour) {
    UI& ui = UI::instance();
    auto* panel = ui.make_panel(UI::BG_PANEL_HIGH);
    panel->set_style(ui.panel_style(UI::BG_PANEL_HIGH, colour));
    KitLabel* label = ui.make_label(text, 15, colour);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    panel->column()->addWidget(label);
    auto* effect = new QGraphicsOpacityEffect(panel);
    effect->setOpacity(0);
    panel->setGraphicsEffect(effect);
    _column->addWidget(panel);
    panel->show();
    _run(panel);
}

QList<QWidget*> ToastLayer::toasts() const {
    QList<QWidget*> out;
    for (int i = 0; i < _column->count(); ++i)
        if (QWidget* w = _column->itemAt(i)->widget()) out.append(w);
    return out;
}

QCoro::Task<> ToastLayer::_run(QWidget* toast) {
    QPointer<QWidget> self(toast);
    auto* effect = static_cast<QGraphicsOpacityEffect*>(toast->graphicsEffect());
    fade(effect, 1, FADE_IN);
    co_await wait_seconds(FADE_IN + STAY);
    if (!self) co_return;
    fade(effect, 0, FADE_OUT);
    co_await wait_seconds(FADE_OUT);
    if (self) self->deleteLater();
}
