/*
 * Holds the battle's unit rows and answers lookups by key on them and on the weapon list.
 * unit_def() copies a matching row into a UnitType with Qt strings, and for a key without a row it
 * fills in a default, so a caller gets a complete type for whatever key it passes. weapon_of() and
 * role_order() then take strings such a type carries, its weapon and its role, and turn them into
 * timings and a sort rank. The tables are constant and the functions keep no state, so the order
 * of calls does not matter.
 */
#include "battle_units.h"

namespace Battle {

// clang-format off
const std::array<UnitRow, 30> UNITS{{
    {"light_fighter", "Leichter Jäger", 8.0, "fighter", "bolt", 3, 12, 0.3, {"heavy_fighter", "storm_drone"}, "", ""},
    {"heavy_fighter", "Schwerer Jäger", 10.0, "fighter", "bolt", 3, 9, 0.35, {"light_fighter"}, "missile", ""},
    {"storm_drone", "Sturmdrohne", 5.0, "fighter", "bolt", 4, 12, 0.2, {"light_fighter"}, "", ""},
    {"cruiser", "Kreuzer", 16.0, "line", "missile", 3, 6, 0.7, {"large_cargo", "recycler"}, "beam", ""},
    {"battleship", "Schlachtschiff", 24.0, "line", "beam_heavy", 3, 4, 0.9, {"battlecruiser", "colony_ship"}, "plasma", ""},
    {"battlecruiser", "Schlachtkreuzer", 24.0, "line", "beam", 4, 4, 0.9, {"battleship", "colony_ship"}, "", ""},
    {"bomber", "Bomber", 22.0, "line", "bomb", 2, 4, 0.9, {"battleship", "colony_ship"}, "", "defense"},
    {"destroyer", "Zerstörer", 28.0, "line", "plasma", 3, 4, 1.0, {"battleship", "colony_ship"}, "beam_heavy", ""},
    {"mothership", "Mutterschiff", 48.0, "capital", "super", 2, 1, 1.8, {"destroyer", "battleship", "colony_ship"}, "plasma", ""},
    {"carrier", "Trägerschiff", 26.0, "rear", "bolt", 1, 2, 0.9, {"heavy_cargo", "colony_ship"}, "", ""},
    {"small_cargo", "Kleiner Transporter", 10.0, "support", "bolt", 1, 4, 0.45, {"large_cargo"}, "", ""},
    {"large_cargo", "Großer Transporter", 16.0, "support", "bolt", 1, 4, 0.7, {"small_cargo"}, "", ""},
    {"heavy_cargo", "Frachtkoloss", 26.0, "support", "bolt", 1, 2, 0.9, {"large_cargo"}, "", ""},
    {"recycler", "Recycler", 16.0, "support", "", 0, 3, 0.7, {"large_cargo"}, "", ""},
    {"mega_recycler", "Großrecycler", 32.0, "support", "", 0, 1, 1.6, {"recycler", "large_cargo"}, "", ""},
    {"colony_ship", "Kolonieschiff", 20.0, "support", "bolt", 1, 2, 0.9, {"large_cargo"}, "", ""},
    {"espionage_probe", "Spionagesonde", 4.0, "support", "", 0, 4, 0.25, {"long_range_probe"}, "", ""},
    {"long_range_probe", "Langstreckensonde", 6.0, "support", "", 0, 3, 0.3, {"espionage_probe"}, "", ""},
    {"solar_satellite", "Solarsatellit", 4.5, "support", "", 0, 5, 0.25, {"espionage_probe", "long_range_probe"}, "", ""},
    {"voyager", "Voyager", 20.0, "support", "", 0, 1, 0.9, {"colony_ship", "large_cargo"}, "", ""},
    {"rocket_launcher", "Raketenwerfer", 4.8, "defense", "missile", 3, 4, 0.4, {"light_laser"}, "", ""},
    {"light_laser", "Leichtes Lasergeschütz", 4.9, "defense", "beam", 3, 4, 0.35, {"heavy_laser", "rocket_launcher"}, "", ""},
    {"heavy_laser", "Schweres Lasergeschütz", 6.0, "defense", "beam_heavy", 3, 3, 0.35, {"light_laser"}, "", ""},
    {"gauss_cannon", "Gaußkanone", 6.9, "defense", "slug", 2, 3, 0.4, {"heavy_laser"}, "", ""},
    {"ion_cannon", "Ionengeschütz", 5.5, "defense", "ion", 2, 3, 0.4, {"heavy_laser"}, "", ""},
    {"plasma_turret", "Plasmawerfer", 6.5, "defense", "plasma", 3, 3, 0.4, {"gauss_cannon", "heavy_laser"}, "", ""},
    {"emp", "EMP", 6.2, "defense", "arc", 2, 2, 0.4, {"tesla_coil"}, "", ""},
    {"tesla_coil", "Teslaturm", 6.3, "defense", "arc", 3, 2, 0.4, {"emp"}, "", ""},
    {"small_shield_dome", "Kleine Schildkuppel", 5.7, "dome", "", 0, 1, 0.4, {"large_shield_dome"}, "", ""},
    {"large_shield_dome", "Große Schildkuppel", 7.7, "dome", "", 0, 1, 0.4, {"small_shield_dome"}, "", ""},
}};
// clang-format on

namespace {
struct RoleRank {
    const char* role;
    int order;
};
// Ranks run from 0 to 6 without gaps. A role added to UNITS but not here falls through to 9 in
// role_order() and sorts behind support.
constexpr std::array<RoleRank, 7> ROLE_ORDER{
    {{"capital", 0}, {"line", 1}, {"rear", 2}, {"fighter", 3}, {"dome", 4}, {"defense", 5}, {"support", 6}}};

// "light_laser" -> "Light Laser"
QString words_of(const QString& key) {
    // Skipping empty parts keeps w[0] valid below: "a__b" gives "a" and "b", with no empty string
    // between them. An empty key gives an empty name.
    QStringList words = key.split(u'_', Qt::SkipEmptyParts);
    for (QString& w : words)
        w[0] = w[0].toUpper();
    return words.join(u' ');
}

// A row with fewer than three fallbacks leaves the remaining slots null, and these are skipped:
// mothership yields three keys, cruiser two, colony_ship one. The order of the row is kept.
QStringList list_of(const std::array<const char*, 3>& keys) {
    QStringList out;
    for (const char* k : keys)
        if (k) out << QString::fromLatin1(k);
    return out;
}
} // namespace

// Exact, case-sensitive scan. The result points into the constant table, so it is never deleted,
// and callers must check for null before they read travel or dur: a recycler's empty weapon
// matches no entry.
const Weapon* weapon_of(const QString& key) {
    for (const Weapon& w : WEAPONS)
        if (key == QLatin1String(w.key)) return &w;
    return nullptr;
}

// The flag counts only when no row matches: unit_def("light_laser", false) still returns the
// table's defense role.
UnitType unit_def(const QString& key, bool is_defense) {
    UnitType t;
    t.key = key;
    for (const UnitRow& row : UNITS) {
        if (key != QLatin1String(row.key)) continue;
        // Names contain umlauts and are read as UTF-8; the other text columns are plain ASCII, for
        // which Latin-1 is enough.
        t.name = QString::fromUtf8(row.name);
        t.len = row.len;
        t.role = QString::fromLatin1(row.role);
        t.weapon = QString::fromLatin1(row.weapon);
        t.rate = row.rate;
        t.cap = row.cap;
        t.weight = row.weight;
        t.fallback = list_of(row.fallback);
        t.alt = QString::fromLatin1(row.alt);
        t.likes = QString::fromLatin1(row.likes);
        return t;
    }
    t.name = words_of(key);
    // Both defaults leave alt and likes empty, so a made-up type has one weapon and no preferred
    // targets. Their fallback keys all have rows in UNITS.
    if (is_defense) {
        t.len = 5.5;
        t.role = QStringLiteral("defense");
        t.weapon = QStringLiteral("beam");
        t.rate = 2;
        t.cap = 3;
        t.weight = 0.4;
        t.fallback = {QStringLiteral("light_laser"), QStringLiteral("rocket_launcher")};
    } else {
        t.len = 14.0;
        t.role = QStringLiteral("line");
        t.weapon = QStringLiteral("bolt");
        t.rate = 2;
        t.cap = 4;
        t.weight = 0.7;
        t.fallback = {QStringLiteral("cruiser"), QStringLiteral("large_cargo"),
                      QStringLiteral("small_cargo")};
    }
    return t;
}

int role_order(const QString& role) {
    for (const RoleRank& r : ROLE_ORDER)
        if (role == QLatin1String(r.role)) return r.order;
    return 9;
}

} // namespace Battle
