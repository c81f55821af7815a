/*
 * Shows incoming fleets, own fleets and the units stationed on the active planet as cards, and
 * throws them all away to build new ones from GameState on every `state_updated`. Cards and their
 * handlers work on copies of the JSON they were built from, so they don't depend on the lists
 * staying unchanged. Taps lead to sheets with details, and choosing a target ends in
 * `_open_dialog`, which passes coordinates and a mission to the send-fleet dialog. `_sheet`
 * remembers the open details or target sheet so that the next one replaces it; the unit card opens
 * its sheet outside that field. Recalling a fleet is the one order this view sends itself.
 */
#include "fleet_view.h"

#include "api.h"
#include "fleet_console_rules.h"
#include "flow_layout.h"
#include "frame_timer.h"
#include "galaxy_grid.h"
#include "game_state.h"
#include "json_read.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_openers.h"
#include "kit_panel.h"
#include "resource_triple.h"
#include "resources.h"
#include "ui.h"
#include "ui_parts.h"
#include "wall_clock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

using namespace fleet_console_rules;

namespace {
// Fleet texts do not wrap unless asked.
KitLabel* label(const QString& text, double size, const QColor& colour, bool wrap = false) {
    return UiParts::plain_label(text, size, colour, wrap);
}

// With a null parent the row belongs to nobody until the caller adds it to a layout, which the
// callers here do right away.
QHBoxLayout* row_of(QWidget* parent, double spacing = 6) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    UI::instance().set_spacing(row, spacing);
    if (parent) parent->layout()->addItem(row);
    return row;
}

QJsonObject definition_of(const QString& category, const QString& key) {
    return GameState::instance().definition(category, key);
}

// Research levels are read at each call, so combat figures follow new research as soon as the
// cards are rebuilt.
double current_tech_factor() {
    GameState& gs = GameState::instance();
    return tech_factor(gs.research_level("weapons_tech"), gs.research_level("shielding_tech"),
                       gs.research_level("armour_tech"));
}

// The picture of a unit key from the server; none for a key that fails the key check.
QImage unit_picture(const QString& key, bool ship) {
    const auto rel = ship ? Resources::key_path("ships/ship_", key, ".png")
                          : Resources::key_path("defense/def_", key, ".png");
    return rel ? UiParts::game_texture(*rel) : QImage();
}

// QJsonObject iterates in key order, so the list is sorted by unit key and not by count or
// strength.
QString ships_text(const QJsonObject& ships) {
    QStringList parts;
    for (auto i = ships.begin(); i != ships.end(); ++i)
        parts << QString("%1 × %2").arg(as_count(i.value())).arg(GameState::instance().display_name(i.key()));
    return parts.join(", ");
}

// Leaves out the active planet, because it is the origin of any flight started from here and makes
// no sense as its own target. List order is kept, which `_open_save_flight` relies on when it
// takes the first entry.
QList<QJsonObject> other_planets() {
    QList<QJsonObject> out;
    GameState& gs = GameState::instance();
    for (const QJsonValue& v : gs.planets)
        if (v.isObject() && v.toObject()["id"].toInt() != gs.planet_id()) out << v.toObject();
    return out;
}

// Copies just the three coordinates, each falling back to 1, so the dialog doesn't receive the
// rest of the planet's data.
QJsonObject planet_coords(const QJsonObject& p) {
    return {{"galaxy", p["galaxy"].toInt(1)}, {"system", p["system"].toInt(1)}, {"position", p["position"].toInt(1)}};
}

// The value label is named after its caption, which lets it be found among otherwise identical
// rows.
QWidget* stat_row(const QString& caption, const QString& value, const QColor& colour) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label(caption, 14, UiColors::TEXT_DIM));
    row->addStretch(1);
    KitLabel* v = label(value, 14, colour);
    v->setObjectName("value_" + caption);
    row->addWidget(v);
    return w;
}
} // namespace

// `_box` has to be set before the first `_rebuild`, which fills its layout. That first call is
// made by hand because the signal reports later changes only.
FleetView::FleetView(QWidget* parent) : ConsoleView(parent) {
    UI& ui = UI::instance();
    QVBoxLayout* outer = kit_layout::bare_column(this, 8);
    KitButton* start = ui.make_button("+  Neue Flotte entsenden", UiColors::ACCENT);
    start->setObjectName("new_fleet");
    connect(start, &QAbstractButton::clicked, this, &FleetView::_open_target_sheet);
    outer->addWidget(start);
    auto [scroll, column] = UiParts::scroll_column();
    _box = column;
    outer->addWidget(scroll, 1);
    connect(&GameState::instance(), &GameState::state_updated, this, &FleetView::_rebuild);
    _rebuild();
}

