/*
 * Moves rays between spaces and finds the distance to boxes, triangles and planes. The distances
 * count along the unit direction, so at() turns one into the hit point; a hit behind the origin
 * counts as none.
 */
#include "ray.h"

#include <algorithm>
#include <cmath>
#include <limits>

Ray Ray::transformed(const QMatrix4x4& m) const {
    const QVector3D o = m.map(_origin);
    // Maps two points and lets the constructor normalize their difference. Distances are then in
    // the new space's units: under a scale of 2, a hit at 3 is found at 6.
    return Ray(o, m.map(_origin + _direction) - o);
}

std::optional<float> Ray::intersect(const Aabb& box) const {
    // Narrows the range [t0, t1] axis by axis. Starting at 0 drops boxes behind the origin and
    // gives 0 from inside. From x = -5 along +x, a box from -1 to 1 gives 4 to 6, so 4.
    float t0 = 0.0f, t1 = std::numeric_limits<float>::max();
    const QVector3D lo = box.position(), hi = box.end();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = _origin[axis], d = _direction[axis];
        // Parallel to this pair of sides: dividing would be useless, so the origin must already
        // lie between them.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return std::nullopt;
            continue;
        }
        float near = (lo[axis] - o) / d, far = (hi[axis] - o) / d;
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 > t1) return std::nullopt;
    }
    return t0;
}

std::optional<float> Ray::intersect_triangle(const QVector3D& a, const QVector3D& b,
                                             const QVector3D& c) const {
    // Möller-Trumbore.
    const QVector3D e1 = b - a, e2 = c - a;
    const QVector3D p = QVector3D::crossProduct(_direction, e2);
    const float det = QVector3D::dotProduct(e1, p);
    // The sign of det tells the face, so testing its size accepts both; near 0 the ray is parallel
    // or the triangle has hardly any area.
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    const float inv = 1.0f / det;
    const QVector3D s = _origin - a;
    const float u = QVector3D::dotProduct(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return std::nullopt;
    const QVector3D q = QVector3D::crossProduct(s, e1);
    const float v = QVector3D::dotProduct(_direction, q) * inv;
    // Each weight may be in range and the point still outside: 0.7 and 0.6 add up to 1.3, beyond
    // the edge from b to c.
    if (v < 0.0f || u + v > 1.0f) return std::nullopt;
    const float t = QVector3D::dotProduct(e2, q) * inv;
    if (t < 0.0f) return std::nullopt;
    return t;
}

std::optional<float> Ray::intersect_plane(const QVector3D& point, const QVector3D& normal) const {
    const float denom = QVector3D::dotProduct(normal, _direction);
    if (std::fabs(denom) < 1e-12f) return std::nullopt;
    // The normal's length cancels out, so it need not be a unit vector.
    const float t = QVector3D::dotProduct(point - _origin, normal) / denom;
    if (t < 0.0f) return std::nullopt;
    return t;
}
