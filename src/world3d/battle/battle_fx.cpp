/*
 * Turns battle events into particles, shards and shield bubbles, and writes them as instance rows
 * into buffers of fixed size. flash, sparks, ring, burst and explode store particles that
 * begin_frame ages, moves and writes, so one spawned after begin_frame first shows in the next
 * step. glow and beam bypass this and write straight into the current step's rows. shield_hit
 * fills the bubble slots, and update_shields places and releases them. The random values come from
 * one seeded generator, so adding, removing or reordering a draw changes the effects that follow.
 */
#include "battle_fx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Battle {

namespace {
constexpr QVector4D BURST_TINT{1.0f, 0.75f, 0.45f, 1.0f};
// The age of 9 lies far past SHIELD_HOLD, so an empty place cannot pass for a fresh hit.
constexpr QVector4D EMPTY_HIT{0, 1, 0, 9.0f};

QVector4D with_alpha(const QVector3D& c, float a) {
    return {c, a};
}
QVector4D faded(const QVector4D& c) {
    return {c.toVector3D(), 0};
}
QVector4D mix4(const QVector4D& a, const QVector4D& b, double k) {
    return a + (b - a) * float(k);
}
} // namespace

BattleFx::BattleFx() : _rng(SEED) {
    // The buffers get their full size once and are then written by index, so the writers must
    // check their pool's limit before touching a row.
    _sprites.assign(std::size_t(MAX_SPRITES) * STRIDE, 0.0f);
    _beams.assign(std::size_t(MAX_BEAMS) * STRIDE, 0.0f);
    _shard_buf.assign(std::size_t(MAX_SHARDS) * SHARD_STRIDE, 0.0f);
    _parts.reserve(MAX_PARTICLES);
    _shards.reserve(MAX_SHARDS);
}

// The generator keeps its state, so a repeatable restart needs reseed as well. The rows already
// written stay until the next begin_frame.
void BattleFx::clear() {
    _parts.clear();
    _shards.clear();
    _shard_next = 0;
    for (ShieldSlot& s : _slots)
        s = ShieldSlot();
}

// The three draws are separate statements because the evaluation order of constructor arguments is
// unspecified, and the sequence must stay fixed. A vector shorter than 0.1 gives UP instead of
// being normalised.
QVector3D BattleFx::_dir() {
    const double x = _rand(-1, 1), y = _rand(-1, 1), z = _rand(-1, 1);
    const QVector3D v{float(x), float(y), float(z)};
    if (v.lengthSquared() < 0.01f) return UP;
    return v.normalized();
}

// Runs through four colour stops over a life fraction k. At k = 0.365 the second branch gives
// (0.365 - 0.18) / 0.37 = 0.5, halfway from B to C: (0.925, 0.41, 0.11, 0.925). Past k = 1 the
// colour stays at D, which has zero alpha.
QVector4D BattleFx::fire_color(double k) {
    static constexpr QVector4D A{1.0f, 0.92f, 0.66f, 1}, B{1.0f, 0.62f, 0.18f, 1},
        C{0.85f, 0.2f, 0.04f, 0.85f}, D{0.25f, 0.03f, 0.01f, 0};
    if (k < 0.18) return mix4(A, B, k / 0.18);
    if (k < 0.55) return mix4(B, C, (k - 0.18) / 0.37);
    return mix4(C, D, std::min((k - 0.55) / 0.45, 1.0));
}

QVector4D BattleFx::hit_value(const ShieldSlot& slot, int i) {
    if (i >= int(slot.hits.size())) return EMPTY_HIT;
    const ShieldHit& h = slot.hits[std::size_t(i)];
    return {h.dir, float(h.age)};
}

void BattleFx::_add(Particle p) {
    // Returns before the seed is drawn, so a dropped particle takes one number fewer from the
    // generator than a stored one.
    if (int(_parts.size()) >= MAX_PARTICLES) return;
    p.age = 0;
    p.seed = _rng.u();
    _parts.push_back(p);
}

