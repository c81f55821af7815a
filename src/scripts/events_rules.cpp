/*
 * Turns timed events into German countdown lines, with remaining times held at zero once their
 * moment has passed.
 */
#include "events_rules.h"

#include "ui_format.h"

#include <algorithm>

namespace events_rules {

QString banner_text(const QList<TimedEvent>& events, double now) {
    QString text;
    for (const TimedEvent& e : events) {
        // A running event returns at once, even behind an upcoming one already noted in `text`.
        // The two-argument `arg` leaves a "%2" inside a title alone.
        if (e.running)
            return QString("%1 — noch %2").arg(e.title, ui_format::fmt_duration(std::max(e.ends_at - now, 0.0)));
        if (text.isEmpty() && e.starts_at > now)
            text = QString("%1 — startet in %2").arg(e.title, ui_format::fmt_duration(e.starts_at - now));
    }
    return text;
}

QString time_line(const TimedEvent& e, double now) {
    if (e.running) return QString("läuft — endet in %1").arg(ui_format::fmt_duration(std::max(e.ends_at - now, 0.0)));
    return QString("startet in %1").arg(ui_format::fmt_duration(std::max(e.starts_at - now, 0.0)));
}

} // namespace events_rules
