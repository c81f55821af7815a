/*
 * Turns unit definitions and fleet records in JSON into the labels, groups, strengths and
 * countdowns of the fleet console. The functions keep no state apart from constant lookup tables,
 * which are built on first use. The current time and the catalogue lookups come in as arguments,
 * so the caller decides which clock and which catalogue apply. Times are parsed and numbers
 * formatted through `ui_format`.
 */
#include "fleet_console_rules.h"

#include "json_read.h"
#include "resource_triple.h"
#include "ui_format.h"

#include <QHash>
#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace fleet_console_rules {

// A mission without an entry is shown by its raw key instead of as an empty label.
QString mission_label(const QString& mission) {
    static const QHash<QString, QString> LABELS{
        {"attack", "Angriff"},       {"spy", "Spionage"},       {"transport", "Transport"},
        {"recycle", "Trümmerabbau"}, {"trade", "Handelslieferung"}, {"colonise", "Besiedlung"},
        {"save", "Saveflug"},        {"explore", "Sondenflug"}, {"raid_base", "Raidkolonie"},
        {"terraform", "Terraformen"}};
    return LABELS.value(mission, mission);
}

// Attack counts in full, shield and hull by half. Hull is a tenth of the metal and crystal in the
// base cost; no other resource counts. With attack 50, shield 10, metal 3000 and crystal 1000,
// hull is 400 and the power is 50 + (10 + 400) / 2 = 255.
double unit_power(const QJsonObject& definition) {
    const ResourceTriple base = ResourceTriple::read(definition["base"].toObject());
    const double hull = (base.metal + base.crystal) / 10.0;
    return definition["attack"].toDouble() + (definition["shield"].toDouble() + hull) / 2.0;
}

// The mean of three factors that each grow by 0.1 a level. Levels 5, 4 and 3 give (3 + 1.2) / 3 =
// 1.4; all at zero give 1.
double tech_factor(int weapons, int shielding, int armour) {
    return (3.0 + 0.1 * (weapons + shielding + armour)) / 3.0;
}

Group group_of(const QString& key, const QJsonObject& definition) {
    static const QStringList SPECIAL{"espionage_probe", "recycler", "colony_ship", "mothership"};
    // The order of the tests matters: these keys are settled first, whatever their attack and
    // capacity would say.
    if (SPECIAL.contains(key)) return Group::spezial;
    // Whole numbers kept as doubles, so catalogue values beyond 64 bits compare by their size.
    const double attack = std::trunc(as_num(definition["attack"]));
    const double capacity = std::trunc(as_num(definition["capacity"]));
    // Apart from the two named keys, hold must exceed four times attack and attack must stay below
    // 200. With attack 50, a capacity of 201 makes a freighter and 200 a combat unit; with attack
    // 200 no capacity is enough.
    if (key == "small_cargo" || key == "large_cargo" || (capacity > 4 * attack && attack < 200))
        return Group::fracht;
    // Reached by unarmed units without capacity, since with attack 0 a capacity of 1 already
    // passes the test above.
    if (attack <= 0) return Group::spezial;
    return Group::kampf;
}

QString group_heading(Group group, bool defences) {
    switch (group) {
    case Group::kampf: return defences ? "Geschütze" : "Kampfverbände";
    case Group::fracht: return defences ? "Anlagen" : "Frachter";
    case Group::spezial: return defences ? "Schilde" : "Spezialschiffe";
    }
    // Reached only for a value that no case names; the heading is then empty.
    return {};
}

QStringList ship_abilities(const QString& key) {
    static const QHash<QString, QStringList> ABILITIES{
        {"small_cargo", {"Transport zwischen deinen Planeten", "Beute nach Angriffen heimbringen"}},
        {"large_cargo", {"Transport großer Mengen", "Beute nach Angriffen heimbringen"}},
        {"heavy_cargo", {"Transport riesiger Mengen in einem Flug"}},
        {"light_fighter", {"Angriff", "Begleitschutz für Frachter"}},
        {"heavy_fighter", {"Angriff", "stark gegen Transporter"}},
        {"cruiser", {"Angriff", "Schnellfeuer gegen Jäger und Raketenwerfer"}},
        {"battleship", {"Angriff", "Rückgrat jeder Angriffsflotte"}},
        {"bomber", {"Angriff auf Planetenverteidigung"}},
        {"destroyer", {"Angriff", "schwerstes reguläres Kriegsschiff"}},
        {"battlecruiser", {"Angriff", "jagt Kriegsschiffe"}},
        {"storm_drone", {"Einwegwaffe: feuert ab der zweiten Runde und vergeht danach"}},
        {"espionage_probe", {"Spionage: Rohstoffe, Gebäude, Flotte und Verteidigung eines Ziels auskundschaften"}},
        {"long_range_probe", {"Erkunden: auf einer Koordinate stationieren, erweitert dort deinen Sichtbereich"}},
        {"recycler", {"Recyceln: Trümmerfelder nach einer Schlacht abbauen"}},
        {"mega_recycler", {"Recyceln: große Trümmerfelder in einem Flug abbauen"}},
        {"colony_ship", {"Kolonisieren: einen freien Planeten besiedeln (das Schiff wird dabei verbaut)"}},
        {"voyager",
         {"Kolonisieren über das Forschungslimit hinaus (bis zu zwei Welten); die neue Kolonie bekommt +25 "
          "Baufelder",
          "Terraformen: vergrößert einen Planeten um eine Stufe (bis 900 Felder), auch für andere Spieler als "
          "Dienst; die Voyager wird dabei verbraucht"}},
        {"carrier", {"Transport mit sparsamem Antrieb", "Geleitschutz für Frachter"}},
        {"mothership", {"Flaggschiff", "Wurmlochflug zu einer beliebigen Koordinate"}},
        {"solar_satellite", {"Liefert Energie im Orbit, fliegt nicht", "im Kampf zerstörbar"}}};
    // A key without an entry yields an empty list.
    return ABILITIES.value(key);
}

