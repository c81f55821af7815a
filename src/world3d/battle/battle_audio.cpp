/*
 * Turns the events of a battle replay into commands for a BattleMixOut, choosing voice, file,
 * level and pitch. start opens a session and reads the user's gain; until then the event methods
 * do nothing. Shots, hits and explosions all end in _play, which filters them and picks a voice,
 * while the loop and the stings use two players of their own. sync passes in pause and speed, and
 * frame moves the loop level, starts the delayed end sting and gives back the ducking. finish ends
 * the acceptance of new sounds but leaves frame running until loop and sting are silent.
 */
#include "battle_audio.h"

#include "battle_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Battle {

namespace {
const QString RUMBLE = "battle_rumble";
const QString START_STING = "battle_start";
const QString VICTORY = "battle_victory";
const QString DEFEAT = "battle_defeat";
// Minus infinity makes the time since the last start infinite, so the first sound of a kind passes
// the spacing test whatever the clock says.
constexpr double NONE = -std::numeric_limits<double>::infinity();

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
} // namespace

// A row holds name, files, group, level in dB, gap in seconds, most voices at once, rank, pitch
// spread and base pitch. The laser row thus means -11 dB, 0.14 s apart, two voices, rank 1 and 7 %
// spread. The row index is also the index into _last_start and _last_file, so those arrays must
// match the table's length, and a name given to _play needs a row here.
const std::array<BattleAudio::Kind, 14>& BattleAudio::kinds() {
    static const QStringList small{"battle_explosion_small_1", "battle_explosion_small_2",
                                   "battle_explosion_small_3"};
    static const std::array<Kind, 14> table{{
        {"laser", {"battle_laser_1", "battle_laser_2", "battle_laser_3"}, "shot", -11.0, 0.14, 2, 1, 0.07, 1},
        {"beam", {"battle_beam_1"}, "shot", -11.5, 0.22, 2, 1, 0.06, 1},
        {"ion", {"battle_beam_2"}, "shot", -10.0, 0.25, 1, 1, 0.06, 1},
        {"super", {"battle_superbeam"}, "shot", -2.0, 0.6, 1, 4, 0.03, 1},
        {"missile", {"battle_missile"}, "shot", -9.5, 0.2, 2, 2, 0.08, 1},
        {"cannon", {"battle_cannon"}, "shot", -3.0, 0.18, 2, 2, 0.08, 1},
        {"plasma", {"battle_plasma"}, "shot", -10.0, 0.22, 2, 2, 0.08, 1},
        {"shield", {"battle_shield_1", "battle_shield_2"}, "hit", -7.5, 0.16, 2, 0, 0.09, 1},
        {"hull", {"battle_hull_1", "battle_hull_2"}, "hit", -9.0, 0.14, 2, 0, 0.1, 1},
        {"crackle", small, "hit", -9.5, 0.16, 2, 1, 0.14, 1.4},
        {"blast", small, "boom", -3.0, 0.1, 3, 3, 0.1, 1},
        {"blast_mid", {"battle_explosion_mid"}, "boom", -1.5, 0.14, 2, 4, 0.07, 1},
        {"blast_big", {"battle_explosion_big"}, "boom", 0.0, 0.18, 2, 5, 0.05, 1},
        {"dome", {"battle_shield_down"}, "boom", -3.5, 1.0, 1, 4, 0.0, 1},
    }};
    return table;
}

int BattleAudio::group_max(const QString& group) {
    return group == u"hit" ? 3 : 4;
}

// Weapons may share a kind and differ in pitch: a bomb is the plasma sound at 0.8. An unknown
// weapon sounds like a laser.
std::pair<QString, double> BattleAudio::weapon_kind(const QString& weapon) {
    static const QMap<QString, std::pair<QString, double>> table{
        {"bolt", {"laser", 1.0}},  {"beam", {"beam", 1.0}},       {"beam_heavy", {"beam", 0.8}},
        {"ion", {"ion", 1.0}},     {"arc", {"ion", 1.3}},         {"super", {"super", 1.0}},
        {"missile", {"missile", 1.0}}, {"slug", {"cannon", 1.15}}, {"plasma", {"plasma", 1.0}},
        {"bomb", {"plasma", 0.8}},
    };
    return table.value(weapon, {"laser", 1.0});
}

