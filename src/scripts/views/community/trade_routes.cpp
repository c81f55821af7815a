// The routes sheet "Handelsrouten" with its new-route form, and the history sheet
// "Handelshistorie": the other two trade tabs.
#include "api.h"
#include "game_state.h"
#include "kit_openers.h"
#include "social_sheets.h"
#include "step_slider.h"
#include "trade_arrow.h"
#include "trade_sheet_rules.h"
#include "ui.h"
#include "ui_parts.h"
#include "wall_clock.h"

#include <QBoxLayout>
#include <memory>

namespace tsr = trade_sheet_rules;

namespace {
// The layout is installed on w, which then owns it. The cast gives both branches of the choice one
// common pointer type. Margins are zero, so nested rows line up with their card.
QBoxLayout* bare_layout(QWidget* w, bool horizontal, double spacing) {
    QBoxLayout* l = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(w)) : new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    UI::instance().set_spacing(l, spacing);
    return l;
}

// Builds one card from the route's JSON. An absent field reads as an empty text, 0 or false, so a
// card with gaps still appears; without "active" it counts as paused. now comes from the caller,
// so the cards of a sheet count from the same moment.
QWidget* route_card(const QJsonObject& r, double now, std::function<void()> reopen) {
    UI& ui = UI::instance();
    const bool active = r["active"].toBool();
    KitPanel* card = UiParts::card(UiColors::ACCENT_WARM, false);
    QVBoxLayout* column = card->column();
    ui.set_spacing(column, 6);
    auto* head_widget = new QWidget;
    QBoxLayout* head = bare_layout(head_widget, true, 8);
    head->addWidget(new Emblem("fleet", active ? UiColors::ACCENT_WARM : UiColors::TEXT_DIM, active, 30), 0,
                    Qt::AlignTop);
    const QString owner = r["to_owner"].toString();
    // The names are filled by a single arg call, which replaces the markers in one pass; with
    // chained calls a planet named "%2" would be replaced in turn. The owner is added in brackets
    // when present, as in "Alpha → Beta (Name)".
    KitLabel* title = ui.make_label(QString::fromUtf8("%1 → %2%3")
                                        .arg(r["from_name"].toString(), r["to_name"].toString(),
                                             owner.isEmpty() ? QString() : " (" + owner + ")"),
                                    14, active ? UiColors::TEXT : UiColors::TEXT_DIM);
    title->setTextFormat(Qt::PlainText); // planet and player names
    title->setWordWrap(true);
    head->addWidget(title, 1);
    column->addWidget(head_widget);
    column->addWidget(UiParts::cost_row(r["amount"].toObject(), false));
    auto* tag_widget = new QWidget;
    QBoxLayout* tags = bare_layout(tag_widget, true, 6);
    tags->addWidget(UiParts::chip(QString("alle %1 h").arg(r["interval_hours"].toInt()), UiColors::TEXT_DIM));
    // The wait is next_run_at minus now, held at zero from below: a run due 30 seconds ago gives 0
    // and not -30. The text is written once and does not count down while the sheet is open.
    if (active)
        tags->addWidget(UiParts::chip(
            QString::fromUtf8("nächste in %1")
                .arg(UI::fmt_duration(std::max(0.0, UI::parse_time(r["next_run_at"].toString()) - now))),
            UiColors::ACCENT));
    else
        tags->addWidget(UiParts::chip("pausiert", UiColors::WARN));
    tags->addWidget(UiParts::chip(QString("%1 geliefert").arg(r["delivered"].toInt()), UiColors::OK));
    if (r["missed"].toInt() > 0)
        tags->addWidget(UiParts::chip(QString("%1 ausgefallen").arg(r["missed"].toInt()), UiColors::WARN));
    if (r["fee"].toDouble() > 0)
        tags->addWidget(UiParts::chip(QString("Gebühr %1 Deuterium").arg(UI::fmt_number(r["fee"].toDouble())),
                                      UiColors::TEXT_DIM));
    tags->addStretch(1);
    column->addWidget(tag_widget);

    auto* button_widget = new QWidget;
    QBoxLayout* buttons = bare_layout(button_widget, true, 8);
    const int id = r["id"].toInt();
    KitButton* toggle =
        ui.make_button(active ? "Pausieren" : "Aktivieren", active ? UiColors::WARN : UiColors::OK);
    toggle->setObjectName("toggle");
    QPointer<QAbstractButton> toggle_guard(toggle);
    // Asks for the opposite of the state the card was built with; active is a copy, so a card
    // showing a running route sends false.
    QObject::connect(toggle, &QAbstractButton::clicked, toggle, [toggle_guard, id, active, reopen] {
        SocialSheets::_act(toggle_guard,
                           [id, active] { return Api::instance().trade_route_toggle(id, !active); }, reopen,
                           {});
    });
    buttons->addWidget(toggle, 1);
    // The delete handler needs its own button, which does not exist until _confirm_button returns.
    // The handler therefore holds this shared slot, which is filled right after the call. The slot
    // is a weak pointer, so it does not keep the button alive and reads null once it is gone.
    auto holder = std::make_shared<QPointer<QAbstractButton>>();
    KitButton* remove =
        SocialSheets::_confirm_button(QString::fromUtf8("Löschen"), UiColors::DANGER, [holder, id, reopen] {
            SocialSheets::_act(*holder, [id] { return Api::instance().trade_route_delete(id); }, reopen,
                               {QString::fromUtf8("Route gelöscht"), false, true, false, false});
        });
    *holder = remove;
    buttons->addWidget(remove, 1);
    column->addWidget(button_widget);
    return card;
}
} // namespace

