/*
 * Judges the battle's sound by marks on the scene clock. Once the world is built, a frame takes
 * one reading of the sound's state and hands it to the routine of the chosen mode, which prints
 * what it finds. The full sequence also drives the battle (pause, hide, show, speed, skip,
 * restart) and looks at the effect at a later mark, so its steps depend on their order. Closing
 * the view hands over to a last check that needs no world. Failures gather in one list, and the
 * run ends in one routine that saves the recording before it prints the verdict.
 */
#include "battle_sound_check.h"

#include "battle_audio.h"
#include "battle_bridge.h"
#include "battle_plan.h"
#include "battle_sound_node.h"
#include "battle_world.h"

#include "audio/audio_bus.h"
#include "audio/audio_mixer.h"
#include "audio/audio_player.h"
#include "console.h"
#include "sound_rules.h"
#include "ui.h"

#include <QFile>
#include <cmath>
#include <limits>

using battle_test::level_within;
using battle_test::SoundReading;

namespace {
// Level given for a bus the mixer does not have. Minus infinity is silence in decibels; 0 would
// read as an untouched bus.
constexpr double NO_LEVEL = -std::numeric_limits<double>::infinity();

double bus_db(const QString& name) {
    const AudioBus* bus = UI::instance().mixer().bus(name);
    return bus ? bus->volume_db : NO_LEVEL;
}

AudioBus* battle_bus(const QString& name) {
    return UI::instance().mixer().bus(name);
}

// The first effect of a bus that is not a recorder, so a recording never changes the verdict.
AudioEffect* first_effect(const AudioBus* bus) {
    // The null test sits in the loop condition, so a missing bus falls through to the null return.
    // With a recorder at index 0 the answer is the effect at index 1.
    for (int i = 0; bus && i < bus->effect_count(); ++i)
        if (bus->effect(i)->type() != AudioEffect::Type::Recorder) return bus->effect(i);
    return nullptr;
}

// NaN when the bus is missing, has no effects or starts with something other than a panner. NaN is
// neither below nor above 0, so the left and right expectations then fail without a test of their
// own.
double first_pan(const AudioBus* bus) {
    const auto* panner = dynamic_cast<const AudioPanner*>(bus && bus->effect_count() ? bus->effect(0) : nullptr);
    return panner ? panner->pan : std::nan("");
}

// WriteOnly empties an existing file first, so a new recording replaces one at the same path. A
// write that returns -1 or fewer bytes than given counts as a failure.
bool write_file(const QString& path, const QByteArray& data) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}
} // namespace

// The volumes are fixed here because the expected levels of music and ambience are worked out
// later from these same fields. They are written before `apply_audio`, so that one call finds them
// all set.
BattleSoundCheck::BattleSoundCheck(const battle_test::Options& options) : _options(options) {
    UI& ui = UI::instance();
    ui.sound_enabled = _options.sound != "aus";
    ui.sound_volume = 0.7;
    ui.music_volume = 0.25;
    ui.ambient_volume = 0.35;
    ui.sfx_gain.remove(Battle::BattleAudio::GAIN_KEY); // the catalogue's gain applies
    ui.apply_audio();
    // Without an audio device the mixer plays silent stand-ins; a recording wants the real sound.
    if (!_options.record.isEmpty()) ui.mixer().clips().set_decoding(true);
    // Both modes mute the master bus alone. The levels compared later are those of the music and
    // ambient buses, so the mute does not shift them.
    if (_options.sound == "stumm" || _options.sound == "lauf")
        if (AudioBus* master = ui.mixer().bus(AudioMixer::MASTER)) master->mute = true;
}

// Prints passes and failures alike but keeps only the failures for the verdict. A failure does not
// stop the run; the later steps still follow. Both strings go into one `arg` call, so a percent
// mark inside `text` is not taken for a place to fill.
void BattleSoundCheck::_expect(bool ok, const QString& text) {
    console_line(QString("TON   %1 %2").arg(ok ? "✓" : "✗", text));
    if (!ok) _failures << text;
}