FleetView::~FleetView() {
    // The sheet isn't left to outlive the view that opened it. If it has already closed, the
    // pointer is null and the delete does nothing.
    delete _sheet.data();
}

// Rebuilds the whole column instead of updating single cards, so no card has to track which fleet
// it stands for. Anything kept inside a card is lost on each state update.
void FleetView::_rebuild() {
    QLayout* column = _box->layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        // A layout item doesn't own its widget, so both are deleted. For the stretch at the end
        // widget() is null, and deleting null is harmless.
        delete item->widget();
        delete item;
    }
    GameState& gs = GameState::instance();
    // Incoming fleets come first and their heading disappears when there are none, while the
    // section for own fleets stays and shows a hint.
    if (!gs.incoming.isEmpty()) {
        column->addWidget(UiParts::section("⚠ Eingehende Flotten"));
        for (const QJsonValue& v : gs.incoming)
            column->addWidget(_incoming_card(v.toObject()));
    }
    column->addWidget(UiParts::section("Eigene Flotten"));
    if (gs.fleets.isEmpty()) column->addWidget(UiParts::empty_hint("Alle Schiffe sind zu Hause"));
    for (const QJsonValue& v : gs.fleets)
        column->addWidget(_fleet_card(v.toObject()));
    column->addWidget(UiParts::section("Stationierte Schiffe"));
    const QJsonObject ships = gs.planet["ships"].toObject();
    if (ships.isEmpty())
        column->addWidget(UiParts::empty_hint("Auf diesem Planeten stehen keine Schiffe"));
    else
        column->addWidget(_stationed_card(ships, true));
    const QJsonObject defenses = gs.planet["defenses"].toObject();
    // Defences get no hint when absent; the section is simply left out.
    if (!defenses.isEmpty()) {
        column->addWidget(UiParts::section("Verteidigung"));
        column->addWidget(_stationed_card(defenses, false));
    }
    // The stretch keeps a short list at the top. It is removed with the other items on the next
    // rebuild, so stretches don't pile up.
    if (auto* box = qobject_cast<QVBoxLayout*>(column)) box->addStretch(1);
}

// `text` is called again on every tick, so it must own what it reads; both callers capture their
// JSON by value. Setting the label once before the timer starts avoids an empty line until the
// first tick. The label is the connection's context, so ticks stop reaching it once a rebuild
// deletes it.
void FleetView::_attach_countdown(KitLabel* label, std::function<QString()> text) {
    label->setText(text());
    auto* timer = new FrameTimer(label);
    connect(timer, &FrameTimer::timeout, label, [label, text] { label->setText(text()); });
    timer->start(0.5);
}

// Builds the card of one own fleet: route, mission, ships, cargo and a running countdown.
// "returning" is the one state told apart; every other value, even a missing one, is shown as an
// outbound flight that can be recalled.
QWidget* FleetView::_fleet_card(const QJsonObject& fleet) {
    KitPanel* card = UI::instance().make_panel(UiColors::BG_PANEL_HIGH);
    card->setObjectName("fleet_card");
    const bool returning = fleet["state"].toString() == "returning";
    const QString mission = fleet["mission"].toString();
    const QJsonObject origin = fleet["origin"].toObject();
    QHBoxLayout* head = row_of(nullptr);
    card->column()->addLayout(head);
    // On the way back the origin is where the ships are heading, so the target is left out.
    if (returning) {
        head->addWidget(label("Rückflug nach", 15, UiColors::TEXT));
        head->addWidget(UiParts::coord_button(origin, this, "transport", UiColors::TEXT));
    } else {
        head->addWidget(UiParts::coord_button(origin, this, "transport", UiColors::TEXT_DIM));
        head->addWidget(label("→", 15, UiColors::TEXT_DIM));
        // The target button offers the fleet's own mission again, or an attack when the fleet
        // names none; origin buttons offer a transport.
        KitButton* target = UiParts::coord_button(fleet["target"].toObject(), this,
                                                  mission.isEmpty() ? "attack" : mission, UiColors::TEXT);
        target->setObjectName("target_button");
        head->addWidget(target);
    }
    head->addStretch(1);
    KitLabel* mission_text = label(mission_label(mission), 13, UiColors::ACCENT);
    mission_text->setObjectName("mission");
    head->addWidget(mission_text);

    const QJsonObject ships = fleet["ships"].toObject();
    if (!ships.isEmpty()) card->column()->addWidget(label(ships_text(ships), 12, UiColors::TEXT_DIM, true));
    const QJsonObject cargo = fleet["cargo"].toObject();
    // An empty hold or one with zeros adds no line to the card.
    if (ResourceTriple::read(cargo).any_positive()) card->column()->addWidget(UiParts::res_line("Ladung:", cargo, 12));
    KitLabel* countdown = label({}, 14, UiColors::ACCENT_WARM);
    countdown->setObjectName("countdown");
    card->column()->addWidget(countdown);
    // The remaining time is worked out from the clock on each tick instead of being counted down,
    // so a late tick causes no drift.
    _attach_countdown(countdown, [fleet] { return fleet_countdown(fleet, WallClock::now()); });
    if (!returning) {
        KitButton* recall = UI::instance().make_button("Zurückrufen", UiColors::WARN);
        recall->setObjectName("recall");
        UI::instance().set_min_height(recall, 40);
        // The id alone is copied into the handler, which is all that the recall needs.
        const int id = fleet["id"].toInt();
        connect(recall, &QAbstractButton::clicked, this, [this, id] { _recall(id); });
        card->column()->addWidget(recall);
    }
    // `on_tap` gets no receiver object, unlike connect(), so the handler itself checks that the
    // view still exists.
    QPointer<FleetView> self(this);
    UiParts::on_tap(card, [self, fleet] {
        if (self) self->_open_fleet_details(fleet);
    });
    return card;
}