// The duplicate test matters because crackle and blast use the same three small explosions.
QStringList BattleAudio::files() {
    QStringList out;
    for (const Kind& k : kinds())
        for (const QString& f : k.files)
            if (!out.contains(f)) out << f;
    return out << RUMBLE << START_STING << VICTORY << DEFEAT;
}

// The defender wins unless the attacker did, so a draw, or an empty winner, counts as a victory
// for the defender. Anyone else, including an onlooker or an empty name, is judged from the
// attacker's side and loses a draw.
bool BattleAudio::won(const BattlePlan& plan, const QString& username) {
    const QString winner = plan.winner.isEmpty() ? QStringLiteral("draw") : plan.winner;
    const bool defends = !username.isEmpty() && username == plan.defender && username != plan.attacker;
    return defends ? winner != u"attacker" : winner == u"attacker";
}

BattleAudio::BattleAudio(BattleMixOut& out) : _out(out) {
    _last_start.fill(NONE);
    _last_file.fill(-1);
}

int BattleAudio::_kind_index(const QString& name) const {
    for (int i = 0; i < int(kinds().size()); ++i)
        if (kinds()[std::size_t(i)].name == name) return i;
    return -1;
}

void BattleAudio::start() {
    stop_all();
    const double gain = _out.gain();
    _muted = !enabled || !_out.sound_on() || gain <= 0.001;
    // The gain is read here once per session. Half gain gives about -6 dB, and the floor of 0.0001
    // keeps the logarithm finite at zero.
    _master_db = 20.0 * std::log10(std::max(gain, 0.0001));
    _running = true;
    _ended = false;
    _skipped = false;
    _played.clear();
    _dropped.clear();
    _most_voices = 0;
    _last_start.fill(NONE);
    _last_file.fill(-1);
    if (_muted) return;
    _set_duck(true);
    if (_out.has(START_STING)) {
        _sting_name = START_STING;
        _out.play(BattleMixOut::STING, START_STING, BUS, STING_DB + _master_db, 1.0);
    }
    if (_out.has(RUMBLE)) {
        // The loop starts at -50 dB and climbs 18 dB per second to -19 dB, which takes about 1.7
        // s. _loop_db excludes the master level, which is added whenever it is sent out.
        _loop_db = SILENT_DB;
        _loop_goal = LOOP_APPROACH_DB;
        _loop_rate = 18;
        _out.play(BattleMixOut::LOOP, RUMBLE, BUS, _loop_db + _master_db, 1.0);
    }
}

void BattleAudio::set_round(int round_index, int rounds) {
    if (!_running || _ended || _muted || _skipped) return;
    // A round number outside 1 to rounds leaves the quieter approach level. The first valid one
    // lifts the goal to -13 dB at 8 dB per second.
    if (round_index >= 1 && round_index <= rounds) {
        _loop_goal = LOOP_DB;
        _loop_rate = 8;
    }
}

void BattleAudio::shot(const QString& weapon, Heard at) {
    const auto [kind, pitch] = weapon_kind(weapon);
    _play(kind, at, 0, pitch);
}

void BattleAudio::hit(bool shield, bool heavy, Heard at) {
    _play(shield ? "shield" : "hull", at, heavy ? 2.5 : 0.0, heavy ? 0.8 : 1.0);
}

// Size sets the sound unless big is true. From 3.2 up, a blast that is no ghost uses the middle
// explosion, its pitch falling from 1.06 to 0.94 at size 4.5. The rest use the small ones: size
// 3.0 gives k = 0.5, so a trim of -0.25 dB and pitch 1.02, and a ghost is 2.5 dB quieter.
void BattleAudio::blast(bool big, double size, Heard at, bool ghost) {
    if (big) {
        _play("blast_big", at, 0, 1);
    } else if (size >= 3.2 && !ghost) {
        _play("blast_mid", at, 0, lerp(1.06, 0.94, clamp01((size - 3.2) / 1.3)));
    } else {
        const double k = clamp01((size - 1.4) / 3.2);
        _play("blast", at, lerp(-2.0, 1.5, k) - (ghost ? 2.5 : 0.0), lerp(1.18, 0.86, k));
    }
}

void BattleAudio::crackle(Heard at) {
    _play("crackle", at, 0, 1);
}

void BattleAudio::dome_down(Heard at) {
    _play("dome", at, 0, 1);
}

