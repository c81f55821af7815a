// Tasks: the guide, the settling steps of colonies and the daily tasks, all counted from real
// progress, and their claims, which grant inventory items. The view carries the story record of
// story/. Each account's tasks are one record in the world state:
//   "guide"     guide steps claimed
//   "colonies"  planet id -> settling steps claimed
//   "day"       the day the dailies were drawn for (days since the epoch, UTC)
//   "dailies"   today's tasks: pool entry, counted value when drawn, reward, claimed
#include "route_binder.h"
#include "routes.h"
#include "task_rules.h"
#include "world.h"

#include <QJsonArray>
#include <cmath>

namespace tr = TaskRules;

namespace {
// Caps the shown progress at the target but tests `done` on the uncapped value. A value of 5
// against a target of 3 reads as progress 3 of 3, done.
QJsonObject goal_fields(double value, const tr::Goal& goal) {
    const double progress = std::min(value, double(goal.target));
    return {{"progress", progress}, {"target", goal.target}, {"done", value >= goal.target}};
}

} // namespace

// Reads the current state for a guide or colony goal; nothing is counted from a starting point, so
// work done before the step came up counts as well. A planet_id above 0 selects that planet for
// "building" goals, and 0 means the home planet. Ships and research belong to the whole account
// and ignore planet_id.
double World::goal_value(int account, int planet_id, const QString& kind, const QString& key) const {
    if (kind == "research") return research_level(account, key);
    double value = 0;
    for (const Planet& p : _state.planets) {
        if (p.owner != account) continue;
        if (kind == "ships") value += p.ships.value(key);
        // Assigned, not added, because at most one planet is meant. If none matches, the value
        // stays 0 and the goal stays open.
        if (kind == "building" && (planet_id > 0 ? p.id == planet_id : p.home)) value = level(p, key);
    }
    // Ships out with a fleet are counted too, so sending them off does not undo progress on a
    // "ships" goal.
    if (kind == "ships")
        for (const Fleet& f : _state.fleets)
            if (f.account == account) value += f.ships.value(key);
    return value;
}

// Returns a running total, not today's count. roll_dailies() stores it as "base" when a task is
// drawn, and today's progress is the total now minus that base: 12 research levels at the draw and
// 13 now make 1.
double World::daily_count(int account, const QString& kind) const {
    if (kind == "research") {
        double sum = 0;
        for (const int level : _state.accounts.value(account).research)
            sum += level;
        return sum;
    }
    if (kind == "buildings") {
        double sum = 0;
        for (const Planet& p : _state.planets) {
            if (p.owner != account) continue;
            // Buildings with strands are left out here because their levels are added strand by
            // strand in the loop below.
            for (auto b = p.buildings.begin(); b != p.buildings.end(); ++b)
                if (!GameRules::has_strands(b.key())) sum += b.value();
            for (const QList<int>& levels : p.strands)
                for (const int level : levels)
                    sum += level;
        }
        return sum;
    }
    // Ships and defence are counted under other names in the progression counters, while "raids"
    // is looked up under its own. A counter not yet written reads as 0, so a new account starts
    // from there.
    const QString counter = kind == "ships" ? "fleet_total" : kind == "defense" ? "defense_total" : kind;
    return _state.progression.value(account).value("counters").toObject().value(counter).toDouble();
}

// Draws the day's tasks unless the record already holds today's, and returns true only when it has
// written something. The new draw replaces the old one, claimed or not. The other keys of the
// record, such as the guide's count, survive because the whole record is copied, changed and put
// back.
bool World::roll_dailies(int account) {
    QJsonObject record = _state.tasks.value(account);
    const qint64 today = tr::day_of(now());
    // The contains() test matters because a missing "day" would read as 0, which is itself a valid
    // day number.
    if (record.contains("day") && qint64(record["day"].toDouble()) == today) return false;
    const Planet* home = nullptr;
    for (const Planet& p : _state.planets)
        if (p.owner == account && p.home) home = &p;
    // An account without a home planet gets an empty Production, so that no null pointer is
    // followed.
    const GameRules::Production rate = home ? production_of(*home) : GameRules::Production{};
    QJsonArray dailies;
    for (const int pick : tr::dailies_for(account, today)) {
        const tr::DailyKind& d = tr::daily_pool()[pick];
        QJsonObject reward = d.reward;
        // Worth its hours of production only when that production beats the floor.
        double hours = 0;
        // The reward is fixed at the draw, and later changes in production do not touch it. With a
        // metal rate of 150 and 2 hours, the 300 is raised to the floor of 400; crystal and
        // deuterium have their own floors of 200 and 100.
        if (d.hours > 0) {
            reward = {
                {"metal", std::max(tr::DAILY_REWARD_FLOOR, std::floor(rate.metal * d.hours))},
                {"crystal", std::max(tr::DAILY_REWARD_FLOOR / 2, std::floor(rate.crystal * d.hours))},
                {"deuterium", std::max(tr::DAILY_REWARD_FLOOR / 4, std::floor(rate.deuterium * d.hours))}};
            // Metal alone decides, and it must be above the floor: a rate of 200 over 2 hours
            // gives exactly 400, and the hours stay 0.
            if (rate.metal * d.hours > tr::DAILY_REWARD_FLOOR) hours = d.hours;
        }
        dailies.append(QJsonObject{{"pool", pick},
                                   {"base", daily_count(account, d.kind)},
                                   {"reward", reward},
                                   {"hours", hours},
                                   {"claimed", false}});
    }
    record["day"] = double(today);
    record["dailies"] = dailies;
    _state.tasks[account] = record;
    return true;
}

