#pragma once
// Seeded placements of the colony's scattered rocks and crystal shards: one transform per
// instance, in draw order, so the same seeds give the same instance buffers on every run.
#include <QMatrix4x4>
#include <QVector2D>
#include <QVector3D>
#include <functional>
#include <vector>

namespace ColonyScatter {

using HeightAt = std::function<double(QVector2D)>;

inline constexpr int BIG_ROCKS_PER_MESH = 40;
inline constexpr int SMALL_ROCKS_PER_MESH = 110;
inline constexpr int CRYSTAL_CLUSTERS = 44;
inline constexpr int SHARDS_PER_CLUSTER = 7;

// One list of transforms per rock mesh: the big meshes first, then the small ones (seed 9911).
std::vector<std::vector<QMatrix4x4>> rocks(int big_meshes, int small_meshes, const HeightAt& height_at);

struct CrystalLight {
    QVector3D position;
    double range;
};
struct Crystals {
    std::vector<QMatrix4x4> shards; // 308, cluster by cluster
    std::vector<CrystalLight> lights;
};
// The crystal shard scatter (seed 314) with the lights of its big near clusters.
Crystals crystals(const HeightAt& height_at);

// A point beyond slot `key`, away from the colony centre: the slot's direction from the centre
// turned by `angle_deg`, times `distance`, from the slot's position.
QVector2D outside(const char* key, double angle_deg, double distance);

struct Vent {
    QVector2D pos;
    double scale;
    double turn; // of the rock cone
};
// The dressing around the resource buildings (one generator seeded 5150, in this order): ore and
// standing stones (with big rocks), the crystal field, shore stones (with small rocks), vents.
struct Dressing {
    std::vector<QMatrix4x4> ore_a, ore_b; // big rock 1 in ore, big rock 2 in rock
    std::vector<QMatrix4x4> stones;
    std::vector<QMatrix4x4> crystal_field;
    std::vector<QVector3D> crystal_lights;
    std::vector<QMatrix4x4> shore_stones;
    std::vector<Vent> vents;
    QVector3D vent_light;
};
using ShorePoint = std::function<QVector2D(double angle, double offset)>;
Dressing dressing(bool big_rocks, bool small_rocks, const HeightAt& height_at, const ShorePoint& shore_point);

} // namespace ColonyScatter
