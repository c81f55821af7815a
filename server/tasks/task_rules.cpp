/*
 * Supplies the fixed task tables and the day arithmetic that the task code in World builds on. The
 * guide and the colony steps are worked through in order, so a stored count of claimed steps is
 * also the index of the next one. Daily tasks are stored by their index in the pool, which
 * dailies_for() derives from the account and the day without any random state. Reordering a table
 * therefore changes what records already saved refer to.
 */
#include "task_rules.h"

namespace TaskRules {

namespace {
// The LL suffix makes the product 64 bits wide, 86,400,000 ms, so the divisions and products below
// are done in 64 bits too.
const qint64 DAY_MS = 24 * 3600 * 1000LL;

// Leaves "deuterium" out when there is none: pack(300, 150) has two keys, pack(900, 500, 200) has
// three. Readers must treat a missing key as zero.
QJsonObject pack(double metal, double crystal, double deuterium = 0) {
    QJsonObject r{{"metal", metal}, {"crystal", crystal}};
    if (deuterium > 0) r["deuterium"] = deuterium;
    return r;
}
} // namespace

// World::guide_claim moves through this list one entry at a time, so a new step at the end is the
// only addition that leaves players in the middle of the guide where they are. The shape of the
// reward follows reward_kind: amounts for "resource_pack", a percentage for the boosts, and a
// nested "ships" object for "fleet_gift".
const QList<GuideStep>& guide() {
    static const QList<GuideStep> steps{
        {"Die erste Metallmine",
         "Metall ist das Rückgrat jeder Kolonie.",
         "Tippe auf die Metallmine und baue sie aus.",
         {"building", "metal_mine", 1},
         "resource_pack",
         "Rohstoffpaket",
         pack(300, 150)},
        {"Strom für die Minen",
         "Minen brauchen Energie. Ein Solarkraftwerk liefert sie.",
         "Tippe auf das Solarkraftwerk und baue es aus.",
         {"building", "solar_plant", 1},
         "resource_pack",
         "Rohstoffpaket",
         pack(300, 200)},
        {"Kristall fördern",
         "Ohne Kristall keine Technik: baue die Kristallmine.",
         "",
         {"building", "crystal_mine", 1},
         "resource_pack",
         "Rohstoffpaket",
         pack(400, 250)},
        {"Mehr Metall",
         "Bringe die Metallmine auf Stufe 3.",
         "Mehrere Aufträge stehen in der Bauschlange an.",
         {"building", "metal_mine", 3},
         "build_boost",
         "Bauschub",
         {{"percent", 50}}},
        {"Das Netz verstärken",
         "Bringe das Solarkraftwerk auf Stufe 3.",
         "",
         {"building", "solar_plant", 3},
         "resource_pack",
         "Rohstoffpaket",
         pack(800, 400)},
        {"Deuterium gewinnen",
         "Der Synthetisierer gewinnt Deuterium, den Treibstoff deiner Flotten.",
         "",
         {"building", "deuterium_synth", 2},
         "resource_pack",
         "Rohstoffpaket",
         pack(900, 500, 200)},
        {"Das Forschungslabor",
         "Mit dem Labor beginnt die Forschung.",
         "",
         {"building", "research_lab", 1},
         "resource_pack",
         "Rohstoffpaket",
         pack(1000, 800, 200)},
        {"Energietechnik",
         "Erforsche Energietechnik im Forschungslabor.",
         "Der Reiter Forschung zeigt alle Felder.",
         {"research", "energy_tech", 1},
         "research_boost",
         "Forschungsschub",
         {{"percent", 30}}},
        {"Roboter an die Arbeit",
         "Die Roboterfabrik beschleunigt jeden Bau. Bringe sie auf Stufe 2.",
         "",
         {"building", "robotics_factory", 2},
         "resource_pack",
         "Rohstoffpaket",
         pack(1500, 1000, 300)},
        {"Die Raumschiffwerft",
         "Die Werft baut Schiffe und Verteidigung.",
         "",
         {"building", "shipyard", 1},
         "build_boost",
         "Bauschub",
         {{"percent", 50}}},
        {"Verbrennungstriebwerk",
         "Ohne Antrieb fliegt kein Jäger.",
         "",
         {"research", "combustion_drive", 1},
         "resource_pack",
         "Rohstoffpaket",
         pack(2000, 1200, 500)},
        {"Die erste Staffel",
         "Baue zwei Leichte Jäger in der Werft.",
         "",
         {"ships", "light_fighter", 2},
         "fleet_gift",
         "Flottengeschenk",
         {{"ships", QJsonObject{{"light_fighter", 2}}}}},
    };
    return steps;
}

// These steps name no reward kind because World::colony_claim hands each one out as a
// "resource_pack". The list must not be empty, since World::tasks shows the last entry for a
// finished colony.
const QList<ColonyStep>& colony_steps() {
    static const QList<ColonyStep> steps{
        {"Die Mine der Kolonie",
         "Bringe die Metallmine der Kolonie auf Stufe 3.",
         {"building", "metal_mine", 3},
         pack(1200, 600)},
        {"Strom für die Kolonie",
         "Bringe das Solarkraftwerk der Kolonie auf Stufe 3.",
         {"building", "solar_plant", 3},
         pack(1200, 800)},
        {"Kristall der Kolonie",
         "Bringe die Kristallmine der Kolonie auf Stufe 2.",
         {"building", "crystal_mine", 2},
         pack(1500, 1000, 300)},
    };
    return steps;
}

// Entries with hours above 0 leave the bundle empty, as their reward is worked out at the draw;
// those with 0 hours carry a fixed bundle. The kind "buildings" appears twice, with targets 2 and
// 5. Both can be drawn on one day, and the same finished levels then count for both.
const QList<DailyKind>& daily_pool() {
    static const QList<DailyKind> pool{
        {"buildings",
         "Bauherr des Tages",
         "Schließe heute 2 Gebäudestufen ab.",
         2,
         2,
         "resource_pack",
         "Rohstoffpaket",
         {},
         10},
        {"research",
         "Forschergeist",
         "Schließe heute eine Forschungsstufe ab.",
         1,
         0,
         "research_boost",
         "Forschungsschub",
         {{"percent", 25}},
         10},
        {"ships", "Werftschicht", "Baue heute 5 Schiffe.", 5, 3, "resource_pack", "Rohstoffpaket", {}, 15},
        {"defense",
         "Wehrhaft",
         "Baue heute 4 Verteidigungsanlagen.",
         4,
         2,
         "resource_pack",
         "Rohstoffpaket",
         {},
         10},
        {"raids",
         "Beutezug",
         "Schließe heute einen Angriff ab.",
         1,
         3,
         "resource_pack",
         "Rohstoffpaket",
         {},
         20},
        {"buildings",
         "Großbaustelle",
         "Schließe heute 5 Gebäudestufen ab.",
         5,
         0,
         "build_boost",
         "Bauschub",
         {{"percent", 50}},
         20},
    };
    return pool;
}

// Rounds down for times before the epoch as well, where plain division would round towards zero.
// For ms = -1 the sum is -86,400,000, which gives day -1; without the shift it would be day 0,
// making that day twice as long.
qint64 day_of(qint64 ms) {
    return ms >= 0 ? ms / DAY_MS : (ms - DAY_MS + 1) / DAY_MS;
}

qint64 day_start_ms(qint64 day) {
    return day * DAY_MS;
}

// Takes neighbouring pool entries from a start that depends on account and day, wrapping at the
// end. With six entries, account 3 on day 20000 starts at 20021 % 6 = 5 and gets 5, 0 and 1; the
// next day it gets 0, 1 and 2. Account and day must not be negative, or the remainder could be
// too. The bound n < size keeps the picks distinct even in a pool smaller than DAILIES_PER_DAY.
QList<int> dailies_for(int account, qint64 day) {
    const int size = int(daily_pool().size());
    const int first = int((qint64(account) * 7 + day) % size);
    QList<int> picks;
    for (int n = 0; n < DAILIES_PER_DAY && n < size; ++n)
        picks.append((first + n) % size);
    return picks;
}

// The last digit holds the task's place, counted from 1, and the digits before it the day: day
// 20000 gives 200001 to 200003, the next day starts at 200011. The remainder keeps the result well
// inside an int.
int daily_id(qint64 day, int n) {
    return int((day % 100000) * 10 + n + 1);
}

} // namespace TaskRules
