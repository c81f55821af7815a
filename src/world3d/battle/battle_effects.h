#pragma once
// What the battle's motion and shots ask of the effects layer: one-step glows and beams, and
// short-lived flashes, sparks, bursts and shield hits. The 3D effects node implements it; tests
// record the calls. The implementation outlives every caller; main thread only.
#include <QVector3D>

namespace Battle {

enum Shape { SHAPE_GLOW = 0, SHAPE_FIRE = 1, SHAPE_RING = 2, SHAPE_FLARE = 3, SHAPE_PLASMA = 4 };
enum BeamKind { BEAM_LASER = 0, BEAM_TRAIL = 1, BEAM_ARC = 2, BEAM_ION = 3 };

class BattleEffects {
public:
    virtual ~BattleEffects() = default;

    // One sprite for this step only.
    virtual void glow(const QVector3D& pos, double size, const QVector3D& color, double bright, Shape shape,
                      double seed) = 0;
    // One beam from a to b for this step only.
    virtual void beam(const QVector3D& a, const QVector3D& b, double width, const QVector3D& color,
                      BeamKind kind, double bright, double seed, double time) = 0;
    // A resting particle growing from size to 1.6 × size while it fades.
    virtual void flash(const QVector3D& pos, double size, const QVector3D& color, double life,
                       double bright) = 0;
    virtual void sparks(const QVector3D& pos, const QVector3D& normal, const QVector3D& color, int count,
                        double speed) = 0;
    virtual void burst(const QVector3D& pos, double size) = 0;
    // A hit on the shield bubble of unit `unit`; dir_local is the hit's direction in the unit's
    // frame divided by its shield radii.
    virtual void shield_hit(int unit, const QVector3D& radii, const QVector3D& dir_local,
                            const QVector3D& color) = 0;
};

} // namespace Battle