// Touches only the state after the answer, so it may end after the view is gone.
QCoro::Task<> FleetView::_recall(int fleet_id) {
    // The id is a by-value parameter and lives in the coroutine, so it stays valid while the
    // request is pending.
    const RequestResult result = co_await Api::instance().fleet_recall(fleet_id);
    GameState& gs = GameState::instance();
    // A refused recall shows the server's reason and ends without a refresh, since the fleet's
    // course hasn't changed.
    if (!result.ok) {
        emit gs.notice(result.error, UiColors::DANGER);
        co_return;
    }
    emit gs.notice("Flotte kehrt um", UiColors::ACCENT);
    co_await gs.refresh();
}

// The old sheet goes before the new one opens, so `_sheet` refers to one sheet at a time and they
// don't stack.
void FleetView::_show_sheet(QWidget* content) {
    delete _sheet.data();
    _sheet = UiParts::open_sheet(this, content);
}

// Fills a sheet with the route, one row per ship type, the totals and the cargo. Everything comes
// from the fleet as it was when the card was built; the sheet isn't updated by later state
// changes.
void FleetView::_open_fleet_details(const QJsonObject& fleet) {
    auto* content = new QWidget;
    QVBoxLayout* column = kit_layout::bare_column(content, 8);
    const QString mission = fleet["mission"].toString();
    QHBoxLayout* route = row_of(nullptr);
    column->addLayout(route);
    route->addWidget(label("Flug", 18, UiColors::ACCENT));
    route->addWidget(UiParts::coord_button(fleet["origin"].toObject(), this, "transport", UiColors::TEXT_DIM));
    route->addWidget(label("→", 18, UiColors::TEXT_DIM));
    route->addWidget(UiParts::coord_button(fleet["target"].toObject(), this, mission.isEmpty() ? "attack" : mission,
                                           UiColors::ACCENT));
    route->addStretch(1);
    column->addWidget(label(mission_label(mission), 13, UiColors::TEXT_DIM));
    column->addWidget(UiParts::section("Schiffe"));
    // Sums in floating point: counts of up to COUNT_MAX times any catalogue value stay finite.
    double attack = 0, shield = 0, capacity = 0;
    // Zero means no speed has been found yet, and it is also what is shown when no ship has one.
    qint64 slowest = 0;
    const QJsonObject ships = fleet["ships"].toObject();
    for (auto i = ships.begin(); i != ships.end(); ++i) {
        const int count = as_count(i.value());
        const QJsonObject def = definition_of("ships", i.key());
        const double a = double(as_int(def["attack"])), s = double(as_int(def["shield"])),
                     c = double(as_int(def["capacity"]));
        const qint64 speed = as_int(def["speed"]);
        attack += a * count;
        shield += s * count;
        capacity += c * count;
        // Types without a speed don't count. Speeds of 7500, 0 and 5000 give 5000, where a plain
        // minimum would give 0.
        if (speed > 0 && (slowest == 0 || speed < slowest)) slowest = speed;
        QHBoxLayout* r = row_of(nullptr, 8);
        column->addLayout(r);
        const QImage picture = unit_picture(i.key(), true);
        // Without a picture the row consists of its texts alone, with no empty frame in front.
        if (!picture.isNull()) {
            auto* box = new PictureBox(picture);
            UI::instance().set_fixed_size(box, 44, 44);
            r->addWidget(box);
        }
        auto* texts = new QVBoxLayout;
        texts->addWidget(label(QString("%1 × %2").arg(count).arg(GameState::instance().display_name(i.key())), 15,
                               UiColors::TEXT));
        // The figures are per ship and without research bonuses; multiplying by the count happens
        // in the totals above.
        texts->addWidget(label(QString("Angriff %1 · Schild %2 · Fracht %3 je Schiff")
                                   .arg(UI::fmt_number(a), UI::fmt_number(s), UI::fmt_number(c)),
                               11, UiColors::TEXT_DIM));
        r->addLayout(texts, 1);
    }
    column->addWidget(UiParts::section("Flotte gesamt"));
    column->addWidget(stat_row("Angriffsstärke", UI::fmt_number(attack), UiColors::DANGER));
    column->addWidget(stat_row("Schildstärke", UI::fmt_number(shield), UiColors::ACCENT));
    column->addWidget(stat_row("Tempo (langsamstes Schiff)", UI::fmt_number(double(slowest)), UiColors::ENERGY));
    column->addWidget(UiParts::section("Ladung"));
    const QJsonObject cargo = fleet["cargo"].toObject();
    const ResourceTriple load = ResourceTriple::read(cargo);
    // All three resources share one hold, so their sum is what is set against the capacity.
    const double loaded = load.metal + load.crystal + load.deuterium;
    if (loaded > 0)
        column->addWidget(UiParts::res_line({}, cargo, 14));
    else
        column->addWidget(label("Laderaum leer", 13, UiColors::TEXT_DIM));
    const Fill fill = capacity_fill(loaded, capacity);
    column->addWidget(stat_row("Kapazität", fill.text, fill.warn ? UiColors::WARN : UiColors::TEXT));
    _show_sheet(content);
}

