/*
 * Checks the plan that Plan::build makes from a JSON battle report: the time line, the unit
 * groups, the shots and blasts, and the seed that makes them repeatable. A test typically takes a
 * body, built by hand or from Demo::body, runs it through Plan::build and compares the finished
 * plan with numbers worked out beforehand. The helpers that take a plan only read it, and
 * check_invariants gathers the rules that must hold for samples and broken input alike. The tests
 * share no state, so none depends on another having run first. The last slot compares nothing and
 * only prints summaries.
 */
#include "battle_demo.h"
#include "battle_plan.h"
#include "test_support.h"
#include "text_hash.h"

#include <QJsonArray>
#include <cmath>
#include <limits>

using namespace Battle;

namespace {

// The round entries carry just a number and no unit counts, so spreading the 4 lost cruisers over
// the rounds is left to Plan::build. With n = 0 the array is empty while the losses are still
// listed, which is the case where they must not be applied.
QJsonObject body_with_rounds(int n) {
    QJsonArray rounds;
    for (int i = 0; i < n; ++i)
        rounds.append(QJsonObject{{"round", i + 1}});
    QJsonObject report{{"rounds", rounds},
                       {"attacker_start", QJsonObject{{"ships", QJsonObject{{"cruiser", 10}}}}},
                       {"defender_start", QJsonObject{{"ships", QJsonObject{{"cruiser", 10}}}}},
                       {"defender_losses", QJsonObject{{"ships", QJsonObject{{"cruiser", 4}}}}}};
    return QJsonObject{{"report", report}};
}

// The pointer leads into the plan's own group vector, so it is valid only while that plan lives
// unchanged. It is null when the side has no group with this key; the tests below read through it
// at once and therefore must name kinds that the sample really contains.
const Group* group_of(const BattlePlan& plan, int side, const QString& key) {
    for (const Group& g : plan.sides[side].groups)
        if (g.key == key) return &g;
    return nullptr;
}

// QCOMPARE needs the same type on both sides, so the plan's vectors are copied into a QList to be
// compared with a literal QList.
template <typename T> QList<T> list(const std::vector<T>& v) {
    return QList<T>(v.begin(), v.end());
}

// The weight of the models on show, not of the real fleet: 4 visible models of weight 0.7 add 2.8,
// however many real ships they stand for.
double shown_weight(const Side& side) {
    double w = 0;
    for (const Group& g : side.groups)
        w += g.visible * g.def.weight;
    return w;
}

// Without a category every group counts; with one, only groups whose category matches exactly,
// such as "defenses".
int shown_count(const Side& side, const char* category = nullptr) {
    int n = 0;
    for (const Group& g : side.groups)
        if (!category || g.category == QLatin1String(category)) n += g.visible;
    return n;
}

// Whether a side had a unit able to fire in round r (alive at its start plus 0.3 s, armed).
bool has_shooter(const BattlePlan& plan, int side, int r) {
    // The volley count in volleys_are_thinned_to_about_seventy looks at the same moment, 0.3 s
    // into the round. Keep the two offsets equal, or the tests will disagree about who can fire.
    const double at = Plan::round_start(plan, r) + 0.3;
    for (const PlanUnit& u : plan.units) {
        const UnitType& t = plan.sides[u.side].groups[u.group].def;
        if (u.side == side && u.alive_at(at) && t.rate > 0 && weapon_of(t.weapon)) return true;
    }
    return false;
}

// Compares exactly, with != even on times, because a rebuilt plan must repeat the same arithmetic
// and not merely come close. The sizes are checked first so that the loops can index b with a's
// bounds. Names, groups and the time line are not compared, so a new random choice in the plan
// needs its own field here to be covered.
bool same_plan(const BattlePlan& a, const BattlePlan& b) {
    if (a.seed != b.seed || a.units.size() != b.units.size() || a.shots.size() != b.shots.size() ||
        a.blasts.size() != b.blasts.size())
        return false;
    for (std::size_t i = 0; i < a.units.size(); ++i)
        if (a.units[i].death != b.units[i].death || a.units[i].key != b.units[i].key) return false;
    for (std::size_t i = 0; i < a.shots.size(); ++i) {
        const Shot &x = a.shots[i], &y = b.shots[i];
        if (x.t != y.t || x.hit != y.hit || x.from != y.from || x.to != y.to || x.weapon != y.weapon ||
            x.out != y.out || x.seed != y.seed)
            return false;
    }
    for (std::size_t i = 0; i < a.blasts.size(); ++i)
        if (a.blasts[i].t != b.blasts[i].t || a.blasts[i].pick != b.blasts[i].pick) return false;
    return true;
}

// What must hold for any plan, good body or bad.
void check_invariants(const BattlePlan& plan) {
    // A failed QVERIFY or QCOMPARE returns from this function only, and the calling test goes on.
    // A caller that does more work afterwards has to ask QTest::currentTestFailed() itself.
    QVERIFY(plan.rounds >= 0 && plan.rounds <= 6);
    QVERIFY(std::isfinite(plan.total));
    for (int s = 0; s < 2; ++s) {
        const Side& side = plan.sides[s];
        // Counts are stored per round boundary: index 0 is the start and index r the state after
        // round r. A plan of 4 rounds thus has 5 entries, and one without rounds still has its
        // start.
        QCOMPARE(int(side.left.size()), plan.rounds + 1);
        for (const Group& g : side.groups) {
            QVERIFY(g.start >= 1 && g.lost >= 0 && g.lost <= g.start);
            // A group that exists shows at least one model, so a kind whose cap is below 1 is
            // still allowed one; hence the std::max.
            QVERIFY(g.visible >= 1 && g.visible <= std::max(g.def.cap, 1));
            QCOMPARE(int(g.vis_left.size()), plan.rounds + 1);
            for (int r = 1; r <= plan.rounds; ++r) {
                QVERIFY2(g.vis_left[r] <= g.vis_left[r - 1], qPrintable(g.key));
                QVERIFY(g.left[r] <= g.left[r - 1] && g.left[r] >= 0);
                // The units of a group lie side by side in plan.units, from g.first on for
                // g.visible entries. The models marked as dying in round r must equal the drop in
                // the shown count: from 12 to 11 exactly one unit has death_round r.
                int died = 0;
                for (int i = 0; i < g.visible; ++i)
                    died += plan.units[g.first + i].death_round == r;
                QCOMPARE(died, g.vis_left[r - 1] - g.vis_left[r]);
            }
            // Holds only when rounds are played. Without any, the count stays at its start even if
            // the body lists losses, as row "0" of the time line test shows with 10 cruisers left.
            if (plan.rounds > 0) QCOMPARE(g.left.back(), g.start - g.lost);
        }
    }
    const int n_units = int(plan.units.size());
    for (std::size_t i = 0; i < plan.shots.size(); ++i) {
        const Shot& s = plan.shots[i];
        QVERIFY(s.from >= 0 && s.from < n_units && s.to >= 0 && s.to < n_units);
        QVERIFY(plan.units[s.from].side != plan.units[s.to].side);
        QVERIFY(std::isfinite(s.t) && s.seed >= 0 && s.seed < 1);
        // Shots are ordered by the time they are fired, not by the time they hit; equal times are
        // allowed. Weapons with different travel times can therefore hit in another order than the
        // list has.
        if (i > 0) QVERIFY(plan.shots[i - 1].t <= s.t);
        const Weapon* w = weapon_of(s.weapon);
        QVERIFY(w);
        QCOMPARE(s.hit, s.t + w->travel);
        // A killing shot is timed backwards from its victim: it hits when the death sequence
        // starts, which is death minus seq. Its shooter only has to be alive at the moment of
        // firing and may die while the shot is on its way.
        if (s.out == OUT_KILL) {
            const PlanUnit& victim = plan.units[s.to];
            QCOMPARE(s.hit, victim.death - victim.seq);
            QVERIFY(plan.units[s.from].alive_at(s.t));
        } else {
            // For every other outcome both ends must outlive the effect. The shooter has to last
            // for the weapon's duration after firing and the target for the same time after the
            // hit, each with 0.05 s to spare, so that no shot starts from or ends at a unit that
            // is already gone.
            QVERIFY(plan.units[s.from].alive_at(s.t + w->dur + 0.05));
            QVERIFY(plan.units[s.to].alive_at(s.hit + w->dur + 0.05));
        }
    }
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself
// but fills the table for the slot of the same name without the ending, which then runs once per
// row, so the two must be renamed together.
class TestBattlePlan : public QObject {
    Q_OBJECT
private slots:
    void time_line_follows_the_round_count_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("round_dur");
        QTest::addColumn<double>("battle_end");
        QTest::addColumn<double>("total");
        // The rows follow a round length of 9 s, cut so that all rounds together last at most 30
        // s. Three rounds end at 6.5 + 27 = 33.5; four of 7.5 s and six of 5 s both end at 6.5 +
        // 30 = 36.5, and the 7.5 s outro makes 44. Without rounds the 5.5 s intro and 8.5 s outro
        // give 14.
        QTest::newRow("0") << 0 << 0.0 << 5.5 << 14.0;
        QTest::newRow("1") << 1 << 9.0 << 15.5 << 23.0;
        QTest::newRow("2") << 2 << 9.0 << 24.5 << 32.0;
        QTest::newRow("3") << 3 << 9.0 << 33.5 << 41.0;
        QTest::newRow("4") << 4 << 7.5 << 36.5 << 44.0;
        QTest::newRow("5") << 5 << 6.0 << 36.5 << 44.0;
        QTest::newRow("6") << 6 << 5.0 << 36.5 << 44.0;
        QTest::newRow("8 plays 6") << 8 << 5.0 << 36.5 << 44.0;
    }
    void time_line_follows_the_round_count() {
        QFETCH(int, n);
        QFETCH(double, round_dur);
        QFETCH(double, battle_end);
        QFETCH(double, total);
        const BattlePlan plan = Plan::build(body_with_rounds(n));
        const int played = std::min(n, 6);
        QCOMPARE(plan.rounds, played);
        QCOMPARE(plan.round_dur, round_dur);
        QCOMPARE(plan.battle_end, battle_end);
        QCOMPARE(plan.total, total);
        QCOMPARE(plan.intro, n > 0 ? 6.5 : 5.5);
        QCOMPARE(plan.outro, n > 0 ? 7.5 : 8.5);
        // Round numbers run from 1, with 0 for the intro and played + 1 for everything from
        // battle_end on. The end itself already belongs to the outro, while the other probes stay
        // 0.01 s away from a boundary so that rounding cannot tip them over.
        QCOMPARE(Plan::round_at(plan, plan.intro - 0.01), 0);
        QCOMPARE(Plan::round_at(plan, plan.battle_end), played + 1);
        for (int r = 1; r <= played; ++r) {
            QCOMPARE(Plan::round_start(plan, r), plan.intro + (r - 1) * round_dur);
            QCOMPARE(Plan::round_at(plan, Plan::round_start(plan, r) + 0.01), r);
        }
        // All real losses are placed by the last played round.
        const Group& lost = plan.sides[DEF].groups[0];
        // 10 cruisers less the 4 listed as lost leave 6, also when 8 rounds were sent and only 6
        // are played: the losses must not vanish with the cut rounds.
        QCOMPARE(lost.left.back(), played > 0 ? 6 : 10);
        if (played > 0) QCOMPARE(int(lost.left.size()), played + 1);
    }

    void no_rounds_keeps_everyone_alive() {
        const BattlePlan plan = Plan::build(Demo::body("kapitulation"));
        QCOMPARE(plan.rounds, 0);
        QVERIFY(plan.surrendered);
        QVERIFY(plan.shots.empty() && plan.blasts.empty());
        for (const PlanUnit& u : plan.units)
            QCOMPARE(u.death, NEVER);
        // With no rounds the intro lasts 5.5 s and battle_end falls on the same moment, so
        // round_at goes from 0 straight to 1, which here means the outro.
        QCOMPARE(Plan::round_at(plan, 5.49), 0);
        QCOMPARE(Plan::round_at(plan, 5.5), 1);
        // One probe lies far beyond the 14 s total and one inside the intro. Both must give the
        // start count, so side_count has to accept times outside the fighting.
        QCOMPARE(Plan::side_count(plan, ATT, 100.0), plan.sides[ATT].start);
        QCOMPARE(Plan::side_count(plan, DEF, 3.0), qint64(12 + 6 + 10 + 4));
    }

    void small_sample_numbers() {
        const BattlePlan plan = Plan::build(Demo::body("klein"));
        QCOMPARE(group_of(plan, ATT, "light_fighter")->visible, 12);
        QCOMPARE(group_of(plan, ATT, "heavy_fighter")->visible, 6);
        QCOMPARE(group_of(plan, ATT, "small_cargo")->visible, 4);
        QCOMPARE(list(plan.sides[ATT].left), (QList<qint64>{50, 44, 39, 34, 31}));
        const Group* lf = group_of(plan, ATT, "light_fighter");
        QCOMPARE(list(lf->left), (QList<qint64>{40, 35, 30, 26, 23}));
        // The shown models follow the real ones in proportion, rounded: 12 x 35 / 40 = 10.5 gives
        // 11, 12 x 30 / 40 gives 9, 12 x 26 / 40 = 7.8 gives 8 and 12 x 23 / 40 = 6.9 gives 7.
        QCOMPARE(list(lf->vis_left), (QList<int>{12, 11, 9, 8, 7}));
        // The side count eases between rounds: still the start at 10 %, the next count at 96 %.
        QCOMPARE(Plan::side_count(plan, ATT, plan.intro + 0.1 * plan.round_dur), qint64(50));
        QCOMPARE(Plan::side_count(plan, ATT, plan.intro + 0.96 * plan.round_dur), qint64(44));
        // group_count wants the group's index within its side, which the pointer difference yields
        // because lf points into that same vector.
        QCOMPARE(Plan::group_count(plan, ATT, lf - plan.sides[ATT].groups.data(), plan.total), qint64(23));
        QCOMPARE(plan.seed, qint64(48151623));
        QCOMPARE(plan.attacker, QString("Velmar"));
        QCOMPARE(plan.winner, QString("attacker"));
    }

    void large_sample_fits_the_budget() {
        const BattlePlan plan = Plan::build(Demo::body("gross"));
        const Side& att = plan.sides[ATT];
        QCOMPARE(int(att.groups.size()), 11);
        QCOMPARE(shown_count(att), 38);
        // The weight is a sum of many products of doubles, so it is compared with a tolerance and
        // not exactly.
        QVERIFY(std::abs(shown_weight(att) - 23.8) < 1e-9);
        QCOMPARE(group_of(plan, ATT, "large_cargo")->visible, 1);
        QCOMPARE(group_of(plan, ATT, "recycler")->visible, 1);
        const Side& def = plan.sides[DEF];
        QCOMPARE(int(def.groups.size()), 18);
        QCOMPARE(shown_count(def), 40);
        QCOMPARE(shown_count(def, "defenses"), 19);
        // Display order: role, then length (longest first), then key.
        QCOMPARE(att.groups.front().key, QString("mothership"));
        QCOMPARE(att.groups[1].key, QString("destroyer"));
        QCOMPARE(att.groups.back().key, QString("recycler"));
    }

    void equal_scores_take_from_the_later_group() {
        // Nine unknown ship kinds of 4 models weigh 25.2: two reductions bring it to 23.8, and on
        // equal scores the later group in display order (key order here) gives the model up.
        QJsonObject ships;
        // Each kind comes out at 4 models of weight 0.7, so 36 models weigh 25.2 and 34 weigh
        // 23.8. One reduction alone would leave 24.5, which is still too much. kind_9 gives up the
        // first model, and as it then no longer ties with the rest, the second comes from kind_8.
        for (int i = 1; i <= 9; ++i)
            ships.insert(QString("kind_%1").arg(i), 10);
        const QJsonObject report{{"attacker_start", QJsonObject{{"ships", ships}}}};
        const BattlePlan plan = Plan::build(QJsonObject{{"report", report}});
        QList<int> visible;
        for (const Group& g : plan.sides[ATT].groups)
            visible << g.visible;
        QCOMPARE(visible, (QList<int>{4, 4, 4, 4, 4, 4, 4, 3, 3}));
        QCOMPARE(plan.sides[ATT].groups.back().key, QString("kind_9"));
        QCOMPARE(plan.sides[ATT].groups.back().def.name, QString("Kind 9"));
    }

    void defaults_for_unknown_kinds_and_absent_fields() {
        // The second argument of unit_def matters only for a kind it does not know: star_hammer
        // turns from a ship of the line into a turret. A known kind keeps its own role, so
        // light_laser stays a defense even when false is passed. The display name of an unknown
        // kind is made from its key.
        const UnitType ship = unit_def("star_hammer");
        QCOMPARE(ship.name, QString("Star Hammer"));
        QCOMPARE(ship.len, 14.0);
        QCOMPARE(ship.role, QString("line"));
        QCOMPARE(ship.weapon, QString("bolt"));
        QCOMPARE(ship.rate, 2);
        QCOMPARE(ship.cap, 4);
        QCOMPARE(ship.fallback, (QStringList{"cruiser", "large_cargo", "small_cargo"}));
        const UnitType turret = unit_def("star_hammer", true);
        QCOMPARE(turret.len, 5.5);
        QCOMPARE(turret.role, QString("defense"));
        QCOMPARE(turret.weapon, QString("beam"));
        QCOMPARE(turret.fallback, (QStringList{"light_laser", "rocket_launcher"}));
        const UnitType known = unit_def("light_laser", false);
        QCOMPARE(known.name, QString::fromUtf8("Leichtes Lasergeschütz"));
        QCOMPARE(known.role, QString("defense"));
        QCOMPARE(unit_def("mothership").alt, QString("plasma"));
        QCOMPARE(unit_def("bomber").likes, QString("defense"));

        // An empty body must still give a complete plan with default names, a draw and zero
        // counts, so that readers need no special case for a report that did not arrive.
        const BattlePlan plan = Plan::build(QJsonObject());
        QCOMPARE(plan.attacker, QString("Angreifer"));
        QCOMPARE(plan.defender, QString("Verteidiger"));
        QCOMPARE(plan.winner, QString("draw"));
        QCOMPARE(plan.rounds, 0);
        QCOMPARE(plan.wave, qint64(0));
        QVERIFY(!plan.surrendered && plan.coords.isEmpty() && plan.loot.isEmpty() && plan.debris.isEmpty());
        QVERIFY(plan.units.empty() && plan.shots.empty());
        QCOMPARE(plan.sides[ATT].start, qint64(0));
        QCOMPARE(plan.sides[DEF].name, QString("Verteidiger"));
        QCOMPARE(Plan::side_count(plan, DEF, 9.0), qint64(0));
    }

    void a_big_unknown_ship_breaks_up_before_it_explodes() {
        // The defender's only ship is gone after the single round, by the side count as well as by
        // the empty remain record. It is the last unit because the defender's units follow the
        // attacker's, which is what units.back() and the index in the loop rely on.
        QJsonArray rounds{QJsonObject{{"defender_units_left", 0}}};
        const QJsonObject report{{"rounds", rounds},
                                 {"seed", 5},
                                 {"attacker_start", QJsonObject{{"ships", QJsonObject{{"cruiser", 2}}}}},
                                 {"defender_start", QJsonObject{{"ships", QJsonObject{{"star_hammer", 1}}}}},
                                 {"defender_remain", QJsonObject{{"ships", QJsonObject()}}}};
        const BattlePlan plan = Plan::build(QJsonObject{{"report", report}});
        const PlanUnit& victim = plan.units.back();
        QCOMPARE(victim.key, QString("star_hammer"));
        QCOMPARE(victim.seq, DEATH_SEQUENCE);
        QCOMPARE(victim.death_round, 1);
        int kills = 0;
        for (const Shot& s : plan.shots) {
            if (s.to != int(plan.units.size()) - 1) continue;
            if (s.out == OUT_KILL) {
                ++kills;
                // The hit comes 1.15 s before the death, the length of DEATH_SEQUENCE, so the ship
                // has time to break up before it explodes.
                QCOMPARE(s.hit, victim.death - 1.15);
            } else {
                // Ordinary hits must be over before the break-up begins, with more than 0.05 s to
                // spare, so that none lands on a ship that is already falling apart.
                QVERIFY(s.hit + 0.05 < victim.death - victim.seq);
            }
        }
        QCOMPARE(kills, 1);
        check_invariants(plan);
    }

    void blasts_stand_for_unshown_losses() {
        // 100 light fighters show 12; the side's counts after each round give the real losses.
        auto plan_with = [](const QList<int>& left) {
            QJsonArray rounds;
            for (int l : left)
                rounds.append(QJsonObject{{"attacker_units_left", l}});
            const QJsonObject report{
                {"rounds", rounds},
                {"attacker_start", QJsonObject{{"ships", QJsonObject{{"light_fighter", 100}}}}},
                {"attacker_remain", QJsonObject{{"ships", QJsonObject{{"light_fighter", left.back()}}}}},
                {"defender_start", QJsonObject{{"ships", QJsonObject{{"cruiser", 3}}}}}};
            return Plan::build(QJsonObject{{"report", report}});
        };
        // 2 lost moves no shown model (12 x 98 / 100 rounds to 12): one blast, as 2 x 12 < 100.
        const BattlePlan one = plan_with({98, 98});
        QCOMPARE(list(one.sides[ATT].groups[0].vis_left), (QList<int>{12, 12, 12}));
        QCOMPARE(int(one.blasts.size()), 1);
        QCOMPARE(one.blasts[0].side, ATT);
        // The blast falls between 25 % and 92 % of the round. Two rounds last 9 s each after a 6.5
        // s intro, so that is from 8.75 s to 14.78 s.
        QVERIFY(one.blasts[0].t >= one.intro + 0.25 * one.round_dur);
        QVERIFY(one.blasts[0].t <= one.intro + 0.92 * one.round_dur);
        // Down to 12 real (one shown), then 11 more lost behind that last model: 11 x 12 >= 100.
        const BattlePlan two = plan_with({12, 1});
        // 12 x 12 / 100 = 1.44 rounds to 1, and 12 x 1 / 100 would round to 0, but a group with a
        // real ship left keeps one model. The 11 losses of round 2 thus move no model and get two
        // blasts, while round 1 has shown deaths and gets none.
        QCOMPARE(list(two.sides[ATT].groups[0].vis_left), (QList<int>{12, 1, 1}));
        QCOMPARE(int(two.blasts.size()), 2);
        QVERIFY(two.blasts[0].t >= Plan::round_start(two, 2));
        // A wiped-out group gets none.
        const BattlePlan none = plan_with({0});
        QCOMPARE(list(none.sides[ATT].groups[0].vis_left), (QList<int>{12, 0}));
        QVERIFY(none.blasts.empty());
    }

    void invariants_hold_for_every_sample_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : Demo::NAMES)
            QTest::newRow(name) << QString(name);
    }
    void invariants_hold_for_every_sample() {
        QFETCH(QString, name);
        const QJsonObject body = Demo::body(name);
        const BattlePlan plan = Plan::build(body);
        check_invariants(plan);
        // Without this return the checks below would run on a plan already known to be wrong and
        // bury the first failure under others.
        if (QTest::currentTestFailed()) return;
        // Each shown death has its killing shot, unless the enemy had no shooter that round.
        int missing = 0;
        for (int i = 0; i < int(plan.units.size()); ++i) {
            const PlanUnit& u = plan.units[i];
            if (u.death_round == 0) continue;
            int kills = 0;
            for (const Shot& s : plan.shots)
                kills += s.to == i && s.out == OUT_KILL;
            QVERIFY(kills <= 1);
            // A death without a shooter on the other side must have no killing shot at all; with a
            // shooter it needs exactly one. Missing ones are counted over the whole plan, so a
            // failure reports how many there are and not just the first.
            if (has_shooter(plan, 1 - u.side, u.death_round))
                missing += kills == 0;
            else
                QCOMPARE(kills, 0);
        }
        QCOMPARE(missing, 0);
        // Built again, and with the seed zero or absent: the same plan every time.
        QVERIFY(same_plan(plan, Plan::build(body)));
        // Both start as copies of the body and get only their report replaced. Seed 0 counts as no
        // seed, so zero and absent must lead to the same seed derived from the content, which in
        // turn is never stored as 0 here.
        QJsonObject zero = body, absent = body;
        QJsonObject report = body["report"].toObject();
        report["seed"] = 0;
        zero["report"] = report;
        report.remove("seed");
        absent["report"] = report;
        const BattlePlan z = Plan::build(zero);
        QVERIFY(z.seed != 0);
        QVERIFY(same_plan(z, Plan::build(zero)));
        QVERIFY(same_plan(z, Plan::build(absent)));
        QCOMPARE(z.seed, Plan::seed_of(absent));
    }

    void bad_bodies_give_defaults_data() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<QJsonObject>("report");
        QTest::addColumn<qint64>("attacker_start");
        QTest::addColumn<int>("rounds");
        // The 5 light fighters are a fixed part that must survive whatever happens to the cruiser
        // count. A total of 5 therefore means that the cruisers were dropped, and 8 that 3 of them
        // were read.
        auto ships = [](const QJsonValue& count) {
            return QJsonObject{{"ships", QJsonObject{{"cruiser", count}, {"light_fighter", 5}}}};
        };
        QTest::newRow("report no record") << QJsonObject{{"x", 1}} << qint64(0) << 0;
        QTest::newRow("rounds a record")
            << QJsonObject{{"rounds", QJsonObject{{"a", 1}}}, {"attacker_start", ships(3)}} << qint64(8) << 0;
        QTest::newRow("round entries no records")
            << QJsonObject{{"rounds", QJsonArray{1, "x", QJsonValue::Null}}, {"attacker_start", ships(3)}}
            << qint64(8) << 3;
        QTest::newRow("count NaN") << QJsonObject{{"attacker_start", ships(nan)}} << qint64(5) << 0;
        // Infinity and 1e300 are both held at 10^12, to which the 5 fighters are added. NaN,
        // negative numbers and text drop the kind instead, and 2.9 is cut to 2, giving 7.
        QTest::newRow("count inf") << QJsonObject{{"attacker_start", ships(inf)}} << qint64(1000000000005)
                                   << 0;
        QTest::newRow("count -inf") << QJsonObject{{"attacker_start", ships(-inf)}} << qint64(5) << 0;
        QTest::newRow("count 1e300") << QJsonObject{{"attacker_start", ships(1e300)}} << qint64(1000000000005)
                                     << 0;
        QTest::newRow("count negative") << QJsonObject{{"attacker_start", ships(-4)}} << qint64(5) << 0;
        QTest::newRow("count text") << QJsonObject{{"attacker_start", ships("12")}} << qint64(5) << 0;
        QTest::newRow("count real") << QJsonObject{{"attacker_start", ships(2.9)}} << qint64(7) << 0;
        QTest::newRow("start no record") << QJsonObject{{"attacker_start", "ships"}} << qint64(0) << 0;
        QTest::newRow("ships a list")
            << QJsonObject{{"attacker_start", QJsonObject{{"ships", QJsonArray{1, 2}}}}} << qint64(0) << 0;
        QTest::newRow("losses beyond start")
            << QJsonObject{{"rounds", QJsonArray{QJsonObject{{"attacker_units_left", -50}}}},
                           {"attacker_start", ships(3)},
                           {"attacker_losses", QJsonObject{{"ships", QJsonObject{{"cruiser", 1e300}}}}}}
            << qint64(8) << 1;
        QTest::newRow("remain beyond start")
            << QJsonObject{{"rounds", QJsonArray{QJsonObject{{"attacker_units_left", inf}}}},
                           {"attacker_start", ships(3)},
                           {"attacker_remain", QJsonObject{{"ships", QJsonObject{{"cruiser", 99}}}}}}
            << qint64(8) << 1;
        QJsonArray many;
        // Nine rounds go in but six are played, and the units left fall from 8 to 0 along the way.
        // The firepower and shield values are unusable on purpose, to show that they do not spoil
        // the absorb shares or the times.
        for (int i = 0; i < 9; ++i)
            many.append(QJsonObject{{"attacker_units_left", 8 - i},
                                    {"attacker_firepower", nan},
                                    {"defender_shields_absorbed", 1e300}});
        QTest::newRow("nine rounds, wild numbers")
            << QJsonObject{{"rounds", many},
                           {"attacker_start", ships(3)},
                           {"seed", nan},
                           {"wave", -inf},
                           {"defender_start", QJsonObject{{"defenses", QJsonObject{{"plasma_turret", 2}}}}}}
            << qint64(8) << 6;
        QTest::newRow("seed and wave huge")
            << QJsonObject{{"rounds", QJsonArray{QJsonObject()}},
                           {"attacker_start", ships(3)},
                           {"seed", 1e300},
                           {"wave", 1e300},
                           {"defender_start", QJsonObject{{"ships", QJsonObject{{"cruiser", 2}}}}}}
            << qint64(8) << 1;
        QTest::newRow("seed negative")
            << QJsonObject{{"rounds", QJsonArray{QJsonObject()}},
                           {"attacker_start", ships(3)},
                           {"seed", -77.9},
                           {"wave", -3},
                           {"defender_start", QJsonObject{{"ships", QJsonObject{{"cruiser", 2}}}}}}
            << qint64(8) << 1;
    }
    void bad_bodies_give_defaults() {
        QFETCH(QJsonObject, report);
        QFETCH(qint64, attacker_start);
        QFETCH(int, rounds);
        // The attacker is a number and the coords are text, so both have the wrong type. They must
        // fall back to the default name and to an empty value rather than be converted.
        const QJsonObject body{{"report", report}, {"attacker", 12}, {"coords", "1:2:3"}};
        const BattlePlan plan = Plan::build(body);
        QCOMPARE(plan.attacker, QString("Angreifer"));
        QVERIFY(plan.coords.isEmpty());
        QCOMPARE(plan.sides[ATT].start, attacker_start);
        QCOMPARE(plan.rounds, rounds);
        QVERIFY(plan.wave >= 0 && plan.wave <= 2147483647);
        // The absorb shares stay between 0.12 and 0.88 whatever the numbers in the report are,
        // including NaN firepower and shields of 1e300.
        for (const auto& side : plan.absorb)
            for (double p : side)
                QVERIFY(p >= 0.12 && p <= 0.88);
        check_invariants(plan);
        QVERIFY(same_plan(plan, Plan::build(body)));
    }

    void seeds_and_waves_are_clamped_whole_numbers() {
        auto build = [](const QJsonValue& seed, const QJsonValue& wave) {
            return Plan::build(QJsonObject{{"report", QJsonObject{{"seed", seed}, {"wave", wave}}}});
        };
        // Fractions are cut towards zero: -77.9 gives -77, where rounding down would give -78. A
        // seed may be negative but a wave may not, so -2.5 becomes 0. The upper limit of 9.2e18
        // lies just below the largest qint64, which keeps the conversion from double in range.
        QCOMPARE(build(-77.9, 4.8).seed, qint64(-77));
        QCOMPARE(build(-77.9, 4.8).wave, qint64(4));
        QCOMPARE(build(1, -2.5).wave, qint64(0));
        QCOMPARE(build(1e300, 1e300).seed, qint64(9.2e18));
        QCOMPARE(build(1e300, 1e300).wave, qint64(2147483647));
        QCOMPARE(build(0, -3).wave, qint64(0));
        // NaN counts as no seed. The fallback hashes only the names and the start record, so this
        // body, which has neither, gets the same seed as an empty one although its wave is set.
        QCOMPARE(build(std::numeric_limits<double>::quiet_NaN(), 1).seed, Plan::seed_of(QJsonObject()));
    }

    void the_fallback_seed_hashes_names_and_the_sorted_start_record() {
        QJsonObject ships_ab, ships_ba;
        ships_ab.insert("cruiser", 3);
        ships_ab.insert("bomber", 2);
        ships_ba.insert("bomber", 2);
        ships_ba.insert("cruiser", 3);
        auto body = [](const QJsonObject& ships, const QString& attacker) {
            return QJsonObject{{"attacker", attacker},
                               {"defender", "Ysolt"},
                               {"report", QJsonObject{{"attacker_start", QJsonObject{{"ships", ships}}}}}};
        };
        const qint64 seed = Plan::seed_of(body(ships_ab, "Velmar"));
        // The text is attacker, defender and the start record as compact JSON with sorted keys,
        // joined by bars. Any change to this form, even a space, gives reports without a seed a
        // different battle.
        QCOMPARE(seed,
                 qint64(text_hash(QStringLiteral("Velmar|Ysolt|{\"ships\":{\"bomber\":2,\"cruiser\":3}}"))));
        QCOMPARE(Plan::seed_of(body(ships_ba, "Velmar")), seed);
        QVERIFY(Plan::seed_of(body(ships_ab, "Marek")) != seed);
        // Absent names enter the hash as empty text, not as the default names that the plan shows,
        // and an absent start record as {}.
        QCOMPARE(Plan::seed_of(QJsonObject()), qint64(text_hash(QStringLiteral("||{}"))));
    }

    void volleys_are_thinned_to_about_seventy() {
        const BattlePlan plan = Plan::build(Demo::body("gross"));
        for (int r = 1; r <= plan.rounds; ++r) {
            const double t0 = Plan::round_start(plan, r);
            for (int side = 0; side < 2; ++side) {
                int volleys = 0, ordinary = 0;
                for (const PlanUnit& u : plan.units) {
                    const UnitType& t = plan.sides[u.side].groups[u.group].def;
                    // Adds up what would be fired without thinning: one volley per unit of rate
                    // for those alive at 0.3 s. Two units of rate 2 count as 4.
                    if (u.side == side && u.alive_at(t0 + 0.3) && weapon_of(t.weapon)) volleys += t.rate;
                }
                // Killing shots are left out because they belong to the deaths and come on top of
                // the thinned volleys. The window includes its start but not its end, so a shot on
                // the boundary counts for one round only.
                for (const Shot& s : plan.shots)
                    if (plan.units[s.from].side == side && s.out != OUT_KILL && s.t >= t0 &&
                        s.t < t0 + plan.round_dur)
                        ++ordinary;
                if (volleys <= 70) continue; // nothing thinned: every volley or its drop is exact
                const QString where =
                    QString("round %1 side %2: %3 of %4").arg(r).arg(side).arg(ordinary).arg(volleys);
                QVERIFY2(ordinary > 45 && ordinary < 90, qPrintable(where));
            }
        }
    }

    void the_bomber_prefers_turrets() {
        const BattlePlan plan = Plan::build(Demo::body("gross"));
        int bomber = 0, bomber_at_turrets = 0, cruiser = 0, cruiser_at_turrets = 0;
        for (const Shot& s : plan.shots) {
            // A killing shot goes to a unit already picked to die, so it says nothing about what
            // the shooter prefers.
            if (s.out == OUT_KILL) continue;
            const bool at_turret = is_platform_role(plan.units[s.to].role);
            if (plan.units[s.from].key == u"bomber") {
                ++bomber;
                bomber_at_turrets += at_turret;
            } else if (plan.units[s.from].key == u"cruiser") {
                ++cruiser;
                cruiser_at_turrets += at_turret;
            }
        }
        // Each share needs more than 10 shots behind it, which also rules out a division by zero
        // below. The cruiser serves as the yardstick, and the bomber must exceed its share of
        // turret hits by more than 0.2.
        QVERIFY(bomber > 10 && cruiser > 10);
        const double b = double(bomber_at_turrets) / bomber, c = double(cruiser_at_turrets) / cruiser;
        QVERIFY2(b > c + 0.2, qPrintable(QString("bomber %1, cruiser %2").arg(b).arg(c)));
    }

    // Not a check: the plan of each sample, to read against the documented numbers.
    void print_plan_summaries() {
        for (const char* name : Demo::NAMES) {
            const BattlePlan plan = Plan::build(Demo::body(name));
            QStringList out;
            out << QString("== %1: %2 rounds of %3 s, total %4 s, seed %5, %6 blasts")
                       .arg(name)
                       .arg(plan.rounds)
                       .arg(plan.round_dur)
                       .arg(plan.total)
                       .arg(plan.seed)
                       .arg(plan.blasts.size());
            for (int side = 0; side < 2; ++side) {
                const Side& s = plan.sides[side];
                QStringList lefts;
                for (qint64 l : s.left)
                    lefts << QString::number(l);
                out << QString("  side %1 %2: start %3, left %4, shown %5 (weight %6)")
                           .arg(side)
                           .arg(s.name)
                           .arg(s.start)
                           .arg(lefts.join(' '))
                           .arg(shown_count(s))
                           .arg(shown_weight(s), 0, 'f', 2);
                for (const Group& g : s.groups) {
                    QStringList vis;
                    for (int v : g.vis_left)
                        vis << QString::number(v);
                    QStringList real;
                    for (qint64 v : g.left)
                        real << QString::number(v);
                    out << QString("    %1 %2/%3 lost %4: real %5 | shown %6")
                               .arg(g.key, -18)
                               .arg(g.visible)
                               .arg(g.start)
                               .arg(g.lost)
                               .arg(real.join(' '), vis.join(' '));
                }
                QStringList per_round;
                for (int r = 1; r <= plan.rounds; ++r) {
                    const double t0 = Plan::round_start(plan, r);
                    int shots = 0, kills = 0, deaths = 0;
                    for (const Shot& sh : plan.shots) {
                        if (plan.units[sh.from].side != side) continue;
                        // A kill is booked to the round in which its victim dies, an ordinary shot
                        // to the round in which it is fired. The kills are those scored by this
                        // side, while deaths counts its own losses.
                        if (sh.out == OUT_KILL)
                            kills += plan.units[sh.to].death_round == r;
                        else
                            shots += sh.t >= t0 && sh.t < t0 + plan.round_dur;
                    }
                    for (const PlanUnit& u : plan.units)
                        deaths += u.side == side && u.death_round == r;
                    per_round << QString("r%1 %2 shots + %3 kills, %4 lost")
                                     .arg(r)
                                     .arg(shots)
                                     .arg(kills)
                                     .arg(deaths);
                }
                if (!per_round.isEmpty()) out << "    " + per_round.join("; ");
            }
            // noquote keeps the line breaks; otherwise the string would be printed in quotes with
            // each break escaped.
            qInfo().noquote() << out.join('\n');
        }
    }
};

ORBANEL_TEST_MAIN(TestBattlePlan)
#include "test_battle_plan.moc"
