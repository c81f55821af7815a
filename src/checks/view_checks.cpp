/*
 * Drives real views through canned game states and prints what their labels say. Three of the
 * checks follow one pattern: frame 1 fills the Api and GameState singletons and builds the views,
 * later frames change the state or open sheets, and label reports are printed some frames after a
 * change. The fourth opens sheets and discards them at once, and passes by reaching its last
 * frame. Findings appear in the printed text; the exit code is EXIT_SUCCESS whenever the last step
 * is reached. Frame numbers are therefore an order to keep: a report moved before its change would
 * print the old state.
 */
#include "view_checks.h"

#include "api.h"
#include "canned_state.h"
#include "check_offline.h"
#include "console.h"
#include "game_state.h"
#include "kit_label.h"
#include "label_report.h"
#include "story_view.h"
#include "ui.h"
#include "ui_parts.h"
#include "view_contract.h"
#include "view_registry.h"

#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr double ROOT_WIDTH = 430, ROOT_HEIGHT = 900;

// The root's size in canvas units and a column that the views fill.
void size_root(QWidget* root, double width, double height) {
    UI::instance().set_fixed_size(root, width, height);
    // An existing layout is kept, as a widget can hold only one. The checks rely on this column
    // when they call layout()->addWidget().
    if (!root->layout()) {
        auto* column = new QVBoxLayout(root);
        column->setContentsMargins(0, 0, 0, 0);
    }
}

// Starts from a copy of extra and writes key and name last, so these two win over entries of the
// same name in extra.
QJsonObject named(const QString& key, const QString& name, const QJsonObject& extra = {}) {
    QJsonObject o = extra;
    o["key"] = key;
    o["name"] = name;
    return o;
}

// The base is the price of level 1, and each further level multiplies it by the factor. The queue
// entries below follow this: level 5 of a mine with base 60 and factor 1.5 costs 60 × 1.5^4 =
// 303.75, entered as 303.
QJsonObject base_cost(double metal, double crystal, double deuterium, double factor) {
    return {{"base", QJsonObject{{"metal", metal}, {"crystal", crystal}, {"deuterium", deuterium}}},
            {"factor", factor}};
}

QJsonObject stocks(double metal, double crystal, double deuterium) {
    return {{"metal", metal}, {"crystal", crystal}, {"deuterium", deuterium}};
}

// Sets the running stock counters, which GameState holds apart from the planet's "resources". The
// checks that use it give both the same numbers, so that the two sources agree.
void live_stocks(double metal, double crystal, double deuterium) {
    GameState& gs = GameState::instance();
    gs.live_metal = metal;
    gs.live_crystal = crystal;
    gs.live_deuterium = deuterium;
}

// A titled label report of the whole tree (sheets open at the tree root).
void sheet_section(QWidget* tree_root, const QString& title) {
    console_line(title);
    print_label_report(tree_root, SHEET_REPORT);
}
} // namespace

// ---- Incoming-fleet cards ----

IncomingCardCheck::IncomingCardCheck(QWidget* parent) : CheckScene(parent) {
    run_stepped();
}

