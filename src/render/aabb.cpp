/*
 * Does the arithmetic of axis-aligned boxes: building them from points, joining, growing, testing
 * and transforming them. Boxes are stored as lowest corner and size, so methods that compare
 * extents derive the far corner through end() and turn the result back into a size.
 */
#include "aabb.h"

#include <algorithm>
#include <cmath>

Aabb Aabb::from_points(const QVector3D* points, int count) {
    // No points give the default box, which merged treats as empty.
    if (count <= 0) return {};
    QVector3D lo = points[0], hi = points[0];
    for (int i = 1; i < count; ++i) {
        const QVector3D& p = points[i];
        lo = QVector3D(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()), std::min(lo.z(), p.z()));
        hi = QVector3D(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()), std::max(hi.z(), p.z()));
    }
    return Aabb(lo, hi - lo);
}

float Aabb::longest_side() const {
    return std::max({_size.x(), _size.y(), _size.z()});
}

// Needs three sides above zero, so a flat box fails here although has_size accepts it.
bool Aabb::has_volume() const {
    return _size.x() > 0 && _size.y() > 0 && _size.z() > 0;
}

Aabb Aabb::merged(const Aabb& other) const {
    // A box without size is left out, so a running merge can start from a default box without
    // pulling in the origin.
    if (!other.has_size()) return *this;
    if (!has_size()) return other;
    const QVector3D a = end(), b = other.end();
    const QVector3D lo(std::min(_position.x(), other._position.x()),
                       std::min(_position.y(), other._position.y()),
                       std::min(_position.z(), other._position.z()));
    const QVector3D hi(std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z()));
    return Aabb(lo, hi - lo);
}

Aabb Aabb::grown(float margin) const {
    // The size grows by twice the margin because the corner moves back by one: a side from 0 to 4
    // grown by 1 runs from -1 to 5.
    return Aabb(_position - QVector3D(margin, margin, margin),
                _size + QVector3D(margin, margin, margin) * 2.0f);
}

bool Aabb::contains(const QVector3D& p) const {
    const QVector3D e = end();
    // The borders belong to the box; in intersects, too, boxes that merely touch count as meeting.
    return p.x() >= _position.x() && p.y() >= _position.y() && p.z() >= _position.z() && p.x() <= e.x() &&
           p.y() <= e.y() && p.z() <= e.z();
}

bool Aabb::intersects(const Aabb& o) const {
    const QVector3D a = end(), b = o.end();
    return _position.x() <= b.x() && o._position.x() <= a.x() && _position.y() <= b.y() &&
           o._position.y() <= a.y() && _position.z() <= b.z() && o._position.z() <= a.z();
}

// Bits 0, 1 and 2 of i pick the far side in x, y and z, so corner(5) is far in x and z and near in
// y. Meant for 0 to 7.
QVector3D Aabb::corner(int i) const {
    return QVector3D(i & 1 ? _position.x() + _size.x() : _position.x(),
                     i & 2 ? _position.y() + _size.y() : _position.y(),
                     i & 4 ? _position.z() + _size.z() : _position.z());
}

Aabb Aabb::transformed(const QMatrix4x4& m) const {
    // Centre and half extents carried through the absolute matrix: exact for the eight corners.
    const QVector3D c = center(), h = _size * 0.5f;
    const float* d = m.constData(); // column-major
    QVector3D nc = m.map(c);
    QVector3D nh;
    // Absolute values keep the extents from cancelling out under rotation or mirroring: a quarter
    // turn about z takes half extents (1, 2, 3) to (2, 1, 3).
    for (int row = 0; row < 3; ++row) {
        nh[row] = std::fabs(d[0 * 4 + row]) * h.x() + std::fabs(d[1 * 4 + row]) * h.y() +
                  std::fabs(d[2 * 4 + row]) * h.z();
    }
    return Aabb(nc - nh, nh * 2.0f);
}
