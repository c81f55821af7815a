/*
 * Turns the JSON of one combat report into a finished battle plan and answers time queries on it.
 * Each side's start record becomes sorted groups, which are trimmed to the display budgets, given
 * their losses round by round and expanded into unit records. Deaths and then shots are scheduled
 * on top, both drawing from one generator. The steps build on each other, so their order is fixed:
 * groups are sorted and trimmed before units get their indices, and shots need to know who is dead
 * by when. The queries read only the finished plan.
 */
#include "battle_plan.h"

#include "battle_schedule.h"
#include "json_read.h"
#include "seeded_random.h"
#include "text_hash.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace Battle {

namespace {

// Counts far beyond any fleet; keeps sums of many groups inside 64 bits.
constexpr double COUNT_MAX = 1e12;
// Stays below the largest qint64, so the conversion in whole() can't overflow.
constexpr double SEED_MAX = 9.2e18;
constexpr double WAVE_MAX = 2147483647.0;
// Each pass removes one model, so this bounds how many a side can lose to trimming.
constexpr int CHOOSE_PASSES = 400;

// A server number as a whole number: fraction cut off, NaN and non-numbers give the fallback,
// magnitudes clamped to `max` (infinities included).
qint64 whole(const QJsonValue& v, double max, qint64 fallback = 0) {
    if (!v.isDouble()) return fallback;
    const double d = v.toDouble();
    if (std::isnan(d)) return fallback;
    return qint64(std::trunc(std::clamp(d, -max, max)));
}

qint64 count_of(const QJsonValue& v, qint64 fallback = 0) {
    return std::max<qint64>(whole(v, COUNT_MAX, fallback), 0);
}

double real_of(const QJsonObject& o, const char* key) {
    return jnum(o, QLatin1String(key), 0.0);
}

QJsonObject record_or_empty(const QJsonValue& v) {
    return v.isObject() ? v.toObject() : QJsonObject();
}

// Losses come from the losses record when that category is an object there, and a key absent from
// it means none lost. Otherwise they are start minus remaining: 100 at the start and 30 remaining
// give 70 lost, and an absent remaining count means all were lost.
std::vector<Group> make_groups(const QJsonObject& start, const QJsonObject& remain,
                               const QJsonObject& losses) {
    std::vector<Group> groups;
    for (const QString& category : {QStringLiteral("ships"), QStringLiteral("defenses")}) {
        const QJsonObject counts = record_or_empty(start.value(category));
        QStringList keys = counts.keys();
        std::sort(keys.begin(), keys.end());
        const QJsonValue lost_record = losses.value(category);
        const QJsonObject remain_record = record_or_empty(remain.value(category));
        for (const QString& key : keys) {
            const qint64 count = count_of(counts.value(key));
            // Dropping empty groups keeps start at 1 or more, which distribute relies on when it
            // divides by it.
            if (count <= 0) continue;
            qint64 lost = lost_record.isObject() ? count_of(lost_record.toObject().value(key))
                                                 : count - count_of(remain_record.value(key));
            Group g;
            g.key = key;
            g.category = category;
            g.def = unit_def(key, category == u"defenses");
            g.role = g.def.role;
            g.start = count;
            // A remaining count above the start would give negative losses; it ends as 0.
            g.lost = std::clamp<qint64>(lost, 0, count);
            groups.push_back(std::move(g));
        }
    }
    // Role first, then longer models, then the key, which makes the order independent of the
    // report. Unit indices are assigned from this order later, so it has to be settled here.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        const int ra = role_order(a.role), rb = role_order(b.role);
        if (ra != rb) return ra < rb;
        if (a.def.len != b.def.len) return a.def.len > b.def.len;
        return a.key < b.key;
    });
    return groups;
}

