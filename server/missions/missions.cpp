// The missions board: the Xarr nests near the player's home (the galaxy's own residents), their
// threat, loot and bounty, the daily points with their cap, the milestone chests, the claims, the
// battle simulation and the fight at a nest, both by the flights' combat rule. Each account's day
// is one record in the world state:
//   "day"      the day it counts (days since the epoch, UTC); a new day starts it afresh
//   "done"     nest ids won today; "capped" those won above the cap; "claimed" those paid out
//   "points_by" the daily points of each counted win
//   "taken"    chests claimed, by their `at`
#include "fleets/combat_rule.h"
#include "galaxy/residents.h"
#include "mission_rules.h"
#include "route_binder.h"
#include "routes.h"
#include "world.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

using namespace GameRules;
namespace mr = mission_rules;

namespace {
// The keys shared by costs, loot and cargo. The order counts in fight_nest, where the hold is
// filled in this sequence.
const char* const KINDS[] = {"metal", "crystal", "deuterium"};

QJsonObject counts_object(const QHash<QString, int>& units) {
    QJsonObject o;
    for (auto i = units.begin(); i != units.end(); ++i)
        o[i.key()] = i.value();
    return o;
}

// Reads unit counts from a request body. Anything that is not an object gives no units, and
// entries that are zero, negative or not whole numbers are dropped: toInt() returns 0 for 2.5.
QHash<QString, int> counts_of(const QJsonValue& v) {
    QHash<QString, int> out;
    const QJsonObject o = v.toObject();
    for (auto i = o.begin(); i != o.end(); ++i)
        if (i.value().toInt() > 0) out[i.key()] = i.value().toInt();
    return out;
}

// A list the record does not hold yet reads as an empty array, so a fresh day needs no setup.
bool has(const QJsonObject& record, const char* list, int value) {
    return record[list].toArray().contains(value);
}

// Keeps each value once, which suits ids and chests. It does not suit "points_by", where two nests
// of one level give equal points that must both count.
void add(QJsonObject& record, const char* list, int value) {
    QJsonArray a = record[list].toArray();
    if (!a.contains(value)) a.append(value);
    record[list] = a;
}
} // namespace

// Returns a copy, with yesterday's record replaced by an empty one. The fresh day is not stored
// here: a caller that changes the record must write it back to _state.missions. Wins, points and
// claims of the old day all lapse together at midnight UTC. A record without a day reads as -1 and
// is replaced too.
QJsonObject World::mission_day(int account) {
    QJsonObject record = _state.missions.value(account);
    const qint64 today = mr::day_of(now());
    if (qint64(record["day"].toDouble(-1)) != today) record = QJsonObject{{"day", double(today)}};
    return record;
}

// Works the board out from the home planet's position on each call and stores nothing. A
// NestTarget's id is the resident's planet_id, which the daily record uses as the mission id.
QList<World::NestTarget> World::nest_targets(int account) const {
    const Planet* home = nullptr;
    for (const Planet& p : _state.planets)
        if (p.owner == account && p.home) home = &p;
    QList<NestTarget> out;
    // Without a home planet there is no centre to search from, so the board is empty.
    if (!home) return out;
    // Outwards from the home system, one ring of systems at a time, until the board is full.
    for (int step = 0; step < _catalogue.systems() && out.size() < mr::BOARD_SIZE; ++step)
        for (const int s : {home->coords.system - step, home->coords.system + step}) {
            // Near the edge one side of the ring lies outside the galaxy while the other goes on:
            // from system 3, step 3 skips system 0 and still looks at system 6.
            if (s < 1 || s > _catalogue.systems()) continue;
            for (const residents::Resident& r :
                 residents::in_system(home->coords.galaxy, s, _catalogue.positions()))
                if (r.kind == residents::Resident::nest) {
                    const Coords at{home->coords.galaxy, s, r.position};
                    out.append({r.planet_id, r.level, at, distance(home->coords, at)});
                }
            // At step 0 both sides are the home system itself; without the break its nests would
            // be listed twice.
            if (step == 0) break;
        }
    // Nests are found ring by ring, and a ring is finished even when the board fills up halfway,
    // so there can be more than BOARD_SIZE. Sorting before the cut makes sure the farthest ones
    // are dropped. On equal distance the order of discovery stands.
    std::stable_sort(out.begin(), out.end(),
                     [](const NestTarget& a, const NestTarget& b) { return a.distance < b.distance; });
    if (out.size() > mr::BOARD_SIZE) out.resize(mr::BOARD_SIZE);
    return out;
}

