// The exchange sheet "Handelsbörse": the office tiles, the federation swap and its deliveries,
// the own-offer area, the price list and the other players' offers with accept, partial accept
// and withdrawal. Built once per fetch; every successful action reopens it.
#include "api.h"
#include "game_state.h"
#include "social_sheets.h"
#include "step_slider.h"
#include "trade_arrow.h"
#include "trade_sheet_rules.h"
#include "ui.h"
#include "ui_format.h"
#include "ui_parts.h"
#include "wall_clock.h"

#include <QBoxLayout>
#include <QPointer>
#include <memory>

namespace tsr = trade_sheet_rules;

namespace {
// Drops the message silently when no GameState exists, so callers need no check of their own.
void notice(const QString& text, const QColor& colour) {
    if (GameState::exists()) GameState::instance().notice(text, colour);
}

// Copies the live amounts of the three resources at this moment. Without a GameState the hash is
// empty, and a later `value(kind)` lookup then yields 0, which counts as nothing in stock.
QHash<QString, double> stock_snapshot() {
    if (!GameState::exists()) return {};
    const GameState& gs = GameState::instance();
    return {{"metal", gs.live_metal}, {"crystal", gs.live_crystal}, {"deuterium", gs.live_deuterium}};
}

// Falls back to 0 without a GameState. The trade requests call this as they are sent, so they
// carry the planet current at that moment and not the one from when the sheet was built.
int planet_id() {
    return GameState::exists() ? GameState::instance().planet_id() : 0;
}

QString amount_text(double amount, const QString& kind) {
    return UI::fmt_number(amount) + " " + social_kit_rules::res_name(kind);
}

// Returns a widget without a parent and hands its layout out through `layout`. Nothing owns the
// widget until the caller adds it to a layout or passes it on. The cast gives both branches of the
// conditional one type, since the two layout classes don't convert to each other.
QWidget* bare(QBoxLayout*& layout, bool horizontal, double spacing) {
    auto* w = new QWidget;
    layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(w)) : new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    UI::instance().set_spacing(layout, spacing);
    return w;
}

// A chip whose text carries a player's name, shown as plain text.
KitPanel* name_chip(const QString& text, const QColor& tone) {
    // QLabel guesses the text format by default, so a name that looks like markup would be
    // rendered as markup. Setting plain text on each label inside the chip shows the characters as
    // typed.
    KitPanel* chip = UiParts::chip(text, tone);
    for (QLabel* l : chip->findChildren<QLabel*>())
        l->setTextFormat(Qt::PlainText);
    return chip;
}

KitLabel* wrapped(const QString& text, double size, const QColor& colour) {
    KitLabel* l = UI::instance().make_label(text, size, colour);
    l->setWordWrap(true);
    return l;
}

// What the swap and the ranking share while the sheet lives. Widgets are the sheet's; every
// function that reads them runs from a control of the same sheet.
struct Exchange {
    // The pair starts as metal for crystal and changes through `pick` alone. The swap, the rate
    // tile and the ranking read it from here, so they can't disagree about it.
    QString give = "metal", get = "crystal";
    tsr::Federation federation;
    QJsonArray prices;
    // Stock as it was when the sheet was built. It isn't refreshed while the sheet is open, so the
    // slider's limit and the offers' payability stay as they were until the sheet is reopened.
    QHash<QString, double> stock;
    SocialSheets::ResPicker give_picker, get_picker;
    // Stays null when the board has no federation; `sync_swap` takes that as the sign that there
    // is no swap to update.
    StepSlider* slider = nullptr;
    SocialSheets::DealStrip strip;
    KitLabel* amount_value = nullptr;
    KitLabel* rate_line = nullptr;
    KitLabel* footer_deal = nullptr;
    QBoxLayout* rate_tile_slot = nullptr;
    QWidget* rate_tile = nullptr;
    // Stays null when the board lists no offers, and `rank_offers` then returns at once.
    QBoxLayout* offer_list = nullptr;
    struct Card {
        QJsonObject offer;
        QWidget* card = nullptr;
        QWidget* match_chip = nullptr;
    };
    // Keeps the order in which the offers arrived. Ranking moves the widgets in `offer_list` but
    // must leave this list alone, because the ranked indices point into it.
    QList<Card> cards;
};
using ExchangeRef = std::shared_ptr<Exchange>;

