#pragma once
// The colony's render quality level 0..3: where a run starts (the options `--grafik=` and
// `--grafik-probe`, else section `kolonie` key `stufe` of grafik.cfg), when a lowered level is
// stored, and the governor that lowers it after two slow measuring windows in a row.
// Main thread only (the file is in the user's data folder).
#include <QString>
#include <optional>

namespace colony_quality {

inline const QString FILE_NAME = "grafik.cfg";
inline constexpr int DEFAULT_LEVEL = 3;
inline constexpr double SLOW_FRAME = 0.036;
inline constexpr int WINDOW = 90;
inline constexpr int START_SKIP = 120;
inline constexpr int STEP_SKIP = 60;
inline constexpr double LONG_FRAME = 0.25;

struct Start {
    int level = DEFAULT_LEVEL;
    bool fixed = false;       // `--grafik=`: the governor is off
    bool forced_slow = false; // `--grafik-probe`: every window counts as slow
};
// `grafik` is the value of `--grafik=` when given; an unreadable value fixes the default level.
// The file is read only when neither option is given.
Start start(const std::optional<QString>& grafik, bool probe);

enum class Store { Skipped, Written, Unreadable, Failed };
// Stores `level` unless the run is on a desktop, under the probe or taking a screenshot. A file
// that exists but cannot be read is left as it is (the level holds for this run only); a
// missing one starts empty. Other sections of the file survive. Failed: the write did not go through.
Store store(int level, bool desktop, bool probe, bool shot);

class Governor {
public:
    explicit Governor(bool forced_slow = false) : _forced_slow(forced_slow) {}
    // One frame of `dt` seconds at `level`; `paused` while the pacer rests or a desktop or
    // browser window lacks the focus. Returns the lower level to set when it steps down.
    std::optional<int> frame(double dt, int level, bool fixed, bool resting, bool unfocused);

private:
    void reset();

    bool _forced_slow = false;
    int _skip = START_SKIP;
    int _frames = 0;
    double _time = 0.0;
    int _slow_windows = 0;
};

} // namespace colony_quality