// Builds the card of one approaching fleet. Whether it is a spy flight decides the colour, the
// heading, the protection note and which buttons appear; everything else is shared.
QWidget* FleetView::_incoming_card(const QJsonObject& incoming) {
    const bool spy = is_spy(incoming);
    const QColor accent = spy ? UiColors::WARN : UiColors::DANGER;
    KitPanel* card = UI::instance().make_panel(UiColors::BG_PANEL_HIGH);
    card->set_style(UI::instance().panel_style(UiColors::BG_PANEL_HIGH, accent));
    card->setObjectName("incoming_card");
    const QJsonObject origin = incoming["origin"].toObject();
    QHBoxLayout* head = row_of(nullptr);
    card->column()->addLayout(head);
    head->addWidget(label(spy ? "Spionagesonde aus" : "Angriff aus", 15, accent));
    head->addWidget(UiParts::coord_button(origin, this, "attack", accent));
    head->addStretch(1);
    KitLabel* countdown = label({}, 15, accent);
    countdown->setObjectName("countdown");
    card->column()->addWidget(countdown);
    // The lambda holds its own copy of the incoming fleet, because the parameter is gone once this
    // function returns.
    _attach_countdown(countdown, [incoming] { return incoming_countdown(incoming, WallClock::now()); });
    card->column()->addWidget(_incoming_intel(incoming, spy));
    GameState& gs = GameState::instance();
    const int office = gs.building_level("trade_office");
    // The trade office line concerns plunder, so it is left out for a spy flight and when there is
    // no such building.
    if (!spy && office > 0)
        card->column()->addWidget(label(QString("Kontor Stufe %1 schützt %2 je Rohstoff vor Plünderung")
                                            .arg(office)
                                            .arg(UI::fmt_number(double(UiParts::trade_protection(office)))),
                                        12, UiColors::OK, true));
    auto* buttons = new QWidget;
    auto* flow = new FlowLayout(buttons);
    flow->setContentsMargins(0, 0, 0, 0);
    // Adds one action button whose object name is its visible text. The helper captures locals by
    // reference, which is fine because it runs during this function; the action itself is copied
    // into the connection and must capture by value.
    auto add = [&](const QString& text, const QColor& colour, int width, std::function<void()> action) {
        KitButton* b = UI::instance().make_button(text, colour);
        b->setObjectName(text);
        UI::instance().set_font_size(b, 13);
        UI::instance().set_min_size(b, width, 40);
        connect(b, &QAbstractButton::clicked, this, action);
        flow->addWidget(b);
    };
    add("Flotte retten", UiColors::OK, 126, [this] { _open_save_flight(); });
    add("Zurückschlagen", accent, 146, [this, origin] {
        // An origin without a galaxy is taken to lie in the active planet's galaxy, and in galaxy
        // 1 if that is missing too.
        const int galaxy = origin.contains("galaxy") ? origin["galaxy"].toInt()
                                                     : GameState::instance().planet["galaxy"].toInt(1);
        _open_dialog({{"galaxy", galaxy}, {"system", origin["system"].toInt()}, {"position", origin["position"].toInt()}},
                     "attack");
    });
    // Changing the tab is left to whoever listens to the signal; the view doesn't know its
    // siblings.
    if (!spy) add("Verteidigung", UiColors::ACCENT, 126, [this] { emit request_tab("shipyard"); });
    card->column()->addWidget(buttons);
    return card;
}

