#pragma once
// Procedural meshes, centred on the origin with y up, outward normals and texture coordinates
// (v = 0 at the top): box, plane (in the x-z plane, facing +y), quad (facing +z), cylinder
// (different top and bottom radii give a cone; caps optional), cone, torus (around y) and sphere.
// Each is a new one-surface mesh without material. Plain functions; main thread (meshes are
// made on the processor side, uploaded on first draw).
#include "mesh.h"

#include <QRect>
#include <QVector2D>
#include <QVector3D>

class Primitives {
public:
    static MeshPtr box(const QVector3D& size);
    static MeshPtr plane(const QVector2D& size, int subdivide_width = 0, int subdivide_depth = 0);
    static MeshPtr quad(const QVector2D& size);
    static MeshPtr cylinder(float top_radius, float bottom_radius, float height, int radial_segments = 64,
                            int rings = 4, bool cap_top = true, bool cap_bottom = true);
    static MeshPtr cone(float radius, float height, int radial_segments = 64, int rings = 4);
    static MeshPtr torus(float inner_radius, float outer_radius, int rings = 64, int ring_segments = 32);
    static MeshPtr sphere(float radius, int radial_segments = 64, int rings = 32);

    static SurfaceArrays box_arrays(const QVector3D& size);
    static SurfaceArrays plane_arrays(const QVector2D& size, int subdivide_width, int subdivide_depth);
    // The cells `cells` (column, row; clipped to the plane) of that plane's grid: the same vertices
    // and triangles, so neighbouring parts meet exactly.
    static SurfaceArrays plane_part_arrays(const QVector2D& size, int subdivide_width, int subdivide_depth,
                                           const QRect& cells);
    static SurfaceArrays quad_arrays(const QVector2D& size);
    static SurfaceArrays cylinder_arrays(float top_radius, float bottom_radius, float height,
                                         int radial_segments, int rings, bool cap_top, bool cap_bottom);
    static SurfaceArrays torus_arrays(float inner_radius, float outer_radius, int rings, int ring_segments);
    static SurfaceArrays sphere_arrays(float radius, int radial_segments, int rings);
};
