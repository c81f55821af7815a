#pragma once
// The colony's orbiting camera as plain state: aspect fit, pitch by distance, pan limit, off-axis
// projection for the host's view shift, focus flights to slots, fingers, pinch, twist and fling.
// The world owns one and copies its pose onto its camera node each frame.
#include <QMatrix4x4>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVector2D>
#include <QVector3D>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// Start pose of the colony camera (from the command line).
struct ColonyCameraStart {
    double yaw = -0.6;
    std::optional<double> pitch;
    double distance = 96.0;
    QVector3D look_at{0, 2, 0};
    bool auto_orbit = false;
};

class ColonyCamera {
public:
    static constexpr double NEAR = 0.5;
    static constexpr double FAR = 1200.0;
    static constexpr double FLIGHT_SECONDS = 0.7;

    // What a flight to a slot needs from its record.
    struct SlotFrame {
        QVector3D root;
        double size = 12.0;
        double top = 8.0;
    };
    using SlotLookup = std::function<std::optional<SlotFrame>(const QString& key)>;
    using HeightAt = std::function<double(QVector2D)>;

    using Start = ColonyCameraStart;

    explicit ColonyCamera(const Start& start = {});

    void set_slot_lookup(SlotLookup lookup) { _slots = std::move(lookup); }
    void set_height_at(HeightAt height_at) { _height_at = std::move(height_at); }

    // Makes the camera for a viewport of this pixel size (aspect fit, first update).
    void make(QSizeF viewport);
    bool is_made() const { return _made; }
    void set_viewport(QSizeF viewport);
    QSizeF viewport() const { return _viewport; }

    // Field of view in degrees, across the width when `fit_width()`.
    double field_of_view() const { return _fov; }
    bool fit_width() const { return _fit_width; }
    double aspect() const { return _viewport.width() / std::max(_viewport.height(), 1.0); }

    double yaw() const { return _yaw; }
    double pitch() const { return _pitch; }
    double distance() const { return _distance; }
    QVector3D look_at() const { return _look_at; }
    QVector3D position() const;
    QVector2D view_shift() const { return _shift; }
    QVector2D velocity() const { return _velocity; }
    bool auto_orbit() const { return _auto_orbit; }
    bool in_flight() const { return _flight.has_value(); }
    QString focus_key() const { return _focus_key; }
    bool has_saved_view() const { return _saved.has_value(); }

    // Clamp distance and pitch, pull the look-at point into the pan limit and onto the ground.
    void update();
    // One frame: auto orbit, view shift easing, flight, fling, camera update.
    void step(double dt);

    void pan_by(QVector2D rel_pixels);
    void zoom_by(double factor);
    void rotate_by(double angle) { _yaw += angle; }
    void set_look_at(QVector3D p) { _look_at = p; }

    void set_view_shift(QVector2D shift, double free_v = 1.0, double free_h = 1.0);
    void focus_slot(const QString& key);
    void restore_view();
    // Distance that frames a slot of this record in the free share of the picture.
    double focus_distance(const SlotFrame& slot) const;

    // Fingers, in viewport pixels (already scaled).
    void touch_press(int finger, QPointF pos);
    void touch_release(int finger);
    struct FingerMove {
        int finger;
        QPointF pos, rel;
    };
    // Fingers that moved together (one touch event): positions first, then one pan or pinch.
    void touch_drag(const std::vector<FingerMove>& moves);
    void magnify(double factor) { zoom_by(1.0 / std::max(factor, 0.01)); }
    void pan_gesture(QPointF delta) { pan_by(QVector2D(-delta) * 12.0f); }
    void wheel(bool up) { zoom_by(up ? 0.92 : 1.08); }
    int finger_count() const { return int(_fingers.size()); }

    QMatrix4x4 view_matrix() const;
    // The off-axis window on the near plane (at NEAR) that the projection uses.
    struct NearWindow {
        double left, right, bottom, top;
    };
    NearWindow near_window() const;
    QMatrix4x4 projection_matrix() const;
    // Viewport point of a world point, and whether it lies in front of the camera.
    std::pair<QPointF, bool> project(QVector3D world) const;
    QVector3D right_axis() const;

private:
    struct Flight {
        QString key;
        QVector3D from, to;
        double from_distance, to_distance;
        double t = 0.0;
    };
    struct SavedView {
        QVector3D look_at;
        double distance;
    };

    void aspect_fit();
    void fly(double dt);

    SlotLookup _slots;
    HeightAt _height_at;
    bool _made = false;
    QSizeF _viewport{1, 1};
    double _fov = 36.0;
    bool _fit_width = false;
    double _yaw;
    double _pitch = 0.36;
    bool _pitch_fixed = false;
    double _distance;
    QVector3D _look_at;
    bool _auto_orbit;
    std::vector<std::pair<int, QPointF>> _fingers; // in the order they went down
    double _pinch = 0.0;
    std::optional<double> _twist;
    QVector2D _velocity;
    double _frame_dt = 1.0 / 60.0;
    QVector2D _shift, _shift_goal;
    double _free_h = 1.0, _free_v = 1.0;
    QString _focus_key;
    std::optional<Flight> _flight;
    std::optional<SavedView> _saved;
};
