#pragma once
// The building rules the client mirrors for display: the build time of a cost, what a level of
// each building yields, the gain text of the building sheet and the yield line of the levels
// table, and the table's range of levels. Display only: the server's figures decide. Pure
// functions; any thread.
#include <QJsonObject>
#include <QString>

namespace building_effect_rules {

// What the formulas read from the state and the game data.
struct Inputs {
    double universe = 1.0;   // the game data's universe speed
    int robotics = 0;        // built level of robotics_factory
    int nanite = 0;          // built level of nanite_factory
    double fast_build = 1.0; // the speed factor of the fast-build feature
    double temp_max = 40.0;  // the planet's highest temperature
    int energy_tech = 0;     // research level of energy_tech
};

// Seconds to build a level of that cost (metal and crystal count), at least 1.
double build_seconds(const QJsonObject& cost, const Inputs& in);

// Yields of level n.
double mine_output(double per_level, double base, int n, const Inputs& in);
double synth_output(int n, const Inputs& in);
double solar_energy(int n, const Inputs& in);
double plant_energy(int n, const Inputs& in); // geothermal and wind
double storage_capacity(int n, const Inputs& in);
int strands(int n);

// The gain text of the building sheet for a strand at level L once its queued jobs are done;
// empty when the building has none.
QString effect_text(const QString& key, int level, const Inputs& in);
// The yield line of one row of the levels table; empty when the building has none.
QString level_effect(const QString& key, int n, const Inputs& in);

struct LevelRange {
    int first = 1;
    int last = 1;
};
// Every level with a highest level, else two below the current one to twelve above it.
LevelRange level_range(int current, qint64 max_level);

// "… je Stufe das 1.50-Fache." with a decimal point.
QString factor_text(double factor);

} // namespace building_effect_rules
