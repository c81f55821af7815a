#pragma once
// The battle's playback clock and its event list: shots leave their muzzles, big units burn
// before they explode, units are killed, ghost blasts mark losses no model stands for, the
// shield dome takes hits and falls, and at the end debris drifts over the field. Positions are
// functions of the clock, only the events change state, so the clock can jump forward quietly
// (events without effects or sound); skip and seek are built on that jump.
//
// The battle world owns one timeline per built scene, next to the scene; the scene, effects,
// sound and stage outlive it. Main thread only.
#include "battle_playback.h"
#include "battle_scene.h"
#include "battle_shots.h"
#include "battle_world_link.h"

#include <functional>
#include <memory>
#include <vector>

namespace Battle {

class BattleTimeline : private BattleWorldLink {
public:
    enum Kind { EV_SHOT = 0, EV_DYING = 1, EV_KILL = 2, EV_GHOST = 3, EV_END = 4 };
    struct Event {
        double t = 0;
        int kind = EV_END;
        int index = 0;
    };
    static constexpr double LEAD_IN = 1.5;    // seconds a seek plays live before its target
    static constexpr double JUMP_STEP = 0.05; // event granularity of a quiet jump
    static constexpr double SHAKE_MAX = 2.2;
    static constexpr int DOME_HITS = 4;
    static constexpr double DOME_HIT_GAP = 0.16;
    static constexpr double DOME_DOWN_AGE = 9.0;

    BattleTimeline(BattleScene& scene, PlaybackEffects& effects, PlaybackSounds& sounds, PlaybackStage& stage);

    // Called as the clock passes a round boundary, once `finished` is due, and after every quiet
    // jump (the director ends its blend).
    std::function<void(int)> on_round;
    std::function<void()> on_finished;
    std::function<void()> on_jump;

    // The build's last step: the event list and the dome as the units stand; the generator is
    // reseeded.
    void build();
    // Time 0, no seek, no shots, nothing reported yet; the generator reseeded.
    void reset_clock();

    // The frame's playback step from its real time delta (jumping toward a seek target first).
    double step_length(double delta);
    void advance(double dt);
    void fast_forward(double to);
    void skip();
    void seek(double t);
    void restart();

    double time() const { return _time; }
    int round() const { return _round; }
    bool finished() const { return _finished; }
    double seek_to() const { return _seek_to; }
    bool paused() const { return _paused; }
    void set_paused(bool on) { _paused = on; }
    double speed() const { return _speed; }
    void set_speed(double factor);
    // The sound pauses only when paused without a seek target.
    bool sound_paused() const { return _paused && _seek_to < 0; }
    double& shake() { return _shake; }
    const std::vector<Event>& events() const { return _events; }
    int event_index() const { return _event_i; }
    BattleShots& shots() { return *_shots; }

    bool dome_up() const override { return _dome_up; }
    double dome_fade() const { return _dome_fade; }
    double dome_flash() const { return _dome_flash; }
    struct DomeHit {
        QVector3D dir;
        double age = 0;
    };
    const std::vector<DomeHit>& dome_hits() const { return _dome_hits; }
    bool has_dome_units() const;
    void set_dome(bool on, bool quiet);
    void dome_hit(const QVector3D& point) override;
    Heard heard(const QVector3D& p) const override { return heard_from(_stage, p); }

    void kill(BattleUnit& u, bool quiet);
    void ghost_blast(const Blast& b);
    void scatter_debris();
    // Shards for a debris amount: clamp(int(20 + 6 ln amount), 30, 110); 0 for none.
    static int debris_count(double amount);

private:
    void _build_events();
    void _run_events(bool quiet);
    void _update_dying();
    void _end_of_battle(bool quiet);
    void _update_dome(double dt);
    double _rand(double a, double b) { return _scene.rng.u(a, b); }
    void _reseed();

    BattleScene& _scene;
    const BattlePlan& _plan;
    PlaybackEffects& _effects;
    PlaybackSounds& _sounds;
    PlaybackStage& _stage;
    std::unique_ptr<BattleShots> _shots;
    std::vector<Event> _events;
    int _event_i = 0;
    double _time = 0;
    int _round = -1;
    bool _finished = false;
    double _seek_to = -1;
    bool _paused = false;
    double _speed = 1.0;
    double _shake = 0;
    bool _dome_up = false;
    double _dome_fade = 0;
    double _dome_flash = 0;
    std::vector<DomeHit> _dome_hits; // newest first
};

} // namespace Battle
