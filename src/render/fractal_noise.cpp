/*
 * Builds a shuffled table from a seed, hashes lattice corners through it to pick gradients, and
 * sums those gradients into 2D or 4D simplex noise. `image` drives this: it adds octaves for each
 * pixel into a float field, stretches the field to 0..1, then writes it as grey or turns its
 * slopes into normals. The table is filled in the constructor and only read afterwards, so one
 * seed gives one pattern.
 */
#include "fractal_noise.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace {
const float GRAD3[12][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1, 0}, {-1, 0},
                            {1, 0}, {-1, 0}, {0, 1},  {0, -1},  {0, 1}, {0, -1}};
const float GRAD4[32][4] = {{0, 1, 1, 1},    {0, 1, 1, -1},  {0, 1, -1, 1},   {0, 1, -1, -1},  {0, -1, 1, 1},
                            {0, -1, 1, -1},  {0, -1, -1, 1}, {0, -1, -1, -1}, {1, 0, 1, 1},    {1, 0, 1, -1},
                            {1, 0, -1, 1},   {1, 0, -1, -1}, {-1, 0, 1, 1},   {-1, 0, 1, -1},  {-1, 0, -1, 1},
                            {-1, 0, -1, -1}, {1, 1, 0, 1},   {1, 1, 0, -1},   {1, -1, 0, 1},   {1, -1, 0, -1},
                            {-1, 1, 0, 1},   {-1, 1, 0, -1}, {-1, -1, 0, 1},  {-1, -1, 0, -1}, {1, 1, 1, 0},
                            {1, 1, -1, 0},   {1, -1, 1, 0},  {1, -1, -1, 0},  {-1, 1, 1, 0},   {-1, 1, -1, 0},
                            {-1, -1, 1, 0},  {-1, -1, -1, 0}};

int fast_floor(float x) {
    // The cast cuts towards zero, so a negative value needs one step down: -0.3 casts to 0 and
    // becomes -1.
    return x >= 0 ? int(x) : int(x) - 1;
}
} // namespace

FractalNoise::FractalNoise(quint32 seed) {
    std::vector<int> p(256);
    std::iota(p.begin(), p.end(), 0);
    std::mt19937 random(seed);
    // Fisher-Yates shuffle. Taking the remainder of the raw mt19937 output keeps the order the
    // same on every platform, which std::shuffle does not promise.
    for (int i = 255; i > 0; --i)
        std::swap(p[size_t(i)], p[size_t(random() % quint32(i + 1))]);
    // The table is stored twice so that nested lookups need no wrapping: the largest index is 255
    // + 1 + 255 = 511.
    for (int i = 0; i < 512; ++i)
        _perm[i] = static_cast<unsigned char>(p[size_t(i & 255)]);
}

float FractalNoise::simplex2(float xin, float yin) const {
    const float F2 = 0.5f * (std::sqrt(3.0f) - 1.0f), G2 = (3.0f - std::sqrt(3.0f)) / 6.0f;
    // Skews the plane so that its triangles become halves of unit squares; flooring then finds the
    // square, and G2 undoes the skew for the offsets.
    const float s = (xin + yin) * F2;
    const int i = fast_floor(xin + s), j = fast_floor(yin + s);
    const float t = float(i + j) * G2;
    const float x0 = xin - (float(i) - t), y0 = yin - (float(j) - t);
    // Chooses the triangle of the square. For (0.5, 0.2) the cell is (0, 0) and x0 > y0, so the
    // middle corner is (1, 0); otherwise it is (0, 1).
    const int i1 = x0 > y0 ? 1 : 0, j1 = x0 > y0 ? 0 : 1;
    const float x1 = x0 - float(i1) + G2, y1 = y0 - float(j1) + G2;
    const float x2 = x0 - 1.0f + 2.0f * G2, y2 = y0 - 1.0f + 2.0f * G2;
    const int ii = i & 255, jj = j & 255;
    float n = 0;
    auto corner = [&](float x, float y, int g) {
        // Falls to zero at a squared distance of 0.5, so a corner fades out smoothly instead of
        // leaving a visible edge.
        float t0 = 0.5f - x * x - y * y;
        if (t0 < 0) return 0.0f;
        t0 *= t0;
        return t0 * t0 * (GRAD3[g][0] * x + GRAD3[g][1] * y);
    };
    n += corner(x0, y0, _perm[ii + _perm[jj]] % 12);
    n += corner(x1, y1, _perm[ii + i1 + _perm[jj + j1]] % 12);
    n += corner(x2, y2, _perm[ii + 1 + _perm[jj + 1]] % 12);
    // Scales the small corner sum to roughly -1..1.
    return 70.0f * n;
}