void BattleFx::_write_sprite(const QVector3D& pos, double size, const QVector4D& color, double shape,
                             double age, double seed, double bright) {
    if (_sprite_n >= MAX_SPRITES) return;
    float* o = &_sprites[std::size_t(_sprite_n) * STRIDE];
    const float s = float(size);
    // Twelve floats hold a 3x4 transform row by row, with the position as every fourth value; then
    // come four of colour and four of shader data. That makes the 20 of STRIDE, and the drawing
    // side depends on this order.
    const float row[STRIDE] = {s,
                               0,
                               0,
                               pos.x(),
                               0,
                               s,
                               0,
                               pos.y(),
                               0,
                               0,
                               s,
                               pos.z(),
                               color.x(),
                               color.y(),
                               color.z(),
                               color.w(),
                               float(shape),
                               float(age),
                               float(seed),
                               float(bright)};
    std::copy(row, row + STRIDE, o);
    ++_sprite_n;
}

void BattleFx::_write_beam(const QVector3D& a, const QVector3D& b, double width, const QVector3D& color,
                           double kind, double bright, double seed, double time) {
    if (_beam_n >= MAX_BEAMS) return;
    const QVector3D along = b - a;
    // Ends less than 0.01 apart give no usable direction, so the beam takes no place in the pool.
    if (along.lengthSquared() < 0.0001f) return;
    // The width axis stands at right angles to both the beam and the line from its middle to the
    // camera, which turns the strip's flat face to the viewer. Seen end-on the product vanishes,
    // and UP stands in for the view line.
    QVector3D side = QVector3D::crossProduct(along, _cam - (a + b) * 0.5f);
    if (side.lengthSquared() < 0.000001f) side = QVector3D::crossProduct(along, UP);
    side = side.normalized() * float(width);
    const QVector3D up = QVector3D::crossProduct(side, along).normalized();
    float* o = &_beams[std::size_t(_beam_n) * STRIDE];
    // Same layout as a sprite row, but the axes are width, full length and normal, with the origin
    // at a. The length axis is not normalised, so one unit along it spans the whole beam.
    const float row[STRIDE] = {side.x(),  along.x(),   up.x(),        a.x(),       side.y(),
                               along.y(), up.y(),      a.y(),         side.z(),    along.z(),
                               up.z(),    a.z(),       color.x(),     color.y(),   color.z(),
                               1.0f,      float(kind), float(bright), float(seed), float(time)};
    std::copy(row, row + STRIDE, o);
    ++_beam_n;
}

// Must come before the step's glow and beam calls: it resets both counters and stores the camera
// position that _write_beam needs. Particles are written first, then shard glints, and the
// caller's glows get the sprite places left.
void BattleFx::begin_frame(double dt, const QVector3D& cam_pos) {
    _cam = cam_pos;
    _sprite_n = _beam_n = 0;
    for (std::size_t i = 0; i < _parts.size();) {
        Particle& p = _parts[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle fills the gap and i stays put, so the moved one is handled in the
            // next pass. Particle order is therefore not stable.
            p = _parts.back();
            _parts.pop_back();
            continue;
        }
        // With dt = 0 the particles are still written, only not moved, so a paused battle stays
        // visible.
        if (dt > 0) {
            // The floor at 0 makes a long step stop a particle rather than reverse it: drag 2.2
            // with dt 0.5 would give a factor of -0.1.
            p.vel *= float(std::max(1 - p.drag * dt, 0.0));
            p.pos += p.vel * float(dt);
        }
        const double k = p.age / p.life;
        // Growth starts fast and eases out. At half life 1 - 0.5 * 0.5 = 0.75 of it is done, so a
        // flash of size 10 growing to 16 measures 14.5.
        const double size = lerp(p.size0, p.size1, 1 - (1 - k) * (1 - k));
        // For a streak size0 is a time and size1 a width: the tail reaches back size0 seconds of
        // travel, so it shortens as drag slows the spark. At 0.055 and speed 20 it is 1.1 long.
        if (p.shape < 0) {
            _write_beam(p.pos - p.vel * float(p.size0), p.pos, p.size1, p.color0.toVector3D(), BEAM_TRAIL,
                        p.bright * (1 - k) * (1 - k), p.seed, p.age);
        } else if (p.shape == SHAPE_FIRE) {
            _write_sprite(p.pos, size, fire_color(k), p.shape, k, p.seed, p.bright);
        } else {
            QVector4D c = mix4(p.color0, p.color1, k);
            // This fade multiplies the one between the two colours. With alpha running from 1 to
            // 0, half life gives 0.5 * 0.75 = 0.375.
            c.setW(c.w() * float(1 - k * k));
            _write_sprite(p.pos, size, c, p.shape, k, p.seed, p.bright);
        }
        ++i;
    }
    _update_shards(dt);
    for (ShieldSlot& s : _slots)
        if (s.unit != FREE) s.age += dt;
}

