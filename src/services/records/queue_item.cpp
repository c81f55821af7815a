/*
 * Reads one job and turns its ISO times into Unix seconds here, so `waiting` only compares
 * numbers.
 */
#include "queue_item.h"

#include "json_read.h"
#include "ui_format.h"

QueueItem QueueItem::read(const QJsonObject& o) {
    QueueItem q;
    q.id = jint(o, "id");
    q.kind = jtext(o, "kind");
    q.item_key = jtext(o, "item_key");
    q.target_level = jint(o, "target_level");
    q.amount = jint(o, "amount");
    q.done = jint(o, "done");
    // An absent start gives 0, so `waiting` is false for any present-day `now`.
    q.started_at = ui_format::parse_time(jtext(o, "started_at"));
    q.finish_at = ui_format::parse_time(jtext(o, "finish_at"));
    q.unit_seconds = jnum(o, "unit_seconds");
    return q;
}
