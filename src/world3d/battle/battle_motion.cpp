/*
 * Computes where units stand as a pure function of the replay clock. A side's shared movement is
 * worked out first, then combined with each unit's home, phase and loop in side space, and the
 * side's frame carries the result into the world last. Poses derive their own fleet state instead
 * of reading the one stored in the scene, so the two update calls don't depend on each other's
 * order.
 */
#include "battle_motion.h"

#include "battle_look.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Battle {

namespace {
constexpr double PI = std::numbers::pi;

double finite_or_zero(double t) {
    return std::isfinite(t) ? t : 0.0;
}
} // namespace

FleetState fleet_state(const BattlePlan& plan, int side, double t) {
    t = finite_or_zero(t);
    const double intro = plan.intro, end = plan.battle_end;
    const double after = std::max(t - end, 0.0);
    FleetState f;
    // Engagement rises around the end of the approach and fades after the battle. With intro 6.5
    // it grows from 5.7 s to 7.9 s; without rounds it stays 0 and no fighter leaves its place.
    if (plan.rounds > 0)
        f.engage = smoothstep(intro - 0.8, intro + 1.4, t) * (1 - smoothstep(end - 0.3, end + 2.0, t));
    if (side == ATT) {
        const double k = std::clamp(t / intro, 0.0, 1.0);
        // Cubic ease-out: halfway through the intro e is already 0.875, so an eighth of APPROACH
        // is left to cover.
        const double e = 1 - std::pow(1 - k, 3);
        f.off = -APPROACH * (1 - e);
        f.thrust = lerp(1.9, 0.8, e);
        // Without rounds battle_end equals intro, which would give smoothstep two equal edges.
        if (end > intro) f.off += 4 * smoothstep(intro, end, t);
        if (plan.winner == u"attacker") {
            const double go = std::max(after - (plan.surrendered ? 2.4 : 1.0), 0.0);
            f.off += 26 * (1 - std::exp(-0.35 * go));
            f.thrust += 0.5 * smoothstep(0, 1, go) * std::exp(-0.3 * go);
        } else if (plan.winner == u"draw") {
            f.turn = smoothstep(0.6, 3.4, after);
            const double run = std::max(after - 2.4, 0.0);
            f.away = 9 * run * run;
            f.thrust += 1.3 * smoothstep(2.0, 3.5, after);
        }
    } else {
        f.off = end > intro ? 3 * smoothstep(intro, end, t) : 0.0;
        if (plan.surrendered) {
            f.turn = 0.62 * smoothstep(1.2, 4.2, after);
            const double run = std::max(after - 2.6, 0.0);
            f.away = 16 * (1 - std::exp(-0.4 * run));
            f.thrust = lerp(0.75, 0.35, smoothstep(1.0, 4.0, after));
        }
    }
    return f;
}

QVector3D loop_offset(const BattleUnit& u, double intro, double s) {
    const double phi = 2 * PI * (s - intro) / u.loop_t + u.loop_ph;
    // The forward part runs between 0 and loop_reach, so a fighter never swings behind its home.
    // The sideways part has twice the frequency.
    return QVector3D(float(u.loop_reach * (0.5 - 0.5 * std::cos(phi))), 0, 0) +
           u.loop_dir * float(u.loop_r * std::sin(phi)) +
           u.loop_perp * float(1.3 * std::sin(2 * phi + 5 * u.ph));
}

Xform unit_xform(const BattleScene& scene, const BattleUnit& u, double t) {
    if (u.fixed || !scene.plan) return u.xf;
    t = finite_or_zero(t);
    const BattlePlan& plan = *scene.plan;
    const FleetState f = fleet_state(plan, u.side, t);
    QVector3D p = u.home + QVector3D(float(f.off), float(0.35 * std::sin(0.55 * t + 2 * PI * u.ph)), 0);
    Basis o = SHIP_BASIS;
    if (u.is_fighter() && u.loop_reach > 0 && f.engage > 0.001) {
        const QVector3D now = loop_offset(u, plan.intro, t);
        p += now * float(f.engage);
        const QVector3D v = loop_offset(u, plan.intro, t + 0.06) - now;
        if (v.lengthSquared() > 0.000001f) {
            // Blends from straight ahead to the flight direction, complete at engage 0.625.
            // Opposite directions can cancel out halfway, hence the length check before
            // normalizing.
            const QVector3D d =
                lerp(QVector3D(1, 0, 0), v.normalized(), std::clamp(1.6 * f.engage, 0.0, 1.0));
            if (d.lengthSquared() > 0.0001f) {
                const QVector3D dn = d.normalized();
                const double phi = 2 * PI * (t - plan.intro) / u.loop_t + u.loop_ph;
                QVector3D up = unit_or(UP - u.loop_dir * float(0.9 * f.engage * std::sin(phi)), UP);
                // Basis::looking needs an up vector that isn't parallel to the heading, so
                // near-vertical flight falls back to another axis.
                if (std::abs(QVector3D::dotProduct(dn, up)) > 0.98f)
                    up = std::abs(QVector3D::dotProduct(dn, UP)) > 0.98f ? QVector3D(0, 0, 1) : UP;
                o = Basis::looking(dn, up);
            }
        }
    } else {
        o = o * Basis::rotation({0, 0, 1}, 0.03 * std::sin(0.4 * t + 9 * u.ph));
    }
    if (f.turn > 0) {
        // The phase staggers the turn: at turn 0.5, phase 0 has reached 0.625 and phase 1 only
        // 0.375. At turn 1 both are clamped to a full half-turn.
        const double own = std::clamp(1.25 * f.turn - 0.25 * u.ph, 0.0, 1.0);
        const Basis turn = Basis::rotation(UP, (u.ph > 0.5 ? 1 : -1) * own * PI);
        o = turn * o;
        p += (turn * QVector3D(1, 0, 0)) * float(f.away * (0.8 + 0.4 * u.ph));
    }
    const Basis& sb = scene.side_basis[u.side];
    return {sb * o, scene.side_origin[u.side] + sb * p};
}

void update_fleet(BattleScene& scene) {
    if (!scene.plan) return;
    for (int side = 0; side < 2; ++side)
        scene.fleet[side] = fleet_state(*scene.plan, side, scene.time);
}

void update_units(BattleScene& scene, double dt) {
    for (BattleUnit& u : scene.units) {
        if (!u.alive || u.fixed) continue;
        Xform x = unit_xform(scene, u, scene.time);
        if (u.dying) {
            // Counts from the start of the death sequence, not from the final explosion.
            const double since = std::max(finite_or_zero(scene.time) - (u.death - u.seq), 0.0);
            const double sign = u.ph > 0.5 ? 1 : -1;
            x.basis =
                x.basis * Basis::rotation(QVector3D(0.3f, 0.1f, 1.0f).normalized(), sign * 0.28 * since);
            x.origin -= QVector3D(0, float(1.6 * since * since), 0);
        }
        // Must run before u.xf is overwritten, since it still holds the previous position. A zero
        // or non-finite dt keeps the old velocity.
        if (dt > 0 && std::isfinite(dt)) u.vel = (x.origin - u.xf.origin) / float(dt);
        u.xf = x;
    }
}

} // namespace Battle
