// Fleets under way: the order and its preview, recall, arrival and the way home.
#include "route_binder.h"
#include "routes.h"
#include "world.h"

#include <algorithm>
#include <cmath>

using namespace GameRules;

namespace {
// fleet_order refuses any other word, so the later comparisons need no case for unknown missions.
const QStringList MISSIONS = {"attack", "transport", "deploy",    "spy",       "recycle", "colonise",
                              "save",   "explore",   "raid_base", "terraform", "trade"};

// Only transports, deliveries and save flights carry cargo.
QJsonObject cargo_of(const QJsonObject& order, const QString& mission) {
    // For other missions the cargo in the order is dropped without an error, so the fleet flies
    // empty.
    const bool carries =
        mission == "transport" || mission == "deploy" || mission == "save" || mission == "trade";
    const QJsonObject cargo = order["cargo"].toObject();
    QJsonObject clean;
    // Always writes all three keys, so callers can add them up unchecked. 99.9 becomes 99, and a
    // negative amount becomes 0 instead of crediting the planet.
    for (const char* r : {"metal", "crystal", "deuterium"})
        clean[r] = carries ? std::max(0.0, std::floor(cargo[r].toDouble())) : 0.0;
    return clean;
}

// Replaces the flight time whatever the distance, while the fuel below is added to the ordinary
// fuel.
constexpr double WORMHOLE_SECONDS = 600;
constexpr double WORMHOLE_FUEL = 100000;
constexpr double SAVE_SECONDS_MIN = 900;
constexpr double SAVE_SECONDS_MAX = 86400;
} // namespace

