#pragma once
// Reader of the timed events of GET "/api/events": limited-time happenings with a title, a text,
// a start and an end. Plain values; any thread.
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

struct TimedEvent {
    QString title = "Event"; // when absent or not a text
    QString description;     // empty when absent
    bool running = false;    // when absent or not a boolean
    // Unix seconds of the ISO-8601 `starts_at` and `ends_at`; 0 when absent, not a text or not
    // readable as a time.
    double starts_at = 0;
    double ends_at = 0;

    static TimedEvent read(const QJsonObject& o);
    // The `events` list of a reply body; empty when the body is not an object or `events` is not
    // a list. Its entries are kept as they come.
    static QJsonArray list_of(const QJsonValue& body);
    // The events of such a list in order; entries that are not objects are skipped.
    static QList<TimedEvent> read_list(const QJsonArray& list);
};
