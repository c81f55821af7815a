// Production queues: building, research and the shipyard, their order, cancelling, melting units
// down, and the completion of what is due.
#include "route_binder.h"
#include "routes.h"
#include "world.h"

#include <algorithm>
#include <cmath>

using namespace GameRules;

namespace {
// The queue a job stands in: buildings per planet, research per account, ships and defences
// share the shipyard of a planet.
bool same_queue(const World::Job& a, const World::Job& b) {
    // If just one of the two is research, the kinds differ and the answer is no. Two research jobs
    // share a queue even when they were started from different planets.
    if (a.kind == "research" || b.kind == "research") return a.kind == b.kind && a.account == b.account;
    const bool a_yard = a.kind == "ship" || a.kind == "defense";
    const bool b_yard = b.kind == "ship" || b.kind == "defense";
    // Equal flags mean both jobs belong to the yard or neither does. A ship and a defence on one
    // planet wait for each other, while a building there runs beside them.
    return a.planet == b.planet && a_yard == b_yard;
}
} // namespace

// The order of _state.jobs is the order of the queue, so the first entry is the one to run first.
// The pointers lead into that list and go stale as soon as a job is appended or removed.
QList<World::Job*> World::queue_of(const Job& like) {
    QList<Job*> queue;
    for (Job& j : _state.jobs)
        if (same_queue(j, like)) queue.append(&j);
    return queue;
}

// Closes gaps after a cancel or a move by shifting each job while keeping its length. If it is now
// 100 and the first job runs from 80 to 120, a second one of length 30 moves to 120 to 150.
void World::schedule(QList<Job*> queue) {
    // A running job keeps its start; the first waiting one starts now, each later one when the one
    // before it ends.
    qint64 free_at = now();
    for (qsizetype i = 0; i < queue.size(); ++i) {
        Job* j = queue[i];
        // Must be taken before start_ms changes, as the length isn't stored for itself.
        const qint64 length = j->finish_ms - j->start_ms;
        // Only the first job can be running. A first job whose start still lies ahead has moved up
        // into a free place and starts now.
        const bool running = i == 0 && j->start_ms <= now();
        if (!running) j->start_ms = free_at;
        j->finish_ms = j->start_ms + length;
        free_at = j->finish_ms;
    }
}

// The common last step of building, research and shipyard orders. It checks the requirements and
// the free slot, takes the payment, and appends the job with its times. The job comes by value, so
// a refused order leaves nothing behind in the queue.
Reply World::queue_job(Job job, const QJsonObject& definition, Planet& p) {
    const QStringList lacking = missing(p, job.account, definition);
    if (!lacking.isEmpty()) return Reply::error(400, "Voraussetzungen fehlen: " + lacking.join(", "));
    QList<Job*> queue = queue_of(job);
    // The running job takes up a slot too.
    if (queue.size() >= QUEUE_SLOTS) return Reply::error(400, "Warteschlange voll");
    // Payment is the last check, after which nothing can refuse the order. Moved further up, a
    // full queue would cost the player the resources.
    if (!pay(p, job.cost)) return Reply::error(400, "Nicht genug Rohstoffe");
    earn_points(job.account, job.cost);
    job.id = _state.next_id++;
    // The end of the last job is read before the append below, which may move the list and leave
    // the pointers in queue dangling. At time 100 with the last job ending at 160, the new one
    // starts at 160.
    job.start_ms = queue.isEmpty() ? now() : std::max(now(), queue.last()->finish_ms);
    // Levels leave the amount unset and count as one piece; three units of 20 seconds take 60
    // seconds in all.
    job.finish_ms = job.start_ms + qint64(job.unit_ms * std::max(job.amount, 1));
    _state.jobs.append(job);
    return Reply::ok(QJsonObject{{"ok", true}, {"item", job_record(job)}});
}