QWidget* FleetView::_incoming_intel(const QJsonObject& incoming, bool spy) {
    // The rules receive the definition and name lookups as functions, so they can judge the fleet
    // without reaching into GameState.
    const Intel intel = incoming_intel(
        incoming, [](const QString& key) { return definition_of("ships", key); },
        [](const QString& key) { return GameState::instance().display_name(key); });
    auto* w = new QWidget;
    w->setObjectName("intel");
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    // Nothing is known about the ships here, so the text stands alone and dimmed, without a
    // firepower line that would suggest a measured value.
    if (intel.kind == Intel::unknown) {
        column->addWidget(label(intel.text, 12, UiColors::TEXT_DIM, true));
        return w;
    }
    column->addWidget(label(intel.text, 13, UiColors::TEXT, true));
    // Firepower is shown for a fully known fleet. Any other kind keeps just its text, since a
    // figure would look more exact than the information is.
    if (intel.kind == Intel::known) {
        if (intel.firepower > 0)
            column->addWidget(label("Feuerkraft " + UI::fmt_number(intel.firepower), 12, UiColors::DANGER));
        else if (spy)
            column->addWidget(label("Unbewaffnet — die Sonde späht nur.", 12, UiColors::TEXT_DIM));
    }
    return w;
}

void FleetView::_open_dialog(const QJsonObject& coords, const QString& mission) {
    UiParts::open_fleet_dialog(this, coords, QString(), mission);
}

// Sends the fleet to the first other planet in list order, without weighing distance, as a
// transport and not as the "save" mission. A player with a single planet has no such refuge and
// gets the target sheet instead.
void FleetView::_open_save_flight() {
    const QList<QJsonObject> others = other_planets();
    if (others.isEmpty()) {
        _open_target_sheet();
        return;
    }
    _open_dialog(planet_coords(others.first()), "transport");
}

// Offers two ways to a target: a button for each other planet, which opens a transport, and
// steppers for free coordinates, which open an attack. The mission is just the starting choice
// handed to the dialog.
void FleetView::_open_target_sheet() {
    UI& ui = UI::instance();
    GameState& gs = GameState::instance();
    auto* content = new QWidget;
    content->setObjectName("target_sheet");
    QVBoxLayout* column = kit_layout::bare_column(content, 8);
    column->addWidget(label("Flotte entsenden", 18, UiColors::ACCENT));
    QPointer<FleetView> self(this);
    const QList<QJsonObject> others = other_planets();
    if (!others.isEmpty()) {
        column->addWidget(label("Zu einem eigenen Planeten", 13, UiColors::TEXT_DIM));
        auto* buttons = new QWidget;
        auto* flow = new FlowLayout(buttons);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QJsonObject& p : others) {
            KitButton* b = ui.make_button(QString("%1  ·  %2")
                                              .arg(p["name"].toString("Planet"),
                                                   ui.coord_text(p["system"].toInt(1), p["position"].toInt(1))),
                                          UiColors::OK);
            const QJsonObject at = planet_coords(p);
            // The coordinates are copied into the handler, so they survive the sheet, which is
            // closed before the dialog opens.
            connect(b, &QAbstractButton::clicked, this, [self, at] {
                if (!self) return;
                delete self->_sheet.data();
                self->_open_dialog(at, "transport");
            });
            flow->addWidget(b);
        }
        column->addWidget(buttons);
    }
    column->addWidget(label(others.isEmpty() ? "Ziel wählen [X : Y : Planet]" : "Oder Ziel wählen [X : Y : Planet]",
                            13, UiColors::TEXT_DIM));
    const int system = gs.planet["system"].toInt(1);
    const QJsonObject universe = Api::instance().gamedata["universe"].toObject();
    // The fallbacks of 10000 systems and 15 positions keep the steppers usable while the game data
    // lacks these entries.
    const double systems = universe["systems"].toDouble(10000);
    const int positions = universe["positions"].toInt(15);
    // At least one column, so neither the X range nor the row count is worked out from zero.
    const int cols = std::max(1, ui.map_cols());
    QHBoxLayout* steppers = row_of(nullptr, 8);
    column->addLayout(steppers);
    // Builds a captioned stepper and returns its getter instead of its current value, so the later
    // click reads what the player has set by then. The change callback is empty because nothing on
    // the sheet depends on the values before that.
    auto stepper = [&](const QString& caption, int maximum, int start) {
        auto* box = new QVBoxLayout;
        KitLabel* c = label(caption, 11, UiColors::TEXT_DIM);
        c->setAlignment(Qt::AlignCenter);
        box->addWidget(c);
        // An upper bound below 1 would leave the range empty, so it is raised to the lower bound.
        UiParts::Stepper s = UiParts::stepper(1, std::max(1, maximum), start, [](int) {});
        box->addWidget(s.row);
        steppers->addLayout(box);
        return s.get;
    };
    // X and Y start at the active planet's own system, so nearby targets take few presses; the
    // position starts at 1.
    auto x = stepper("X", cols, ui.sys_x(system));
    auto y = stepper("Y", galaxy_grid::map_rows(systems, cols), ui.sys_y(system));
    auto position = stepper("Planet", positions, 1);
    KitButton* go = ui.make_button("Schiffe zusammenstellen", UiColors::ACCENT);
    go->setObjectName("compose");
    // The galaxy is fixed when the sheet opens and can't be chosen on it.
    const int galaxy = gs.planet["galaxy"].toInt(1);
    connect(go, &QAbstractButton::clicked, this, [self, x, y, position, galaxy] {
        if (!self) return;
        // The steppers sit inside the sheet, so their values must be read before the sheet is
        // deleted below.
        const QJsonObject at{{"galaxy", galaxy},
                             {"system", UI::instance().system_from_xy(x(), y())},
                             {"position", position()}};
        delete self->_sheet.data();
        self->_open_dialog(at, "attack");
    });
    column->addWidget(go);
    _show_sheet(content);
}