// Adds up counted wins only, since capped ones leave no entry in "points_by". Five nests of level
// 3 give 5 × 25 = 125 points, enough for the chest at 100.
int World::mission_points(const QJsonObject& record) const {
    int points = 0;
    for (const QJsonValue& v : record["points_by"].toArray())
        points += v.toInt();
    return points;
}

Reply World::missions(int account) {
    const QJsonObject record = mission_day(account);
    const QJsonArray done = record["done"].toArray();
    const int points = mission_points(record);
    // Capped wins are added to "done" as well, so its size, and with it done_today, can go past
    // the cap.
    const bool cap_reached = done.size() >= mr::DAILY_CAP;
    const Planet* home = own_planet(account, 0);
    // With no planet to produce anything, a default Production stands in, so the board can still
    // be answered.
    const Production rate = home ? production_of(*home) : Production{};
    QJsonArray chests;
    for (const mr::Chest& c : mr::chests())
        chests.append(QJsonObject{{"at", c.at},
                                  {"taken", has(record, "taken", c.at)},
                                  {"reached", points >= c.at},
                                  {"reward_kind", "resource_pack"},
                                  {"reward_hours", c.reward_hours},
                                  {"reward_name", "Einsatzkiste"}});
    QJsonArray targets;
    for (const NestTarget& n : nest_targets(account)) {
        QJsonObject threat = residents::nest_threat(n.level);
        // The units come from the same functions fight_nest uses, so the board shows what a fleet
        // will really meet. A level 2 nest holds 60 light fighters and 24 rocket launchers.
        threat["ships"] = counts_object(mr::nest_ships(n.level));
        threat["defenses"] = counts_object(mr::nest_defenses(n.level));
        // Once won today, the nest stays on the board but its bounty is shown as empty.
        const bool won = has(record, "done", n.id);
        targets.append(QJsonObject{{"id", n.id},
                                   {"level", n.level},
                                   {"coords", QJsonObject{{"galaxy", n.coords.galaxy},
                                                          {"system", n.coords.system},
                                                          {"position", n.coords.position}}},
                                   {"distance", n.distance},
                                   {"expires_at", iso(mr::day_end(now()))},
                                   {"gone", false},
                                   {"threat", threat},
                                   {"loot_preview", residents::nest_loot(n.level)},
                                   {"bounty_payout", won ? QJsonObject{} : threat["bounty"].toObject()},
                                   {"points", mr::nest_points(n.level)},
                                   {"reward_name", n.level >= 5 ? "Einsatzkiste" : ""},
                                   {"reward_kind", "resource_pack"},
                                   {"done", won},
                                   {"claimed", has(record, "claimed", n.id)},
                                   {"capped", has(record, "capped", n.id)}});
    }
    return Reply::ok(QJsonObject{{"cap", mr::DAILY_CAP},
                                 {"done_today", done.size()},
                                 {"cap_reached", cap_reached},
                                 {"points", points},
                                 {"milestones", chests},
                                 {"yield", QJsonObject{{"metal", std::floor(rate.metal)},
                                                       {"crystal", std::floor(rate.crystal)},
                                                       {"deuterium", std::floor(rate.deuterium)}}},
                                 {"missions", targets}});
}

