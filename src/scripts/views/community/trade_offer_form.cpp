// The own-offer form inside the exchange sheet: what to give and what to want, an optional
// alliance member for a direct offer, the deal strip with the band line, and the post.
#include "api.h"
#include "game_state.h"
#include "kit_layout.h"
#include "social_sheets.h"
#include "step_slider.h"
#include "trade_sheet_rules.h"
#include "ui.h"
#include "ui_parts.h"

#include <QBoxLayout>
#include <memory>

namespace tsr = trade_sheet_rules;

namespace {
// Ties the model to its controls: the model holds kinds, amounts and recipient, and the controls
// are redrawn from it. The pointers start null and the methods use them unchecked, so none may run
// before _fill_offer_form has set them.
struct OfferFormView {
    tsr::OfferForm model;
    SocialSheets::ResPicker offer_picker, want_picker;
    StepSlider* offer_slider = nullptr;
    StepSlider* want_slider = nullptr;
    KitLabel* offer_value = nullptr;
    KitLabel* want_value = nullptr;
    SocialSheets::DealStrip strip;
    KitLabel* band = nullptr;
    QList<QPair<QString, KitButton*>> members;

    explicit OfferFormView(const QHash<QString, double>& stock) : model(stock) {}

    void sync() {
        offer_value->setText(UI::fmt_number(model.offer_amount()));
        SocialSheets::_set_text_colour(offer_value, SocialSheets::_trade_tone(model.offer_kind()));
        want_value->setText(UI::fmt_number(model.want_amount()));
        SocialSheets::_set_text_colour(want_value, SocialSheets::_trade_tone(model.want_kind()));
        strip.set(model.offer_kind(), model.offer_amount(), model.want_kind(), model.want_amount());
        const tsr::Line line = model.band_line();
        band->setText(line.text);
        SocialSheets::_set_text_colour(band, line.tone);
    }
    // Sets each range before its amount, so the amount is placed on the new scale and not on the
    // old one. Both maxima are asked from the model again, and the step is derived from the
    // maximum.
    void ranges() {
        const int offer_max = model.offer_maximum();
        offer_slider->set_amount_range(100, offer_max, tsr::OfferForm::step_for(offer_max));
        offer_slider->set_amount(model.offer_amount());
        const int want_max = model.want_maximum();
        want_slider->set_amount_range(100, want_max, tsr::OfferForm::step_for(want_max));
        want_slider->set_amount(model.want_amount());
    }
    // Redraws the whole form after a change of kind or recipient. The offered kind is passed as
    // the lock of the want picker, so with metal offered the metal tile there is dimmed and
    // ignores taps. Texts come last, after the sliders have their new ranges.
    void repaint() {
        offer_picker.paint(model.offer_kind(), {});
        want_picker.paint(model.want_kind(), model.offer_kind());
        for (const auto& [name, button] : members)
            SocialSheets::_trade_paint_choice(button, name == model.recipient(), UiColors::ACCENT_WARM);
        ranges();
        sync();
    }
};
} // namespace

