/*
 * Computes ducking and bus levels: the holder count gives a target depth, the target gives a fade
 * time, and the current depth feeds `bus_level`. Track choice stands apart.
 */
#include "sound_rules.h"

#include <algorithm>
#include <cmath>

namespace sound_rules {

double linear_to_db(double amplitude) {
    // The floor keeps `log10` away from 0, where it would give minus infinity.
    return 20.0 * std::log10(std::max(amplitude, 0.0001));
}

BusLevel bus_level(bool sound_enabled, double volume, double duck_db, double duck) {
    // Ducking is added in decibels: volume 0.5 (about -6 dB) with `duck_db` -16 at depth 0.5 gives
    // about -14 dB.
    return {!sound_enabled || volume <= SILENT,
            linear_to_db(std::clamp(volume, 0.0001, 1.0)) + duck_db * duck};
}

int duck_holders(int holders, bool take) {
    // A surplus release stays at 0, so the next take still counts to 1.
    return std::max(holders + (take ? 1 : -1), 0);
}

double duck_target(int holders) {
    return holders > 0 ? 1.0 : 0.0;
}

double duck_seconds(double target) {
    return target >= 1.0 ? DUCK_DOWN_SECONDS : DUCK_UP_SECONDS;
}

int pick_track(const QList<int>& existing, int loaded, const std::function<int(int)>& draw) {
    if (existing.isEmpty()) return 0;
    if (existing.size() == 1) return existing.first();
    int pick = loaded;
    for (int i = 0; i < 8; ++i) {
        pick = existing.at(draw(int(existing.size())));
        if (pick != loaded) break;
    }
    return pick;
}

} // namespace sound_rules