// Builds a fresh tile for the current pair on each call instead of changing the old one. A rate of
// 0 or less counts as no price for the pair and shows a dash.
void paint_rate_tile(Exchange& x) {
    const double rate = tsr::exchange_rate(x.prices, x.give, x.get);
    KitPanel* tile =
        rate > 0 ? UiParts::stat_tile(
                       QString::fromUtf8("Börsenkurs"), "1 : " + tsr::two_decimals(rate), UiColors::ACCENT,
                       QString("%1 je %2")
                           .arg(social_kit_rules::res_name(x.get), social_kit_rules::res_name(x.give)))
                 : UiParts::stat_tile(QString::fromUtf8("Börsenkurs"), QString::fromUtf8("–"), UiColors::TEXT,
                                      "noch kein Kurs");
    // The first call appends the tile to the row, so it has to come after the two office tiles are
    // added. Later calls put the new tile in the same place.
    if (x.rate_tile) {
        x.rate_tile_slot->replaceWidget(x.rate_tile, tile);
        x.rate_tile->deleteLater();
    } else {
        x.rate_tile_slot->addWidget(tile, 1);
    }
    x.rate_tile = tile;
}

// Reorders the existing cards for the current pair. Each pass takes one card out of the layout and
// puts it back at its place, so the places before it are already final. With cards A, B, C and the
// order 2, 0, 1, the first pass gives C, A, B and the next two change nothing. No card is rebuilt,
// so an opened partial panel keeps its state.
void rank_offers(Exchange& x) {
    if (!x.offer_list || x.cards.isEmpty()) return;
    QList<QJsonObject> offers;
    for (const Exchange::Card& c : x.cards)
        offers.append(c.offer);
    const QList<int> order = tsr::ranked(offers, x.give, x.get);
    for (int place = 0; place < order.size(); ++place) {
        const Exchange::Card& c = x.cards[order[place]];
        x.offer_list->removeWidget(c.card);
        x.offer_list->insertWidget(place, c.card);
        // The chip needs a score of exactly 3, and own offers don't show it whatever they score.
        const bool chip = !c.offer["mine"].toBool() && tsr::match_score(c.offer, x.give, x.get) == 3;
        c.match_chip->setVisible(chip);
    }
}

// Brings the pickers, slider, strip and texts in line with the current pair and amount. It runs
// after a pick, after a slider change and once when the sheet is complete.
void sync_swap(Exchange& x) {
    if (!x.slider) return;
    x.give_picker.paint(x.give, {});
    x.get_picker.paint(x.get, {});
    // The top is the stock as a whole number, but at least 100, so the range can't turn over. For
    // 2350 in stock the positions run from 0 to 23, and the last one gives 2350, not 2400.
    // `set_amount_range` blocks signals; without that, this call would set off the
    // `amount_changed` handler it may itself be running in.
    x.slider->set_amount_range(100, std::max(ui_format::floor_int(x.stock.value(x.give)), 100), 100);
    // Read after the range is set, because a smaller stock may just have lowered the amount.
    const double amount = x.slider->amount();
    const double gained = tsr::federation_yield(x.federation, x.give, x.get, amount);
    x.strip.set(x.give, amount, x.get, gained);
    x.amount_value->setText(amount_text(amount, x.give));
    SocialSheets::_set_text_colour(x.amount_value, SocialSheets::_trade_tone(x.give));
    QString rate =
        "Kurs der Föderation 1 : " + tsr::two_decimals(tsr::federation_rate(x.federation, x.give, x.get));
    // The price is looked up with the received kind first and then inverted, so that it reads the
    // same way round as the federation rate: a price of 0.5 shows as 1 to 2. Without a positive
    // price this half is left out, which also keeps the division away from zero.
    const double market = social_kit_rules::market_price(x.prices, x.get, x.give);
    if (market > 0) rate += QString::fromUtf8(" · an der Börse 1 : ") + tsr::two_decimals(1 / market);
    x.rate_line->setText(
        rate +
        QString::fromUtf8("\nUnbegrenzt, sofort bezahlt. Lieferung vom Außenposten in 5 bis 60 Minuten."));
    if (x.footer_deal)
        x.footer_deal->setText(
            QString::fromUtf8("%1 → %2").arg(amount_text(amount, x.give), amount_text(gained, x.get)));
}

// Both sides are taken from the result of `tsr::pick`, not just the one touched. The amount
// carries over to the new kind and is held to its stock: 5000 metal becomes 1200 after switching
// to crystal with 1200 in stock. The swap, the tile and the ranking all depend on the pair, so all
// three are refreshed.
void pick(Exchange& x, bool give_side, const QString& kind) {
    const tsr::SearchPair pair = tsr::pick({x.give, x.get}, give_side, kind);
    x.give = pair.give;
    x.get = pair.get;
    sync_swap(x);
    paint_rate_tile(x);
    rank_offers(x);
}

