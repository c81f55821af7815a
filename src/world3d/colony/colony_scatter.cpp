/*
 * Turns fixed seeds into placements for loose rocks, crystal clusters and the dressing around the
 * resource buildings. Apart from `outside`, each public function makes its own generator and draws
 * from it in a fixed sequence, takes ground heights from `height_at` and builds its matrices
 * through `place`. Since the draws are sequential, adding, dropping or swapping one shifts
 * everything drawn after it in that function, while the other functions keep their results.
 */
#include "colony_scatter.h"

#include "colony_layout.h"
#include "seeded_random.h"

#include <cmath>

namespace ColonyScatter {
namespace {
constexpr double TAU = 2.0 * M_PI;

// Matrix calls multiply on the right, so a vertex is scaled first, then rotated about z, y and x,
// and moved last. Scaling therefore follows the mesh's own axes, and a larger y scale lengthens
// the rock along its tilted axis. Angles come in radians, while `rotate` takes degrees.
QMatrix4x4 place(QVector3D at, double tilt_x, double turn, double tilt_z, QVector3D scale) {
    QMatrix4x4 m;
    m.translate(at);
    m.rotate(float(qRadiansToDegrees(tilt_x)), 1, 0, 0);
    m.rotate(float(qRadiansToDegrees(turn)), 0, 1, 0);
    m.rotate(float(qRadiansToDegrees(tilt_z)), 0, 0, 1);
    m.scale(scale);
    return m;
}

// The generator comes by reference so that successive meshes continue one sequence; a copy would
// give each mesh of the same kind identical places.
std::vector<QMatrix4x4> rock_copies(SeededRandom& rng, int count, double scale_lo, double scale_hi,
                                    double inner, const HeightAt& height_at) {
    std::vector<QMatrix4x4> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double a = rng.u(0.0, TAU);
        // The exponent crowds rocks towards `inner`: a draw of 0.5 lands at about 0.33 of the
        // span, not halfway.
        const double distance = inner + (190.0 - inner) * std::pow(rng.u(), 1.6);
        const double s = rng.u(scale_lo, scale_hi);
        // Declarators in one declaration are evaluated left to right, which fixes the draw order.
        // Draws written directly as arguments of `place` would have no such order.
        const double tx = rng.u(-0.2, 0.2), turn = rng.u(0.0, TAU), tz = rng.u(-0.2, 0.2);
        const double stretch = rng.u(0.8, 1.25);
        const QVector2D p(float(std::cos(a) * distance), float(std::sin(a) * distance));
        const QVector3D at(p.x(), float(height_at(p) - 0.12 * s), p.y());
        out.push_back(place(at, tx, turn, tz, QVector3D(float(s), float(s * stretch), float(s))));
    }
    return out;
}
} // namespace

std::vector<std::vector<QMatrix4x4>> rocks(int big_meshes, int small_meshes, const HeightAt& height_at) {
    SeededRandom rng(9911);
    std::vector<std::vector<QMatrix4x4>> out;
    // Big and small meshes share the generator, so the number of big meshes also decides where the
    // small rocks land.
    for (int i = 0; i < big_meshes; ++i)
        out.push_back(
            rock_copies(rng, BIG_ROCKS_PER_MESH, 1.0, 2.8, Colony::PLATEAU_RADIUS + 5.0, height_at));
    for (int i = 0; i < small_meshes; ++i)
        out.push_back(
            rock_copies(rng, SMALL_ROCKS_PER_MESH, 0.5, 1.6, Colony::PLATEAU_RADIUS + 1.0, height_at));
    return out;
}

Crystals crystals(const HeightAt& height_at) {
    SeededRandom rng(314);
    Crystals out;
    out.shards.reserve(CRYSTAL_CLUSTERS * SHARDS_PER_CLUSTER);
    for (int c = 0; c < CRYSTAL_CLUSTERS; ++c) {
        const double a = rng.u(0.0, TAU);
        const double distance = rng.u(Colony::PLATEAU_RADIUS + 2.0, 165.0);
        // `b` sizes the whole cluster: its shards, their spread and its light. At 2.0, shards
        // scale from 0.7 to 2.0 and stand up to 1.92 from the centre on each axis.
        const double b = rng.u(0.7, 2.4);
        const QVector2D centre(float(std::cos(a) * distance), float(std::sin(a) * distance));
        for (int k = 0; k < SHARDS_PER_CLUSTER; ++k) {
            const double ox = rng.u(-1.6, 1.6), oy = rng.u(-1.6, 1.6);
            const double tx = rng.u(-0.55, 0.55), turn = rng.u(0.0, TAU), tz = rng.u(-0.55, 0.55);
            const double s = b * rng.u(0.35, 1.0);
            const double stretch = rng.u(0.9, 1.7);
            const QVector2D p = centre + QVector2D(float(ox), float(oy)) * float(b * 0.6);
            const QVector3D at(p.x(), float(height_at(p) + 0.9 * s), p.y());
            out.shards.push_back(place(at, tx, turn, tz, QVector3D(float(s), float(s * stretch), float(s))));
        }
        // Lights take no draws, so these thresholds can change without moving a shard. A cluster
        // with `b` of 2.0 gets its light 4.4 above the ground with range 22.
        if (b > 1.7 && distance < 110.0)
            out.lights.push_back(
                {QVector3D(centre.x(), float(height_at(centre) + 2.2 * b), centre.y()), 11.0 * b});
    }
    return out;
}

