#pragma once
// The galaxy world's orbit camera as plain maths: the lens that adapts to the aspect, the distance
// limits and target bounds of the map and of a system, glides in log distance, the follow of a
// planet, fling after a drag, pinch, twist, wheel and touchpad zoom, projection and the camera
// ray, the picking of a star under a pixel and the systems offered for name tags. No GL: the
// world copies `eye` and `vertical_fov` onto its camera node. The pan-step clock is injectable
// (frame time in stepped tests). A value owned by the world; main thread.
#include "galaxy_map.h"

#include <QMatrix4x4>
#include <QPointF>
#include <QSize>
#include <QVector3D>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class GalaxyCamera {
public:
    static constexpr double MAP_DIST_MIN = 5.0;
    static constexpr double FOCUS_DIST = galaxy_map::FOCUS_DIST;
    static constexpr double LABEL_DIST = 27.0;
    static constexpr double TAP_OPEN_DIST = 75.0;
    static constexpr double SYS_DIST_MIN = 9.0;
    static constexpr double NEAR = 0.2, FAR = 3000.0;

    struct Lens {
        bool across_width = false;
        double fov_degrees = 38; // across the side it holds
        double tan_h = 0, tan_v = 0;
    };
    static Lens lens_for(QSize viewport);

    using Clock = std::function<double()>;
    explicit GalaxyCamera(Clock clock = {});
    void set_clock(Clock clock) { _clock = std::move(clock); }

    // Viewport and grid.
    void set_viewport(QSize size);
    QSize viewport() const { return _viewport; }
    const Lens& lens() const { return _lens; }
    void set_grid(const galaxy_map::Grid& grid) { _grid = grid; }
    // Limits of the current mode.
    double min_distance() const;
    double max_distance() const;
    // System mode with its fit distance and the horizontal bound of the target; none: the map.
    struct SystemView {
        double fit = 200, bound = 61;
    };
    void set_system(std::optional<SystemView> view) { _system = view; }
    const std::optional<SystemView>& system() const { return _system; }
    double pixels_per_unit() const;

    // State (the check scene reads and writes these).
    QVector3D target() const { return _target; }
    void set_target(const QVector3D& t) { _target = t; }
    double distance() const { return _dist; }
    void set_distance(double d) { _dist = d; }
    double yaw() const { return _yaw; }
    void set_yaw(double y) { _yaw = y; }
    double pitch() const { return _pitch; }
    // A fixed pitch that holds until `release_pitch`.
    void fix_pitch(double p) { _pitch = p, _pitch_manual = true; }
    void release_pitch() { _pitch_manual = false; }
    QVector3D velocity() const { return _velocity; }
    bool gliding() const { return _gliding; }
    void set_gliding(bool on) { _gliding = on; }
    QVector3D goal_target() const { return _goal_target; }
    double goal_distance() const { return _goal_dist; }
    double overzoom() const { return _overzoom; }
    // Blocks every camera operation while a transition runs.
    void set_locked(bool on) { _locked = on; }

    // Operations.
    void glide_to(const QVector3D& target, double distance);
    void cancel_glide() { _gliding = false; }
    // A followed point (a planet's centre, moved by the world each frame): a glide aims at it,
    // otherwise the target eases toward it. A pan ends the follow.
    void follow(bool on) { _following = on; }
    bool following() const { return _following; }
    void set_follow_point(const QVector3D& p) { _follow_point = p; }
    // Ends glide, fling and follow (a transition starts).
    void stop_motion() { _gliding = false, _following = false, _velocity = {}; }
    void pan(const QPointF& rel);
    // Below 1 = closer. Returns true when the over-zoom asks to open `focus` (0: none).
    bool zoom(double factor, int focus);
    void rotate(double angle);
    void zoom_step(double f);
    // Glide, then fling.
    void motion(double dt);
    // Clamp, automatic pitch, target bounds.
    void update();

    // Touch, gestures and wheel; each returns the system the over-zoom opens, else 0.
    void touch_press(int id, const QPointF& pos);
    void touch_release(int id);
    int touch_move(int id, const QPointF& pos, int focus);
    int magnify(double factor, int focus);
    void pan_gesture(const QPointF& delta);
    int wheel(bool up, int focus);
    int touch_count() const { return int(_order.size()); }

    // Camera placement and projection.
    QVector3D eye() const;
    double vertical_fov() const;
    QMatrix4x4 view_matrix() const;
    QMatrix4x4 projection_matrix() const;
    // Pixel of a world point and whether it lies in front of the camera.
    std::pair<QPointF, bool> project(const QVector3D& world) const;
    // Origin and unit direction of the ray through a pixel.
    std::pair<QVector3D, QVector3D> ray(const QPointF& pixel) const;

    // The star under a pixel (0 when none).
    int pick_system(const QPointF& pixel, const std::vector<QVector3D>& positions) const;
    // Systems for name tags, nearest cells first.
    std::vector<int> label_systems(int limit, int own_system, const std::function<bool(int)>& revealed,
                                   const std::function<bool(int)>& has_entry) const;

private:
    double _now() const { return _clock ? _clock() : 0.0; }
    void _reset_baselines() { _pinch = 0, _twist.reset(); }

    Clock _clock;
    QSize _viewport{1, 1};
    Lens _lens = lens_for({1, 1});
    galaxy_map::Grid _grid = galaxy_map::grid_for(10000);
    QVector3D _target;
    double _dist = 30, _yaw = 0, _pitch = 0.8;
    bool _pitch_manual = false;
    QVector3D _velocity;
    bool _gliding = false;
    QVector3D _goal_target;
    double _goal_dist = 30;
    double _overzoom = 1;
    bool _locked = false;
    std::optional<SystemView> _system;
    bool _following = false;
    QVector3D _follow_point;
    double _last_pan = -1;
    std::map<int, QPointF> _touches;
    std::vector<int> _order; // touch ids in the order they went down
    double _pinch = 0;
    std::optional<double> _twist;
};
