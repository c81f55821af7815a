// The alliance upgrades sheet: the player's points, the treasury, the donation form, the three
// shared techniques and the alliance shop.
#include "kit_layout.h"
#include "alliance_view_rules.h"
#include "api.h"
#include "emblem.h"
#include "game_state.h"
#include "social_sheets.h"
#include "step_slider.h"
#include "thin_bar.h"
#include "ui.h"
#include "ui_parts.h"

#include <QBoxLayout>
#include <memory>

namespace avr = alliance_view_rules;

namespace {
// Fetches the alliance upgrades once and builds the whole sheet from that single reply, so points,
// treasury, levels and prices all show the same moment. Each button that changes something sends
// its own request and, on success, calls the frame's `reopen`, which fetches again and rebuilds;
// widgets are not patched in place. On failure the error goes out through `notice`. `GameState` is
// optional throughout: without it stocks read as 0 and notices are dropped. Handlers can outlive
// the sheet, so they hold `QPointer`s and copies rather than references to locals.
void notice(const QString& text, const QColor& colour) {
    if (GameState::exists()) GameState::instance().notice(text, colour);
}
// Gives the stock held right now for one resource key. Anything other than "metal" or "crystal"
// falls through to deuterium, so a new kind needs its own case here. Without a `GameState` the
// result is 0, and the slider limit is then worked out from 0.
double live_stock(const QString& kind) {
    if (!GameState::exists()) return 0;
    const GameState& s = GameState::instance();
    return kind == "metal" ? s.live_metal : kind == "crystal" ? s.live_crystal : s.live_deuterium;
}
// Names and titles from the server go through here so that characters such as "<b>" show as typed
// instead of being rendered by Qt's automatic rich text detection. Returning the label lets the
// call wrap a `make_label` inside `addWidget`.
KitLabel* plain(KitLabel* label, bool wrap = false) {
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}
} // namespace

QString SocialSheets::_shop_hint(const QString& key) {
    return avr::shop_hint(key);
}

