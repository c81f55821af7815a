#pragma once
// The fleets console's pure rules: mission labels, unit power and the tech factor, the grouping of
// stationed units, countdown texts, the intel of an incoming fleet and the hold's fill. Plain
// values; any thread.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace fleet_console_rules {

enum class Group { kampf, fracht, spezial };

// The label of a mission on fleet cards and fleet details; an unknown mission reads as its id.
QString mission_label(const QString& mission);
// Attack plus half of shield and hull, the hull being a tenth of the base metal and crystal.
double unit_power(const QJsonObject& definition);
// 1 plus a thirtieth of the sum of the weapons, shielding and armour levels.
double tech_factor(int weapons, int shielding, int armour);
Group group_of(const QString& key, const QJsonObject& definition);
QString group_heading(Group group, bool defences);
// The ability lines of the unit card; empty for a key without abilities.
QStringList ship_abilities(const QString& key);

// A fleet card's countdown: the way home once the fleet returns or has arrived, else the arrival.
QString fleet_countdown(const QJsonObject& fleet, double now);
// "Aufklärung in …" for a spy probe, "Einschlag in …" for an attack.
QString incoming_countdown(const QJsonObject& incoming, double now);
bool is_spy(const QJsonObject& incoming);

// What is known of an incoming fleet's ships.
struct Intel {
    enum Kind { unknown, total, known } kind = unknown;
    QString text;          // the note, the size line or the composition
    double firepower = 0;  // sum of attack × count (known form only), whole numbers
};
Intel incoming_intel(const QJsonObject& incoming, const std::function<QJsonObject(const QString&)>& ship_def,
                     const std::function<QString(const QString&)>& display_name);

// "%s / %s (%d %%)" of the loaded sum in the capacity; `warn` from 95 % on.
struct Fill {
    QString text;
    bool warn = false;
};
Fill capacity_fill(double loaded, double capacity);

} // namespace fleet_console_rules
