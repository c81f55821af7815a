// Achievements advanced by play, their unlock pushes and rewards, commander points and skills.
// Each account's progression is one record in the world state:
//   "earned"   achievement id -> time reached (ms)
//   "unseen"   ids reached but not yet fetched through the unseen list
//   "counters" deeds counted as they happen (ships and defences built, attacks)
//   "skills"   skill key -> level; "reset_used" once the free reset is spent
#include "progression_rules.h"
#include "route_binder.h"
#include "routes.h"
#include "world.h"

#include <QJsonArray>

namespace pr = ProgressionRules;
using GameRules::rank_for;

namespace {
// Sums level times cost over the branch's skills in the catalogue. Cost matters because not each
// level costs one point: build_speed at level 3 (cost 1) and queue_slots at level 1 (cost 2) make
// 5. A skill absent from the record counts as level 0, and a stored key the catalogue doesn't hold
// adds nothing.
int branch_spent(const QJsonObject& levels, const QString& branch) {
    int spent = 0;
    for (const pr::Skill& s : pr::skills())
        if (s.branch == branch) spent += levels.value(s.key).toInt(0) * s.cost;
    return spent;
}
// The branches are named here and again in World::skills. A skill put into a fourth branch would
// cost nothing in this sum until both lists know that branch.
int skills_spent(const QJsonObject& levels) {
    int spent = 0;
    for (const QString& b : {QString("build"), QString("trade"), QString("war")})
        spent += branch_spent(levels, b);
    return spent;
}
} // namespace

// The value an achievement's kind counts, for one account.
static double achievement_value(const WorldState& s, int account, const pr::Achievement& a) {
    // An account without a record yields an empty object here, so reading a value never creates an
    // entry.
    const QJsonObject counters = s.progression.value(account).value("counters").toObject();
    // A stored counter wins over anything worked out below. Kinds such as fleet_total exist only
    // as counters, so without one they fall through every branch and give 0. A counter must not be
    // named after a kind computed from the state, or it would hide the live value.
    if (counters.contains(a.kind)) return counters.value(a.kind).toDouble();
    double value = 0;
    if (a.kind == "building" || a.kind == "buildings_total" || a.kind == "planets") {
        for (const WorldState::Planet& p : s.planets) {
            if (p.owner != account) continue;
            // The three kinds read the same planets differently. With metal mines at 4 and 7 on
            // two planets, "building" gives 7, the best single one, while "buildings_total" adds
            // up the levels of all buildings on both, and "planets" gives 2.
            if (a.kind == "planets") value += 1;
            else if (a.kind == "building") value = std::max(value, double(p.buildings.value(a.target_key)));
            else
                for (const int level : p.buildings)
                    value += level;
        }
    } else if (a.kind == "research_total") {
        for (const int level : s.accounts.value(account).research)
            value += level;
    } else if (a.kind == "rank") {
        // The rank is derived from the account's points on each call, so it can go down as well as
        // up. An achievement already earned isn't affected, since World::progress skips it.
        value = GameRules::rank_for(s.accounts.value(account).points).rank;
    }
    return value;
}

// Adds up the points from the catalogue and not from the record, which holds only ids and times.
// Changing an achievement's points therefore also changes what accounts already hold. Ids are
// looked up as text because JSON object keys are strings.
static int achievement_points(const QJsonObject& record) {
    const QJsonObject earned = record.value("earned").toObject();
    int points = 0;
    for (const pr::Achievement& a : pr::achievements())
        if (earned.contains(QString::number(a.id))) points += a.points;
    return points;
}