// Builds the state and the view in frame 1, reports the cards in frame 20 and ends in frame 31.
// The frames between let the event loop lay out and refresh the view before its labels are read.
void IncomingCardCheck::check_frame(int frame) {
    if (frame == 1) {
        size_root(this, ROOT_WIDTH, ROOT_HEIGHT);
        check_offline();
        Api::instance().gamedata = QJsonObject{
            {"ships", QJsonArray{named("cruiser", "Kreuzer", {{"attack", 400}}),
                                 named("heavy_fighter", "Schwerer Jäger", {{"attack", 150}}),
                                 named("espionage_probe", "Spionagesonde", {{"attack", 0}}),
                                 named("light_fighter", "Leichter Jäger", {{"attack", 50}})}},
            {"defenses", QJsonArray{named("rocket_launcher", "Raketenwerfer", {{"attack", 80}})}}};
        GameState& gs = GameState::instance();
        gs.planets = QJsonArray{planet_at(1, 1, 100, 4, "Heimat"), planet_at(2, 1, 140, 6, "Vorposten")};
        QJsonObject planet = planet_at(1, 1, 100, 4, "Heimat");
        planet["ships"] = QJsonObject{{"light_fighter", 12}};
        planet["defenses"] = QJsonObject{{"rocket_launcher", 8}};
        gs.planet = planet;
        // Builds one fleet on its way to coords(1, 100, 4), the same numbers that place the planet
        // "Heimat" above. The arrival is given in minutes and turned into seconds for
        // iso_from_now(): 90 becomes 5400.
        const auto fleet = [](const QString& mission, int system, int position, double minutes,
                              const QJsonObject& ships) {
            return QJsonObject{{"mission", mission},
                               {"origin", coords(1, system, position)},
                               {"target", coords(1, 100, 4)},
                               {"arrive_at", iso_from_now(minutes * 60)},
                               {"state", "outbound"},
                               {"ships", ships}};
        };
        // The fleets differ in how much is known of their ships: nothing, just a total of 42, a
        // full list by type, and a single probe on a spy mission. The list is not sorted by
        // arrival: the spy fleet stands last but arrives first, after 10 minutes.
        gs.incoming = QJsonArray{
            fleet("attack", 222, 3, 60, {}),
            fleet("attack", 223, 7, 90, {{"total", 42}}),
            fleet("attack", 224, 1, 120, {{"heavy_fighter", 30}, {"cruiser", 5}}),
            fleet("spy", 225, 9, 10, {{"espionage_probe", 1}}),
        };
        if (auto* view = ViewRegistry::create<ConsoleView>("scripts/views/fleet_view")) layout()->addWidget(view);
        // Comes after the view has been added, so that the view is there when the new state is
        // announced.
        state_changed();
        console_line("ANSICHT GEBAUT");
    } else if (frame == 20) {
        print_label_report(this, CARD_REPORT);
    } else if (frame == 31) {
        console_line("PRUEFUNG DURCH");
        finish(EXIT_SUCCESS);
    }
}

// ---- Multi-strand mine and trade-office protection ----

namespace multimine_rules {
// Compares the given function with the PROTECTION table level by level. Both ends count, so the
// table needs at least eleven entries. Every deviating level gets its own line, and the agreement
// line appears only when there is none, so the result is never empty.
QStringList protection_report(const std::function<qint64(int)>& protection) {
    QStringList lines;
    for (int level = 0; level <= 10; ++level) {
        const qint64 found = protection(level), expected = PROTECTION[level];
        if (found != expected)
            lines << QString("KONTORSCHUTZ WEICHT AB bei Stufe %1: %2 statt %3").arg(level).arg(found).arg(expected);
    }
    if (lines.isEmpty()) lines << QStringLiteral("KONTORSCHUTZ STIMMT MIT DEM SERVER UEBEREIN (Stufe 0–10)");
    return lines;
}
} // namespace multimine_rules

MultimineCheck::MultimineCheck(QWidget* parent) : CheckScene(parent) {
    run_stepped();
}