// Builds the federation card and stores in `x` the widgets that change later. The texts of the
// strip and the rate line are left to the first `sync_swap`, which the caller has to run once the
// sheet is put together.
QWidget* swap_card(const ExchangeRef& x) {
    UI& ui = UI::instance();
    KitPanel* card = UiParts::card(UiColors::ACCENT_WARM, true);
    QVBoxLayout* column = card->column();
    ui.set_spacing(column, 8);
    QBoxLayout* top = nullptr;
    QWidget* top_row = bare(top, true, 6);
    top->addWidget(SocialSheets::_trade_one_line(ui.make_title(x->federation.name, 16, UiColors::TEXT), 16),
                   1);
    // The markup is a fraction, so 0.25 shows as 25. `arg` leaves the last percent sign alone
    // because no digit follows it.
    top->addWidget(
        UiParts::chip(QString("Aufschlag %1 %").arg(tsr::round_half_away(x->federation.markup * 100)),
                      UiColors::ACCENT_WARM));
    top->addWidget(UiParts::chip("ab " + UI::fmt_number(x->federation.min_amount), UiColors::TEXT_DIM));
    column->addWidget(top_row);
    if (x->federation.wanted > 0)
        column->addWidget(
            wrapped(QString::fromUtf8("Fahndungsstufe %1: Die Föderation handelt nicht mit Gesuchten. "
                                      "Die Stufe sinkt täglich um eins.")
                        .arg(x->federation.wanted),
                    13, UiColors::DANGER));
    // The handlers hold a plain pointer and so don't keep the shared state alive. Whoever builds
    // the sheet has to hold the `shared_ptr` for as long as these controls can fire.
    Exchange* raw = x.get();
    column->addWidget(ui.make_caption("Ich gebe"));
    // This picker also gets the stock, since its side is the one that pays; the other picker below
    // does without.
    x->give_picker =
        SocialSheets::_trade_res_picker([raw](const QString& k) { pick(*raw, true, k); }, x->stock);
    column->addWidget(x->give_picker.root);
    QBoxLayout* get_head = nullptr;
    QWidget* get_row = bare(get_head, true, 6);
    get_head->addWidget(ui.make_caption("Ich bekomme"));
    get_head->addWidget(new TradeArrow("down", UiColors::ACCENT_WARM, 18, false));
    get_head->addStretch(1);
    column->addWidget(get_row);
    x->get_picker = SocialSheets::_trade_res_picker([raw](const QString& k) { pick(*raw, false, k); });
    column->addWidget(x->get_picker.root);
    x->slider = new StepSlider(100, std::max(ui_format::floor_int(x->stock.value(x->give)), 100), 100);
    // Starts at 1000, or at the top of the range if that is lower: with 700 in stock the slider
    // rests on 700. This comes before `amount_changed` is connected, because `sync_swap` writes to
    // a label and a strip that don't exist yet at this point.
    x->slider->set_amount(1000);
    SocialSheets::AmountRow row =
        SocialSheets::_trade_amount_row("Menge", SocialSheets::_trade_tone(x->give), [raw](double share) {
            SocialSheets::_trade_slider_share(raw->slider, share);
        });
    x->amount_value = row.value;
    column->addWidget(row.root);
    UiParts::tame_slider(x->slider);
    column->addWidget(x->slider);
    QObject::connect(x->slider, &StepSlider::amount_changed, x->slider, [raw](int) { sync_swap(*raw); });
    x->strip = SocialSheets::_trade_deal_strip("Ich gebe", "Ich bekomme");
    column->addWidget(x->strip.root);
    x->rate_line = wrapped({}, 12, UiColors::TEXT_DIM);
    column->addWidget(x->rate_line);
    return card;
}

// `now` comes from the caller, so the cards of one sheet count their remaining time from the same
// moment.
QWidget* order_card(const QJsonObject& order, double now) {
    UI& ui = UI::instance();
    KitPanel* card = UiParts::card(UiColors::ACCENT_WARM, false);
    QBoxLayout* row = nullptr;
    QWidget* line = bare(row, true, 8);
    row->addWidget(new Emblem("fleet", UiColors::ACCENT_WARM, true, 30), 0, Qt::AlignVCenter);
    QBoxLayout* text = nullptr;
    QWidget* text_column = bare(text, false, 2);
    QBoxLayout* deal = nullptr;
    QWidget* deal_row = bare(deal, true, 6);
    deal->addWidget(ui.make_label(amount_text(order["amount"].toDouble(), order["give"].toString()), 14));
    deal->addWidget(new TradeArrow("right", UiColors::ACCENT_WARM, 16, false));
    deal->addWidget(ui.make_label(amount_text(order["gained"].toDouble(), order["get"].toString()), 14,
                                  SocialSheets::_trade_tone(order["get"].toString())));
    deal->addStretch(1);
    text->addWidget(deal_row);
    text->addWidget(
        ui.make_label(tsr::order_time_text(order["deliver_at"].toString(), now), 12, UiColors::TEXT_DIM));
    row->addWidget(text_column, 1);
    card->column()->addWidget(line);
    return card;
}

