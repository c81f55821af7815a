#pragma once
// A half-line from an origin along a unit direction, with the intersection tests that picking
// needs. Plain value; any thread.
#include "aabb.h"

#include <QVector3D>
#include <optional>

class Ray {
public:
    Ray() = default;
    Ray(const QVector3D& origin, const QVector3D& direction)
        : _origin(origin), _direction(direction.normalized()) {}

    QVector3D origin() const { return _origin; }
    QVector3D direction() const { return _direction; }
    QVector3D at(float distance) const { return _origin + _direction * distance; }
    Ray transformed(const QMatrix4x4& transform) const;

    // Distance to the entry point (0 when the origin is inside), or none.
    std::optional<float> intersect(const Aabb& box) const;
    // Distance to the triangle (both faces), or none.
    std::optional<float> intersect_triangle(const QVector3D& a, const QVector3D& b, const QVector3D& c) const;
    // Distance to the plane through `point` with `normal`, or none when parallel or behind.
    std::optional<float> intersect_plane(const QVector3D& point, const QVector3D& normal) const;

private:
    QVector3D _origin;
    QVector3D _direction{0, 0, -1};
};
