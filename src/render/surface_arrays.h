#pragma once
// The vertex arrays of one mesh surface, kept on the processor side for picking, merging and
// measuring. Every array but `positions` may be empty; filled ones hold one entry per position.
// `indices` lists triangles; when empty the positions are a plain triangle list. Texture
// coordinate v = 0 is the top of a picture. Plain value; any thread.
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>
#include <cstdint>
#include <vector>

struct SurfaceArrays {
    std::vector<QVector3D> positions;
    std::vector<QVector3D> normals;
    std::vector<QVector2D> uvs;
    std::vector<QVector2D> uv2s;
    std::vector<QVector4D> colors;
    std::vector<QVector4D> tangents; // xyz and handedness in w
    std::vector<uint32_t> indices;

    int vertex_count() const { return int(positions.size()); }
    int index_count() const { return indices.empty() ? int(positions.size()) : int(indices.size()); }
    uint32_t index(int i) const { return indices.empty() ? uint32_t(i) : indices[size_t(i)]; }
    // Appends `other`, shifting its indices; arrays that only one side has are filled with
    // defaults for the other (normal up, white, zero).
    void append(const SurfaceArrays& other);
};
