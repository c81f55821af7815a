#pragma once
// A camera: its node transform places it (looking along its -z axis), its lens is perspective
// (field of view across the height, or across the width with `set_keep_width`), orthographic
// (`size` across the same side) or an off-axis window on the near plane. The current camera of
// a viewport draws it; projection, unprojection and rays use that viewport's size, in pixels
// from the top left.
//
// See Node3D for ownership and threads.
#include "node_3d.h"
#include "ray.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <optional>

class Camera3D : public Node3D {
    Q_OBJECT
public:
    enum class Projection { Perspective, Orthographic, Frustum };

    explicit Camera3D(Node3D* parent = nullptr);

    Projection projection() const { return _projection; }
    void set_perspective(float fov_degrees, float near, float far);
    void set_orthographic(float size, float near, float far);
    // The near-plane window (left, right, bottom, top at distance `near`).
    void set_frustum(float left, float right, float bottom, float top, float near, float far);
    float fov() const { return _fov; }
    void set_fov(float degrees) { _fov = degrees; }
    float size() const { return _size; }
    float near() const { return _near; }
    float far() const { return _far; }
    void set_near(float near) { _near = near; }
    void set_far(float far) { _far = far; }
    // The field of view (or orthographic size) holds across the width instead of the height.
    bool keep_width() const { return _keep_width; }
    void set_keep_width(bool on) { _keep_width = on; }
    // Whether on-screen size checks measure the field of view across the width; unset, the
    // lens's keep-width decides.
    std::optional<bool> fit_width() const { return _fit_width; }
    void set_fit_width(std::optional<bool> on) { _fit_width = on; }
    quint32 cull_mask() const { return _cull_mask; }
    void set_cull_mask(quint32 mask) { _cull_mask = mask; }

    // Makes this the viewport's camera (now, or when it enters a tree). A viewport without one
    // takes the first camera of its tree that asked, else its first camera.
    void make_current();
    bool is_current() const;
    bool wants_current() const { return _wants_current; }

    QMatrix4x4 projection_matrix(float aspect) const;
    QMatrix4x4 view_matrix() const { return world_transform().inverted(); }
    // The viewport's pixel size, or 1 x 1 outside a tree.
    QSize viewport_size() const;

    // Pixel position of a world point (valid when it is in front of the camera).
    QPointF project(const QVector3D& world) const;
    bool is_position_behind(const QVector3D& world) const;
    // The world point at a pixel position and a distance along the view direction.
    QVector3D unproject(const QPointF& pixel, float depth) const;
    // The ray from the camera through a pixel.
    Ray ray_from_screen(const QPointF& pixel) const;

protected:
    Node3D* make_copy() const override { return new Camera3D(); }
    void copy_to(Node3D* copy) const override;

private:
    Projection _projection = Projection::Perspective;
    float _fov = 75, _size = 1, _near = 0.05f, _far = 4000;
    float _left = -1, _right = 1, _bottom = -1, _top = 1;
    bool _keep_width = false;
    std::optional<bool> _fit_width;
    bool _wants_current = false;
    quint32 _cull_mask = 0xFFFFFFFFu;
};
