#pragma once
// The battle plan: the complete, deterministic script of a battle replay derived from one combat
// report (shown models per side, deaths, shots, explosions for unshown losses, the time line).
//
// `Plan` is a set of static functions and never instanced; a BattlePlan is a plain value built
// once per replay and only read afterwards. Everything random comes from one SeededRandom seeded
// from the report, so a report always yields the same plan on every platform. Any thread.
#include "battle_units.h"

#include <QJsonObject>
#include <QString>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace Battle {

inline constexpr double NEVER = std::numeric_limits<double>::infinity();

struct Group {
    QString key;
    QString category; // "ships" or "defenses"
    UnitType def;
    QString role;
    qint64 start = 0;          // at least 1
    qint64 lost = 0;           // 0..start
    int visible = 0;           // models shown, 1..cap
    int first = 0;             // index of the first unit record in `units`
    std::vector<qint64> left;  // real count at the start and after each round
    std::vector<int> vis_left; // shown models alive at the start and after each round; never rises
};

struct Side {
    QString name;
    std::vector<Group> groups; // display order
    std::vector<qint64> left;  // start total, then the report's units left after each round
    qint64 start = 0;
};

struct PlanUnit {
    int side = 0;
    int group = 0;
    int n = 0; // index within the group
    QString key;
    QString role;
    double len = 0;
    double death = NEVER; // time of the final explosion
    double seq = 0;       // death sequence length (big units only)
    int death_round = 0;  // 1..rounds when it dies, 0 for a survivor

    // Alive at t until its death sequence begins.
    bool alive_at(double t) const { return death - seq > t; }
};

struct Blast {
    double t = 0;
    int side = 0;
    int group = 0;
    std::uint32_t pick = 0; // the scene takes it modulo the group's living models
};

struct Shot {
    double t = 0;   // fire time
    double hit = 0; // arrival; a beam strikes at `t` and burns for the weapon's `dur`
    int from = 0;   // unit indices
    int to = 0;
    QString weapon;
    int out = OUT_HULL;
    double seed = 0; // 0..1, per-shot variation
};

struct BattlePlan {
    QString attacker;
    QString defender;
    QJsonObject coords;
    QString winner; // "attacker", "defender" or "draw"
    bool surrendered = false;
    int rounds = 0;
    QJsonObject loot;
    QJsonObject debris;
    qint64 wave = 0;
    qint64 seed = 0;
    double intro = 5.5;
    double round_dur = 0;
    double outro = 8.5;
    double battle_end = 5.5;
    double total = 14.0;
    std::array<Side, 2> sides;
    std::vector<PlanUnit> units;               // side 0 first
    std::array<std::vector<double>, 2> absorb; // per side and round: share of enemy fire its shields took
    std::vector<Blast> blasts;
    std::vector<Shot> shots; // by `t`
};

class Plan {
public:
    Plan() = delete;

    // Never fails: absent or mistyped parts of the combat message body give defaults.
    static BattlePlan build(const QJsonObject& body);
    static double round_start(const BattlePlan& plan, int r);
    // 0 during the approach, n + 1 after the battle (or when it has no rounds), else the round.
    static int round_at(const BattlePlan& plan, double t);
    static qint64 side_count(const BattlePlan& plan, int side, double t);
    static qint64 group_count(const BattlePlan& plan, int side, int gi, double t);

    // The seed a body is drawn with: the report's seed, else a hash of the names and the
    // attacker's start record.
    static qint64 seed_of(const QJsonObject& body);
};

} // namespace Battle
