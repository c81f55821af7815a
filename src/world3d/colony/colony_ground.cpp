/*
 * Computes terrain heights from a repeating noise image and bakes two square texel grids that
 * describe roads and rings. A height mixes two samples of the image, is shaped by the distance
 * from the origin and then goes through the water, if one is set. The bakes don't use the image:
 * they share the ROAD_TEX grid over ROAD_EXTENT, visit a box of texels around each road or ring
 * and keep the nearest ones.
 */
#include "colony_ground.h"

#include "colony_layout.h"
#include "colony_math.h"
#include "colony_water.h"

#include <algorithm>
#include <cmath>

// Values sit at texel centres, hence the shift by half a texel. With width 256, u = 0 gives x =
// -0.5, so fx0 is -1, fx is 0.5 and columns 255 and 0 blend equally, which hides the seam.
double HeightImage::sample(QVector2D uv) const {
    if (is_empty()) return 0.0;
    auto wrap01 = [](double v) { return v - std::floor(v); };
    const double x = wrap01(uv.x()) * width - 0.5;
    const double y = wrap01(uv.y()) * height - 0.5;
    const double fx0 = std::floor(x), fy0 = std::floor(y);
    const double fx = x - fx0, fy = y - fy0;
    // The % operator keeps the sign of a negative index, so adding n is what turns -1 into n - 1.
    auto wrap = [](int i, int n) { return ((i % n) + n) % n; };
    const int x0 = wrap(int(fx0), width), x1 = wrap(int(fx0) + 1, width);
    const int y0 = wrap(int(fy0), height), y1 = wrap(int(fy0) + 1, height);
    auto at = [&](int ix, int iy) { return texels[size_t(iy) * width + ix] / 255.0; };
    const double top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
    const double bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
    return top + (bottom - top) * fy;
}

double ColonyGround::base_height(QVector2D p) const {
    if (_image.is_empty()) return 0.0;
    const QVector2D u = p / float(Colony::WORLD_SIZE) + QVector2D(0.5f, 0.5f);
    // The weights add up to 1, so h stays within 0..1. The second sample runs through the picture
    // 3.1 times as fast and adds finer detail.
    const double h = 0.75 * _image.sample(u) + 0.25 * _image.sample(3.1f * u + QVector2D(0.37f, 0.37f));
    const double d = p.length();
    const double flat =
        Colony::smoothstep(Colony::PLATEAU_RADIUS, Colony::PLATEAU_RADIUS + Colony::PLATEAU_FADE, d);
    const double rim = Colony::smoothstep(Colony::RIM_INNER, Colony::RIM_OUTER, d);
    // Noise below 0.42 pushes the ground under zero. The rim term only raises it: where rim is 1
    // it adds between 14.3 (h = 0) and 40.3 (h = 1).
    return (h - 0.42) * Colony::HEIGHT_SCALE * flat + rim * rim * 26.0 * (0.55 + h);
}

double ColonyGround::height_at(QVector2D p) const {
    // Returns before the water is asked, so without an image there is no carving either.
    if (_image.is_empty()) return 0.0;
    const double base = base_height(p);
    return _water ? _water->ground(base, p) : base;
}