// The chest is named by its threshold, so `at` must be exactly one of the values in chests().
// Points are not used up: with 60 points both the chest at 30 and the one at 60 can be taken, each
// once a day.
Reply World::milestone_claim(int account, int at) {
    QJsonObject record = mission_day(account);
    const auto chest = std::find_if(mr::chests().begin(), mr::chests().end(),
                                    [at](const mr::Chest& c) { return c.at == at; });
    if (chest == mr::chests().end()) return Reply::error(404, "Keine solche Kiste");
    if (has(record, "taken", at)) return Reply::error(409, "Die Kiste ist schon abgeholt");
    if (mission_points(record) < at) return Reply::error(400, "Noch nicht genug Tagespunkte");
    const Planet* home = own_planet(account, 0);
    const Production rate = home ? production_of(*home) : Production{};
    // Worth the production at the time of the claim, not at the time the points were reached. The
    // product is rounded, not the rate: 10.6 per hour over 4 hours gives 42, where the rounded
    // yield would give 40.
    const QJsonObject amount{{"metal", std::floor(rate.metal * chest->reward_hours)},
                             {"crystal", std::floor(rate.crystal * chest->reward_hours)},
                             {"deuterium", std::floor(rate.deuterium * chest->reward_hours)}};
    // Marked and stored along with the grant, so a second request the same day ends at the 409
    // above.
    add(record, "taken", at);
    _state.missions[account] = record;
    grant_item(account, "resource_pack", "Einsatzkiste", amount, QString("Tagespunkte: %1").arg(at));
    return Reply::ok(QJsonObject{{"ok", true}, {"amount", amount}});
}

// Pays the bounty of a nest won today as an inventory item. A win above the cap can be claimed too
// and is answered with ok, but grants nothing.
Reply World::mission_claim(int account, int mission_id) {
    QJsonObject record = mission_day(account);
    if (!has(record, "done", mission_id)) return Reply::error(400, "Das Ziel ist noch nicht geräumt");
    if (has(record, "claimed", mission_id)) return Reply::error(409, "Die Belohnung ist schon abgeholt");
    add(record, "claimed", mission_id);
    _state.missions[account] = record;
    if (!has(record, "capped", mission_id)) {
        // The record holds ids only, so the nest is looked up on the board again to learn its
        // level, which sets the bounty.
        for (const NestTarget& n : nest_targets(account))
            if (n.id == mission_id)
                grant_item(account, "resource_pack", "Einsatzkiste",
                           residents::nest_threat(n.level)["bounty"].toObject(), "Einsatzziel geräumt");
    }
    return Reply::ok(QJsonObject{{"ok", true}});
}

// Sums the catalogue's base cost times the number lost, per resource. All three keys are present
// even when nothing was lost, and a unit without a catalogue cost adds 0.
QJsonObject World::losses_value(const QHash<QString, int>& lost) const {
    QJsonObject value{{"metal", 0}, {"crystal", 0}, {"deuterium", 0}};
    for (auto i = lost.begin(); i != lost.end(); ++i) {
        const QJsonObject cost = _catalogue.entry(i.key())["base"].toObject();
        for (const char* k : KINDS)
            value[k] = value[k].toDouble() + cost[k].toDouble() * i.value();
    }
    return value;
}