// Builds one offer as head, deal, tags and buttons. Own offers get a withdraw button, others a
// partial and a full accept. The returned `Card` keeps the offer beside its widget and chip, which
// is what `rank_offers` works on; `reopen` is copied into the handlers that send a request.
Exchange::Card offer_card(const QJsonObject& offer, const QJsonArray& prices,
                          const tsr::Federation& federation, const QHash<QString, double>& stock,
                          std::function<void()> reopen) {
    UI& ui = UI::instance();
    const bool mine = offer["mine"].toBool();
    const QString recipient = offer["recipient"].toString();
    const QString want_kind = offer["want_kind"].toString(), offer_kind = offer["offer_kind"].toString();
    const double want = offer["want_amount"].toDouble(), offered = offer["offer_amount"].toDouble();
    // The kind is checked as well as the amount: for an unknown kind the stock is 0, and an offer
    // wanting 0 of it would pass the first test alone.
    const bool can_pay =
        stock.value(want_kind, 0) >= want && social_kit_rules::TRADE_KINDS.contains(want_kind);
    // A recipient on somebody else's offer is taken to be this player, hence the wording "für
    // dich" below; on an own offer the recipient is named instead.
    const bool direct = !mine && !recipient.isEmpty();
    const bool reserved = offer["reserved"].toBool();
    const QColor tone = mine ? UiColors::ACCENT : UiColors::ACCENT_WARM;
    KitPanel* card = UiParts::card(tone, mine || direct);
    QVBoxLayout* column = card->column();
    ui.set_spacing(column, 6);
    Exchange::Card out;
    out.offer = offer;
    out.card = card;

    QBoxLayout* head = nullptr;
    QWidget* head_row = bare(head, true, 6);
    head->addWidget(
        SocialSheets::_trade_one_line(mine ? ui.make_label("Dein Angebot", 14, UiColors::ACCENT)
                                           : ui.make_label(offer["seller"].toString(), 14, UiColors::TEXT),
                                      14),
        1);
    if (!recipient.isEmpty())
        head->addWidget(name_chip(mine ? "Direkt an " + recipient : QString::fromUtf8("Direkt für dich"),
                                  UiColors::ACCENT_WARM));
    // Created for own offers too, although it stays hidden there, so that `rank_offers` can set
    // its visibility on each card without a null check.
    out.match_chip = UiParts::chip("Passt zur Suche", UiColors::OK);
    out.match_chip->hide();
    head->addWidget(out.match_chip);
    head->addWidget(ui.make_caption(SocialSheets::_trade_age(offer["created_at"].toString())));
    column->addWidget(head_row);

    QBoxLayout* deal = nullptr;
    QWidget* deal_row = bare(deal, true, 6);
    SocialSheets::AmountBlock gives = SocialSheets::_trade_amount_block(mine ? "Du gibst" : "Gibt");
    gives.set(offer_kind, offered, QColor());
    SocialSheets::AmountBlock wants = SocialSheets::_trade_amount_block(mine ? "Du willst" : "Will");
    // Red marks a price this player can't pay. On an own offer the other side pays, so the stock
    // here says nothing about it.
    wants.set(want_kind, want, !mine && !can_pay ? UiColors::DANGER : QColor());
    deal->addWidget(gives.root, 1);
    deal->addWidget(new TradeArrow("right", tone, 22, false), 0, Qt::AlignVCenter);
    deal->addWidget(wants.root, 1);
    column->addWidget(deal_row);

    QBoxLayout* tags = nullptr;
    QWidget* tag_row = bare(tags, true, 6);
    tags->addWidget(
        UiParts::chip("Kurs 1 : " + tsr::two_decimals(offer["ratio"].toDouble()), UiColors::TEXT_DIM));
    // An empty text means there is nothing to compare, and no chip is added.
    const tsr::Line compare = tsr::comparison_chip(offer, prices, federation);
    if (!compare.text.isEmpty()) tags->addWidget(UiParts::chip(compare.text, compare.tone));
    if (!mine && !can_pay)
        tags->addWidget(UiParts::chip("Zu wenig " + social_kit_rules::res_name(want_kind), UiColors::DANGER));
    if (!mine && reserved)
        tags->addWidget(UiParts::chip(QString::fromUtf8("Vergeben · Transport unterwegs"), UiColors::WARN));
    tags->addStretch(1);
    column->addWidget(tag_row);

    QBoxLayout* buttons = nullptr;
    QWidget* button_row = bare(buttons, true, 8);
    const int id = offer["id"].toInt();
    if (mine) {
        KitButton* withdraw = ui.make_button(QString::fromUtf8("Zurückziehen"), UiColors::WARN);
        // The guard turns null if the button is deleted, for example when the sheet is rebuilt
        // while the request is still running; a plain pointer would dangle.
        QPointer<QAbstractButton> guard(withdraw);
        QObject::connect(withdraw, &QAbstractButton::clicked, withdraw, [guard, id, reopen] {
            SocialSheets::_act(
                guard, [id] { return Api::instance().trade_cancel(id); }, reopen,
                {QString::fromUtf8("Angebot zurückgezogen — Rohstoffe wieder im Lager"), true});
        });
        buttons->addWidget(withdraw, 1);
    } else {
        KitButton* part = ui.make_button("Teilmenge", UiColors::ACCENT);
        part->setObjectName("partial");
        // Unlike the full accept, this stays enabled when the whole price is out of reach, because
        // a smaller part may still be payable. A reserved offer blocks both.
        part->setEnabled(!reserved);
        // Taken from the sheet's stock snapshot and fixed for the life of the card; the click
        // handler doesn't read the stock again.
        const double stock_want = stock.value(want_kind, 0);
        // Shared through a pointer because the handler captures by value and isn't mutable, so it
        // couldn't change a plain bool.
        auto opened = std::make_shared<bool>(false);
        QPointer<QWidget> card_guard(card);
        // The first successful click adds the slider, strip and swap button to the card; later
        // clicks do nothing, otherwise a second set would appear below the first.
        QObject::connect(
            part, &QAbstractButton::clicked, part, [card_guard, column, opened, offer, stock_want, reopen] {
                if (*opened || !card_guard) return;
                const QString want_kind = offer["want_kind"].toString();
                const tsr::Partial range = tsr::partial_range(offer["want_amount"].toDouble(), stock_want);
                // Less than one unit can't be paid, so no panel is built. The flag is still false
                // here, and another click shows the notice again.
                if (range.maximum < 1) {
                    notice(QString("Dafür ist kein %1 im Lager").arg(social_kit_rules::res_name(want_kind)),
                           UiColors::DANGER);
                    return;
                }
                *opened = true;
                // The grid counts from 1, so the maximum is often off it. With a maximum of 1250
                // and a step of 100 the slider passes 1, 101 and so on to 1201, and its last
                // position gives 1250. It starts at that maximum.
                auto* slider = new StepSlider(1, range.maximum, range.step);
                slider->set_amount(range.maximum);
                UiParts::tame_slider(slider);
                column->addWidget(slider);
                SocialSheets::DealStrip strip = SocialSheets::_trade_deal_strip("Ich zahle", "Ich bekomme");
                column->addWidget(strip.root);
                // Captures the strip and the offer by value, since both are locals of the click
                // handler and the connection below outlives it.
                const auto sync = [strip, offer, slider] {
                    strip.set(offer["want_kind"].toString(), slider->amount(), offer["offer_kind"].toString(),
                              tsr::partial_get(offer["offer_amount"].toDouble(),
                                               offer["want_amount"].toDouble(), slider->amount()));
                };
                // Fills the strip once by hand, because the starting amount was set before the
                // signal was connected.
                sync();
                QObject::connect(slider, &StepSlider::amount_changed, slider, sync);
                KitButton* swap =
                    UI::instance().make_button("Teilmenge tauschen", UiColors::OK, "ui_confirm");
                swap->setObjectName("partial_swap");
                QPointer<QAbstractButton> guard(swap);
                const int id = offer["id"].toInt();
                QObject::connect(swap, &QAbstractButton::clicked, swap, [guard, slider, id, reopen] {
                    // Read once at the click, so dragging the slider while the request runs
                    // doesn't change what is paid.
                    const qint64 pay = slider->amount();
                    SocialSheets::_act(
                        guard,
                        [id, pay]() -> QCoro::Task<RequestResult> {
                            RequestResult r = co_await Api::instance().trade_accept(id, planet_id(), pay);
                            // The notice is raised here and not through the options given to
                            // `_act`, because its text is made from the reply.
                            if (r.ok) notice(tsr::delivery_text(r.data, WallClock::now()), UiColors::OK);
                            co_return r;
                        },
                        reopen, {{}, true});
                });
                column->addWidget(swap);
                // The card has just grown by three widgets, so the sheet has to be measured again.
                UiParts::sheet_remeasure(card_guard);
            });
        buttons->addWidget(part, 1);
        // A two-tap button with the short question.
        KitButton* accept = ui.make_button("Annehmen", UiColors::OK);
        accept->setObjectName("accept");
        // Accepting in full needs the whole price in stock, whereas the partial button looks at
        // the reservation alone.
        accept->setEnabled(can_pay && !reserved);
        QPointer<QAbstractButton> guard(accept);
        auto armed = std::make_shared<bool>(false);
        // The first click only arms the button and changes its text; the second sends the request.
        // The flag is shared for the same reason as `opened` above, and each card has its own, so
        // arming one offer doesn't arm another.
        QObject::connect(accept, &QAbstractButton::clicked, accept, [guard, armed, id, reopen] {
            if (!guard) return;
            if (!*armed) {
                *armed = true;
                // The cast holds because the guard was made from a KitButton; any other button
                // type put into it would break this line.
                static_cast<KitButton*>(guard.data())->setText("Sicher?");
                return;
            }
            // The full accept passes 0 as the amount, where the partial one passes the units to be
            // paid.
            SocialSheets::_act(guard,
                               [id]() -> QCoro::Task<RequestResult> {
                                   RequestResult r =
                                       co_await Api::instance().trade_accept(id, planet_id(), 0);
                                   if (r.ok)
                                       notice(tsr::delivery_text(r.data, WallClock::now()), UiColors::OK);
                                   co_return r;
                               },
                               reopen, {{}, true, true, true});
        });
        buttons->addWidget(accept, 1);
    }
    column->addWidget(button_row);
    return out;
}

