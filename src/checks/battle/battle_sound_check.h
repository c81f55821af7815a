#pragma once
// The battle check scene's sound check (--ton): sets the game's audio up, then, frame by frame,
// plays one battle in the bridge and prints each expectation of the battle's sound as
// "TON   ✓ …" or "TON   ✗ …" (modes "an" and "stumm" the whole sequence, "aus" the silence,
// "lauf" one whole battle), ends with "TON ok" or "TON FEHLER: …". With a record path it records
// the battle bus at the front and the end of its effect chain and writes both as WAV files.
//
// Owned by the check scene's root for the run; it pauses, hides, shows and closes the bridge it
// is handed but never frees it. Main thread only.
#include "battle_test_rules.h"

#include <QPointer>
#include <QStringList>

class AudioRecorder;
class BattleBridge;

namespace Battle {
class BattleWorld;
}

class BattleSoundCheck {
public:
    static constexpr double LIMIT = 120.0;   // scene clock, s
    static constexpr double OFF_AT = 9.0;    // mode "aus": scene clock of its one look, s

    // Applies the check's audio settings (the constructor is the set-up).
    explicit BattleSoundCheck(const battle_test::Options& options);

    // One frame at scene clock `clock` with the bridge (null once it is gone). True once the check
    // has ended; the scene then quits.
    bool frame(double clock, BattleBridge* bridge);

    const QStringList& failures() const { return _failures; }

private:
    void _expect(bool ok, const QString& text);
    bool _end();
    void _attach_recorders();
    void _save_recording();
    bool _off_check(Battle::BattleWorld* world, const battle_test::SoundReading& s);
    bool _whole_run(Battle::BattleWorld* world, const battle_test::SoundReading& s);
    void _start_checks(const battle_test::SoundReading& s);
    void _sequence(Battle::BattleWorld* world, const battle_test::SoundReading& s);
    bool _close_check();

    const battle_test::Options _options;
    battle_test::Steps _steps;
    QPointer<BattleBridge> _bridge;
    double _clock = 0;
    bool _ended = false;
    QStringList _failures;
    // Marks on the scene clock (-1 until set) and the played counts noted with them.
    double _t0 = -1, _a0 = -1, _c0 = -1, _closed = -1;
    int _played_a0 = 0, _played_noted = 0;
    double _rate1 = 0;
    // The recorders at the front and the end of the battle bus (owned by the bus).
    AudioRecorder* _front = nullptr;
    AudioRecorder* _back = nullptr;
};
