// The story: the narrator's chapters of steps, whose goals follow the player's real progress, and
// the claim that completes the current step. Each account's place in the story lives in its
// progression record:
//   "story_done"      steps completed
//   "story_chapters"  chapters completed (each brings a commander point)
// The tasks view carries the story record; the claim pays the step's resources into the home
// planet and its packs into the inventory.
#include "route_binder.h"
#include "routes.h"
#include "story_rules.h"
#include "world.h"

#include <QJsonArray>

namespace sr = StoryRules;

namespace {
// The standard contents of a reward pack by item kind.
QJsonObject pack_amount(const QString& kind) {
    // The keys depend on the kind: amounts for resources, a percentage for boosts, counts by ship
    // for a fleet gift. A kind not listed yields an empty object, so a new one needs a line here
    // and in pack_name.
    if (kind == "resource_pack") return {{"metal", 800}, {"crystal", 500}, {"deuterium", 200}};
    if (kind == "build_boost") return {{"percent", 30}};
    if (kind == "research_boost") return {{"percent", 25}};
    if (kind == "fleet_gift") return {{"ships", QJsonObject{{"small_cargo", 1}}}};
    return {};
}
// An unlisted kind is shown under its own key rather than without a name.
QString pack_name(const QString& kind) {
    if (kind == "resource_pack") return "Rohstoffpaket";
    if (kind == "build_boost") return "Bauschub";
    if (kind == "research_boost") return "Forschungsschub";
    if (kind == "fleet_gift") return "Flottengeschenk";
    return kind;
}
// One amount above zero is enough; a missing key or a value that is not a number reads as 0.
bool has_payload(const QJsonObject& b) {
    for (const char* key : {"metal", "crystal", "deuterium"})
        if (b.value(key).toDouble() > 0) return true;
    return false;
}
} // namespace

// Measures progress afresh from the current state on each call. Research belongs to the account;
// "building" takes the best single planet, while "buildings_total" and "ships" add up all of them.
// With a mine at level 4 on one planet and 7 on another, "building" gives 7, not 11. Ships count
// only where a planet lists them, and an unknown kind gives 0.
double World::story_goal_value(int account, const sr::Step& step) const {
    double value = 0;
    if (step.kind == "research") return _state.accounts.value(account).research.value(step.key);
    for (const Planet& p : _state.planets) {
        if (p.owner != account) continue;
        if (step.kind == "building")
            value = std::max(value, double(p.buildings.value(step.key)));
        else if (step.kind == "buildings_total")
            for (const int level : p.buildings)
                value += level;
        else if (step.kind == "ships")
            for (const int n : p.ships)
                value += n;
    }
    return value;
}

// Chapter and index count from 0 and must be valid, as they are not checked here; the reply counts
// both from 1.
QJsonObject World::story_step(int account, int chapter, int index) const {
    const sr::Chapter& c = sr::chapters()[chapter];
    const sr::Step& s = c.steps[index];
    // Capped at the target, so a value of 9 for a target of 5 is shown as 5 and still makes the
    // step claimable.
    const double progress = std::min(story_goal_value(account, s), double(s.target));
    QJsonObject step{{"chapter", chapter + 1},
                     {"chapter_title", c.title},
                     {"step_in_chapter", index + 1},
                     {"chapter_length", int(c.steps.size())},
                     {"title", s.title},
                     {"text", s.text},
                     {"goal", s.goal},
                     {"target", s.target},
                     {"progress", progress},
                     {"claimable", progress >= s.target},
                     {"reward", s.reward},
                     {"reward_hours", 0},
                     {"bonus_name", s.bonus_name},
                     {"bonus", s.bonus},
                     {"skill_point", index == c.steps.size() - 1}};
    return step;
}

QJsonObject World::story_record(int account) const {
    const int total = sr::total_steps();
    // The clamp keeps a stored number outside the story, such as one above the total, from leading
    // the loop past the last step.
    const int done = std::clamp(_state.progression.value(account).value("story_done").toInt(0), 0, total);
    QJsonArray chronicle;
    for (int n = 0; n < done; ++n) {
        const auto [c, i] = sr::locate(n);
        const sr::Chapter& chapter = sr::chapters()[c];
        chronicle.append(QJsonObject{{"chapter", c + 1},
                                     {"chapter_title", chapter.title},
                                     {"order", i + 1},
                                     {"title", chapter.steps[i].title},
                                     {"text", chapter.steps[i].text},
                                     {"outro", chapter.steps[i].outro}});
    }
    QJsonObject story{{"speaker", sr::SPEAKER},
                      {"chapters", int(sr::chapters().size())},
                      {"done", done},
                      {"total", total},
                      {"finished", done >= total},
                      {"chronicle", chronicle}};
    // A finished story has no "step" entry at all; readers have to allow for its absence.
    if (done < total) {
        const auto [c, i] = sr::locate(done);
        story["step"] = story_step(account, c, i);
    }
    return story;
}