// Summarises ships or defences in one card: totals at the top, then tiles by group. `ships`
// selects the catalogue category, the picture folder and the wording of the headings.
QWidget* FleetView::_stationed_card(const QJsonObject& units, bool ships) {
    KitPanel* card = UI::instance().make_panel(UiColors::BG_PANEL);
    card->setObjectName(ships ? "stationed_ships" : "stationed_defenses");
    // Keeps the definition next to the count, so sorting and the tiles don't look it up again.
    struct Entry {
        QString key;
        int count;
        QJsonObject def;
    };
    // Indexed by the integer value of `Group`, so its values must stay within 0 to 2; a fourth
    // group needs a larger array and an entry in the loop below.
    QList<Entry> groups[3];
    // Wider than the single counts, so adding many large int counts doesn't overflow.
    qint64 count_sum = 0;
    double power = 0, room = 0;
    for (auto i = units.begin(); i != units.end(); ++i) {
        const int count = as_count(i.value());
        // Types listed with a count of zero get no tile and don't take part in any total.
        if (count <= 0) continue;
        const QJsonObject def = definition_of(ships ? "ships" : "defenses", i.key());
        count_sum += count;
        power += unit_power(def) * count;
        room += def["capacity"].toDouble() * count;
        groups[int(group_of(i.key(), def))].append({i.key(), count, def});
    }
    // Reached when the object does have entries but none with a positive count; `_rebuild` handles
    // an empty one before calling.
    if (count_sum == 0) {
        card->column()->addWidget(label("Keine Schiffe im Orbit.", 13, UiColors::TEXT_DIM));
        return card;
    }
    QHBoxLayout* head = row_of(nullptr, 12);
    card->column()->addLayout(head);
    auto value_box = [&](const QString& caption, const QString& value, const QColor& colour) {
        auto* box = new QVBoxLayout;
        box->addWidget(label(caption, 11, UiColors::TEXT_DIM));
        KitLabel* v = label(value, 15, colour);
        v->setObjectName("value_" + caption);
        box->addWidget(v);
        head->addLayout(box);
    };
    value_box("Schiffe", QString::number(count_sum), UiColors::TEXT);
    // The factor applies to all units alike, so multiplying the sum once gives the same as
    // multiplying each type.
    value_box("Kampfkraft", UI::fmt_number(power * current_tech_factor()), UiColors::DANGER);
    value_box("Frachtraum", UI::fmt_number(room), UiColors::DEUTERIUM);
    head->addStretch(1);
    // The order of the groups is fixed here, and a group without units shows no heading.
    for (Group g : {Group::kampf, Group::fracht, Group::spezial}) {
        QList<Entry>& list = groups[int(g)];
        if (list.isEmpty()) continue;
        // Strongest attack first. Units with equal attack, such as several with none, keep their
        // key order, so tiles don't swap places between rebuilds.
        std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
            return a.def["attack"].toDouble() > b.def["attack"].toDouble();
        });
        KitLabel* heading = label(group_heading(g, !ships), 12, UiColors::TEXT_DIM);
        heading->setObjectName("group_heading");
        card->column()->addWidget(heading);
        auto* tiles = new QWidget;
        auto* flow = new FlowLayout(tiles);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const Entry& e : list)
            flow->addWidget(_ship_tile(e.key, e.count, e.def, ships));
        card->column()->addWidget(tiles);
    }
    return card;
}

