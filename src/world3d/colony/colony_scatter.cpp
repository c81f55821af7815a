#include "colony_scatter.h"

#include "colony_layout.h"
#include "seeded_random.h"

#include <cmath>

namespace ColonyScatter {
namespace {
constexpr double TAU = 2.0 * M_PI;

QMatrix4x4 place(QVector3D at, double tilt_x, double turn, double tilt_z, QVector3D scale) {
    QMatrix4x4 m;
    m.translate(at);
    m.rotate(float(qRadiansToDegrees(tilt_x)), 1, 0, 0);
    m.rotate(float(qRadiansToDegrees(turn)), 0, 1, 0);
    m.rotate(float(qRadiansToDegrees(tilt_z)), 0, 0, 1);
    m.scale(scale);
    return m;
}

std::vector<QMatrix4x4> rock_copies(SeededRandom& rng, int count, double scale_lo, double scale_hi,
                                    double inner, const HeightAt& height_at) {
    std::vector<QMatrix4x4> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double a = rng.u(0.0, TAU);
        const double distance = inner + (190.0 - inner) * std::pow(rng.u(), 1.6);
        const double s = rng.u(scale_lo, scale_hi);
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
        if (b > 1.7 && distance < 110.0)
            out.lights.push_back(
                {QVector3D(centre.x(), float(height_at(centre) + 2.2 * b), centre.y()), 11.0 * b});
    }
    return out;
}

} // namespace ColonyScatter
