/*
 * Settles a battle from two power totals and applies the resulting loss shares to unit lists,
 * skipping empty or negative counts.
 */
#include "combat_rule.h"

#include <algorithm>
#include <cmath>

namespace combat_rule {

Outcome resolve(double attack, double defence) {
    attack = std::max(attack, 0.0);
    defence = std::max(defence, 0.0);
    // A tie goes to the attacker at a loss share of 1. With 100 against 60 the attacker loses 0.6;
    // the inner test avoids 0/0 when both are 0.
    if (attack >= defence) return {true, attack > 0 ? defence / attack : 0, 1};
    return {false, 1, attack / defence};
}

QHash<QString, int> thin(QHash<QString, int>& units, double share) {
    QHash<QString, int> lost;
    for (auto i = units.begin(); i != units.end();) {
        const int count = std::max(i.value(), 0);
        // Rounds down: 10 units at 0.25 lose 2.
        const int take = share >= 1 ? count : int(std::floor(count * std::max(share, 0.0)));
        if (take > 0) lost[i.key()] = take;
        if ((i.value() = count - take) <= 0)
            i = units.erase(i);
        else
            ++i;
    }
    return lost;
}

QJsonObject present(const QHash<QString, int>& units) {
    QJsonObject out;
    for (auto i = units.begin(); i != units.end(); ++i)
        if (i.value() > 0) out[i.key()] = i.value();
    return out;
}

int total(const QHash<QString, int>& units) {
    int n = 0;
    for (int c : units)
        n += std::max(c, 0);
    return n;
}

} // namespace combat_rule
