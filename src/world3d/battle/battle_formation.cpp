/*
 * Places a battle's units and builds the platform's meshes. layout_side splits a side into line
 * ships, fighters and support, packs each lot as rectangles seen from the front and writes home
 * positions in the side's own frame, where +x points at the enemy and 0 is the front line.
 * layout_platform reads the side_extent that layout_side leaves, so it has to run after it for
 * that side. Draws come from the shared scene.rng, so adding or reordering one shifts later
 * placements.
 */
#include "battle_formation.h"

#include "battle_faces.h"
#include "battle_look.h"
#include "text_hash.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Battle {

namespace {

// Rectangle centres land on multiples of this step; a finer one packs closer but costs more
// overlap tests.
constexpr double CANDIDATE_STEP = 2.5;
constexpr int HEX_REACH = 5; // q and r from −5 to 5: the 121 spots of the grid

bool is_line(const QString& role) {
    return role == u"capital" || role == u"line" || role == u"rear";
}

struct Rect {
    QVector2D centre;
    QVector2D size;
};

// The strict comparison lets two rectangles 5 wide sit 5 apart; otherwise the next free grid point
// would be 7.5 away.
bool overlaps(const Rect& a, const Rect& b) {
    // Touching is allowed.
    return std::abs(a.centre.x() - b.centre.x()) < (a.size.x() + b.size.x()) / 2 &&
           std::abs(a.centre.y() - b.centre.y()) < (a.size.y() + b.size.y()) / 2;
}

QVector2D max2(const QVector2D& a, const QVector2D& b) {
    return {std::max(a.x(), b.x()), std::max(a.y(), b.y())};
}

// The grid points with m_lo <= max(|q|, |r|) <= m_hi at (q × step × 0.8660254, (r + q × 0.5) ×
// step), by distance (exactly: q² + qr + r² in steps) and then by angle.
std::vector<QVector2D> hex_sorted(int m_lo, int m_hi, double step) {
    struct Spot {
        int norm;
        double angle;
        QVector2D at;
    };
    std::vector<Spot> grid;
    for (int q = -m_hi; q <= m_hi; ++q)
        for (int r = -m_hi; r <= m_hi; ++r) {
            if (std::max(std::abs(q), std::abs(r)) < m_lo) continue;
            const double x = q * step * 0.8660254, y = (r + q * 0.5) * step;
            grid.push_back({q * q + q * r + r * r, std::atan2(y, x), QVector2D(float(x), float(y))});
        }
    // Whole-number norms make equal distances compare equal, as with (1, 1) and (2, -1), both 3;
    // rounding cannot upset the order, and the angle settles the tie.
    std::sort(grid.begin(), grid.end(), [](const Spot& a, const Spot& b) {
        return a.norm != b.norm ? a.norm < b.norm : a.angle < b.angle;
    });
    std::vector<QVector2D> out;
    for (const Spot& s : grid)
        out.push_back(s.at);
    return out;
}

// Hexagonal rings (radius, height, shade) joined into flat-shaded triangles.
struct Ring {
    double radius, height, shade;
};

// Joins neighbouring rings with two triangles per side. Rings must run from the top centre
// outwards and down, or the faces point inwards. At a ring of radius 0 one triangle of each pair
// has no area, and add_flat_face drops it.
KeelMesh rings_mesh(const std::vector<Ring>& rings) {
    KeelMesh mesh;
    auto corner = [](const Ring& ring, int k) {
        // Corner 6 wraps to corner 0, so the last side closes on exactly the same point.
        const double a = (k % 6) * std::numbers::pi / 3.0;
        return QVector3D(float(ring.radius * std::cos(a)), float(ring.height),
                         float(ring.radius * std::sin(a)));
    };
    auto color = [](const Ring& ring, int k) {
        return QVector4D(float(ring.shade), 0.25f, 0.5f + 0.08f * float((k % 6) % 3), 1.0f);
    };
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        const Ring &A = rings[i], &B = rings[i + 1];
        for (int k = 0; k < 6; ++k) {
            const std::pair<const Ring*, int> tris[2][3] = {{{&A, k}, {&B, k + 1}, {&A, k + 1}},
                                                            {{&A, k}, {&B, k}, {&B, k + 1}}};
            for (const auto& tri : tris) {
                std::array<QVector3D, 3> p;
                std::array<QVector4D, 3> c;
                for (std::size_t v = 0; v < 3; ++v) {
                    p[v] = corner(*tri[v].first, tri[v].second);
                    c[v] = color(*tri[v].first, tri[v].second);
                }
                add_flat_face({mesh.positions, mesh.normals, mesh.colors}, p, c);
            }
        }
    }
    return mesh;
}

} // namespace