// Builds the tile of one unit type: picture, count, name and at most one figure. A null picture
// still takes up its place, so tiles in a row keep the same shape.
QWidget* FleetView::_ship_tile(const QString& key, int count, const QJsonObject& definition, bool ship) {
    KitPanel* tile = UI::instance().make_panel(UiColors::BG_PANEL_HIGH);
    tile->setObjectName("tile_" + key);
    UI::instance().set_min_width(tile, 104);
    auto* picture = new PictureBox(unit_picture(key, ship));
    UI::instance().set_fixed_height(picture, 58);
    // This layout sits on the picture itself, which puts the count over its lower right corner
    // instead of below it.
    auto* over = new QVBoxLayout(picture);
    over->setContentsMargins(0, 0, 2, 0);
    over->addStretch(1);
    KitLabel* amount = label("×" + UI::fmt_number(count), 14, UiColors::ACCENT);
    amount->setAlignment(Qt::AlignRight);
    over->addWidget(amount);
    tile->column()->addWidget(picture);
    KitLabel* name = label(GameState::instance().display_name(key), 11, UiColors::TEXT, true);
    name->setAlignment(Qt::AlignCenter);
    tile->column()->addWidget(name);
    // Attack takes precedence over cargo room: a unit with both shows combat power, and one with
    // neither shows no figure. The value covers the whole stack, so 10 units with a capacity of
    // 5000 show 50000.
    QString stat;
    if (definition["attack"].toDouble() > 0)
        stat = "Kampfkraft " + UI::fmt_number(unit_power(definition) * count * current_tech_factor());
    else if (definition["capacity"].toDouble() > 0)
        stat = "Laderaum " + UI::fmt_number(definition["capacity"].toDouble() * count);
    if (!stat.isEmpty()) {
        // Uses the same test as the choice of text above; changing one without the other would
        // give a figure the wrong colour.
        KitLabel* s = label(stat, 10, definition["attack"].toDouble() > 0 ? UiColors::DANGER : UiColors::DEUTERIUM);
        s->setObjectName("tile_stat");
        s->setAlignment(Qt::AlignCenter);
        tile->column()->addWidget(s);
    }
    QPointer<FleetView> self(this);
    UiParts::on_tap(tile, [self, key, ship, count] {
        if (self) self->_open_unit_card(key, ship, count);
    });
    return tile;
}

