// The inventory: one-time items that tasks and rewards grant, the jobs a boost may shorten, and
// redeeming with its effects (stocks, a shorter job, ships, a shield, an extension).
#include "route_binder.h"
#include "routes.h"
#include "world.h"

#include <algorithm>
#include <cmath>

namespace {
// Hours in an item's amount become ms with this: 24 hours are 86,400,000 ms. They are added to
// now() directly, so _time_scale does not shorten them.
const qint64 HOUR_MS = 3600 * 1000;

// The results are values of Job::kind, which boost_targets compares against. An empty result
// doubles as the test for "not a boost" in the redeem and boost-target calls, so a new boost kind
// has to be added here to be treated as one.
QString boost_kind(const QString& item_kind) {
    if (item_kind == "build_boost") return "building";
    if (item_kind == "research_boost") return "research";
    return {};
}
} // namespace

// The trailing 0 is redeemed_ms, and 0 means still unredeemed throughout this code. The push
// callback may be unset, in which case the item is granted without an event. The append can move
// the stored items, so no pointer or reference into _state.items may be kept across this call.
void World::grant_item(int account, const QString& kind, const QString& name, const QJsonObject& amount,
                       const QString& note) {
    _state.items.append({_state.next_id++, account, kind, name, amount, note, now(), 0});
    if (push) push(account, "inventory", QJsonObject{{"granted", kind}});
}

// The two equal build boosts are separate items with their own ids, so each is redeemed on its
// own, possibly on different jobs.
void World::grant_welcome_items(int account) {
    const QString welcome = "Startgeschenk";
    grant_item(account, "resource_pack", "Rohstoffpaket",
               {{"metal", 2000}, {"crystal", 1200}, {"deuterium", 400}}, welcome);
    grant_item(account, "storage_refill", "Lagerauffüllung", {}, welcome);
    grant_item(account, "build_boost", "Bauschub", {{"percent", 50}}, welcome);
    grant_item(account, "build_boost", "Bauschub", {{"percent", 50}}, welcome);
    grant_item(account, "research_boost", "Forschungsschub", {{"percent", 30}}, welcome);
    grant_item(account, "fleet_gift", "Flottengeschenk", {{"ships", QJsonObject{{"small_cargo", 2}}}},
               welcome);
    grant_item(account, "peace_shield", "Friedensschild", {{"hours", 24}}, welcome);
    grant_item(account, "premium_time", "Kommandozentrale", {{"feature", "Kommandozentrale"}, {"hours", 72}},
               welcome);
}

// The reward depends on the level reached: a building at level 10 gives 400 × 10 = 4000 metal and
// 200 × 10 = 2000 crystal. The pack names no deuterium, which inventory_redeem reads as 0.
void World::grant_job_reward(const Job& job) {
    // Every fifth level of a building pays a resource pack; every third level of a research a boost.
    const QString name = _catalogue.entry(job.key)["name"].toString();
    // A key without a catalogue name appears as the bare key, so the note is not left blank.
    const QString note = QString("%1 Stufe %2").arg(name.isEmpty() ? job.key : name).arg(job.target_level);
    // 0 % 5 is 0 as well, so the test for a positive level keeps level 0 from paying out.
    if (job.kind == "building" && job.target_level > 0 && job.target_level % 5 == 0)
        grant_item(job.account, "resource_pack", "Ausbauprämie",
                   {{"metal", 400 * job.target_level}, {"crystal", 200 * job.target_level}}, note);
    if (job.kind == "research" && job.target_level > 0 && job.target_level % 3 == 0)
        grant_item(job.account, "research_boost", "Forscherprämie", {{"percent", 25}}, note);
}

// Redeemed items stay in the list with their time set, so the count has to filter on redeemed_ms;
// the size of the list would be too high.
int World::inventory_count(int account) const {
    return int(std::count_if(_state.items.begin(), _state.items.end(), [account](const Item& i) {
        return i.account == account && i.redeemed_ms == 0;
    }));
}

Reply World::inventory(int account) {
    QJsonArray items;
    for (const Item& i : _state.items) {
        if (i.account != account || i.redeemed_ms != 0) continue;
        items.append(QJsonObject{{"id", i.id},
                                 {"kind", i.kind},
                                 {"name", i.name},
                                 {"amount", i.amount},
                                 {"note", i.note},
                                 {"created_at", iso(i.granted_ms)},
                                 {"redeemed_at", QJsonValue::Null}});
    }
    return Reply::ok(QJsonObject{{"items", items}});
}

