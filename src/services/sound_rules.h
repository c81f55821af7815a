#pragma once
// Rules of the interface sound: decibel levels of the buses with ducking, track choice and the
// keep-sheet switches. Pure functions; any thread.
#include <QList>
#include <QString>
#include <functional>

namespace sound_rules {

constexpr double DUCK_AMBIENT_DB = -16.0;
constexpr double DUCK_MUSIC_DB = -8.0;
constexpr double SILENT = 0.001; // volumes at or below this are off
constexpr double DUCK_DOWN_SECONDS = 0.6;
constexpr double DUCK_UP_SECONDS = 1.5;
constexpr int TRACKS = 8;

// 20 * log10 of the amplitude, kept at least 0.0001 (-80 dB).
double linear_to_db(double amplitude);

struct BusLevel {
    bool mute = false;
    double db = 0.0;
};
// Level of a bus of volume `volume` with ducking `duck_db` at ducking depth `duck` (0..1).
BusLevel bus_level(bool sound_enabled, double volume, double duck_db, double duck);

// Holders never drop below 0; any holder ducks fully.
int duck_holders(int holders, bool take);
double duck_target(int holders);
double duck_seconds(double target);

// A track number among `existing` (ascending): 0 for none, the only one, or a random draw that
// differs from `loaded` (up to 8 draws; the last stands). `draw(n)` gives 0 .. n-1.
int pick_track(const QList<int>& existing, int loaded, const std::function<int(int)>& draw);

} // namespace sound_rules