QString fleet_countdown(const QJsonObject& fleet, double now) {
    const double arrive = ui_format::parse_time(fleet["arrive_at"].toString());
    const double back = ui_format::parse_time(fleet["return_at"].toString());
    // The clock counts as well as the state: once arrival is reached, the time left to it would be
    // zero or negative, so the return is counted instead. With arrival at 100, return at 160 and
    // now 100, 60 seconds are shown.
    if (fleet["state"].toString() == "returning" || now >= arrive)
        return "Rückkehr in " + ui_format::fmt_duration(back - now);
    return "Ankunft in " + ui_format::fmt_duration(arrive - now);
}

bool is_spy(const QJsonObject& incoming) {
    return incoming["mission"].toString() == "spy";
}

// Every mission other than "spy", a missing one included, is worded as an impact.
QString incoming_countdown(const QJsonObject& incoming, double now) {
    const double arrive = ui_format::parse_time(incoming["arrive_at"].toString());
    return (is_spy(incoming) ? "Aufklärung in " : "Einschlag in ") + ui_format::fmt_duration(arrive - now);
}

// Works in three steps by how much `ships` reveals: nothing, a lone "total", or a count for each
// ship key. `kind` and `firepower` keep their defaults where a step does not set them.
Intel incoming_intel(const QJsonObject& incoming, const std::function<QJsonObject(const QString&)>& ship_def,
                     const std::function<QString(const QString&)>& display_name) {
    Intel intel;
    const QJsonObject ships = incoming["ships"].toObject();
    if (ships.isEmpty()) {
        intel.text = "Zusammensetzung unbekannt — mit höherer Spionagetechnik als der Angreifer sieht man die "
                     "Flottengröße, ab zwei Stufen Vorsprung jedes Schiff.";
        return intel;
    }
    // Must come before the breakdown, which would otherwise treat "total" as a ship key and look
    // it up.
    if (ships.size() == 1 && ships.contains("total")) {
        intel.kind = Intel::total;
        intel.text = QString("Etwa %1 Schiffe · Zusammensetzung verborgen")
                         .arg(ui_format::fmt_number(ships["total"].toDouble()));
        return intel;
    }
    intel.kind = Intel::known;
    QStringList keys = ships.keys();
    std::sort(keys.begin(), keys.end());
    QStringList parts;
    for (const QString& key : keys) {
        const double count = ships[key].toDouble();
        // Types with no ships add neither text nor firepower.
        if (count <= 0) continue;
        // Cut to a whole number for each type before adding: attack 12.5 with 3 ships adds 37. The
        // attack is the definition's own value, with no technology factor.
        intel.firepower += std::trunc(as_num(ship_def(key)["attack"]) * count);
        parts << QString("%1× %2").arg(ui_format::fmt_number(count), display_name(key));
    }
    intel.text = parts.join(", ");
    return intel;
}

Fill capacity_fill(double loaded, double capacity) {
    // Zero or negative capacity gives 0 %, which avoids the division. The warning flag tests the
    // rounded percentage: 945 of 1000 is 94.5, rounds to 95 and sets it, while 944 does not.
    // Overloading is not capped, so 1200 of 1000 reads 120 %.
    const int percent = capacity > 0 ? ui_format::floor_int(std::round(100.0 * loaded / capacity)) : 0;
    return {QString("%1 / %2 (%3 %)")
                .arg(ui_format::fmt_number(loaded), ui_format::fmt_number(capacity))
                .arg(percent),
            percent >= 95};
}

} // namespace fleet_console_rules
