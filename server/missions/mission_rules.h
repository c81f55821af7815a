#pragma once
// The rules of the missions board: the daily cap, the points of a nest, the milestone chests and
// the units a nest of a level holds (their combat power is the nest's reported power). Pure
// functions; any thread.
#include <QHash>
#include <QList>
#include <QString>

namespace mission_rules {

constexpr int DAILY_CAP = 5;
// Nests on the board: the nearest ones around the home system.
constexpr int BOARD_SIZE = 6;

int nest_points(int level);

struct Chest {
    int at = 0;
    double reward_hours = 0;
};
const QList<Chest>& chests();

// The ships and defences of a nest of that level.
QHash<QString, int> nest_ships(int level);
QHash<QString, int> nest_defenses(int level);

// Days since the epoch (UTC) of a time in ms, and the first ms of the following day.
qint64 day_of(qint64 ms);
qint64 day_end(qint64 ms);

} // namespace mission_rules
