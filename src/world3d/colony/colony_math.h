#pragma once
// Small scalar helpers shared by the colony's plain parts.
#include <algorithm>

namespace Colony {

inline double lerp(double a, double b, double k) {
    return a + (b - a) * k;
}

// t² (3 − 2t) of t = clamp((x − e0) / (e1 − e0), 0, 1).
inline double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Smooth minimum: min(a, b) when they differ by k or more, a rounded join otherwise.
inline double smin(double a, double b, double k) {
    const double h = std::clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
    return b + (a - b) * h - k * h * (1.0 - h);
}

} // namespace Colony