bool BattleSoundCheck::frame(double clock, BattleBridge* bridge) {
    // Keeps the verdict from being printed twice if a frame still arrives after the end.
    if (_ended) return true;
    _clock = clock;
    // Tested before anything that waits, so a battle that never gets built, or a sound that never
    // falls silent, still ends the run, with a failure.
    if (clock > LIMIT) {
        _expect(false, "Zeitlimit");
        return _end();
    }
    // Tried on each frame, because the battle bus may not exist yet on the first ones.
    _attach_recorders();
    // Must come before the world test: once the view is closed there is no bridge, and that test
    // would return false until the time limit.
    if (_closed >= 0) return _close_check();
    Battle::BattleWorld* world = bridge ? bridge->world() : nullptr;
    if (!world || !world->is_built() || !world->sound() || !world->plan()) return false;
    _bridge = bridge;
    // The timetable starts on the first frame with a built world, a sound and a plan, so time
    // spent on building does not use up the marks.
    if (_t0 < 0) _t0 = clock;
    const SoundReading s(world->sound()->state());
    if (_options.sound == "aus") return _off_check(world, s);
    if (_options.sound == "lauf") return _whole_run(world, s);
    _sequence(world, s);
    return _ended;
}

bool BattleSoundCheck::_off_check(Battle::BattleWorld* world, const SoundReading& s) {
    if (!_steps.due("off", OFF_AT, _clock)) return false;
    // `played` is a running count, so 0 also rules out a sound that came and went before this
    // look; `voices` tells about this moment only.
    _expect(s.muted && !s.loop && !s.sting && s.voices == 0 && s.played == 0,
            QString("Ton aus: Es spielt nichts (Runde %1)").arg(world->round_now()));
    _expect(UI::instance().duck_holder_count() == 0, "Ton aus: keine Absenkung der Musik");
    return _end();
}

bool BattleSoundCheck::_whole_run(Battle::BattleWorld* world, const SoundReading& s) {
    // Waits until the battle is over and the closing sound, the loop and the voices are all
    // silent, so the counts printed below are final. This mode reports and sets no expectation of
    // its own.
    if (!world->is_finished() || s.sting || s.loop || s.voices > 0) return false;
    console_line(QString("TON   ganze Schlacht „%1“ in %2 s: %3 Klänge · gespielt %4 · verworfen %5 · "
                         "höchstens %6 Stimmen zugleich · Schluss: %7")
                     .arg(_options.report)
                     .arg(_clock - _t0, 0, 'f', 1)
                     .arg(s.played)
                     .arg(s.played_text, s.dropped_text)
                     .arg(s.most_voices)
                     .arg(s.sting_name));
    return _end();
}

void BattleSoundCheck::_start_checks(const SoundReading& s) {
    UI& ui = UI::instance();
    _expect(s.running && s.sting && s.sting_name == "battle_start", "Auftakt spielt");
    // One second in, the loop is still fading in, so -45 dB only proves that it has begun; its
    // full level is tested during the fight.
    _expect(s.loop && s.loop_db > -45, QString("Grundton läuft und blendet ein (%1 dB)").arg(s.loop_db, 0, 'f', 1));

    const double music = bus_db(UI::BUS_MUSIC), ambient = bus_db(UI::BUS_AMBIENT);
    const double music_full = sound_rules::linear_to_db(ui.music_volume);
    const double ambient_full = sound_rules::linear_to_db(ui.ambient_volume);
    // Decibels add, so the lowered level is the full level plus the duck constant. The holder
    // count must be exactly 1: 2 fails just as 0 does.
    _expect(s.ducking && ui.duck_holder_count() == 1 && level_within(music, music_full + UI::DUCK_MUSIC_DB) &&
                level_within(ambient, ambient_full + UI::DUCK_AMBIENT_DB),
            QString("Musik und Kulisse sind abgesenkt (Musikkanal %1 dB statt %2, Kulisse %3 statt %4)")
                .arg(music, 0, 'f', 1)
                .arg(music_full, 0, 'f', 1)
                .arg(ambient, 0, 'f', 1)
                .arg(ambient_full, 0, 'f', 1));

    const AudioBus* bus = battle_bus(Battle::BattleAudio::BUS);
    _expect(bus && bus->send() == UI::BUS_SFX,
            "die Schlacht läuft über den Effektkanal des Spiels (Ton an/aus und Lautstärke gelten)");
    // The cast gives null for a missing effect and for one of another type, so both fail the
    // expectation below.
    const auto* limiter = dynamic_cast<const AudioLimiter*>(first_effect(bus));
    _expect(limiter && limiter->enabled && limiter->ceiling_db <= -1.0,
            "Begrenzer auf dem Sammelkanal der Schlacht, Obergrenze unter -1 dBFS");
    const AudioBus* left = battle_bus(Battle::BattleAudio::BUS_LEFT);
    const AudioBus* right = battle_bus(Battle::BattleAudio::BUS_RIGHT);
    _expect(left && right && first_pan(left) < 0 && first_pan(right) > 0 && left->send() == Battle::BattleAudio::BUS &&
                right->send() == Battle::BattleAudio::BUS,
            "Unterkanäle links und rechts senden in den Sammelkanal");
}