// Adds the form card to column but returns the create button unplaced; the caller has to put it
// somewhere, and the routes sheet hands it to _open as the footer.
QWidget* SocialSheets::_fill_route_form(QVBoxLayout* column, std::function<void()> reopen) {
    UI& ui = UI::instance();
    struct Form {
        int from = 0, to = 0;
        QList<QPair<int, KitButton*>> from_buttons, to_buttons;
        StepSlider* loads[3] = {};
        StepSlider* interval = nullptr;
    };
    auto form = std::make_shared<Form>();
    QList<QPair<int, QString>> planets;
    if (GameState::exists()) {
        const GameState& gs = GameState::instance();
        form->from = gs.planet_id();
        for (const QJsonValue& p : gs.planets) {
            if (!p.isObject()) continue;
            planets.append({p["id"].toInt(), p["name"].toString("Planet")});
            // The start is the current planet and the target the first other one in the list: with
            // planets 7, 9 and 12 and 9 current, the form opens as 9 to 7. With no other planet
            // the target stays 0.
            if (!form->to && p["id"].toInt() != form->from) form->to = p["id"].toInt();
        }
    }
    KitPanel* card = UiParts::card(UiColors::ACCENT_WARM, false);
    QVBoxLayout* c = card->column();
    ui.set_spacing(c, 8);
    // This otherwise empty handler holds the shared state until the card is destroyed; without it
    // the form would end with this function while f is still in use.
    QObject::connect(card, &QObject::destroyed, card, [form] {});
    Form* f = form.get();
    // Reads the lists and ids through f at the time of the call, so the copy inside a button
    // handler also sees buttons added after it.
    const auto paint = [f] {
        for (const auto& [id, b] : f->from_buttons)
            _trade_paint_choice(b, id == f->from, UiColors::ACCENT_WARM);
        for (const auto& [id, b] : f->to_buttons)
            _trade_paint_choice(b, id == f->to, UiColors::ACCENT_WARM);
    };
    // Builds the start row or the target row; source picks the id that a tap writes and the list
    // that the buttons join. Locals are captured by reference, which holds because the calls stay
    // within this function; the tap handlers take copies.
    const auto planet_row = [&](bool source) {
        auto* w = new QWidget;
        QBoxLayout* row = bare_layout(w, true, 6);
        for (const auto& [id, name] : planets) {
            KitButton* b = ui.make_button(name, UiColors::ACCENT_WARM);
            QObject::connect(b, &QAbstractButton::clicked, b, [f, id, source, paint] {
                (source ? f->from : f->to) = id;
                paint();
            });
            (source ? f->from_buttons : f->to_buttons).append({id, b});
            row->addWidget(b);
        }
        row->addStretch(1);
        return w;
    };
    c->addWidget(ui.make_caption("Von Kolonie"));
    c->addWidget(planet_row(true));
    c->addWidget(new TradeArrow("down", UiColors::ACCENT_WARM, 18, false), 0, Qt::AlignHCenter);
    c->addWidget(ui.make_caption("Nach Kolonie"));
    c->addWidget(planet_row(false));
    paint();
    c->addWidget(ui.make_caption("Ladung je Lieferung"));
    // The index is the link to the request: the create handler reads loads 0, 1 and 2 as metal,
    // crystal and deuterium, so the order of _TRADE_KINDS has to match.
    for (int k = 0; k < 3; ++k) {
        const QString kind = _TRADE_KINDS[k];
        auto* w = new QWidget;
        QBoxLayout* row = bare_layout(w, true, 8);
        row->addWidget(UiParts::res_icon(kind, 20));
        auto* slider = new StepSlider(0, 50000, 100);
        slider->setObjectName("load_" + kind);
        UiParts::tame_slider(slider);
        row->addWidget(slider, 1);
        KitLabel* value = ui.make_label("0", 13, _trade_tone(kind));
        value->setMinimumWidth(60);
        row->addWidget(value);
        QObject::connect(slider, &StepSlider::amount_changed, value,
                         [value](int amount) { value->setText(UI::fmt_number(amount)); });
        f->loads[k] = slider;
        c->addWidget(w);
    }
    auto* interval_widget = new QWidget;
    QBoxLayout* interval_row = bare_layout(interval_widget, true, 8);
    interval_row->addWidget(ui.make_caption("Takt"));
    f->interval = new StepSlider(1, 48, 1);
    f->interval->setObjectName("interval");
    // Set before the handler below is connected, so the label's first text "alle 6 h" is written
    // by hand and has to change with this number.
    f->interval->set_amount(6);
    UiParts::tame_slider(f->interval);
    interval_row->addWidget(f->interval, 1);
    KitLabel* every = ui.make_label("alle 6 h", 13, UiColors::TEXT);
    interval_row->addWidget(every);
    QObject::connect(f->interval, &StepSlider::amount_changed, every,
                     [every](int h) { every->setText(QString("alle %1 h").arg(h)); });
    c->addWidget(interval_widget);
    KitLabel* fee =
        ui.make_label(QString::fromUtf8("Gebühr je Lieferung: 0,5 % des Warenwerts in Deuterium, wächst mit"
                                        " der Entfernung. Ist die Quelle leer, fällt die Lieferung aus."),
                      11, UiColors::TEXT_DIM);
    fee->setWordWrap(true);
    c->addWidget(fee);
    column->addWidget(card);

    KitButton* create = ui.make_button("Route einrichten", UiColors::ACCENT_WARM, "ui_confirm");
    create->setObjectName("create_route");
    QPointer<QAbstractButton> guard(create);
    // The amounts are read at the tap, not while sliding, and copied as plain numbers into the
    // request, which then no longer needs the form.
    QObject::connect(create, &QAbstractButton::clicked, create, [guard, f, reopen] {
        const int from = f->from, to = f->to, hours = f->interval->amount();
        const qint64 metal = f->loads[0]->amount(), crystal = f->loads[1]->amount(),
                     deut = f->loads[2]->amount();
        _act(guard, [=] { return Api::instance().trade_route_create(from, to, metal, crystal, deut, hours); },
             reopen, {"Handelsroute eingerichtet"});
    });
    return create;
}

