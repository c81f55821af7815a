/*
 * Works in two stages: `list_of` takes the raw list out of a reply body, and `read_list` turns
 * such a list into events. Because the second stage drops entries, indexes in the two lists need
 * not match.
 */
#include "timed_event.h"

#include "json_read.h"
#include "ui_format.h"

TimedEvent TimedEvent::read(const QJsonObject& o) {
    TimedEvent e;
    e.title = jtext(o, "title", e.title);
    e.description = jtext(o, "description");
    e.running = jbool(o, "running");
    e.starts_at = ui_format::parse_time(jtext(o, "starts_at"));
    e.ends_at = ui_format::parse_time(jtext(o, "ends_at"));
    return e;
}

QJsonArray TimedEvent::list_of(const QJsonValue& body) {
    return jarr(as_obj(body), "events");
}

QList<TimedEvent> TimedEvent::read_list(const QJsonArray& list) {
    QList<TimedEvent> out;
    for (const QJsonValue& v : list)
        if (v.isObject()) out.append(read(v.toObject()));
    return out;
}
