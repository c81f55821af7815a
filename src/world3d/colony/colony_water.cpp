/*
 * Builds the water outline once in `bake` and answers height and shore questions from it
 * afterwards. `bake` merges lake ellipses and a sampled river curve into one signed distance,
 * disturbs it with noise, then pushes it back from slots, roads and the border. `sdf` reads the
 * stored grid, `ground` feeds that distance to `carve`, and `shore_point` walks along it. Before
 * baking, `sdf` reports dry land and `ground` returns heights unchanged.
 */
#include "colony_water.h"

#include "colony_math.h"

#include <QString>
#include <cmath>
#include <limits>

using Colony::smin;
using Colony::smoothstep;

namespace {
// Clamping t makes points beyond an end measure to that end. The lower bound on the squared length
// avoids dividing by zero; a segment of no length acts as the point a.
double segment_distance(QVector2D p, QVector2D a, QVector2D b, double* t_out = nullptr) {
    const QVector2D v = b - a;
    const double t = std::clamp(
        double(QVector2D::dotProduct(p - a, v)) / std::max(double(v.lengthSquared()), 0.0001), 0.0, 1.0);
    if (t_out) *t_out = t;
    return (p - (a + v * float(t))).length();
}
} // namespace

// `shore_point` starts from the centre of the first ellipse, so the order matters.
const std::vector<ColonyWater::Ellipse>& ColonyWater::lake_parts() {
    static const std::vector<Ellipse> parts{
        {{47.5f, -37.0f}, {10.5f, 7.2f}, -18.0},
        {{54.5f, -45.5f}, {6.6f, 5.2f}, 24.0},
    };
    return parts;
}

// Runs from inside the second lake ellipse outward; the river is widest at the first point and
// tapers out at the last.
const std::vector<QVector2D>& ColonyWater::river() {
    static const std::vector<QVector2D> points{
        {57.5f, -48.5f}, {62.5f, -50.0f}, {66.0f, -55.0f}, {71.5f, -56.0f}, {75.0f, -61.5f},
        {81.0f, -62.5f}, {84.5f, -68.5f}, {90.5f, -69.5f}, {94.0f, -76.0f}, {97.5f, -80.5f},
    };
    return points;
}

