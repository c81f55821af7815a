/*
 * Decides what the send-fleet dialog offers, sends and shows, with no widgets and no state beyond
 * constant tables. A form is first checked by `local_stop`, which needs no server answer; when
 * that returns nothing, `request_body` turns the form into the order and `judged` weighs the
 * previewed fuel and hold against the live stocks. Both sides ask `has_cargo`, so amounts left in
 * the form by an earlier mission neither travel nor count. The tables are keyed by mission id, and
 * an unknown id yields an empty result instead of an error.
 */
#include "fleet_dialog_rules.h"

#include "galaxy_grid.h"
#include "ui_colors.h"
#include "ui_format.h"

#include <QJsonValue>
#include <algorithm>
#include <cmath>

namespace fleet_dialog_rules {

const QList<Mission>& missions() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QList<Mission> table{
        {"attack", "Angriff", UiColors::DANGER},    {"transport", "Transport", QColor(0x4d, 0xd8, 0xff)},
        {"spy", "Spionage", UiColors::WARN},        {"recycle", "Trümmer", UiColors::METAL},
        {"colonise", "Siedeln", UiColors::OK},      {"save", "Saveflug", QColor(0x9a, 0xa7, 0xff)},
        {"explore", "Sonde", UiColors::CRYSTAL},    {"raid_base", "Raidbasis", UiColors::WARN},
        {"terraform", "Terraformen", UiColors::OK},
    };
    return table;
}

QString mission_label(const QString& id) {
    for (const Mission& m : missions())
        if (m.id == id) return m.label;
    return {};
}

// An id without an entry gives an empty list, which means no restriction; "raid_base" and
// "explore" therefore accept any ship here, whatever their hints say about the ships needed.
QStringList only_ships(const QString& id) {
    static const QMap<QString, QStringList> table{
        {"recycle", {"recycler", "mega_recycler"}},
        {"colonise",
         {"colony_ship", "voyager", "small_cargo", "large_cargo", "heavy_cargo", "light_fighter",
          "heavy_fighter", "cruiser", "battleship", "destroyer", "bomber", "espionage_probe"}},
        {"terraform",
         {"voyager", "light_fighter", "heavy_fighter", "cruiser", "battleship", "destroyer", "battlecruiser",
          "bomber", "carrier"}},
    };
    return table.value(id);
}

QString mission_hint(const QString& id) {
    static const QMap<QString, QString> table{
        {"recycle", "Trümmerfelder lassen sich nur mit Recyclern bergen."},
        {"colonise", "Zum Siedeln muss ein Kolonieschiff mitfliegen — es wird bei der Landung verbaut."},
        {"save",
         "Die Flotte kreist mit ihrer Fracht sicher im Orbit und kehrt nach der gewählten Dauer zurück "
         "— unangreifbar für alle."},
        {"explore", "Eine Langstreckensonde bleibt auf der Zielkoordinate stehen und erweitert dort die "
                    "Sensorreichweite, bis du sie zurückrufst."},
        {"terraform",
         "Eine Voyager vergrößert den Zielplaneten um eine Stufe, auch den eines anderen Spielers "
         "(als Dienst). Die Kosten gehen vom Startplaneten ab und fliegen mit; die Voyager wird "
         "dabei verbraucht. Höchstens 900 Felder."},
        {"raid_base", "Gründet auf einer leeren Position eine mobile Raidkolonie — braucht ein Mutterschiff. "
                      "Winziger Stützpunkt ohne Baufelder, angreifbar wie jeder Planet."},
    };
    return table.value(id);
}

bool has_cargo(const QString& id) {
    return id == "transport" || id == "save";
}

const QList<int>& speed_steps() {
    static const QList<int> steps{10, 50, 100};
    return steps;
}

QJsonObject Target::json() const {
    return {{"galaxy", galaxy}, {"system", system}, {"position", position}};
}

// A part that is absent, null or a string becomes `missing`, so the caller chooses whether gaps
// turn into a usable coordinate or a value that stands out.
Target Target::read(const QJsonObject& o, int missing) {
    const auto part = [&](const char* key) { return o[key].isDouble() ? o[key].toInt() : missing; };
    return {part("galaxy"), part("system"), part("position")};
}

bool same_target(const QJsonObject& a, const QJsonObject& b) {
    for (const char* key : {"galaxy", "system", "position"}) {
        // Without this test two empty objects would match, because toInt() turns an absent part
        // into 0 on both sides.
        if (!a[key].isDouble() || !b[key].isDouble()) return false;
        if (a[key].toInt() != b[key].toInt()) return false;
    }
    return true;
}

Target typed_target(int galaxy, int x, int y, int position, int map_cols) {
    return {galaxy, galaxy_grid::system_from_xy(x, y, map_cols), position};
}

// "trade" has no entry in the mission table, but a form carrying it is still refused the wormhole.
bool wormhole_allowed(const Form& form) {
    return form.ships.value("mothership") >= 1 && form.mission != "save" && form.mission != "trade";
}

