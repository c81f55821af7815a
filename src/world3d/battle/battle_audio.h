#pragma once
// The battle replay's sound mix without its players: eleven voices with per-kind spacing,
// per-kind and per-group limits and rank-based stealing, thinning at higher playback speeds,
// left/centre/right by where a sound happens on screen, a rumble loop under the fight, a start
// sting and a victory or defeat sting, and the hold that ducks the game's music while the battle
// is heard. It plays through a BattleMixOut: the mixer's players in the world, a recorder in
// tests.
//
// The battle world's sound node owns one BattleAudio and its output for its lifetime. Main
// thread only; all timing is the frame update and the output's millisecond clock.
#include "battle_playback.h"
#include "seeded_random.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>

namespace Battle {

class BattleMixOut {
public:
    static constexpr int VOICES = 11;
    static constexpr int LOOP = VOICES;
    static constexpr int STING = VOICES + 1;

    virtual ~BattleMixOut() = default;
    // Whether the sound file `name` (no folder, no extension) could be loaded.
    virtual bool has(const QString& name) const = 0;
    virtual void play(int player, const QString& name, const QString& bus, double db, double pitch) = 0;
    virtual void stop(int player) = 0;
    virtual bool playing(int player) const = 0;
    virtual void set_paused(int player, bool on) = 0;
    virtual bool paused(int player) const = 0;
    virtual void set_db(int player, double db) = 0;
    // One hold on the game's background ducking taken (true) or given back.
    virtual void duck(bool on) = 0;
    virtual double now_ms() const = 0;
    // The user's gain of the battle mix (linear) and whether the game's sound is heard at all.
    virtual double gain() const = 0;
    virtual bool sound_on() const = 0;
    // The signed-in player's name.
    virtual QString username() const = 0;
};

class BattleAudio : public PlaybackSounds {
public:
    static inline const QString BUS = "Battle";
    static inline const QString BUS_LEFT = "BattleL";
    static inline const QString BUS_RIGHT = "BattleR";
    static constexpr double PAN = 0.55;
    static inline const QString GAIN_KEY = "battle_start";
    static constexpr int VOICES = BattleMixOut::VOICES;
    static constexpr double SILENT_DB = -50, MIX_DB = -10, LOOP_DB = -13, LOOP_APPROACH_DB = -19, STING_DB = -3;

    struct Kind {
        QString name;
        QStringList files;
        QString group;
        double db, gap;
        int max, rank;
        double spread, pitch;
    };
    static const std::array<Kind, 14>& kinds();
    static int group_max(const QString& group);
    // The kind and pitch of a weapon's shot.
    static std::pair<QString, double> weapon_kind(const QString& weapon);
    // Every file the mix may play.
    static QStringList files();
    // Whether the end counts as a victory for the player named `username`.
    static bool won(const BattlePlan& plan, const QString& username);

    explicit BattleAudio(BattleMixOut& out);

    bool enabled = true;

    // PlaybackSounds.
    void start() override;
    void set_round(int round_index, int rounds) override;
    void shot(const QString& weapon, Heard at) override;
    void hit(bool shield, bool heavy, Heard at) override;
    void blast(bool big, double size, Heard at, bool ghost = false) override;
    void crackle(Heard at) override;
    void dome_down(Heard at) override;
    void finish(const BattlePlan& plan, bool sting = true) override;
    void hush(bool with_loop = true) override;
    void sync(bool paused, double speed) override;

    void stop_all();
    // Real time; rumble level, the pending sting and the release of the ducking.
    void frame(double delta);
    // The world's processing stopped (hidden) or resumed (shown).
    void set_processing(bool on);
    // The node leaves the tree.
    void left_tree();

    QVariantMap state() const;
    double thin() const { return _thin; }
    bool ducking() const { return _ducking; }
    double loop_db() const { return _loop_db; }
    double sting_wait() const { return _sting_wait; }
    const QString& sting_name() const { return _sting_name; }
    const QMap<QString, int>& played() const { return _played; }
    const QMap<QString, int>& dropped() const { return _dropped; }

private:
    struct Voice {
        int kind = -1;
        QString group;
        int rank = 0;
        double start_ms = 0;
    };
    int _kind_index(const QString& name) const;
    void _play(const QString& kind, Heard at, double trim, double pitch);
    void _drop(const QString& kind) { ++_dropped[kind]; }
    void _set_duck(bool on);
    void _apply_pause(bool on);
    double _rand(double a, double b) { return _rng.u(a, b); }

    BattleMixOut& _out;
    SeededRandom _rng{7};
    std::array<Voice, VOICES> _voices;
    std::array<double, 14> _last_start{};
    std::array<int, 14> _last_file{};
    bool _running = false, _ended = false, _skipped = false, _muted = false;
    bool _paused = false, _pause_applied = false, _ducking = false;
    double _master_db = 0, _thin = 1, _speed = 1;
    double _loop_db = SILENT_DB, _loop_goal = SILENT_DB, _loop_rate = 0;
    double _sting_wait = -1;
    QString _sting_name;
    QMap<QString, int> _played, _dropped;
    int _most_voices = 0;
};

} // namespace Battle
