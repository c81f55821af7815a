#pragma once
// The tasks sheet's rules that need no window: where a daily task's "Los" leads, the progress
// text and bar of a step, and the reset line. Pure functions.
#include <QJsonObject>
#include <QString>
#include <optional>

namespace tasks_sheet_rules {

enum class Destination { none, research, shipyard, galaxy, trade, alliance };
// Where "Los" of a daily task of `kind` leads; none: the card has no "Los".
Destination quest_destination(const QString& kind);
// The tab a destination switches to; empty for the sheets and for none.
QString destination_tab(Destination d);

// A step's target: its `target`, at least 1.
double target_of(const QJsonObject& step);
// "%d/%d" with progress and target as whole numbers.
QString progress_text(const QJsonObject& step);
// progress / target within 0 and 1.
double progress_fraction(const QJsonObject& step);

// "Neue Aufträge in %s" while `reset_at` (seconds since the epoch; 0 when it did not parse) lies
// ahead of `now`; nothing otherwise.
std::optional<QString> reset_line(double reset_at, double now);

} // namespace tasks_sheet_rules
