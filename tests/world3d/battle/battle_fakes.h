/*
 * Lets a battle be laid out, moved and fired on while what it asks of effects, sound and world
 * ends up in lists a test can read back. LaidOut ties the pieces together: it builds the plan,
 * turns it into a scene, gives the units sizes, places them, and hands the scene and the recorders
 * to BattleShots. After that step_to sets the clock, settles who is alive and moves the units; it
 * does not advance the shots.
 */
#pragma once
// Recording stand-ins for the effects, the sound and the world link, and a laid-out scene of a
// sample report with model sizes taken from the units' nominal lengths.
#include "battle_demo.h"
#include "battle_playback.h"
#include "battle_formation.h"
#include "battle_motion.h"
#include "battle_shots.h"
#include "battle_sounds.h"
#include "battle_world_link.h"

#include <QList>
#include <QString>
#include <cmath>
#include <memory>

namespace Battle {

inline bool finite(const QVector3D& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// One record shape serves every effect, so the meaning of the fields follows `what`. For "beam" a
// and b are its ends and size its width; for "sparks" b is the normal and size the count; for
// "frame" a is the camera and size the time step.
struct EffectCall {
    QString what; // "glow", "beam", "flash", "sparks", "burst", "shield_hit", "clear", "explode",
                  // "ring", "debris", "frame"
    QVector3D a, b;
    double size = 0;
    int kind = 0;
    int unit = -1;
};

class RecordingEffects : public PlaybackEffects {
public:
    QList<EffectCall> calls;
    // Counts calls, not values: one call with three bad numbers adds one, and the call is still
    // recorded.
    int non_finite = 0;

    QList<EffectCall> of(const QString& what) const {
        QList<EffectCall> out;
        for (const EffectCall& c : calls)
            if (c.what == what) out << c;
        return out;
    }
    // The shape is kept as an int in kind. The unnamed last argument is neither stored nor checked
    // for being finite.
    void glow(const QVector3D& pos, double size, const QVector3D& color, double bright, Shape shape,
              double) override {
        add({"glow", pos, {}, size, shape}, color, bright);
    }
    void beam(const QVector3D& a, const QVector3D& b, double width, const QVector3D& color, BeamKind kind,
              double bright, double, double) override {
        add({"beam", a, b, width, kind}, color, bright);
    }
    void flash(const QVector3D& pos, double size, const QVector3D& color, double, double bright) override {
        add({"flash", pos, {}, size}, color, bright);
    }
    void sparks(const QVector3D& pos, const QVector3D& normal, const QVector3D& color, int count,
                double) override {
        add({"sparks", pos, normal, double(count)}, color, 1);
    }
    // There is no colour or brightness here, so finite fillers are passed and only position and
    // size can raise non_finite.
    void burst(const QVector3D& pos, double size) override { add({"burst", pos, {}, size}, {1, 1, 1}, 1); }
    // The only recorder that fills unit; elsewhere it stays -1. The radii go into a, not a
    // position.
    void shield_hit(int unit, const QVector3D& radii, const QVector3D& dir_local,
                    const QVector3D& color) override {
        add({"shield_hit", radii, dir_local, 0, 0, unit}, color, 1);
    }
    void begin_frame(double dt, const QVector3D& cam) override { add({"frame", cam, {}, dt}, {}, 1); }
    void end_frame() override {}
    // Adds an entry and leaves the list as it is, so calls made before a clear can still be
    // checked.
    void clear() override { add({"clear"}, {}, 1); }
    void explode(const QVector3D& pos, double size, const QVector3D& vel, bool shards) override {
        add({"explode", pos, vel, size, shards ? 1 : 0}, {}, 1);
    }
    void ring(const QVector3D& pos, double size0, double size1, const QVector3D& color, double life) override {
        // The two sizes and the life are packed into b, which also puts them under the finite
        // check in add.
        add({"ring", pos, QVector3D(float(size0), float(size1), float(life)), size1}, color, 1);
    }
    void scatter_debris(const QVector3D& center, const QVector3D& extent, int count) override {
        add({"debris", center, extent, double(count)}, {}, 1);
    }
    void update_shields(double, const std::function<Xform(int)>&) override {}

private:
    void add(const EffectCall& c, const QVector3D& color, double bright) {
        if (!finite(c.a) || !finite(c.b) || !finite(color) || !std::isfinite(c.size) ||
            !std::isfinite(bright))
            ++non_finite;
        calls << c;
    }
};

class RecordingSounds : public PlaybackSounds {
public:
    QStringList calls;
    void shot(const QString& weapon, Heard) override { calls << "shot " + weapon; }
    void hit(bool shield, bool heavy, Heard) override {
        calls << QString("hit %1%2").arg(shield ? "shield" : "hull", heavy ? " heavy" : "");
    }
    void start() override { calls << "start"; }
    void set_round(int r, int) override { calls << QString("round %1").arg(r); }
    void blast(bool big, double size, Heard, bool ghost) override {
        // A big blast of size 8 reads "blast big 8.00", and a small ghost one of 1.5 "blast small
        // 1.50 ghost".
        calls << QString("blast %1 %2%3").arg(big ? "big" : "small").arg(size, 0, 'f', 2).arg(ghost ? " ghost" : "");
    }
    void crackle(Heard) override { calls << "crackle"; }
    void dome_down(Heard) override { calls << "dome_down"; }
    void finish(const BattlePlan&, bool sting) override { calls << (sting ? "finish sting" : "finish quiet"); }
    void hush(bool with_loop) override { calls << (with_loop ? "hush loop" : "hush"); }
    void sync(bool, double) override {}
};

class FakeWorld : public BattleWorldLink {
public:
    bool up = true;
    QList<QVector3D> dome_hits;
    Heard heard(const QVector3D&) const override { return {0, 1}; }
    bool dome_up() const override { return up; }
    // Hits are kept whatever `up` says, so a test can tell whether the caller asked dome_up first.
    void dome_hit(const QVector3D& point) override { dome_hits << point; }
};

// Stand-in model sizes: ships long along model z, turrets squat.
inline QVector3D half_for(const BattleUnit& u) {
    // These are half sizes: a ship of length 10 gets (2, 1.2, 5) and so spans 10 along z, while a
    // platform of that length gets (4, 3, 4).
    const float len = float(u.length);
    return is_platform_role(u.role) ? QVector3D(0.4f * len, 0.3f * len, 0.4f * len)
                                    : QVector3D(0.2f * len, 0.12f * len, 0.5f * len);
}

// A plan, its scene laid out as the world's layout step does, and the shots over it.
struct LaidOut {
    BattlePlan plan;
    BattleScene scene;
    BattleFormation formation;
    RecordingEffects effects;
    RecordingSounds sounds;
    FakeWorld world;
    // Declared last and so destroyed first, while the scene and the recorders it was given still
    // exist.
    std::unique_ptr<BattleShots> shots;

    LaidOut(const QJsonObject& body, double aspect = 1.0) : plan(Plan::build(body)) {
        scene = BattleScene::for_plan(plan, aspect);
        // Sizes must be set before the layout calls, which run on the finished units.
        for (BattleUnit& u : scene.units)
            u.set_half(half_for(u));
        formation.layout_side(scene, ATT);
        formation.layout_side(scene, DEF);
        formation.layout_platform(scene);
        shots = std::make_unique<BattleShots>(scene, effects, sounds, world);
        update_fleet(scene);
        update_units(scene, 0);
    }
    // Steps the clock as the playback does: deaths by the plan's times, then motion.
    void step_to(double t, double dt) {
        scene.time = t;
        for (BattleUnit& u : scene.units) {
            // A unit can only go from alive to dead here; stepping back to an earlier time does
            // not revive it.
            u.alive = u.alive && t < u.death;
            // With death at 10 and seq 2 a unit is dying from 8 up to, but not including, 10. At
            // 10 alive is already false, which ends dying too.
            u.dying = u.alive && u.seq > 0 && t >= u.death - u.seq;
        }
        update_fleet(scene);
        update_units(scene, dt);
    }
};

} // namespace Battle
