#pragma once
// Timed events of the game server as the game screen shows them: reading the reply, the banner's
// one line and each event's time line in the events sheet. Plain functions; main thread only.
#include <QJsonArray>
#include <QList>
#include <QString>

namespace events_rules {

struct TimedEvent {
    QString title;
    QString description;
    bool running = false;
    double starts_at = 0; // Unix seconds; 0 for a missing or bad time
    double ends_at = 0;
};

// The list `events` of a reply body (not a list: empty); entries that are not objects are skipped.
QJsonArray events_list(const QJsonValue& body);
QList<TimedEvent> read_events(const QJsonArray& list);
// The first running event's remaining time; else the first event yet to start; else empty.
QString banner_text(const QList<TimedEvent>& events, double now);
// "läuft — endet in …" for a running event, else "startet in …".
QString time_line(const TimedEvent& event, double now);

} // namespace events_rules
