#pragma once
// The rules of the game in one place: costs, build, research and unit times, mine outputs,
// energy, storage, strands, fields, flights and ranks. Times are game seconds; the world divides
// them by its time scale. The client's display formulas mirror the same numbers.
#include <QJsonObject>
#include <QList>
#include <QString>

namespace GameRules {

// Buildings with parallel strands: the mines and the power plants.
bool has_strands(const QString& building);

QJsonObject level_cost(const QJsonObject& base, double factor, int level);
// The cost of n units.
QJsonObject scaled_cost(const QJsonObject& cost, double n);
double build_seconds(const QJsonObject& cost, int robotics, int nanite, double universe_speed);
double research_seconds(const QJsonObject& cost, int lab, int university, double universe_speed);
double unit_seconds(const QJsonObject& cost, int shipyard, int nanite, double universe_speed);

// What the buildings of one planet yield, per hour of game time.
struct Levels {
    QList<int> metal_mine, crystal_mine, deuterium_synth, solar_plant, geo_power, wind_power;
    int energy_tech = 0;
    double temp_max = 40;
    // Mine key -> power in percent.
    int metal_power = 100, crystal_power = 100, deuterium_power = 100;
};
struct Production {
    double metal = 0, crystal = 0, deuterium = 0;
    double energy_produced = 0, energy_consumed = 0;
    double efficiency = 1;
};
Production production(const Levels& levels, double universe_speed);
double deuterium_factor(double temp_max);
double storage(int level, double universe_speed);
int strand_slots(int industrial_complex);
int fields_max(int terraformer);
// Share of the cost that melting units down returns, in percent.
int recycling_share(int recycling_plant);

struct Coords {
    int galaxy = 1, system = 1, position = 1;
};
int distance(const Coords& a, const Coords& b);
double flight_seconds(int distance, int slowest_speed, int speed_percent, double fleet_speed);
double flight_fuel(int distance, double fuel_per_ship_sum, int speed_percent);

// Ranks by score: the rank number (from 1), its title, and the score at which it begins and the
// next one would.
struct Rank {
    int rank = 1;
    QString title;
    double from = 0, next = 0;
};
Rank rank_for(double points);

} // namespace GameRules