// Nothing but the skill levels is stored: earned and spent points are worked out anew on each
// call. Rank 4, 250 achievement points and one story chapter give 3 + 2 + 1 = 6 earned, and with 4
// points in skills 2 are available.
QJsonObject World::commander_points(const Account& a) const {
    const QJsonObject record = _state.progression.value(a.id);
    const int from_rank = pr::rank_points(rank_for(a.points).rank);
    const int from_achievements = pr::achievement_commander_points(achievement_points(record));
    // The stored chapter count is capped, so a higher number can't give more points than there are
    // chapters.
    const int from_story = std::min(record.value("story_chapters").toInt(0), pr::STORY_CHAPTERS);
    const int earned = from_rank + from_achievements + from_story;
    const int spent = skills_spent(record.value("skills").toObject());
    // Earned points can fall below the spent ones when the rank drops. The skills stay learned,
    // and the balance shows 0 instead of a negative number.
    return {{"earned", earned},
            {"spent", spent},
            {"available", std::max(earned - spent, 0)},
            {"sources", QJsonObject{{"rank", from_rank}, {"achievements", from_achievements}, {"story", from_story}}}};
}

// Builds the client's view of one achievement. The caller passes the time because World::progress
// needs the view before the new time is in the state. An empty time means not earned. Progress
// stops at the threshold, so 73 ships against a threshold of 25 show as 25.
static QJsonObject achievement_record(const WorldState& s, int account, const pr::Achievement& a, const QString& earned_at) {
    QJsonObject r{{"id", a.id},
                  {"kind", a.kind},
                  {"target_key", a.target_key},
                  {"group", a.group},
                  {"threshold", a.threshold},
                  {"sort_order", a.sort_order},
                  {"stage", pr::stage_of(a)},
                  {"stages", pr::stages_of(a)},
                  {"title", a.title},
                  {"descr", a.descr},
                  {"points", a.points},
                  {"earned", !earned_at.isEmpty()},
                  {"earned_at", earned_at},
                  {"progress", std::min(achievement_value(s, account, a), a.threshold)}};
    // The reward fields are left out altogether when there is no reward, so a reader must test for
    // their presence.
    if (!a.reward_kind.isEmpty()) {
        r["reward_kind"] = a.reward_kind;
        r["reward_name"] = a.reward_name;
        r["reward"] = a.reward;
    }
    return r;
}

// Counts a deed if one is given, then checks the whole catalogue for thresholds reached. With an
// empty counter or an amount of 0 it only checks, which serves values read from the state, such as
// building levels. An unknown account is ignored, so no record is created for it.
void World::progress(int account, const QString& counter, int amount) {
    if (!_state.accounts.contains(account)) return;
    QJsonObject record = _state.progression.value(account);
    if (!counter.isEmpty() && amount > 0) {
        QJsonObject counters = record.value("counters").toObject();
        counters[counter] = counters.value(counter).toInt(0) + amount;
        record["counters"] = counters;
        // The counter has to be in the state before the loop, because achievement_value reads the
        // state and not this local copy. Otherwise the deed just counted would only show its
        // effect on the next call.
        _state.progression[account] = record;
    }
    QJsonObject earned = record.value("earned").toObject();
    QJsonArray unseen = record.value("unseen").toArray();
    QList<const pr::Achievement*> rewarded;
    QJsonArray unlocked, titles;
    for (const pr::Achievement& a : pr::achievements()) {
        const QString id = QString::number(a.id);
        // Skipping earned ids makes each achievement pay once, even if its value sinks and rises
        // again. Several stages can fall in one call: going from 0 to 30 ships unlocks the stages
        // at 1 and at 25.
        if (earned.contains(id) || achievement_value(_state, account, a) < a.threshold) continue;
        earned[id] = double(now());
        unseen.append(a.id);
        // The pointers lead into the static catalogue and remain valid after the loop.
        if (!a.reward_kind.isEmpty()) rewarded.append(&a);
        unlocked.append(achievement_record(_state, account, a, iso(now())));
        titles.append(a.title);
    }
    // Leaving here loses nothing, since a changed counter was already stored above.
    if (unlocked.isEmpty()) return;
    record["earned"] = earned;
    record["unseen"] = unseen;
    // The record is stored before the push and the rewards go out, so whatever they set off finds
    // these ids already earned and can't unlock them twice.
    _state.progression[account] = record;
    if (push) push(account, "achievement", QJsonObject{{"unlocked", unlocked}, {"new", titles}});
    // The last stage of a series pays an inventory item.
    for (const pr::Achievement* a : rewarded)
        grant_item(account, a->reward_kind, a->reward_name, a->reward, a->title);
}