// Works on the request's numbers alone and changes no world state. Unlike fight_nest it takes both
// sides from the body, and a missing side counts as having no units.
Reply World::simulate(const QJsonObject& body) {
    QHash<QString, int> attacker = counts_of(body["attacker"].toObject()["ships"]);
    const QJsonObject defender = body["defender"].toObject();
    QHash<QString, int> ships = counts_of(defender["ships"]), defenses = counts_of(defender["defenses"]);
    const double attack = fleet_power(attacker), defence = fleet_power(ships) + fleet_power(defenses);
    const combat_rule::Outcome battle = combat_rule::resolve(attack, defence);
    // thin takes the losses out of the counts it is given and returns them, so the powers had to
    // be computed before this point.
    const QHash<QString, int> lost = combat_rule::thin(attacker, battle.attacker_loss_share);
    const QHash<QString, int> lost_ships = combat_rule::thin(ships, battle.defender_loss_share);
    const QHash<QString, int> lost_defenses = combat_rule::thin(defenses, battle.defender_loss_share);
    // Both sides' lost ships make up the wreck; lost defences are left out and so leave no debris.
    QHash<QString, int> all_ships = lost;
    for (auto i = lost_ships.begin(); i != lost_ships.end(); ++i)
        all_ships[i.key()] += i.value();
    const QJsonObject wreck = losses_value(all_ships);
    // An attacker without any power cannot win, whatever the combat rule says; if the defender has
    // none either, it is a draw. Debris is 30 percent of the lost ships' metal and crystal,
    // rounded down: 10,000 metal leaves 3,000.
    const QJsonObject report{
        {"winner", battle.attacker_wins && attack > 0 ? "attacker"
                   : defence > 0                      ? "defender"
                                                      : "draw"},
        {"rounds", QJsonArray{QJsonObject{{"attack", attack}, {"defence", defence}}}},
        {"attacker_loss_value", losses_value(lost)},
        {"attacker_losses", QJsonObject{{"ships", counts_object(lost)}, {"defenses", QJsonObject{}}}},
        {"defender_losses",
         QJsonObject{{"ships", counts_object(lost_ships)}, {"defenses", counts_object(lost_defenses)}}},
        {"debris", QJsonObject{{"metal", std::floor(wreck["metal"].toDouble() * 0.3)},
                               {"crystal", std::floor(wreck["crystal"].toDouble() * 0.3)},
                               {"deuterium", 0}}}};
    return Reply::ok(QJsonObject{{"report", report}});
}

