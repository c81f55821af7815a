#include "events_rules.h"

#include "json_read.h"
#include "ui_format.h"

#include <algorithm>

namespace events_rules {

QJsonArray events_list(const QJsonValue& body) { return jarr(as_obj(body), "events"); }

QList<TimedEvent> read_events(const QJsonArray& list) {
    QList<TimedEvent> out;
    for (const QJsonValue& v : list) {
        if (!v.isObject()) continue;
        const QJsonObject o = v.toObject();
        out.append({jtext(o, "title", "Event"), jtext(o, "description"), jbool(o, "running"),
                    ui_format::parse_time(jtext(o, "starts_at")), ui_format::parse_time(jtext(o, "ends_at"))});
    }
    return out;
}

QString banner_text(const QList<TimedEvent>& events, double now) {
    QString text;
    for (const TimedEvent& e : events) {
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
