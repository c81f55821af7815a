/*
 * Builds vertex and index arrays for simple shapes and wraps them as meshes. The functions
 * returning SurfaceArrays do the geometry, appending through vertex and tri; those returning
 * MeshPtr hand such a result to one_surface. Indices count from the start of the same arrays, so a
 * part added later has to start from the number of vertices already there. Triangles run
 * counter-clockwise seen from the side their normals point to. The round shapes repeat their first
 * column of vertices at the seam, where the texture coordinate must be 1 instead of 0. Subdivision
 * counts that are too small are raised, not refused.
 */
#include "primitives.h"

#include <cmath>

namespace {
constexpr float TAU = 6.28318530718f;

MeshPtr one_surface(SurfaceArrays arrays) {
    auto mesh = std::make_shared<Mesh>();
    mesh->add_surface(std::move(arrays));
    return mesh;
}

// Positions, normals and texture coordinates grow together, so one index names the same vertex in
// all three. The new vertex gets the index positions.size() had before the call.
void vertex(SurfaceArrays& a, const QVector3D& p, const QVector3D& n, const QVector2D& uv) {
    a.positions.push_back(p);
    a.normals.push_back(n);
    a.uvs.push_back(uv);
}

// The order i, j, k decides which side is the front: swapping two of them turns the triangle over.
void tri(SurfaceArrays& a, uint32_t i, uint32_t j, uint32_t k) {
    a.indices.push_back(i);
    a.indices.push_back(j);
    a.indices.push_back(k);
}

// A grid of (columns + 1) x (rows + 1) vertices, row 0 first; (a, below, right) is front-facing.
void grid_triangles(SurfaceArrays& a, uint32_t base, int columns, int rows) {
    // One more vertex than cells in a row. With 2 columns the stride is 3, so the first cell of
    // row 1 has p = base + 3 and gives the triangles (3, 6, 4) and (4, 6, 7), counted from base.
    const uint32_t stride = uint32_t(columns + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const uint32_t p = base + uint32_t(r) * stride + uint32_t(c);
            tri(a, p, p + stride, p + 1);
            tri(a, p + 1, p + stride, p + stride + 1);
        }
}
} // namespace

