#pragma once
// The wall clock that views read for countdowns, in Unix seconds.
//
// Real mode follows the system clock plus an offset; in stepped mode it advances with frame time
// from the moment it was last set (or from the system time when never set). Tests set it.
// Main thread only.
class WallClock {
public:
    static double now();
    static void set(double unix_seconds);
    // Back to the system clock (tests call this between cases).
    static void reset();
};
