#pragma once
// Timed events of the game server as the game screen shows them: the banner's one line and each
// event's time line in the events sheet. Plain functions; main thread only.
#include "timed_event.h"

#include <QList>
#include <QString>

namespace events_rules {

// The first running event's remaining time; else the first event yet to start; else empty.
QString banner_text(const QList<TimedEvent>& events, double now);
// "läuft — endet in …" for a running event, else "startet in …".
QString time_line(const TimedEvent& event, double now);

} // namespace events_rules
