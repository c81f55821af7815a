/*
 * Derives a star's colour class and light tint from a seeded hash. `color` cuts one hash value
 * into bands, while `heat` and `tint` measure a colour against `REFERENCE`.
 */
#include "star_look.h"

#include <algorithm>

double StarLook::hash01(int64_t n, int64_t salt) {
    // Unsigned arithmetic wraps where the signed form would overflow; the low 31 bits agree.
    constexpr uint64_t LOW31 = 2147483647u;
    uint64_t x = (uint64_t(n) * 73856093u + uint64_t(salt) * 19349663u) & LOW31;
    x = ((x ^ (x >> 13)) * 1274126177u) & LOW31;
    x = ((x ^ (x >> 16)) * 668265263u) & LOW31;
    x = x ^ (x >> 15);
    // Keeping 24 bits and dividing by 2^24 makes the largest result 16777215/16777216, still below
    // 1.
    return double(x & 16777215u) / 16777216.0;
}

QVector4D StarLook::color(int64_t system) {
    const double c = hash01(system, 7);
    // The bands take 34, 30, 22 and 14 percent of the range; a value of exactly 0.64 is already
    // WHITE.
    if (c < 0.34) return ORANGE;
    if (c < 0.64) return YELLOW;
    if (c < 0.86) return WHITE;
    return BLUE;
}

double StarLook::heat(const QVector4D& star) {
    return (double(star.z()) - double(star.x())) - (double(REFERENCE.z()) - double(REFERENCE.x()));
}

QVector4D StarLook::tint(const QVector4D& star, double soften) {
    const double k = std::clamp(soften, 0.0, 1.0);
    double t[3];
    for (int i = 0; i < 3; ++i) {
        const double s = double(star[i]) + (1.0 - double(star[i])) * k;
        const double r = double(REFERENCE[i]) + (1.0 - double(REFERENCE[i])) * k;
        t[i] = s / r;
    }
    // Dividing by luma keeps the tint from changing brightness, only hue.
    const double luma = 0.2126 * t[0] + 0.7152 * t[1] + 0.0722 * t[2];
    return QVector4D(float(t[0] / luma), float(t[1] / luma), float(t[2] / luma), 1.0f);
}
