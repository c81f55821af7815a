/*
 * Takes six inward-facing planes from the matrix rows and rejects a shape once it lies wholly
 * behind one of them. A default Frustum has all-zero planes and so rejects no box.
 */
#include "frustum.h"

#include <cmath>

Frustum::Frustum(const QMatrix4x4& m) {
    const QVector4D r0 = m.row(0), r1 = m.row(1), r2 = m.row(2), r3 = m.row(3);
    _planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (QVector4D& p : _planes) {
        const float len = QVector3D(p.x(), p.y(), p.z()).length();
        // Unit normals make the plane value a true distance, which the sphere test compares with
        // the radius.
        if (len > 0) p /= len;
    }
}

bool Frustum::intersects(const Aabb& box) const {
    const QVector3D c = box.center(), h = box.size() * 0.5f;
    for (const QVector4D& p : _planes) {
        const float dist = p.x() * c.x() + p.y() * c.y() + p.z() * c.z() + p.w();
        // Half the box's extent along the normal. With centre distance -1 and reach 2 the box
        // still crosses the plane; at -3 it is out.
        const float reach = std::fabs(p.x()) * h.x() + std::fabs(p.y()) * h.y() + std::fabs(p.z()) * h.z();
        if (dist + reach < 0) return false;
    }
    return true;
}

bool Frustum::intersects_sphere(const QVector3D& c, float radius) const {
    for (const QVector4D& p : _planes)
        if (p.x() * c.x() + p.y() * c.y() + p.z() * c.z() + p.w() < -radius) return false;
    return true;
}
