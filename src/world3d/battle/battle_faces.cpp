/*
 * Gives each stored triangle three vertices of its own, so a normal belongs to one face alone; the
 * two-sided version calls the one-sided one twice.
 */
#include "battle_faces.h"

namespace Battle {

bool add_flat_face(FlatFaces out, const std::array<QVector3D, 3>& corners,
                   const std::array<QVector4D, 3>& colors) {
    const auto& [first, second, third] = corners;
    const QVector3D n = QVector3D::crossProduct(third - first, second - first);
    // The length is twice the area, so slivers go too, before anything is appended.
    if (n.length() < 1e-6f) return false;
    for (const int v : {0, 2, 1}) {
        out.positions.push_back(corners[std::size_t(v)]);
        out.normals.push_back(n.normalized());
        out.colors.push_back(colors[std::size_t(v)]);
    }
    return true;
}

void add_two_sided_face(FlatFaces out, const std::array<QVector3D, 3>& corners, const QVector4D& color) {
    const auto& [first, second, third] = corners;
    add_flat_face(out, {first, second, third}, {color, color, color});
    add_flat_face(out, {first, third, second}, {color, color, color});
}

} // namespace Battle
