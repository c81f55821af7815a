// What comes to the players' planets from outside: the rivals' spies and attacks, and the
// deliveries of the federation and of trade routes. Rivals send a fleet now and then; the
// development routes send one at once so that tests and the README's run can see them.
#include "fleets/combat_rule.h"
#include "route_binder.h"
#include "routes.h"
#include "world.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <algorithm>

namespace {
constexpr qint64 MINUTE_MS = 60 * 1000;
// Real time between two rival fleets at one account, and between two deliveries.
constexpr qint64 RAID_GAP_MIN_MS = 12 * MINUTE_MS, RAID_GAP_MAX_MS = 30 * MINUTE_MS;
constexpr qint64 DELIVERY_GAP_MIN_MS = 20 * MINUTE_MS, DELIVERY_GAP_MAX_MS = 45 * MINUTE_MS;
// Flight time of a rival fleet and of a delivery, real seconds.
constexpr int FLIGHT_MIN_S = 150, FLIGHT_MAX_S = 600;
// One day, 24 * 3600 = 86400. Both dev functions spell the same number out in their error text, so
// the limit and the two messages must change together.
constexpr int DEV_SECONDS_MAX = 24 * 3600;

// Draws evenly from lo to hi with both ends included: bounded() excludes its upper limit, hence
// the + 1. between(150, 600) picks 0 to 450 and adds 150. hi must not be below lo, since the
// difference is cast to an unsigned type.
qint64 between(qint64 lo, qint64 hi) {
    return lo + qint64(QRandomGenerator::global()->bounded(quint64(hi - lo + 1)));
}

QJsonObject coords_object(const GameRules::Coords& c) {
    return {{"galaxy", c.galaxy}, {"system", c.system}, {"position", c.position}};
}
} // namespace

QJsonArray World::incoming_records(int account) const {
    QJsonArray list;
    for (const WorldState::Incoming& f : _state.incoming) {
        if (f.account != account) continue;
        // Unit keys and counts only: a record that also held "total" would list it as a unit.
        QJsonObject ships;
        for (auto i = f.ships.begin(); i != f.ships.end(); ++i) ships[i.key()] = i.value();
        list.append(QJsonObject{{"id", f.id},
                                {"mission", f.mission},
                                {"planet_id", f.planet},
                                {"origin", coords_object(f.origin)},
                                {"ships", ships},
                                {"arrive_at", iso(f.arrive_ms)}});
    }
    return list;
}

QJsonArray World::arrival_records(int account) const {
    QJsonArray list;
    for (const WorldState::Delivery& d : _state.deliveries) {
        if (d.account != account) continue;
        QJsonObject e{
            {"id", d.id}, {"kind", d.kind}, {"planet_id", d.planet}, {"arrive_at", iso(d.arrive_ms)}};
        // A positive amount marks a delivery of a single kind, so only get_kind and amount are
        // sent. The federation's gift gives deuterium and 5000, while a route's delivery has no
        // amount and lists its three resources separately.
        if (d.amount > 0) {
            e["get_kind"] = d.get_kind;
            e["amount"] = d.amount;
        } else {
            e["metal"] = d.metal;
            e["crystal"] = d.crystal;
            e["deuterium"] = d.deuterium;
        }
        list.append(e);
    }
    return list;
}

// Serves both the development route and the random raids of advance_arrivals. Every check comes
// before an id is taken, so a refused call leaves the state as it was. The reply lists all fleets
// under way to the account, the new one included.
Reply World::dev_incoming(int account, const QString& mission, int seconds) {
    if (mission != "attack" && mission != "spy") return Reply::error(400, "Auftrag: attack oder spy");
    if (seconds < 1 || seconds > DEV_SECONDS_MAX) return Reply::error(400, "Sekunden zwischen 1 und 86400");
    Planet* home = own_planet(account, 0);
    if (!home) return Reply::error(404, "Planet nicht gefunden");
    WorldState::Incoming f;
    f.id = _state.next_id++;
    f.account = account;
    f.planet = home->id;
    f.mission = mission;
    f.origin = home->coords;
    // The rival starts one system and one position further on, wrapping at the end: system 498
    // becomes 499 and 499 becomes 1, position 15 becomes 1. For positive coordinates the results
    // stay within 1 to 499 and 1 to 15.
    f.origin.system = home->coords.system % 499 + 1;
    f.origin.position = home->coords.position % 15 + 1;
    if (mission == "spy") {
        f.ships["espionage_probe"] = 3;
    } else {
        f.ships["light_fighter"] = 30;
        f.ships["heavy_fighter"] = 12;
        f.ships["cruiser"] = 4;
    }
    // Stored as an absolute moment in milliseconds, which advance_arrivals compares directly with
    // its own now().
    f.arrive_ms = now() + qint64(seconds) * 1000;
    _state.incoming.append(f);
    return Reply::ok(QJsonObject{{"ok", true}, {"incoming", incoming_records(account)}});
}

