// Orders and their completion: the build, research and shipyard queues, fleets under way.
#include "world.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

using namespace GameRules;

namespace {
// The mission names `fleet_order` accepts, matched exactly. On arrival `transport`, `deploy` and
// `spy` get their own treatment in `arrive`; `save` adds a stay at the target before the flight
// back.
const QStringList MISSIONS = {"attack",   "transport", "deploy",  "spy",       "recycle",
                              "colonise", "save",      "explore", "raid_base", "terraform"};

// The queue a job stands in: buildings per planet, research per account, ships and defences
// share the shipyard of a planet.
bool same_queue(const World::Job& a, const World::Job& b) {
    // Research ignores the planet: two researches ordered from different planets of one account
    // still wait for each other. If just one of the two jobs is research, the kinds differ and the
    // answer is false.
    if (a.kind == "research" || b.kind == "research") return a.kind == b.kind && a.account == b.account;
    const bool a_yard = a.kind == "ship" || a.kind == "defense";
    const bool b_yard = b.kind == "ship" || b.kind == "defense";
    // Research is ruled out above, so a job that is not a yard job is a building. Comparing the
    // two flags puts ships and defences together and keeps buildings apart.
    return a.planet == b.planet && a_yard == b_yard;
}

// Copies the three known resources and drops other keys. A missing or non-numeric entry becomes 0,
// fractions are cut and negatives are raised to 0, so {"metal": 12.7, "crystal": -5} gives 12, 0
// and 0. Without the lower bound a negative amount would reduce both the load and the payment in
// `fleet_order`.
QJsonObject cargo_of(const QJsonObject& order) {
    const QJsonObject cargo = order["cargo"].toObject();
    QJsonObject clean;
    for (const char* r : {"metal", "crystal", "deuterium"})
        clean[r] = std::max(0.0, std::floor(cargo[r].toDouble()));
    return clean;
}
} // namespace

// Queues

QList<World::Job*> World::queue_of(const Job& like) {
    // The pointers lead into `_jobs` itself, so changes through them are real. They must not be
    // used after a job is appended or removed. Their order is that of `_jobs`, which `schedule`
    // takes as the order of work.
    QList<Job*> queue;
    for (Job& j : _jobs)
        if (same_queue(j, like)) queue.append(&j);
    return queue;
}

// Closes gaps after a job was removed or two were swapped. With now at 40, a job left alone that
// was planned for 100 to 160 moves to 40 to 100.
void World::schedule(QList<Job*> queue) {
    // A running job keeps its start; the first waiting one starts now, each later one when the one
    // before it ends.
    qint64 free_at = now();
    for (qsizetype i = 0; i < queue.size(); ++i) {
        Job* j = queue[i];
        // Take the length before `start_ms` changes: the finish time is rebuilt from it, and no
        // other field is used to restore it.
        const qint64 length = j->finish_ms - j->start_ms;
        // Just the head of the queue can be running. A later job whose start has already passed is
        // still placed behind its predecessor.
        const bool running = i == 0 && j->start_ms <= now();
        if (!running) j->start_ms = free_at;
        j->finish_ms = j->start_ms + length;
        free_at = j->finish_ms;
    }
}

