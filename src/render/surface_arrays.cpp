/*
 * Appends one surface to another so that each optional attribute ends up either empty or as long
 * as the positions, with the added indices moved past the existing vertices.
 */
#include "surface_arrays.h"

namespace {
template <class T>
void join(std::vector<T>& mine, const std::vector<T>& theirs, size_t my_count, size_t their_count,
          const T& fill) {
    if (mine.empty() && theirs.empty()) return;
    // A side lacking the attribute is padded: 3 vertices without colours joined by 2 with them
    // give 3 white entries, then the 2.
    if (mine.empty()) mine.assign(my_count, fill);
    if (theirs.empty())
        mine.insert(mine.end(), their_count, fill);
    else
        mine.insert(mine.end(), theirs.begin(), theirs.end());
}
} // namespace

void SurfaceArrays::append(const SurfaceArrays& other) {
    const size_t base = positions.size(), count = other.positions.size();
    // Vertices drawn in plain order need explicit indices 0, 1, 2 and so on before others can
    // follow.
    if (indices.empty() && !positions.empty()) {
        indices.resize(base);
        for (size_t i = 0; i < base; ++i)
            indices[i] = uint32_t(i);
    }
    join(normals, other.normals, base, count, QVector3D(0, 1, 0));
    join(uvs, other.uvs, base, count, QVector2D());
    join(uv2s, other.uv2s, base, count, QVector2D());
    join(colors, other.colors, base, count, QVector4D(1, 1, 1, 1));
    join(tangents, other.tangents, base, count, QVector4D(1, 0, 0, 1));
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    const int n = other.index_count();
    // With 4 vertices already present, the other surface's index 2 becomes 6.
    for (int i = 0; i < n; ++i)
        indices.push_back(uint32_t(base) + other.index(i));
}