void SocialSheets::_fill_offer_form(QVBoxLayout* column, std::function<void()> reopen,
                                    const QStringList& members) {
    UI& ui = UI::instance();
    QHash<QString, double> stock;
    // Without a game state the stock stays empty: the tiles get no amount line and the model
    // starts from an empty stock. Otherwise the live values are copied once.
    if (GameState::exists()) {
        const GameState& gs = GameState::instance();
        stock = {{"metal", gs.live_metal}, {"crystal", gs.live_crystal}, {"deuterium", gs.live_deuterium}};
    }
    auto form = std::make_shared<OfferFormView>(stock);
    // The handlers below capture this bare pointer. The owning copy sits in the destroyed handler
    // of root, so v must not be given to anything that outlives root.
    OfferFormView* v = form.get();
    auto* root = new QWidget;
    QVBoxLayout* inner = kit_layout::bare_column(root, 8);
    // The form's state lives as long as its controls.
    QObject::connect(root, &QObject::destroyed, root, [form] {});

    inner->addWidget(ui.make_caption("Ich biete"));
    v->offer_picker = _trade_res_picker(
        [v](const QString& k) {
            v->model.pick_offer(k);
            v->repaint();
        },
        stock);
    inner->addWidget(v->offer_picker.root);
    // The slider does not exist yet; the handler reads v->offer_slider at the tap, when it has
    // been set.
    AmountRow offer_row = _trade_amount_row(
        "Menge", UiColors::TEXT, [v](double share) { _trade_slider_share(v->offer_slider, share); });
    v->offer_value = offer_row.value;
    inner->addWidget(offer_row.root);
    v->offer_slider =
        new StepSlider(100, v->model.offer_maximum(), tsr::OfferForm::step_for(v->model.offer_maximum()));
    v->offer_slider->setObjectName("offer_slider");
    UiParts::tame_slider(v->offer_slider);
    inner->addWidget(v->offer_slider);
    // A changed offer re-reads both ranges before the texts, while the want slider below just
    // refreshes texts.
    QObject::connect(v->offer_slider, &StepSlider::amount_changed, v->offer_slider, [v](int amount) {
        v->model.set_offer_amount(amount);
        v->ranges();
        v->sync();
    });

    inner->addWidget(ui.make_caption(QString::fromUtf8("Ich möchte dafür")));
    v->want_picker = _trade_res_picker([v](const QString& k) {
        // Backs up the lock of the picker: the offered kind cannot become the wanted one even if
        // the tap gets through.
        if (k == v->model.offer_kind()) return;
        v->model.pick_want(k);
        v->repaint();
    });
    inner->addWidget(v->want_picker.root);
    AmountRow want_row = _trade_amount_row("Menge");
    v->want_value = want_row.value;
    inner->addWidget(want_row.root);
    v->want_slider =
        new StepSlider(100, v->model.want_maximum(), tsr::OfferForm::step_for(v->model.want_maximum()));
    v->want_slider->setObjectName("want_slider");
    UiParts::tame_slider(v->want_slider);
    inner->addWidget(v->want_slider);
    QObject::connect(v->want_slider, &StepSlider::amount_changed, v->want_slider, [v](int amount) {
        v->model.set_want_amount(amount);
        v->sync();
    });

    // With no names the caption and the row are left out and the list in the view stays empty, so
    // repaint has no chips to mark.
    if (!members.isEmpty()) {
        inner->addWidget(ui.make_caption("Direkt an ein Mitglied (freiwillig)"));
        auto* row_widget = new QWidget;
        QHBoxLayout* row = kit_layout::bare_row(row_widget, 6);
        for (const QString& name : members) {
            KitButton* b = ui.make_button(name, UiColors::ACCENT_WARM);
            b->setObjectName("member_" + name);
            QObject::connect(b, &QAbstractButton::clicked, b, [v, name] {
                v->model.choose_recipient(name);
                v->repaint();
            });
            row->addWidget(b);
            v->members.append({name, b});
        }
        row->addStretch(1);
        inner->addWidget(row_widget);
    }

    v->strip = _trade_deal_strip("Ich biete", QString::fromUtf8("Ich möchte"));
    inner->addWidget(v->strip.root);
    v->band = ui.make_label({}, 12, UiColors::OK);
    v->band->setObjectName("band_line");
    v->band->setTextFormat(Qt::PlainText); // carries a member's name
    v->band->setWordWrap(true);
    inner->addWidget(v->band);

    KitButton* post = ui.make_button("Angebot einstellen", UiColors::ACCENT, "ui_confirm");
    post->setObjectName("post_offer");
    QPointer<QAbstractButton> guard(post);
    // The values are copied at the tap and captured by value in the request, so later changes to
    // the form do not alter what is sent. The planet is 0 when there is no game state.
    QObject::connect(post, &QAbstractButton::clicked, post, [guard, v, reopen] {
        const int planet = GameState::exists() ? GameState::instance().planet_id() : 0;
        const QString offer_kind = v->model.offer_kind(), want_kind = v->model.want_kind(),
                      recipient = v->model.recipient();
        const qint64 offer_amount = v->model.offer_amount(), want_amount = v->model.want_amount();
        _act(guard,
             [=] {
                 return Api::instance().trade_offer(planet, offer_kind, offer_amount, want_kind, want_amount,
                                                    recipient);
             },
             reopen, {"Angebot eingestellt", true});
    });
    inner->addWidget(post);
    inner->addWidget(
        ui.make_label(QString::fromUtf8("Die gebotenen Rohstoffe verlassen beim Einstellen das Lager und "
                                        "kommen beim Zurückziehen zurück."),
                      11, UiColors::TEXT_DIM));
    // Addresses the hint as the last item of inner; a widget added between the two statements
    // would take the cast and the word wrap instead.
    static_cast<QLabel*>(inner->itemAt(inner->count() - 1)->widget())->setWordWrap(true);

    // First point at which the pointers are all set, so the first full paint happens here.
    v->repaint();
    column->addWidget(root);
}