// The common end of `build`, `research` and `shipyard`. The caller fills in account, planet, kind,
// key, cost and `unit_ms`; the id and the times are set here.
Reply World::queue_job(Job job, const QJsonObject& definition, Planet& p) {
    const QStringList lacking = missing(p, job.account, definition);
    if (!lacking.isEmpty()) return Reply::error(400, "Voraussetzungen fehlen: " + lacking.join(", "));
    QList<Job*> queue = queue_of(job);
    // The running job takes up a slot too, so with two slots one job can run and one can wait.
    if (queue.size() >= QUEUE_SLOTS) return Reply::error(400, "Warteschlange voll");
    // Payment comes last among the checks because it changes the stocks. Nothing after it can
    // refuse the order, so no refund path is needed here.
    if (!pay(p, job.cost)) return Reply::error(400, "Nicht genug Rohstoffe");
    earn_points(job.account, job.cost);
    job.id = _next_id++;
    // Read the last job's end before the append below, which may move the list's elements. The
    // maximum with now matters when that job is already due but `advance` has not yet removed it:
    // the new job must not start in the past.
    job.start_ms = queue.isEmpty() ? now() : std::max(now(), queue.last()->finish_ms);
    // Buildings and research leave `amount` at 0 and count as one unit. A batch of 3 at 1500.5 ms
    // lasts 4501 ms, as the fraction is cut after multiplying.
    job.finish_ms = job.start_ms + qint64(job.unit_ms * std::max(job.amount, 1));
    _jobs.append(job);
    return Reply::ok(QJsonObject{{"ok", true}, {"item", job_record(job)}});
}

Reply World::build(int account, int planet_id, const QString& key, int strand) {
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    if (!_catalogue.is("buildings", key)) return Reply::error(400, "Unbekanntes Gebäude");
    const QJsonObject d = _catalogue.entry(key);
    int current = p->buildings.value(key);
    if (has_strands(key)) {
        const QList<int> strands = p->strands.value(key);
        // A strand number equal to the list's size is allowed and begins a new strand, if the
        // industrial complex gives enough slots. With strands {5, 3}, strand 1 continues from 3,
        // while strand 2 reads as 0 and aims for level 1.
        if (strand < 0 || strand > strands.size() ||
            strand >= strand_slots(p->buildings.value("industrial_complex")))
            return Reply::error(400, "Diesen Strang gibt es nicht");
        current = strands.value(strand);
    } else if (strand != 0) {
        return Reply::error(400, "Dieses Gebäude hat keine Stränge");
    }
    // Two different counts: `pending` covers jobs for this same building and strand and raises the
    // target level, while `fields_pending` covers every queued building on the planet, since each
    // will need a field.
    int pending = 0, fields_pending = 0;
    for (const Job& j : _jobs) {
        if (j.planet != p->id || j.kind != "building") continue;
        ++fields_pending;
        pending += j.key == key && j.strand == strand;
    }
    // Queued levels count as if built: at level 4 with one job waiting, the next order is for
    // level 6, and its cost is worked out for that level.
    const int target = current + pending + 1;
    // A `max_level` that is absent or 0 means no upper limit.
    if (d["max_level"].toInt() > 0 && target > d["max_level"].toInt())
        return Reply::error(400, "Höchststufe erreicht");
    int fields_used = 0;
    for (const int n : p->buildings)
        fields_used += n;
    // The new job needs a field of its own, hence `>=`. With 100 fields, 98 used and 1 pending,
    // the order passes; with 2 pending it is refused.
    if (fields_used + fields_pending >= fields_max(p->buildings.value("terraformer")))
        return Reply::error(400, "Keine freien Baufelder");

    Job job;
    job.account = account;
    job.planet = p->id;
    job.kind = "building";
    job.key = key;
    job.strand = strand;
    job.target_level = target;
    job.cost = level_cost(d["base"].toObject(), d["factor"].toDouble(1.5), target);
    // The duration is fixed at the moment of ordering. A robotics or nanite factory finished later
    // does not shorten jobs already in the queue.
    job.unit_ms = real_ms(build_seconds(job.cost, p->buildings.value("robotics_factory"),
                                        p->buildings.value("nanite_factory"), _catalogue.universe_speed()));
    return queue_job(job, d, *p);
}