// Keeps the final counts for live_sprites and live_beams, which thus report the last finished step
// while the next one is being filled.
void BattleFx::end_frame() {
    _drawn_sprites = _sprite_n;
    _drawn_beams = _beam_n;
}

void BattleFx::glow(const QVector3D& pos, double size, const QVector3D& color, double bright, Shape shape,
                    double seed) {
    _write_sprite(pos, size, with_alpha(color, 1), shape, 0, seed, bright);
}

void BattleFx::beam(const QVector3D& a, const QVector3D& b, double width, const QVector3D& color,
                    BeamKind kind, double bright, double seed, double time) {
    _write_beam(a, b, width, color, kind, bright, seed, time);
}

void BattleFx::flash(const QVector3D& pos, double size, const QVector3D& color, double life, double bright) {
    Particle p;
    p.pos = pos;
    p.life = life;
    p.size0 = size, p.size1 = 1.6 * size;
    p.color0 = with_alpha(color, 1), p.color1 = with_alpha(color, 0);
    p.shape = SHAPE_GLOW;
    p.bright = bright;
    _add(p);
}

void BattleFx::_streak(const QVector3D& pos, const QVector3D& vel, double life, double length, double width,
                       const QVector3D& color, double bright, double drag) {
    Particle p;
    p.pos = pos, p.vel = vel;
    p.life = life;
    p.size0 = length, p.size1 = width;
    p.color0 = p.color1 = with_alpha(color, 1);
    p.shape = -1;
    p.bright = bright;
    p.drag = drag;
    _add(p);
}

void BattleFx::sparks(const QVector3D& pos, const QVector3D& normal, const QVector3D& color, int count,
                      double speed) {
    for (int i = 0; i < count; ++i) {
        // The random unit vector slightly outweighs the 0.9 normal, so sparks fan out widely
        // around a unit normal and a few even leave just behind the surface.
        const QVector3D d = unit_or(normal * 0.9f + _dir(), UP);
        const QVector3D vel = d * float(speed * _rand(0.4, 1.3));
        const double life = _rand(0.25, 0.6);
        _streak(pos, vel, life, 0.055, 0.22, color, 2.2, 2.2);
    }
}

void BattleFx::ring(const QVector3D& pos, double size0, double size1, const QVector3D& color, double life) {
    Particle p;
    p.pos = pos;
    p.life = life;
    p.size0 = size0, p.size1 = size1;
    p.color0 = with_alpha(color, 1), p.color1 = with_alpha(color, 0);
    p.shape = SHAPE_RING;
    p.bright = 1.8;
    _add(p);
}

// Adds up to eight particles: one glow, three fireballs and four streaks. Speeds and sizes scale
// with size, but it throws no shards.
void BattleFx::burst(const QVector3D& pos, double size) {
    Particle g;
    g.pos = pos;
    g.life = 0.16;
    g.size0 = 2 * size, g.size1 = 4 * size;
    g.color0 = BURST_TINT, g.color1 = faded(BURST_TINT);
    g.bright = 2.6;
    _add(g);
    for (int i = 0; i < 3; ++i) {
        const QVector3D d = _dir();
        Particle f;
        f.pos = pos + d * float(0.3 * size);
        f.vel = d * float(1.2 * size);
        f.life = _rand(0.35, 0.6);
        f.size0 = 0.6 * size, f.size1 = 1.6 * size;
        f.shape = SHAPE_FIRE;
        f.bright = 1.7;
        f.drag = 2.0;
        _add(f);
    }
    for (int i = 0; i < 4; ++i) {
        const QVector3D d = _dir();
        const QVector3D vel = d * float((7 + 3 * size) * _rand(0.5, 1.4));
        const double life = _rand(0.3, 0.6);
        _streak(pos, vel, life, 0.06, 0.2, {1.0f, 0.75f, 0.35f}, 2.2, 1.6);
    }
}

