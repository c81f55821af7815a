#pragma once
// What the battle's shots ask of the world's playback: where a point is heard from the camera,
// whether the shield dome stands, and recording a hit on it. The battle world implements it;
// tests use a fake. The implementation outlives every caller; main thread only.
#include "battle_sounds.h"

#include <QVector3D>

namespace Battle {

class BattleWorldLink {
public:
    virtual ~BattleWorldLink() = default;

    virtual Heard heard(const QVector3D& point) const = 0;
    virtual bool dome_up() const = 0;
    virtual void dome_hit(const QVector3D& point) = 0;
};

} // namespace Battle
