/*
 * Computes the time from a stored base plus either frame time or the system clock, depending on
 * the frame loop's mode.
 */
#include "wall_clock.h"

#include "frame_loop.h"

#include <QDateTime>

namespace {
bool g_set = false;
double g_base = 0;       // unix seconds at frame time g_frame_time (stepped) or offset (real)
double g_frame_time = 0;

double system_now() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }
} // namespace

double WallClock::now() {
    const FrameLoop& loop = FrameLoop::instance();
    if (loop.stepped()) {
        // The first reading pins the base to the system time, so later ones move with frame time
        // alone.
        if (!g_set) WallClock::set(system_now());
        // After set(1000) at frame time 5, a reading at frame time 7 gives 1002.
        return g_base + (loop.time() - g_frame_time);
    }
    return system_now() + (g_set ? g_base : 0.0);
}

void WallClock::set(double unix_seconds) {
    g_set = true;
    const FrameLoop& loop = FrameLoop::instance();
    if (loop.stepped()) {
        g_base = unix_seconds;
        g_frame_time = loop.time();
    } else {
        g_base = unix_seconds - system_now();
    }
}

void WallClock::reset() { g_set = false; }
