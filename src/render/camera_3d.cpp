/*
 * Builds the projection matrix for one of three kinds of camera and converts between world points
 * and viewport pixels. The setters choose the kind and its parameters. project and ray_from_screen
 * both combine projection_matrix with the view matrix, one forwards and one inverted, and
 * unproject walks along the resulting ray. The aspect comes from the viewport's size, or from 1 by
 * 1 while the camera has no viewport.
 */
#include "camera_3d.h"

#include "viewport.h"

#include <cmath>

Camera3D::Camera3D(Node3D* parent) : Node3D(parent) {}

void Camera3D::set_perspective(float fov_degrees, float near, float far) {
    _projection = Projection::Perspective;
    _fov = fov_degrees, _near = near, _far = far;
}

void Camera3D::set_orthographic(float size, float near, float far) {
    _projection = Projection::Orthographic;
    _size = size, _near = near, _far = far;
}

void Camera3D::set_frustum(float left, float right, float bottom, float top, float near, float far) {
    _projection = Projection::Frustum;
    _left = left, _right = right, _bottom = bottom, _top = top, _near = near, _far = far;
}

void Camera3D::make_current() {
    // Noted even without a viewport, when there is nothing to switch yet.
    _wants_current = true;
    if (viewport()) viewport()->set_camera(this);
}

bool Camera3D::is_current() const {
    return viewport() && viewport()->camera() == this;
}

QMatrix4x4 Camera3D::projection_matrix(float aspect) const {
    QMatrix4x4 m;
    // Keeps the divisions by aspect below from dividing by zero when the viewport has no width.
    aspect = std::max(aspect, 1e-6f);
    switch (_projection) {
    case Projection::Perspective: {
        float fov_y = _fov;
        // With _keep_width, _fov is the horizontal angle and the vertical one is derived: 90
        // degrees at aspect 2 gives about 53.1. Dividing by 360 halves the angle and converts it
        // to radians in one step.
        if (_keep_width)
            fov_y = 2.0f * std::atan(std::tan(_fov * float(M_PI) / 360.0f) / aspect) * 180.0f / float(M_PI);
        m.perspective(fov_y, aspect, _near, _far);
        break;
    }
    case Projection::Orthographic: {
        // _size is the full width with _keep_width, otherwise the full height: size 10 at aspect 2
        // shows 10 by 5 or 20 by 10.
        const float half_h = _keep_width ? _size * 0.5f / aspect : _size * 0.5f;
        const float half_w = half_h * aspect;
        m.ortho(-half_w, half_w, -half_h, half_h, _near, _far);
        break;
    }
    case Projection::Frustum:
        // The sides are used as given, so the aspect has no effect here.
        m.frustum(_left, _right, _bottom, _top, _near, _far);
        break;
    }
    return m;
}

QSize Camera3D::viewport_size() const {
    return viewport() ? viewport()->size() : QSize(1, 1);
}

QPointF Camera3D::project(const QVector3D& world) const {
    const QSize s = viewport_size();
    const QMatrix4x4 vp =
        projection_matrix(float(s.width()) / float(std::max(s.height(), 1))) * view_matrix();
    const QVector4D clip = vp * QVector4D(world, 1.0f);
    // w is near zero for points in the plane of a perspective camera's eye, and negative behind
    // it, where the pixel comes out mirrored. Ask is_position_behind before using the result.
    const float w = std::fabs(clip.w()) < 1e-12f ? 1e-12f : clip.w();
    const float x = clip.x() / w, y = clip.y() / w;
    // Maps -1..1 to pixels and flips y, which points up in clip space and down on screen; (0, 0)
    // lands in the centre.
    return QPointF((x * 0.5 + 0.5) * s.width(), (0.5 - y * 0.5) * s.height());
}

bool Camera3D::is_position_behind(const QVector3D& world) const {
    const QMatrix4x4 m = world_transform();
    const QVector3D forward = -m.column(2).toVector3D();
    // The camera looks along its negative z axis. Points in front of it but closer than _near
    // count as behind too.
    return QVector3D::dotProduct(world - m.column(3).toVector3D(), forward.normalized()) < _near;
}

QVector3D Camera3D::unproject(const QPointF& pixel, float depth) const {
    const Ray ray = ray_from_screen(pixel);
    const QVector3D forward = -world_transform().column(2).toVector3D().normalized();
    const float along = QVector3D::dotProduct(ray.direction(), forward);
    // Dividing by the ray's share along the view direction makes depth count in that direction, so
    // pixels with equal depth land on one plane facing the camera.
    return ray.at(depth / std::max(along, 1e-6f));
}

Ray Camera3D::ray_from_screen(const QPointF& pixel) const {
    const QSize s = viewport_size();
    const float aspect = float(s.width()) / float(std::max(s.height(), 1));
    const QMatrix4x4 inv = (projection_matrix(aspect) * view_matrix()).inverted();
    const float x = float(pixel.x() / std::max(s.width(), 1) * 2.0 - 1.0);
    const float y = float(1.0 - pixel.y() / std::max(s.height(), 1) * 2.0);
    // Carries the pixel back to the near plane (-1) and the far plane (1). Taking the ray through
    // both points works for the orthographic camera as well, whose rays are parallel and don't
    // meet at the eye.
    const QVector4D n = inv * QVector4D(x, y, -1.0f, 1.0f), f = inv * QVector4D(x, y, 1.0f, 1.0f);
    const QVector3D a = n.toVector3D() / n.w(), b = f.toVector3D() / f.w();
    return Ray(a, b - a);
}

void Camera3D::copy_to(Node3D* copy) const {
    Node3D::copy_to(copy);
    // Relies on the copy being a Camera3D. The wish to be current is not passed on.
    auto* c = static_cast<Camera3D*>(copy);
    c->_projection = _projection;
    c->_fov = _fov, c->_size = _size, c->_near = _near, c->_far = _far;
    c->_left = _left, c->_right = _right, c->_bottom = _bottom, c->_top = _top;
    c->_keep_width = _keep_width;
    c->_fit_width = _fit_width;
    c->_cull_mask = _cull_mask;
}