// Rows are filled by position in the order of Look's fields. The first row doubles as the fallback
// of `look_for`, so class_m has to stay in front.
const std::vector<ColonyWater::Look>& ColonyWater::looks() {
    static const std::vector<Look> rows{
        {"class_m",
         {0.07f, 0.36f, 0.38f},
         {0.008f, 0.055f, 0.105f},
         {0.78f, 0.92f, 0.96f},
         {0.2f, 0.34f, 0.52f},
         {0.004f, 0.03f, 0.042f},
         {0.2f, 0.19f, 0.16f},
         0.8,
         0.0,
         0.07},
        {"savanna",
         {0.22f, 0.4f, 0.3f},
         {0.02f, 0.09f, 0.09f},
         {0.86f, 0.88f, 0.76f},
         {0.42f, 0.38f, 0.34f},
         {0.006f, 0.024f, 0.018f},
         {0.34f, 0.24f, 0.13f},
         0.9,
         0.0,
         0.08},
        {"jungle",
         {0.06f, 0.4f, 0.24f},
         {0.008f, 0.07f, 0.05f},
         {0.74f, 0.92f, 0.82f},
         {0.22f, 0.4f, 0.36f},
         {0.004f, 0.036f, 0.022f},
         {0.1f, 0.11f, 0.06f},
         1.0,
         0.0,
         0.06},
        {"ocean",
         {0.12f, 0.66f, 0.62f},
         {0.01f, 0.17f, 0.32f},
         {0.94f, 0.99f, 1.0f},
         {0.3f, 0.56f, 0.66f},
         {0.006f, 0.05f, 0.06f},
         {0.8f, 0.74f, 0.58f},
         0.35,
         0.0,
         0.05},
        {"autumn",
         {0.1f, 0.28f, 0.32f},
         {0.012f, 0.045f, 0.085f},
         {0.88f, 0.86f, 0.9f},
         {0.4f, 0.3f, 0.46f},
         {0.004f, 0.022f, 0.034f},
         {0.22f, 0.14f, 0.1f},
         0.9,
         0.0,
         0.06},
        {"steppe",
         {0.26f, 0.4f, 0.42f},
         {0.03f, 0.1f, 0.14f},
         {0.9f, 0.92f, 0.9f},
         {0.38f, 0.42f, 0.48f},
         {0.006f, 0.022f, 0.028f},
         {0.52f, 0.49f, 0.4f},
         0.25,
         0.0,
         0.09},
        {"ice",
         {0.52f, 0.68f, 0.8f},
         {0.13f, 0.27f, 0.42f},
         {0.86f, 0.92f, 0.98f},
         {0.45f, 0.62f, 0.85f},
         {0.02f, 0.045f, 0.065f},
         {0.52f, 0.58f, 0.66f},
         0.0,
         1.0,
         0.2},
        {"tundra",
         {0.3f, 0.44f, 0.56f},
         {0.05f, 0.13f, 0.24f},
         {0.84f, 0.9f, 0.97f},
         {0.4f, 0.52f, 0.7f},
         {0.01f, 0.026f, 0.04f},
         {0.36f, 0.4f, 0.46f},
         0.0,
         1.0,
         0.16},
        {"methane",
         {0.34f, 0.27f, 0.62f},
         {0.05f, 0.03f, 0.18f},
         {0.86f, 0.82f, 0.99f},
         {0.46f, 0.38f, 0.78f},
         {0.02f, 0.014f, 0.055f},
         {0.48f, 0.44f, 0.62f},
         0.0,
         0.0,
         0.04},
        {"volcanic",
         {0.16f, 0.3f, 0.2f},
         {0.012f, 0.05f, 0.05f},
         {0.72f, 0.76f, 0.58f},
         {0.36f, 0.22f, 0.16f},
         {0.008f, 0.06f, 0.05f},
         {0.2f, 0.17f, 0.08f},
         0.0,
         0.0,
         0.09},
        {"desert",
         {0.14f, 0.46f, 0.38f},
         {0.015f, 0.1f, 0.1f},
         {0.92f, 0.88f, 0.74f},
         {0.52f, 0.38f, 0.24f},
         {0.006f, 0.034f, 0.026f},
         {0.66f, 0.58f, 0.44f},
         0.2,
         0.0,
         0.07},
        {"sulfur",
         {0.42f, 0.52f, 0.12f},
         {0.07f, 0.15f, 0.02f},
         {0.92f, 0.95f, 0.55f},
         {0.42f, 0.4f, 0.14f},
         {0.022f, 0.05f, 0.004f},
         {0.56f, 0.48f, 0.07f},
         0.0,
         0.0,
         0.1},
    };
    return rows;
}

const ColonyWater::Look& ColonyWater::look_for(const QString& variant) {
    for (const Look& look : looks())
        if (variant == QLatin1String(look.variant)) return look;
    return looks().front();
}

std::vector<QVector2D> ColonyWater::river_line() {
    const std::vector<QVector2D>& r = river();
    const int n = int(r.size());
    std::vector<QVector2D> line;
    for (int i = 0; i + 1 < n; ++i) {
        // Catmull-Rom spline through the control points, with the end points repeated where a
        // neighbour is missing. At t = 0 the formula gives p1 itself, and t stops at 0.8 because
        // the next span starts on p2; nine spans of five samples plus the last point make the
        // line.
        const QVector2D p0 = r[std::max(i - 1, 0)], p1 = r[i], p2 = r[i + 1], p3 = r[std::min(i + 2, n - 1)];
        for (int k = 0; k < 5; ++k) {
            const float t = 0.2f * float(k);
            line.push_back(0.5f * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                                   (3 * p1 - p0 - 3 * p2 + p3) * t * t * t));
        }
    }
    line.push_back(r.back());
    return line;
}

std::vector<double> ColonyWater::line_lengths(const std::vector<QVector2D>& line) {
    std::vector<double> lengths{0.0};
    for (size_t i = 1; i < line.size(); ++i)
        lengths.push_back(lengths.back() + double((line[i] - line[i - 1]).length()));
    return lengths;
}

