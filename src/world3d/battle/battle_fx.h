#pragma once
// The battle's effects layer without its drawing: short-lived particles (flares, glows, fire,
// rings, spark streaks), drifting debris shards and ten shield bubbles, written each step into
// fixed float buffers in the layouts the sprite, beam and shard pools draw (one draw call each).
// Sprites and beams are immediate-mode: `begin_frame` empties them and redraws the particles,
// the world's glows and beams of the step follow, `end_frame` hands both over. What does not fit
// a pool is dropped, never queued.
//
// The effects node of the battle world owns one BattleFx for its lifetime and draws its buffers;
// tests use it alone. Main thread only.
#include "battle_playback.h"
#include "battle_math.h"
#include "seeded_random.h"

#include <QVector4D>
#include <array>
#include <functional>
#include <vector>

namespace Battle {

class BattleFx : public PlaybackEffects {
public:
    static constexpr int MAX_SPRITES = 460;
    static constexpr int MAX_BEAMS = 260;
    static constexpr int MAX_SHARDS = 190;
    static constexpr int SHIELDS = 10;
    static constexpr int STRIDE = 20;
    static constexpr int SHARD_STRIDE = 12;
    // Living particles leave this many sprite places free for the glows of a step.
    static constexpr int MAX_PARTICLES = MAX_SPRITES - 60;
    static constexpr double SHIELD_HOLD = 1.4;
    static constexpr int FREE = -2;
    static constexpr int SEED = 90210;

    struct Particle {
        QVector3D pos, vel;
        double age = 0, life = 1;
        double size0 = 1, size1 = 1;
        QVector4D color0, color1;
        int shape = SHAPE_GLOW; // -1: a spark streak drawn as a beam
        double seed = 0;
        double bright = 1;
        double drag = 0;
    };
    struct Shard {
        QVector3D pos, vel, axis;
        double angle = 0, spin = 0;
        QVector3D scale;
    };
    struct ShieldHit {
        QVector3D dir;
        double age = 0;
    };
    struct ShieldSlot {
        int unit = FREE;
        QVector3D radii{1, 1, 1};
        std::vector<ShieldHit> hits; // newest first, at most 4
        double age = 0;              // since the last hit
        QVector3D color;
        bool shown = false;
        Xform xf; // unit sphere onto the bubble
    };

    BattleFx();

    void reseed(int value) { _rng.reseed(std::uint64_t(std::int64_t(value))); }
    // Drops every particle and shard and frees every shield slot.
    void clear() override;

    void begin_frame(double dt, const QVector3D& cam_pos) override;
    void end_frame() override;

    // BattleEffects.
    void glow(const QVector3D& pos, double size, const QVector3D& color, double bright = 1.0,
              Shape shape = SHAPE_GLOW, double seed = 0.0) override;
    void beam(const QVector3D& a, const QVector3D& b, double width, const QVector3D& color, BeamKind kind,
              double bright, double seed = 0.0, double time = 0.0) override;
    void flash(const QVector3D& pos, double size, const QVector3D& color, double life = 0.12,
               double bright = 2.0) override;
    void sparks(const QVector3D& pos, const QVector3D& normal, const QVector3D& color, int count,
                double speed) override;
    void burst(const QVector3D& pos, double size) override;
    void shield_hit(int unit, const QVector3D& radii, const QVector3D& dir_local,
                    const QVector3D& color) override;

    void explode(const QVector3D& pos, double size, const QVector3D& vel = {}, bool shards = true) override;
    void ring(const QVector3D& pos, double size0, double size1, const QVector3D& color,
              double life = 0.6) override;
    void scatter_debris(const QVector3D& center, const QVector3D& extent, int count) override;
    // Ages the hits and places or frees the bubbles; `center` gives a unit's transform (zero
    // scale for a dead unit).
    void update_shields(double dt, const std::function<Xform(int)>& center) override;

    int live_sprites() const { return _drawn_sprites; }
    int live_beams() const { return _drawn_beams; }
    int live_shards() const { return int(_shards.size()); }

    // What the pools draw after `end_frame`: the buffers and how many instances they hold.
    const std::vector<float>& sprite_buffer() const { return _sprites; }
    const std::vector<float>& beam_buffer() const { return _beams; }
    const std::vector<float>& shard_buffer() const { return _shard_buf; }
    const std::vector<Particle>& particles() const { return _parts; }
    const std::vector<Shard>& shards() const { return _shards; }
    const std::array<ShieldSlot, SHIELDS>& shields() const { return _slots; }
    int sprite_count() const { return _sprite_n; }

    static QVector4D fire_color(double k);
    // A shield hit's direction and age as the shader reads it; (0, 1, 0, 9) for an empty place.
    static QVector4D hit_value(const ShieldSlot& slot, int i);

private:
    double _rand(double a, double b) { return _rng.u(a, b); }
    QVector3D _dir();
    void _add(Particle p);
    void _write_sprite(const QVector3D& pos, double size, const QVector4D& color, double shape, double age,
                       double seed, double bright);
    void _write_beam(const QVector3D& a, const QVector3D& b, double width, const QVector3D& color,
                     double kind, double bright, double seed, double time);
    void _spawn_shard(const QVector3D& pos, const QVector3D& vel, double size);
    void _update_shards(double dt);
    void _streak(const QVector3D& pos, const QVector3D& vel, double life, double length, double width,
                 const QVector3D& color, double bright, double drag);
    // A particle growing from size0 to size1 while its colour runs from color0 to color1.
    void _glowing(const QVector3D& pos, const QVector3D& vel, double life, double size0, double size1,
                  const QVector4D& color0, const QVector4D& color1, int shape, double bright);

    SeededRandom _rng;
    QVector3D _cam;
    std::vector<float> _sprites, _beams, _shard_buf;
    int _sprite_n = 0, _beam_n = 0;
    int _drawn_sprites = 0, _drawn_beams = 0;
    std::vector<Particle> _parts;
    std::vector<Shard> _shards;
    int _shard_next = 0;
    std::array<ShieldSlot, SHIELDS> _slots;
};

} // namespace Battle