// Follows one mine extension on an open sheet: build the view (1), compare the protection table
// (6), open the sheet (10), queue the extension (12), report (18), complete it (22), report again
// (30), end (37). The sheet is opened once and not reopened, so the second report shows whether it
// kept up with the state.
void MultimineCheck::check_frame(int frame) {
    GameState& gs = GameState::instance();
    switch (frame) {
    case 1: {
        size_root(this, ROOT_WIDTH, ROOT_HEIGHT);
        check_offline();
        // Takes the cost object by value and adds the texts to that copy, so price and description
        // end up side by side in one definition.
        const auto building = [](const QString& key, const QString& name, QJsonObject cost, const QString& desc) {
            cost["key"] = key;
            cost["name"] = name;
            cost["desc"] = desc;
            return cost;
        };
        QJsonObject office = building("trade_office", "Handelskontor", base_cost(2000, 2000, 0, 1.6),
                                      "Schützt Vorräte und öffnet den Handel.");
        // The same top level at which protection_report() stops.
        office["max_level"] = 10;
        Api::instance().gamedata = QJsonObject{
            {"buildings",
             QJsonArray{building("metal_mine", "Metallmine", base_cost(60, 15, 0, 1.5), "Fördert Metall."),
                        building("deuterium_synth", "Deuteriumsynthesizer", base_cost(225, 75, 0, 1.5),
                                 "Gewinnt Deuterium."),
                        building("geo_power", "Geothermiekraftwerk", base_cost(900, 360, 0, 1.5),
                                 "Strom aus der Tiefe."),
                        office}},
            {"speed", QJsonObject{{"universe", 1}}}};
        QJsonObject planet = planet_at(1, 1, 100, 4, "Heimat");
        planet["is_home"] = true;
        planet["fields_used"] = 42;
        planet["fields_max"] = 196;
        planet["temp_min"] = 19;
        planet["temp_max"] = 41;
        planet["class"] = "temperate";
        planet["class_name"] = "Gemäßigt";
        planet["energy_factor"] = 1.0;
        planet["deuterium_factor"] = 1.276;
        // For a building with strands this number equals its first strand: metal_mine is 20 here
        // and {20, 4} below, deuterium_synth 12 and {12}. When changing one, change the other as
        // well.
        planet["buildings"] =
            QJsonObject{{"metal_mine", 20}, {"deuterium_synth", 12}, {"industrial_complex", 3}, {"trade_office", 3}};
        planet["strands"] = QJsonObject{{"metal_mine", QJsonArray{20, 4}}, {"crystal_mine", QJsonArray{18}},
                                        {"deuterium_synth", QJsonArray{12}}, {"solar_plant", QJsonArray{27}},
                                        {"geo_power", QJsonArray{0}},        {"wind_power", QJsonArray{0}}};
        planet["strand_slots"] = 3;
        planet["power_factors"] = QJsonObject{{"metal_mine", 100}, {"crystal_mine", 100}, {"deuterium_synth", 100}};
        planet["resources"] = stocks(500000, 500000, 200000);
        planet["storage"] = stocks(1000000, 1000000, 1000000);
        // The figures have to agree among themselves: 900 produced less 700 consumed gives the
        // balance of 200.
        planet["production"] = QJsonObject{{"metal_per_hour", 3306},     {"crystal_per_hour", 1200},
                                           {"deuterium_per_hour", 808},  {"energy_produced", 900},
                                           {"energy_consumed", 700},     {"energy_balance", 200},
                                           {"efficiency", 1.0}};
        planet["ships"] = QJsonObject{};
        planet["defenses"] = QJsonObject{};
        gs.planet = planet;
        gs.planets = QJsonArray{planet};
        gs.queue = QJsonArray{};
        live_stocks(500000, 500000, 200000);
        _base = ViewRegistry::create<BasePlaceView>("scripts/views/base_view");
        if (_base) layout()->addWidget(_base);
        state_changed();
        break;
    }
    case 6:
        for (const QString& line : multimine_rules::protection_report(&UiParts::trade_protection))
            console_line(line);
        break;
    case 10:
        // Strands count from 0, so 1 is the second strand of the mine, at level 4. The printed
        // titles count from 1 and call it "Strang 2".
        if (_base) _base->_open_sheet("metal_mine", 1);
        break;
    case 12:
        // Raises strand 1 from level 4 to 5. The cost follows from the definition in frame 1: 60 ×
        // 1.5^4 = 303.75 and 15 × 1.5^4 = 75.94, both cut to whole numbers. The times put the job
        // 4 seconds into a span of 10, so the sheet has a running countdown to show.
        gs.queue = QJsonArray{QJsonObject{{"id", 4711},
                                          {"planet_id", 1},
                                          {"kind", "building"},
                                          {"item_key", "metal_mine"},
                                          {"strand", 1},
                                          {"target_level", 5},
                                          {"cost", QJsonObject{{"metal", 303}, {"crystal", 75}}},
                                          {"started_at", iso_from_now(-4)},
                                          {"finish_at", iso_from_now(6)}}};
        state_changed();
        break;
    case 18:
        sheet_section(window(), "--- WÄHREND DES AUSBAUS (Strang 2) ---");
        break;
    case 22: {
        // Plays the completion by hand instead of waiting for finish_at: the job leaves the queue
        // and the level rises before the one state_changed(), so no view is told of a
        // half-finished change.
        gs.queue = QJsonArray{};
        // QJsonObject is a value type: toObject() and the assignment give copies. The changed
        // strands must be written back into the planet, and the planet into gs, or the change
        // would be lost.
        QJsonObject planet = gs.planet;
        QJsonObject strands = planet["strands"].toObject();
        strands["metal_mine"] = QJsonArray{20, 5};
        planet["strands"] = strands;
        gs.planet = planet;
        state_changed();
        break;
    }
    case 30:
        sheet_section(window(), "--- NACH DEM AUSBAU (Strang 2) ---");
        break;
    case 37:
        console_line("PRUEFUNG DURCH");
        finish(EXIT_SUCCESS);
        break;
    default:
        break;
    }
}