// Job times are real ms while the results are game seconds, hence the factor _time_scale / 1000.
// At scale 10 a job of 60,000 ms is 600 game seconds long; a 50 percent boost offers 300 of them,
// or 200 if only 200 remain.
QJsonArray World::boost_targets(int account, const Item& item) {
    const QString kind = boost_kind(item.kind);
    // A missing percent reads as 0 and saves nothing; the clamp keeps a boost from adding time or
    // saving more than the whole length.
    const double share = std::clamp(item.amount["percent"].toDouble(), 0.0, 100.0) / 100.0;
    const qint64 t = now();
    QList<QJsonObject> targets;
    for (const Job& j : _state.jobs) {
        if (j.account != account || j.kind != kind) continue;
        const bool running = j.start_ms <= t;
        // A waiting job counts from its own start, so its full length remains; a running one
        // counts from now. A job past its finish gives 0 instead of a negative time.
        const double remaining =
            double(std::max<qint64>(0, j.finish_ms - std::max(t, j.start_ms))) * _time_scale / 1000.0;
        const double length = double(j.finish_ms - j.start_ms) * _time_scale / 1000.0;
        // The share is taken from the whole stored span between start and finish, not from what
        // remains, and is then limited to what remains.
        const double saves = std::min(remaining, std::floor(length * share));
        const Planet& p = _state.planets.value(j.planet);
        targets.append({{"queue_id", j.id},
                        {"item_key", j.key},
                        {"target_level", j.target_level},
                        {"remaining_seconds", std::ceil(remaining)},
                        {"saves_seconds", saves},
                        {"running", running},
                        {"planet_id", j.planet},
                        {"planet_name", p.name}});
    }
    // The job the boost helps most comes first.
    std::stable_sort(targets.begin(), targets.end(), [](const QJsonObject& a, const QJsonObject& b) {
        // On equal savings the stable sort keeps the order of the job list. The order matters
        // beyond display: inventory_redeem takes the first entry when no job is named.
        return a["saves_seconds"].toDouble() > b["saves_seconds"].toDouble();
    });
    QJsonArray list;
    for (const QJsonObject& o : targets)
        list.append(o);
    return list;
}

// A redeemed item or one of another account gets the same 404 as an unknown id. A real boost with
// no fitting job gets an empty list here, whereas redeeming it is refused.
Reply World::inventory_boost_targets(int account, int item_id) {
    for (const Item& i : _state.items)
        if (i.id == item_id && i.account == account && i.redeemed_ms == 0) {
            if (boost_kind(i.kind).isEmpty()) return Reply::error(400, "Dieser Gegenstand ist kein Schub");
            return Reply::ok(QJsonObject{{"targets", boost_targets(account, i)}});
        }
    return Reply::error(404, "Gegenstand nicht gefunden");
}