// Orders the next level of a building, or of one strand of it. The target takes account of levels
// already queued, so repeated orders stack up instead of asking for the same level twice.
Reply World::build(int account, int planet_id, const QString& key, int strand) {
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    if (!_catalogue.is("buildings", key)) return Reply::error(400, "Unbekanntes Gebäude");
    const QJsonObject d = _catalogue.entry(key);
    int current = p->buildings.value(key);
    if (has_strands(key)) {
        const QList<int> strands = p->strands.value(key);
        // Strands open one after another: with strands 0 and 1 present, 2 may be started but 3 may
        // not. The level of the industrial complex limits how many there can be.
        if (strand < 0 || strand > strands.size() ||
            strand >= strand_slots(p->buildings.value("industrial_complex")))
            return Reply::error(400, "Diesen Strang gibt es nicht");
        // A strand not yet begun lies past the end of the list and reads as level 0.
        current = strands.value(strand);
    } else if (strand != 0) {
        return Reply::error(400, "Dieses Gebäude hat keine Stränge");
    }
    int pending = 0, fields_pending = 0;
    for (const Job& j : _state.jobs) {
        if (j.planet != p->id || j.kind != "building") continue;
        // Each waiting level on this planet will need a building field, whichever building it is
        // for. The target level depends only on jobs for the same building and strand.
        ++fields_pending;
        pending += j.key == key && j.strand == strand;
    }
    // A building at level 4 with two levels in the queue gets target 7. A max_level of 0 or none
    // at all means no limit.
    const int target = current + pending + 1;
    if (d["max_level"].toInt() > 0 && target > d["max_level"].toInt())
        return Reply::error(400, "Höchststufe erreicht");
    int fields_used = 0;
    for (const int n : p->buildings)
        fields_used += n;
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
    // The duration is fixed with the levels standing at the time of the order. Later shifts by
    // World::schedule keep that length.
    job.unit_ms = real_ms(build_seconds(job.cost, p->buildings.value("robotics_factory"),
                                        p->buildings.value("nanite_factory"), _catalogue.universe_speed()));
    return queue_job(job, d, *p);
}