float FractalNoise::simplex4(float x, float y, float z, float w) const {
    const float F4 = (std::sqrt(5.0f) - 1.0f) / 4.0f, G4 = (5.0f - std::sqrt(5.0f)) / 20.0f;
    const float s = (x + y + z + w) * F4;
    const int i = fast_floor(x + s), j = fast_floor(y + s), k = fast_floor(z + s), l = fast_floor(w + s);
    const float t = float(i + j + k + l) * G4;
    const float x0 = x - (float(i) - t), y0 = y - (float(j) - t), z0 = z - (float(k) - t),
                w0 = w - (float(l) - t);
    // Rank the coordinates to find the simplex.
    int rx = 0, ry = 0, rz = 0, rw = 0;
    (x0 > y0 ? rx : ry)++;
    (x0 > z0 ? rx : rz)++;
    (x0 > w0 ? rx : rw)++;
    (y0 > z0 ? ry : rz)++;
    (y0 > w0 ? ry : rw)++;
    (z0 > w0 ? rz : rw)++;
    // Each row is the offset of one middle corner, stepping along the largest coordinate first.
    // Offsets 0.4, 0.1, 0.3, 0.2 rank 3, 0, 2, 1 and give (1,0,0,0), (1,0,1,0), (1,0,1,1).
    const int c[3][4] = {{rx >= 3, ry >= 3, rz >= 3, rw >= 3},
                         {rx >= 2, ry >= 2, rz >= 2, rw >= 2},
                         {rx >= 1, ry >= 1, rz >= 1, rw >= 1}};
    const int ii = i & 255, jj = j & 255, kk = k & 255, ll = l & 255;
    auto corner = [&](float dx, float dy, float dz, float dw, int a, int b, int cc, int d) {
        float t0 = 0.6f - dx * dx - dy * dy - dz * dz - dw * dw;
        if (t0 < 0) return 0.0f;
        // Hashes one axis at a time from w inwards; the remainder must match the 32 rows of GRAD4.
        const int g = _perm[ii + a + _perm[jj + b + _perm[kk + cc + _perm[ll + d]]]] % 32;
        t0 *= t0;
        return t0 * t0 * (GRAD4[g][0] * dx + GRAD4[g][1] * dy + GRAD4[g][2] * dz + GRAD4[g][3] * dw);
    };
    float n = corner(x0, y0, z0, w0, 0, 0, 0, 0);
    for (int m = 0; m < 3; ++m) {
        // Each step along the lattice adds one more G4 of unskewing to all four coordinates.
        const float o = float(m + 1) * G4;
        n += corner(x0 - float(c[m][0]) + o, y0 - float(c[m][1]) + o, z0 - float(c[m][2]) + o,
                    w0 - float(c[m][3]) + o, c[m][0], c[m][1], c[m][2], c[m][3]);
    }
    n += corner(x0 - 1.0f + 4.0f * G4, y0 - 1.0f + 4.0f * G4, z0 - 1.0f + 4.0f * G4, w0 - 1.0f + 4.0f * G4, 1,
                1, 1, 1);
    return 27.0f * n;
}

QImage FractalNoise::image(const NoiseParams& p) {
    const int w = std::max(p.width, 1), h = std::max(p.height, 1);
    const FractalNoise noise(p.seed);
    std::vector<float> field(size_t(w) * size_t(h));
    const float tau = 6.28318530718f;
    // Radii of the two circles that x and y run around. The circumference equals size times
    // frequency, so seamless noise keeps the same detail per pixel: 512 pixels at 0.01 give 5.12
    // units around.
    const float rx = float(w) * p.frequency / tau, ry = float(h) * p.frequency / tau;
    for (int y = 0; y < h; ++y) {
        const float ay = tau * float(y) / float(h);
        const float cy = std::cos(ay), sy = std::sin(ay);
        for (int x = 0; x < w; ++x) {
            float sum = 0, amplitude = 1, scale = 1;
            const float ax = tau * float(x) / float(w);
            const float cx = std::cos(ax), sx = std::sin(ax);
            for (int o = 0; o < std::max(p.octaves, 1); ++o) {
                // An octave scales the radius and not the angle, so every circle still closes and
                // the picture wraps for any lacunarity.
                const float n =
                    p.seamless
                        ? noise.simplex4(rx * cx * scale, rx * sx * scale, ry * cy * scale, ry * sy * scale)
                        : noise.simplex2(float(x) * p.frequency * scale, float(y) * p.frequency * scale);
                sum += n * amplitude;
                amplitude *= p.gain;
                scale *= p.lacunarity;
            }
            field[size_t(y) * size_t(w) + size_t(x)] = sum;
        }
    }
    const auto [lo, hi] = std::minmax_element(field.begin(), field.end());
    // The lower limit avoids dividing by zero: a flat field, such as a 1 x 1 picture, becomes 0
    // throughout.
    const float low = *lo, range = std::max(*hi - *lo, 1e-6f);
    for (float& v : field)
        v = (v - low) / range;

    if (!p.normal_map) {
        QImage out(w, h, QImage::Format_Grayscale8);
        for (int y = 0; y < h; ++y) {
            uchar* row = out.scanLine(y);
            for (int x = 0; x < w; ++x)
                row[x] = uchar(std::lround(field[size_t(y) * size_t(w) + size_t(x)] * 255.0f));
        }
        return out;
    }
    QImage out(w, h, QImage::Format_RGBA8888);
    auto at = [&](int x, int y) {
        // Wraps neighbours past an edge to the opposite side, also for negative indexes: -1
        // becomes w - 1.
        x = ((x % w) + w) % w;
        y = ((y % h) + h) % h;
        return field[size_t(y) * size_t(w) + size_t(x)];
    };
    for (int y = 0; y < h; ++y) {
        uchar* row = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // Central difference across two pixels, hence the half. A rise of 0.25 between the
            // neighbours at strength 8 gives a slope of 1.
            const float dx = (at(x + 1, y) - at(x - 1, y)) * 0.5f * p.bump_strength;
            const float dy = (at(x, y + 1) - at(x, y - 1)) * 0.5f * p.bump_strength;
            const float len = std::sqrt(dx * dx + dy * dy + 1.0f);
            const float n[3] = {-dx / len, -dy / len, 1.0f / len};
            // Maps -1..1 to 0..255. Flat ground is stored as (128, 128, 255); a slope of 1 in x
            // gives (37, 128, 218).
            for (int c = 0; c < 3; ++c)
                row[x * 4 + c] = uchar(std::lround((n[c] * 0.5f + 0.5f) * 255.0f));
            row[x * 4 + 3] = 255;
        }
    }
    return out;
}
