// The missions board "Einsatzkarte": the day's count and cap, the milestone chests, and a card per
// nest target with its claim, the attack planning (the board's own send-fleet host) and the
// battle simulation with its result sheet.
#include "api.h"
#include "flow_layout.h"
#include "game_state.h"
#include "kit_layout.h"
#include "missions_board_rules.h"
#include "social_sheets.h"
#include "ui.h"
#include "ui_parts.h"
#include "wall_clock.h"

#include <QBoxLayout>

namespace mbr = missions_board_rules;

namespace {
// Without a game state there is nowhere to show the text, and it is dropped without an error.
void notice(const QString& text, const QColor& colour) {
    if (GameState::exists()) GameState::instance().notice(text, colour);
}

KitLabel* wrapped(const QString& text, double size, const QColor& colour) {
    KitLabel* l = UI::instance().make_label(text, size, colour);
    l->setWordWrap(true);
    return l;
}

// Serves chests and targets alike, since both carry `reward_name`. A missing or empty name gives
// "Belohnung erhalten!".
QString caption_of(const QJsonObject& thing) {
    const QString name = thing.value("reward_name").toString();
    return QString("%1 erhalten!").arg(name.isEmpty() ? QString("Belohnung") : name);
}

// A claim: disables its button, expects the inventory grant, and on success plays the reward
// flight on the host and opens the board anew; a failure enables the button again.
void claim(QPointer<QAbstractButton> button, QPointer<QWidget> host, SocialSheets::SheetHolder holder,
           std::function<QCoro::Task<RequestResult>()> send, QString kind, QString caption) {
    // Disabled before the request goes out, so a second click cannot send the same claim again
    // while the first is pending.
    if (button) button->setEnabled(false);
    if (GameState::exists()) GameState::instance().expect_inventory_grant();
    // The lambda captures nothing and takes all it needs as parameters. A coroutine keeps copies
    // of its parameters in its frame, while captures would live in this temporary lambda, which is
    // destroyed at the end of the statement, long before the reply arrives.
    [](QPointer<QAbstractButton> button, QPointer<QWidget> host, SocialSheets::SheetHolder holder,
       std::function<QCoro::Task<RequestResult>()> send, QString kind, QString caption) -> QCoro::Task<> {
        // The sheet or the host may be destroyed during this wait, which is why button and host
        // are held as QPointers and tested again below.
        const RequestResult r = co_await send();
        if (!r.ok) {
            notice(r.error, UiColors::DANGER);
            if (button) button->setEnabled(true);
            co_return;
        }
        // The claim has succeeded by now; without a host there is just nothing left to show it on.
        if (!host) co_return;
        UiParts::reward_fly(host, kind, caption);
        // The old board goes before the new one is requested, so two boards do not lie on top of
        // each other. The reward flight above runs on the host and not on the sheet being closed.
        SocialSheets::_free(holder);
        // Fetches the board again, so the day's points, chests and cards come from the server's
        // new state and are not patched here.
        SocialSheets::open_missions(host);
    }(button, host, holder, std::move(send), kind, caption);
}

// Builds the points row, the optional hourly yield and one button per milestone. `open_missions`
// calls it when at least one milestone is an object, so the button row is not empty.
QWidget* chest_panel(const QJsonObject& view, QPointer<QWidget> host, SocialSheets::SheetHolder holder) {
    UI& ui = UI::instance();
    KitPanel* panel = UiParts::card(UiColors::ENERGY, false);
    QVBoxLayout* c = panel->column();
    ui.set_spacing(c, 6);
    c->addWidget(
        SocialSheets::_row("Tagespunkte", QString::number(view["points"].toInt()), UiColors::ENERGY));
    c->addWidget(wrapped(QString::fromUtf8("Zählt Tagesaufträge und geräumte Einsatzziele zusammen."), 12,
                         UiColors::TEXT_DIM));
    // The explanation and the hourly line belong together: without a yield object neither is
    // shown.
    if (view["yield"].isObject()) {
        c->addWidget(wrapped(QString::fromUtf8("Die Kisten zahlen in Stunden deiner Förderung."), 12,
                             UiColors::TEXT_DIM));
        c->addWidget(UiParts::res_line("Eine Stunde heute:", view["yield"].toObject()));
    }
    auto* chests = new QWidget;
    auto* flow = new FlowLayout(chests, 6, 6);
    for (const QJsonValue& v : view["milestones"].toArray()) {
        if (!v.isObject()) continue;
        const QJsonObject chest = v.toObject();
        // The rules decide text, colour and whether the chest can be clicked. Taken and unreached
        // chests stay visible but disabled, and a disabled button emits no `clicked`.
        const mbr::ChestLook look = mbr::chest_look(chest);
        KitButton* b = ui.make_button(look.text, look.tone);
        ui.set_font_size(b, 12);
        b->setEnabled(look.enabled);
        b->setObjectName(QString("chest_%1").arg(chest["at"].toInt()));
        QPointer<QAbstractButton> guard(b);
        const int at = chest["at"].toInt();
        // The button is the context object, so the connection ends with it. The chest and its
        // threshold are captured by value because the click comes long after `view` has gone out
        // of scope.
        QObject::connect(b, &QAbstractButton::clicked, b, [guard, host, holder, chest, at] {
            claim(
                guard, host, holder, [at] { return Api::instance().milestone_claim(at); },
                chest["reward_kind"].toString(), caption_of(chest));
        });
        flow->addWidget(b);
    }
    c->addWidget(chests);
    return panel;
}

// One card in three parts: the head with level and coordinates, the body, and a foot chosen by
// `foot_of`. `cap_reached` and `now` belong to the whole board and are the same for each card.
QWidget* target_card(const QJsonObject& t, bool cap_reached, double now, QPointer<QWidget> host,
                     SocialSheets::SheetHolder holder) {
    UI& ui = UI::instance();
    const bool gone = t["gone"].toBool();
    const QJsonObject threat = t["threat"].toObject();
    KitPanel* card = UiParts::card(UiColors::ACCENT, false);
    QVBoxLayout* c = card->column();
    ui.set_spacing(c, 6);
    auto* head_widget = new QWidget;
    auto* head = new QHBoxLayout(head_widget);
    head->setContentsMargins(0, 0, 0, 0);
    head->addWidget(ui.make_title(QString::fromUtf8("Xarr-Nest · Stufe %1").arg(t["level"].toInt()), 15,
                                  gone ? UiColors::TEXT_DIM : UiColors::TEXT),
                    1);
    head->addWidget(ui.make_label(mbr::coords_text(t["coords"]), 14, UiColors::ACCENT));
    c->addWidget(head_widget);
    // A vanished target loses its facts, loot and points, but the foot below is still worked out.
    // A target that is done and unclaimed therefore keeps its claim button even when it is gone.
    if (gone) {
        c->addWidget(ui.make_label(QString::fromUtf8("Ziel verschwunden — jemand war schneller."), 13,
                                   UiColors::TEXT_DIM));
    } else {
        c->addWidget(ui.make_label(mbr::facts_line(t, now), 12, UiColors::TEXT_DIM));
        c->addWidget(ui.make_label(QString::fromUtf8("Verteidigung %1 · empfohlen %2 Kampfkraft")
                                       .arg(UI::fmt_number(threat["power"].toDouble()),
                                            UI::fmt_number(threat["recommended"].toDouble())),
                                   13, UiColors::WARN));
        c->addWidget(UiParts::res_line("Beute ca.", t["loot_preview"].toObject()));
        // The cases exclude each other: a payout above zero is shown with its amounts, a bounty
        // named by the threat but without a payout counts as taken today, and otherwise the card
        // has no bounty line.
        switch (mbr::bounty_of(t)) {
        case mbr::Bounty::payout:
            c->addWidget(UiParts::res_line(QString::fromUtf8("Räumprämie"), t["bounty_payout"].toObject()));
            break;
        case mbr::Bounty::taken_today:
            c->addWidget(
                wrapped(QString::fromUtf8("Räumprämie heute schon vergeben. Es zählt die wertvollste Räumung "
                                          "des Tages."),
                        12, UiColors::TEXT_DIM));
            break;
        case mbr::Bounty::none:
            break;
        }
        const mbr::Line points = mbr::points_line(t, cap_reached);
        c->addWidget(wrapped(points.text, 13, points.tone));
    }
    // Exactly one foot applies. The claim and plan feet have buttons, the capped and claimed feet
    // are plain text, and `none` leaves the card without a foot.
    switch (mbr::foot_of(t)) {
    case mbr::Foot::claim: {
        KitButton* b = ui.make_button("Belohnung abholen", UiColors::ACCENT_WARM);
        b->setObjectName("claim");
        QPointer<QAbstractButton> guard(b);
        const int id = t["id"].toInt();
        // The whole target is copied into the handler, since reward kind and caption are read at
        // the click. The id is captured apart so that the inner sender carries just the number.
        QObject::connect(b, &QAbstractButton::clicked, b, [guard, host, holder, t, id] {
            claim(
                guard, host, holder, [id] { return Api::instance().mission_claim(id); },
                t["reward_kind"].toString(), caption_of(t));
        });
        c->addWidget(b);
        break;
    }
    case mbr::Foot::capped:
        c->addWidget(
            wrapped(QString::fromUtf8("✓ erledigt, über der Tagesgrenze: ohne Tagespunkte und Belohnung"), 13,
                    UiColors::WARN));
        break;
    case mbr::Foot::claimed:
        c->addWidget(ui.make_label(QString::fromUtf8("✓ erledigt und abgeholt"), 13, UiColors::OK));
        break;
    case mbr::Foot::plan: {
        auto* row_widget = new QWidget;
        QHBoxLayout* row = kit_layout::bare_row(row_widget, 8);
        KitButton* plan = ui.make_button("Angriff planen", UiColors::ACCENT);
        plan->setObjectName("plan_attack");
        const QJsonObject coords = t["coords"].toObject();
        // The board closes first and the fleet dialog then opens on the host, which is why the
        // handler needs the host as well as the sheet's holder. The coordinates are a copy,
        // independent of the card.
        QObject::connect(plan, &QAbstractButton::clicked, plan, [host, holder, coords] {
            SocialSheets::_free(holder);
            if (host) SocialSheets::_open_mission_fleet_dialog(host, coords);
        });
        row->addWidget(plan, 1);
        KitButton* sim = ui.make_button("Simulieren", UiColors::ENERGY);
        sim->setObjectName("simulate");
        ui.set_font_size(sim, 12);
        QPointer<QAbstractButton> guard(sim);
        QObject::connect(sim, &QAbstractButton::clicked, sim, [guard, host, holder, threat] {
            if (guard) guard->setEnabled(false);
            // As in `claim`, the coroutine gets its values as parameters, so they last beyond the
            // click handler across the wait.
            [](QPointer<QAbstractButton> guard, QPointer<QWidget> host, SocialSheets::SheetHolder holder,
               QJsonObject threat) -> QCoro::Task<> {
                // Stays empty when there is no game state or the planet has no ships object; the
                // simulation is then requested with an empty fleet.
                QJsonObject ships;
                if (GameState::exists() && GameState::instance().planet["ships"].isObject())
                    ships = GameState::instance().planet["ships"].toObject();
                // Sends the current planet's ships against the ships and defences reported in the
                // target's threat, the same threat whose power the card shows.
                const RequestResult r = co_await Api::instance().simulate(
                    ships, threat["ships"].toObject(), threat["defenses"].toObject(), QJsonObject{}, true);
                // The board was closed meanwhile: the answer is dropped.
                if (!holder->sheet || !host) co_return;
                // Comes before the result is examined, so the button works again after a failure
                // as well as after a success.
                if (guard) guard->setEnabled(true);
                if (!r.ok) {
                    notice(r.error, UiColors::DANGER);
                    co_return;
                }
                const mbr::Simulation s = mbr::simulation_of(r.data);
                // The board is not closed here, unlike with the attack planning, so the player can
                // run the simulation again from the same card. The threat goes along because the
                // result sheet quotes its power.
                SocialSheets::_show_simulation(host, s.report, s.winner, s.rounds, s.loss_value, threat);
            }(guard, host, holder, threat);
        });
        row->addWidget(sim);
        c->addWidget(row_widget);
        break;
    }
    case mbr::Foot::none:
        break;
    }
    return card;
}
} // namespace