void BattleAudio::_play(const QString& name, Heard at, double trim, double pitch) {
    if (!_running || _ended || _muted || _paused) return;
    const int ki = _kind_index(name);
    const Kind& kind = kinds()[std::size_t(ki)];
    const double now = _out.now_ms();
    // Higher speed widens the gap: at speed 4, _thin is 2.65 and the laser's 140 ms become 371 ms.
    if (now - _last_start[std::size_t(ki)] < kind.gap * 1000.0 * _thin) return _drop(name);
    // Kinds of rank 0, shield and hull hits, are also thinned by chance: at speed 4 about one in
    // four gets through.
    if (kind.rank == 0 && _speed > 1 && _rand(0, 1) >= 1.0 / _speed) return _drop(name);

    int free = -1, busy = 0, same = 0, in_group = 0, weakest = -1, weakest_group = -1;
    // Weaker means lower rank, and at equal rank the one that started earlier.
    const auto weaker = [&](int i, int than) {
        if (than < 0) return true;
        const Voice &a = _voices[std::size_t(i)], &b = _voices[std::size_t(than)];
        return a.rank < b.rank || (a.rank == b.rank && a.start_ms < b.start_ms);
    };
    for (int i = 0; i < VOICES; ++i) {
        Voice& v = _voices[std::size_t(i)];
        if (!_out.playing(i)) {
            v.kind = -1;
            if (free < 0) free = i;
            continue;
        }
        ++busy;
        if (v.kind == ki) ++same;
        const bool group = v.group == kind.group;
        if (group) ++in_group;
        // Just voices of strictly lower rank are candidates, so a sound cannot cut off another of
        // its own rank.
        if (v.rank < kind.rank) {
            if (weaker(i, weakest)) weakest = i;
            if (group && weaker(i, weakest_group)) weakest_group = i;
        }
    }
    if (same >= kind.max) return _drop(name);
    // The group limit shrinks with the root of _thin but stays at least 1: at 2.65, four voices
    // become two.
    const int limit = std::max(1, int(std::lround(group_max(kind.group) / std::sqrt(_thin))));
    // A full group may take over a voice of its own group, even while others are free, so that the
    // limit holds. Otherwise a free voice comes first, then the weakest.
    const int voice = in_group >= limit ? weakest_group : free >= 0 ? free : weakest;
    if (voice < 0) return _drop(name);

    const int count = int(kind.files.size());
    int file = std::min(int(_rand(0, count)), count - 1);
    // Steps to the next file if the draw repeats the last one: with three files, 2 after 2 becomes
    // 0.
    if (count > 1 && file == _last_file[std::size_t(ki)]) file = (file + 1) % count;
    const QString& path = kind.files[file];
    if (!_out.has(path)) return;
    _last_file[std::size_t(ki)] = file;
    _last_start[std::size_t(ki)] = now;
    _out.stop(voice);
    const QString bus = at.pan < -0.3 ? BUS_LEFT : at.pan > 0.3 ? BUS_RIGHT : BUS;
    const double p = pitch * kind.pitch * (1 + _rand(-kind.spread, kind.spread));
    const double db = MIX_DB + kind.db + trim + lerp(-4.0, 1.5, clamp01(at.nearness)) + _rand(-1.2, 0.8) + _master_db;
    _out.play(voice, path, bus, db, p);
    _voices[std::size_t(voice)] = {ki, kind.group, kind.rank, now};
    ++_played[name];
    // Stealing replaces a sound, so the count rises only when a free voice was used.
    _most_voices = std::max(_most_voices, voice == free ? busy + 1 : busy);
}

void BattleAudio::finish(const BattlePlan& plan, bool sting) {
    if (!_running || _ended) return;
    _ended = true;
    // If hush has already sent the loop to silence, its faster fade is kept.
    if (_loop_goal > SILENT_DB) {
        _loop_goal = SILENT_DB;
        _loop_rate = 14;
    }
    if (sting && !_muted) {
        _sting_name = won(plan, _out.username()) ? VICTORY : DEFEAT;
        _sting_wait = 0.5;
    }
}

void BattleAudio::hush(bool with_loop) {
    for (int i = 0; i < VOICES; ++i)
        _out.stop(i);
    // After finish the end sting is left alone, so a hush at that point does not swallow it.
    if (!_ended) {
        _out.stop(BattleMixOut::STING);
        _sting_wait = -1;
    }
    if (with_loop) {
        // Keeps set_round from raising the loop again. At 160 dB per second it falls from -13 to
        // -50 dB in about 0.23 s.
        _skipped = true;
        _loop_goal = SILENT_DB;
        _loop_rate = 160;
    }
}