// Builds the whole task view. It is a read, except on the first look of a day, when the draw
// changes the record and is committed here.
Reply World::tasks(int account) {
    if (roll_dailies(account)) commit();
    const QJsonObject record = _state.tasks.value(account);
    QJsonObject view{{"story", story_record(account)}};

    const int guided = record.value("guide").toInt(0);
    const QList<tr::GuideStep>& guide = tr::guide();
    // Once the guide is finished, the view has neither "guide" nor "next", and only "guide_done"
    // tells the reader so. The test also keeps the index inside the table.
    if (guided < guide.size()) {
        const tr::GuideStep& g = guide[guided];
        QJsonObject step = goal_fields(goal_value(account, 0, g.goal.kind, g.goal.key), g.goal);
        step["title"] = g.title;
        step["descr"] = g.descr;
        step["hint"] = g.hint;
        step["reward"] = g.reward;
        step["reward_kind"] = g.reward_kind;
        step["of"] = guided + 1;
        step["total"] = int(guide.size());
        view["guide"] = step;
        if (guided + 1 < guide.size()) view["next"] = QJsonObject{{"title", guide[guided + 1].title}};
    }
    view["guide_done"] = guided >= guide.size();

    const QList<tr::ColonyStep>& settling = tr::colony_steps();
    const QJsonObject claimed = record.value("colonies").toObject();
    QJsonArray colonies;
    for (const Planet& p : _state.planets) {
        if (p.owner != account || p.home) continue;
        // Planet ids are JSON object keys and therefore strings. A colony without an entry has
        // claimed nothing and starts at step 0.
        const int n = claimed.value(QString::number(p.id)).toInt(0);
        const bool finished = n >= settling.size();
        // A finished colony has n = 3 with three steps, so the index is held at 2 and the last
        // step stays on show.
        const tr::ColonyStep& s = settling[std::min<qsizetype>(n, settling.size() - 1)];
        QJsonObject step = goal_fields(goal_value(account, p.id, s.goal.kind, s.goal.key), s.goal);
        step["planet_id"] = p.id;
        step["planet_name"] = p.name;
        step["of"] = std::min<int>(n + 1, int(settling.size()));
        step["total"] = int(settling.size());
        step["title"] = s.title;
        step["descr"] = s.descr;
        step["reward"] = s.reward;
        step["finished"] = finished;
        // The goal of that last step is usually still met, so `done` is cleared to keep a claimed
        // step from looking ready to claim.
        if (finished) step["done"] = false;
        colonies.append(step);
    }
    view["colonies"] = colonies;

    // Taken from the record and not from the clock, so that the ids below belong to the tasks as
    // drawn. daily_claim() rebuilds the ids in the same way.
    const qint64 today = qint64(record["day"].toDouble());
    QJsonArray dailies;
    const QJsonArray drawn = record["dailies"].toArray();
    for (int n = 0; n < drawn.size(); ++n) {
        const QJsonObject d = drawn[n].toObject();
        // value() returns a default DailyKind for an index outside the pool, where operator[]
        // would read past the end.
        const tr::DailyKind& kind = tr::daily_pool().value(d["pool"].toInt());
        QJsonObject task =
            goal_fields(daily_count(account, kind.kind) - d["base"].toDouble(), {kind.kind, {}, kind.target});
        task["id"] = tr::daily_id(today, n);
        task["kind"] = kind.kind;
        task["title"] = kind.title;
        task["descr"] = kind.descr;
        task["claimed"] = d["claimed"].toBool();
        task["reward_name"] = kind.reward_name;
        task["reward_kind"] = kind.reward_kind;
        task["reward"] = d["reward"];
        task["reward_hours"] = d["hours"].toDouble();
        task["points"] = kind.points;
        dailies.append(task);
    }
    view["dailies"] = dailies;
    view["reset_at"] = iso(tr::day_start_ms(today + 1));
    return Reply::ok(view);
}

