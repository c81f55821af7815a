/*
 * Maps a surface name and a planet's place to a landscape name by stepping through a fixed list.
 * `names()` joins the three lists in the order that `biomes()` rows must follow.
 */
#include "planet_variant.h"

#include "star_look.h"

namespace {
const QStringList CLASS_M{"class_m", "savanna", "jungle", "ocean", "autumn", "steppe"};
const QStringList ICE{"ice", "tundra", "methane"};
const QStringList VOLCANIC{"volcanic", "desert", "sulfur"};
const QStringList NONE;
} // namespace

const QStringList& PlanetVariant::group(const QString& surface) {
    if (surface == CLASS_M.first()) return CLASS_M;
    if (surface == ICE.first()) return ICE;
    if (surface == VOLCANIC.first()) return VOLCANIC;
    return NONE;
}

const QStringList& PlanetVariant::names() {
    static const QStringList all = CLASS_M + ICE + VOLCANIC;
    return all;
}

QString PlanetVariant::variant_for(const QString& surface, const PlanetPlace& where) {
    const QStringList& list = group(surface);
    if (list.isEmpty()) return is_variant(surface) ? surface : CLASS_M.first();
    if (where.is_zero()) return list.first();
    const int64_t n = list.size();
    const int64_t first = int64_t(StarLook::hash01(where.galaxy * 100003 + where.system, 51) * double(n));
    // The second modulo lifts a negative remainder into range. With six variants, first 4 and
    // position 3 give index 1, "savanna"; first 0 and position -7 give -1, then 5.
    const int64_t index = ((first + where.position) % n + n) % n;
    return list[int(index)];
}