// The flare and the glow are added first, so they win the last free places when the particle pool
// is nearly full. Particles inherit the full vel of the exploding body.
void BattleFx::explode(const QVector3D& pos, double size, const QVector3D& vel, bool shards) {
    Particle flare;
    flare.pos = pos, flare.vel = vel;
    flare.life = 0.22 + 0.008 * size;
    flare.size0 = 2.4 * size, flare.size1 = 7.0 * size;
    flare.color0 = {1.0f, 0.86f, 0.62f, 1}, flare.color1 = {1.0f, 0.5f, 0.2f, 0};
    flare.shape = SHAPE_FLARE;
    flare.bright = 3.0;
    _add(flare);

    Particle glow;
    glow.pos = pos, glow.vel = vel;
    glow.life = 0.55 + 0.02 * size;
    glow.size0 = 2.2 * size, glow.size1 = 4.2 * size;
    glow.color0 = {1.0f, 0.72f, 0.36f, 1}, glow.color1 = {1.0f, 0.25f, 0.05f, 0};
    glow.bright = 2.4;
    _add(glow);

    // Counts grow with size between fixed limits. Size 12 gives int(4 + 8.4) = 12 fireballs, int(6
    // + 16.8) = 22 sparks and int(10.8) = 10 shards.
    const int fireballs = std::clamp(int(4 + 0.7 * size), 5, 16);
    for (int i = 0; i < fireballs; ++i) {
        const QVector3D d = _dir();
        Particle f;
        f.pos = pos + d * float(size * _rand(0.1, 0.55));
        f.vel = vel + d * float(size * _rand(0.5, 1.5));
        f.life = _rand(0.7, 1.3) * (0.8 + 0.03 * size);
        f.size0 = size * _rand(0.5, 0.9);
        f.size1 = size * _rand(1.4, 2.3);
        f.shape = SHAPE_FIRE;
        f.bright = 1.9;
        f.drag = 1.6;
        _add(f);
    }
    if (size >= 4.5) {
        Particle r;
        r.pos = pos, r.vel = vel;
        r.life = 0.55 + 0.03 * size;
        r.size0 = 1.2 * size, r.size1 = 8.5 * size;
        r.color0 = {1.0f, 0.8f, 0.55f, 0.7f}, r.color1 = {1.0f, 0.45f, 0.15f, 0};
        r.shape = SHAPE_RING;
        r.bright = 1.2;
        _add(r);
    }
    const int sparks = std::clamp(int(6 + 1.4 * size), 8, 26);
    for (int i = 0; i < sparks; ++i) {
        const QVector3D d = _dir();
        const QVector3D at = pos + d * float(0.3 * size);
        const QVector3D v = vel + d * float((9 + 2.6 * size) * _rand(0.5, 1.5));
        const double life = _rand(0.5, 1.2);
        _streak(at, v, life, 0.07, 0.28 + 0.02 * size, {1.0f, 0.75f, 0.35f}, 2.6, 1.3);
    }
    // Without shards nothing more is drawn from the generator, so the flag also shifts the random
    // values of later effects.
    if (!shards) return;
    const int count = std::clamp(int(0.9 * size), 2, 12);
    for (int i = 0; i < count; ++i) {
        const QVector3D d = _dir();
        const QVector3D at = pos + d * float(0.4 * size);
        const QVector3D v = vel * 0.5f + d * float((2 + 0.5 * size) * _rand(0.4, 1.4));
        const double s = std::clamp(size * _rand(0.06, 0.16), 0.25, 1.8);
        _spawn_shard(at, v, s);
    }
}

void BattleFx::_spawn_shard(const QVector3D& pos, const QVector3D& vel, double size) {
    Shard s;
    s.pos = pos, s.vel = vel;
    s.axis = _dir();
    s.angle = _rng.u() * 2 * std::numbers::pi;
    s.spin = _rand(0.6, 3.2);
    const double sx = size * _rand(0.7, 1.6), sy = size * _rand(0.5, 1.0), sz = size * _rand(0.7, 1.4);
    s.scale = QVector3D(float(sx), float(sy), float(sz));
    // Shards do not expire. Once the pool is full, the write index runs round it and replaces the
    // oldest shard first.
    if (int(_shards.size()) < MAX_SHARDS) {
        _shards.push_back(s);
        return;
    }
    _shards[std::size_t(_shard_next)] = s;
    _shard_next = (_shard_next + 1) % MAX_SHARDS;
}