// Levels belong to the account, but the chosen planet pays, and its laboratory and university set
// the duration.
Reply World::research(int account, int planet_id, const QString& key) {
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    if (!_catalogue.is("researches", key)) return Reply::error(400, "Unbekannte Forschung");
    if (p->buildings.value("research_lab") < 1)
        return Reply::error(400, "Ohne Forschungslabor lässt sich nichts erforschen");
    const QJsonObject d = _catalogue.entry(key);
    // Counts jobs from all of the account's planets, so the same level cannot be ordered twice
    // from two places.
    int pending = 0;
    for (const Job& j : _jobs)
        pending += j.kind == "research" && j.account == account && j.key == key;
    Job job;
    job.account = account;
    job.planet = p->id;
    job.kind = "research";
    job.key = key;
    job.target_level = research_level(account, key) + pending + 1;
    job.cost = level_cost(d["base"].toObject(), d["factor"].toDouble(1.5), job.target_level);
    job.unit_ms = real_ms(research_seconds(job.cost, p->buildings.value("research_lab"),
                                           p->buildings.value("university"), _catalogue.universe_speed()));
    return queue_job(job, d, *p);
}

Reply World::shipyard(int account, int planet_id, const QString& kind, const QString& key, int amount) {
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    const QString category = kind == "ship" ? "ships" : kind == "defense" ? "defenses" : QString();
    if (category.isEmpty() || !_catalogue.is(category, key)) return Reply::error(400, "Unbekannte Einheit");
    if (amount < 1 || amount > 100000) return Reply::error(400, "Anzahl zwischen 1 und 100000");
    if (p->buildings.value("shipyard") < 1)
        return Reply::error(400, "Ohne Raumschiffwerft lässt sich nichts bauen");
    const QJsonObject d = _catalogue.entry(key);
    // Units already delivered from a running batch are in the planet's stock, so just the rest of
    // each job is added. A batch of 5 with 2 done counts as 2 held plus 3 to come. No `max_count`,
    // or 0, means no limit.
    if (const int max_count = d["max_count"].toInt(); max_count > 0) {
        int held = kind == "ship" ? p->ships.value(key) : p->defenses.value(key);
        for (const Job& j : _jobs)
            held += j.planet == p->id && j.key == key ? j.amount - j.done : 0;
        if (held + amount > max_count)
            return Reply::error(400, QString("Höchstens %1 je Planet").arg(max_count));
    }
    Job job;
    job.account = account;
    job.planet = p->id;
    job.kind = kind;
    job.key = key;
    job.amount = amount;
    // Units have no levels, so the price of one is taken at level 1 with a factor of 1.0.
    const QJsonObject unit_cost = level_cost(d["base"].toObject(), 1.0, 1);
    job.cost = scaled_cost(unit_cost, amount);
    // Timed from the cost of one unit, not of the batch, because `queue_job` multiplies by the
    // amount and `advance` delivers unit by unit.
    job.unit_ms = real_ms(unit_seconds(unit_cost, p->buildings.value("shipyard"),
                                       p->buildings.value("nanite_factory"), _catalogue.universe_speed()));
    return queue_job(job, d, *p);
}

Reply World::cancel_queue(int account, int item_id) {
    for (qsizetype i = 0; i < _jobs.size(); ++i) {
        Job& j = _jobs[i];
        // A job of another account is passed over and ends in the same 404 as an unknown id.
        if (j.id != item_id || j.account != account) continue;
        if (Planet* p = own_planet(account, j.planet)) {
            // Delivered units are not paid back: a batch of 10 with 4 done returns 0.6 of its
            // cost. Buildings and research have amount 0 and return everything; the test also
            // avoids dividing by zero.
            const double share = j.amount > 0 ? double(j.amount - j.done) / j.amount : 1.0;
            refund(*p, j.cost, share);
        }
        // `j` refers into the list and is no longer valid for this job after the removal. The copy
        // keeps the fields `queue_of` needs to find the jobs left behind.
        const Job removed = _jobs.takeAt(i);
        schedule(queue_of(removed));
        return Reply::ok(QJsonObject{{"ok", true}});
    }
    return Reply::error(404, "Auftrag nicht gefunden");
}

