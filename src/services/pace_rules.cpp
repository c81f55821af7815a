/*
 * Works out how many frames to let pass per 3D drawing, from the measured frame time, the mode's
 * target rate and the idle state.
 */
#include "pace_rules.h"

#include <algorithm>
#include <cmath>

namespace pace_rules {

int target_rate(const QString& mode, bool resting, std::optional<int> fixed_rate) {
    if (fixed_rate) return *fixed_rate;
    qsizetype i = MODES.indexOf(mode);
    // An unknown mode uses the default's rates.
    if (i < 0) i = MODES.indexOf(DEFAULT_MODE);
    return resting ? RATES[i].second : RATES[i].first;
}

int decide_step(double average, int target) {
    if (target <= 0) return 1;
    // At 1/60 s per frame and a target of 30 the step is 2. The floor of 0.001 s prevents a
    // division by zero.
    const double rate = 1.0 / std::max(average, 0.001);
    return std::clamp(int(std::lround(rate / target)), 1, MAX_STEP);
}

RateOption parse_bildrate(const QStringList& values) {
    RateOption out;
    for (const QString& v : values) {
        if (v == "frei") {
            out.off = true;
            return out;
        }
        // The last number wins, and text that is no number becomes 1.
        out.fixed_rate = std::max(1, v.toInt());
    }
    return out;
}

void PaceClock::wake() {
    idle = 0.0;
    if (resting) {
        resting = false;
        decide_anew = true;
    }
}

bool PaceClock::tick(double delta, const std::function<bool()>& hold_active) {
    if (!resting) {
        // The cap keeps one long stall from using up the idle time.
        idle += std::min(delta, 0.5);
        if (idle >= IDLE_AFTER) {
            if (hold_active && hold_active()) {
                idle = 0.0;
            } else {
                resting = true;
                decide_anew = true;
            }
        }
    }
    // Hitches stay out of the average.
    if (delta < 0.1) average += (delta - average) * 0.06;
    if (++frames_since_step >= DECIDE_EVERY || decide_anew) {
        frames_since_step = 0;
        decide_anew = false;
        step = decide_step(average, target_rate(mode, resting, fixed_rate));
    }
    ++frame_counter;
    return step == 1 || frame_counter % step == 0;
}

} // namespace pace_rules