// Returns false, with the fleet untouched, when no nest lies at the target. Otherwise it fights,
// thins the fleet, books a win on the day's record, sends the report and returns true.
bool World::fight_nest(Fleet& f, const QString& place) {
    int level = 0, id = 0;
    for (const residents::Resident& r :
         residents::in_system(f.target.galaxy, f.target.system, _catalogue.positions()))
        if (r.kind == residents::Resident::nest && r.position == f.target.position) {
            level = r.level;
            id = r.planet_id;
        }
    // Level 0 means the search above found no nest at that position.
    if (level <= 0) return false;
    const double attack = fleet_power(f.ships);
    const double defence = fleet_power(mr::nest_ships(level)) + fleet_power(mr::nest_defenses(level));
    const combat_rule::Outcome battle = combat_rule::resolve(attack, defence);
    // Copied before thin takes the losses out of f.ships, because the report shows the fleet as it
    // arrived.
    const QHash<QString, int> ships_before = f.ships;
    const QHash<QString, int> lost = combat_rule::thin(f.ships, battle.attacker_loss_share);
    // The nest is the galaxy's own: it stands again tomorrow, so only the report counts its losses.
    QHash<QString, int> nest_ships = mr::nest_ships(level), nest_defenses = mr::nest_defenses(level);
    // The same test as in simulate: a fleet without power does not win.
    const bool won = battle.attacker_wins && attack > 0;
    QJsonObject cargo{{"metal", 0}, {"crystal", 0}, {"deuterium", 0}};
    QString outcome = "Niederlage. Die Flotte wurde vernichtet.";
    if (won) {
        // Summed after the losses, so only the surviving ships offer room for loot.
        double room = 0;
        for (auto i = f.ships.begin(); i != f.ships.end(); ++i)
            room += _catalogue.entry(i.key())["capacity"].toDouble() * i.value();
        const QJsonObject loot = residents::nest_loot(level);
        for (const char* k : KINDS) {
            // With room for 5,000 and loot of 4,000, 2,000 and 1,000, the fleet takes 4,000 metal,
            // 1,000 crystal and no deuterium.
            const double take = std::floor(std::min(loot[k].toDouble(), room));
            room -= take;
            cargo[k] = take;
        }
        // Only a win replaces the fleet's cargo; after a defeat it stays as it was, and the report
        // shows zero loot.
        f.cargo = cargo;
        QJsonObject record = mission_day(f.account);
        const QList<NestTarget> board = nest_targets(f.account);
        const bool listed =
            std::any_of(board.begin(), board.end(), [id](const NestTarget& n) { return n.id == id; });
        // A nest off the player's board, or one already won today, still yields its loot but
        // neither points nor a new entry in the record.
        if (listed && !has(record, "done", id)) {
            // Must be read before this win is added: with four done the fifth still counts, with
            // five done the sixth is capped.
            const bool capped = record["done"].toArray().size() >= mr::DAILY_CAP;
            add(record, "done", id);
            if (capped) {
                add(record, "capped", id);
            } else {
                QJsonArray points = record["points_by"].toArray();
                // Appended directly and not through add, which would drop a second win worth the
                // same points.
                points.append(mr::nest_points(level));
                record["points_by"] = points;
            }
            _state.missions[f.account] = record;
        }
        outcome = "Sieg. Das Nest ist geräumt.";
    }
    const QJsonObject report{
        {"winner", won ? "attacker" : "defender"},
        {"rounds", QJsonArray{QJsonObject{{"attack", attack}, {"defence", defence}}}},
        {"loot", cargo},
        {"attacker_start", QJsonObject{{"ships", counts_object(ships_before)}}},
        {"attacker_losses", QJsonObject{{"ships", counts_object(lost)}}},
        {"defender_start", QJsonObject{{"ships", counts_object(mr::nest_ships(level))},
                                       {"defenses", counts_object(mr::nest_defenses(level))}}},
        {"defender_losses",
         QJsonObject{
             {"ships", counts_object(combat_rule::thin(nest_ships, battle.defender_loss_share))},
             {"defenses", counts_object(combat_rule::thin(nest_defenses, battle.defender_loss_share))}}}};
    // The body is an object, so client_body passes it on as it stands, with the readable text
    // under "text" and the figures under "report".
    add_message(
        f.account, "combat", "Kampfbericht " + place,
        QJsonObject{{"attacker", _state.accounts.value(f.account).username},
                    {"defender", QString("Xarr-Nest Stufe %1").arg(level)},
                    {"coords", QJsonObject{{"galaxy", f.target.galaxy},
                                           {"system", f.target.system},
                                           {"position", f.target.position}}},
                    {"text", QString("Kampfkraft %1 gegen %2. %3").arg(attack).arg(defence).arg(outcome)},
                    {"report", report}});
    // A fleet with no ships left has no way home to fly, so its return is due at once instead of
    // after a flight time.
    if (f.ships.isEmpty()) {
        f.state = "returning";
        f.return_ms = now();
    }
    return true;
}

void bind_mission_routes(RouteBinder& b) {
    b.bind({"GET", "/api/missions", Session::required, {}, [](World& w, const Call& c) {
                return w.missions(c.account);
            }});
    // The body's "milestone" is the chest's threshold in points, 30, 60 or 100, not its position
    // in the list.
    b.bind({"POST",
            "/api/missions/milestone",
            Session::required,
            {body_int("milestone")},
            [](World& w, const Call& c) { return w.milestone_claim(c.account, c.integer("milestone")); }});
    b.bind({"POST",
            "/api/missions/claim",
            Session::required,
            {body_int("mission_id")},
            [](World& w, const Call& c) { return w.mission_claim(c.account, c.integer("mission_id")); }});
    // Needs a session like the other routes, though the result does not depend on the account.
    b.bind({"POST", "/api/simulate", Session::required, {}, [](World& w, const Call& c) {
                return w.simulate(c.body);
            }});
}
