#include "mission_rules.h"

namespace mission_rules {

namespace {
constexpr qint64 DAY_MS = 24 * 3600 * 1000LL;
}

int nest_points(int level) {
    return 10 + 5 * std::max(level, 1);
}

const QList<Chest>& chests() {
    static const QList<Chest> list = {{30, 1}, {60, 2}, {100, 4}};
    return list;
}

// A light fighter counts 60 and a rocket launcher 100 (attack plus shield): 1500 × level².
QHash<QString, int> nest_ships(int level) {
    return {{"light_fighter", 15 * level * level}};
}

QHash<QString, int> nest_defenses(int level) {
    return {{"rocket_launcher", 6 * level * level}};
}

qint64 day_of(qint64 ms) {
    return ms >= 0 ? ms / DAY_MS : (ms - DAY_MS + 1) / DAY_MS;
}

qint64 day_end(qint64 ms) {
    return (day_of(ms) + 1) * DAY_MS;
}

} // namespace mission_rules
