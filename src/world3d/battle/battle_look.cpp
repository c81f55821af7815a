/*
 * Finds shot colours by exact weapon name; any side but 1 counts as attacker.
 */
#include "battle_look.h"

namespace Battle {

QVector3D weapon_color(const QString& weapon, int side) {
    for (const WeaponColor& w : WEAPON_COLOR)
        if (weapon == QLatin1String(w.weapon)) return w.color[side == 1 ? 1 : 0];
    return {1, 1, 1};
}

} // namespace Battle
