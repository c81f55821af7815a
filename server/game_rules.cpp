/*
 * Computes the game's numbers with free functions that keep no state between calls. Costs come
 * from level_cost or scaled_cost as JSON objects and go into the three time functions, which weigh
 * metal and crystal against facility levels and universe speed. production balances energy first
 * and then scales the mines by the result. distance yields the figure that flight_seconds and
 * flight_fuel take.
 */
#include "game_rules.h"

#include <algorithm>
#include <cmath>

namespace GameRules {

namespace {
// n × 1.1^n summed over the strands, each scaled by the power share.
double mine_sum(const QList<int>& strands, double share) {
    // Strands add up separately, so splitting levels costs output: one strand of 10 gives 25.9,
    // two of 5 give 16.1.
    double sum = 0;
    for (const int n : strands)
        sum += n * std::pow(1.1, n) * share;
    return sum;
}

double plant_sum(const QList<int>& strands, double per_level, double growth) {
    double sum = 0;
    for (const int n : strands)
        if (n > 0) sum += per_level * n * std::pow(growth, n);
    return sum;
}

// Deuterium does not count towards any duration; something that costs deuterium alone takes the
// minimum of one second.
double metal_and_crystal(const QJsonObject& cost) {
    return cost["metal"].toDouble() + cost["crystal"].toDouble();
}

// Must stay in ascending order, since rank_for stops at the first threshold above the score.
const struct {
    double from;
    const char* title;
} RANKS[] = {{0, "Kadett"},        {100, "Fähnrich"},  {500, "Leutnant"},      {2000, "Kapitän"},
             {10000, "Kommodore"}, {50000, "Admiral"}, {250000, "Großadmiral"}};
} // namespace

bool has_strands(const QString& building) {
    static const QStringList keys = {"metal_mine",  "crystal_mine", "deuterium_synth",
                                     "solar_plant", "geo_power",    "wind_power"};
    return keys.contains(building);
}

QJsonObject level_cost(const QJsonObject& base, double factor, int level) {
    // Level 1 costs the base, as does anything below it. A base of 60 with factor 1.5 gives 135 at
    // level 3. A resource absent from the base becomes 0.
    const double m = std::pow(factor, std::max(level - 1, 0));
    QJsonObject cost;
    for (const char* r : {"metal", "crystal", "deuterium"})
        cost[r] = std::floor(base[r].toDouble() * m);
    return cost;
}

QJsonObject scaled_cost(const QJsonObject& cost, double n) {
    QJsonObject total;
    for (const char* r : {"metal", "crystal", "deuterium"})
        total[r] = cost[r].toDouble() * n;
    return total;
}

double build_seconds(const QJsonObject& cost, int robotics, int nanite, double v) {
    // 5000 metal and crystal with robotics 1, nanite 1 and speed 1 take 5000 / (2500 * 2 * 2) =
    // 0.5 hours, or 1800 seconds. The lower bound on v prevents a division by zero.
    const double hours =
        metal_and_crystal(cost) / (2500.0 * (1 + robotics) * std::pow(2.0, nanite) * std::max(v, 0.001));
    return std::max(hours * 3600.0, 1.0);
}

double research_seconds(const QJsonObject& cost, int lab, int university, double v) {
    const double hours = metal_and_crystal(cost) / (1000.0 * (1 + lab) * std::max(v, 0.001));
    // The first university level halves the time, each further one takes off another tenth of the
    // full time, and from level 5 on it stays at a tenth.
    const double u = university <= 0 ? 1.0 : std::max(6 - university, 1) / 10.0;
    return std::max(hours * 3600.0 * u, 1.0);
}

double unit_seconds(const QJsonObject& cost, int shipyard, int nanite, double v) {
    const double hours =
        metal_and_crystal(cost) / (2500.0 * (1 + shipyard) * std::pow(2.0, nanite) * std::max(v, 0.001));
    return std::max(hours * 3600.0, 1.0);
}

double deuterium_factor(double temp_max) {
    // Colder planets yield more: 1.28 at 40 degrees, 1.0 at 110.
    return 1.44 - 0.004 * temp_max;
}

Production production(const Levels& l, double v) {
    const double s = std::trunc(v); // mine outputs count whole universe speeds only
    const double bonus = 1 + 0.02 * std::max(l.energy_tech, 0);
    const double pm = l.metal_power / 100.0, pc = l.crystal_power / 100.0, pd = l.deuterium_power / 100.0;
    Production p;
    p.energy_produced = plant_sum(l.solar_plant, 20, 1.1) * bonus + plant_sum(l.geo_power, 28, 1.08) * bonus +
                        plant_sum(l.wind_power, 28, 1.08) * bonus;
    p.energy_consumed = 10 * mine_sum(l.metal_mine, pm) + 10 * mine_sum(l.crystal_mine, pc) +
                        20 * mine_sum(l.deuterium_synth, pd);
    // With 50 produced and 100 consumed the mines run at half. No consumption counts as full
    // efficiency and avoids dividing by zero.
    p.efficiency = p.energy_consumed > 0 ? std::min(1.0, p.energy_produced / p.energy_consumed) : 1.0;
    // The base of 30 metal and 15 crystal lies outside the efficiency, so it flows even without
    // energy; deuterium has no such base.
    p.metal = (30 * mine_sum(l.metal_mine, pm) * p.efficiency + 30) * s;
    p.crystal = (20 * mine_sum(l.crystal_mine, pc) * p.efficiency + 15) * s;
    p.deuterium = 10 * mine_sum(l.deuterium_synth, pd) * deuterium_factor(l.temp_max) * p.efficiency * s;
    return p;
}

double storage(int level, double v) {
    // The floor makes capacity move in steps of 5000: level 0 holds 10000, level 1 holds 20000.
    // Speed raises it only above 2.
    return 5000.0 * std::floor(2.5 * std::exp(20.0 * level / 33.0)) * std::max(1.0, v / 2);
}

int strand_slots(int industrial_complex) {
    return industrial_complex < 1 ? 1 : std::min(industrial_complex + 1, 10);
}

int fields_max(int terraformer) {
    return 163 + 5 * terraformer;
}

int recycling_share(int recycling_plant) {
    return std::min(70 + 2 * recycling_plant, 90);
}

int distance(const Coords& a, const Coords& b) {
    // Only the highest differing coordinate counts, and nothing wraps round: system 10 to 14 is
    // 2700 + 380 = 3080, whatever the positions. Equal coordinates still give 5.
    if (a.galaxy != b.galaxy) return 20000 * std::abs(a.galaxy - b.galaxy);
    if (a.system != b.system) return 2700 + 95 * std::abs(a.system - b.system);
    if (a.position != b.position) return 1000 + 5 * std::abs(a.position - b.position);
    return 5;
}

double flight_seconds(int distance, int slowest_speed, int speed_percent, double fleet_speed) {
    const double share = std::clamp(speed_percent, 10, 100) / 100.0;
    // Distance 4000 at speed 10000 and full power takes 10 + 3500 * 2 = 7010 seconds; half power
    // takes 14010.
    return (10 + 3500 / share * std::sqrt(distance * 10.0 / std::max(slowest_speed, 1))) /
           std::max(fleet_speed, 0.001);
}

double flight_fuel(int distance, double fuel_per_ship_sum, int speed_percent) {
    const double share = std::clamp(speed_percent, 10, 100) / 100.0;
    // The speed factor runs from 1.21 at 10 percent to 4 at full speed. The added 1 means that no
    // flight is free.
    return std::round(fuel_per_ship_sum * distance / 35000.0 * std::pow(share + 1, 2)) + 1;
}

Rank rank_for(double points) {
    Rank rank;
    const int count = int(std::size(RANKS));
    for (int i = 0; i < count; ++i) {
        if (points < RANKS[i].from) break;
        rank.rank = i + 1;
        rank.title = RANKS[i].title;
        rank.from = RANKS[i].from;
        // 750 points give rank 3 with from 500 and next 2000. At the top rank next equals from, so
        // a progress bar must not divide by their difference unchecked.
        rank.next = i + 1 < count ? RANKS[i + 1].from : RANKS[i].from;
    }
    return rank;
}

} // namespace GameRules
