// The coach's card: its controls, its fade and its place on the screen.
#include "intro_coach.h"

#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_panel.h"
#include "overlay_layer.h"
#include "ui.h"
#include "ui_parts.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace cr = coach_rules;

namespace {
// The card's full-window layer: only the card takes input (the layer's mask follows it), and a
// size change places the card again.
class CardLayer : public QWidget {
public:
    // The callback also runs for resizes while the layer is hidden; `_place_card` returns early
    // then.
    CardLayer(std::function<void()> on_resize) : _on_resize(std::move(on_resize)) {
        setAttribute(Qt::WA_NoSystemBackground);
    }
    // The mask is set only from move and resize events that arrive after this call, so it has to
    // come before the card is first placed.
    void watch(QWidget* card) {
        _card = card;
        card->installEventFilter(this);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (_on_resize) _on_resize();
    }
    // The card is a direct child, so its geometry is already in the layer's coordinates. The mask
    // also clips painting; it covers the shadow because the card widget includes it. Returning
    // false lets the card handle the event itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == _card && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            setMask(QRegion(_card->geometry()));
        return false;
    }

private:
    std::function<void()> _on_resize;
    QWidget* _card = nullptr;
};
} // namespace

// Builds the card once, with empty texts and the bar at 0, and leaves it hidden. The buttons only
// change flags and call `_tick`, apart from the action button, which goes to `_action`.
void IntroCoach::_build_card() {
    UI& ui = UI::instance();
    // A resize places the card without a slide, because a running slide would still aim at a spot
    // worked out for the old window size.
    auto* layer = new CardLayer([this] { _place_card(false); });
    _card_layer = layer;

    StyleBox box =
        ui.glass_style(18, QColor::fromRgbF(0.035, 0.06, 0.11, 0.96), with_alpha(UI::ACCENT, 0.55));
    box.content_margin = QMarginsF(14, 10, 12, 12);
    box.shadow_color = QColor::fromRgbF(0, 0, 0, 0.45);
    box.shadow_size = 14;
    _card = new KitPanel(box, layer);
    layer->watch(_card);
    QVBoxLayout* col = _card->column();
    ui.set_spacing(col, 6);

    auto* head = new QHBoxLayout;
    ui.set_spacing(head, 10);
    head->addWidget(new Emblem("system", UI::ACCENT, true, 38));
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    _caption = ui.make_caption({}, 10, UI::ACCENT);
    _title = ui.make_title({}, 17, UI::TEXT);
    _title->setWordWrap(true);
    names->addWidget(_caption);
    names->addWidget(_title);
    head->addLayout(names, 1);
    _close_button = UiParts::_flat_button(QString::fromUtf8("✕"), 15, UI::TEXT_DIM);
    ui.set_min_size(_close_button, ui.tap(), 36);
    // This button ends nothing by itself: the first press asks the question, a second press
    // withdraws it.
    connect(_close_button, &QAbstractButton::clicked, this, [this] {
        _asking_close = !_asking_close;
        _tick();
    });
    head->addWidget(_close_button, 0, Qt::AlignTop);
    col->addLayout(head);

    _body = ui.make_label({}, 13, with_alpha(UI::TEXT, 0.86));
    _body->setWordWrap(true);
    col->addWidget(_body);
    _hint = ui.make_label({}, 13, UI::ACCENT);
    _hint->setWordWrap(true);
    col->addWidget(_hint);

    // The question lives inside the card and takes no room while hidden, so the card's height
    // changes with it; `_place_card` measures the height anew on each call for that reason.
    _close_row = new QWidget;
    QVBoxLayout* ask = kit_layout::bare_column(_close_row, 6);
    KitLabel* question = ui.make_label(
        QString::fromUtf8("Einweisung beenden? Du findest sie später unter Konto & Einstellungen wieder."),
        13, UI::ACCENT_WARM);
    question->setWordWrap(true);
    ask->addWidget(question);
    auto* answers = new QHBoxLayout;
    ui.set_spacing(answers, 8);
    KitButton* keep = ui.make_button("Weiter zeigen", UI::ACCENT);
    KitButton* end = ui.make_button("Beenden", UI::TEXT_DIM);
    connect(keep, &QAbstractButton::clicked, this, [this] {
        _asking_close = false;
        _tick();
    });
    // The flags are set before `_save` and `_tick`, so both work with the new state.
    connect(end, &QAbstractButton::clicked, this, [this] {
        _asking_close = false;
        _closed = true;
        _save();
        _tick();
    });
    answers->addWidget(keep, 1);
    answers->addWidget(end, 1);
    ask->addLayout(answers);
    _close_row->hide();
    col->addWidget(_close_row);

    auto* foot = new QHBoxLayout;
    ui.set_spacing(foot, 12);
    _bar = UiParts::progress_bar(0, UI::ACCENT, 4);
    _bar->set_track_colour(with_alpha(UI::ACCENT, 0.14));
    foot->addWidget(_bar, 1, Qt::AlignVCenter);
    _action_button = ui.make_button("Zeig es mir", UI::ACCENT, "ui_confirm");
    ui.set_min_size(_action_button, 132, 40);
    connect(_action_button, &QAbstractButton::clicked, this, &IntroCoach::_action);
    foot->addWidget(_action_button);
    col->addLayout(foot);

    // The layer starts hidden, since `_set_card_visible` acts only on a change and would otherwise
    // skip the first fade.
    OverlayLayer::of(this)->add(layer, CARD_Z);
    layer->hide();
}

