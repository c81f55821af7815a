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

} // namespace ColonyScatter