// Puts the price pairs into a fold section whose body is filled by a callback. The callback takes
// copies of the board and the prices, so it doesn't depend on this function's locals still being
// there when it runs.
QWidget* price_list(const QJsonObject& board) {
    const QJsonArray prices = board["prices"].toArray();
    const QString info = prices.isEmpty() ? "noch keine" : QString("%1 Paare").arg(prices.size());
    UiParts::FoldSection fold = UiParts::fold_section(
        QString::fromUtf8("Börsenkurse"), info, false,
        [board, prices](QWidget* body) {
            UI& ui = UI::instance();
            auto* column = static_cast<QVBoxLayout*>(body->layout());
            // A board without these two values is described with 5000 units and 7 days.
            column->addWidget(
                wrapped(QString::fromUtf8("Schnitt aus Abschlüssen ab %1 Einheiten in den letzten %2 Tagen, "
                                          "nach Menge gewichtet.")
                            .arg(UI::fmt_number(board["min_volume"].toDouble(5000)))
                            .arg(board["window_days"].toInt(7)),
                        12, UiColors::TEXT_DIM));
            for (const QJsonValue& v : prices) {
                // Entries that aren't objects have no fields to show and are passed over.
                if (!v.isObject()) continue;
                KitPanel* card = UiParts::card(UiColors::ACCENT_WARM, false);
                QBoxLayout* row = nullptr;
                QWidget* line = bare(row, true, 6);
                row->addWidget(
                    ui.make_label("1 " + social_kit_rules::res_name(v["offer_kind"].toString()), 14));
                row->addWidget(new TradeArrow("right", UiColors::ACCENT_WARM, 16, false));
                row->addWidget(ui.make_label(tsr::two_decimals(v["price"].toDouble()) + " " +
                                                 social_kit_rules::res_name(v["want_kind"].toString()),
                                             14, SocialSheets::_trade_tone(v["want_kind"].toString())));
                row->addStretch(1);
                card->column()->addWidget(line);
                card->column()->addWidget(ui.make_caption(QString::fromUtf8("%1 Volumen · %2 Abschlüsse")
                                                              .arg(UI::fmt_number(v["volume"].toDouble()))
                                                              .arg(v["trades"].toInt())));
                column->addWidget(card);
            }
        },
        UiColors::ACCENT_WARM);
    return fold.root;
}
} // namespace