// Trims the shown models to the side's budgets: defences first, then the model count, then weight.
void choose_visible(std::vector<Group>& groups) {
    // Every group starts with as many models as it has units, up to its cap, and at least one.
    for (Group& g : groups)
        g.visible = int(std::min<qint64>(g.start, std::max(g.def.cap, 1)));
    // Totals are recounted on each pass, and only the first exceeded budget in this order decides
    // which group gives up a model.
    enum class Mode { Defense, Count, Weight };
    for (int pass = 0; pass < CHOOSE_PASSES; ++pass) {
        int count = 0, defense = 0;
        double weight = 0;
        for (const Group& g : groups) {
            count += g.visible;
            weight += g.visible * g.def.weight;
            if (g.category == u"defenses") defense += g.visible;
        }
        Mode mode;
        if (defense > MAX_DEFENSE)
            mode = Mode::Defense;
        else if (count > MAX_PER_SIDE)
            mode = Mode::Count;
        else if (weight > WEIGHT_PER_SIDE)
            mode = Mode::Weight;
        else
            return;
        Group* best = nullptr;
        double best_score = -1;
        for (Group& g : groups) {
            // A group's last model is never taken, so each group stays represented. If all
            // candidates are down to one, no best is found and trimming ends.
            if (g.visible <= 1) continue;
            if (mode == Mode::Defense && g.category != u"defenses") continue;
            // Large groups shrink first. When the model count is the problem, 10 support models
            // score 30 and 10 fighters score 8, so support is thinned earlier.
            double score = g.visible;
            if (mode == Mode::Weight)
                score *= g.def.weight;
            else if (g.role == u"support")
                score *= 3.0;
            else if (g.role == u"fighter")
                score *= 0.8;
            if (score >= best_score) { // equal scores: the later group gives the model up
                best_score = score;
                best = &g;
            }
        }
        if (!best) return;
        --best->visible;
    }
}

// Spreads each group's real losses over the rounds as the side's counts fell, by largest
// remainders, and derives the shown models alive after each round.
void distribute(Side& side, int rounds) {
    std::vector<Group>& groups = side.groups;
    const std::vector<qint64>& L = side.left;
    qint64 total_lost = 0;
    for (Group& g : groups) {
        total_lost += g.lost;
        g.left = {g.start};
        g.vis_left = {g.visible};
    }
    const std::size_t count = groups.size();
    std::vector<qint64> given(count, 0);
    std::vector<double> remainder(count, 0);
    std::vector<std::size_t> order(count);
    qint64 before = 0;
    for (int r = 1; r <= rounds; ++r) {
        // Cumulative losses up to this round, never falling and never above the real total. The
        // last round takes the full total whatever the report's counts say: with counts 100, 80,
        // 50 and 60 lost in the groups, the targets are 20 and 60.
        qint64 until = std::clamp<qint64>(L[0] - L[r], before, total_lost);
        if (r == rounds) until = total_lost;
        before = until;
        const double frac = total_lost > 0 ? double(until) / double(total_lost) : 0.0;
        qint64 sum = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double ideal = double(groups[i].lost) * frac;
            // The lower bound keeps a group from getting losses back that an earlier round gave
            // it. Its remainder may then be negative, which puts it at the end of the queue for
            // extra losses.
            const qint64 take = std::clamp<qint64>(qint64(std::floor(ideal)), given[i], groups[i].lost);
            remainder[i] = ideal - double(take);
            given[i] = take;
            sum += take;
        }
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return remainder[a] > remainder[b]; });
        // Rounding down leaves some losses open, and these go one by one to the largest
        // remainders. With group losses of 3 and 1 and a target of 2, the ideals are 1.5 and 0.5,
        // the floors 1 and 0, and the open loss goes to the first group because the sort is
        // stable.
        qint64 open = until - sum;
        for (std::size_t step = 0; open > 0 && step < 4 * count; ++step) {
            const std::size_t i = order[step % count];
            if (given[i] < groups[i].lost) {
                ++given[i];
                --open;
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            Group& g = groups[i];
            const qint64 now = g.start - given[i];
            g.left.push_back(now);
            int shown = 0;
            // At least one model is shown while any real unit is left. For 8 models and 100 units,
            // 30 left show 2 models, 3 left show 1 and 0 left show none.
            if (now > 0)
                shown = std::clamp(int(std::round(double(g.visible) * double(now) / double(g.start))), 1,
                                   g.visible);
            g.vis_left.push_back(std::min(shown, g.vis_left.back()));
        }
    }
}