// The three cargo keys are present for every mission and are zero where it carries none. Amounts
// are rounded down, so 999.9 metal is sent as 999.
QJsonObject request_body(const Form& form) {
    QJsonObject ships;
    for (auto i = form.ships.begin(); i != form.ships.end(); ++i)
        if (i.value() >= 1) ships[i.key()] = i.value();
    const bool cargo = has_cargo(form.mission);
    QJsonObject body{
        {"planet_id", form.planet_id},
        {"target", form.target.json()},
        {"mission", form.mission},
        {"ships", ships},
        {"cargo", QJsonObject{{"metal", cargo ? std::floor(form.metal) : 0.0},
                              {"crystal", cargo ? std::floor(form.crystal) : 0.0},
                              {"deuterium", cargo ? std::floor(form.deuterium) : 0.0}}},
        {"speed_percent", form.speed_percent},
    };
    // The duration goes along for a save flight alone; other missions leave the key out even
    // though the form keeps its value.
    if (form.mission == "save") body["duration_seconds"] = form.save_seconds;
    // The flag can stay set after the mothership is removed or the mission changes, so it is
    // checked again here.
    if (form.wormhole && wormhole_allowed(form)) body["wormhole"] = true;
    return body;
}

// With 250 ships a press moves 25, with 7 it moves 1. The lower bound keeps the buttons working
// below ten ships.
int ship_step(int available) {
    return std::max(1, available / 10);
}

// Asked 4000 with a hold of 5000.7, 3000 in the other rows and a stock of 10000: 2000 is free, so
// the result is 2000. A negative request gives 0, and so does a hold the other rows already fill.
double cargo_amount(double asked, double others, double hold, double stock) {
    const double free = std::max(0.0, std::floor(hold) - others);
    const double limit = std::min(std::floor(std::max(stock, 0.0)), free);
    return std::clamp(std::floor(asked), 0.0, std::max(limit, 0.0));
}

// The first matching reason wins, so a blocked attack is reported even before ships are chosen.
std::optional<SendState> local_stop(const Form& form, bool blocked, const QJsonObject& colonisation) {
    if (form.mission == "attack" && blocked) return SendState{false, "Angriff nicht möglich"};
    if (form.ships.isEmpty()) return SendState{false, "Schiffe wählen"};
    if (form.mission == "colonise") {
        // A missing "can_more" counts as permission; the limit stops the order when the data says
        // so explicitly.
        if (!colonisation["can_more"].toBool(true))
            return SendState{false, QString("Planetenlimit erreicht (%1/%2)")
                                        .arg(colonisation["owned"].toInt())
                                        .arg(colonisation["max"].toInt())};
        if (form.ships.value("colony_ship") < 1) return SendState{false, "Kolonieschiff wählen"};
    }
    return std::nullopt;
}

// Flight fuel, carried deuterium and the terraforming share come out of one stock. With 1400 in
// stock, fuel 500 and 1000 as cargo need 1500 and fail.
bool enough_fuel(const Form& form, double fuel, const Terraform& terraform, const Stocks& live) {
    const double cargo_deuterium = has_cargo(form.mission) ? form.deuterium : 0;
    return live.deuterium >= fuel + cargo_deuterium + terraform.deuterium;
}

// The checks run from the most specific reason to the most general, and the first failure becomes
// the button text. A load equal to the hold still passes.
SendState judged(const Form& form, double fuel, double hold, const Terraform& terraform, const Stocks& live) {
    const bool terraforming = form.mission == "terraform";
    const double load = has_cargo(form.mission) ? form.load() : 0;
    if (terraforming && form.ships.value("voyager") < 1) return {false, "Voyager wählen"};
    if (!terraform.error.isEmpty()) return {false, "Nicht möglich"};
    // Deuterium is left to the fuel check below, where it is added to what the flight burns.
    if (terraforming && (live.metal < terraform.metal || live.crystal < terraform.crystal))
        return {false, "Zu wenig Rohstoffe"};
    if (!enough_fuel(form, fuel, terraform, live)) return {false, "Zu wenig Treibstoff"};
    if (load > hold) return {false, "Ladung passt nicht"};
    return {true, QString("%1 starten").arg(mission_label(form.mission))};
}

// Both limits belong to the better colour: exactly 0.7 is a warning and exactly 1.0 is fine.
QColor outlook_colour(double ratio) {
    if (ratio >= 1.0) return UiColors::OK;
    if (ratio >= 0.7) return UiColors::WARN;
    return UiColors::DANGER;
}

// Zero or a negative count reads like 1, which avoids a plural sentence with a senseless number.
QString bounty_note(int daily) {
    const QString lead = "Nur wenn das Nest ganz geräumt wird, als Paket ins Inventar. ";
    if (daily <= 1) return lead + "Je Tag zählt die wertvollste Räumung.";
    return lead + QString("Je Tag zählen die %1 wertvollsten Räumungen.").arg(daily);
}

// The two field counts fill %1 and %2 first; the three costs then replace %3 to %5 in a single
// pass.
QString terraform_text(int before, int after, const Terraform& cost) {
    return QString("%1 → %2 Felder · %3 Me · %4 Kr · %5 De")
        .arg(before)
        .arg(after)
        .arg(ui_format::fmt_number(cost.metal), ui_format::fmt_number(cost.crystal),
             ui_format::fmt_number(cost.deuterium));
}

} // namespace fleet_dialog_rules