void BattleFx::scatter_debris(const QVector3D& center, const QVector3D& extent, int count) {
    for (int i = 0; i < count; ++i) {
        const QVector3D d = _dir();
        const double r = _rng.u();
        // The product with extent works per component, so debris lies inside an ellipsoid with
        // these half axes. The uniform r crowds it towards the centre.
        const QVector3D at = center + d * extent * float(r);
        const QVector3D v = _dir() * float(_rand(0.1, 0.5));
        _spawn_shard(at, v, _rand(0.4, 1.6));
    }
}

void BattleFx::_update_shards(double dt) {
    for (std::size_t i = 0; i < _shards.size(); ++i) {
        Shard& s = _shards[i];
        if (dt > 0) {
            // Only shards faster than about 0.7 are slowed; below that they drift on at constant
            // speed.
            if (s.vel.lengthSquared() > 0.5f) s.vel *= float(std::max(1 - 0.9 * dt, 0.0));
            s.pos += s.vel * float(dt);
            s.angle += s.spin * dt;
        }
        const Basis b = Basis::rotation(s.axis, s.angle).scaled(s.scale);
        float* o = &_shard_buf[i * SHARD_STRIDE];
        const float row[SHARD_STRIDE] = {b.x.x(), b.y.x(),   b.z.x(), s.pos.x(), b.x.y(), b.y.y(),
                                         b.z.y(), s.pos.y(), b.x.z(), b.y.z(),   b.z.z(), s.pos.z()};
        std::copy(row, row + SHARD_STRIDE, o);
        // Every third shard can glint, and only while the sine of its turning angle is above about
        // 0.88, as the 24th power sinks below 0.05 otherwise. Adding i keeps the shards from
        // flashing in step.
        if (i % 3 != 0) continue;
        const double g = std::pow(std::max(std::sin(1.7 * s.angle + double(i)), 0.0), 24);
        if (g > 0.05)
            _write_sprite(s.pos, 2 + 3 * s.scale.x(), {1.0f, 0.92f, 0.78f, float(g)}, SHAPE_FLARE, 0, 0, 1.6);
    }
}

// Picks the unit's own slot, else the first free one, else the bubble whose last hit is longest
// ago. The transform is not set here; update_shields does that.
void BattleFx::shield_hit(int unit, const QVector3D& radii, const QVector3D& dir_local,
                          const QVector3D& color) {
    ShieldSlot* slot = nullptr;
    for (ShieldSlot& s : _slots)
        if (s.unit == unit) slot = &s;
    if (!slot)
        for (ShieldSlot& s : _slots)
            if (s.unit == FREE) {
                slot = &s;
                break;
            }
    if (!slot) {
        slot = &_slots[0];
        for (ShieldSlot& s : _slots)
            if (s.age > slot->age) slot = &s;
    }
    // A slot taken over from another unit must lose its hits, or the new bubble would show impacts
    // it never received.
    if (slot->unit != unit) slot->hits.clear();
    slot->unit = unit;
    slot->radii = radii;
    slot->age = 0;
    // Inserting at the front keeps the newest hit first, so cutting the list to four drops the
    // oldest.
    slot->hits.insert(slot->hits.begin(), {unit_or(dir_local, UP), 0.0});
    if (slot->hits.size() > 4) slot->hits.resize(4);
    slot->color = color;
    slot->shown = true;
}

// The ages of the hits decide when a bubble ends: it is released once its newest hit reaches
// SHIELD_HOLD. The slot's own age, advanced in begin_frame, serves shield_hit when it needs a slot
// to take over.
void BattleFx::update_shields(double dt, const std::function<Xform(int)>& center) {
    for (ShieldSlot& s : _slots) {
        if (s.unit == FREE) continue;
        bool live = false;
        for (ShieldHit& h : s.hits) {
            h.age += dt;
            live = live || h.age < SHIELD_HOLD;
        }
        const Xform xf = center(s.unit);
        // A scale below 0.1 on the x axis counts as a dead unit and frees the slot at once, even
        // with fresh hits.
        if (!live || xf.basis.x.lengthSquared() < 0.01f) {
            s = ShieldSlot();
            continue;
        }
        s.xf = {xf.basis.scaled(s.radii), xf.origin};
        s.shown = true;
    }
}

} // namespace Battle
