/*
 * Builds the starting scene for a plan: formation reaches from the view's shape, two facing side
 * frames and one unit per plan record, in the same order.
 */
#include "battle_scene.h"

#include <algorithm>
#include <cmath>

namespace Battle {

BattleScene BattleScene::for_plan(const BattlePlan& plan, double aspect) {
    BattleScene s;
    s.plan = &plan;
    s.rng.reseed(std::uint64_t(plan.seed != 0 ? plan.seed : 1));
    // Tall views get narrow, high formations; wide views broad, flat ones.
    s.aspect = std::isfinite(aspect) && aspect > 0 ? aspect : 1.0;
    // An aspect of 1.0 gives k = 0.5, so front 20, zmax 25.5 and ymax 16.5.
    const double k = std::clamp((s.aspect - 0.5) / 1.0, 0.0, 1.0);
    s.front = 17 + 6 * k;
    s.zmax = 19 + 13 * k;
    s.ymax = 20 - 7 * k;
    for (int side = 0; side < 2; ++side) {
        const QVector3D forward(side == ATT ? 1.0f : -1.0f, 0, 0);
        // The cross product keeps both frames right-handed, so the defender's lateral axis points
        // opposite to the attacker's.
        s.side_basis[side] = {forward, UP, QVector3D::crossProduct(forward, UP)};
        s.side_origin[side] = -forward * float(s.front);
    }
    s.units.reserve(plan.units.size());
    for (std::size_t i = 0; i < plan.units.size(); ++i) {
        const PlanUnit& r = plan.units[i];
        BattleUnit u;
        u.index = int(i);
        u.side = r.side;
        u.group = r.group;
        u.key = r.key;
        u.role = r.role;
        u.weapon = plan.sides[r.side].groups[r.group].def.weapon;
        u.length = r.len;
        u.death = r.death;
        u.seq = r.seq;
        u.ph = s.rng.u();
        s.units.push_back(std::move(u));
    }
    return s;
}

} // namespace Battle
