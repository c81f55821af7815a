#pragma once
// The send-fleet dialog's rules as plain functions: the missions and their ship whitelists and
// hints, the fleet order built from the form, the typed target, ship and cargo limits, and the
// send button's state and text before and after a preview answer. Plain values; any thread.
#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace fleet_dialog_rules {

struct Mission {
    QString id;
    QString label;
    QColor colour;
};
// The nine missions the player can choose, in chip order.
const QList<Mission>& missions();
// The chip label; empty for a mission outside the table.
QString mission_label(const QString& id);
// The ships a mission may fly with; empty when any ship may.
QStringList only_ships(const QString& id);
// The word-wrapped hint under the coordinates; empty hides the line.
QString mission_hint(const QString& id);
bool has_cargo(const QString& id);

constexpr int CARGO_STEP = 1000;
constexpr int SAVE_MINUTES_MIN = 15;
constexpr int SAVE_MINUTES_MAX = 1440;
constexpr int SAVE_MINUTES_STEP = 15;
constexpr int SAVE_MINUTES_START = 60;
const QList<int>& speed_steps();

struct Target {
    int galaxy = 1, system = 1, position = 1;
    bool operator==(const Target&) const = default;
    QJsonObject json() const;
    static Target read(const QJsonObject& o, int missing);
};
// All three parts equal as integers; a part missing or not a number on either side never is.
bool same_target(const QJsonObject& a, const QJsonObject& b);
// The target a player types: the origin's galaxy, the system at column `x` and row `y`.
Target typed_target(int galaxy, int x, int y, int position, int map_cols);

struct Form {
    int planet_id = 0;
    Target target;
    QString mission = "attack";
    QMap<QString, int> ships; // counts of at least 1
    double metal = 0, crystal = 0, deuterium = 0;
    int speed_percent = 100;
    int save_seconds = 3600;
    bool wormhole = false;
    double load() const { return metal + crystal + deuterium; }
};
// The switch shows only with a mothership and for a mission that can carry the key.
bool wormhole_allowed(const Form& form);
// The body of the preview and send requests.
QJsonObject request_body(const Form& form);

// One tenth of the available count, at least 1.
int ship_step(int available);
// What a cargo row may hold when `asked` for: within the live stock and what the hold has left
// after the other two rows.
double cargo_amount(double asked, double others, double hold, double stock);

struct SendState {
    bool enabled = false;
    QString text;
    bool operator==(const SendState&) const = default;
};
// Whether the order stops before any request: a blocked attack, no ships, the colonisation
// limit, no colony ship. `blocked` is whether the attack block applies to the target now.
std::optional<SendState> local_stop(const Form& form, bool blocked, const QJsonObject& colonisation);

struct Stocks {
    double metal = 0, crystal = 0, deuterium = 0;
};
struct Terraform {
    double metal = 0, crystal = 0, deuterium = 0;
    QString error;
};
// The send button after a preview answer of `fuel` and `hold` for `form`.
SendState judged(const Form& form, double fuel, double hold, const Terraform& terraform, const Stocks& live);
bool enough_fuel(const Form& form, double fuel, const Terraform& terraform, const Stocks& live);

// The colour of the combat outlook for power against need.
QColor outlook_colour(double ratio);
// The note under the clearance bounty.
QString bounty_note(int daily);
// "before → after Felder · … Me · … Kr · … De".
QString terraform_text(int before, int after, const Terraform& cost);

} // namespace fleet_dialog_rules