Reply World::queue_move(int account, int item_id, const QString& direction) {
    if (direction != "up" && direction != "down") return Reply::error(400, "Richtung: up oder down");
    for (Job& j : _jobs) {
        if (j.id != item_id || j.account != account) continue;
        QList<Job*> queue = queue_of(j);
        // Comparing addresses works because `queue_of` returns pointers to the same elements this
        // loop walks.
        const qsizetype at = queue.indexOf(&j);
        const qsizetype other = direction == "up" ? at - 1 : at + 1;
        if (other < 0 || other >= queue.size()) return Reply::error(400, "Der Auftrag steht schon am Rand");
        // Of the two neighbours, the earlier one decides. Once it has started, neither can change
        // places, whichever of them was named in the request.
        if (queue[std::min(at, other)]->start_ms <= now())
            return Reply::error(400, "Ein laufender Auftrag lässt sich nicht verschieben");
        // Swaps the whole jobs inside `_jobs`, which changes their order of work. Start and finish
        // travel together, so each keeps its length for `schedule`. `j` now names the other job,
        // but that one stands in the same queue.
        std::swap(*queue[at], *queue[other]);
        schedule(queue_of(j));
        return Reply::ok(QJsonObject{{"ok", true}});
    }
    return Reply::error(404, "Auftrag nicht gefunden");
}

Reply World::recycle(int account, int planet_id, const QString& kind, const QString& key, int amount) {
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    if (p->buildings.value("recycling_plant") < 1)
        return Reply::error(400, "Ohne Recyclinganlage kein Einschmelzen");
    QHash<QString, int>* units = kind == "ship" ? &p->ships : kind == "defense" ? &p->defenses : nullptr;
    if (!units) return Reply::error(400, "Unbekannte Einheit");
    // A key the planet does not hold reads as 0, so unknown units are refused here as well.
    if (amount < 1 || units->value(key) < amount)
        return Reply::error(400, "So viele Einheiten gibt es hier nicht");
    const QJsonObject cost =
        scaled_cost(level_cost(_catalogue.entry(key)["base"].toObject(), 1.0, 1), amount);
    // `recycling_share` is used as a percentage. At 35 percent, a cost of 150 metal gives 52.5,
    // which the reply shows as 52. The reply is worked out from cost and share, not read back from
    // the stocks.
    const double share = recycling_share(p->buildings.value("recycling_plant")) / 100.0;
    refund(*p, cost, share);
    (*units)[key] -= amount;
    return Reply::ok(QJsonObject{
        {"ok", true},
        {"refund", QJsonObject{{"metal", std::floor(cost["metal"].toDouble() * share)},
                               {"crystal", std::floor(cost["crystal"].toDouble() * share)},
                               {"deuterium", std::floor(cost["deuterium"].toDouble() * share)}}}});
}

QJsonObject World::job_record(const Job& j) const {
    // For units `unit_seconds` is the time of a single one; for the other kinds it is the length
    // of the whole job. Both are real seconds, with the time scale already applied.
    const bool units = j.kind == "ship" || j.kind == "defense";
    return {{"id", j.id},
            {"planet_id", j.planet},
            {"kind", j.kind},
            {"item_key", j.key},
            {"strand", j.strand},
            {"target_level", j.target_level},
            {"amount", j.amount},
            {"done", j.done},
            {"cost", j.cost},
            {"started_at", iso(j.start_ms)},
            {"finish_at", iso(j.finish_ms)},
            {"unit_seconds", (units ? j.unit_ms : double(j.finish_ms - j.start_ms)) / 1000.0}};
}