void ColonyWater::bake(const Noise& noise, const std::vector<Circle>& dry_slots,
                       const std::vector<Segment>& dry_roads) {
    const double x0 = RECT_X, z0 = RECT_Z, x1 = RECT_X + RECT_W, z1 = RECT_Z + RECT_H;
    // 84 / 0.8 gives 105 columns and 72 / 0.8 gives 90 rows.
    _width = int(std::ceil(RECT_W / TEXEL));
    _height = int(std::ceil(RECT_H / TEXEL));
    const std::vector<QVector2D> line = river_line();
    const std::vector<double> lengths = line_lengths(line);
    const double total = lengths.back();

    // Dropping far slots changes no cell: one more than radius + 4 outside yields at most -2.4
    // minus the cell's distance from that side, which is below the border rule of 5.6 minus the
    // edge distance further down. The same holds for roads with their margin of 5.
    std::vector<Circle> near_slots;
    for (const Circle& slot : dry_slots) {
        const double grow = slot.second + 4.0;
        const QVector2D c = slot.first;
        if (c.x() > x0 - grow && c.x() < x1 + grow && c.y() > z0 - grow && c.y() < z1 + grow)
            near_slots.push_back(slot);
    }
    std::vector<Segment> near_roads;
    for (const Segment& road : dry_roads) {
        const double lx = std::min(road.first.x(), road.second.x()) - 5.0;
        const double hx = std::max(road.first.x(), road.second.x()) + 5.0;
        const double lz = std::min(road.first.y(), road.second.y()) - 5.0;
        const double hz = std::max(road.first.y(), road.second.y()) + 5.0;
        if (lx <= x1 && hx >= x0 && lz <= z1 && hz >= z0) near_roads.push_back(road);
    }
    double bx0 = 1e9, bz0 = 1e9, bx1 = -1e9, bz1 = -1e9;
    for (QVector2D q : line) {
        bx0 = std::min(bx0, double(q.x()));
        bx1 = std::max(bx1, double(q.x()));
        bz0 = std::min(bz0, double(q.y()));
        bz1 = std::max(bz1, double(q.y()));
    }
    // Cells outside this box are at least 7 from the widest bank, so they skip the costly segment
    // search and keep `along` at 0.
    const double box_grow = RIVER_WIDE + 7.0;
    bx0 -= box_grow, bz0 -= box_grow, bx1 += box_grow, bz1 += box_grow;

    _field.assign(size_t(_width) * _height, 0.0f);
    _cells.assign(size_t(_width) * _height * 3, 0.0f);
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const QVector2D p(float(x0 + (x + 0.5) * TEXEL), float(z0 + (y + 0.5) * TEXEL));
            double lake = 99.0;
            for (const Ellipse& e : lake_parts()) {
                // Turns the point into the ellipse's own axes. The result is exact in sign but
                // only roughly a distance: on the long axis of the first ellipse, 21 from its
                // centre, it gives (2 - 1) * 7.2 = 7.2, while the true gap is 10.5.
                const double a = -e.rotation_deg * M_PI / 180.0;
                const QVector2D d = p - e.centre;
                const QVector2D q(float(d.x() * std::cos(a) - d.y() * std::sin(a)),
                                  float(d.x() * std::sin(a) + d.y() * std::cos(a)));
                const double k = (QVector2D(q.x() / e.radii.x(), q.y() / e.radii.y()).length() - 1.0) *
                                 std::min(e.radii.x(), e.radii.y());
                lake = smin(lake, k, 3.0);
            }
            double river_d = 99.0, along = 0.0;
            if (p.x() >= bx0 && p.x() <= bx1 && p.y() >= bz0 && p.y() <= bz1) {
                double best = std::numeric_limits<double>::infinity();
                for (size_t j = 0; j + 1 < line.size(); ++j) {
                    const QVector2D v = line[j + 1] - line[j];
                    const double t = std::clamp(double(QVector2D::dotProduct(p - line[j], v)) /
                                                    std::max(double(v.lengthSquared()), 0.0001),
                                                0.0, 1.0);
                    const double d2 = (p - (line[j] + v * float(t))).lengthSquared();
                    if (d2 < best) {
                        best = d2;
                        along = lengths[j] + t * (lengths[j + 1] - lengths[j]);
                    }
                }
                // Half-width falls from 2.7 at the lake to 1.85 midway; over the last 12 percent
                // it also shrinks to nothing, so the river ends in a point.
                const double f = along / total;
                const double half =
                    (RIVER_WIDE + (RIVER_NARROW - RIVER_WIDE) * f) * (1.0 - smoothstep(0.88, 1.0, f));
                river_d = std::sqrt(best) - half;
            }
            double s = smin(lake, river_d, 2.0);
            // 0 is pure lake, 1 pure river and 0.5 where both are equally near; the change spans
            // 1.5 to either side.
            const double share = std::clamp((lake - river_d) / 3.0 + 0.5, 0.0, 1.0);
            const double coarse = noise(p * 0.0105f + QVector2D(0.21f, 0.63f));
            const double fine = noise(p * 0.034f + QVector2D(0.77f, 0.15f));
            // Noise in 0..1 shifts the lake shore by up to 4.7 but the river by at most 1.41, as
            // larger shifts would break up its narrow bed.
            s += ((coarse - 0.5) * 7.0 + (fine - 0.5) * 2.4) * (1.0 - 0.7 * share);
            // Taking the maximum cuts dry land out of the water. It has to follow the noise, which
            // could otherwise push water back in. Water stays 1.6 clear of a slot's rim and 2.2 +
            // 1.6 = 3.8 from a road's centre line.
            for (const Circle& slot : near_slots)
                s = std::max(s, 1.6 - (double((p - slot.first).length()) - slot.second));
            for (const Segment& road : near_roads)
                s = std::max(s, 1.6 - (segment_distance(p, road.first, road.second) - 2.2));
            const double edge = std::min({p.x() - x0, x1 - p.x(), p.y() - z0, z1 - p.y()});
            // Keeps water at least 5.6 inside the rectangle, so the outline never meets its
            // border.
            s = std::clamp(std::max(s, 5.6 - edge), -8.0, 8.0);
            const size_t i = size_t(y) * _width + x;
            _field[i] = float(s);
            _cells[i * 3] = float(s);
            _cells[i * 3 + 1] = float(along);
            _cells[i * 3 + 2] = float(share);
        }
    }
}

