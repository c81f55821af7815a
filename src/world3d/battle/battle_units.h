#pragma once
// The battle's unit and weapon tables: names, nominal lengths, roles, weapons and display budgets
// of every ship and defence kind, and the plan's constants. Read-only data and pure lookups.
#include <QString>
#include <QStringList>
#include <array>

namespace Battle {

inline constexpr int ATT = 0;
inline constexpr int DEF = 1;
inline constexpr int MAX_PER_SIDE = 40;
inline constexpr int MAX_DEFENSE = 20;
inline constexpr double WEIGHT_PER_SIDE = 24.0;
inline constexpr int MAX_SHOTS_PER_ROUND = 70;
inline constexpr double DEATH_SEQUENCE = 1.15;
inline constexpr double BIG_LENGTH = 14.0;
inline constexpr int OUT_HULL = 0;
inline constexpr int OUT_SHIELD = 1;
inline constexpr int OUT_KILL = 2;
inline constexpr int ROUNDS_PLAYED = 6;

// `travel`: flight time of a projectile; `dur`: how long a beam burns. A weapon has one or the other.
struct Weapon {
    const char* key;
    double travel;
    double dur;
};

inline constexpr std::array<Weapon, 10> WEAPONS{{
    {"bolt", 0.42, 0},
    {"missile", 1.25, 0},
    {"plasma", 0.85, 0},
    {"bomb", 1.1, 0},
    {"slug", 0.14, 0},
    {"beam", 0, 0.42},
    {"beam_heavy", 0, 0.62},
    {"ion", 0, 0.7},
    {"arc", 0, 0.5},
    {"super", 0, 1.1},
}};

// The weapon of a key; nullptr for the empty key (unarmed) and unknown keys.
const Weapon* weapon_of(const QString& key);

// One battle unit type: an entry of UNITS or the default made for a key the table lacks.
struct UnitType {
    QString key;
    QString name;
    double len = 14.0;
    QString role;
    QString weapon; // empty: unarmed
    int rate = 0;
    int cap = 1;
    double weight = 0.7;
    QStringList fallback;
    QString alt;   // second weapon, used on about 35 % of volleys
    QString likes; // "defense": defence and dome targets three times as attractive
};

// The table as written; `unit_def` turns a row into a UnitType.
struct UnitRow {
    const char* key;
    const char* name;
    double len;
    const char* role;
    const char* weapon;
    int rate;
    int cap;
    double weight;
    std::array<const char*, 3> fallback;
    const char* alt;
    const char* likes;
};

extern const std::array<UnitRow, 30> UNITS;

// The UNITS entry of a key, else the defence default (is_defense) or the ship default.
UnitType unit_def(const QString& key, bool is_defense = false);

// Sort order of groups by role; a role not listed sorts as 9.
int role_order(const QString& role);

inline bool is_platform_role(const QString& role) {
    return role == u"defense" || role == u"dome";
}

} // namespace Battle
