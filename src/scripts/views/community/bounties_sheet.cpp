// The bounties sheet: the open bounties, a warning when one is on the player, and the form that
// puts a new one on another player (two taps, then a fresh sheet whatever the answer).
#include "api.h"
#include "bounty_rules.h"
#include "game_state.h"
#include "kit_layout.h"
#include "social_sheets.h"
#include "step_slider.h"
#include "ui.h"
#include "ui_parts.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <memory>

namespace br = bounty_rules;

namespace {
// Builds the card for one bounty: a title from name_line, the reward line and a dimmed line with
// the count and the age of the oldest entry. The card has no parent until the caller adds it to a
// column.
KitPanel* bounty_card(const br::Entry& e) {
    UI& ui = UI::instance();
    const br::NameLine name = br::name_line(e);
    StyleBox box = UiParts::card_style(UiColors::ACCENT, false);
    // The style has to be changed before the panel is built, because the KitPanel is constructed
    // from this box.
    if (e.on_me) {
        // Marked by its border and tint only, so that it keeps the width of the other cards.
        box.bg = QColor::fromRgbF(0.16f, 0.06f, 0.09f, 0.85f);
        box.border = with_alpha(UiColors::DANGER, 0.6);
    }
    auto* card = new KitPanel(box);
    QVBoxLayout* column = card->column();
    ui.set_spacing(column, 4);
    KitLabel* title = ui.make_label(name.text, 15, name.colour);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(UiParts::res_line(QString::fromUtf8("Prämie"), e.reward));
    column->addWidget(
        ui.make_label(br::count_line(e, SocialSheets::_ago(e.oldest_at)), 12, UiColors::TEXT_DIM));
    return card;
}
} // namespace

QCoro::Task<> SocialSheets::open_bounties(QWidget* host) {
    // Turns null if the host is destroyed while the reply is pending, so nothing is built on a
    // dangling pointer.
    QPointer<QWidget> guard(host);
    const RequestResult reply = co_await Api::instance().bounties();
    if (!_fetched(reply, guard)) co_return;
    UI& ui = UI::instance();
    // Reopening goes through the whole function again, so it shows newly requested bounties and a
    // form with its sliders back at their start.
    SheetFrame f = _frame(guard, [](QWidget* h) { open_bounties(h); });
    const QList<br::Entry> list = br::entries(reply.data);

    f.column->addWidget(ui.make_title("Kopfgelder", 20, UiColors::DANGER));
    if (br::any_on_me(list)) {
        KitLabel* warning = ui.make_label(
            QString::fromUtf8("Auf deinen Kopf ist ein Preis ausgesetzt — wer dich besiegt, kassiert. Ein "
                              "Schutzschild oder ein Saveflug hilft."),
            13, UiColors::DANGER);
        warning->setWordWrap(true);
        f.column->addWidget(warning);
    }
    if (list.isEmpty())
        f.column->addWidget(ui.make_label("Keine offenen Kopfgelder.", 13, UiColors::TEXT_DIM));
    for (const br::Entry& e : list)
        f.column->addWidget(bounty_card(e));

    f.column->addWidget(UiParts::section("Kopfgeld aussetzen"));
    QLineEdit* target = _field("Spielername des Ziels", br::TARGET_LIMIT);
    target->setObjectName("bounty_target");
    f.column->addWidget(target);
    // Read once, when the sheet is built; the slider ranges do not follow the stock while the
    // sheet stays open. Without a GameState all three are 0.
    const double stocks[] = {GameState::exists() ? GameState::instance().live_metal : 0,
                             GameState::exists() ? GameState::instance().live_crystal : 0,
                             GameState::exists() ? GameState::instance().live_deuterium : 0};
    QList<QPointer<StepSlider>> sliders;
    // Position ties the parts together: stocks[i] belongs to _TRADE_KINDS[i], and the button below
    // reads sliders 0, 1 and 2 as metal, crystal and deuterium. The kinds must therefore be
    // exactly these three in this order.
    for (int i = 0; i < _TRADE_KINDS.size(); ++i) {
        const QString& kind = _TRADE_KINDS[i];
        auto* row_widget = new QWidget;
        QHBoxLayout* row = kit_layout::bare_row(row_widget, 10);
        row->addWidget(UiParts::res_icon(kind, 22));
        auto* slider = new StepSlider(0, br::slider_maximum(stocks[i]), br::SLIDER_STEP);
        slider->setObjectName("bounty_" + kind);
        UiParts::tame_slider(slider);
        row->addWidget(slider, 1);
        KitLabel* amount = ui.make_label("0", 14, _trade_tone(kind));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui.set_min_width(amount, 64);
        // The label is the context object of the connection, so the captured pointer is not used
        // after the label has been destroyed.
        QObject::connect(slider, &StepSlider::amount_changed, amount,
                         [amount](int v) { amount->setText(UI::fmt_number(v)); });
        row->addWidget(amount);
        f.column->addWidget(row_widget);
        // Stored as a QPointer, because the button's callback keeps a copy of this list and may
        // outlive the sliders.
        sliders.append(slider);
    }
    KitLabel* note =
        ui.make_label(QString::fromUtf8("Mindestens 10.000 gesamt. Die Prämie wird sofort abgebucht; wer "
                                        "das Ziel besiegt, kassiert sie — anonym."),
                      12, UiColors::TEXT_DIM);
    note->setWordWrap(true);
    f.column->addWidget(note);

    QPointer<QLineEdit> target_guard(target);
    // The callback needs the button that _confirm_button has yet to return. This shared holder is
    // captured while still empty and filled right after the call, before any click can arrive.
    auto place = std::make_shared<QPointer<KitButton>>();
    KitButton* button =
        _confirm_button("Aussetzen", UiColors::DANGER, [target_guard, sliders, place, reopen = f.reopen] {
            const QString name = target_guard ? target_guard->text().trimmed() : QString();
            // A slider that no longer exists counts as 0, just as a missing name field gives an
            // empty name.
            const qint64 m = sliders[0] ? sliders[0]->amount() : 0;
            const qint64 c = sliders[1] ? sliders[1]->amount() : 0;
            const qint64 d = sliders[2] ? sliders[2]->amount() : 0;
            // The name and amounts are captured by value, so the request uses what was set at the
            // confirming tap. The options ask for a state refresh, since the reward is taken from
            // the stock, and for a reopen after a failure as well.
            _act(QPointer<QAbstractButton>(place->data()),
                 [name, m, c, d] { return Api::instance().bounty_place(name, m, c, d); }, reopen,
                 {.ok_notice = "Kopfgeld ausgesetzt", .refresh_state = true, .reopen_on_failure = true});
        });
    *place = button;
    button->setObjectName("bounty_place");
    f.column->addWidget(button);
    _open(guard, f);
}
