/*
 * Finds a run's starting quality level, stores a level and decides from frame times when to step
 * down. The governor doesn't hold the level itself: the caller passes it in with each frame and
 * has to apply the one returned.
 */
#include "colony_quality.h"

#include "console.h"
#include "settings_file.h"

#include <QFile>
#include <algorithm>

namespace colony_quality {

namespace {

// "7" becomes 3 and "-1" becomes 0, while "abc" gives the default.
int level_of(const QVariant& value) {
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok ? std::clamp(n, 0, 3) : DEFAULT_LEVEL;
}

} // namespace

Start start(const std::optional<QString>& grafik, bool probe) {
    Start s;
    s.forced_slow = probe;
    if (grafik) {
        s.level = level_of(grafik->trimmed());
        s.fixed = true;
        return s;
    }
    if (probe) return s;
    SettingsFile file(FILE_NAME);
    if (file.load()) s.level = level_of(file.value("kolonie", "stufe", DEFAULT_LEVEL));
    return s;
}

Store store(int level, bool desktop, bool probe, bool shot) {
    if (desktop || probe || shot) return Store::Skipped;
    SettingsFile file(FILE_NAME);
    if (!file.load() && QFile::exists(file.path())) {
        console_line(QString("Kolonieansicht: %1 nicht lesbar, Grafikstufe %2 nur für diesen Lauf").arg(FILE_NAME).arg(level));
        return Store::Unreadable;
    }
    file.set_value("kolonie", "stufe", std::clamp(level, 0, 3));
    return file.save_merged() ? Store::Written : Store::Failed;
}

void Governor::reset() {
    _frames = 0;
    _time = 0.0;
    _slow_windows = 0;
}

std::optional<int> Governor::frame(double dt, int level, bool fixed, bool resting, bool unfocused) {
    if (fixed || level <= 0) return std::nullopt;
    // These frames pass unmeasured after the start and after each step down, and count down even
    // while resting or unfocused.
    if (_skip > 0) {
        --_skip;
        return std::nullopt;
    }
    // A long frame is left out but keeps the window so far, whereas a rest discards the window and
    // the slow count.
    if (dt > LONG_FRAME) return std::nullopt;
    if (resting || unfocused) {
        reset();
        return std::nullopt;
    }
    ++_frames;
    _time += dt;
    if (_frames < WINDOW) return std::nullopt;
    // The mean decides: 90 frames in 3.3 s average 0.0367 and count as slow.
    const bool slow = _forced_slow || _time / _frames > SLOW_FRAME;
    _frames = 0;
    _time = 0.0;
    // One fast window clears the count, so the two slow ones must be adjacent.
    _slow_windows = slow ? _slow_windows + 1 : 0;
    if (_slow_windows < 2) return std::nullopt;
    _slow_windows = 0;
    _skip = STEP_SKIP;
    return level - 1;
}

} // namespace colony_quality