// `leader` is taken from the caller and decides only which controls and hints appear; the perks
// reply is not asked for the role. The host goes into a `QPointer` before the first `co_await`,
// because it can be destroyed while the request is pending.
QCoro::Task<> SocialSheets::open_alliance_perks(QWidget* host, bool leader) {
    QPointer<QWidget> guard(host);
    const RequestResult reply = co_await Api::instance().alliance_perks();
    if (!_fetched(reply, guard)) co_return;
    UI& ui = UI::instance();
    const QJsonObject perks = reply.data.toObject();
    // Reopening fetches the perks again but carries the same `leader` value along, so a change of
    // role shows only when a caller passes a new flag.
    SheetFrame f = _frame(guard, [leader](QWidget* h) { open_alliance_perks(h, leader); });
    QVBoxLayout* column = f.column;
    // Read once and used twice: for the figure in the head and for deciding which shop items can
    // be afforded.
    const double my_points = perks.value("my_points").toDouble();

    auto* mine = new QWidget;
    QVBoxLayout* mine_column = kit_layout::bare_column(mine, 0);
    KitLabel* points = ui.make_title(UI::fmt_number(my_points), 20, UiColors::ENERGY);
    points->setObjectName("my_points");
    points->setAlignment(Qt::AlignRight);
    mine_column->addWidget(points);
    KitLabel* points_caption = ui.make_caption("Meine Punkte", 10);
    points_caption->setAlignment(Qt::AlignRight);
    mine_column->addWidget(points_caption);
    column->addWidget(UiParts::sheet_head("Allianz-Ausbau",
                                          QString::fromUtf8("Spenden füllen die Kasse und bringen dir Punkte für den Shop."),
                                          "item", UiColors::ACCENT_WARM, mine));

    // Treasury.
    column->addWidget(UiParts::section("Allianzkasse"));
    // A missing treasury gives an empty object, and each tile then shows 0 instead of failing.
    const QJsonObject treasury = perks.value("treasury").toObject();
    auto* tiles = new QWidget;
    QHBoxLayout* tile_row = kit_layout::bare_row(tiles, 8);
    for (const QString& kind : _TRADE_KINDS) {
        KitPanel* tile = UiParts::stat_tile(RES_NAMES.value(kind), UI::fmt_number(treasury.value(kind).toDouble()),
                                            _trade_tone(kind));
        tile->setObjectName("treasury_" + kind);
        tile_row->addWidget(tile);
    }
    column->addWidget(tiles);

    // Donation.
    column->addWidget(UiParts::section("Spenden"));
    KitPanel* donate_card = UiParts::card(UiColors::ACCENT_WARM, true);
    donate_card->setObjectName("donation_card");
    ui.set_spacing(donate_card->column(), 8);
    // Shared ownership keeps the list alive for the donate handler after this coroutine has ended.
    // Entries are appended in `_TRADE_KINDS` order, and the handler reads positions 0, 1 and 2 as
    // metal, crystal and deuterium, so that order and the length of at least three must hold.
    auto sliders = std::make_shared<QList<QPointer<StepSlider>>>();
    for (const QString& kind : _TRADE_KINDS) {
        auto* row_widget = new QWidget;
        QHBoxLayout* row = kit_layout::bare_row(row_widget, 10);
        row->addWidget(UiParts::res_icon(kind, 20));
        // The upper limit is worked out from the stock at build time and does not follow later
        // production; only a reopened sheet gets a new limit.
        auto* slider = new StepSlider(0, avr::donation_max(live_stock(kind)), 100);
        slider->setObjectName("donate_" + kind);
        UiParts::tame_slider(slider);
        row->addWidget(slider, 1);
        KitLabel* amount = ui.make_title("0", 16, _trade_tone(kind));
        amount->setObjectName("donate_amount_" + kind);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui.set_min_width(amount, 70);
        // `amount` is also the context object, so Qt drops the connection when the label is
        // destroyed, and the raw pointer in the lambda cannot be used after that.
        QObject::connect(slider, &StepSlider::amount_changed, amount,
                         [amount](int value) { amount->setText(UI::fmt_number(value)); });
        row->addWidget(amount);
        donate_card->column()->addWidget(row_widget);
        sliders->append(slider);
    }
    // Display text only: by these rates 100 of each resource would read as 100 + 150 + 300 = 550
    // points. The number announced after donating comes from the reply, so a change of rates has
    // to be repeated here by hand.
    KitLabel* rates =
        ui.make_label(QString::fromUtf8("Punkte je gespendeter Einheit: Metall 1 · Kristall 1,5 · Deuterium 3"), 12,
                      UiColors::TEXT_DIM);
    rates->setWordWrap(true);
    donate_card->column()->addWidget(rates);
    column->addWidget(donate_card);
    // This button is not added to the card or the column; it is handed to `_open` as a separate
    // argument at the end.
    KitButton* donate = ui.make_button("Spenden", UiColors::ACCENT_WARM, "ui_confirm");
    donate->setObjectName("donate");
    ui.set_min_height(donate, 44);
    QObject::connect(donate, &QAbstractButton::clicked, donate,
                     [donate = QPointer<QAbstractButton>(donate), sliders, reopen = f.reopen] {
                         // Amounts are read at the click, not when the sheet is built. A slider
                         // that no longer exists counts as 0.
                         qint64 amounts[3] = {0, 0, 0};
                         for (int i = 0; i < 3; ++i)
                             if ((*sliders)[i]) amounts[i] = (*sliders)[i]->amount();
                         // The coroutine takes everything as parameters and captures nothing.
                         // Parameters are copied into the coroutine frame, while captures would
                         // belong to the temporary lambda, which is gone once the call first
                         // suspends and returns.
                         [](QPointer<QAbstractButton> b, qint64 m, qint64 c, qint64 d,
                            std::function<void()> reopen) -> QCoro::Task<> {
                             // Disabled while the request runs, so a second tap cannot donate
                             // twice. Only the failure branch enables it again; after a success
                             // the sheet is reopened instead.
                             if (b) b->setEnabled(false);
                             const RequestResult r = co_await Api::instance().alliance_donate(m, c, d);
                             if (!r.ok) {
                                 notice(r.error, UiColors::DANGER);
                                 if (b) b->setEnabled(true);
                                 co_return;
                             }
                             notice(QString::fromUtf8("Gespendet — +%1 Allianz-Punkte")
                                        .arg(UI::fmt_number(r.data.toObject().value("points").toDouble())),
                                    UiColors::OK);
                             // The donation came out of the player's own stock, which `live_stock`
                             // reads for the slider limits, so the game state is refreshed as well
                             // as the sheet.
                             if (GameState::exists()) GameState::instance().refresh();
                             if (reopen) reopen();
                         }(donate, amounts[0], amounts[1], amounts[2], reopen);
                     });

    // Shared techniques.
    column->addWidget(UiParts::section("Gemeinschaftstechniken"));
    const QJsonObject techs = perks.value("techs").toObject();
    const QJsonObject names = perks.value("tech_names").toObject();
    const QJsonObject costs = perks.value("next_costs").toObject();
    for (const avr::TechLook& t : avr::techs()) {
        // A technique absent from the reply counts as level 0: dim emblem, empty bar, and a cost
        // line only if the reply has a cost for it.
        const int level = techs.value(t.key).toInt();
        const bool full = avr::fully_built(level);
        const QColor tone = full ? UiColors::OK : UiColors::ACCENT;
        KitPanel* card = UiParts::card(UiColors::ACCENT, false);
        card->setObjectName("tech_" + t.key);
        ui.set_spacing(card->column(), 8);
        auto* top = new QWidget;
        QHBoxLayout* row = kit_layout::bare_row(top, 10);
        auto* emblem = new Emblem(t.glyph, tone, level > 0, 38);
        emblem->setObjectName("tech_emblem");
        row->addWidget(emblem);
        auto* texts = new QWidget;
        QVBoxLayout* text_column = kit_layout::bare_column(texts, 1);
        // Falls back to the technique's key when the reply carries no display name.
        text_column->addWidget(plain(ui.make_label(names.value(t.key).toString(t.key), 15), true));
        KitLabel* effect = ui.make_label(t.effect, 12, UiColors::TEXT_DIM);
        effect->setWordWrap(true);
        text_column->addWidget(effect);
        row->addWidget(texts, 1);
        KitPanel* chip = UiParts::chip(full ? QString("Vollausbau") : QString("Stufe %1/10").arg(level), tone);
        chip->setObjectName("tech_level");
        row->addWidget(chip, 0, Qt::AlignTop);
        card->column()->addWidget(top);
        // Dividing by 10.0 keeps the fraction: level 4 gives 0.4, where an integer division would
        // give 0. The clamp stops a level above `TECH_MAX` from overfilling the bar. The 10 here
        // and the "/10" in the chip are literals, so both must change along with `TECH_MAX`.
        ThinBar* bar = UiParts::progress_bar(std::min(level, avr::TECH_MAX) / 10.0, tone);
        bar->setObjectName("tech_bar");
        card->column()->addWidget(bar);
        // A finished technique, or one without a cost object in the reply, gets no cost line and
        // therefore no raise button, even for the leader.
        if (!full && costs.value(t.key).isObject()) {
            auto* cost_widget = new QWidget;
            cost_widget->setObjectName("tech_cost");
            QHBoxLayout* cost_line = kit_layout::bare_row(cost_widget, 8);
            cost_line->addWidget(ui.make_caption(QString::fromUtf8("Nächste Stufe"), 11));
            cost_line->addWidget(UiParts::cost_row(costs.value(t.key).toObject(), false), 1);
            if (leader) {
                KitButton* raise = ui.make_button("Ausbauen", UiColors::ACCENT, "ui_confirm");
                raise->setObjectName("tech_raise");
                ui.set_font_size(raise, 14);
                // Copied out of the loop's reference so that the click handler owns its key.
                const QString key = t.key;
                QObject::connect(raise, &QAbstractButton::clicked, raise,
                                 [raise = QPointer<QAbstractButton>(raise), key, reopen = f.reopen] {
                                     _act(raise, [key] { return Api::instance().alliance_tech(key); }, reopen,
                                          {.ok_notice = "Technik ausgebaut"});
                                 });
                cost_line->addWidget(raise);
            }
            card->column()->addWidget(cost_widget);
        }
        column->addWidget(card);
    }
    if (!leader) {
        KitLabel* line = ui.make_label(
            QString::fromUtf8("Den Ausbau bezahlt die Anführerin aus der Kasse — jede Spende zählt."), 12,
            UiColors::TEXT_DIM);
        line->setWordWrap(true);
        line->setObjectName("leader_pays");
        column->addWidget(line);
    }

    // Shop.
    column->addWidget(UiParts::section("Allianz-Shop"));
    KitLabel* shop_line = ui.make_label(
        QString::fromUtf8("Jeder Kauf landet als Einmal-Gegenstand im Inventar und wirkt erst beim Einlösen."), 12,
        UiColors::TEXT_DIM);
    shop_line->setWordWrap(true);
    column->addWidget(shop_line);
    const QJsonObject shop = perks.value("shop").toObject();
    // `shop_order` decides which items appear and in what order; `shop` itself is only looked up
    // by key.
    for (const QString& key : avr::shop_order(shop)) {
        const QJsonObject item = shop.value(key).toObject();
        const double price = item.value("points").toDouble();
        // An exact match is enough: 500 points buy an item priced 500. This one flag drives the
        // greyed picture, the chip colour and the buy button, so they cannot disagree.
        const bool affordable = my_points >= price;
        const QString kind = avr::shop_kind(key);
        KitPanel* card = UiParts::card(UiColors::ACCENT_WARM, false);
        card->setObjectName("shop_" + key);
        auto* row_widget = new QWidget;
        QHBoxLayout* row = kit_layout::bare_row(row_widget, 10);
        QWidget* picture = UiParts::icon_box(UiParts::item_picture(kind), 46, 38, !affordable);
        picture->setObjectName("shop_picture");
        picture->setProperty("greyed", !affordable);
        row->addWidget(picture, 0, Qt::AlignTop);
        auto* texts = new QWidget;
        QVBoxLayout* text_column = kit_layout::bare_column(texts, 3);
        text_column->addWidget(plain(ui.make_label(item.value("title").toString(key), 14), true));
        const QString hint = avr::shop_card_hint(key);
        if (!hint.isEmpty()) {
            KitLabel* h = ui.make_label(hint, 11, UiColors::TEXT_DIM);
            h->setWordWrap(true);
            h->setObjectName("shop_hint");
            text_column->addWidget(h);
        }
        KitPanel* price_chip =
            UiParts::chip(QString("%1 Punkte").arg(UI::fmt_number(price)), affordable ? UiColors::ENERGY : UiColors::TEXT_DIM);
        price_chip->setObjectName("shop_price");
        text_column->addWidget(price_chip, 0, Qt::AlignLeft);
        row->addWidget(texts, 1);
        KitButton* buy = ui.make_button("Kaufen", UiColors::ACCENT_WARM, "ui_confirm");
        buy->setObjectName("shop_buy");
        ui.set_font_size(buy, 14);
        buy->setEnabled(affordable);
        QObject::connect(buy, &QAbstractButton::clicked, buy,
                         [buy = QPointer<QAbstractButton>(buy), key, kind, guard, reopen = f.reopen] {
                             // As with the donation, the state travels as parameters so that it
                             // survives the wait for the reply.
                             [](QPointer<QAbstractButton> b, QString key, QString kind, QPointer<QWidget> host,
                                std::function<void()> reopen) -> QCoro::Task<> {
                                 if (b) b->setEnabled(false);
                                 // Called before the request goes out, so `GameState` is already
                                 // told of the coming item while the reply is awaited.
                                 if (GameState::exists()) GameState::instance().expect_inventory_grant();
                                 const RequestResult r = co_await Api::instance().alliance_shop(key);
                                 if (!r.ok) {
                                     notice(r.error, UiColors::DANGER);
                                     if (b) b->setEnabled(true);
                                     co_return;
                                 }
                                 const QString title = r.data.toObject().value("title").toString("Gegenstand");
                                 // The effect is given the host rather than the card, and the host
                                 // is tested after the wait because it may have closed meanwhile.
                                 // It starts before `reopen` replaces the sheet.
                                 if (host) UiParts::reward_fly(host, kind, QString("%1 erhalten!").arg(title));
                                 if (reopen) reopen();
                             }(buy, key, kind, guard, reopen);
                         });
        row->addWidget(buy, 0, Qt::AlignVCenter);
        card->column()->addWidget(row_widget);
        column->addWidget(card);
    }
    // Comes last, once the column is complete; the sheet is filled first and then opened in one
    // step.
    _open(guard, f, donate);
}
