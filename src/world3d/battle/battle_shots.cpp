/*
 * Turns the plan's shots into flashes, sounds, drawn beams and projectiles, and impacts.
 * spawn_shot fills a LiveShot from a plan shot, then update_shots places it each frame from the
 * scene's time alone, so no position is accumulated between frames. Live shots refer to units by
 * index, which ties them to the order of the scene's unit list. Offsets derive from the shot's
 * seed, so recomputing a muzzle or an aim point gives the same spot on a moving hull. Engines are
 * drawn straight from the units and share no state with the shots.
 */
#include "battle_shots.h"

#include "battle_look.h"

#include <algorithm>
#include <cmath>

namespace Battle {

namespace {

struct FlashSize {
    const char* weapon;
    double size;
};
constexpr std::array<FlashSize, 10> MUZZLE_FLASH{{{"bolt", 1.6},
                                                  {"beam", 1.6},
                                                  {"missile", 1.4},
                                                  {"bomb", 2.6},
                                                  {"plasma", 2.6},
                                                  {"slug", 4.0},
                                                  {"beam_heavy", 2.6},
                                                  {"ion", 2.6},
                                                  {"arc", 3.0},
                                                  {"super", 9.0}}};

// A weapon missing from the table gets 1.6, the size listed for bolt.
double muzzle_flash(const QString& weapon) {
    for (const FlashSize& f : MUZZLE_FLASH)
        if (weapon == QLatin1String(f.weapon)) return f.size;
    return 1.6;
}

QVector3D mix(const QVector3D& a, const QVector3D& b, double k) {
    return lerp(a, b, k);
}

const QVector3D WHITE{1, 1, 1};

} // namespace

BattleShots::BattleShots(BattleScene& scene, BattleEffects& effects, BattleSounds& sounds,
                         BattleWorldLink& world)
    : _scene(scene), _effects(effects), _sounds(sounds), _world(world) {}

double BattleShots::_now() const {
    return std::isfinite(_scene.time) ? _scene.time : 0.0;
}

// A fixed unit fires from above its centre: half extents (5, 4, 5) put the muzzle 2 up its own y
// axis and 3 toward the target. Other units spread their muzzles over the middle 60% of the hull's
// length; the seed picks the place, so a burning beam keeps its root while the shooter moves.
QVector3D BattleShots::muzzle(const BattleUnit& from, const QVector3D& toward, double seed) const {
    const QVector3D& o = from.xf.origin;
    const QVector3D d = unit_or(toward - o, QVector3D());
    if (from.fixed) return o + from.xf.basis.y * (from.half.y() * 0.5f) + d * (from.half.x() * 0.6f);
    // Shots leave from points spread along the hull.
    return o + from.xf.basis.z * float(std::sin(77 * seed) * from.half.z() * 0.6) +
           d * (std::min(from.half.x(), from.half.y()) * 0.9f);
}

bool BattleShots::dome_covers(const BattleUnit& u) const {
    return _scene.has_dome && _world.dome_up() && u.fixed;
}

// Scales dir until it meets the ellipsoid given by the unit's radii. With radii (2, 3, 10) and dir
// along local z, q is 0.01 and k is 10, the z radius. The length of dir cancels out, and a
// near-zero dir yields the centre.
QVector3D BattleShots::shield_point(const BattleUnit& u, const QVector3D& dir) const {
    const QVector3D dl = u.xf.basis.local(dir);
    const QVector3D& r = u.radii;
    const double q = std::pow(dl.x() / r.x(), 2) + std::pow(dl.y() / r.y(), 2) + std::pow(dl.z() / r.z(), 2);
    const double k = q > 1e-12 ? 1 / std::sqrt(q) : 0.0;
    return u.xf.origin + dir * float(k);
}

QVector3D BattleShots::aim_point(const QVector3D& from, const BattleUnit& to, int out, double seed) const {
    const QVector3D& c = to.xf.origin;
    // d runs from the target back to the muzzle, so the points below lie on the side that faces
    // the shooter.
    QVector3D d = from - c;
    if (d.lengthSquared() < 0.0001f) return c;
    d.normalize();
    if (out == OUT_SHIELD && dome_covers(to)) {
        // The first crossing of the ray from the muzzle toward the target with the dome.
        const Xform into = _scene.dome_xf.inverse();
        // In dome space the dome is the unit sphere. The direction goes through the basis alone,
        // without the translation, and is not normalised again, so the root found below is still a
        // distance in world units.
        const QVector3D o = into * from;
        const QVector3D e = into.basis * -d;
        // Solves qa*s*s + 2*qb*s + qc = 0 for the distance s. With o = (0, 0, 3) and e = (0, 0,
        // -1), qa is 1, qb -3, qc 8 and disc 1, so the nearer root is 2 and the ray enters at z =
        // 1.
        const double qa = QVector3D::dotProduct(e, e), qb = QVector3D::dotProduct(o, e);
        const double qc = QVector3D::dotProduct(o, o) - 1;
        const double disc = qb * qb - qa * qc;
        // qc > 0 means the muzzle is outside the dome. From inside, or when the ray misses, the
        // shot lands on the unit's own shield instead.
        if (disc > 0 && qc > 0 && qa > 0.000001) return from - d * float((-qb - std::sqrt(disc)) / qa);
        return shield_point(to, d);
    }
    if (out == OUT_SHIELD) return shield_point(to, d);
    // The seed fixes an offset within 45% of the half extents. It is turned with the target's
    // basis, so the struck spot stays put on a turning hull.
    const QVector3D j(float(std::sin(91 * seed)), float(std::sin(57 * seed)), float(std::sin(33 * seed)));
    return c + to.xf.basis * (j * to.half * 0.45f) + d * (std::min(to.half.x(), to.half.y()) * 0.5f);
}

// Quadratic curve built from nested lerps: k = 0 gives a, k = 1 gives b. The middle is a/4 + c/2 +
// b/4, so moving c by some offset bows the curve there by half of it.
QVector3D BattleShots::bezier(const QVector3D& a, const QVector3D& c, const QVector3D& b, double k) {
    return lerp(lerp(a, c, k), lerp(c, b, k), k);
}

void BattleShots::spawn_shot(const Shot& shot) {
    const int n = int(_scene.units.size());
    // update_shots and impact index the units without checks, so bad indices have to be stopped
    // here.
    if (shot.from < 0 || shot.from >= n || shot.to < 0 || shot.to >= n) return;
    const Weapon* weapon = weapon_of(shot.weapon);
    const BattleUnit& shooter = _scene.units[shot.from];
    if (!weapon || !shooter.alive) return;
    const BattleUnit& target = _scene.units[shot.to];
    LiveShot live;
    live.weapon = shot.weapon;
    live.side = shooter.side;
    live.from = shot.from;
    live.to = shot.to;
    live.t0 = shot.t;
    live.hit = shot.hit;
    live.dur = weapon->dur;
    live.out = shot.out;
    live.seed = shot.seed;
    live.color = weapon_color(shot.weapon, shooter.side);
    // Projectiles keep this starting point for the whole flight; beams work out their muzzle anew
    // each frame.
    live.a = muzzle(shooter, target.xf.origin, shot.seed);
    const double s = shot.seed;
    if (shot.weapon == u"missile") {
        const QVector3D m = target.xf.origin - live.a;
        // The bow is square to the flight path, and the seed tilts its plane so that missiles fan
        // out. Over 100 units a seed of 0.9 gives an offset of 20, thus a bow of 10 at mid-flight;
        // a seed below 0.5 bends the other way. A path along the tilted up vector leaves no usable
        // cross product, hence the fallback to UP.
        QVector3D side = QVector3D::crossProduct(m, UP + QVector3D(0, 0, float(s - 0.5)));
        if (side.lengthSquared() < 0.01f) side = UP;
        live.ctrl = side.normalized() * float(m.length() * (s - 0.5) * 0.5);
    } else if (shot.weapon == u"bomb" || shot.weapon == u"plasma") {
        live.ctrl = UP * float((target.xf.origin - live.a).length() * 0.08 * (s - 0.3));
    }
    _effects.flash(live.a, muzzle_flash(shot.weapon), live.color, 0.12, 2.2);
    _sounds.shot(shot.weapon, _world.heard(live.a));
    // impact has to come before the push: the move below takes the weapon name out of live.
    if (weapon->travel == 0) impact(live, aim_point(live.a, target, live.out, live.seed));
    _shots.push_back(std::move(live));
}

void BattleShots::impact(const LiveShot& live, const QVector3D& point) {
    const QString& w = live.weapon;
    const bool heavy = w == u"missile" || w == u"plasma" || w == u"bomb" || w == u"super" || w == u"slug";
    const BattleUnit& target = _scene.units[live.to];
    const QVector3D rel = point - target.xf.origin;
    const QVector3D n = rel.length() < 0.01f ? UP : rel.normalized();
    _sounds.hit(live.out == OUT_SHIELD, heavy, _world.heard(point));
    // A shield hit marks the dome if it covers the target, otherwise the target's own bubble while
    // it lives. A dead target still gets the flash, but shield hits return before the sparks and
    // bursts.
    if (live.out == OUT_SHIELD) {
        if (dome_covers(target)) {
            _world.dome_hit(point);
        } else if (target.alive) {
            // Dividing by the radii maps the bubble to a unit sphere: a hit at local (0, 0, 10)
            // with a z radius of 10 becomes (0, 0, 1).
            const QVector3D d = target.xf.basis.local(rel) / target.radii;
            _effects.shield_hit(target.index, target.radii, d, SIDE_SHIELD[target.side]);
        }
        _effects.flash(point, heavy ? 2.6 : 1.6, mix(SIDE_SHIELD[target.side], live.color, 0.4), 0.18, 1.8);
        return;
    }
    _effects.flash(point, heavy ? 3.4 : 1.9, mix(live.color, QVector3D(1.0f, 0.9f, 0.7f), 0.5), 0.14, 2.4);
    _effects.sparks(point, n, QVector3D(1.0f, 0.75f, 0.4f), heavy ? 5 : 3, heavy ? 12 : 8);
    if (heavy) _effects.burst(point, (w == u"bomb" || w == u"super") ? 2.6 : 1.5);
}

// k is the burnt share of the beam's duration. Both ends are recomputed, so the beam follows the
// two units as they move.
void BattleShots::_draw_beam(const LiveShot& live, double k) {
    const BattleUnit& shooter = _scene.units[live.from];
    const BattleUnit& target = _scene.units[live.to];
    const double t = _now(), age = t - live.t0, seed = live.seed;
    const QVector3D a = muzzle(shooter, target.xf.origin, seed);
    const QVector3D b = aim_point(a, target, live.out, seed);
    // Fades in over the first 14% of the burn and out from 65% on: half strength at k = 0.07, none
    // at k = 1.
    const double env = smoothstep(0, 0.14, k) * (1 - smoothstep(0.65, 1.0, k));
    const double f = 0.85 + 0.15 * std::sin(70 * t + 20 * seed);
    const QVector3D& c = live.color;
    const QString& w = live.weapon;
    if (w == u"beam") {
        _effects.beam(a, b, 1.0, c, BEAM_LASER, 1.6 * env, seed, age);
        _effects.glow(b, 2.2 * f, c, 2.0 * env, SHAPE_GLOW, 0);
    } else if (w == u"beam_heavy") {
        _effects.beam(a, b, 1.9, c, BEAM_LASER, 1.8 * env, seed, age);
        _effects.glow(b, 3.6 * f, c, 2.4 * env, SHAPE_GLOW, 0);
        _effects.glow(a, 2.4, c, 1.6 * env, SHAPE_GLOW, 0);
    } else if (w == u"ion") {
        _effects.beam(a, b, 2.6, c, BEAM_ION, 1.5 * env, seed, age);
        _effects.glow(b, 3.6 * f, c, 2.0 * env, SHAPE_GLOW, 0);
    } else if (w == u"arc") {
        _effects.beam(a, b, 4.2, c, BEAM_ARC, 1.3 * env, seed, age);
        _effects.glow(b, 2.8 * f, c, 2.0 * env, SHAPE_GLOW, 0);
        _effects.glow(a, 2.4 * f, c, 1.6 * env, SHAPE_GLOW, 0);
    } else if (w == u"super") {
        _effects.beam(a, b, 7.5, c, BEAM_ION, 1.6 * env, seed, age);
        _effects.beam(a, b, 2.6, QVector3D(1.0f, 0.9f, 0.8f), BEAM_LASER, 2.2 * env, seed, age);
        _effects.glow(b, 10 * f, c, 2.6 * env, SHAPE_FLARE, 0);
        _effects.glow(a, 8 * f, c, 2.2 * env, SHAPE_GLOW, 0);
        if (_scene.rng.u() < 0.3) _effects.sparks(b, unit_or(a - b, UP), QVector3D(1.0f, 0.8f, 0.5f), 2, 16);
    }
}

void BattleShots::_draw_projectile(const LiveShot& live, double k, double span, const QVector3D& b) {
    const QVector3D& a = live.a;
    const QVector3D& c = live.color;
    const double seed = live.seed;
    const double dist = std::max(double((a - b).length()), 0.1);
    // b follows the target, so the control point is rebuilt from the present midpoint each frame.
    const QVector3D control = (a + b) * 0.5f + live.ctrl;
    // Tail samples from before the launch are clamped to the muzzle, so a trail grows out of it.
    auto on_curve = [&](double at) { return bezier(a, control, b, std::max(at, 0.0)); };
    const QString& w = live.weapon;
    if (w == u"bolt") {
        for (int n = 0; n < 3; ++n) {
            // Three bolts leave 0.085 s apart. With a span of 0.5 s, 0.3 s after firing they are
            // at 0.6, 0.43 and 0.26 of the way. Each is 6 units long, whatever the distance.
            const double kn = (_now() - live.t0 - 0.085 * n) / span;
            if (kn <= 0 || kn >= 1) continue;
            _effects.beam(lerp(a, b, std::max(kn - 6 / dist, 0.0)), lerp(a, b, kn), 0.6, c, BEAM_TRAIL, 2.4,
                          seed, 0);
        }
    } else if (w == u"slug") {
        const QVector3D head = lerp(a, b, k);
        _effects.beam(lerp(a, b, std::max(k - 0.55, 0.0)), head, 0.7, c, BEAM_TRAIL, 3.0, seed, 0);
        _effects.glow(head, 1.6, c, 2.4, SHAPE_GLOW, 0);
    } else if (w == u"missile") {
        const QVector3D h = on_curve(k), p1 = on_curve(k - 0.1), p2 = on_curve(k - 0.24),
                        p3 = on_curve(k - 0.42);
        _effects.beam(p1, h, 0.85, c, BEAM_TRAIL, 2.0, seed, 0);
        _effects.beam(p2, p1, 0.95, mix(c, QVector3D(0.8f, 0.8f, 0.85f), 0.5), BEAM_LASER, 0.42, seed, 0);
        _effects.beam(p3, p2, 1.05, QVector3D(0.7f, 0.72f, 0.8f), BEAM_LASER, 0.16, seed, 0);
        _effects.glow(h, 1.5, mix(c, WHITE, 0.4), 2.6, SHAPE_GLOW, 0);
    } else if (w == u"plasma" || w == u"bomb") {
        const double big = w == u"bomb" ? 4.6 : 3.4;
        const QVector3D head = on_curve(k);
        _effects.beam(on_curve(k - 0.14), head, 0.45 * big, c, BEAM_TRAIL, 0.9, seed, 0);
        _effects.glow(head, big, c, 2.2, SHAPE_PLASMA, seed);
    }
}

void BattleShots::update_shots() {
    for (std::size_t i = 0; i < _shots.size();) {
        const LiveShot& live = _shots[i];
        bool done = false;
        if (live.dur > 0) {
            const double k = (_now() - live.t0) / live.dur;
            // Written as !(k < 1) so that a NaN also ends the beam.
            done = !(k < 1) || !_scene.units[live.from].alive;
            if (!done) _draw_beam(live, k);
        } else {
            // The floor keeps the division finite when hit is not later than t0.
            const double span = std::max(live.hit - live.t0, 0.01);
            const double k = std::clamp((_now() - live.t0) / span, 0.0, 1.0);
            // The target is tracked; a dead one keeps its last place.
            const QVector3D b = aim_point(live.a, _scene.units[live.to], live.out, live.seed);
            _draw_projectile(live, k, span, b);
            if (_now() >= live.hit) {
                impact(live, b);
                done = true;
            }
        }
        if (done) {
            // The last shot fills the gap and i stays, so the moved shot is handled next; the
            // order of shots is not kept. The test avoids moving an element onto itself.
            if (i + 1 != _shots.size()) _shots[i] = std::move(_shots.back());
            _shots.pop_back();
        } else {
            ++i;
        }
    }
}

void BattleShots::draw_engines() {
    const double t = _now();
    for (const BattleUnit& u : _scene.units) {
        if (!u.alive || u.fixed) continue;
        const double thrust = _scene.fleet[u.side].thrust;
        const QVector3D& z = u.xf.basis.z;
        const QVector3D stern = u.xf.origin + z * (0.96f * u.half.z());
        const double f = 0.9 + 0.1 * std::sin(31 * t + 40 * u.ph);
        const double size = std::clamp(1.25 * u.half.x(), 1.1, 11.0) * (0.75 + 0.35 * thrust) * f;
        _effects.glow(stern, size, SIDE_ENGINE[u.side], 1.5 + 0.5 * thrust, SHAPE_GLOW, 0);
        const double speed = u.vel.length();
        // A fast fighter's trail grows with its speed, 6.4 units at speed 20 and at most 9.
        // Others, slow fighters included, need thrust above 1: a half length of 20 at thrust 1.5
        // gives 28.8.
        if (u.is_fighter() && speed > 3) {
            _effects.beam(stern + z * float(std::min(0.32 * speed, 9.0)), stern, 0.5, SIDE_ENGINE[u.side],
                          BEAM_TRAIL, 1.1, u.ph, 0);
        } else if (thrust > 1) {
            _effects.beam(stern + z * float(u.half.z() * (thrust - 0.6) * 1.6), stern, 0.42 * size,
                          SIDE_ENGINE[u.side], BEAM_TRAIL, 0.9, u.ph, 0);
        }
    }
}

Xform BattleShots::shield_center(int index) const {
    // A zero basis collapses the bubble to a point, so a bad index or a dead unit shows no shield.
    if (index < 0 || index >= int(_scene.units.size())) return {Basis{{}, {}, {}}, {}};
    const BattleUnit& u = _scene.units[index];
    if (!u.alive) return {Basis{{}, {}, {}}, u.xf.origin};
    return u.xf;
}

} // namespace Battle