// Needs the plan's names and round count to be set. Units are appended group by group without
// gaps, so model n of a group is found at g.first + n, which the death schedule uses.
void append_side(BattlePlan& plan, int side_index, const QJsonObject& report, const QJsonArray& rounds) {
    const QString prefix = side_index == ATT ? QStringLiteral("attacker") : QStringLiteral("defender");
    Side& side = plan.sides[side_index];
    side.name = side_index == ATT ? plan.attacker : plan.defender;
    side.groups = make_groups(record_or_empty(report.value(prefix + QStringLiteral("_start"))),
                              record_or_empty(report.value(prefix + QStringLiteral("_remain"))),
                              record_or_empty(report.value(prefix + QStringLiteral("_losses"))));
    choose_visible(side.groups);
    side.start = 0;
    for (const Group& g : side.groups)
        side.start += g.start;
    side.left = {side.start};
    const QString left_key = prefix + QStringLiteral("_units_left");
    for (int r = 0; r < plan.rounds; ++r)
        side.left.push_back(count_of(record_or_empty(rounds.at(r)).value(left_key), side.start));
    distribute(side, plan.rounds);
    for (int gi = 0; gi < int(side.groups.size()); ++gi) {
        Group& g = side.groups[gi];
        g.first = int(plan.units.size());
        for (int n = 0; n < g.visible; ++n) {
            PlanUnit u;
            u.side = side_index;
            u.group = gi;
            u.n = n;
            u.key = g.key;
            u.role = g.role;
            u.len = g.def.len;
            plan.units.push_back(std::move(u));
        }
    }
}

// Each side's absorbed damage is measured against the enemy's firepower: 300 absorbed of 1000
// fired gives 0.3. The shot schedule uses this as the chance of a shield hit, and the clamp keeps
// both shield and hull hits possible. Firepower is at least 1, so a missing value doesn't divide
// by zero.
void fill_absorb(BattlePlan& plan, const QJsonArray& rounds) {
    for (auto& list : plan.absorb)
        list.clear();
    for (int r = 0; r < plan.rounds; ++r) {
        const QJsonObject row = record_or_empty(rounds.at(r));
        const double a = std::max(real_of(row, "attacker_firepower"), 1.0);
        const double d = std::max(real_of(row, "defender_firepower"), 1.0);
        plan.absorb[ATT].push_back(std::clamp(real_of(row, "attacker_shields_absorbed") / d, 0.12, 0.88));
        plan.absorb[DEF].push_back(std::clamp(real_of(row, "defender_shields_absorbed") / a, 0.12, 0.88));
    }
}

} // namespace

qint64 Plan::seed_of(const QJsonObject& body) {
    const QJsonObject report = record_or_empty(body.value(u"report"));
    // A seed of 0 counts as missing and leads to the hash below.
    const qint64 seed = whole(report.value(u"seed"), SEED_MAX);
    if (seed != 0) return seed;
    // QJsonObject keeps its keys sorted, so the text is the same for equal records.
    const QByteArray start =
        QJsonDocument(record_or_empty(report.value(u"attacker_start"))).toJson(QJsonDocument::Compact);
    const QString text =
        jtext(body, "attacker") + u'|' + jtext(body, "defender") + u'|' + QString::fromUtf8(start);
    return qint64(text_hash(text));
}