// Fetches first and builds afterwards: nothing is put on the host until the replies are in. The
// host can be deleted during each `co_await`, so it is held by a QPointer and checked after each
// one. Then the shared state is filled, the sections are added from top to bottom, and the frame
// is opened last.
QCoro::Task<> SocialSheets::open_trade(QWidget* host) {
    QPointer<QWidget> guard(host);
    const RequestResult reply = co_await Api::instance().trade();
    if (!_fetched(reply, guard)) co_return;
    // A reply that isn't an object becomes an empty board. Its counts then read as 0, which leads
    // to the note about the missing office and the empty offer list.
    const QJsonObject board = reply.data.isObject() ? reply.data.toObject() : QJsonObject{};
    const int office = board["office_level"].toInt(), allowed = board["max_offers"].toInt(),
              mine = board["my_offers"].toInt();
    // The same condition decides further down whether the offer form is built, so the two have to
    // stay in step; otherwise the form would open without its member names.
    const bool can_offer = office > 0 && mine < allowed;
    QStringList members;
    // The members are used by the offer form alone, so the second request is saved when no form
    // can be shown. If it fails, the list stays empty and the sheet opens anyway.
    if (can_offer) {
        const RequestResult alliance = co_await Api::instance().alliance();
        if (!guard) co_return;
        if (alliance.ok)
            for (const QJsonValue& m : alliance.data["members"].toArray()) {
                const QString name = m["username"].toString();
                // The player's own name is left out, as an offer can't sensibly be directed at
                // oneself.
                if (!name.isEmpty() && name != Api::instance().username) members.append(name);
            }
    }

    UI& ui = UI::instance();
    SheetFrame f = _frame(guard, [](QWidget* h) { open_trade(h); });
    QVBoxLayout* column = f.column;
    auto x = std::make_shared<Exchange>();
    x->federation = tsr::federation_of(board);
    x->prices = board["prices"].toArray();
    // One snapshot serves the slider and all offer cards, so they judge by the same stock.
    x->stock = stock_snapshot();

    column->addWidget(
        UiParts::sheet_head(QString::fromUtf8("Handelsbörse"),
                            QString::fromUtf8("Mit der Föderation tauschen oder mit Spielern handeln."),
                            "trade", UiColors::ACCENT_WARM));
    column->addWidget(_trade_tabs(guard, f.holder, 0));

    QBoxLayout* tiles = nullptr;
    QWidget* tile_row = bare(tiles, true, 8);
    tiles->addWidget(
        office > 0
            ? UiParts::stat_tile("Handelskontor", QString("Stufe %1").arg(office), UiColors::ACCENT_WARM)
            : UiParts::stat_tile("Handelskontor", QString::fromUtf8("–"), UiColors::TEXT_DIM, "nicht gebaut"),
        1);
    tiles->addWidget(office > 0
                         ? UiParts::stat_tile("Eigene Angebote", QString("%1/%2").arg(mine).arg(allowed),
                                              mine < allowed ? UiColors::ACCENT : UiColors::WARN)
                         : UiParts::stat_tile("Eigene Angebote", QString::fromUtf8("–"), UiColors::TEXT_DIM,
                                              "erst mit Kontor"),
                     1);
    // Set after the two office tiles so that the rate tile becomes the third. This first call
    // shows the default pair, as nothing has been picked yet.
    x->rate_tile_slot = tiles;
    paint_rate_tile(*x);
    column->addWidget(tile_row);

    QWidget* footer = nullptr;
    // Without a federation there is no swap card and no footer: the slider and `footer` stay null,
    // and the ranking keeps using the default pair.
    if (x->federation.present) {
        column->addWidget(swap_card(x));
        const QJsonArray orders = x->federation.orders;
        QList<QJsonObject> order_list = tsr::objects_of(orders);
        if (!orders.isEmpty()) {
            column->addWidget(
                UiParts::section(QString::fromUtf8("Unterwegs von der Föderation · %1").arg(orders.size())));
            const double now = WallClock::now();
            for (const QJsonObject& o : order_list)
                column->addWidget(order_card(o, now));
        }
        QBoxLayout* bar = nullptr;
        footer = bare(bar, true, 10);
        QBoxLayout* words = nullptr;
        QWidget* word_column = bare(words, false, 2);
        words->addWidget(ui.make_caption("Mit der Föderation"));
        // One line whose text changes with the swap (the kit's one-line labels keep their first text).
        x->footer_deal = ui.make_label({}, 14, UiColors::TEXT);
        x->footer_deal->setWordWrap(false);
        // Ignored makes the layout disregard the width of the text, so a long deal can't push the
        // swap button out of the bar.
        x->footer_deal->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        words->addWidget(x->footer_deal);
        bar->addWidget(word_column, 1);
        KitButton* swap = ui.make_button("Tauschen", UiColors::ACCENT_WARM, "ui_confirm");
        swap->setObjectName("federation_swap");
        QPointer<QAbstractButton> swap_guard(swap);
        Exchange* raw = x.get();
        QObject::connect(swap, &QAbstractButton::clicked, swap, [swap_guard, raw, reopen = f.reopen] {
            // The pair and the amount are copied at the click, so a later pick or drag doesn't
            // alter the order being sent.
            const QString give = raw->give, get = raw->get;
            const qint64 amount = raw->slider->amount();
            _act(swap_guard,
                 [give, get, amount]() -> QCoro::Task<RequestResult> {
                     RequestResult r =
                         co_await Api::instance().federation_trade(give, get, amount, planet_id());
                     if (r.ok) {
                         const QJsonObject d = r.data.toObject(), post = d["outpost"].toObject();
                         // Held at 0, so a delivery time already past by three seconds shows a
                         // duration of 0 and not a negative one.
                         const double left =
                             std::max(0.0, UI::parse_time(d["deliver_at"].toString()) - WallClock::now());
                         notice(QString::fromUtf8("Bestellt: %1 — Lieferung vom Außenposten [%2:%3:%4] in %5")
                                    .arg(amount_text(d["gained"].toDouble(), d["get"].toString()))
                                    .arg(post["galaxy"].toInt())
                                    .arg(post["system"].toInt())
                                    .arg(post["position"].toInt())
                                    .arg(UI::fmt_duration(left)),
                                UiColors::OK);
                     }
                     co_return r;
                 },
                 reopen, {{}, true});
        });
        bar->addWidget(swap);
    }

    // Own-offer area.
    std::function<void(bool)> open_form;
    // One of three things appears here: a note without an office, a note at the limit, or the
    // folded form. The office is tested first because a board without one may also report 0 of 0
    // offers, which would otherwise read as a reached limit.
    if (office <= 0) {
        column->addWidget(_trade_note_card("trade",
                                           "Ohne Handelskontor kannst du nur zusehen. Bau es auf der Basis: "
                                           "Jede Stufe erlaubt zwei eigene Angebote."));
    } else if (mine >= allowed) {
        column->addWidget(_trade_note_card(
            "trade", QString("Angebotslimit erreicht (%1/%2). Kontor ausbauen schafft Platz.")
                         .arg(mine)
                         .arg(allowed)));
    } else {
        // The header counts the free places: with 1 of 4 used it says 3 of 4.
        UiParts::FoldSection fold = UiParts::fold_section(
            "Eigenes Angebot erstellen", QString("%1 von %2 frei").arg(allowed - mine).arg(allowed), false,
            [members, reopen = f.reopen](QWidget* body) {
                KitPanel* card = UiParts::card(UiColors::ACCENT_WARM, false);
                _fill_offer_form(card->column(), reopen, members);
                static_cast<QVBoxLayout*>(body->layout())->addWidget(card);
            },
            UiColors::ACCENT_WARM);
        column->addWidget(fold.root);
        // Kept so that the button in the empty offer list can unfold this form. In the two note
        // cases it stays empty.
        open_form = fold.set_open;
    }

    column->addWidget(price_list(board));

    const QList<QJsonObject> offers = tsr::objects_of(board["offers"]);
    column->addWidget(UiParts::section(
        offers.isEmpty() ? QString("Angebote von Spielern")
                         : QString::fromUtf8("Angebote von Spielern · %1").arg(offers.size())));
    if (offers.isEmpty()) {
        KitButton* create = nullptr;
        // The button exists only when there is a form to unfold; otherwise a null pointer is
        // passed on and the empty state has no action.
        if (open_form) {
            create = ui.make_button("Angebot erstellen", UiColors::ACCENT_WARM);
            QObject::connect(create, &QAbstractButton::clicked, create, [open_form] { open_form(true); });
        }
        column->addWidget(
            _trade_empty_state("trade", "Keine offenen Angebote",
                               QString::fromUtf8("Die Föderation tauscht jederzeit. Günstiger wird es, "
                                                 "wenn Spieler untereinander handeln."),
                               create));
    } else {
        // The list gets its own widget and layout, so a place in the ranking equals the index in
        // the layout. Other widgets added to it would shift the cards.
        QBoxLayout* list = nullptr;
        QWidget* list_widget = bare(list, false, 8);
        x->offer_list = list;
        for (const QJsonObject& o : offers) {
            Exchange::Card c = offer_card(o, x->prices, x->federation, x->stock, f.reopen);
            list->addWidget(c.card);
            x->cards.append(c);
        }
        column->addWidget(list_widget);
        // Runs once all cards are in, because the ranking compares the whole list.
        rank_offers(*x);
    }
    // First fill of the swap. It comes this late because it also writes the footer text, and it
    // does nothing without a federation.
    sync_swap(*x);
    // The sheet's controls reach the shared state through raw pointers; it lives with the column.
    QObject::connect(f.content, &QObject::destroyed, f.content, [x] {});
    _open(guard, f, footer);
}