// Fetches the board, builds a sheet frame, fills its column from top to bottom and opens it at the
// end. The cards and chests receive the frame's holder, through which their handlers later close
// this very sheet.
QCoro::Task<> SocialSheets::open_missions(QWidget* host) {
    // Taken before the first wait: the raw `host` may dangle once the coroutine resumes, so the
    // code after it uses the guard.
    QPointer<QWidget> guard(host);
    const RequestResult reply = co_await Api::instance().missions();
    if (!_fetched(reply, guard)) co_return;
    // A reply that is not an object is read as an empty board: the count says 0/0, there are no
    // chests and the hint for an empty board appears.
    const QJsonObject view = reply.data.isObject() ? reply.data.toObject() : QJsonObject{};
    UI& ui = UI::instance();
    SheetFrame f = _frame(guard, [](QWidget* h) { open_missions(h); });
    QVBoxLayout* column = f.column;
    // Used three times: for the colour of the count, for the warning panel and for the points line
    // of each card.
    const bool cap_reached = view["cap_reached"].toBool();
    auto* head_widget = new QWidget;
    auto* head = new QHBoxLayout(head_widget);
    head->setContentsMargins(0, 0, 0, 0);
    head->addWidget(ui.make_title("Einsatzkarte", 20, UiColors::ACCENT), 1);
    head->addWidget(ui.make_label(
        QString::fromUtf8("Einsätze heute %1/%2").arg(view["done_today"].toInt()).arg(view["cap"].toInt()),
        13, cap_reached ? UiColors::WARN : UiColors::TEXT_DIM));
    column->addWidget(head_widget);
    if (cap_reached) {
        KitPanel* warn = UiParts::card(UiColors::WARN, true);
        warn->column()->addWidget(
            wrapped(QString::fromUtf8("Tagesgrenze erreicht: Weitere Einsätze heute werden abgehakt, "
                                      "bringen aber keine Tagespunkte und keine Einsatzbelohnung "
                                      "mehr. Morgen zählt wieder alles."),
                    13, UiColors::WARN));
        column->addWidget(warn);
    }
    column->addWidget(
        wrapped(QString::fromUtf8("Ein Ziel zählt, wenn du den Kampf dort gewinnst — bei einer Niederlage "
                                  "bleibt es stehen."),
                12, UiColors::TEXT_DIM));
    // Applies the same object test as the loop in `chest_panel`. Merely asking whether the list is
    // empty would open a panel without buttons for a list such as [null].
    bool any_chest = false;
    for (const QJsonValue& v : view["milestones"].toArray())
        any_chest = any_chest || v.isObject();
    if (any_chest) column->addWidget(chest_panel(view, guard, f.holder));
    // Non-object entries are already gone here, so the emptiness test below counts real cards.
    const QList<QJsonObject> targets = mbr::sorted_targets(view["missions"]);
    if (targets.isEmpty())
        column->addWidget(UiParts::empty_hint(
            QString::fromUtf8("Keine Ziele auf dem Brett — später wieder vorbeischauen.")));
    // Read once for the whole board, so the remaining times on all cards are measured from the
    // same moment.
    const double now = WallClock::now();
    for (const QJsonObject& t : targets)
        column->addWidget(target_card(t, cap_reached, now, guard, f.holder));
    _open(guard, f);
}