// Preview and send share this path, so both apply the same checks. Nothing in the world changes
// until pay() near the end, and a refusal before that leaves planet and fleet list as they were.
Reply World::fleet_order(int account, const QJsonObject& order, bool send) {
    Planet* p = own_planet(account, order["planet_id"].toInt());
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    const QString mission = order["mission"].toString();
    if (!MISSIONS.contains(mission)) return Reply::error(400, "Unbekannter Auftrag");
    const QJsonObject t = order["target"].toObject();
    // A missing field reads as 0 and fails the lower bound of 1 below.
    const Coords target{t["galaxy"].toInt(), t["system"].toInt(), t["position"].toInt()};
    if (target.galaxy < 1 || target.galaxy > _catalogue.galaxies() || target.system < 1 ||
        target.system > _catalogue.systems() || target.position < 1 ||
        target.position > _catalogue.positions())
        return Reply::error(400, "Ungültiges Ziel");
    // Null for a position without a planet, which most missions accept; deploying needs an own
    // planet there.
    Planet* at_target = planet_at(target);
    if (mission == "deploy" && (!at_target || at_target->owner != account))
        return Reply::error(400, "Stationieren geht nur auf eigenen Planeten");

    QHash<QString, int> ships;
    // 0 means that no ship has been read yet; ships without speed are refused below, so it cannot
    // be a real speed.
    int slowest = 0;
    double capacity = 0, fuel_sum = 0;
    const QJsonObject chosen = order["ships"].toObject();
    for (auto i = chosen.begin(); i != chosen.end(); ++i) {
        const int count = i.value().toInt();
        // Must come before the stock check: a negative count would pass it and later add ships to
        // the planet.
        if (count <= 0) continue;
        // The first test keeps out keys of other catalogue lists, such as buildings.
        if (!_catalogue.is("ships", i.key()) || p->ships.value(i.key()) < count)
            return Reply::error(400, "So viele Schiffe gibt es hier nicht");
        const QJsonObject d = _catalogue.entry(i.key());
        if (d["speed"].toInt() <= 0) return Reply::error(400, d["name"].toString() + " kann nicht fliegen");
        ships[i.key()] = count;
        slowest = slowest ? std::min(slowest, d["speed"].toInt()) : d["speed"].toInt();
        capacity += d["capacity"].toDouble() * count;
        fuel_sum += d["fuel"].toDouble() * count;
    }
    if (ships.isEmpty()) return Reply::error(400, "Keine Schiffe gewählt");
    // The send flag goes along because a terraforming preview is allowed without a voyager.
    if (const QString refused = mission_refusal(account, mission, ships, at_target, send); !refused.isEmpty())
        return Reply::error(400, refused);
    const int percent = order["speed_percent"].toInt(100);
    const int dist = distance(p->coords, target);
    // A wormhole asked for without a mothership, or for a save flight or trade, is ignored rather
    // than refused, and the order is reckoned as a normal flight.
    const bool wormhole = order["wormhole"].toBool() && ships.value("mothership") > 0 && mission != "save" &&
                          mission != "trade";
    const double seconds =
        wormhole ? WORMHOLE_SECONDS : flight_seconds(dist, slowest, percent, _catalogue.fleet_speed());
    const double fuel = flight_fuel(dist, fuel_sum, percent) + (wormhole ? WORMHOLE_FUEL : 0);
    const QJsonObject cargo = cargo_of(order, mission);
    // Cargo alone counts against the hold; the fuel and the terraforming cost take no room.
    const double load =
        cargo["metal"].toDouble() + cargo["crystal"].toDouble() + cargo["deuterium"].toDouble();
    if (load > capacity) return Reply::error(400, "Die Ladung passt nicht in den Laderaum");
    const QJsonObject terraform = mission == "terraform" ? terraform_preview(at_target) : QJsonObject{};
    if (!send) {
        // The flight time goes through real_ms first, as the arrival time of a sent fleet does, so
        // both agree.
        QJsonObject answer{{"duration_seconds", std::round(real_ms(seconds) / 1000.0)},
                           {"fuel", fuel},
                           {"cargo_capacity", capacity},
                           {"distance", dist},
                           {"outlook", fleet_outlook(fleet_power(ships), at_target, account)}};
        if (mission == "terraform") answer["terraform"] = terraform;
        return Reply::ok(answer);
    }
    // For other missions the object is empty and the error reads as an empty string. A preview has
    // already returned, with the error inside its answer.
    if (!terraform["error"].toString().isEmpty()) return Reply::error(400, terraform["error"].toString());

    // What the planet pays and what the fleet carries are kept apart: 500 deuterium as cargo with
    // 120 fuel costs 620, but f.cargo holds 500. The fuel is therefore never credited back.
    QJsonObject payment = cargo;
    payment["deuterium"] = cargo["deuterium"].toDouble() + fuel;
    if (mission == "terraform") {
        // The terraforming cost leaves the origin and flies with the voyager.
        const QJsonObject cost = terraform["cost"].toObject();
        for (const char* r : {"metal", "crystal", "deuterium"})
            payment[r] = payment[r].toDouble() + cost[r].toDouble();
    }
    // The ships leave the planet only after the payment has gone through.
    if (!pay(*p, payment)) return Reply::error(400, "Nicht genug Rohstoffe für Ladung und Treibstoff");
    for (auto i = ships.begin(); i != ships.end(); ++i)
        p->ships[i.key()] -= i.value();
    Fleet f;
    f.id = _state.next_id++;
    f.account = account;
    f.origin_planet = p->id;
    f.mission = mission;
    f.state = "outbound";
    f.origin = p->coords;
    f.target = target;
    f.ships = ships;
    f.cargo = cargo;
    f.depart_ms = now();
    f.arrive_ms = now() + real_ms(seconds);
    // Stays 0 except for save flights, which wait between 15 minutes and a day, whatever the order
    // asks for.
    qint64 hold_ms = 0;
    if (mission == "save")
        hold_ms =
            real_ms(std::clamp(order["duration_seconds"].toDouble(), SAVE_SECONDS_MIN, SAVE_SECONDS_MAX));
    f.hold_until_ms = f.arrive_ms + hold_ms;
    // The way back takes as long as the way out: depart at 0, arrive at 600000 and hold for 900000
    // gives a return at 2100000 ms. A deployed fleet has no way back, so its return is the
    // arrival.
    f.return_ms = mission == "deploy" ? f.arrive_ms : f.hold_until_ms + (f.arrive_ms - f.depart_ms);
    _state.fleets.append(f);
    // push may be unset, so it is tested before each use.
    if (push) push(account, "fleet_launched", QJsonObject{{"fleet_id", f.id}, {"mission", mission}});
    return Reply::ok(QJsonObject{{"ok", true}, {"fleet", fleet_record(f)}});
}

Reply World::fleet_recall(int account, int fleet_id) {
    for (Fleet& f : _state.fleets) {
        // A fleet of another account is passed over like an unknown id, so both end in the same
        // 404.
        if (f.id != fleet_id || f.account != account) continue;
        // A deployed fleet that has arrived has already handed its ships to the planet.
        if (f.state == "returning" || (f.mission == "deploy" && f.arrived))
            return Reply::error(400, "Die Flotte ist schon auf dem Rückweg");
        const qint64 flown = now() - f.depart_ms;
        f.state = "returning";
        f.arrived = true; // nothing happens at the target any more
        // The way back lasts as long as the fleet has flown, at most the full way out. Recalled
        // 200 s into a 600 s flight it needs 200 s; recalled while holding at the target it needs
        // 600 s.
        f.return_ms = now() + std::min(flown, f.arrive_ms - f.depart_ms);
        if (push) push(account, "fleet_recalled", QJsonObject{{"fleet_id", f.id}});
        return Reply::ok(QJsonObject{{"ok", true}, {"fleet", fleet_record(f)}});
    }
    return Reply::error(404, "Flotte nicht gefunden");
}

