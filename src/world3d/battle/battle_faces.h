#pragma once
// Flat-shaded triangles of the battle's hand-built meshes (substitute hull, keels, deck, shards).
// Their face lists give each triangle's corners clockwise seen from its front, so the outward
// normal is (third − first) × (second − first); the renderer takes counter-clockwise corners as
// the front, so each triangle is stored with its last two corners swapped. Plain functions.
#include <QVector3D>
#include <QVector4D>
#include <array>
#include <vector>

namespace Battle {

struct FlatFaces {
    std::vector<QVector3D>& positions;
    std::vector<QVector3D>& normals;
    std::vector<QVector4D>& colors;
};

// Appends the triangle (corners in face-list order, one colour per corner); a triangle of zero
// area is left out and gives false.
bool add_flat_face(FlatFaces out, const std::array<QVector3D, 3>& corners,
                   const std::array<QVector4D, 3>& colors);

// Appends the triangle twice, in both corner orders, each with its own normal: seen from either
// side, the copy in front is lit as an outward face.
void add_two_sided_face(FlatFaces out, const std::array<QVector3D, 3>& corners, const QVector4D& color);

} // namespace Battle