const std::vector<QVector2D>& BattleFormation::_candidates(double lateral_reach, double vertical_reach) {
    // Reaches are rounded to tenths, so nearly equal ones share the list made for the first of
    // them.
    const std::pair<long, long> key{std::lround(lateral_reach * 10), std::lround(vertical_reach * 10)};
    auto found = _pack_cache.find(key);
    if (found != _pack_cache.end()) return found->second;
    struct Candidate {
        double score;
        QVector2D at;
    };
    std::vector<Candidate> list;
    // The floors allow a reach of zero without dividing by it.
    const double lat = std::max(lateral_reach, 0.01), vert = std::max(vertical_reach, 0.01);
    // The grid extends to 2.6 times the reach so that a crowded side can spill over: a reach of 40
    // gives 42 steps, or 105 units, each way.
    const int nl = int(std::ceil(lat * 2.6 / CANDIDATE_STEP));
    const int ny = int(std::ceil(vert * 2.6 / CANDIDATE_STEP));
    for (int a = -nl; a <= nl; ++a)
        for (int b = -ny; b <= ny; ++b) {
            const double x = a * CANDIDATE_STEP, y = b * CANDIDATE_STEP;
            // Scores by ellipse: with reaches 40 and 20, the points (20, 0) and (0, 10) both score
            // 0.25. Low scores come first, so packing fills from the centre.
            list.push_back({(x / lat) * (x / lat) + (y / vert) * (y / vert), QVector2D(float(x), float(y))});
        }
    std::stable_sort(list.begin(), list.end(),
                     [](const Candidate& p, const Candidate& q) { return p.score < q.score; });
    std::vector<QVector2D> spots;
    spots.reserve(list.size());
    for (const Candidate& c : list)
        spots.push_back(c.at);
    return _pack_cache.emplace(key, std::move(spots)).first->second;
}

// First fit in the order given: the first rectangle takes the centre, and later ones the
// lowest-scoring point still free. Results keep the index of their size.
Packing BattleFormation::pack(const std::vector<QVector2D>& sizes, double lateral_reach,
                              double vertical_reach) {
    const std::vector<QVector2D>& candidates = _candidates(lateral_reach, vertical_reach);
    Packing out;
    std::vector<Rect> placed;
    for (const QVector2D& size : sizes) {
        // If no candidate is free, the spot stays (0, 0), recorded says false, and the rectangle
        // does not block later ones.
        QVector2D spot;
        bool found = false;
        for (const QVector2D& c : candidates) {
            const Rect here{c, size};
            if (std::none_of(placed.begin(), placed.end(),
                             [&](const Rect& r) { return overlaps(here, r); })) {
                spot = c;
                found = true;
                placed.push_back(here);
                break;
            }
        }
        out.spots.push_back(spot);
        out.recorded.push_back(found);
        // Half extents measured from the centre: a spot at -10 with width 6 reaches 13.
        out.extent =
            max2(out.extent, QVector2D(std::abs(spot.x()) + size.x() / 2, std::abs(spot.y()) + size.y() / 2));
    }
    return out;
}

