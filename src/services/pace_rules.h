#pragma once
// Frame pacing of off-screen 3D views: the three modes, their target rates and the per-frame state
// machine that decides every how many frames the views draw. Pure; any thread.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace pace_rules {

inline const QStringList MODES{"sparsam", "ausgewogen", "voll"};
inline const QStringList TITLES{"Sparsam", "Ausgewogen", "Flüssig"};
// (in use, resting) per mode in MODES order; 0 is every frame.
inline const QList<std::pair<int, int>> RATES{{30, 30}, {60, 30}, {0, 60}};
inline const QString DEFAULT_MODE = "ausgewogen";
constexpr double IDLE_AFTER = 8.0;
constexpr int DECIDE_EVERY = 45; // frames between step decisions
constexpr int MAX_STEP = 8;

// Target rate of `mode` in use or resting; a fixed rate wins; 0 is every frame.
int target_rate(const QString& mode, bool resting, std::optional<int> fixed_rate);
// Draw every how many frames to reach `target` at an average frame time of `average` seconds.
int decide_step(double average, int target);

struct RateOption {
    bool off = false;
    std::optional<int> fixed_rate;
};
// From the values of every --bildrate= option, in order: "frei" turns pacing off, a number is a
// fixed rate of at least 1 (the last one wins).
RateOption parse_bildrate(const QStringList& values);

// The pacer's clock: idle time, resting, the smoothed frame time and the step.
struct PaceClock {
    QString mode = DEFAULT_MODE;
    std::optional<int> fixed_rate;
    double idle = 0.0;
    bool resting = false;
    double average = 1.0 / 60.0;
    int step = 1;
    qint64 frame_counter = 0;
    int frames_since_step = 0;
    bool decide_anew = false;

    // Ends rest and restarts the idle count.
    void wake();
    // One frame of `delta` seconds; `hold_active` is asked when the idle time runs out. Returns
    // whether this is a drawing frame (the step is 1 or the frame counter a multiple of it).
    bool tick(double delta, const std::function<bool()>& hold_active);
};

} // namespace pace_rules