// The marks hang on `_a0`, the end of the intro. If that is at 6.0 s, `a1` is 10.0, the pause is
// checked at 10.3, the hidden view at 12.0, the skip comes at 14.5 and the closing sound is
// checked at 15.6. `s` was read before this frame's step acts, so the effect of a step shows only
// in a later reading.
void BattleSoundCheck::_sequence(Battle::BattleWorld* world, const SoundReading& s) {
    const double c = _clock;
    if (_steps.due("start", _t0 + 1.0, c)) _start_checks(s);
    if (_a0 < 0) {
        // Compares the battle's own time with the plan's intro, then notes the count so that
        // sounds of the intro stay out of the rate.
        if (world->time() >= world->plan()->intro) {
            _a0 = c;
            _played_a0 = s.played;
        }
        return;
    }
    const double a1 = _a0 + 4.0;
    if (_steps.due("fight", a1, c)) {
        // New sounds over the four seconds since the intro: 20 of them give 5.0 per second, inside
        // the range of above 1 and up to 12.
        _rate1 = (s.played - _played_a0) / 4.0;
        console_line("TON   einfaches Tempo: " + battle_test::rate_text(_rate1, s));
        _expect(_rate1 > 1.0, "im Gefecht sind Schüsse und Treffer zu hören");
        _expect(_rate1 <= 12.0, "kein Geknatter: höchstens 12 Klänge je Sekunde");
        _expect(s.loop_db > -13.5, QString("Grundton steht im Gefecht voll (%1 dB)").arg(s.loop_db, 0, 'f', 1));
        world->set_paused(true);
    }
    if (_steps.due("paused", a1 + 0.3, c)) {
        _expect(s.paused && s.loop_paused && s.voices_paused == s.voice_count, "Pause hält Grundton und alle Stimmen an");
        // Noted 0.3 s after the pause began, so a sound that started just before it does not count
        // against the quiet stretch up to the next mark.
        _played_noted = s.played;
    }
    if (_steps.due("pause_quiet", a1 + 0.9, c)) {
        _expect(s.played == _played_noted, "in der Pause kommt kein neuer Klang");
        world->set_paused(false);
    }
    if (_steps.due("resumed", a1 + 1.3, c)) {
        _expect(!s.paused && !s.loop_paused, "nach der Pause läuft der Ton weiter");
        if (_bridge) _bridge->hide();
    }
    if (_steps.due("hidden", a1 + 2.0, c)) {
        const double duck = UI::instance().duck_depth();
        // The view has been hidden for about 0.7 s. A depth below 0.6 shows that the music is
        // returning without asking for its full level yet.
        _expect(s.loop_paused && !s.ducking && duck < 0.6,
                QString("verdeckte Ansicht: Ton hält an, Musik kommt zurück (Absenkung %1)").arg(duck, 0, 'f', 2));
        if (_bridge) _bridge->show();
    }
    if (_steps.due("shown", a1 + 2.5, c)) {
        _expect(!s.loop_paused && s.ducking, "wieder sichtbar: Ton läuft, Musik abgesenkt");
        world->set_speed(4.0);
        _played_noted = s.played;
    }
    if (_steps.due("fast", a1 + 4.5, c)) {
        // Sounds per second of the scene clock, not of battle time: 10 sounds in the two seconds
        // since the speed change give 5.0. Four times as much battle passes in that span, yet the
        // rate may not exceed the one at normal speed.
        const double rate4 = (s.played - _played_noted) / 2.0;
        console_line("TON   vierfaches Tempo: " + battle_test::rate_text(rate4, s));
        _expect(rate4 <= _rate1, "im Zeitraffer weniger dicht als bei einfachem Tempo");
        _expect(s.most_voices <= s.voice_count,
                QString("nie mehr Stimmen zugleich, als es gibt (%1)").arg(s.voice_count));
        world->set_speed(1.0);
        world->skip();
        // `s` dates from before the skip, so a fresh reading is needed to see that the voices stop
        // at once.
        const SoundReading after(world->sound()->state());
        _expect(after.voices == 0,
                QString("Überspringen: sofort keine Stimme des Gefechts mehr (%1)").arg(after.voices));
    }
    if (_steps.due("skipped", a1 + 5.0, c))
        _expect(!s.loop || s.loop_db < -40,
                QString("Überspringen: Grundton ist nach einer halben Sekunde weg (%1 dB)").arg(s.loop_db, 0, 'f', 1));
    if (_steps.due("sting", a1 + 5.6, c)) {
        const Battle::BattlePlan& plan = *world->plan();
        const bool won = Battle::BattleAudio::won(plan, world->sound()->username());
        // Whatever does not count as won expects `battle_defeat`; there is no third name.
        const QString expected = won ? "battle_victory" : "battle_defeat";
        _expect(s.ended && s.sting && s.sting_name == expected,
                QString("Schlussklang spielt: %1 (Sieger laut Bericht: %2)").arg(s.sting_name, plan.winner));
        return;
    }
    // Without this the short silence between the skip and the closing sound could pass for the
    // silence after it.
    if (!_steps.ran("sting")) return;
    // Goes on once the closing sound and the ducking are over, or at `a1 + 20` regardless, so that
    // a sound that hangs is reported by the expectations below. The time printed counts from the
    // skip at `a1 + 4.5`: with `a1` 10.0 and `c` 18.0 it is 3.5 s.
    if (_c0 < 0 && c > a1 + 6.5 && ((!s.sting && !s.ducking) || c > a1 + 20)) {
        _c0 = c;
        _expect(!s.sting && !s.loop && s.voices == 0,
                QString("nach dem Schlussklang ist es still (%1 s nach dem Überspringen)").arg(c - a1 - 4.5, 0, 'f', 1));
        _expect(!s.ducking, "nach dem Schlussklang kommt die Musik zurück, auch bei offenem Ergebnis");
        world->restart();
        return;
    }
    if (_c0 >= 0 && _steps.due("again", _c0 + 1.0, c)) {
        _expect(s.running && s.loop && s.ducking && !s.ended, "Nochmal ansehen: Ton beginnt von vorn");
        // From the next frame on this mark sends `frame` to the closing check.
        _closed = c;
        if (_bridge) emit _bridge->closed();
    }
}

