/*
 * Maps a quest kind to a destination and on to a tab name, and turns a step's raw numbers into
 * display text, a bar fraction and a countdown line.
 */
#include "tasks_sheet_rules.h"

#include "json_read.h"
#include "ui_format.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace tasks_sheet_rules {

Destination quest_destination(const QString& kind) {
    // Built once, on the first call. A kind missing from the table yields `none`.
    static const QHash<QString, Destination> table{
        {"research", Destination::research},  {"research_total", Destination::research},
        {"ships", Destination::shipyard},     {"fleet_total", Destination::shipyard},
        {"defense", Destination::shipyard},   {"defense_total", Destination::shipyard},
        {"distance", Destination::galaxy},    {"spy", Destination::galaxy},
        {"raids", Destination::galaxy},       {"nests", Destination::galaxy},
        {"planets", Destination::galaxy},     {"trades", Destination::trade},
        {"trade_volume", Destination::trade}, {"routes", Destination::trade},
        {"alliance", Destination::alliance}};
    return table.value(kind, Destination::none);
}

QString destination_tab(Destination d) {
    switch (d) {
    case Destination::research:
        return "research";
    case Destination::shipyard:
        return "shipyard";
    case Destination::galaxy:
        return "galaxy";
    default:
        return {};
    }
}

double target_of(const QJsonObject& step) {
    // The lower bound of 1 keeps progress_fraction() from dividing by zero.
    return std::max(1.0, jnum(step, "target"));
}

QString progress_text(const QJsonObject& step) {
    // The text is not capped as the bar is: progress 12 of 10 reads "12/10" while the fraction
    // stays at 1. Progress 2.7 of 4 reads "2/4" with a fraction of 0.675.
    return QString("%1/%2")
        .arg(ui_format::floor_int64(jnum(step, "progress")))
        .arg(ui_format::floor_int64(target_of(step)));
}

double progress_fraction(const QJsonObject& step) {
    return std::clamp(jnum(step, "progress") / target_of(step), 0.0, 1.0);
}

std::optional<QString> reset_line(double reset_at, double now) {
    // With reset_at 1000 and now 400 the line shows 600 seconds.
    if (reset_at <= 0 || reset_at <= now) return std::nullopt;
    return QString("Neue Aufträge in %1").arg(ui_format::fmt_duration(reset_at - now));
}

} // namespace tasks_sheet_rules