// ---- Research and shipyard sheets ----

namespace sheet_persist_rules {
// "building" stands here twice because its expected answer depends on the second value handed to
// the function; the other two areas have one case each.
const QList<KeepCase>& keep_cases() {
    static const QList<KeepCase> cases = {
        {"building", false, false}, {"building", true, true}, {"research", false, false}, {"shipyard", false, true}};
    return cases;
}

// Puts each case to the given function and prints the ones that differ, with flags as words. With
// no difference the result is the single agreement line. Taking the rule as a function keeps this
// free of the UI singleton, which the caller binds.
QStringList keep_report(const std::function<bool(const QString&, bool)>& keep) {
    const auto word = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    QStringList lines;
    for (const KeepCase& c : keep_cases()) {
        const bool found = keep(c.area, c.multi);
        if (found != c.expected)
            lines << QString("VORGABE WEICHT AB: %1 (multi=%2) -> %3, erwartet %4")
                         .arg(c.area, word(c.multi), word(found), word(c.expected));
    }
    if (lines.isEmpty()) lines << QStringLiteral("SCHALTER-VORGABEN STIMMEN");
    return lines;
}
} // namespace sheet_persist_rules

SheetPersistCheck::SheetPersistCheck(QWidget* parent) : CheckScene(parent) {
    run_stepped();
}