// `units` is the number newly completed in a ship or defence batch, and 0 for the other kinds. The
// caller removes the job; here it is merely booked.
void World::finish_job(Job& job, int units) {
    auto planet = _planets.find(job.planet);
    // The stocks grew at the old levels until the job (or this unit) ended.
    const qint64 ended = std::min(job.finish_ms, now());
    // Research counts even if the planet that ordered it no longer exists. For the other kinds the
    // result is dropped with the planet.
    if (job.kind == "research") {
        if (planet != _planets.end()) accrue(*planet, ended);
        _accounts[job.account].research[job.key] = job.target_level;
    } else if (planet != _planets.end()) {
        accrue(*planet, ended);
        if (job.kind == "building" && has_strands(job.key)) {
            QList<int>& strands = planet->strands[job.key];
            // Fills missing strands with 0 up to the one being built, so the index below is valid.
            // `buildings` then repeats the level of strand 0.
            while (strands.size() <= job.strand)
                strands.append(0);
            strands[job.strand] = job.target_level;
            planet->buildings[job.key] = strands.value(0);
        } else if (job.kind == "building") {
            planet->buildings[job.key] = job.target_level;
        } else {
            (job.kind == "ship" ? planet->ships : planet->defenses)[job.key] += units;
        }
    }
    job.done += units;
    // False while a batch still has units to come, so a client can tell a partial delivery from
    // the end of the job.
    const bool finished = job.kind == "building" || job.kind == "research" || job.done >= job.amount;
    if (push)
        push(job.account, "queue_completed",
             QJsonObject{{"kind", job.kind},
                         {"item_key", job.key},
                         {"finished", finished},
                         {"planet_id", job.planet}});
}

// Fleets

Reply World::fleet_order(int account, const QJsonObject& order, bool send) {
    // With `send` false this is a quote: the same checks up to the cargo space, then the figures,
    // with no stocks, ships or fleets changed.
    Planet* p = own_planet(account, order["planet_id"].toInt());
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    const QString mission = order["mission"].toString();
    if (!MISSIONS.contains(mission)) return Reply::error(400, "Unbekannter Auftrag");
    const QJsonObject t = order["target"].toObject();
    const Coords target{t["galaxy"].toInt(), t["system"].toInt(), t["position"].toInt()};
    // Coordinates count from 1. A missing field converts to 0 and is refused here.
    if (target.galaxy < 1 || target.galaxy > _catalogue.galaxies() || target.system < 1 ||
        target.system > _catalogue.systems() || target.position < 1 ||
        target.position > _catalogue.positions())
        return Reply::error(400, "Ungültiges Ziel");
    Planet* at_target = planet_at(target);
    if (mission == "deploy" && (!at_target || at_target->owner != account))
        return Reply::error(400, "Stationieren geht nur auf eigenen Planeten");

    QHash<QString, int> ships;
    int slowest = 0;
    double capacity = 0, fuel_sum = 0;
    const QJsonObject chosen = order["ships"].toObject();
    for (auto i = chosen.begin(); i != chosen.end(); ++i) {
        const int count = i.value().toInt();
        if (count <= 0) continue;
        if (!_catalogue.is("ships", i.key()) || p->ships.value(i.key()) < count)
            return Reply::error(400, "So viele Schiffe gibt es hier nicht");
        const QJsonObject d = _catalogue.entry(i.key());
        if (d["speed"].toInt() <= 0) return Reply::error(400, d["name"].toString() + " kann nicht fliegen");
        ships[i.key()] = count;
        // 0 stands for "no ship seen yet", which is unambiguous because speeds of 0 or less were
        // refused above. The slowest type sets the pace: 5000 and 2000 fly together at 2000.
        slowest = slowest ? std::min(slowest, d["speed"].toInt()) : d["speed"].toInt();
        capacity += d["capacity"].toDouble() * count;
        fuel_sum += d["fuel"].toDouble() * count;
    }
    if (ships.isEmpty()) return Reply::error(400, "Keine Schiffe gewählt");
    const int percent = order["speed_percent"].toInt(100);
    const int dist = distance(p->coords, target);
    const double seconds = flight_seconds(dist, slowest, percent, _catalogue.fleet_speed());
    const double fuel = flight_fuel(dist, fuel_sum, percent);
    const QJsonObject cargo = cargo_of(order);
    const double load =
        cargo["metal"].toDouble() + cargo["crystal"].toDouble() + cargo["deuterium"].toDouble();
    // Fuel is not part of the load and takes no cargo space.
    if (load > capacity) return Reply::error(400, "Die Ladung passt nicht in den Laderaum");
    if (!send)
        return Reply::ok(
            QJsonObject{{"duration_seconds", std::round(real_ms(seconds) / 1000.0)},
                        {"fuel", fuel},
                        {"cargo_capacity", capacity},
                        {"distance", dist},
                        {"outlook", QJsonObject{{"power", 0}, {"needed", 0}, {"ratio", 0}, {"advice", ""}}}});

    // Cargo and fuel are paid in one step, but the fleet carries just the cargo. With 200
    // deuterium loaded and 35 for fuel, the planet pays 235 and the fleet holds 200, so fuel never
    // comes back.
    QJsonObject payment = cargo;
    payment["deuterium"] = cargo["deuterium"].toDouble() + fuel;
    // Must come before the ships leave the planet, since it can still refuse the order.
    if (!pay(*p, payment)) return Reply::error(400, "Nicht genug Rohstoffe für Ladung und Treibstoff");
    for (auto i = ships.begin(); i != ships.end(); ++i)
        p->ships[i.key()] -= i.value();
    Fleet f;
    f.id = _next_id++;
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
    const qint64 hold_ms =
        mission == "save" ? real_ms(std::max(order["duration_seconds"].toDouble(), 0.0)) : 0;
    f.hold_until_ms = f.arrive_ms + hold_ms;
    // The way back takes as long as the way out. Leaving at 0, arriving at 600 and holding for 300
    // gives a hold until 900 and a return at 1500. A deployment has no way back, so its return
    // time equals its arrival.
    f.return_ms = mission == "deploy" ? f.arrive_ms : f.hold_until_ms + (f.arrive_ms - f.depart_ms);
    _fleets.append(f);
    if (push) push(account, "fleet_launched", QJsonObject{{"fleet_id", f.id}, {"mission", mission}});
    return Reply::ok(QJsonObject{{"ok", true}, {"fleet", fleet_record(f)}});
}