BattlePlan Plan::build(const QJsonObject& body) {
    BattlePlan plan;
    const QJsonObject report = record_or_empty(body.value(u"report"));
    const QJsonValue rounds_value = report.value(u"rounds");
    const QJsonArray rounds = rounds_value.isArray() ? rounds_value.toArray() : QJsonArray();
    const int n = int(std::min<qsizetype>(rounds.size(), ROUNDS_PLAYED));
    plan.seed = seed_of(body);
    // This one generator passes through both schedules, so an added, removed or reordered draw
    // changes everything drawn after it.
    SeededRandom rng(std::uint64_t(plan.seed));

    plan.attacker = jtext(body, "attacker", QStringLiteral("Angreifer"));
    plan.defender = jtext(body, "defender", QStringLiteral("Verteidiger"));
    plan.coords = record_or_empty(body.value(u"coords"));
    const QString winner = jtext(report, "winner");
    plan.winner = (winner == u"attacker" || winner == u"defender") ? winner : QStringLiteral("draw");
    plan.surrendered = jbool(report, "surrendered");
    plan.rounds = n;
    plan.loot = record_or_empty(report.value(u"loot"));
    plan.debris = record_or_empty(report.value(u"debris"));
    plan.wave = std::max<qint64>(whole(report.value(u"wave"), WAVE_MAX), 0);
    plan.intro = n > 0 ? 6.5 : 5.5;
    // About 30 seconds are shared among the rounds within limits: 3 rounds last 9 s each, 4 last
    // 7.5 s and 6 last 5 s. Four rounds thus end at 36.5 s, and the replay at 44 s.
    plan.round_dur = n > 0 ? std::clamp(30.0 / n, 5.0, 9.0) : 0.0;
    plan.outro = n > 0 ? 7.5 : 8.5;
    plan.battle_end = plan.intro + n * plan.round_dur;
    plan.total = plan.battle_end + plan.outro;

    append_side(plan, ATT, report, rounds);
    append_side(plan, DEF, report, rounds);
    fill_absorb(plan, rounds);
    // Deaths first: the shot schedule checks who is alive and aims the killing shots at the death
    // times.
    schedule_deaths(plan, rng);
    schedule_shots(plan, rng);
    return plan;
}

// Rounds count from 1, so round 1 starts exactly at the end of the intro.
double Plan::round_start(const BattlePlan& plan, int r) {
    return plan.intro + (r - 1) * plan.round_dur;
}

int Plan::round_at(const BattlePlan& plan, double t) {
    if (!(t >= plan.intro)) return 0; // NaN too
    const int n = plan.rounds;
    if (n == 0 || t >= plan.battle_end) return n + 1;
    // The minimum keeps a rounding error just before battle_end from yielding a round past the
    // last.
    return std::min(int(std::floor((t - plan.intro) / plan.round_dur)) + 1, n);
}

namespace {
// Glides between the counts of neighbouring rounds. The number holds for the first 20% of a round,
// then eases to the next count by 96%: from 100 to 60 it reads 80 at 58% of the round. A NaN time,
// a time before the battle or a list too short for the rounds gives the start count.
qint64 count_at(const BattlePlan& plan, const std::vector<qint64>& L, double t) {
    const int n = plan.rounds;
    if (L.empty()) return 0;
    if (n == 0 || int(L.size()) <= n || !(t > plan.intro)) return L[0];
    const double x = (t - plan.intro) / plan.round_dur;
    if (x >= n) return L[n];
    const int r = std::min(int(std::floor(x)), n - 1);
    const double u = std::clamp((x - r - 0.2) / (0.96 - 0.2), 0.0, 1.0);
    const double f = u * u * (3 - 2 * u);
    return qint64(std::round(double(L[r]) + double(L[r + 1] - L[r]) * f));
}
} // namespace

qint64 Plan::side_count(const BattlePlan& plan, int side, double t) {
    if (side < 0 || side > 1) return 0;
    return count_at(plan, plan.sides[side].left, t);
}

qint64 Plan::group_count(const BattlePlan& plan, int side, int gi, double t) {
    if (side < 0 || side > 1 || gi < 0 || gi >= int(plan.sides[side].groups.size())) return 0;
    return count_at(plan, plan.sides[side].groups[gi].left, t);
}

} // namespace Battle