// Levels belong to the account, but the lab, the payment and the duration come from the chosen
// planet.
Reply World::research(int account, int planet_id, const QString& key) {
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    if (!_catalogue.is("researches", key)) return Reply::error(400, "Unbekannte Forschung");
    if (p->buildings.value("research_lab") < 1)
        return Reply::error(400, "Ohne Forschungslabor lässt sich nichts erforschen");
    const QJsonObject d = _catalogue.entry(key);
    int pending = 0;
    // Counts this account's queued levels on all planets, since they share one queue and raise one
    // level.
    for (const Job& j : _state.jobs)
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
    // Anything but "ship" or "defense" leaves the category empty and is refused. Later code may
    // thus treat a kind that isn't a ship as a defence.
    const QString category = kind == "ship" ? "ships" : kind == "defense" ? "defenses" : QString();
    if (category.isEmpty() || !_catalogue.is(category, key)) return Reply::error(400, "Unbekannte Einheit");
    if (amount < 1 || amount > 100000) return Reply::error(400, "Anzahl zwischen 1 und 100000");
    if (p->buildings.value("shipyard") < 1)
        return Reply::error(400, "Ohne Raumschiffwerft lässt sich nichts bauen");
    const QJsonObject d = _catalogue.entry(key);
    if (const int max_count = d["max_count"].toInt(); max_count > 0) {
        int held = kind == "ship" ? p->ships.value(key) : p->defenses.value(key);
        // Finished units of a running job are already in the stock, so only the rest is added.
        // With 1 unit in stock from a job of 3, the other 2 count, which makes 3 and not 4.
        for (const Job& j : _state.jobs)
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
    const QJsonObject unit_cost = level_cost(d["base"].toObject(), 1.0, 1);
    // The whole order is paid at once, while unit_ms holds the time for a single unit.
    job.cost = scaled_cost(unit_cost, amount);
    job.unit_ms = real_ms(unit_seconds(unit_cost, p->buildings.value("shipyard"),
                                       p->buildings.value("nanite_factory"), _catalogue.universe_speed()));
    return queue_job(job, d, *p);
}

// Removes a job, refunds what wasn't built yet and lets the rest of the queue move up. A job of
// another account is reported as not found, just like an unknown id.
Reply World::cancel_queue(int account, int item_id) {
    for (qsizetype i = 0; i < _state.jobs.size(); ++i) {
        Job& j = _state.jobs[i];
        if (j.id != item_id || j.account != account) continue;
        // A copy is needed because removeIf below shifts the list, and j would then refer to
        // another job. The lambda and the rescheduling both still read it.
        const Job cancelled = j;
        // A building level takes the later levels of its strand with it: they build on it.
        const auto goes = [&cancelled](const Job& o) {
            if (o.id == cancelled.id) return true;
            return cancelled.kind == "building" && o.kind == "building" && o.planet == cancelled.planet &&
                   o.key == cancelled.key && o.strand == cancelled.strand &&
                   o.target_level > cancelled.target_level;
        };
        Planet* p = own_planet(account, cancelled.planet);
        for (const Job& o : _state.jobs) {
            if (!p || !goes(o)) continue;
            // Only unbuilt units are paid back: with 4 of 10 ships done the share is 0.6. A job
            // without an amount is refunded in full.
            const double share = o.amount > 0 ? double(o.amount - o.done) / o.amount : 1.0;
            refund(*p, o.cost, share);
        }
        _state.jobs.removeIf(goes);
        // Has to follow the removal, or the cancelled job would still hold its time in the queue.
        schedule(queue_of(cancelled));
        return Reply::ok(QJsonObject{{"ok", true}});
    }
    return Reply::error(404, "Auftrag nicht gefunden");
}

// Swaps a job with its neighbour in the same queue. Other jobs may stand between the two in
// _state.jobs, which is why the neighbour is looked up in the queue and not in the full list.
Reply World::queue_move(int account, int item_id, const QString& direction) {
    if (direction != "up" && direction != "down") return Reply::error(400, "Richtung: up oder down");
    for (Job& j : _state.jobs) {
        if (j.id != item_id || j.account != account) continue;
        QList<Job*> queue = queue_of(j);
        const qsizetype at = queue.indexOf(&j);
        const qsizetype other = direction == "up" ? at - 1 : at + 1;
        if (other < 0 || other >= queue.size()) return Reply::error(400, "Der Auftrag steht schon am Rand");
        // Tests the front one of the two, because moving the second job up would push the running
        // one back just as moving the running one down would.
        if (queue[std::min(at, other)]->start_ms <= now())
            return Reply::error(400, "Ein laufender Auftrag lässt sich nicht verschieben");
        // The contents change places while the pointers stay where they are, so j now names the
        // other job. The lookup below still works, as both belong to the same queue.
        std::swap(*queue[at], *queue[other]);
        schedule(queue_of(j));
        return Reply::ok(QJsonObject{{"ok", true}});
    }
    return Reply::error(404, "Auftrag nicht gefunden");
}

// Melts units down for a share of their price, which grows from the level of the recycling plant
// through recycling_share.
Reply World::recycle(int account, int planet_id, const QString& kind, const QString& key, int amount) {
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    if (p->buildings.value("recycling_plant") < 1)
        return Reply::error(400, "Ohne Recyclinganlage kein Einschmelzen");
    // Points at the planet's own stock, so the check and the deduction below serve ships and
    // defences alike. Any other kind gives null.
    QHash<QString, int>* units = kind == "ship" ? &p->ships : kind == "defense" ? &p->defenses : nullptr;
    if (!units) return Reply::error(400, "Unbekannte Einheit");
    if (amount < 1 || units->value(key) < amount)
        return Reply::error(400, "So viele Einheiten gibt es hier nicht");
    const QJsonObject cost =
        scaled_cost(level_cost(_catalogue.entry(key)["base"].toObject(), 1.0, 1), amount);
    // recycling_share is a percentage; 25 becomes 0.25.
    const double share = recycling_share(p->buildings.value("recycling_plant")) / 100.0;
    refund(*p, cost, share);
    (*units)[key] -= amount;
    // Rounded down for the reply: a quarter of 3002 metal is 750.5 and is reported as 750.
    const QJsonObject back{{"metal", std::floor(cost["metal"].toDouble() * share)},
                           {"crystal", std::floor(cost["crystal"].toDouble() * share)},
                           {"deuterium", std::floor(cost["deuterium"].toDouble() * share)}};
    // The refund stands at the top as a resource triple, and once more under `refund`.
    QJsonObject reply = back;
    reply["ok"] = true;
    reply["refund"] = back;
    return Reply::ok(reply);
}

// The client's view of a job. For units unit_seconds is the time of one piece, for levels the
// length of the whole job, since they come as one piece.
QJsonObject World::job_record(const Job& j) const {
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

// Books a finished level, or the given number of finished units, and then deals with rewards, the
// push and achievements. A yard job can pass through here several times, its done count growing
// each time. The job isn't removed from the list here.
void World::finish_job(Job& job, int units) {
    auto planet = _state.planets.find(job.planet);
    // The stocks grew at the old levels until the job (or this unit) ended.
    const qint64 ended = std::min(job.finish_ms, now());
    if (job.kind == "research") {
        // The research level belongs to the account and is set even when the planet is gone; only
        // the stocks need the planet.
        if (planet != _state.planets.end()) accrue(*planet, ended);
        _state.accounts[job.account].research[job.key] = job.target_level;
    } else if (planet != _state.planets.end()) {
        // Must come before the new level is set, or the time already past would be credited at the
        // higher production.
        accrue(*planet, ended);
        if (job.kind == "building" && has_strands(job.key)) {
            QList<int>& strands = planet->strands[job.key];
            // Fills the list with zeros up to the strand, so that the write below stays within its
            // bounds.
            while (strands.size() <= job.strand)
                strands.append(0);
            strands[job.strand] = job.target_level;
            // The plain building level mirrors strand 0, and code that reads only buildings sees
            // that one.
            planet->buildings[job.key] = strands.value(0);
        } else if (job.kind == "building") {
            planet->buildings[job.key] = job.target_level;
        } else {
            (job.kind == "ship" ? planet->ships : planet->defenses)[job.key] += units;
        }
    }
    job.done += units;
    // Levels are done in one go. A yard job of 10 with 7 done and 3 new units is finished; with 2
    // new ones it isn't.
    const bool finished = job.kind == "building" || job.kind == "research" || job.done >= job.amount;
    if (job.kind == "building" || job.kind == "research") grant_job_reward(job);
    if (push)
        push(job.account, "queue_completed",
             QJsonObject{{"kind", job.kind},
                         {"item_key", job.key},
                         {"finished", finished},
                         {"planet_id", job.planet}});
    // Only units are counted as deeds. For levels the empty counter just makes World::progress
    // check the thresholds, which is why this comes after the new level is in place.
    progress(job.account, job.kind == "ship" ? "fleet_total" : job.kind == "defense" ? "defense_total" : QString(),
             job.kind == "ship" || job.kind == "defense" ? units : 0);
}

// Routes

void bind_queue_routes(RouteBinder& b) {
    // strand falls back to 0, the only value accepted for buildings without strands.
    b.bind({"POST",
            "/api/build",
            Session::required,
            {body_int("planet_id"), body_int("strand", 0), body_text("key")},
            [](World& w, const Call& c) {
                return w.build(c.account, c.integer("planet_id"), c.text("key"), c.integer("strand"));
            }});
    b.bind({"POST",
            "/api/research",
            Session::required,
            {body_int("planet_id"), body_text("key")},
            [](World& w, const Call& c) {
                return w.research(c.account, c.integer("planet_id"), c.text("key"));
            }});
    b.bind({"POST",
            "/api/shipyard",
            Session::required,
            {body_int("planet_id"), body_int("amount"), body_text("kind"), body_text("key")},
            [](World& w, const Call& c) {
                return w.shipyard(c.account, c.integer("planet_id"), c.text("kind"), c.text("key"),
                                  c.integer("amount"));
            }});
    // Cancelling and moving name only the job; its planet and queue are found from the job itself.
    b.bind(
        {"POST", "/api/queue/cancel", Session::required, {body_int("item_id")}, [](World& w, const Call& c) {
             return w.cancel_queue(c.account, c.integer("item_id"));
         }});
    b.bind({"POST",
            "/api/queue/move",
            Session::required,
            {body_int("item_id"), body_text("direction")},
            [](World& w, const Call& c) {
                return w.queue_move(c.account, c.integer("item_id"), c.text("direction"));
            }});
    b.bind({"POST",
            "/api/recycle",
            Session::required,
            {body_int("planet_id"), body_int("amount"), body_text("kind"), body_text("key")},
            [](World& w, const Call& c) {
                return w.recycle(c.account, c.integer("planet_id"), c.text("kind"), c.text("key"),
                                 c.integer("amount"));
            }});
}