Reply World::fleet_recall(int account, int fleet_id) {
    for (Fleet& f : _fleets) {
        if (f.id != fleet_id || f.account != account) continue;
        // A deployed fleet that has arrived has handed over its ships, so there is nothing left to
        // call back.
        if (f.state == "returning" || (f.mission == "deploy" && f.arrived))
            return Reply::error(400, "Die Flotte ist schon auf dem Rückweg");
        const qint64 flown = now() - f.depart_ms;
        f.state = "returning";
        f.arrived = true; // nothing happens at the target any more
        // The way back takes as long as the fleet has flown, at most one full leg. Recalled at 200
        // of a 600 flight, it is home at 400; recalled at 700 while holding, it needs 600 and is
        // home at 1300.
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

void World::arrive(Fleet& f) {
    // Set first, since several paths return early and `advance` uses the flag to keep the arrival
    // from being handled twice.
    f.arrived = true;
    Planet* target = planet_at(f.target);
    const QString place =
        QString("[%1:%2:%3]").arg(f.target.galaxy).arg(f.target.system).arg(f.target.position);
    if (push) push(f.account, "fleet_arrived", QJsonObject{{"fleet_id", f.id}, {"mission", f.mission}});
    if (f.mission == "deploy" && !(target && target->owner == f.account)) {
        // The planet is gone or changed hands: the fleet turns back.
        f.state = "returning";
        // Counts from the moment the arrival is handled, so a late `advance` makes the fleet
        // return correspondingly later.
        f.return_ms = now() + (f.arrive_ms - f.depart_ms);
        return;
    }
    if ((f.mission == "transport" || f.mission == "deploy") && target) {
        refund(*target, f.cargo);
        // Emptied so that `come_home` does not credit the same cargo again at the origin.
        f.cargo = QJsonObject{{"metal", 0}, {"crystal", 0}, {"deuterium", 0}};
        if (f.mission == "deploy") {
            // The ships now belong to the target planet. The state stays `outbound`, by which
            // `advance` recognises a completed deployment and removes the fleet.
            for (auto i = f.ships.begin(); i != f.ships.end(); ++i)
                target->ships[i.key()] += i.value();
            f.ships.clear();
        }
        add_message(f.account, "transport", "Lieferung angekommen",
                    "Die Flotte hat ihre Ladung bei " + place + " abgeliefert.");
        return;
    }
    if (f.mission == "spy") {
        add_message(f.account, "espionage", "Spionagebericht " + place,
                    target ? "Planet " + target->name + " von " + _accounts.value(target->owner).username
                           : "An dieser Stelle liegt kein Planet.");
        return;
    }
    // Also reached by a transport that found no planet: its cargo stays aboard and is credited at
    // home.
    add_message(f.account, "fleet", "Flotte angekommen", "Die Flotte hat " + place + " erreicht.");
}

void World::come_home(Fleet& f) {
    auto home = _planets.find(f.origin_planet);
    // If the origin planet no longer exists, ships and cargo are lost with it, yet the return is
    // still reported.
    if (home != _planets.end()) {
        for (auto i = f.ships.begin(); i != f.ships.end(); ++i)
            home->ships[i.key()] += i.value();
        refund(*home, f.cargo);
    }
    if (push) push(f.account, "fleet_returned", QJsonObject{{"fleet_id", f.id}});
}

// One time is used for all due checks in a pass. Earliest-first order matters because each
// finished level changes production for the time after it; the stable sort keeps jobs with equal
// finish times in their queue order.
void World::advance() {
    const qint64 t = now();
    // Jobs, earliest first.
    std::stable_sort(_jobs.begin(), _jobs.end(),
                     [](const Job& a, const Job& b) { return a.finish_ms < b.finish_ms; });
    for (qsizetype i = 0; i < _jobs.size();) {
        Job& j = _jobs[i];
        if (j.kind == "ship" || j.kind == "defense") {
            // The number of units that should exist by now, capped at the batch. With 2000 ms per
            // unit and 5000 ms elapsed, 2 are due; if 1 is done, one more is delivered. The lower
            // bound of 1 ms prevents a division by zero.
            const int due =
                j.start_ms > t
                    ? 0
                    : std::min<qint64>(j.amount, (t - j.start_ms) / std::max<qint64>(1, qint64(j.unit_ms)));
            if (due > j.done) finish_job(j, due - j.done);
            // Checked after `finish_job`, which has raised `done`. On removal the index stays, as
            // the next job moves into this place.
            if (j.done >= j.amount) {
                _jobs.removeAt(i);
                continue;
            }
        } else if (j.finish_ms <= t) {
            finish_job(j, 0);
            _jobs.removeAt(i);
            continue;
        }
        ++i;
    }
    // Fleets.
    for (qsizetype i = 0; i < _fleets.size();) {
        Fleet& f = _fleets[i];
        // The steps run in flight order, so after a long pause a fleet can arrive, finish its hold
        // and be back home within a single pass.
        if (!f.arrived && f.arrive_ms <= t) arrive(f);
        if (f.state == "outbound" && f.arrived && f.hold_until_ms <= t && f.mission != "deploy")
            f.state = "returning";
        // True for a deployment that stayed at its target. One that `arrive` turned back is
        // `returning` and goes home like other fleets.
        const bool ends = f.mission == "deploy" && f.arrived && f.state != "returning";
        if (f.state == "returning" && f.return_ms <= t) come_home(f);
        // Repeats the return test because `come_home` leaves state and time as they are. The fleet
        // must be removed in this same pass, or its ships would be credited again in the next.
        if (ends || (f.state == "returning" && f.return_ms <= t)) {
            _fleets.removeAt(i);
            continue;
        }
        ++i;
    }
}