// Reads the stored record only. Thresholds passed since the last call of World::progress aren't
// counted yet.
int World::achievement_points_of(int account) const {
    return achievement_points(_state.progression.value(account));
}

Reply World::achievements(int account) {
    // Catches up first, so that thresholds passed without a counted deed, such as a new rank,
    // appear as earned in this very reply. The record must be read after this call, not before.
    progress(account);
    const QJsonObject record = _state.progression.value(account);
    const QJsonObject earned = record.value("earned").toObject();
    QJsonArray list;
    int count = 0;
    // Groups in the catalogue's order, with their counts and points.
    QList<QString> group_keys;
    // The hash has no fixed order, so group_keys remembers the order in which the groups first
    // appear.
    QHash<QString, QJsonObject> groups;
    for (const pr::Achievement& a : pr::achievements()) {
        // Undefined marks an achievement not yet earned. That is tested instead of the time's
        // value, so the number itself carries no second meaning.
        const QJsonValue at = earned.value(QString::number(a.id));
        list.append(achievement_record(_state, account, a, at.isUndefined() ? QString() : iso(qint64(at.toDouble()))));
        count += !at.isUndefined();
        if (!groups.contains(a.group)) {
            group_keys.append(a.group);
            groups[a.group] = {{"key", a.group}, {"name", pr::group_name(a.group)}};
        }
        // The reference is good for this pass only, because inserting another group may move the
        // entries. Missing counts read as 0, so the sums need no starting values.
        QJsonObject& g = groups[a.group];
        g["total"] = g["total"].toInt() + 1;
        g["points_total"] = g["points_total"].toInt() + a.points;
        g["earned"] = g["earned"].toInt() + !at.isUndefined();
        g["points"] = g["points"].toInt() + (at.isUndefined() ? 0 : a.points);
    }
    QJsonArray group_list;
    for (const QString& key : group_keys)
        group_list.append(groups[key]);
    QJsonArray fresh;
    // Titles come out in the order of unlocking, and ids the catalogue no longer holds drop out.
    // The list is only read here; World::achievements_unseen is what empties it.
    for (const QJsonValue& id : record.value("unseen").toArray())
        for (const pr::Achievement& a : pr::achievements())
            if (a.id == id.toInt()) fresh.append(a.title);
    const int points = achievement_points(record);
    const int skill_points = pr::achievement_commander_points(points);
    // At the cap there is no next point, and the reply says 0. Below it, 250 points give 2 skill
    // points and the next one at 300.
    const bool capped = skill_points >= pr::ACHIEVEMENT_POINTS_MAX;
    return Reply::ok(QJsonObject{{"achievements", list},
                                 {"groups", group_list},
                                 {"points", points},
                                 {"new", fresh},
                                 {"done", count},
                                 {"total", int(pr::achievements().size())},
                                 {"points_per_skill_point", pr::ACHIEVEMENT_POINTS_PER_POINT},
                                 {"skill_points", skill_points},
                                 {"skill_points_max", pr::ACHIEVEMENT_POINTS_MAX},
                                 {"next_skill_point_at", capped ? 0 : (skill_points + 1) * pr::ACHIEVEMENT_POINTS_PER_POINT}});
}

