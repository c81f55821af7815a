#pragma once
// Shots in flight: beams that burn from a shooter's muzzle, projectiles that fly (bolts, slugs,
// missiles on curves, plasma and bombs) and their impacts on hulls, shields and the dome, drawn
// through the effects and heard through the sound; and the engines' glows and trails.
//
// The battle world owns one BattleShots next to its BattleScene; the scene, the effects, the
// sound and the world link outlive it. Main thread only.
#include "battle_effects.h"
#include "battle_scene.h"
#include "battle_sounds.h"
#include "battle_world_link.h"

#include <vector>

namespace Battle {

struct LiveShot {
    QString weapon;
    int side = 0;
    int from = 0;
    int to = 0;
    double t0 = 0;
    double hit = 0;
    double dur = 0; // seconds a beam burns; 0 for projectiles
    int out = OUT_HULL;
    double seed = 0;
    QVector3D a; // muzzle point at the start
    QVector3D color;
    QVector3D ctrl; // curve offset of missiles, plasma and bombs
};

class BattleShots {
public:
    BattleShots(BattleScene& scene, BattleEffects& effects, BattleSounds& sounds, BattleWorldLink& world);

    // Starts a plan shot: muzzle flash and sound; a beam strikes at once. A shooter no longer
    // alive drops it.
    void spawn_shot(const Shot& shot);
    // Draws the live shots at the scene's time; projectiles that arrive strike and go, beams whose
    // time is up or whose shooter died go.
    void update_shots();
    void draw_engines();
    // Every live shot ends (end of battle, jumps, clock resets).
    void clear() { _shots.clear(); }
    const std::vector<LiveShot>& shots() const { return _shots; }

    QVector3D muzzle(const BattleUnit& from, const QVector3D& toward, double seed) const;
    QVector3D aim_point(const QVector3D& from, const BattleUnit& to, int out, double seed) const;
    QVector3D shield_point(const BattleUnit& u, const QVector3D& dir) const;
    bool dome_covers(const BattleUnit& u) const;
    void impact(const LiveShot& live, const QVector3D& point);
    // The shield bubble's placement for the effects: zero scale at the last place once dead.
    Xform shield_center(int index) const;

    static QVector3D bezier(const QVector3D& a, const QVector3D& c, const QVector3D& b, double k);

private:
    // The scene's time, 0 when it is not finite.
    double _now() const;
    void _draw_beam(const LiveShot& live, double k);
    void _draw_projectile(const LiveShot& live, double k, double span, const QVector3D& b);

    BattleScene& _scene;
    BattleEffects& _effects;
    BattleSounds& _sounds;
    BattleWorldLink& _world;
    std::vector<LiveShot> _shots;
};

} // namespace Battle
