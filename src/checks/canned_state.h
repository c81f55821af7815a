#pragma once
// Canned client state for the check scenes: time texts relative to now, and putting state in place
// with the update the screens rebuild on.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// ISO 8601 UTC ("2026-12-31T11:00:00Z") of the views' wall clock plus `seconds`.
QString iso_from_now(double seconds);
// {"galaxy": g, "system": s, "position": p}
QJsonObject coords(int galaxy, int system, int position);
// A planet record with its id, name and coordinates.
QJsonObject planet_at(int id, int galaxy, int system, int position, const QString& name);
// Emits the state update of `GameState`.
void state_changed();