void BattleAudio::sync(bool paused, double speed) {
    if (speed != _speed) {
        _speed = speed;
        _thin = 1 + 0.55 * std::max(speed - 1, 0.0);
    }
    _paused = paused;
    if (_paused != _pause_applied) _apply_pause(_paused);
}

void BattleAudio::_apply_pause(bool on) {
    for (int i = 0; i <= BattleMixOut::STING; ++i)
        _out.set_paused(i, on);
    _pause_applied = on;
}

void BattleAudio::frame(double delta) {
    if (!_running || _paused || _pause_applied) return;
    if (_out.playing(BattleMixOut::LOOP)) {
        const double step = _loop_rate * delta;
        _loop_db = _loop_db < _loop_goal ? std::min(_loop_goal, _loop_db + step)
                                         : std::max(_loop_goal, _loop_db - step);
        _out.set_db(BattleMixOut::LOOP, _loop_db + _master_db);
        // Stopping the loop at the bottom matters, because the ducking is held while it plays.
        if (_loop_db <= SILENT_DB && _loop_goal <= SILENT_DB) _out.stop(BattleMixOut::LOOP);
    }
    if (_sting_wait >= 0) {
        _sting_wait -= delta;
        if (_sting_wait <= 0) {
            _sting_wait = -1;
            if (_out.has(_sting_name)) _out.play(BattleMixOut::STING, _sting_name, BUS, STING_DB + _master_db, 1.0);
        }
    } else if (_ended && _ducking && !_out.playing(BattleMixOut::STING) && !_out.playing(BattleMixOut::LOOP)) {
        _set_duck(false);
    }
}

// Clears the pause on all players too, so a new session does not start paused. The played and
// dropped counts stay readable until the next start.
void BattleAudio::stop_all() {
    for (int i = 0; i <= BattleMixOut::STING; ++i) {
        _out.stop(i);
        _out.set_paused(i, false);
    }
    _sting_wait = -1;
    _loop_db = _loop_goal = SILENT_DB;
    _running = _ended = false;
    _paused = _pause_applied = false;
    _set_duck(false);
}

void BattleAudio::set_processing(bool on) {
    if (!_running) return;
    if (!on) {
        _apply_pause(true);
        _set_duck(false);
        return;
    }
    // Set to the opposite of the wanted pause on purpose: the next sync then sees a difference and
    // sends the right state to all players. Until then frame returns early.
    _pause_applied = !_paused;
    const bool silent_end = _ended && _sting_wait < 0 && !_out.playing(BattleMixOut::STING) &&
                            !_out.playing(BattleMixOut::LOOP);
    if (!_muted && !silent_end) _set_duck(true);
}

void BattleAudio::left_tree() {
    stop_all();
}

void BattleAudio::_set_duck(bool on) {
    // Passes on changes alone, so each hold taken is matched by one given back.
    if (on == _ducking) return;
    _ducking = on;
    _out.duck(on);
}

QVariantMap BattleAudio::state() const {
    int voices = 0, voices_paused = 0;
    for (int i = 0; i < VOICES; ++i) {
        voices += _out.playing(i) ? 1 : 0;
        voices_paused += _out.paused(i) ? 1 : 0; // a pause holds idle voices too
    }
    const auto table = [](const QMap<QString, int>& m) {
        QVariantMap out;
        for (auto it = m.begin(); it != m.end(); ++it)
            out[it.key()] = it.value();
        return out;
    };
    return {
        {"running", _running},
        {"ended", _ended},
        {"muted", _muted},
        {"paused", _pause_applied},
        {"ducking", _ducking},
        {"voice_count", VOICES},
        {"voices", voices},
        {"voices_paused", voices_paused},
        {"most_voices", _most_voices},
        {"loop", _out.playing(BattleMixOut::LOOP)},
        {"loop_paused", _out.paused(BattleMixOut::LOOP)},
        {"loop_db", _loop_db},
        {"sting", _out.playing(BattleMixOut::STING)},
        {"sting_name", _sting_name},
        {"sting_wait", _sting_wait},
        {"thin", _thin},
        {"played", table(_played)},
        {"dropped", table(_dropped)},
    };
}

} // namespace Battle