// Opens the fleet dialog with the target filled in and "attack" as its mission. Only the three
// coordinates are passed on; other keys of `coords` are left behind.
void SocialSheets::_open_mission_fleet_dialog(QWidget* host, const QJsonObject& coords) {
    if (!host) return;
    // A missing or non-numeric part becomes 1 here, whereas `coords_text` on the card shows it as
    // 0.
    const QJsonObject target{{"galaxy", coords.value("galaxy").toInt(1)},
                             {"system", coords.value("system").toInt(1)},
                             {"position", coords.value("position").toInt(1)}};
    // A canvas 1000 wide gives a dialog of 600, one 500 wide gives 484.
    const double width = mbr::dialog_width(UI::instance().canvas_size().width());
    UiParts::open_fleet_dialog(host, target, {}, "attack", {}, width);
}

// Shows a result already read by `simulation_of`: winner, rounds and loss value come as arguments,
// while the loss tallies and the debris are taken from `rep`.
void SocialSheets::_show_simulation(QWidget* host, const QJsonObject& rep, const QString& winner, int runden,
                                    double verlust_wert, const QJsonObject& threat) {
    if (!host) return;
    UI& ui = UI::instance();
    auto* content = new QWidget;
    QVBoxLayout* column = kit_layout::bare_column(content, 8);
    column->addWidget(ui.make_title("Probeschlacht", 20, UiColors::ACCENT));
    const mbr::Line verdict = mbr::verdict(winner, runden);
    column->addWidget(ui.make_title(verdict.text, 17, verdict.tone));
    column->addWidget(_row("Eigener Verlustwert", UI::fmt_number(verlust_wert), UiColors::DANGER));
    // Passed to `loss_line`, which thereby stays independent of the game state. Without a game
    // state the raw unit key is shown as the name.
    const auto name = [](const QString& key) {
        return GameState::exists() ? GameState::instance().display_name(key) : key;
    };
    column->addWidget(
        wrapped(mbr::loss_line("Deine Verluste", rep["attacker_losses"], name), 13, UiColors::TEXT_DIM));
    column->addWidget(
        wrapped(mbr::loss_line("Verluste des Ziels", rep["defender_losses"], name), 13, UiColors::TEXT_DIM));
    // The line is left out when neither metal nor crystal reaches a whole unit, so no row of zeros
    // appears.
    if (mbr::shows_debris(rep["debris"]))
        column->addWidget(
            UiParts::res_line(QString::fromUtf8("Trümmerfeld danach:"), rep["debris"].toObject()));
    // Quotes the same `power` as the card's "Verteidigung", so both sheets name one number for the
    // target.
    column->addWidget(
        wrapped(QString::fromUtf8("Gerechnet mit der gemeldeten Stärke des Ziels (Kampfkraft %1) und deiner "
                                  "gesamten Heimatflotte.")
                    .arg(UI::fmt_number(threat["power"].toDouble())),
                12, UiColors::TEXT_DIM));
    column->addWidget(
        wrapped(QString::fromUtf8("Die gemeldete Stärke stammt aus der Nest-Stufe und kann vom tatsächlichen "
                                  "Bestand abweichen — schick im Zweifel erst eine Sonde."),
                12, UiColors::WARN));
    UiParts::open_sheet(host, content);
}
