/*
 * Simplifies a surface's triangles several times, each time from the full index list, and returns
 * coarser lists that use the same vertices.
 */
#include "mesh_lod.h"

#include <meshoptimizer.h>

std::vector<LodLevel> make_lods(const SurfaceArrays& a, int max_levels) {
    std::vector<LodLevel> out;
    const size_t vertices = a.positions.size();
    if (vertices == 0 || a.index_count() < 3 * 64) return out;
    std::vector<uint32_t> source(size_t(a.index_count()));
    for (int i = 0; i < a.index_count(); ++i)
        source[size_t(i)] = a.index(i);
    const float* positions = reinterpret_cast<const float*>(a.positions.data());
    const float scale = meshopt_simplifyScale(positions, vertices, sizeof(QVector3D));
    size_t previous = source.size();
    for (int level = 1; level <= max_levels; ++level) {
        // Whole triangles only: 1000 indices give 500 / 3 * 3 = 498 at level 1 and 249 at level 2.
        const size_t target = (source.size() >> level) / 3 * 3;
        if (target < 3 * 8) break;
        // meshopt_simplify needs room for the whole source list, whatever the target.
        std::vector<uint32_t> reduced(source.size());
        float error = 0;
        const size_t count = meshopt_simplify(reduced.data(), source.data(), source.size(), positions,
                                              vertices, sizeof(QVector3D), target, 0.05f, 0, &error);
        if (count == 0 || count > previous * 9 / 10) break;
        reduced.resize(count);
        out.push_back({std::move(reduced), error * scale});
        previous = count;
    }
    return out;
}
