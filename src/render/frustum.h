#pragma once
// The six planes of a view volume taken from a view-projection matrix (perspective or
// orthographic), for culling boxes and spheres. Plain value; any thread.
#include "aabb.h"

#include <QMatrix4x4>
#include <QVector4D>
#include <array>

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const QMatrix4x4& view_projection);

    // False only when the box lies wholly outside one plane (conservative).
    bool intersects(const Aabb& box) const;
    bool intersects_sphere(const QVector3D& center, float radius) const;

private:
    // ax + by + cz + d >= 0 inside, normalised.
    std::array<QVector4D, 6> _planes{};
};