SurfaceArrays Primitives::box_arrays(const QVector3D& size) {
    SurfaceArrays a;
    // Faces are laid out on a cube from -1 to 1 and scaled by the half size per component, so the
    // box spans -size/2 to size/2.
    const QVector3D h = size * 0.5f;
    struct Face {
        QVector3D n, u, v;
    };
    // In each row u x v = n. That makes the corner order below counter-clockwise from outside; a
    // changed axis must keep this or the face turns inward.
    static const Face faces[6] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                  {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                  {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    static const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const Face& f : faces) {
        // Corners are not shared between faces because normals differ, which gives 24 vertices in
        // all. The base is taken before the four are added: 0, 4, 8 and so on.
        const uint32_t base = uint32_t(a.positions.size());
        for (int k = 0; k < 4; ++k)
            vertex(a, (f.n + f.u * corners[k][0] + f.v * corners[k][1]) * h, f.n,
                   QVector2D(uvs[k][0], uvs[k][1]));
        tri(a, base, base + 1, base + 2);
        tri(a, base, base + 2, base + 3);
    }
    return a;
}

SurfaceArrays Primitives::plane_arrays(const QVector2D& size, int sw, int sd) {
    // n subdivisions cut a side into n + 1 cells, so 0 still gives one cell. Passing the full
    // rectangle makes the whole plane the largest possible part.
    return plane_part_arrays(size, sw, sd, QRect(0, 0, std::max(sw, 0) + 1, std::max(sd, 0) + 1));
}

SurfaceArrays Primitives::plane_part_arrays(const QVector2D& size, int sw, int sd, const QRect& cells) {
    SurfaceArrays a;
    const int columns = std::max(sw, 0) + 1, rows = std::max(sd, 0) + 1;
    // Cells outside the plane are cut away; with nothing left, the arrays come back empty.
    const QRect part = cells & QRect(0, 0, columns, rows);
    if (part.isEmpty()) return a;
    // Runs one past the last cell, as a row of cells has a vertex at both ends. Note that
    // QRect::bottom() is top + height - 1, hence the sum.
    for (int r = part.top(); r <= part.top() + part.height(); ++r)
        for (int c = part.left(); c <= part.left() + part.width(); ++c) {
            // Divides by the counts of the whole plane, not of the part, so two parts compute
            // identical values on their common edge. With 4 columns, column 2 has u = 0.5 and x =
            // 0 in whichever part it appears.
            const float u = float(c) / float(columns), v = float(r) / float(rows);
            vertex(a, QVector3D((u - 0.5f) * size.x(), 0, (v - 0.5f) * size.y()), QVector3D(0, 1, 0),
                   QVector2D(u, v));
        }
    // Rows were written with the part's width, so the stride has to come from that width too.
    grid_triangles(a, 0, part.width(), part.height());
    return a;
}

SurfaceArrays Primitives::quad_arrays(const QVector2D& size) {
    SurfaceArrays a;
    const float w = size.x() * 0.5f, h = size.y() * 0.5f;
    vertex(a, {-w, -h, 0}, {0, 0, 1}, {0, 1});
    vertex(a, {w, -h, 0}, {0, 0, 1}, {1, 1});
    vertex(a, {w, h, 0}, {0, 0, 1}, {1, 0});
    vertex(a, {-w, h, 0}, {0, 0, 1}, {0, 0});
    tri(a, 0, 1, 2);
    tri(a, 0, 2, 3);
    return a;
}

SurfaceArrays Primitives::cylinder_arrays(float top, float bottom, float height, int segments, int rings,
                                          bool cap_top, bool cap_bottom) {
    SurfaceArrays a;
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // The side normal leans by the change of radius per unit of height: radii 0 and 1 over height
    // 2 give 0.5, tilting it upwards. The lower bound keeps a height of 0 from dividing by zero.
    const float slope = (bottom - top) / std::max(height, 1e-6f);
    // Side: rings from the top down, the seam vertex repeated so u reaches 1.
    for (int r = 0; r <= rings; ++r) {
        const float t = float(r) / float(rings);
        const float y = height * (0.5f - t), radius = top + (bottom - top) * t;
        for (int s = 0; s <= segments; ++s) {
            // Angle 0 looks along +z and grows towards +x, which is to the right seen from
            // outside, as the winding below needs.
            const float angle = TAU * float(s) / float(segments);
            const float x = std::sin(angle), z = std::cos(angle);
            // The normal comes from the angle and not from the position, so it stays defined at a
            // cone's tip, where the radius is 0.
            vertex(a, QVector3D(x * radius, y, z * radius), QVector3D(x, slope, z).normalized(),
                   QVector2D(float(s) / float(segments), t));
        }
    }
    // Rows below (index + stride) with the next segment to the right, as in the grid.
    const uint32_t stride = uint32_t(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t p = uint32_t(r) * stride + uint32_t(s);
            tri(a, p, p + stride, p + 1);
            tri(a, p + 1, p + stride, p + stride + 1);
        }
    // Adds a fan around a centre vertex. The rim is written again, since the side's rim vertices
    // carry sideways normals and other texture coordinates. A radius of 0 or less adds nothing.
    auto cap = [&](float y, float radius, bool up) {
        if (radius <= 0) return;
        const QVector3D n(0, up ? 1.0f : -1.0f, 0);
        const uint32_t centre = uint32_t(a.positions.size());
        vertex(a, QVector3D(0, y, 0), n, QVector2D(0.5f, 0.5f));
        for (int s = 0; s <= segments; ++s) {
            const float angle = TAU * float(s) / float(segments);
            const float x = std::sin(angle), z = std::cos(angle);
            vertex(a, QVector3D(x * radius, y, z * radius), n, QVector2D(0.5f + x * 0.5f, 0.5f + z * 0.5f));
        }
        for (int s = 0; s < segments; ++s) {
            // The rim starts right after the centre. The bottom cap swaps the last two indices to
            // face down.
            const uint32_t p = centre + 1 + uint32_t(s);
            if (up)
                tri(a, centre, p, p + 1);
            else
                tri(a, centre, p + 1, p);
        }
    };
    if (cap_top) cap(height * 0.5f, top, true);
    if (cap_bottom) cap(-height * 0.5f, bottom, false);
    return a;
}

SurfaceArrays Primitives::torus_arrays(float inner, float outer, int rings, int ring_segments) {
    SurfaceArrays a;
    rings = std::max(rings, 3);
    ring_segments = std::max(ring_segments, 3);
    // The radii are those of the hole and of the outer edge. For 0.5 and 1 the tube's centre runs
    // at 0.75 and the tube is 0.25 thick in radius.
    const float major = (inner + outer) * 0.5f, minor = (outer - inner) * 0.5f;
    for (int i = 0; i <= rings; ++i) {
        const float phi = TAU * float(i) / float(rings);
        const QVector3D d(std::sin(phi), 0, std::cos(phi));
        for (int j = 0; j <= ring_segments; ++j) {
            const float theta = TAU * float(j) / float(ring_segments);
            // Already of unit length: d is a horizontal unit vector and the other term is
            // vertical, so the squares add up to cos² + sin² = 1.
            const QVector3D n = d * std::cos(theta) + QVector3D(0, std::sin(theta), 0);
            vertex(a, d * major + n * minor, n,
                   QVector2D(float(i) / float(rings), float(j) / float(ring_segments)));
        }
    }
    const uint32_t stride = uint32_t(ring_segments + 1);
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < ring_segments; ++j) {
            const uint32_t p = uint32_t(i) * stride + uint32_t(j);
            tri(a, p, p + stride, p + 1);
            tri(a, p + stride, p + stride + 1, p + 1);
        }
    return a;
}

