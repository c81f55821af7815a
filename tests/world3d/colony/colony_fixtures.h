#pragma once
// Fake noise sources for the colony's plain parts.
#include "colony_ground.h"

#include <cmath>

// A height picture of one value everywhere.
inline HeightImage flat_height_image(std::uint8_t value, int size = 64) {
    return HeightImage{size, size, std::vector<std::uint8_t>(size_t(size) * size, value)};
}

// A seamless picture: a product of sines with whole periods, so it wraps exactly.
inline HeightImage wavy_height_image(int size = 128) {
    HeightImage image{size, size, std::vector<std::uint8_t>(size_t(size) * size)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double v =
                0.5 + 0.35 * std::sin(2 * M_PI * 3 * x / size) * std::cos(2 * M_PI * 2 * y / size);
            image.texels[size_t(y) * size + x] = std::uint8_t(std::lround(v * 255));
        }
    return image;
}