// Loads the routes, then builds the sheet. The host may be destroyed during the wait, so it is
// used through the guard afterwards and not through the raw pointer.
QCoro::Task<> SocialSheets::open_trade_routes(QWidget* host) {
    QPointer<QWidget> guard(host);
    const RequestResult reply = co_await Api::instance().trade_routes();
    if (!_fetched(reply, guard)) co_return;
    // A reply that is not an object becomes an empty one, so the level and the limit read as 0 and
    // the list below as empty.
    const QJsonObject view = reply.data.isObject() ? reply.data.toObject() : QJsonObject{};
    const int office = view["office_level"].toInt(), max_routes = view["max_routes"].toInt();
    const QJsonValue list = view["routes"].isArray() ? view["routes"] : QJsonValue(QJsonArray{});
    const tsr::RouteSums sums = tsr::route_sums(list);
    const int planets = GameState::exists() ? int(tsr::objects_of(GameState::instance().planets).size()) : 0;
    // An empty text in blocker is the signal that a new route may be set up; it decides between
    // form and note further down.
    const tsr::Line blocker = tsr::route_blocker(office, sums.routes, max_routes, planets);

    SheetFrame f = _frame(guard, [](QWidget* h) { open_trade_routes(h); });
    QVBoxLayout* column = f.column;
    column->addWidget(UiParts::sheet_head("Handelsrouten",
                                          "Wiederkehrende Lieferungen von Kolonie zu Kolonie.", "fleet",
                                          UiColors::ACCENT_WARM));
    column->addWidget(_trade_tabs(guard, f.holder, 1));
    auto* tile_widget = new QWidget;
    QBoxLayout* tiles = bare_layout(tile_widget, true, 8);
    tiles->addWidget(UiParts::stat_tile("Routen", QString("%1/%2").arg(sums.routes).arg(max_routes),
                                        sums.routes < max_routes ? UiColors::ACCENT_WARM : UiColors::WARN),
                     1);
    tiles->addWidget(UiParts::stat_tile("Aktiv", QString::number(sums.active),
                                        sums.active > 0 ? UiColors::OK : UiColors::TEXT_DIM),
                     1);
    tiles->addWidget(
        UiParts::stat_tile("Geliefert", QString::number(sums.delivered), UiColors::TEXT,
                           sums.missed > 0 ? QString("%1 ausgefallen").arg(sums.missed) : QString()),
        1);
    column->addWidget(tile_widget);
    const QList<QJsonObject> routes = tsr::objects_of(list);
    // With no routes the reason for a block takes the place of the usual hint, so the note card
    // below is limited to sheets with routes and the reason does not appear twice.
    if (sums.routes == 0)
        column->addWidget(_trade_empty_state(
            "fleet", "Noch keine Route",
            blocker.text.isEmpty()
                ? "Eine Route liefert im festen Takt Rohstoffe von einer Kolonie zur anderen."
                : blocker.text));
    const double now = WallClock::now();
    for (const QJsonObject& r : routes)
        column->addWidget(route_card(r, now, f.reopen));
    // Stays null when the form is not built; the sheet then opens without the create button.
    QWidget* footer = nullptr;
    if (!blocker.text.isEmpty()) {
        if (sums.routes > 0) column->addWidget(_trade_note_card("fleet", blocker.text, blocker.tone));
    } else {
        column->addWidget(UiParts::section("Neue Route"));
        footer = _fill_route_form(column, f.reopen);
    }
    _open(guard, f, footer);
}