// All refusals come before the first change, so a refused claim leaves the state as it was. A
// successful one moves the story on by exactly one step, so the next claim is measured against the
// following step and cannot pay this one again.
Reply World::story_claim(int account) {
    if (!_state.accounts.contains(account)) return Reply::error(404, "Unbekanntes Konto");
    // A copy, written back whole further down. Code added in between must change this copy, since
    // a change made directly to the stored record would be overwritten.
    QJsonObject record = _state.progression.value(account);
    const int done = record.value("story_done").toInt(0);
    const auto [c, i] = sr::locate(done);
    // A negative chapter from locate means that no step is left.
    if (c < 0) return Reply::error(400, QString::fromUtf8("Die Geschichte ist schon zu Ende erzählt"));
    const sr::Chapter& chapter = sr::chapters()[c];
    const sr::Step& s = chapter.steps[i];
    if (story_goal_value(account, s) < s.target)
        return Reply::error(400, QString::fromUtf8("Das Ziel ist noch nicht erreicht"));

    // Pays into the account's planet with the lowest id, whichever order the planets are visited
    // in. Without a planet the resources are skipped, but the packs and the progress still follow.
    Planet* home = nullptr;
    for (Planet& p : _state.planets)
        if (p.owner == account && (!home || p.id < home->id)) home = &p;
    if (home) refund(*home, s.reward, 1.0);
    const QString note = QString("Geschichte: %1").arg(s.title);
    if (!s.reward_kind.isEmpty())
        grant_item(account, s.reward_kind, pack_name(s.reward_kind), pack_amount(s.reward_kind), note);
    // A bonus becomes an item only if it has a name and at least one resource amount above zero.
    // Otherwise bonus_kind stays empty, in the reply too.
    const QString bonus_kind = !s.bonus_name.isEmpty() && has_payload(s.bonus) ? "resource_pack" : QString();
    if (!bonus_kind.isEmpty()) grant_item(account, bonus_kind, s.bonus_name, s.bonus, note);

    // Built from c and i, so it describes the step just completed and not the next one.
    QJsonObject claimed = story_step(account, c, i);
    claimed["outro"] = s.outro;
    const bool chapter_done = i == chapter.steps.size() - 1;
    // With 4 steps done and the fifth closing its chapter, story_done becomes 5 and story_chapters
    // rises by 1. Within a chapter only story_done changes.
    record["story_done"] = done + 1;
    if (chapter_done) record["story_chapters"] = record.value("story_chapters").toInt(0) + 1;
    _state.progression[account] = record;

    // Must follow the write above: story_record reads the stored record and would otherwise return
    // the old step as the current one.
    const QJsonObject story = story_record(account);
    // The callback may be unset. The message announces the next step; after the last one there is
    // none, so claimable is false.
    if (push) {
        const QJsonObject next = story.value("step").toObject();
        push(account, "story",
             QJsonObject{{"chapter_done", chapter_done},
                         {"title", next.value("title")},
                         {"claimable", next.value("claimable").toBool(false)}});
    }
    return Reply::ok(QJsonObject{{"ok", true},
                                 {"step", claimed},
                                 {"story", story},
                                 {"chapter_done", chapter_done},
                                 {"skill_point", chapter_done},
                                 {"reward_kind", s.reward_kind},
                                 {"bonus_kind", bonus_kind},
                                 {"reward", s.reward},
                                 {"reward_hours", 0},
                                 {"bonus_name", s.bonus_name},
                                 {"bonus", s.bonus}});
}

void bind_story_routes(RouteBinder& b) {
    // Being a POST, an accepted claim is committed by the binder. It declares no fields, but the
    // body must still be a JSON object, so {} will do.
    b.bind({"POST", "/api/tasks/story", Session::required, {}, [](World& w, const Call& c) {
                return w.story_claim(c.account);
            }});
}
