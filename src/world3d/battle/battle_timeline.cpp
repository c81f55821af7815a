/*
 * Plays a battle plan against a clock. build turns shots, deaths and blasts into one list sorted
 * by time, and _event_i walks it forward as time passes. advance runs the events that are due and
 * then draws a frame, while fast_forward runs them quietly in fixed steps and leaves out the show.
 * The event cursor does not move back except through reset_clock or a rebuild, so an earlier
 * moment is reached by restarting. The timeline also serves as the world link that its BattleShots
 * asks about the dome and about hearing.
 */
#include "battle_timeline.h"

#include "battle_look.h"
#include "battle_motion.h"

#include <algorithm>
#include <cmath>

namespace Battle {

Heard heard_from(const CameraView& view, const QVector3D& p) {
    Heard h;
    if (!view.is_behind(p))
        h.pan = std::clamp(2.0 * view.screen_position(p).x() / std::max(view.viewport_width(), 1.0) - 1.0, -1.0,
                           1.0);
    const double d = (p - view.camera_position()).length();
    h.nearness = 1.0 - std::clamp((d - 40.0) / 260.0, 0.0, 1.0);
    return h;
}

// The scene must already have its plan, which is dereferenced here. BattleShots receives this
// object while it is still being built, which works because its constructor just stores the
// reference.
BattleTimeline::BattleTimeline(BattleScene& scene, PlaybackEffects& effects, PlaybackSounds& sounds,
                               PlaybackStage& stage)
    : _scene(scene), _plan(*scene.plan), _effects(effects), _sounds(sounds), _stage(stage),
      _shots(std::make_unique<BattleShots>(scene, effects, sounds, static_cast<BattleWorldLink&>(*this))) {}

void BattleTimeline::build() {
    // The layout drew from the generator: reseeded, the first playthrough equals every restart.
    _reseed();
    _build_events();
    set_dome(has_dome_units(), true);
}

void BattleTimeline::_build_events() {
    _events.clear();
    for (std::size_t i = 0; i < _plan.shots.size(); ++i)
        _events.push_back({_plan.shots[i].t, EV_SHOT, int(i)});
    for (const BattleUnit& u : _scene.units) {
        // A death time that is not finite means the unit survives. A death at 12 with a seq of 2
        // starts the dying at 10.
        if (!std::isfinite(u.death)) continue;
        if (u.seq > 0) _events.push_back({u.death - u.seq, EV_DYING, u.index});
        _events.push_back({u.death, EV_KILL, u.index});
    }
    for (std::size_t i = 0; i < _plan.blasts.size(); ++i)
        _events.push_back({_plan.blasts[i].t, EV_GHOST, int(i)});
    _events.push_back({_plan.battle_end, EV_END, 0});
    // Events at the same time run in order of kind, and equal kinds keep the order in which they
    // were added, so each replay runs them alike.
    std::stable_sort(_events.begin(), _events.end(),
                     [](const Event& a, const Event& b) { return a.t < b.t || (a.t == b.t && a.kind < b.kind); });
    _event_i = 0;
}

void BattleTimeline::reset_clock() {
    _seek_to = -1;
    _time = 0;
    _scene.time = 0;
    _event_i = 0;
    _shots->clear();
    _finished = false;
    // Makes the next advance announce the round afresh, even if it is the one shown before the
    // reset.
    _round = -1;
    _shake = 0;
    _reseed();
}

void BattleTimeline::_reseed() {
    _scene.rng.reseed(std::uint64_t(_plan.seed != 0 ? _plan.seed : 1));
}

void BattleTimeline::set_speed(double factor) {
    _speed = std::isfinite(factor) ? std::clamp(factor, 0.25, 8.0) : 1.0;
}

// Quiet runs skip shots and ghost blasts, which are mere show, but still apply dying and kills, so
// the units end up in the right state after a jump.
void BattleTimeline::_run_events(bool quiet) {
    while (_event_i < int(_events.size()) && _events[std::size_t(_event_i)].t <= _time) {
        const Event e = _events[std::size_t(_event_i++)];
        switch (e.kind) {
        case EV_SHOT:
            if (!quiet) _shots->spawn_shot(_plan.shots[std::size_t(e.index)]);
            break;
        case EV_DYING: {
            BattleUnit& u = _scene.units[std::size_t(e.index)];
            u.dying = true;
            u.next_burst = _time;
            break;
        }
        case EV_KILL:
            kill(_scene.units[std::size_t(e.index)], quiet);
            break;
        case EV_GHOST:
            if (!quiet) ghost_blast(_plan.blasts[std::size_t(e.index)]);
            break;
        default:
            _end_of_battle(quiet);
        }
    }
}

// A pending seek overrides pause and speed. It jumps to LEAD_IN before the target, plays the rest
// at normal speed and trims the last step: with 0.01 s left, a delta of 0.016 returns 0.01. From
// then on it returns 0, holding the clock for as long as _seek_to stays set. A target behind the
// clock also returns 0.
double BattleTimeline::step_length(double delta) {
    if (_seek_to >= 0) {
        if (_time < _seek_to - LEAD_IN) fast_forward(_seek_to - LEAD_IN);
        return _time < _seek_to ? std::min(delta, _seek_to - _time) : 0.0;
    }
    return _paused ? 0.0 : delta * _speed;
}

// Events come first so that a unit killed now is not drawn as living, and units move before the
// shots, which read their positions. Effects are emitted between begin_frame and end_frame. A dt
// of 0 redraws the moment without new death bursts.
void BattleTimeline::advance(double dt) {
    _time += dt;
    _scene.time = _time;
    _run_events(false);
    update_fleet(_scene);
    update_units(_scene, dt);
    _effects.begin_frame(dt, _stage.camera_position());
    _shots->update_shots();
    if (dt > 0) _update_dying();
    _shots->draw_engines();
    _effects.update_shields(dt, [this](int i) { return _shots->shield_center(i); });
    _update_dome(dt);
    _effects.end_frame();
    const int r = Plan::round_at(_plan, _time);
    if (r != _round) {
        _round = r;
        if (on_round) on_round(r);
        _sounds.set_round(r, _plan.rounds);
    }
    if (!_finished && _time >= _plan.total) {
        _finished = true;
        if (on_finished) on_finished();
    }
}

// Steps of at most JUMP_STEP keep _time close to each event it runs, with the last step cut to
// land on the target.
void BattleTimeline::fast_forward(double to) {
    _shots->clear();
    _sounds.hush(false);
    while (_time < to) {
        _time = std::min(_time + JUMP_STEP, to);
        _scene.time = _time;
        _run_events(true);
    }
    _effects.clear();
    // The quiet end of battle leaves no debris and the clear above would remove it, so it is
    // scattered afterwards.
    if (_time >= _plan.battle_end) scatter_debris();
    if (on_jump) on_jump();
}

void BattleTimeline::skip() {
    if (_time >= _plan.battle_end) return;
    _seek_to = -1;
    _sounds.hush(true);
    // Stops one step short of the end, so that the closing event runs in a normal advance, with
    // its debris and sound.
    fast_forward(_plan.battle_end - JUMP_STEP);
    _paused = false;
}

// Just records the target; step_length carries out the jump.
void BattleTimeline::seek(double t) {
    _seek_to = std::isfinite(t) ? std::max(t, 0.0) : 0.0;
    _paused = false;
}

void BattleTimeline::restart() {
    reset_clock();
    for (BattleUnit& u : _scene.units) {
        u.alive = true;
        u.dying = false;
        _stage.show_unit(u, true);
    }
    _effects.clear();
    // has_dome_units counts living units, so this must follow the loop that revives them.
    set_dome(has_dome_units(), true);
    _sounds.start();
}

void BattleTimeline::_update_dying() {
    for (BattleUnit& u : _scene.units) {
        if (!u.alive || !u.dying || u.next_burst > _time) continue;
        u.next_burst = _time + _rand(0.1, 0.24);
        // Separate variables fix the order of the three draws; as constructor arguments their
        // order would be unspecified in C++.
        const double px = _rand(-1, 1), py = _rand(-0.6, 1.0), pz = _rand(-1, 1);
        const QVector3D p = QVector3D(float(px), float(py), float(pz)) * u.half * 0.8f;
        _effects.burst(u.xf.origin + u.xf.basis * p, std::clamp(0.1 * u.length, 1.2, 4.0));
        _sounds.crackle(heard(u.xf.origin));
    }
}

void BattleTimeline::kill(BattleUnit& u, bool quiet) {
    if (!u.alive) return;
    // Cleared before the dome check at the end, so the death of the last dome unit brings the dome
    // down.
    u.alive = false;
    u.dying = false;
    _stage.show_unit(u, false);
    if (!quiet) {
        const double size = std::clamp(0.32 * u.length, 1.4, 16.0);
        _effects.explode(u.xf.origin, size, u.vel * 0.6f, true);
        _sounds.blast(u.length >= BIG_LENGTH, size, heard(u.xf.origin));
        const double d = (u.xf.origin - _stage.camera_position()).length();
        // A size of 6.4 shakes by 4.48 within 20 units and by about 0.9 at 100, before the
        // SHAKE_MAX cap. A weaker blast does not reduce a shake already running.
        _shake = std::max(_shake, std::clamp(14.0 * size / std::max(d, 20.0), 0.0, SHAKE_MAX));
    }
    if (u.role == u"dome" && !has_dome_units()) set_dome(false, quiet);
}

void BattleTimeline::ghost_blast(const Blast& b) {
    if (b.side < 0 || b.side > 1 || b.group < 0 || b.group >= int(_plan.sides[b.side].groups.size())) return;
    const Group& g = _plan.sides[b.side].groups[std::size_t(b.group)];
    std::vector<const BattleUnit*> living;
    for (int i = g.first; i < g.first + g.visible && i < int(_scene.units.size()); ++i)
        if (_scene.units[std::size_t(i)].alive) living.push_back(&_scene.units[std::size_t(i)]);
    if (living.empty()) return;
    // The pick wraps around the living units on show: 7 among 3 gives index 1. The empty check
    // above prevents a modulo by zero.
    const BattleUnit& u = *living[b.pick % living.size()];
    const double px = _rand(-1, 1), py = _rand(-1, 1), pz = _rand(-1, 1);
    const QVector3D p = QVector3D(float(px), float(py), float(pz)) * (u.half + QVector3D(2.5f, 2.5f, 2.5f));
    const QVector3D point = u.xf.origin + u.xf.basis * p;
    const double size = std::clamp(0.22 * u.length, 1.2, 4.0);
    _effects.explode(point, size, u.vel * 0.5f, false);
    _sounds.blast(false, size, heard(point), true);
}

void BattleTimeline::_end_of_battle(bool quiet) {
    _shots->clear();
    if (!quiet) scatter_debris();
    _sounds.finish(_plan, !quiet);
}

// Grows with the logarithm: an amount of 1000 gives 61 pieces. The negated test also turns NaN
// into 0.
int BattleTimeline::debris_count(double amount) {
    if (!(amount > 0)) return 0;
    return std::clamp(int(20 + 6 * std::log(amount)), 30, 110);
}

void BattleTimeline::scatter_debris() {
    const double amount = _plan.debris.value("metal").toDouble() + _plan.debris.value("crystal").toDouble();
    const int count = debris_count(amount);
    if (count <= 0) return;
    _effects.scatter_debris({}, QVector3D(float(_scene.front + 16), float(0.8 * _scene.ymax), float(0.8 * _scene.zmax)),
                            count);
}

bool BattleTimeline::has_dome_units() const {
    return std::any_of(_scene.units.begin(), _scene.units.end(),
                       [](const BattleUnit& u) { return u.alive && u.role == u"dome"; });
}

// Quiet changes snap the fade, drop the ripples and show the result at once. Otherwise just the
// flag changes and _update_dome fades over the next frames; the ring, flash and sound belong to a
// standing dome that falls.
void BattleTimeline::set_dome(bool on, bool quiet) {
    if (!_scene.has_dome) {
        _dome_up = false;
        return;
    }
    if (quiet) {
        _dome_up = on;
        _dome_fade = on ? 1.0 : 0.0;
        _dome_flash = 0;
        _dome_hits.clear();
        _update_dome(0);
        return;
    }
    if (_dome_up && !on) {
        const double r = _scene.dome_radius;
        _dome_flash = 1;
        _effects.ring(_scene.dome_center, 1.2 * r, 4.5 * r, SIDE_SHIELD[_scene.platform_side], 0.9);
        _sounds.dome_down(heard(_scene.dome_center));
    }
    _dome_up = on;
}

// Newest hits sit in front, so checking the first is enough to drop hits that follow too closely.
// Beyond DOME_HITS the oldest falls off.
void BattleTimeline::dome_hit(const QVector3D& point) {
    if (!_dome_hits.empty() && _dome_hits.front().age < DOME_HIT_GAP) return;
    const QVector3D local = unit_or(_scene.dome_xf.inverse() * point, UP);
    _dome_hits.insert(_dome_hits.begin(), {local, 0.0});
    if (int(_dome_hits.size()) > DOME_HITS) _dome_hits.resize(DOME_HITS);
}

void BattleTimeline::_update_dome(double dt) {
    if (!_scene.has_dome) return;
    const double goal = _dome_up ? 1.0 : 0.0;
    const double move = 1.6 * dt;
    // A full fade takes 0.625 s; min and max stop it exactly at the goal.
    _dome_fade = _dome_fade < goal ? std::min(goal, _dome_fade + move) : std::max(goal, _dome_fade - move);
    _dome_flash = std::max(0.0, _dome_flash - 1.8 * dt);
    for (DomeHit& h : _dome_hits)
        h.age += dt;
    DomeLook look;
    look.visible = _dome_fade > 0.01 || _dome_flash > 0.01;
    look.base = 0.24 * _dome_fade;
    look.flash = _dome_flash;
    // Fills each slot on every call, so no ripple from an earlier look stays behind.
    for (int i = 0; i < DOME_HITS; ++i) {
        if (i < int(_dome_hits.size())) {
            const DomeHit& h = _dome_hits[std::size_t(i)];
            look.hits[std::size_t(i)] = QVector4D(h.dir, float(_dome_up ? h.age : DOME_DOWN_AGE));
        } else {
            look.hits[std::size_t(i)] = QVector4D(0, 1, 0, float(DOME_DOWN_AGE));
        }
    }
    _stage.show_dome(look);
}

} // namespace Battle