// Claims the current step only; the client sends no step number, so none can be skipped. A goal is
// checked but nothing is used up, and several steps already met can be claimed one after another.
Reply World::guide_claim(int account) {
    QJsonObject record = _state.tasks.value(account);
    const int n = record.value("guide").toInt(0);
    if (n >= tr::guide().size()) return Reply::error(400, "Der Leitfaden ist durchgespielt");
    const tr::GuideStep& g = tr::guide()[n];
    if (goal_value(account, 0, g.goal.kind, g.goal.key) < g.goal.target)
        return Reply::error(400, "Noch nicht erfüllt");
    record["guide"] = n + 1;
    _state.tasks[account] = record;
    grant_item(account, g.reward_kind, g.reward_name, g.reward, "Leitfaden: " + g.title);
    return Reply::ok(
        QJsonObject{{"ok", true}, {"title", g.title}, {"reward", g.reward}, {"reward_kind", g.reward_kind}});
}

// Each colony has its own count of claimed steps. A planet_id of 0 is refused up front, because
// goal_value() would take it for the home planet.
Reply World::colony_claim(int account, int planet_id) {
    const Planet* p = planet_id > 0 ? own_planet(account, planet_id) : nullptr;
    if (!p || p->home) return Reply::error(404, "Kolonie nicht gefunden");
    QJsonObject record = _state.tasks.value(account);
    QJsonObject claimed = record.value("colonies").toObject();
    const QString id = QString::number(planet_id);
    const int n = claimed.value(id).toInt(0);
    if (n >= tr::colony_steps().size()) return Reply::error(400, "Bereits abgeschlossen");
    const tr::ColonyStep& s = tr::colony_steps()[n];
    if (goal_value(account, planet_id, s.goal.kind, s.goal.key) < s.goal.target)
        return Reply::error(400, "Noch nicht erfüllt");
    // The JSON objects are copies, so the new count has to go back through both levels, into the
    // record and then into the state.
    claimed[id] = n + 1;
    record["colonies"] = claimed;
    _state.tasks[account] = record;
    grant_item(account, "resource_pack", "Kolonie-Prämie", s.reward, p->name + ": " + s.title);
    return Reply::ok(QJsonObject{{"ok", true}, {"reward", s.reward}, {"reward_kind", "resource_pack"}});
}

// Rolls first, so a claim sent after midnight meets the new day's tasks. The old id then matches
// none of them and the answer is 404.
Reply World::daily_claim(int account, int daily_id) {
    roll_dailies(account);
    QJsonObject record = _state.tasks.value(account);
    const qint64 today = qint64(record["day"].toDouble());
    QJsonArray drawn = record["dailies"].toArray();
    for (int n = 0; n < drawn.size(); ++n) {
        if (tr::daily_id(today, n) != daily_id) continue;
        QJsonObject d = drawn[n].toObject();
        const tr::DailyKind& kind = tr::daily_pool().value(d["pool"].toInt());
        // Tested before the goal, as a claimed task normally still meets its goal and would
        // otherwise pay out again.
        if (d["claimed"].toBool()) return Reply::error(400, "Bereits abgeholt");
        if (daily_count(account, kind.kind) - d["base"].toDouble() < kind.target)
            return Reply::error(400, "Noch nicht erfüllt");
        d["claimed"] = true;
        drawn[n] = d;
        record["dailies"] = drawn;
        _state.tasks[account] = record;
        // Pays the reward stored at the draw, the same one the view has shown, and not one worked
        // out from today's production.
        const QJsonObject reward = d["reward"].toObject();
        grant_item(account, kind.reward_kind, kind.reward_name, reward, "Tagesauftrag: " + kind.title);
        return Reply::ok(QJsonObject{
            {"ok", true}, {"reward", reward}, {"reward_kind", kind.reward_kind}, {"points", kind.points}});
    }
    return Reply::error(404, "Auftrag nicht gefunden");
}

// Routes

void bind_task_routes(RouteBinder& b) {
    // Every task route needs a session and takes the account from the call, so a request body
    // cannot name another account.
    b.bind({"GET", "/api/tasks", Session::required, {}, [](World& w, const Call& c) {
                return w.tasks(c.account);
            }});
    b.bind({"POST", "/api/tasks/guide", Session::required, {}, [](World& w, const Call& c) {
                return w.guide_claim(c.account);
            }});
    b.bind(
        {"POST", "/api/tasks/daily", Session::required, {body_int("daily_id")}, [](World& w, const Call& c) {
             return w.daily_claim(c.account, c.integer("daily_id"));
         }});
    b.bind({"POST",
            "/api/tasks/colony",
            Session::required,
            {body_int("planet_id")},
            [](World& w, const Call& c) { return w.colony_claim(c.account, c.integer("planet_id")); }});
}