// Opens the detail sheet for one unit type. Without a catalogue entry there is nothing to
// describe, and the tap has no effect.
void FleetView::_open_unit_card(const QString& key, bool ship, int count) {
    const QJsonObject def = definition_of(ship ? "ships" : "defenses", key);
    if (def.isEmpty()) return;
    UI& ui = UI::instance();
    auto* content = new QWidget;
    content->setObjectName("unit_card");
    QVBoxLayout* column = kit_layout::bare_column(content, 8);
    // The stage takes 38 percent of the canvas width within limits: 1000 gives 380, 500 would give
    // 190 and is raised to 240, 1200 would give 456 and is cut to 440.
    const double stage_height = std::clamp(0.38 * ui.canvas_size().width(), 240.0, 440.0);
    QWidget* stage = nullptr;
    // The model viewer is optional. If no opener is set, or it returns null for this unit, the
    // flat picture takes its place.
    if (kit_openers().model_stage) stage = kit_openers().model_stage(key, ship ? "ship" : "defense", true, false);
    if (stage) {
        ui.set_min_height(stage, stage_height);
    } else {
        stage = new PictureBox(unit_picture(key, ship));
        ui.set_fixed_height(stage, stage_height);
    }
    column->addWidget(stage);
    QHBoxLayout* head = row_of(nullptr);
    column->addLayout(head);
    // A definition without a name falls back to the general display name. The text format is set
    // to plain so that characters resembling markup appear as they are.
    KitLabel* title = ui.make_title(def["name"].toString(GameState::instance().display_name(key)), 20);
    title->setTextFormat(Qt::PlainText);
    head->addWidget(title, 1);
    head->addWidget(label("im Hangar: " + UI::fmt_number(count), 13, UiColors::ACCENT));
    column->addWidget(label(def["desc"].toString(), 14, UiColors::TEXT_DIM, true));
    // An empty list leaves out the heading too, so no section stands without content.
    const QStringList abilities = ship_abilities(key);
    if (!abilities.isEmpty()) {
        column->addWidget(UiParts::section("Kann"));
        for (const QString& a : abilities)
            column->addWidget(label("•  " + a, 14, UiColors::TEXT, true));
    }
    column->addWidget(UiParts::section("Werte je Stück"));
    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    ui.set_spacing(cells, 6);
    const ResourceTriple base = ResourceTriple::read(def["base"].toObject());
    // Adds one caption and value as a grid cell and finds its place from the number of cells
    // already there: the fourth cell has n = 3 and lands in row 1, column 1. Leaving out a value
    // thus leaves no gap, since later cells move up.
    auto cell = [&](const QString& caption, double value, const QColor& colour) {
        auto* w = new QWidget;
        auto* r = new QHBoxLayout(w);
        r->setContentsMargins(0, 0, 0, 0);
        KitLabel* c = label(caption, 12, UiColors::TEXT_DIM);
        ui.set_min_width(c, 84);
        r->addWidget(c);
        KitLabel* v = label(UI::fmt_number(value), 12, colour);
        v->setObjectName("value_" + caption);
        r->addWidget(v);
        r->addStretch(1);
        const int n = cells->count();
        cells->addWidget(w, n / 2, n % 2);
    };
    cell("Angriff", def["attack"].toDouble(), UiColors::DANGER);
    cell("Schild", def["shield"].toDouble(), UiColors::ACCENT);
    // Hull is a tenth of the metal and crystal in the base cost, rounded down; deuterium doesn't
    // count. 3000 metal and 1000 crystal give 400.
    cell("Hülle", std::floor((base.metal + base.crystal) / 10.0), UiColors::METAL);
    // This is the one cell with the research factor applied; the others show catalogue values.
    cell("Kampfkraft", unit_power(def) * current_tech_factor(), UiColors::ACCENT_WARM);
    // Flight values apply to ships, and a value of zero is left out instead of being shown as 0.
    if (ship) {
        if (def["speed"].toDouble() > 0) cell("Tempo", def["speed"].toDouble(), UiColors::TEXT);
        if (def["capacity"].toDouble() > 0) cell("Frachtraum", def["capacity"].toDouble(), UiColors::DEUTERIUM);
        if (def["fuel"].toDouble() > 0) cell("Verbrauch", def["fuel"].toDouble(), UiColors::DEUTERIUM);
    }
    column->addWidget(grid);
    const QJsonObject rapid = def["rapid_fire"].toObject();
    if (!rapid.isEmpty()) {
        QStringList parts;
        for (auto i = rapid.begin(); i != rapid.end(); ++i)
            parts << QString("%1 ×%2").arg(GameState::instance().display_name(i.key())).arg(as_int(i.value()));
        column->addWidget(label("Schnellfeuer gegen " + parts.join(", "), 12, UiColors::TEXT_DIM, true));
    }
    // The button needs a ship that is present and can move: none appears for defences, for a count
    // of zero or for a unit without speed.
    if (ship && count > 0 && def["speed"].toDouble() > 0) {
        KitButton* fly = ui.make_button("Mit diesem Schiff losfliegen", UiColors::ACCENT, "ui_confirm");
        fly->setObjectName("fly");
        QPointer<FleetView> self(this);
        // The click handler must close a sheet that doesn't exist yet when it is connected. The
        // shared holder is filled in once the sheet is open, and its QPointer turns null if the
        // sheet closes some other way.
        auto holder = std::make_shared<QPointer<BottomSheet>>();
        connect(fly, &QAbstractButton::clicked, this, [self, holder] {
            // This sheet isn't kept in `_sheet`, so `_show_sheet` wouldn't close it; it has to go
            // here before the target sheet opens.
            delete holder->data();
            if (self) self->_open_target_sheet();
        });
        // The footer is attached to the content before the sheet is opened around it.
        UiParts::sheet_footer(content, fly);
        *holder = UiParts::open_sheet(this, content);
        return;
    }
    // Without a fly button nothing needs to close the sheet from code, so its pointer isn't kept.
    UiParts::open_sheet(this, content);
}