// Hands out the unseen achievements and clears the list in the same call, so a second call returns
// an empty list. Unlike World::achievements it doesn't look for new unlocks first.
Reply World::achievements_unseen(int account) {
    QJsonObject record = _state.progression.value(account);
    const QJsonObject earned = record.value("earned").toObject();
    QJsonArray unlocked;
    for (const QJsonValue& id : record.value("unseen").toArray())
        for (const pr::Achievement& a : pr::achievements())
            if (a.id == id.toInt())
                unlocked.append(achievement_record(_state, account, a, iso(qint64(earned.value(QString::number(a.id)).toDouble()))));
    // With nothing to hand out, the state is neither changed nor committed.
    if (!unlocked.isEmpty()) {
        record["unseen"] = QJsonArray{};
        _state.progression[account] = record;
        commit();
    }
    return Reply::ok(QJsonObject{{"unlocked", unlocked}});
}

// Works out the whole skill view, including whether each skill can be learned and why not.
// World::skill_learn relies on this result, so a rule changed here changes what may be learned and
// not just what is shown.
Reply World::skills(int account) {
    const Account& a = _state.accounts[account];
    const QJsonObject record = _state.progression.value(account);
    const QJsonObject levels = record.value("skills").toObject();
    const QJsonObject points = commander_points(a);
    const int available = points["available"].toInt(), spent = points["spent"].toInt();
    const bool pve = a.mode == "pve";
    QJsonObject per_branch;
    for (const QString& b : {QString("build"), QString("trade"), QString("war")})
        per_branch[b] = branch_spent(levels, b);
    QJsonArray nodes;
    for (const pr::Skill& s : pr::skills()) {
        const int level = levels.value(s.key).toInt(0);
        // The first rule that fails gives the reason, so the order decides which text the player
        // reads. In pve mode the war branch must stay below 6: with 5 points spent, a skill of
        // cost 1 would reach 6 and is refused.
        QString blocked;
        // A finished skill has no reason to show. An empty reason therefore doesn't mean
        // learnable, which is why the level is tested once more when the node is built.
        if (level >= s.max_level) blocked.clear();
        else if (per_branch[s.branch].toInt() < s.needs_in_branch)
            blocked = QString("erst ab %1 Punkten im Ast").arg(s.needs_in_branch);
        else if (pve && s.branch == "war" && per_branch["war"].toInt() + s.cost >= pr::WAR_LOCK_THRESHOLD)
            blocked = QString::fromUtf8("im geschützten Modus höchstens %1 Punkte im Ast Krieg").arg(pr::WAR_LOCK_THRESHOLD - 1);
        else if (available < s.cost)
            blocked = "nicht genug Kommandantenpunkte";
        nodes.append(QJsonObject{{"key", s.key},
                                 {"branch", s.branch},
                                 {"name", s.name},
                                 {"level", level},
                                 {"max_level", s.max_level},
                                 {"cost", s.cost},
                                 {"learnable", level < s.max_level && blocked.isEmpty()},
                                 {"blocked", blocked},
                                 {"per_level", s.per_level},
                                 {"desc", s.desc},
                                 {"needs_in_branch", s.needs_in_branch}});
    }
    const QJsonObject sources = points["sources"].toObject();
    QJsonArray learned;
    // Taken from the finished nodes, so both lists agree. Skills at level 0 are left out.
    for (const QJsonValue& n : nodes)
        if (n["level"].toInt() > 0) learned.append(QJsonObject{{"key", n["key"]}, {"level", n["level"]}});
    // The same balance goes out under two names, available and free_points. The reset cost is
    // given even while the first reset is still free; reset_free tells whether it will be charged.
    return Reply::ok(QJsonObject{{"available", available},
                                 {"free_points", available},
                                 {"skills", learned},
                                 {"spent", spent},
                                 {"earned", points["earned"].toInt()},
                                 {"reset_free", !record.value("reset_used").toBool(false)},
                                 {"sources", sources},
                                 {"achievement_points", achievement_points(record)},
                                 {"achievement_points_per_point", pr::ACHIEVEMENT_POINTS_PER_POINT},
                                 {"achievement_points_max", pr::ACHIEVEMENT_POINTS_MAX},
                                 {"story_chapters", sources["story"].toInt()},
                                 {"story_chapters_total", pr::STORY_CHAPTERS},
                                 {"pvp_locked", !pve && per_branch["war"].toInt() >= pr::WAR_LOCK_THRESHOLD},
                                 {"pve_mode", pve},
                                 {"war_lock_threshold", pr::WAR_LOCK_THRESHOLD},
                                 {"spent_per_branch", per_branch},
                                 {"reset_cost", pr::reset_cost(spent, rank_for(a.points).rank)},
                                 {"nodes", nodes}});
}

