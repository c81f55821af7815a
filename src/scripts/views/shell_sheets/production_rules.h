#pragma once
// The production sheet's texts as plain functions: the climate and factor lines, the shortage
// line, each resource card's rate and detail, and the energy card's value, detail and bar. No
// state; any thread.
#include <QJsonObject>
#include <QList>
#include <QString>

namespace production_rules {

struct PowerRow {
    QString key;
    QString label;
    QString resource;
};
// The mines with a power setting, in the order the sheet lists them.
extern const QList<PowerRow> POWER_ROWS;

// "%.2f" with a decimal comma.
QString factor_text(double factor);
// Empty when the planet has no `class_name`.
QString climate_line(const QJsonObject& planet);
QString factor_line(const QJsonObject& planet);
// Empty when the mines run at full efficiency.
QString shortage_line(const QJsonObject& production);

struct ResourceTexts {
    QString rate;
    QString detail;
};
ResourceTexts resource_texts(const QJsonObject& production, const QString& resource, double live, double cap);

struct EnergyTexts {
    QString value;
    QString detail;
    double load = 0; // bar fill, clamped to 0..1
    bool short_of_energy = false;
};
EnergyTexts energy_texts(const QJsonObject& production);

// The rows of POWER_ROWS that the planet's `power_factors` lists.
QList<PowerRow> adjustable_rows(const QJsonObject& planet);
// A mine's slider start: its factor (100 when absent) clamped to 0..100.
int slider_start(const QJsonObject& planet, const QString& key);

} // namespace production_rules
