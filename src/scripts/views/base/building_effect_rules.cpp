/*
 * Computes build times and building yields from plain numbers and turns them into German display
 * lines. The formulas take a level and mostly an Inputs value; two text functions pick the formula
 * by building key, effect_text setting a level beside the one above it and level_effect describing
 * a single level. Since both go through the same formulas, the yields they share agree. No state
 * is kept here between calls.
 */
#include "building_effect_rules.h"

#include "ui_format.h"
#include "ui_parts.h"

#include <algorithm>
#include <cmath>

namespace building_effect_rules {

namespace {
// Mines and the deuterium synth count the whole part of the universe speed, so 2.5 yields as much
// as 2. Build time and storage use the speed with its fraction.
double whole_speed(const Inputs& in) {
    return std::trunc(in.universe);
}

// Adds 2 % per research level, so level 5 gives 1.1; a negative level counts as 0.
double energy_bonus(const Inputs& in) {
    return 1 + 0.02 * std::max(in.energy_tech, 0);
}

QString num(double v) {
    return ui_format::fmt_number(v);
}

qint64 whole(double v) {
    return ui_format::floor_int64(std::trunc(v)); // held within 64 bits for levels far beyond play
}

QString arrow(const char* format, double from, double to) {
    return QString::fromUtf8(format).arg(num(from), num(to));
}
} // namespace

// A cost of 75 at speed 1, without robotics or nanite, takes 75 / 2500 = 0.03 hours, or 108
// seconds. Robotics level 1 halves that and each nanite level halves it again. The lower bound on
// the speed keeps the divisor above zero.
double build_seconds(const QJsonObject& cost, const Inputs& in) {
    const double hours =
        (cost["metal"].toDouble() + cost["crystal"].toDouble()) /
        (2500.0 * (1 + in.robotics) * std::pow(2.0, in.nanite) * std::max(in.universe, 0.001));
    return std::max(hours * 3600.0 * in.fast_build, 1.0);
}

// The base is yielded even at level 0: at speed 1, 30 per level and a base of 30 give 30 at level
// 0 and 30 * 1.1 + 30 = 63 at level 1.
double mine_output(double per_level, double base, int n, const Inputs& in) {
    return (per_level * n * std::pow(1.1, n) + base) * whole_speed(in);
}

double synth_output(int n, const Inputs& in) {
    return 10 * n * std::pow(1.1, n) * (1.44 - 0.004 * in.temp_max) * whole_speed(in);
}

double solar_energy(int n, const Inputs& in) {
    return 20 * n * std::pow(1.1, n) * energy_bonus(in);
}

double plant_energy(int n, const Inputs& in) {
    return n > 0 ? 28 * n * std::pow(1.08, n) * energy_bonus(in) : 0.0;
}

// Rounding down comes before the multiplication, so at speed 1 capacities are multiples of 5000:
// level 0 gives 2 * 5000 = 10000, level 1 gives floor(4.58) * 5000 = 20000. Speeds up to 2 change
// nothing; speed 6 triples the result.
double storage_capacity(int n, const Inputs& in) {
    return 5000.0 * std::floor(2.5 * std::exp(20.0 * n / 33.0)) * std::max(1.0, in.universe / 2);
}

// Level 0 already has one strand, and level 9 reaches the cap of ten.
int strands(int n) {
    return n < 1 ? 1 : std::min(n + 1, 10);
}

QString effect_text(const QString& key, int l, const Inputs& in) {
    if (key == "metal_mine")
        return arrow("Förderung: %1 → %2 Metall/Stunde", mine_output(30, 30, l, in),
                     mine_output(30, 30, l + 1, in));
    if (key == "crystal_mine")
        return arrow("Förderung: %1 → %2 Kristall/Stunde", mine_output(20, 15, l, in),
                     mine_output(20, 15, l + 1, in));
    if (key == "deuterium_synth")
        return arrow("Förderung: %1 → %2 Deuterium/Stunde", synth_output(l, in), synth_output(l + 1, in));
    if (key == "solar_plant")
        return QString("Energie: %1 → %2")
            .arg(whole(solar_energy(l, in)))
            .arg(whole(solar_energy(l + 1, in)));
    if (key == "geo_power" || key == "wind_power")
        return QString("Energie: %1 → %2")
            .arg(whole(plant_energy(l, in)))
            .arg(whole(plant_energy(l + 1, in)));
    if (key == "metal_storage" || key == "crystal_storage" || key == "deuterium_tank")
        return arrow("Lager: %1 → %2", storage_capacity(l, in), storage_capacity(l + 1, in));
    // The divisor is the next level plus one, hence l + 2: from level 0 the text says 50 %, from
    // level 1 it says 33 %. level_effect is given the level itself and so divides by n + 1.
    if (key == "robotics_factory")
        return QString("Bauzeit sinkt auf %1% der Grunddauer").arg(whole(100.0 / (l + 2)));
    if (key == "nanite_factory") return "Halbiert die Bauzeit zusätzlich";
    if (key == "research_lab")
        return QString("Forschungszeit sinkt auf %1% der Grunddauer").arg(whole(100.0 / (l + 2)));
    if (key == "shipyard") return "Schiffsbau wird schneller und schaltet neue Baupläne frei";
    if (key == "industrial_complex") {
        // From level 9 on both counts are 10, so the text names the cap instead of a gain.
        if (strands(l) >= strands(l + 1))
            return QString("Förderstränge je Mine und Kraftwerk: %1 (mehr gibt es nicht)").arg(strands(l));
        return QString("Förderstränge je Mine und Kraftwerk: %1 → %2").arg(strands(l)).arg(strands(l + 1));
    }
    if (key == "trade_office")
        return QString("Raidsicher gelagert: %1 → %2 je Rohstoff  ·  Lieferungen %3 % schneller")
            .arg(num(double(UiParts::trade_protection(l))), num(double(UiParts::trade_protection(l + 1))))
            .arg((l + 1) * 30);
    return {};
}

QString level_effect(const QString& key, int n, const Inputs& in) {
    if (key == "metal_mine") return QString("Förderung %1 Metall/h").arg(num(mine_output(30, 30, n, in)));
    if (key == "crystal_mine") return QString("Förderung %1 Kristall/h").arg(num(mine_output(20, 15, n, in)));
    if (key == "deuterium_synth") return QString("Förderung %1 Deuterium/h").arg(num(synth_output(n, in)));
    if (key == "solar_plant") return QString("Energie %1").arg(whole(solar_energy(n, in)));
    if (key == "geo_power" || key == "wind_power")
        return QString("Energie %1").arg(whole(plant_energy(n, in)));
    if (key == "metal_storage" || key == "crystal_storage" || key == "deuterium_tank")
        return QString("Lagerraum %1").arg(num(storage_capacity(n, in)));
    if (key == "robotics_factory") return QString("Bauzeit %1 % der Grunddauer").arg(whole(100.0 / (n + 1)));
    // The fraction is cut, not rounded: level 3 is 12.5 % and shows 12.
    if (key == "nanite_factory")
        return QString("Bauzeit zusätzlich auf %1 %").arg(whole(100.0 / std::pow(2.0, n)));
    if (key == "research_lab")
        return QString("Forschungszeit %1 % der Grunddauer").arg(whole(100.0 / (n + 1)));
    // Level 1 shows 50 %, level 5 shows 10 %, and higher levels stay at 10.
    if (key == "university")
        return QString("Forschungszeit zusätzlich auf %1 %").arg(std::max(6 - n, 1) * 10);
    if (key == "shipyard") return QString("Schiffsbauzeit %1 % der Grunddauer").arg(whole(100.0 / (n + 1)));
    if (key == "industrial_complex") return QString("%1 Förderstränge je Mine und Kraftwerk").arg(strands(n));
    if (key == "trade_office") return QString("%1 eigene Handelsangebote").arg(2 * n);
    if (key == "terraformer") return QString("+%1 Baufelder").arg(5 * n);
    if (key == "senate") return QString("Allianz mit bis zu %1 Mitgliedern").arg(5 + 5 * n);
    if (key == "recycling_plant")
        return QString("Erstattung %1 % beim Einschmelzen").arg(std::min(70 + 2 * n, 90));
    return {};
}

// Without a highest level, current 5 gives 3 to 17, and current 0 gives 1 to 12 because the first
// row never drops below 1.
LevelRange level_range(int current, qint64 max_level) {
    if (max_level > 0) return {1, int(max_level)};
    return {std::max(1, current - 2), current + 12};
}

QString factor_text(double factor) {
    return QString::asprintf(
        "Dieses Gebäude hat keine Höchststufe — die Grenze setzt der Preis: je Stufe das "
        "%.2f-Fache.",
        factor);
}

} // namespace building_effect_rules
