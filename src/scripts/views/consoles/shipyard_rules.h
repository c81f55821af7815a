#pragma once
// The shipyard console's rules as plain functions: the predicted build time of one unit, the
// number of units the stocks pay for, the build limit, the queue column's signature, the yard
// stamp, the waiting note and the layout thresholds. No widgets; any thread.
#include <QJsonObject>
#include <QList>
#include <QString>

namespace shipyard_rules {

struct Yard {
    double universe = 1.0; // the game data's universe speed
    int shipyard = 0;
    int nanite = 0;
    double fast = 1.0; // speed factor of `fast_ships`: 0.5 or 1
};
// Seconds to build one unit of that cost; at least 1. Deuterium does not count.
double unit_seconds(const QJsonObject& unit_cost, const Yard& yard);

inline constexpr int AFFORDABLE_CAP = 10000;
// Units the stocks pay for, 0 to 10000.
int affordable_amount(const QJsonObject& unit_cost, double metal, double crystal, double deuterium);

// The amount controls of a unit sheet: none when the limit is reached.
struct AmountRange {
    bool limited = false;  // the definition has a `max_count`
    bool at_limit = false; // nothing left to build: no amount controls
    int slider_max = 1;
};
AmountRange amount_range(int affordable, int max_count, int owned);
QString limit_line(int max_count, int owned);
int clamp_amount(int amount, int slider_max);

// The column's signature over the ship items followed by the defence items.
QString queue_signature(const QList<QJsonObject>& items);
// Items of the unit's key among the ship and defence jobs, as a decimal text.
QString yard_stamp(const QList<QJsonObject>& items, const QString& key);

QString waiting_note(int waiting);
// The split box stands side by side from this width (canvas units) on.
inline constexpr double SPLIT_WIDTH = 820.0;
bool split_beside(double width);
int grid_columns(double width);

QString picture_path(const QString& mode, const QString& key);
// "Hülle": metal and crystal over ten.
qint64 hull(const QJsonObject& unit_cost);

} // namespace shipyard_rules