QCoro::Task<> SocialSheets::open_trade_history(QWidget* host) {
    QPointer<QWidget> guard(host);
    const RequestResult reply = co_await Api::instance().trade_history(50);
    if (!_fetched(reply, guard)) co_return;
    const QList<QJsonObject> trades =
        reply.data.isObject() ? tsr::objects_of(reply.data["trades"]) : QList<QJsonObject>{};
    UI& ui = UI::instance();
    SheetFrame f = _frame(guard, {}, 8);
    QVBoxLayout* column = f.column;
    column->addWidget(UiParts::sheet_head(
        "Handelshistorie", QString::fromUtf8("Die jüngsten Abschlüsse an der Börse, eigene hervorgehoben."),
        "trade", UiColors::ACCENT_WARM));
    column->addWidget(_trade_tabs(guard, f.holder, 2));
    if (trades.isEmpty()) {
        KitButton* to_exchange = ui.make_button(QString::fromUtf8("Zur Börse"), UiColors::ACCENT_WARM);
        // The holder is copied into the handler because f ends with the coroutine. The sheet is
        // freed first; then host and opener are tested before the exchange is opened.
        QObject::connect(to_exchange, &QAbstractButton::clicked, to_exchange, [guard, holder = f.holder] {
            _free(holder);
            if (guard && kit_openers().open_trade) kit_openers().open_trade(guard);
        });
        column->addWidget(_trade_empty_state(
            "trade", QString::fromUtf8("Noch keine Abschlüsse"),
            QString::fromUtf8("Sobald ein Angebot angenommen wird, steht der Handel hier."), to_exchange));
    } else {
        column->addWidget(UiParts::section(QString::fromUtf8("Abschlüsse · %1").arg(trades.size())));
    }
    const QString me = Api::instance().username;
    for (const QJsonObject& t : trades) {
        // One flag drives three marks: the style of the card, the colour of the names and the
        // extra chip.
        const bool own = tsr::own_deal(t, me);
        KitPanel* card = UiParts::card(UiColors::ACCENT_WARM, own);
        QVBoxLayout* c = card->column();
        ui.set_spacing(c, 6);
        auto* head_widget = new QWidget;
        QBoxLayout* head = bare_layout(head_widget, true, 6);
        // Stretch 1 gives the names the room that chip and age leave over; since the label ignores
        // its width hint, long names are shortened and do not push the others out.
        head->addWidget(_trade_one_line(ui.make_label(QString::fromUtf8("%1 → %2").arg(t["seller"].toString(),
                                                                                       t["buyer"].toString()),
                                                      14, own ? UiColors::TEXT : QColor(0x9a, 0xa8, 0xc8)),
                                        14),
                        1);
        if (own) head->addWidget(UiParts::chip("Dein Handel", UiColors::ACCENT_WARM));
        head->addWidget(ui.make_caption(_trade_age(t["executed_at"].toString())));
        c->addWidget(head_widget);
        auto* deal_widget = new QWidget;
        QBoxLayout* deal = bare_layout(deal_widget, true, 6);
        // Told from the side of the first name: the seller gave the offered kind and got the
        // wanted one. The default colour passed to set selects the tone of each resource.
        AmountBlock gave = _trade_amount_block("Gab");
        gave.set(t["offer_kind"].toString(), t["offer_amount"].toDouble(), QColor());
        AmountBlock got = _trade_amount_block("Bekam");
        got.set(t["want_kind"].toString(), t["want_amount"].toDouble(), QColor());
        deal->addWidget(gave.root, 1);
        deal->addWidget(new TradeArrow("right", UiColors::ACCENT_WARM, 22, false), 0, Qt::AlignVCenter);
        deal->addWidget(got.root, 1);
        deal->addWidget(
            UiParts::chip("Kurs 1 : " + tsr::two_decimals(t["ratio"].toDouble()), UiColors::TEXT_DIM), 0,
            Qt::AlignVCenter);
        c->addWidget(deal_widget);
        column->addWidget(card);
    }
    _open(guard, f);
}
