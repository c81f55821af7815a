/*
 * Fills a plan with timed deaths, blasts and shots. Deaths come first, taken from the falling
 * counts of shown models; the shots then rely on them to leave out dead shooters and targets and
 * to place each killing shot. Both passes walk sides, groups and rounds in a fixed order, and
 * since they share one generator, that order is part of the result.
 */
#include "battle_schedule.h"

#include <algorithm>
#include <cmath>

namespace Battle {

namespace {

double lerp(double a, double b, double k) {
    return a + (b - a) * k;
}

const UnitType& type_of(const BattlePlan& plan, const PlanUnit& u) {
    return plan.sides[u.side].groups[u.group].def;
}

// Per unit what the shot schedule reads often, looked up once.
struct Armament {
    const UnitType* type;
    const Weapon* primary;
    const Weapon* alt;
    bool platform;
};

// Each living enemy draws a random score whose ceiling grows with its length: 1.35 at length 26,
// 0.45 at 2.6. `arms` must run parallel to plan.units. Returns -1 when nobody is alive at `at`.
int pick_target(const BattlePlan& plan, const std::vector<Armament>& arms, int enemy, bool likes_defense,
                double at, SeededRandom& rng) {
    int best = -1;
    double best_score = -1;
    for (int i = 0; i < int(plan.units.size()); ++i) {
        const PlanUnit& c = plan.units[i];
        if (c.side != enemy || !c.alive_at(at)) continue;
        double score = (0.35 + c.len / 26.0) * rng.u();
        if (likes_defense && arms[i].platform) score *= 3.0;
        if (score > best_score) {
            best_score = score;
            best = i;
        }
    }
    return best;
}

} // namespace

void schedule_deaths(BattlePlan& plan, SeededRandom& rng) {
    std::vector<double> times;
    for (int side = 0; side < 2; ++side) {
        for (int gi = 0; gi < int(plan.sides[side].groups.size()); ++gi) {
            const Group& g = plan.sides[side].groups[gi];
            const bool big = g.def.len >= BIG_LENGTH;
            const double s = big ? 0.34 : 0.22;
            for (int r = 1; r <= plan.rounds; ++r) {
                const double t0 = Plan::round_start(plan, r);
                const int dying = g.vis_left[r - 1] - g.vis_left[r];
                times.clear();
                for (int i = 0; i < dying; ++i) {
                    // Each death gets its own slice of the round, so times ascend without
                    // bunching. Two deaths fall in 0.075 to 0.425 and 0.575 to 0.925 of the usable
                    // span.
                    const double slot = (i + rng.u(0.15, 0.85)) / dying;
                    times.push_back(t0 + plan.round_dur * lerp(s, 0.95, slot));
                }
                // The highest-numbered living models go first; model 0 is always the last.
                for (int i = 0; i < dying; ++i) {
                    // With 5 models falling to 3, numbers 4 and 3 die, in that order.
                    PlanUnit& u = plan.units[g.first + g.vis_left[r - 1] - 1 - i];
                    u.death = times[i];
                    u.death_round = r;
                    u.seq = big ? DEATH_SEQUENCE : 0.0;
                }
                const qint64 real = g.left[r - 1] - g.left[r];
                // Real losses that cost no shown model appear as blasts instead.
                if (real > 0 && dying == 0 && g.vis_left[r] > 0) {
                    // One blast if the losses are less than one model stands for, otherwise two.
                    // With 100 units shown as 5 models, a model stands for 20: 9 lost give one
                    // blast, 24 give two.
                    const int count = double(real) * g.visible < double(g.start) ? 1 : 2;
                    for (int b = 0; b < count; ++b) {
                        Blast blast;
                        blast.t = t0 + plan.round_dur * rng.u(0.25, 0.92);
                        blast.pick = rng.u32();
                        blast.side = side;
                        blast.group = gi;
                        plan.blasts.push_back(blast);
                    }
                }
            }
        }
    }
}

void schedule_shots(BattlePlan& plan, SeededRandom& rng) {
    // The type pointers refer into the plan's groups, so the groups must not change while shots
    // are being added.
    std::vector<Armament> arms;
    arms.reserve(plan.units.size());
    for (const PlanUnit& u : plan.units) {
        const UnitType& t = type_of(plan, u);
        arms.push_back({&t, weapon_of(t.weapon), t.alt.isEmpty() ? nullptr : weapon_of(t.alt),
                        is_platform_role(t.role)});
    }
    std::vector<int> shooters;
    for (int r = 1; r <= plan.rounds; ++r) {
        const double t0 = Plan::round_start(plan, r);
        for (int side = 0; side < 2; ++side) {
            const int enemy = 1 - side;
            shooters.clear();
            int volleys = 0;
            for (int i = 0; i < int(plan.units.size()); ++i) {
                const PlanUnit& u = plan.units[i];
                if (u.side != side || !u.alive_at(t0 + 0.3)) continue;
                // Every shooter has a primary weapon from here on, which the code below
                // dereferences unchecked.
                if (arms[i].type->rate <= 0 || !arms[i].primary) continue;
                shooters.push_back(i);
                volleys += arms[i].type->rate;
            }
            // Also skips the killing shots, whose random pick takes a modulo by the number of
            // shooters.
            if (shooters.empty()) continue;
            // The chance for each volley to be fired. It thins the round to about the maximum on
            // average, not to an exact number.
            const double keep = std::min(1.0, double(MAX_SHOTS_PER_ROUND) / std::max(volleys, 1));
            const double p = plan.absorb[enemy][r - 1];

            for (const int from : shooters) {
                const Armament& arm = arms[from];
                const PlanUnit& shooter = plan.units[from];
                const bool likes_defense = arm.type->likes == u"defense";
                for (int v = 0; v < arm.type->rate; ++v) {
                    if (rng.u() > keep) continue;
                    const Weapon* weapon = arm.primary;
                    if (arm.alt && rng.u() < 0.35) weapon = arm.alt;
                    Shot shot;
                    shot.t = t0 + plan.round_dur * rng.u(0.06, 0.93);
                    shot.hit = shot.t + weapon->travel;
                    // The shooter has to outlast the weapon's burn; otherwise the volley is
                    // dropped, not moved.
                    if (!shooter.alive_at(shot.t + weapon->dur + 0.05)) continue;
                    // The target must still be alive after the impact, so an ordinary shot never
                    // hits a unit that is already dying.
                    const int to =
                        pick_target(plan, arms, enemy, likes_defense, shot.hit + weapon->dur + 0.05, rng);
                    if (to < 0) continue;
                    shot.from = from;
                    shot.to = to;
                    shot.weapon = QLatin1String(weapon->key);
                    shot.out = rng.u() < p ? OUT_SHIELD : OUT_HULL;
                    shot.seed = rng.u();
                    plan.shots.push_back(std::move(shot));
                }
            }

            // Every shown model of the enemy that dies this round gets its killing shot.
            const std::size_t n_shooters = shooters.size();
            for (int vi = 0; vi < int(plan.units.size()); ++vi) {
                const PlanUnit& victim = plan.units[vi];
                if (victim.side != enemy || victim.death_round != r) continue;
                // The killing shot lands when the death sequence begins, which for big units is
                // before the final explosion.
                const double hit = victim.death - victim.seq;
                int from = shooters[rng.u32() % n_shooters];
                // Up to six draws look for a living shooter. A small victim accepts the first one;
                // a big one holds out for a long ship or a defense, and failing that keeps the
                // last living candidate.
                for (int attempt = 0; attempt < 6; ++attempt) {
                    const int candidate = shooters[rng.u32() % n_shooters];
                    if (!plan.units[candidate].alive_at(hit + arms[candidate].primary->dur)) continue;
                    from = candidate;
                    if (victim.len < BIG_LENGTH || plan.units[candidate].len >= 12.0 ||
                        arms[candidate].type->role == u"defense")
                        break;
                }
                const Weapon* weapon = arms[from].primary;
                // The first pick was made without a check and may be dead by now. In that case the
                // victim still dies on time, just without this shot.
                if (!plan.units[from].alive_at(hit - weapon->travel)) continue;
                Shot shot;
                shot.t = hit - weapon->travel;
                shot.hit = hit;
                shot.from = from;
                shot.to = vi;
                shot.weapon = QLatin1String(weapon->key);
                shot.out = OUT_KILL;
                shot.seed = rng.u();
                plan.shots.push_back(std::move(shot));
            }
        }
    }
    // Shots were added by round and side, with killing shots last. The stable sort keeps that
    // order for equal times.
    std::stable_sort(plan.shots.begin(), plan.shots.end(),
                     [](const Shot& a, const Shot& b) { return a.t < b.t; });
}

} // namespace Battle