double ColonyWater::sdf(QVector2D p) const {
    if (!is_baked()) return 8.0;
    // Values sit at cell centres, hence the half-cell shift: x = 22.4 is column 0 exactly. Points
    // outside the rectangle take the nearest border value, which is dry.
    const double u = std::clamp((p.x() - RECT_X) / TEXEL - 0.5, 0.0, double(_width - 1));
    const double v = std::clamp((p.y() - RECT_Z) / TEXEL - 0.5, 0.0, double(_height - 1));
    // Stopping at the second to last cell keeps x0 + 1 in range; on the last column fx is 1
    // instead.
    const int x0 = std::min(int(std::floor(u)), _width - 2);
    const int y0 = std::min(int(std::floor(v)), _height - 2);
    const double fx = u - x0, fy = v - y0;
    auto at = [&](int x, int y) { return double(_field[size_t(y) * _width + x]); };
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Works in two steps. Ground lower than the bank (-0.25) is first raised near the water, so low
// land does not lie below the surface beside it. Then the ground is cut down to `top`, which falls
// to -3.15 at s = -4 and rises by 1.1 per unit beyond s = 1. At s = 0 `top` is about -0.55, the
// water level. From s = 5 on, h comes back unchanged.
double ColonyWater::carve(double h, double s) {
    const double bank = LEVEL + BANK;
    h = h + (std::max(h, bank) - h) * (1.0 - smoothstep(0.8, 5.0, s));
    const double inside = 1.0 - smoothstep(-4.0, 1.0, s);
    const double top = bank + ((LEVEL - DEPTH) - bank) * inside + std::max(s - 1.0, 0.0) * 1.1;
    return h + (std::min(h, top) - h) * (1.0 - smoothstep(3.5, 5.0, s));
}

// Subtracting GEO_GROW widens the basin by 1.2 beyond the outline, so right at the outline the
// ground is already about 0.9 under the water level.
double ColonyWater::ground(double h, QVector2D p) const {
    if (!is_baked()) return h;
    return carve(h, sdf(p) - GEO_GROW);
}

QVector2D ColonyWater::shore_point(double angle, double offset) const {
    const QVector2D centre = lake_parts().front().centre;
    const QVector2D dir(float(std::cos(angle)), float(std::sin(angle)));
    // Steps outward by 0.4 until the field is dry, so the result can lie up to 0.4 past the true
    // shore. The limit of 30 ends the walk where no shore is met; before baking it stops at once
    // at 2.
    double r = 2.0;
    while (r < 30.0 && sdf(centre + dir * float(r)) < 0.0)
        r += 0.4;
    return centre + dir * float(r + offset);
}