void BattleFormation::layout_side(BattleScene& scene, int side) {
    std::vector<BattleUnit*> line, fighters, support;
    bool other_side_has_units = false;
    // The lists hold pointers into scene.units, so nothing may add or remove units while they are
    // in use.
    for (BattleUnit& u : scene.units) {
        if (u.side != side) {
            other_side_has_units = true;
            continue;
        }
        if (is_platform_role(u.role)) continue;
        if (is_line(u.role))
            line.push_back(&u);
        else if (u.is_fighter())
            fighters.push_back(&u);
        else
            support.push_back(&u);
    }
    auto sizes_of = [](const std::vector<BattleUnit*>& units, float extra_w, float extra_h) {
        std::vector<QVector2D> sizes;
        for (const BattleUnit* u : units)
            sizes.emplace_back(2 * u->half.x() + extra_w, 2 * u->half.y() + extra_h);
        return sizes;
    };
    SeededRandom& rng = scene.rng;
    double depth = 0;
    QVector2D extent;

    const Packing line_pack = pack(sizes_of(line, 3.5f, 3.0f), scene.zmax, scene.ymax);
    for (std::size_t i = 0; i < line.size(); ++i) {
        BattleUnit& u = *line[i];
        const double back = 1 + rng.u(0, 5) + (u.role == u"rear" ? 9 : 0);
        // The hull's length lies along the side's x, with its nose at -back: half.z 10 and back 4
        // put the centre at -14 and the tail at -24, hence a depth of 24.
        const double x = -u.half.z() - back;
        // This jitter brings two neighbours at most 1.2 closer, less than the 3.5 and 3.0 added to
        // their sizes, so a gap remains.
        const double y = line_pack.spots[i].y() + rng.u(-0.6, 0.6);
        const double z = line_pack.spots[i].x() + rng.u(-0.6, 0.6);
        u.home = QVector3D(float(x), float(y), float(z));
        depth = std::max(depth, 2 * u.half.z() + back);
    }
    extent = max2(extent, line_pack.extent);

    const Packing fighter_pack = pack(sizes_of(fighters, 2.5f, 3.2f), 1.1 * scene.zmax, 1.1 * scene.ymax);
    const qint64 plan_seed = scene.plan ? scene.plan->seed : 0;
    for (std::size_t i = 0; i < fighters.size(); ++i) {
        BattleUnit& u = *fighters[i];
        // With a line behind them fighters straddle the front; without one they hold 4 to 12
        // behind it.
        const double ahead = line.empty() ? rng.u(-12, -4) : rng.u(-3, 4);
        u.home = QVector3D(float(ahead), fighter_pack.spots[i].y(), fighter_pack.spots[i].x());
        depth = std::max(depth, u.half.z() - ahead);
        // Squads of three share one loop, a little apart in phase and radius.
        const int squad = int(i / 3), member = int(i % 3);
        // Each member seeds the same generator again and so draws the same values, apart from
        // scene.rng. The draws below must keep the same order for all three members.
        SeededRandom squad_rng(text_hash(QString("%1|%2|%3").arg(plan_seed).arg(side).arg(squad)));
        const double angle = squad_rng.u() * 2 * std::numbers::pi;
        // loop_dir and loop_perp are perpendicular unit vectors across the side's x axis.
        u.loop_dir = QVector3D(0, float(std::sin(angle)), float(std::cos(angle)));
        u.loop_perp = QVector3D(0, float(std::cos(angle)), float(-std::sin(angle)));
        u.loop_t = squad_rng.u(6.5, 9.5);
        u.loop_ph = squad_rng.u() * 2 * std::numbers::pi - member * 0.16;
        u.loop_r = squad_rng.u(6, 12) + member * 1.4;
        // Reaches past the enemy's front line: front 30 and ahead 2 give 58, plus 2 to 12. With no
        // enemy it is zero.
        u.loop_reach = other_side_has_units ? 2 * scene.front - ahead + squad_rng.u(2, 12) : 0.0;
    }
    extent = max2(extent, fighter_pack.extent);

    const Packing support_pack = pack(sizes_of(support, 3.0f, 2.5f), 0.9 * scene.zmax, 0.8 * scene.ymax);
    // Fixed before the loop so support ships do not push one another back: a depth of 30 puts
    // their noses 30 to 36 behind the front.
    const double reached = depth;
    for (std::size_t i = 0; i < support.size(); ++i) {
        BattleUnit& u = *support[i];
        const double back = reached * 0.8 + 6.0 + rng.u(0, 6);
        u.home = QVector3D(float(-u.half.z() - back), support_pack.spots[i].y(), support_pack.spots[i].x());
        depth = std::max(depth, 2 * u.half.z() + back);
    }
    extent = max2(extent, support_pack.extent);

    scene.side_extent[side] = extent;
    scene.side_depth[side] = depth;
}

// Later bands are one step wide, from 6 to 6 and then 7 to 7, so no spot repeats. A smaller count
// gives the beginning of a larger one's list.
std::vector<QVector2D> BattleFormation::hex_spots(int count, double step) {
    std::vector<QVector2D> spots;
    // The 121 spots of the grid; more turrets than that take further bands, one at a time.
    for (int m_lo = 0, m_hi = HEX_REACH; int(spots.size()) < count; m_lo = ++m_hi)
        for (const QVector2D& at : hex_sorted(m_lo, m_hi, step)) {
            if (int(spots.size()) == count) break;
            spots.push_back(at);
        }
    return spots;
}

