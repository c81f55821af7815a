#pragma once
// Star colours of the universe and the integer hash every 3D world uses for seeded variety: the
// colour class of a system number, how much hotter a star is than the neutral one, and the light
// tint it casts. Everything follows from the system number alone, so one system looks the same
// on the galaxy map, in its system scene and in its colonies. Static and pure; any thread.
#include <QVector4D>
#include <cstdint>

class StarLook {
public:
    // Red, green, blue in 0..1, alpha 1.
    static constexpr QVector4D ORANGE{1.0f, 0.66f, 0.36f, 1.0f};
    static constexpr QVector4D YELLOW{1.0f, 0.86f, 0.58f, 1.0f};
    static constexpr QVector4D WHITE{0.86f, 0.92f, 1.0f, 1.0f};
    static constexpr QVector4D BLUE{0.6f, 0.76f, 1.0f, 1.0f};
    // The neutral star: heat 0, tint white.
    static constexpr QVector4D REFERENCE = YELLOW;

    // A value in [0, 1) for `n` in stream `salt`; the same for the same arguments everywhere.
    static double hash01(int64_t n, int64_t salt);
    static QVector4D color(int64_t system);
    // Blue minus red against the reference; negative for cooler stars.
    static double heat(const QVector4D& star);
    // The light tint relative to the reference with luma 1; `soften` (0..1) pulls both colours
    // toward white first.
    static QVector4D tint(const QVector4D& star, double soften);
};
