/*
 * Cuts the camera's view range into slices and builds one orthographic light view for each. The
 * frustum corners are found once; every slice interpolates between them, wraps its eight points in
 * a sphere, snaps the centre and fits a box around it. A slice starts where the one before it
 * ended, so the loop has to run from near to far.
 */
#include "shadow_cascades.h"

#include <algorithm>
#include <cmath>

namespace {
// Fractions of the maximum distance where the cascades end.
std::vector<float> split_ends(int splits) {
    if (splits == 1) return {1.0f};
    if (splits == 2) return {0.25f, 1.0f};
    return {0.08f, 0.2f, 0.45f, 1.0f};
}
} // namespace

std::vector<Cascade> compute_cascades(const CascadeInput& in) {
    std::vector<Cascade> out;
    // Any count other than 1 or 2 becomes 4, in step with the lists in split_ends().
    const int splits = in.splits == 1 || in.splits == 2 ? in.splits : 4;
    const float max_depth = std::min(in.max_distance, in.camera_far);
    if (max_depth <= in.camera_near) return out;
    // Corners of the near and far planes in camera space.
    const QMatrix4x4 inv_proj = in.camera_projection.inverted();
    QVector3D near_corner[4], far_corner[4];
    for (int i = 0; i < 4; ++i) {
        const float x = (i & 1) ? 1.0f : -1.0f, y = (i & 2) ? 1.0f : -1.0f;
        const QVector4D n = inv_proj * QVector4D(x, y, -1, 1), f = inv_proj * QVector4D(x, y, 1, 1);
        near_corner[i] = n.toVector3D() / n.w();
        far_corner[i] = f.toVector3D() / f.w();
    }
    auto corner_at = [&](int i, float depth) {
        // Frustum edges are straight, so corners are linear in view depth: near 0.05, far 100 and
        // depth 50.025 give t = 0.5.
        const float t = (depth - in.camera_near) / std::max(in.camera_far - in.camera_near, 1e-6f);
        return in.camera_world.map(near_corner[i] + (far_corner[i] - near_corner[i]) * t);
    };
    const QVector3D dir = in.light_direction.normalized();
    // lookAt needs an up vector that is not parallel to the view, so a nearly vertical light uses
    // Z.
    const QVector3D up = std::fabs(dir.y()) > 0.99f ? QVector3D(0, 0, 1) : QVector3D(0, 1, 0);
    QMatrix4x4 light_rotation;
    light_rotation.lookAt(QVector3D(), dir, up);

    const std::vector<float> ends = split_ends(splits);
    const int resolution = splits == 1 ? in.atlas_size : in.atlas_size / 2;
    float start = in.camera_near;
    for (int c = 0; c < splits; ++c) {
        const float end = max_depth * ends[size_t(c)];
        QVector3D pts[8];
        QVector3D center;
        for (int i = 0; i < 4; ++i) {
            pts[i] = corner_at(i, start);
            pts[i + 4] = corner_at(i, end);
        }
        for (const QVector3D& p : pts)
            center += p;
        center /= 8.0f;
        float radius = 0;
        for (const QVector3D& p : pts)
            radius = std::max(radius, (p - center).length());
        // Rounding up to sixteenths hides float noise that would change the texel size between
        // frames: 10.01 becomes 10.0625.
        radius = std::ceil(radius * 16.0f) / 16.0f;
        const float texel = 2.0f * radius / float(resolution);
        // Snap the centre to whole texels in the light's frame.
        QVector3D lc = light_rotation.map(center);
        // With radius 16 and resolution 1024 a texel is 0.03125, so x = 1.05 snaps to 1.03125.
        lc.setX(std::floor(lc.x() / texel) * texel);
        lc.setY(std::floor(lc.y() / texel) * texel);
        center = light_rotation.inverted().map(lc);

        const float along = QVector3D::dotProduct(center, dir);
        // The eye moves back to the furthest caster, but at least one radius so the sphere stays
        // in front of it, plus a margin of 1. With along 20, reach -30 and radius 10, pull is 51.
        const float pull = std::max(radius, along - in.caster_reach) + 1.0f;
        const QVector3D eye = center - dir * pull;
        QMatrix4x4 view, proj;
        view.lookAt(eye, center, up);
        proj.ortho(-radius, radius, -radius, radius, 0.0f, pull + radius);

        Cascade cascade;
        cascade.view_projection = proj * view;
        // Four cascades fill a 2x2 grid; c = 3 lands at (0.5, 0.5).
        const float rx = splits == 1 ? 0.0f : float(c % 2) * 0.5f,
                    ry = splits == 1 ? 0.0f : float(c / 2) * 0.5f;
        const float rs = splits == 1 ? 1.0f : 0.5f;
        cascade.atlas_rect = QVector4D(rx, ry, rs, rs);
        // Maps clip space into the tile: with rx and rs both 0.5, x from -1..1 becomes 0.5..1.
        // Depth becomes 0..1.
        QMatrix4x4 bias(0.5f * rs, 0, 0, rx + 0.5f * rs, 0, 0.5f * rs, 0, ry + 0.5f * rs, 0, 0, 0.5f, 0.5f, 0,
                        0, 0, 1);
        cascade.atlas_matrix = bias * cascade.view_projection;
        cascade.viewport =
            QRect(int(rx * float(in.atlas_size)), int(ry * float(in.atlas_size)), resolution, resolution);
        cascade.split_far = end;
        cascade.texel_world = texel;
        out.push_back(cascade);
        start = end;
    }
    return out;
}