// Raises one skill by one level. No balance is reduced, because spent points follow from the
// levels; storing the new level is the payment.
Reply World::skill_learn(int account, const QString& key) {
    const pr::Skill* s = pr::skill(key);
    if (!s) return Reply::error(404, QString::fromUtf8("Unbekannte Fähigkeit"));
    // The rules are taken from the view the player sees, so the button and the action can't
    // disagree.
    const Reply view = skills(account);
    for (const QJsonValue& n : view.body["nodes"].toArray()) {
        const QJsonObject node = n.toObject();
        if (node["key"].toString() != key) continue;
        // This has to come before the learnable test: at the highest level the reason is empty,
        // and the next error would carry no text.
        if (node["level"].toInt() >= node["max_level"].toInt()) return Reply::error(400, QString::fromUtf8("Höchste Stufe erreicht"));
        if (!node["learnable"].toBool()) {
            const QString why = node["blocked"].toString();
            // The reasons start in lower case for use in the list; as an error message the first
            // letter becomes a capital.
            return Reply::error(400, why.left(1).toUpper() + why.mid(1));
        }
    }
    QJsonObject record = _state.progression.value(account);
    QJsonObject levels = record.value("skills").toObject();
    levels[key] = levels.value(key).toInt(0) + 1;
    record["skills"] = levels;
    _state.progression[account] = record;
    return skills(account);
}

// Sets all skills back and so frees their points. The first reset is free and ignores planet_id;
// each later one is paid from the given planet, which must belong to the account.
Reply World::skill_reset(int account, int planet_id) {
    QJsonObject record = _state.progression.value(account);
    const int spent = skills_spent(record.value("skills").toObject());
    // Refused before anything else, so that the free reset isn't used up when there is nothing to
    // reset.
    if (spent <= 0) return Reply::error(400, "Es sind keine Punkte vergeben");
    if (record.value("reset_used").toBool(false)) {
        Planet* p = own_planet(account, planet_id);
        if (!p) return Reply::error(404, "Planet nicht gefunden");
        // The price depends on the points spent, which is why they are summed before the levels
        // are cleared. 8 points at rank 3 cost 24000 metal, 12000 crystal and 6000 deuterium.
        if (!pay(*p, pr::reset_cost(spent, rank_for(_state.accounts[account].points).rank)))
            return Reply::error(400, "Nicht genug Rohstoffe auf diesem Planeten");
    }
    record["skills"] = QJsonObject{};
    record["reset_used"] = true;
    _state.progression[account] = record;
    return skills(account);
}

// The account is taken from the call in each handler and never from a body field.
void bind_progression_routes(RouteBinder& b) {
    b.bind({"GET", "/api/achievements", Session::required, {}, [](World& w, const Call& c) { return w.achievements(c.account); }});
    b.bind({"GET", "/api/achievements/unseen", Session::required, {},
            [](World& w, const Call& c) { return w.achievements_unseen(c.account); }});
    b.bind({"GET", "/api/skills", Session::required, {}, [](World& w, const Call& c) { return w.skills(c.account); }});
    b.bind({"POST", "/api/skills/learn", Session::required, {body_text("key")},
            [](World& w, const Call& c) { return w.skill_learn(c.account, c.text("key")); }});
    // planet_id falls back to 0 because the free reset needs no planet.
    b.bind({"POST", "/api/skills/reset", Session::required, {body_int("planet_id", 0)},
            [](World& w, const Call& c) { return w.skill_reset(c.account, c.integer("planet_id")); }});
}
