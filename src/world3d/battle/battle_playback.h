#pragma once
// What the battle's playback asks of the rest of the world: the effects' frame and the
// explosions, rings, debris and clearing a timeline needs (on top of what shots need), the
// battle sound's playthrough calls, and the stage: the camera's view of the field, showing and
// hiding unit models and the look of the shield dome. The 3D world implements them; tests
// record the calls. Implementations outlive the timeline; main thread only.
#include "battle_effects.h"
#include "battle_math.h"
#include "battle_sounds.h"

#include <QPointF>
#include <QVector4D>
#include <array>
#include <functional>

namespace Battle {

struct BattlePlan;
struct BattleUnit;

class PlaybackEffects : public BattleEffects {
public:
    virtual void begin_frame(double dt, const QVector3D& cam_pos) = 0;
    virtual void end_frame() = 0;
    // Drops every particle, shard and shield bubble.
    virtual void clear() = 0;
    virtual void explode(const QVector3D& pos, double size, const QVector3D& vel = {}, bool shards = true) = 0;
    virtual void ring(const QVector3D& pos, double size0, double size1, const QVector3D& color,
                      double life = 0.6) = 0;
    virtual void scatter_debris(const QVector3D& center, const QVector3D& extent, int count) = 0;
    virtual void update_shields(double dt, const std::function<Xform(int)>& center) = 0;
};

class PlaybackSounds : public BattleSounds {
public:
    virtual void start() = 0;
    virtual void set_round(int round_index, int rounds) = 0;
    virtual void blast(bool big, double size, Heard at, bool ghost = false) = 0;
    virtual void crackle(Heard at) = 0;
    virtual void dome_down(Heard at) = 0;
    virtual void finish(const BattlePlan& plan, bool sting = true) = 0;
    virtual void hush(bool with_loop = true) = 0;
    virtual void sync(bool paused, double speed) = 0;
};

// The camera's view of the field.
class CameraView {
public:
    virtual ~CameraView() = default;
    virtual QVector3D camera_position() const = 0;
    virtual bool is_behind(const QVector3D& p) const = 0;
    // Viewport pixels.
    virtual QPointF screen_position(const QVector3D& p) const = 0;
    virtual double viewport_width() const = 0;
};

// The shield dome's material values: base strength, collapse flash, four hits (direction, age).
struct DomeLook {
    bool visible = false;
    double base = 0;
    double flash = 0;
    std::array<QVector4D, 4> hits;
};

class PlaybackStage : public CameraView {
public:
    virtual void show_unit(const BattleUnit& u, bool on) = 0;
    virtual void show_dome(const DomeLook& look) = 0;
};

// Where a sound at p is heard from the camera.
Heard heard_from(const CameraView& view, const QVector3D& p);

} // namespace Battle