SurfaceArrays Primitives::sphere_arrays(float radius, int segments, int rings) {
    SurfaceArrays a;
    segments = std::max(segments, 3);
    // Two rings are the least that put a row of vertices between the poles.
    rings = std::max(rings, 2);
    for (int r = 0; r <= rings; ++r) {
        const float theta = float(M_PI) * float(r) / float(rings);
        const float y = std::cos(theta), ring = std::sin(theta);
        for (int s = 0; s <= segments; ++s) {
            const float angle = TAU * float(s) / float(segments);
            const QVector3D n(std::sin(angle) * ring, y, std::cos(angle) * ring);
            vertex(a, n * radius, n, QVector2D(float(s) / float(segments), float(r) / float(rings)));
        }
    }
    const uint32_t stride = uint32_t(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t p = uint32_t(r) * stride + uint32_t(s);
            // At a pole a whole row lies on one point, so one triangle of the cell would have no
            // area; the top row drops the first and the bottom row the second. This leaves 2 *
            // segments * (rings - 1) triangles, 3968 for 64 and 32.
            if (r > 0) tri(a, p, p + stride, p + 1);
            if (r < rings - 1) tri(a, p + 1, p + stride, p + stride + 1);
        }
    return a;
}

MeshPtr Primitives::box(const QVector3D& size) {
    return one_surface(box_arrays(size));
}
MeshPtr Primitives::plane(const QVector2D& size, int sw, int sd) {
    return one_surface(plane_arrays(size, sw, sd));
}
MeshPtr Primitives::quad(const QVector2D& size) {
    return one_surface(quad_arrays(size));
}
MeshPtr Primitives::cylinder(float top, float bottom, float height, int segments, int rings, bool cap_top,
                             bool cap_bottom) {
    return one_surface(cylinder_arrays(top, bottom, height, segments, rings, cap_top, cap_bottom));
}
MeshPtr Primitives::cone(float radius, float height, int segments, int rings) {
    // The tip has radius 0, so only the bottom gets a cap.
    return one_surface(cylinder_arrays(0.0f, radius, height, segments, rings, false, true));
}
MeshPtr Primitives::torus(float inner, float outer, int rings, int ring_segments) {
    return one_surface(torus_arrays(inner, outer, rings, ring_segments));
}
MeshPtr Primitives::sphere(float radius, int segments, int rings) {
    return one_surface(sphere_arrays(radius, segments, rings));
}
