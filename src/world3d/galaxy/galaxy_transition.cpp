/*
 * Turns a transition's kind and fraction into camera and flash values, without keeping state.
 * `CUT` splits the run: the flash rises to 1 before it and fades after it, so the scene switch
 * happens at full flash.
 */
#include "galaxy_transition.h"

#include <algorithm>
#include <cmath>

namespace galaxy_transition {
namespace {
double smoothstep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
} // namespace

double duration_of(const QString& kind) {
    return kind == "in" ? TRANS_IN : kind == "out" ? TRANS_OUT : TRANS_HOP;
}

Pose pose_at(const QString& kind, double u, const Start& start, const QVector3D& star, double fit,
             double map_dist) {
    u = std::clamp(u, 0.0, 1.0);
    Pose p;
    if (u < CUT) {
        const double k = u / CUT;
        p.flash = smoothstep(0.45, 1, k);
        if (kind == "in") {
            const double x = std::min(1.6 * k, 1.0);
            p.target = start.target + (star - start.target) * float(x * x * (3 - 2 * x));
            // Shrinks by a growing factor and reaches 1.4 at the cut: from 30, k = 0.5 gives 30 *
            // (1.4 / 30)^0.25, about 13.9.
            p.dist = start.dist * std::pow(1.4 / std::max(start.dist, 1e-6), k * k);
        } else {
            p.dist = start.dist * lerp(1, kind == "out" ? 2.3 : 1.5, k * k);
        }
        return p;
    }
    const double k = (u - CUT) / (1 - CUT);
    const double e = 1 - std::pow(1 - k, 3);
    p.flash = 1 - smoothstep(0, 0.62, k);
    if (kind == "out") {
        p.dist = lerp(2.0, map_dist, e);
    } else {
        p.dist = fit * lerp(kind == "in" ? 2.4 : 1.5, 1, e);
        p.yaw = start.yaw + (1 - e) * 0.5;
    }
    return p;
}
} // namespace galaxy_transition
