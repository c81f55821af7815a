#pragma once
// Reader of a queue item: one job of a build, research, ship or defence queue, with its times
// parsed once for the countdowns. Plain values; any thread. Only the fields read so far are here.
#include <QJsonObject>
#include <QString>

struct QueueItem {
    qint64 id = 0;           // job id for cancel and move; 0 when absent
    QString kind;            // "building", "research", "ship", "defense"; empty when absent
    QString item_key;        // catalogue key; empty when absent
    qint64 target_level = 0; // level a building or research job reaches
    qint64 amount = 0;       // units of a ship or defence job
    qint64 done = 0;         // units already finished
    // Unix seconds of the ISO-8601 `started_at` and `finish_at`; 0 when absent, not a text or
    // not readable as a time (the rules of `ui_format::parse_time`).
    double started_at = 0;
    double finish_at = 0;
    double unit_seconds = 0; // seconds per unit; a building's or research's full duration

    static QueueItem read(const QJsonObject& o);
    bool is_level_job() const { return kind == "building" || kind == "research"; }
    bool is_unit_job() const { return kind == "ship" || kind == "defense"; }
    // A job whose start lies after `now` (Unix seconds) waits for a free place.
    bool waiting(double now) const { return now < started_at; }
};