std::vector<float> bake_road_map(const std::vector<RoadSegment>& roads, const std::vector<RoadRing>& rings) {
    constexpr int N = Colony::ROAD_TEX;
    constexpr double S = 2.0 * Colony::ROAD_EXTENT / N;
    constexpr double REACH = 4.0;
    std::vector<float> map(size_t(N) * N * 2, 0.0f);
    for (size_t i = 0; i < size_t(N) * N; ++i)
        map[i * 2] = 99.0f;
    auto texel = [&](double w) {
        return std::clamp(int(std::floor((w + Colony::ROAD_EXTENT) / S)), 0, N - 1);
    };
    auto texel_end = [&](double w) {
        return std::clamp(int(std::floor((w + Colony::ROAD_EXTENT) / S)) + 1, 0, N - 1);
    };
    auto centre = [&](int i) { return (i + 0.5) * S - Colony::ROAD_EXTENT; };
    auto store = [&](int i, int j, double d, double along) {
        float* t = &map[(size_t(j) * N + i) * 2];
        if (d < t[0]) {
            t[0] = float(d);
            t[1] = float(along);
        }
    };
    for (const RoadSegment& road : roads) {
        const QVector2D a = road.a, b = road.b;
        const QVector2D ab = b - a;
        const double len2 = ab.lengthSquared();
        // The box only limits the work. Texels in it get their real distance, so corners can hold
        // more than REACH.
        const int i0 = texel(std::min(a.x(), b.x()) - REACH), i1 = texel_end(std::max(a.x(), b.x()) + REACH);
        const int j0 = texel(std::min(a.y(), b.y()) - REACH), j1 = texel_end(std::max(a.y(), b.y()) + REACH);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const double px = centre(i), pz = centre(j);
                // Clamping t makes the distance run to the nearer end beyond the segment. The
                // lower bound on len2 avoids dividing by zero when a equals b; t is then 0 and d
                // is the distance to a.
                const double t = std::clamp(
                    ((px - a.x()) * ab.x() + (pz - a.y()) * ab.y()) / std::max(len2, 0.0001), 0.0, 1.0);
                const double d = std::hypot(px - (a.x() + ab.x() * t), pz - (a.y() + ab.y() * t));
                store(i, j, d, t * std::sqrt(len2));
            }
    }
    for (const RoadRing& ring : rings) {
        const QVector2D c = ring.centre;
        const double r = ring.radius;
        const int i0 = texel(c.x() - r - REACH), i1 = texel_end(c.x() + r + REACH);
        const int j0 = texel(c.y() - r - REACH), j1 = texel_end(c.y() + r + REACH);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                // The box covers the ring's inside too, so a texel at its centre is offered a
                // distance of about r.
                const double dx = centre(i) - c.x(), dz = centre(j) - c.y();
                const double d = std::abs(std::hypot(dx, dz) - r);
                double angle = std::atan2(dz, dx);
                // Moves the angle to 0..2π so the position along the ring runs from 0 to its
                // circumference: -π/2 becomes 3π/2.
                if (angle < 0) angle += 2.0 * M_PI;
                store(i, j, d, angle * r);
            }
    }
    return map;
}

std::vector<RoadRing> colony_rings() {
    std::vector<RoadRing> rings;
    for (int s = 0; s < Colony::SLOT_COUNT; ++s)
        rings.push_back({Colony::SLOTS[s].pos, Colony::slot_radius(s)});
    return rings;
}

std::vector<float> bake_colony_road_map() {
    std::vector<RoadSegment> roads;
    for (const auto& road : Colony::ROADS)
        roads.push_back({Colony::SLOTS[road[0]].pos, Colony::SLOTS[road[1]].pos});
    return bake_road_map(roads, colony_rings());
}

std::vector<float> bake_ring_map(const std::vector<RoadRing>& rings) {
    constexpr int N = Colony::ROAD_TEX;
    constexpr double S = 2.0 * Colony::ROAD_EXTENT / N;
    // A texel's points lie within half its diagonal of its centre.
    const double reach = RING_MARK_REACH + S * std::sqrt(0.5);
    std::vector<float> map(size_t(N) * N * 2, 0.0f);
    // Distances belonging to the numbers in map, needed only during the bake. They start at 0, not
    // at a large value, so a place counts as free by its number in map, never by its distance.
    std::vector<double> nearest(size_t(N) * N * 2, 0.0);
    auto texel = [&](double w) { return std::clamp(int(std::floor((w + Colony::ROAD_EXTENT) / S)), 0, N - 1); };
    auto centre = [&](int i) { return (i + 0.5) * S - Colony::ROAD_EXTENT; };
    for (size_t k = 0; k < rings.size(); ++k) {
        const QVector2D c = rings[k].centre;
        const double r = rings[k].radius;
        const int i0 = texel(c.x() - r - reach), i1 = texel(c.x() + r + reach);
        const int j0 = texel(c.y() - r - reach), j1 = texel(c.y() + r + reach);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const double d = std::abs(std::hypot(centre(i) - c.x(), centre(j) - c.y()) - r);
                // Drops the box's corners, the ring's inside and edge texels that clamping brought
                // in.
                if (d > reach) continue;
                const size_t t = (size_t(j) * N + size_t(i)) * 2;
                const float number = float(k + 1);
                // A nearer ring pushes the first down to second place and the old second out. With
                // ring 1 at 1.0 and ring 2 at 0.4 the texel ends as (2, 1). On a tie the earlier
                // ring stays ahead.
                if (map[t] == 0.0f || d < nearest[t]) {
                    map[t + 1] = map[t];
                    nearest[t + 1] = nearest[t];
                    map[t] = number;
                    nearest[t] = d;
                } else if (map[t + 1] == 0.0f || d < nearest[t + 1]) {
                    map[t + 1] = number;
                    nearest[t + 1] = d;
                }
            }
    }
    return map;
}
