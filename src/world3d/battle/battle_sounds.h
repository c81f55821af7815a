#pragma once
// What the battle's shots ask of the battle sound: a weapon's shot and a hit, each heard at a
// place the world worked out. The sound node implements it; tests record the calls. The
// implementation outlives every caller; main thread only.
#include <QString>

namespace Battle {

// Where a sound is heard: pan −1 (left edge) .. 1 (right edge), 0 behind the camera; nearness
// 0 (far) .. 1 (near).
struct Heard {
    double pan = 0;
    double nearness = 0;
};

class BattleSounds {
public:
    virtual ~BattleSounds() = default;

    virtual void shot(const QString& weapon, Heard at) = 0;
    virtual void hit(bool shield, bool heavy, Heard at) = 0;
};

} // namespace Battle