// Repeated calls with the same value do nothing, so a running fade is not started over. Showing
// fades in over 250 ms; hiding takes effect at once.
void IntroCoach::_set_card_visible(bool on) {
    if (!_card_layer || _card_layer->isVisible() == on) return;
    _card_layer->setVisible(on);
    if (!on) return;
    // `stop` does not emit `finished`, so the handler of the old fade cannot remove the effect
    // that is set below.
    if (_card_fade) _card_fade->stop();
    // The effect goes when the fade ends: the lit emblem's own glow effect cannot draw under it.
    auto* effect = new QGraphicsOpacityEffect(_card);
    // The card owns the effect, and setting a new one deletes the one before. The effect is also
    // the context of the `valueChanged` connection, so no step can reach a deleted effect.
    _card->setGraphicsEffect(effect);
    auto* anim = new QVariantAnimation(_card);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(250);
    connect(anim, &QVariantAnimation::valueChanged, effect,
            [effect](const QVariant& v) { effect->setOpacity(v.toDouble()); });
    connect(anim, &QVariantAnimation::finished, _card, [card = _card] { card->setGraphicsEffect(nullptr); });
    effect->setOpacity(0);
    _card_fade = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

// Works out where the card goes: the screen state is gathered in layout units, `coach_rules` gives
// width and place, and the result is turned back into pixels. The order is fixed, because the
// height depends on the width and the place depends on the height. Without a host or a visible
// layer nothing is measured.
void IntroCoach::_place_card(bool animate) {
    if (!_card_layer || !_card_layer->isVisible() || !_host) return;
    UI& ui = UI::instance();
    const double unit = ui.unit_points();
    const layout_units::Insets in = ui.safe_insets();
    cr::CardInput input;
    // Widget sizes are pixels and are divided by `unit`; insets and edge are layout units already.
    // With a unit of 2, a layer 2000 pixels wide counts as 1000.
    input.layer = QSizeF(_card_layer->size()) / unit;
    input.insets = QMarginsF(in.left, in.top, in.right, in.bottom);
    input.edge = ui.edge();
    if (QWidget* dock = _host->dock(); dock && dock->isVisible()) {
        input.has_dock = true;
        // Dock and layer need not share a parent, so both corners are taken to window coordinates;
        // their difference is the dock's corner as seen from the layer.
        const QPoint at = dock->mapTo(dock->window(), QPoint(0, 0)) -
                          _card_layer->mapTo(_card_layer->window(), QPoint(0, 0));
        input.dock = QRectF(QPointF(at) / unit, QSizeF(dock->size()) / unit);
    }
    input.bar_side = _host->bar_side();
    input.dock_top = _host->_dock_top();
    input.hud_bottom = _host->hud_bottom();
    input.beside = _host->_console_beside();
    input.covered = _top_sheet() || !_host->console_id().isEmpty();

    // The rules deal with the visible card, while the widget is larger by its shadow. With a width
    // of 300, a shadow of 10 on either side and a unit of 2, the widget becomes 640 pixels wide.
    const QMarginsF shadow = _card->style_box().shadow_extent();
    const double w = cr::card_width(input);
    const int outer_w = int(std::round((w + shadow.left() + shadow.right()) * unit));
    _card->setFixedWidth(outer_w);
    // Wrapped text makes the height depend on the width, so it is asked for only after the width
    // is set.
    const int outer_h =
        _card->hasHeightForWidth() ? _card->heightForWidth(outer_w) : _card->sizeHint().height();
    _card->setFixedHeight(outer_h);
    // Back to the visible height in layout units: 240 pixels at a unit of 2 with 10 of shadow
    // above and below leave 100.
    const double h = outer_h / unit - shadow.top() - shadow.bottom();
    const cr::CardPlace place = cr::card_place(input, h);
    // The place is the visible card's corner, so the widget starts further up and left by the
    // shadow: (12, 40) with 10 of shadow and a unit of 2 gives pixel (4, 60).
    const QPoint to = ((place.pos - QPointF(shadow.left(), shadow.top())) * unit).toPoint();

    const bool moving = _card_tween && _card_tween->state() == QAbstractAnimation::Running;
    // A slide already heading for this spot is left to finish; otherwise a further call during the
    // slide would cut it short. A call without `animate` does not stop here and jumps to the end.
    if (moving && animate && _card_tween->endValue().toPoint() == to) return;
    if (_card_tween) _card_tween->stop();
    // Only a change between top and bottom slides. Other shifts, such as a taller text on the same
    // side, are applied at once.
    if (animate && place.top != _card_at_top) {
        auto* tween = new QVariantAnimation(_card);
        tween->setStartValue(_card->pos());
        tween->setEndValue(to);
        tween->setDuration(280);
        tween->setEasingCurve(QEasingCurve::OutCubic);
        connect(tween, &QVariantAnimation::valueChanged, _card,
                [card = _card](const QVariant& v) { card->move(v.toPoint()); });
        _card_tween = tween;
        tween->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        _card->move(to);
    }
    // Stored only after the comparison above, which needs the side of the previous placement.
    _card_at_top = place.top;
}