QJsonObject World::fleet_record(const Fleet& f) const {
    QJsonObject ships;
    for (auto i = f.ships.begin(); i != f.ships.end(); ++i)
        ships[i.key()] = i.value();
    const auto coords = [](const Coords& c) {
        return QJsonObject{{"galaxy", c.galaxy}, {"system", c.system}, {"position", c.position}};
    };
    return {{"id", f.id},
            {"mission", f.mission},
            {"state", f.state},
            {"origin", coords(f.origin)},
            {"target", coords(f.target)},
            {"ships", ships},
            {"cargo", f.cargo},
            {"depart_at", iso(f.depart_ms)},
            {"arrive_at", iso(f.arrive_ms)},
            {"return_at", iso(f.return_ms)}};
}

// Runs the effects at the target. The order of the cases matters: a deployment that lost its
// planet first, then deliveries, then settle_mission, then spying, and last the plain message.
void World::arrive(Fleet& f) {
    f.arrived = true;
    Planet* target = planet_at(f.target);
    const QString place =
        QString("[%1:%2:%3]").arg(f.target.galaxy).arg(f.target.system).arg(f.target.position);
    if (push) push(f.account, "fleet_arrived", QJsonObject{{"fleet_id", f.id}, {"mission", f.mission}});
    // fleet_order made the same check at launch, but the planet can change during the flight.
    if (f.mission == "deploy" && !(target && target->owner == f.account)) {
        // The planet is gone or changed hands: the fleet turns back.
        f.state = "returning";
        // Needs setting because a deployed fleet was given its arrival time as return time.
        f.return_ms = now() + (f.arrive_ms - f.depart_ms);
        return;
    }
    if ((f.mission == "transport" || f.mission == "deploy" || f.mission == "trade") && target) {
        refund(*target, f.cargo);
        // Emptied after the delivery, so come_home does not credit it a second time at the origin.
        f.cargo = QJsonObject{{"metal", 0}, {"crystal", 0}, {"deuterium", 0}};
        if (f.mission == "deploy") {
            for (auto i = f.ships.begin(); i != f.ships.end(); ++i)
                target->ships[i.key()] += i.value();
            // The ships now belong to the planet; left in the fleet they would be counted twice.
            f.ships.clear();
        }
        add_message(f.account, "transport", "Lieferung angekommen",
                    "Die Flotte hat ihre Ladung bei " + place + " abgeliefert.");
        return;
    }
    if (settle_mission(f, target, place)) return;
    if (f.mission == "spy") {
        if (target)
            add_message(f.account, "espionage", "Spionagebericht " + place, spy_report(f, *target));
        else
            add_message(f.account, "espionage", "Spionagebericht " + place, "An dieser Stelle liegt kein Planet.");
        return;
    }
    // Reached by a transport or trade without a planet at the target. The cargo stays aboard and
    // is credited at home.
    add_message(f.account, "fleet", "Flotte angekommen", "Die Flotte hat " + place + " erreicht.");
    progress(f.account, f.mission == "attack" ? "raids" : QString(), f.mission == "attack" ? 1 : 0);
}

// Adds ships and cargo to the planet the fleet started from. If that planet no longer exists,
// neither is credited anywhere, but the event is still sent.
void World::come_home(Fleet& f) {
    // Looked up with find, as [] would create a planet for a missing id.
    auto home = _state.planets.find(f.origin_planet);
    if (home != _state.planets.end()) {
        for (auto i = f.ships.begin(); i != f.ships.end(); ++i)
            home->ships[i.key()] += i.value();
        refund(*home, f.cargo);
    }
    if (push) push(f.account, "fleet_returned", QJsonObject{{"fleet_id", f.id}});
}

// Routes

void bind_fleet_routes(RouteBinder& b) {
    // The fleet order is read whole: its fields are checked by the order itself.
    b.bind({"POST", "/api/fleet/preview", Session::required, {}, [](World& w, const Call& c) {
                return w.fleet_order(c.account, c.body, false);
            }});
    // Runs all checks again, since a preview reserves neither ships nor resources.
    b.bind({"POST", "/api/fleet/send", Session::required, {}, [](World& w, const Call& c) {
                return w.fleet_order(c.account, c.body, true);
            }});
    b.bind(
        {"POST", "/api/fleet/recall", Session::required, {body_int("fleet_id")}, [](World& w, const Call& c) {
             return w.fleet_recall(c.account, c.integer("fleet_id"));
         }});
}