// Runs the same sequence twice, first for a research (frames 8 to 20), then for a ship order (24
// to 36): open the sheet, queue a job, report, complete the job, report. The sheet is not opened
// again between the two reports, so the second one tells whether it outlived the change and shows
// the new numbers.
void SheetPersistCheck::check_frame(int frame) {
    GameState& gs = GameState::instance();
    // Used from frame 8 on, when frame 1 has already put the game data in place.
    const auto definition = [](const QString& category, const QString& key) {
        return GameState::instance().definition(category, key);
    };
    switch (frame) {
    case 1: {
        size_root(this, ROOT_WIDTH, ROOT_HEIGHT);
        check_offline();
        QJsonObject energy = base_cost(0, 800, 400, 2.0);
        energy["key"] = "energy_tech";
        energy["name"] = "Energietechnik";
        energy["desc"] = "Energie.";
        QJsonObject fighter = base_cost(3000, 1000, 0, 1.0);
        fighter["key"] = "light_fighter";
        fighter["name"] = "Leichter Jäger";
        fighter["desc"] = "Wendig.";
        fighter["attack"] = 50;
        fighter["shield"] = 10;
        fighter["speed"] = 12500;
        fighter["capacity"] = 50;
        Api::instance().gamedata = QJsonObject{{"researches", QJsonArray{energy}},
                                               {"ships", QJsonArray{fighter}},
                                               {"defenses", QJsonArray{}},
                                               {"speed", QJsonObject{{"universe", 1}}}};
        QJsonObject planet = planet_at(1, 1, 100, 4, "Heimat");
        planet["buildings"] = QJsonObject{{"research_lab", 4}, {"shipyard", 4}};
        planet["ships"] = QJsonObject{{"light_fighter", 12}};
        planet["resources"] = stocks(900000, 900000, 400000);
        planet["storage"] = stocks(1000000, 1000000, 1000000);
        planet["production"] = QJsonObject{};
        planet["power_factors"] = QJsonObject{};
        gs.planet = planet;
        gs.planets = QJsonArray{planet};
        gs.queue = QJsonArray{};
        gs.research = QJsonObject{{"energy_tech", 3}};
        live_stocks(900000, 900000, 400000);
        const UI& ui = UI::instance();
        // Checks the UI's real defaults before any view is built. The lambda holds ui by
        // reference, which is enough because keep_report() calls it at once and does not store it.
        for (const QString& line :
             sheet_persist_rules::keep_report([&ui](const QString& a, bool m) { return ui.keep_sheet(a, m); }))
            console_line(line);
        _research = ViewRegistry::create<UnitConsoleView>("scripts/views/research_view");
        _shipyard = ViewRegistry::create<UnitConsoleView>("scripts/views/shipyard_view");
        if (_research) layout()->addWidget(_research);
        if (_shipyard) layout()->addWidget(_shipyard);
        state_changed();
        break;
    }
    case 8:
        if (_research) _research->_open_sheet(definition("researches", "energy_tech"));
        break;
    case 10:
        // Takes the technology from level 3, set in frame 1, to 4. The cost doubles per level: 800
        // × 2^3 = 6400 crystal and 400 × 2^3 = 3200 deuterium.
        gs.queue = QJsonArray{QJsonObject{{"id", 1},
                                          {"planet_id", 1},
                                          {"kind", "research"},
                                          {"item_key", "energy_tech"},
                                          {"target_level", 4},
                                          {"cost", QJsonObject{{"crystal", 6400}, {"deuterium", 3200}}},
                                          {"started_at", iso_from_now(-3)},
                                          {"finish_at", iso_from_now(30)}}};
        state_changed();
        break;
    case 14:
        sheet_section(window(), "--- FORSCHUNG LÄUFT ---");
        break;
    case 16:
        // Queue and level change together before the announcement; otherwise the view could see
        // level 3 with no job running.
        gs.queue = QJsonArray{};
        gs.research = QJsonObject{{"energy_tech", 4}};
        state_changed();
        break;
    case 20:
        sheet_section(window(), "--- FORSCHUNG FERTIG ---");
        // Removes the research view so that the shipyard half runs without it. This comes after
        // the report, which still needs the view. Deleting null does nothing, so a view that could
        // not be created is no special case.
        delete _research.data();
        break;
    case 24:
        if (_shipyard) _shipyard->_open_sheet(definition("ships", "light_fighter"));
        break;
    case 26:
        // An order of five fighters with one done. The metal is 5 × 3000 = 15000, from the
        // definition in frame 1.
        gs.queue = QJsonArray{QJsonObject{{"id", 2},
                                          {"planet_id", 1},
                                          {"kind", "ship"},
                                          {"item_key", "light_fighter"},
                                          {"amount", 5},
                                          {"done", 1},
                                          {"unit_seconds", 20},
                                          {"cost", QJsonObject{{"metal", 15000}}},
                                          {"started_at", iso_from_now(-3)},
                                          {"finish_at", iso_from_now(90)}}};
        state_changed();
        break;
    case 30:
        sheet_section(window(), "--- WERFT BAUT ---");
        break;
    case 32: {
        gs.queue = QJsonArray{};
        QJsonObject planet = gs.planet;
        // The 12 fighters from frame 1 plus the five ordered.
        planet["ships"] = QJsonObject{{"light_fighter", 17}};
        gs.planet = planet;
        state_changed();
        break;
    }
    case 36:
        sheet_section(window(), "--- WERFT FERTIG ---");
        break;
    case 41:
        console_line("PRUEFUNG DURCH");
        finish(EXIT_SUCCESS);
        break;
    default:
        break;
    }
}