Reply World::dev_delivery(int account, const QString& kind, int seconds) {
    if (kind != "federation" && kind != "route") return Reply::error(400, "Art: federation oder route");
    if (seconds < 1 || seconds > DEV_SECONDS_MAX) return Reply::error(400, "Sekunden zwischen 1 und 86400");
    Planet* home = own_planet(account, 0);
    if (!home) return Reply::error(404, "Planet nicht gefunden");
    WorldState::Delivery d;
    d.id = _state.next_id++;
    d.account = account;
    d.planet = home->id;
    d.kind = kind;
    // The federation fills get_kind and amount, a route fills the resource fields. arrival_records
    // tells the two apart by amount, and the landing adds up both forms, so a new kind needs to
    // fit one of them.
    if (kind == "federation") {
        d.get_kind = "deuterium";
        d.amount = 5000;
    } else {
        d.metal = 8000;
        d.crystal = 3000;
    }
    d.arrive_ms = now() + qint64(seconds) * 1000;
    _state.deliveries.append(d);
    return Reply::ok(QJsonObject{{"ok", true}, {"arrivals", arrival_records(account)}});
}

// Lands what is due, then sends out new visitors. The time is read once, so every comparison and
// every new timer in a call refers to the same moment. True means that at least one fleet or
// delivery has landed.
bool World::advance_arrivals() {
    const qint64 t = now();
    bool changed = false;
    // Landings first: a spy reports, an attack is beaten off by the planet's defences.
    for (qsizetype i = 0; i < _state.incoming.size();) {
        // A copy, because the entry is removed from the list before its fields are used.
        const WorldState::Incoming f = _state.incoming[i];
        if (f.arrive_ms > t) {
            ++i;
            continue;
        }
        // The index stays put after a removal, since the next entry moves into this place. With
        // entries 0, 1, 2 and only 1 due, the former entry 2 is examined next at index 1.
        _state.incoming.removeAt(i);
        const QString from =
            QString("[%1:%2:%3]").arg(f.origin.galaxy).arg(f.origin.system).arg(f.origin.position);
        if (f.mission == "spy") {
            add_message(f.account, "spy", "Fremde Sonden gesichtet", QJsonObject{{"by", "Ein Rivale aus " + from}});
        } else {
            QJsonObject lost;
            for (auto s = f.ships.begin(); s != f.ships.end(); ++s)
                lost[s.key()] = s.value();
            // The contains() test keeps operator[] from inserting an empty planet under an unknown
            // id. Without a planet the report still goes out, with no coordinates, an empty guard
            // and 0 defending units.
            const Planet* home = _state.planets.contains(f.planet) ? &_state.planets[f.planet] : nullptr;
            // The defence stands unharmed: what it starts with, it keeps.
            QJsonObject guard{{"ships", QJsonObject{}}, {"defenses", QJsonObject{}}};
            int guarding = 0;
            if (home) {
                guard = QJsonObject{{"ships", combat_rule::present(home->ships)},
                                    {"defenses", combat_rule::present(home->defenses)}};
                guarding = combat_rule::total(home->ships) + combat_rule::total(home->defenses);
            }
            const QJsonObject at = home ? QJsonObject{{"galaxy", home->coords.galaxy},
                                                      {"system", home->coords.system},
                                                      {"position", home->coords.position}}
                                        : QJsonObject{};
            // No battle is computed: the outcome is fixed at one round won by the defender. The
            // whole fleet appears both as start and as losses, so 30 light fighters sent are 30
            // lost, and the same guard stands before and after.
            add_message(f.account, "combat", "Angriff abgewehrt",
                        QJsonObject{{"attacker", "Rivale aus " + from},
                                    {"defender", _state.accounts.value(f.account).username},
                                    {"coords", at},
                                    {"text", "Eine Flotte aus " + from + " ist an deiner Verteidigung gescheitert."},
                                    {"report", QJsonObject{{"winner", "defender"},
                                                           {"rounds", QJsonArray{QJsonObject{{"round", 1},
                                                                                             {"attacker_units_left", 0},
                                                                                             {"defender_units_left", guarding}}}},
                                                           {"attacker_start", QJsonObject{{"ships", lost}}},
                                                           {"attacker_remain", QJsonObject{{"ships", QJsonObject{}}}},
                                                           {"attacker_losses", QJsonObject{{"ships", lost}}},
                                                           {"defender_start", guard},
                                                           {"defender_remain", guard}}}});
        }
        changed = true;
    }
    for (qsizetype i = 0; i < _state.deliveries.size();) {
        const WorldState::Delivery d = _state.deliveries[i];
        if (d.arrive_ms > t) {
            ++i;
            continue;
        }
        _state.deliveries.removeAt(i);
        // If the planet no longer exists, nothing is credited, yet the delivery is still removed
        // from the list.
        if (auto p = _state.planets.find(d.planet); p != _state.planets.end()) {
            // Runs before the goods are added, so it works on the stocks as they were without this
            // delivery.
            accrue(*p);
            // Sums both forms of a delivery. A federation gift of 5000 deuterium adds its amount
            // only in the deuterium line; a route with 8000 metal and 3000 crystal has no get_kind
            // and adds just its own fields.
            p->metal += d.metal + (d.get_kind == "metal" ? d.amount : 0);
            p->crystal += d.crystal + (d.get_kind == "crystal" ? d.amount : 0);
            p->deuterium += d.deuterium + (d.get_kind == "deuterium" ? d.amount : 0);
        }
        if (push) push(d.account, "trade", QJsonObject{{"kind", d.kind}, {"planet_id", d.planet}});
        changed = true;
    }
    // Rivals and deliveries set out now and then.
    if (!visitors) return changed;
    for (const Planet& p : _state.planets) {
        if (!p.home) continue;
        const int account = p.owner;
        // An account seen for the first time waits 3 to 12 minutes for its first raid. Without
        // this entry the lookup below would yield 0 and a fleet would set out at once.
        if (!_next_raid.contains(account))
            _next_raid[account] = t + between(RAID_GAP_MIN_MS / 4, RAID_GAP_MIN_MS);
        // The same for deliveries, with a first wait of 5 to 20 minutes.
        if (!_next_delivery.contains(account))
            _next_delivery[account] = t + between(DELIVERY_GAP_MIN_MS / 4, DELIVERY_GAP_MIN_MS);
        if (t >= _next_raid[account]) {
            // The next raid is counted from now, not from the missed due time, so a long pause
            // brings one fleet rather than a burst of overdue ones.
            _next_raid[account] = t + between(RAID_GAP_MIN_MS, RAID_GAP_MAX_MS);
            // Draws 0 to 4; 0 and 1 mean an attack, so two raids in five attack and three spy.
            const bool attack = QRandomGenerator::global()->bounded(5) < 2;
            // A flight of 150 to 600 seconds passes the range check. The fleet is appended after
            // the landing loop has run, so it can land in a later call at the earliest.
            dev_incoming(account, attack ? "attack" : "spy", int(between(FLIGHT_MIN_S, FLIGHT_MAX_S)));
        }
        if (t >= _next_delivery[account]) {
            _next_delivery[account] = t + between(DELIVERY_GAP_MIN_MS, DELIVERY_GAP_MAX_MS);
            const bool federation = QRandomGenerator::global()->bounded(2) == 0;
            dev_delivery(account, federation ? "federation" : "route",
                         int(between(FLIGHT_MIN_S, FLIGHT_MAX_S)));
        }
    }
    return changed;
}

// Routes

void bind_arrival_routes(RouteBinder& b) {
    // The account comes from the call itself, not from a body field; mission and seconds are
    // checked in dev_incoming.
    b.bind({"POST",
            "/api/dev/incoming",
            Session::required,
            {body_text("mission"), body_int("seconds", 300)},
            [](World& w, const Call& c) {
                return w.dev_incoming(c.account, c.text("mission"), c.integer("seconds"));
            }});
    b.bind({"POST",
            "/api/dev/delivery",
            Session::required,
            {body_text("kind"), body_int("seconds", 600)},
            [](World& w, const Call& c) {
                return w.dev_delivery(c.account, c.text("kind"), c.integer("seconds"));
            }});
}