void BattleFormation::layout_platform(BattleScene& scene) {
    std::vector<BattleUnit*> turrets;
    for (BattleUnit& u : scene.units)
        if (is_platform_role(u.role)) turrets.push_back(&u);
    // Reset before the early return, so a scene laid out again without turrets keeps no old
    // platform flags or pads.
    scene.has_platform = !turrets.empty();
    scene.has_dome = false;
    scene.pad_xf.clear();
    if (turrets.empty()) return;

    // The first turret decides the side for the whole platform.
    const int side = turrets.front()->side;
    scene.platform_side = side;
    const std::vector<QVector2D> spots = hex_spots(int(turrets.size()), PAD_STEP);
    double far = 0;
    for (const QVector2D& s : spots)
        far = std::max(far, double(s.length()));
    const double radius = far + 9 * 0.62;
    scene.platform_radius = radius;

    // Half the fleet's height; near zero means there are no ships to keep clear of.
    const double L = scene.side_extent[side].y();
    const bool fleet = L > 0.5;
    const double deg = std::numbers::pi / 180.0;
    const Basis tilt =
        Basis::rotation({0, 0, 1}, -13 * deg) * Basis::rotation({1, 0, 0}, (side == ATT ? 7 : -7) * deg);
    const Basis& sb = scene.side_basis[side];
    // With L 20 and radius 25 the platform hangs 30.5 below the side's origin.
    const double below = fleet ? -(0.85 * L + 0.22 * radius + 8) : -4.0;
    QVector3D origin = scene.side_origin[side] + sb * QVector3D(float(-(0.9 * radius + 2)), float(below), 0);
    // Added in world z, outside the side's basis, so the platform shifts towards +z for both
    // sides.
    if (fleet) origin += QVector3D(0, 0, float(0.45 * scene.side_extent[side].x() + 0.35 * radius));
    scene.platform_xf = {sb * tilt, origin};

    for (std::size_t i = 0; i < turrets.size(); ++i) {
        BattleUnit& u = *turrets[i];
        // Adding half.y lifts the turret's centre so that its base rests on the pad.
        const Xform local{TURRET_BASIS,
                          QVector3D(spots[i].x(), float(0.44 * PAD_SCALE) + u.half.y(), spots[i].y())};
        u.fixed = true;
        u.pad = int(i);
        u.xf = scene.platform_xf * local;
        u.home = QVector3D();
        // Pads stay in the platform's frame, while u.xf above is already in world space; u.pad is
        // the index into this list.
        scene.pad_xf.push_back({Basis{}, QVector3D(spots[i].x(), 0, spots[i].y())});
    }

    scene.dome_center = origin + scene.platform_xf.basis.y * 2.0f;
    scene.dome_radius = radius + 5;
    const bool any_dome =
        std::any_of(turrets.begin(), turrets.end(), [](const BattleUnit* u) { return u->role == u"dome"; });
    if (any_dome) {
        const float R = float(scene.dome_radius);
        scene.has_dome = true;
        // Flattened along the platform's own tilted up axis: a dome radius of 30 gives a height of
        // 18.6.
        scene.dome_xf = {scene.platform_xf.basis.scaled({R, 0.62f * R, R}), scene.dome_center};
        scene.dome_color = SIDE_SHIELD[side];
    }
}

// Both shapes have radius 5 at height 0, so the deck's lower edge meets the keel's open top. The
// deck comes to 18 triangles and the keel to 42.
KeelMesh BattleFormation::keel_mesh(bool flat) {
    KeelMesh mesh;
    if (flat) {
        mesh = rings_mesh({{0, 0.35, 1.0}, {5.0, 0.35, 0.9}, {5.0, 0, 0.7}});
        mesh.surface = QStringLiteral("deck");
    } else {
        mesh = rings_mesh(
            {{5.0, 0, 0.75}, {4.16, -0.9, 0.6}, {1.92, -2.6, 0.45}, {1.2, -4.6, 0.35}, {0, -5.4, 0.3}});
        mesh.surface = QStringLiteral("steel_dark");
    }
    return mesh;
}

} // namespace Battle