bool BattleSoundCheck::_close_check() {
    if (!_steps.due("closed", _closed + 2.2, _clock)) return false;
    // `_bridge` is a QPointer and turns null by itself when the view is destroyed.
    _expect(!_bridge, "nach dem Schließen ist die Kampfansicht abgebaut");
    int players = 0;
    // Tests the start of the name, so players on buses whose names extend the battle bus's name
    // are counted too.
    for (const AudioPlayer* p : UI::instance().mixer().players())
        if (p->bus().startsWith(Battle::BattleAudio::BUS)) ++players;
    _expect(players == 0, QString("nach dem Schließen gibt es keine Stimme der Schlacht mehr (%1)").arg(players));
    const double music = bus_db(UI::BUS_MUSIC);
    _expect(UI::instance().duck_holder_count() == 0 &&
                level_within(music, sound_rules::linear_to_db(UI::instance().music_volume)),
            QString("nach dem Schließen sind Musik und Kulisse wieder auf vollem Pegel (Musikkanal %1 dB)")
                .arg(music, 0, 'f', 1));
    return _end();
}

void BattleSoundCheck::_attach_recorders() {
    if (_options.record.isEmpty() || _front) return;
    AudioBus* bus = battle_bus(Battle::BattleAudio::BUS);
    if (!bus) return;
    // The front recorder hears the mix before the bus's effects, the back one after them. Both
    // start in the same frame, so the two files cover the same stretch and can be compared.
    _front = bus->insert_effect_front(std::make_unique<AudioRecorder>());
    _back = bus->add_effect(std::make_unique<AudioRecorder>());
    _front->start();
    _back->start();
}

void BattleSoundCheck::_save_recording() {
    if (!_front) return;
    _front->stop();
    _back->stop();
    QString base = _options.record;
    // "x.wav" and "x" both lead to "x.vor.wav" for the front recorder and "x.wav" for the back
    // one.
    if (base.endsWith(".wav")) base.chop(4);
    for (const auto& [recorder, path] : {std::pair{_front, base + ".vor.wav"}, std::pair{_back, base + ".wav"}}) {
        if (write_file(path, recorder->wav_data()))
            console_line(QString("TON   Aufnahme %1 (%2 s)").arg(path).arg(recorder->seconds(), 0, 'f', 1));
        else
            _expect(false, "Aufnahme nicht gespeichert: " + path);
    }
}

bool BattleSoundCheck::_end() {
    _ended = true;
    // Comes before the verdict, because a recording that cannot be written adds a failure.
    _save_recording();
    if (_failures.isEmpty())
        console_line("TON ok");
    else
        console_line("TON FEHLER: " + _failures.join(", "));
    return true;
}