QVector2D outside(const char* key, double angle_deg, double distance) {
    const int i = Colony::slot_index(QString::fromLatin1(key));
    // An unknown key yields the origin, the same value a real point there would have.
    if (i < 0) return {};
    const QVector2D pos = Colony::SLOTS[size_t(i)].pos;
    // A slot at (50, 0) with angle 90 and distance 10 gives (50, 10).
    const QVector2D dir = pos.normalized();
    const double a = qDegreesToRadians(angle_deg);
    const QVector2D turned(float(dir.x() * std::cos(a) - dir.y() * std::sin(a)),
                           float(dir.x() * std::sin(a) + dir.y() * std::cos(a)));
    return pos + turned * float(distance);
}

Dressing dressing(bool big_rocks, bool small_rocks, const HeightAt& height_at, const ShorePoint& shore_point) {
    SeededRandom rng(5150);
    Dressing out;
    auto ground = [&](QVector2D p, double lift) { return QVector3D(p.x(), float(height_at(p) + lift), p.y()); };
    // Without big rocks this block takes no draws, so the crystal field and all later random
    // placements come out differently too.
    if (big_rocks) {
        const double reach = 13.0 / 2.0 + 3.0;
        for (auto* list : {&out.ore_a, &out.ore_b})
            for (int i = 0; i < 7; ++i) {
                const double angle = rng.u(-75, 75), distance = reach + rng.u(0, 9);
                const double s = rng.u(0.55, 1.35);
                const double tx = rng.u(-0.25, 0.25), turn = rng.u(0.0, TAU), tz = rng.u(-0.25, 0.25);
                const double stretch = rng.u(0.8, 1.4);
                const QVector2D p = outside("metal_mine", angle, distance);
                list->push_back(place(ground(p, -0.15 * s), tx, turn, tz, QVector3D(float(s), float(s * stretch), float(s))));
            }
        for (int i = 0; i < 6; ++i) {
            // Steps of 24 degrees with 5 of jitter either way keep neighbouring stones at least 14
            // degrees apart, as seen from the slot.
            const double angle = -60.0 + 24.0 * i + rng.u(-5, 5), distance = 12.0 / 2.0 + 4.5 + rng.u(0, 3);
            const double s = rng.u(0.8, 1.3);
            const double tx = rng.u(-0.15, 0.15), turn = rng.u(0.0, TAU), tz = rng.u(-0.15, 0.15);
            const double stretch = rng.u(1.6, 2.4);
            const QVector2D p = outside("wind_power", angle, distance);
            out.stones.push_back(place(ground(p, -0.2 * s), tx, turn, tz, QVector3D(float(s), float(s * stretch), float(s))));
        }
    }
    const double field_reach = 14.0 / 2.0 + 2.2;
    for (int i = 0; i < 64; ++i) {
        // The exponent favours the near edge: a draw of 0.5 gives about 13.4, where the range is
        // 9.2 to 20.2.
        const double angle = rng.u(-85, 85), distance = field_reach + std::pow(rng.u(), 1.4) * 11.0;
        const double s = rng.u(0.45, 1.7);
        const double tx = rng.u(-0.5, 0.5), turn = rng.u(0.0, TAU), tz = rng.u(-0.5, 0.5);
        const double stretch = rng.u(0.9, 1.8);
        const QVector2D p = outside("crystal_mine", angle, distance);
        out.crystal_field.push_back(place(ground(p, 0.9 * s), tx, turn, tz, QVector3D(float(s), float(s * stretch), float(s))));
    }
    for (double angle : {-40.0, 35.0})
        out.crystal_lights.push_back(ground(outside("crystal_mine", angle, field_reach + 5.0), 3.0));
    // An empty `shore_point` skips the stones and their draws, which changes the turns of the
    // vents below.
    if (small_rocks && shore_point)
        for (int i = 0; i < 22; ++i) {
            const double angle = rng.u(0.0, TAU), offset = rng.u(-1.6, 2.2);
            const double s = rng.u(0.45, 1.25);
            const double turn = rng.u(0.0, TAU);
            const QVector2D p = shore_point(angle, offset);
            out.shore_stones.push_back(place(ground(p, -0.12 * s), 0.0, turn, 0.0, QVector3D(float(s), float(s), float(s))));
        }
    const double vent_reach = 12.0 / 2.0 + 3.6;
    struct VentSpot {
        double angle, extra, scale;
    };
    // Angle, distance and scale are fixed here; only the turn is drawn. The first vent stands 9.6
    // + 1.5 = 11.1 from its slot.
    for (const VentSpot& v : {VentSpot{-48, 1.5, 1.0}, VentSpot{-12, 5.0, 1.35}, VentSpot{26, 2.2, 0.85},
                              VentSpot{58, 5.6, 1.1}})
        out.vents.push_back({outside("geo_power", v.angle, vent_reach + v.extra), v.scale, rng.u(0.0, TAU)});
    out.vent_light = ground(outside("geo_power", 5.0, vent_reach + 3.5), 2.4);
    return out;
}

} // namespace ColonyScatter