// ---- Sheets freed at once ----

SheetLifetimeTest::SheetLifetimeTest(QWidget* parent) : CheckScene(parent) {
    run_stepped();
}

// Creates and discards everything within frame 1, then waits until frame 41. In those 40 frames
// the event loop carries out the deferred deletions and whatever layout work or callbacks the
// sheets left behind; work that still reached for a freed widget would show up there.
void SheetLifetimeTest::check_frame(int frame) {
    if (frame == 1) {
        size_root(this, 400, 800);
        UI& ui = UI::instance();
        for (int pass = 0; pass < 3; ++pass) {
            auto* column = new QWidget;
            auto* lay = new QVBoxLayout(column);
            QLabel* sentence = ui.make_label(
                "Ein langer Satz, der umbrechen muss, weil er breiter ist als das Blatt, auf dem er steht, "
                "und noch ein wenig weiter geht.",
                15);
            sentence->setWordWrap(true);
            lay->addWidget(sentence);
            // Shared by all copies of the callback, so the flag outlives this loop pass for as
            // long as the section keeps its callback. A plain local captured by reference would be
            // gone by then.
            auto filled = std::make_shared<bool>(false);
            UiParts::FoldSection section = UiParts::fold_section(
                "Abschnitt", "1/2", pass == 0, [&ui, filled](QWidget* body) {
                    // exchange() sets the flag and returns its former value: the first call gets
                    // false and fills the body, every later one gets true and leaves, so the
                    // content is not added twice.
                    if (std::exchange(*filled, true)) return;
                    QLayout* lay = body->layout() ? body->layout() : new QVBoxLayout(body);
                    lay->addWidget(ui.make_label("Inhalt", 13));
                });
            lay->addWidget(section.root);
            QWidget* sheet = UiParts::open_sheet(this, column);
            // Reverses the flag given to fold_section() above: pass 0 goes from true to false,
            // passes 1 and 2 from false to true. It runs after the sheet is opened, so the content
            // changes size just before the sheet is discarded.
            section.set_open(pass != 0);
            // deleteLater() waits for the event loop, so the sheets of all three passes still
            // exist together until this frame's code returns.
            if (sheet) sheet->deleteLater();
        }
        const QJsonObject claim{{"chapter_done", true},
                                {"step", QJsonObject{{"chapter", 1},
                                                     {"chapter_title", "Erste Funken"},
                                                     {"title", "Die Mine läuft"},
                                                     {"outro", "Die Mine läuft, und DARAV nickt zufrieden."}}},
                                {"reward", QJsonObject{{"metal", 600}}},
                                {"reward_hours", 1},
                                {"skill_point", 1},
                                {"story", QJsonObject{{"chapters", 7}, {"speaker", "DARAV"}}}};
        StoryView::show_outro(this, claim, {});
        // show_outro() is called without taking a handle to what it opens, so the widget is looked
        // up: children are listed in the order they were added, which makes the last widget the
        // newest one. The walk goes backwards, skips children that are not widgets, such as
        // layouts, and stops after the first hit.
        const QObjectList& top = window()->children();
        for (auto it = top.rbegin(); it != top.rend(); ++it) {
            if (auto* w = qobject_cast<QWidget*>(*it)) {
                w->deleteLater();
                break;
            }
        }
        console_line("SHEETS GEOEFFNET UND SOFORT GESCHLOSSEN");
    } else if (frame == 41) {
        console_line("TEST DURCH");
        finish(EXIT_SUCCESS);
    }
}