// Every refusal returns before anything is changed, and the item is stamped as redeemed only after
// its effect, so a refused item stays usable. The item pointer points into _state.items, so
// nothing on the way may add or remove items.
Reply World::inventory_redeem(int account, int item_id, int planet_id, int queue_id) {
    Item* item = nullptr;
    for (Item& i : _state.items)
        if (i.id == item_id && i.account == account) item = &i;
    if (!item) return Reply::error(404, "Gegenstand nicht gefunden");
    if (item->redeemed_ms != 0) return Reply::error(400, "Bereits eingelöst");
    // The planet must be the player's own for every kind of item, though only gifted ships and
    // stocks are written to it; a boost acts on the planet of its job.
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");

    QJsonObject reply{{"ok", true}};
    const QString kind = item->kind;
    if (!boost_kind(kind).isEmpty()) {
        // The targets are worked out afresh, so the saving reflects the time of redeeming and not
        // that of an earlier boost-targets request.
        const QJsonArray targets = boost_targets(account, *item);
        if (targets.isEmpty()) return Reply::error(400, "Kein passender Auftrag in Arbeit");
        QJsonObject target = targets.first().toObject();
        if (queue_id > 0) {
            // The emptied object marks "not found": it stays empty if the id belongs to another
            // account, another kind of job or no job at all.
            target = {};
            for (const QJsonValue& t : targets)
                if (t["queue_id"].toInt() == queue_id) target = t.toObject();
            if (target.isEmpty()) return Reply::error(400, "Dieser Auftrag lässt sich nicht beschleunigen");
        }
        for (Job& j : _state.jobs)
            if (j.id == target["queue_id"].toInt()) {
                // The saving is in game seconds but finish_ms is real time, so it is converted
                // first. At scale 10, 300 game seconds take 30,000 ms off the finish.
                const qint64 saves = real_ms(target["saves_seconds"].toDouble());
                j.finish_ms = std::max(j.start_ms, j.finish_ms - saves);
                // The new finish must be set before the queue is scheduled. The job is still read
                // through j afterwards, so this call must leave it in place.
                schedule(queue_of(j));
                reply["boost_seconds"] = target["saves_seconds"];
                reply["boosted_key"] = j.key;
                reply["planet_id"] = j.planet;
                reply["queue_id"] = j.id;
                break;
            }
    } else if (kind == "fleet_gift") {
        const QJsonObject ships = item->amount["ships"].toObject();
        QJsonObject given;
        for (auto s = ships.begin(); s != ships.end(); ++s) {
            const int count = std::max(0, s.value().toInt());
            // Unknown ship keys and counts of zero or less are skipped, so the reply lists just
            // the ships really added.
            if (!_catalogue.is("ships", s.key()) || count == 0) continue;
            p->ships[s.key()] += count;
            given[s.key()] = count;
        }
        reply["ships"] = given;
    } else if (kind == "peace_shield") {
        QJsonObject perks = _state.perks.value(account);
        // A shield still running is extended, not replaced: with 10 hours left, a 24 hour item
        // makes it 34. A missing or past end counts from now.
        const qint64 from = std::max<qint64>(now(), qint64(perks["shield_until_ms"].toDouble()));
        perks["shield_until_ms"] = double(from + qint64(item->amount["hours"].toDouble() * HOUR_MS));
        _state.perks[account] = perks;
        reply["shield_until"] = iso(qint64(perks["shield_until_ms"].toDouble()));
    } else if (kind == "premium_time" || kind == "feature_unlock") {
        QJsonObject perks = _state.perks.value(account);
        QJsonObject features = perks["features"].toObject();
        const QString feature = item->amount["feature"].toString();
        if (kind == "feature_unlock") {
            // The value 0 stands for unlocked without end, any other number for the ms at which
            // the feature runs out.
            features[feature] = 0;
        } else if (features.value(feature) != QJsonValue(0)) {
            // Time is added to the later of now and the present end. A feature already at 0 does
            // not get here, since an end time would turn an endless unlock into a limited one; a
            // feature not yet listed does, and starts from now.
            const qint64 from = std::max<qint64>(now(), qint64(features[feature].toDouble()));
            features[feature] = double(from + qint64(item->amount["hours"].toDouble() * HOUR_MS));
        }
        perks["features"] = features;
        _state.perks[account] = perks;
    } else {
        // Resource packs, storage refills and kinds of no other rule: stocks up to the caps.
        accrue(*p);
        const char* const resources[] = {"metal", "crystal", "deuterium"};
        // Same order as resources: index r pairs a name with its stock, so both arrays must change
        // together.
        double* stocks[] = {&p->metal, &p->crystal, &p->deuterium};
        QJsonObject gained;
        for (int r = 0; r < 3; ++r) {
            const double limit = cap(*p, resources[r]);
            const double wanted =
                kind == "storage_refill" ? limit - *stocks[r] : item->amount[resources[r]].toDouble();
            // With a cap of 10,000 and a stock of 9,000.5, a pack of 2000 adds floor(999.5) = 999
            // and the rest is lost. A stock already above its cap gives a negative difference,
            // which becomes 0, so redeeming does not reduce it.
            const double add = std::floor(std::max(0.0, std::min(wanted, limit - *stocks[r])));
            *stocks[r] += add;
            gained[resources[r]] = add;
        }
        reply["gained"] = gained;
    }
    item->redeemed_ms = now();
    reply["item"] = QJsonObject{{"id", item->id},
                                {"kind", kind},
                                {"name", item->name},
                                {"amount", item->amount},
                                {"redeemed_at", iso(item->redeemed_ms)}};
    if (push) push(account, "inventory", QJsonObject{{"redeemed", item->id}});
    return Reply::ok(reply);
}

// Routes

void bind_inventory_routes(RouteBinder& b) {
    b.bind({"GET", "/api/inventory", Session::required, {}, [](World& w, const Call& c) {
                return w.inventory(c.account);
            }});
    b.bind(
        {"GET",
         "/api/inventory/boost-targets",
         Session::required,
         {query_int("item_id")},
         [](World& w, const Call& c) { return w.inventory_boost_targets(c.account, c.integer("item_id")); }});
    // Without a queue_id the default 0 makes a boost go to the job it helps most.
    b.bind({"POST",
            "/api/inventory/redeem",
            Session::required,
            {body_int("item_id"), body_int("planet_id"), body_int("queue_id", 0)},
            [](World& w, const Call& c) {
                return w.inventory_redeem(c.account, c.integer("item_id"), c.integer("planet_id"),
                                          c.integer("queue_id"));
            }});
}
