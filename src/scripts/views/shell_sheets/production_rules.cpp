/*
 * Computes the production sheet's texts and numbers from the planet and production records. A
 * missing field takes a neutral default, such as factor 1.0 or slider 100, so an incomplete record
 * reads as normal operation. The shortage line and the energy card share one percentage helper and
 * so show the same mine efficiency.
 */
#include "production_rules.h"

#include "ui_format.h"

#include <QJsonValue>
#include <algorithm>
#include <cmath>

namespace production_rules {

const QList<PowerRow> POWER_ROWS{
    {"metal_mine", "Metallmine", "metal"},
    {"crystal_mine", "Kristallmine", "crystal"},
    {"deuterium_synth", "Deuteriumsynthesizer", "deuterium"},
};

QString factor_text(double factor) {
    // For example, 1.25 becomes "1,25" and 1 becomes "1,00".
    return QString::asprintf("%.2f", factor).replace('.', ',');
}

QString climate_line(const QJsonObject& planet) {
    const QString name = planet["class_name"].toString();
    if (name.isEmpty()) return {};
    return QString("%1 · %2…%3 °C").arg(name).arg(planet["temp_min"].toInt()).arg(planet["temp_max"].toInt());
}

QString factor_line(const QJsonObject& planet) {
    if (planet["class_name"].toString().isEmpty()) return {};
    return QString("Deuterium ×%1  ·  Sonnenenergie ×%2")
        .arg(factor_text(planet["deuterium_factor"].toDouble(1.0)),
             factor_text(planet["energy_factor"].toDouble(1.0)));
}

static int efficiency_percent(const QJsonObject& production) {
    return ui_format::floor_int(std::trunc(production["efficiency_factor"].toDouble(1.0) * 100));
}

QString shortage_line(const QJsonObject& production) {
    if (production["efficiency_factor"].toDouble(1.0) >= 1.0) return {};
    return QString("⚠ Energiemangel — die Minen laufen auf %1 %").arg(efficiency_percent(production));
}

// `resource` is the prefix of the JSON key, so "metal" reads "metal_per_hour". At 1200 per hour,
// with 4000 of 10000 stored, the rate is +20/min and the store is full in 6000 / 1200 * 3600 =
// 18000 seconds.
ResourceTexts resource_texts(const QJsonObject& production, const QString& resource, double live,
                             double cap) {
    using ui_format::fmt_number;
    const double per_hour = production[resource + "_per_hour"].toDouble();
    ResourceTexts t;
    t.rate = QString("+%1/min").arg(fmt_number(per_hour / 60));
    t.detail =
        QString("+%1/Stunde  ·  Lager %2 / %3").arg(fmt_number(per_hour), fmt_number(live), fmt_number(cap));
    // Testing per_hour > 0 keeps the division defined. A mine at a standstill with room left in
    // the store gets neither suffix.
    if (per_hour > 0 && live < cap)
        t.detail += QString("  ·  voll in %1").arg(ui_format::fmt_duration((cap - live) / per_hour * 3600));
    else if (live >= cap)
        t.detail += "  ·  Lager voll!";
    return t;
}

EnergyTexts energy_texts(const QJsonObject& production) {
    using ui_format::fmt_number;
    // Truncation toward zero comes before the sign test, so a deficit of less than one unit, such
    // as -0.4, does not count as a shortage.
    const double balance = std::trunc(production["energy_balance"].toDouble());
    const double produced = production["energy_produced"].toDouble();
    const double consumed = production["energy_consumed"].toDouble();
    EnergyTexts t;
    t.short_of_energy = balance < 0;
    t.value = t.short_of_energy ? QString("%1 fehlen").arg(fmt_number(-balance))
                                : QString("+%1 frei").arg(fmt_number(balance));
    // Consumption without any production counts as full load, and neither as 0. With 400 produced
    // and 300 consumed the load is 0.75, shown as 75 %; 250 of 200 gives 1.25, which fills the bar
    // to 1.
    const double load = produced > 0 ? consumed / produced : consumed > 0 ? 1.0 : 0.0;
    t.load = std::clamp(load, 0.0, 1.0);
    t.detail = QString("%1 erzeugt  ·  %2 verbraucht").arg(fmt_number(produced), fmt_number(consumed));
    if (t.short_of_energy)
        t.detail += QString("  ·  Minen laufen auf %1 %").arg(efficiency_percent(production));
    else if (produced > 0)
        t.detail += QString("  ·  zu %1 % ausgelastet").arg(int(std::lround(load * 100)));
    return t;
}

// Keeps the order of POWER_ROWS, not that of the JSON object. Without `power_factors` the list is
// empty, and the sheet leaves out its slider section.
QList<PowerRow> adjustable_rows(const QJsonObject& planet) {
    const QJsonObject factors = planet["power_factors"].toObject();
    QList<PowerRow> rows;
    for (const PowerRow& row : POWER_ROWS)
        if (factors.contains(row.key)) rows.append(row);
    return rows;
}

int slider_start(const QJsonObject& planet, const QString& key) {
    return std::clamp(planet["power_factors"][key].toInt(100), 0, 100);
}

} // namespace production_rules
