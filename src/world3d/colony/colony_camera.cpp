/*
 * Orbits a point on the ground, described by yaw, pitch and distance, and derives the view and
 * projection matrices from it. Touches, zoom and focus requests change these values or start a
 * flight; `step` then advances orbit, view shift, flight and glide, and ends in `update`, which
 * brings the result back within limits. `make` has to come first, since stepping, panning and
 * focusing do nothing before it. Slot frames and ground heights come from callbacks that may be
 * unset.
 */
#include "colony_camera.h"

#include "colony_layout.h"
#include "colony_math.h"

#include <cmath>

using Colony::lerp;
using Colony::smoothstep;

namespace {
double radians(double deg) {
    return deg * M_PI / 180.0;
}
// Takes the short way round: a twist from 3.1 to -3.1 radians gives a raw difference of -6.2,
// which becomes about 0.08 instead of nearly a full turn back.
double wrap_angle(double a) {
    return std::remainder(a, 2.0 * M_PI);
}
} // namespace

// A pitch given at the start stays fixed; without one, `update` derives it from the distance.
ColonyCamera::ColonyCamera(const Start& start)
    : _yaw(start.yaw), _pitch_fixed(start.pitch.has_value()), _distance(start.distance),
      _look_at(start.look_at), _auto_orbit(start.auto_orbit) {
    if (start.pitch) _pitch = *start.pitch;
}

void ColonyCamera::make(QSizeF viewport) {
    _made = true;
    set_viewport(viewport);
    update();
}

void ColonyCamera::set_viewport(QSizeF viewport) {
    _viewport = viewport;
    aspect_fit();
}

void ColonyCamera::aspect_fit() {
    const double a = aspect();
    _fit_width = a < 1.0;
    // In portrait the angle spans the width, otherwise the height, so `_fit_width` must be
    // consulted wherever `_fov` is used. An aspect of 0.725 gives 46 degrees.
    _fov = _fit_width ? lerp(40.0, 52.0, std::clamp((a - 0.45) / 0.55, 0.0, 1.0)) : 36.0;
}

QVector3D ColonyCamera::position() const {
    const double cp = std::cos(_pitch);
    return _look_at +
           QVector3D(float(std::sin(_yaw) * cp), float(std::sin(_pitch)), float(std::cos(_yaw) * cp)) *
               float(_distance);
}

// Order matters: the pitch follows from the clamped distance, and the height is asked for at the
// already limited ground point. The target's y is overwritten here, so other code need only set x
// and z.
void ColonyCamera::update() {
    _distance = std::clamp(_distance, Colony::DIST_MIN, Colony::DIST_MAX);
    if (!_pitch_fixed) _pitch = lerp(0.36, 0.98, smoothstep(Colony::DIST_MIN, Colony::DIST_MAX, _distance));
    _pitch = std::clamp(_pitch, 0.28, 1.25);
    QVector2D ground(_look_at.x(), _look_at.z());
    if (ground.length() > Colony::PAN_LIMIT) ground = ground.normalized() * float(Colony::PAN_LIMIT);
    const double h = _height_at ? _height_at(ground) : 0.0;
    _look_at = QVector3D(ground.x(), float(h + 2.0), ground.y());
}

void ColonyCamera::step(double dt) {
    // Kept even before `make`, because `pan_by` divides by it to get a speed.
    _frame_dt = dt;
    if (!_made) return;
    if (_auto_orbit) _yaw += 0.05 * dt;
    // The power of dt makes the easing independent of the frame rate: after one second 0.4% of the
    // gap remains, however many frames it took.
    const float k = float(1.0 - std::pow(0.004, dt));
    _shift += (_shift_goal - _shift) * k;
    fly(dt);
    // The glide runs only with no finger down and keeps 2% of its speed after a second.
    if (_fingers.empty() && _velocity.length() > 0.1f) {
        _look_at += QVector3D(_velocity.x(), 0, _velocity.y()) * float(dt);
        _velocity *= float(std::pow(0.02, dt));
    }
    update();
}

void ColonyCamera::fly(double dt) {
    if (!_flight) return;
    Flight& f = *_flight;
    f.t = std::min(f.t + dt / FLIGHT_SECONDS, 1.0);
    const double k = smoothstep(0.0, 1.0, f.t);
    // Interpolated from the stored start rather than added up, so the flight lands on its goal at
    // t = 1.
    _look_at = f.from + (f.to - f.from) * float(k);
    _distance = lerp(f.from_distance, f.to_distance, k);
    if (f.t >= 1.0) _flight.reset();
}

void ColonyCamera::pan_by(QVector2D rel) {
    if (!_made) return;
    const double span = _fit_width ? _viewport.width() : _viewport.height();
    // World units per viewport pixel at the look-at distance. Example: distance 100, 36 degrees
    // and 1000 pixels of height give about 0.065.
    const double m = _distance * 2.0 * std::tan(radians(_fov) / 2.0) / std::max(span, 1.0);
    const QVector2D right(float(std::cos(_yaw)), float(-std::sin(_yaw)));
    const QVector2D back(float(std::sin(_yaw)), float(std::cos(_yaw)));
    // The minus signs make the ground follow the finger. Vertical movement is divided by the sine
    // of the pitch because a flat view foreshortens the ground; the floor of 0.3 bounds that gain.
    const QVector2D move =
        (-right * rel.x() - back * float(rel.y() / std::max(std::sin(_pitch), 0.3))) * float(m);
    _look_at += QVector3D(move.x(), 0, move.y());
    _velocity = move / float(std::max(_frame_dt, 0.004));
}

void ColonyCamera::zoom_by(double factor) {
    _distance = std::clamp(_distance * factor, Colony::DIST_MIN, Colony::DIST_MAX);
}

// Only sets a goal that `step` eases towards. A flight to a slot under way gets a new end distance
// without restarting, while a view already resting on a slot starts a fresh flight. After a touch
// or `restore_view` the focus key is empty, so the distance is left alone.
void ColonyCamera::set_view_shift(QVector2D shift, double free_v, double free_h) {
    _shift_goal = shift;
    _free_v = free_v;
    _free_h = free_h;
    if (_flight && !_flight->key.isEmpty()) {
        if (const auto slot = _slots ? _slots(_flight->key) : std::nullopt)
            _flight->to_distance = focus_distance(*slot);
    } else if (!_focus_key.isEmpty()) {
        focus_slot(_focus_key);
    }
}

double ColonyCamera::focus_distance(const SlotFrame& slot) const {
    const double extent = std::max(slot.size, slot.top) * 1.4;
    const double t = std::tan(radians(_fov) / 2.0);
    const double a = aspect();
    // Visible height and width per unit of distance, reduced to the free part; the tighter one
    // decides. A slot with an extent of 14 and a tighter value of 0.65 needs a distance of about
    // 21.5 before the clamp.
    const double v = 2.0 * (_fit_width ? t / a : t) * _free_v;
    const double h = 2.0 * (_fit_width ? t : t * a) * _free_h;
    return std::clamp(extent / std::max(std::min(v, h), 0.01), Colony::DIST_MIN + 8.0, 120.0);
}

void ColonyCamera::focus_slot(const QString& key) {
    if (!_made || !_slots) return;
    const auto slot = _slots(key);
    if (!slot) return;
    // Saved on the first focus only, so hopping from slot to slot still returns to the view held
    // before.
    if (!_saved) _saved = SavedView{_look_at, _distance};
    _focus_key = key;
    _flight = Flight{key, _look_at, QVector3D(slot->root.x(), _look_at.y(), slot->root.z()), _distance,
                     focus_distance(*slot)};
    _auto_orbit = false;
    _velocity = {};
}

void ColonyCamera::restore_view() {
    _focus_key.clear();
    if (!_made || !_saved) return;
    _flight = Flight{QString(), _look_at, _saved->look_at, _distance, _saved->distance};
    _saved.reset();
}

void ColonyCamera::touch_press(int finger, QPointF pos) {
    // Removing the finger first keeps a repeated press from listing it twice.
    _fingers.erase(
        std::remove_if(_fingers.begin(), _fingers.end(), [&](const auto& f) { return f.first == finger; }),
        _fingers.end());
    _fingers.emplace_back(finger, pos);
    _velocity = {};
    _flight.reset();
    _focus_key.clear();
    // Zero pinch and an empty twist mean no baseline: the next two-finger drag only records one.
    // Without the reset, a changed pair of fingers would make the view jump.
    _pinch = 0.0;
    _twist.reset();
    _auto_orbit = false;
}

void ColonyCamera::touch_release(int finger) {
    _fingers.erase(
        std::remove_if(_fingers.begin(), _fingers.end(), [&](const auto& f) { return f.first == finger; }),
        _fingers.end());
    _pinch = 0.0;
    _twist.reset();
    _auto_orbit = false;
}

void ColonyCamera::touch_drag(const std::vector<FingerMove>& moves) {
    if (moves.empty()) return;
    QPointF rel;
    for (const FingerMove& move : moves) {
        bool known = false;
        for (auto& f : _fingers)
            if (f.first == move.finger) {
                f.second = move.pos;
                known = true;
            }
        if (!known) _fingers.emplace_back(move.finger, move.pos);
        rel += move.rel;
    }
    if (_fingers.size() == 1) {
        pan_by(QVector2D(rel));
        return;
    }
    const QPointF a = _fingers[0].second, b = _fingers[1].second;
    const double d = std::hypot(b.x() - a.x(), b.y() - a.y());
    // Spreading the fingers from 100 to 125 pixels gives a factor of 0.8 and brings the camera
    // closer.
    if (_pinch > 0.0) zoom_by(_pinch / std::max(d, 1.0));
    _pinch = d;
    const double angle = std::atan2(b.y() - a.y(), b.x() - a.x());
    if (_twist) rotate_by(wrap_angle(angle - *_twist));
    _twist = angle;
}

QMatrix4x4 ColonyCamera::view_matrix() const {
    QMatrix4x4 view;
    view.lookAt(position(), _look_at, QVector3D(0, 1, 0));
    return view;
}

ColonyCamera::NearWindow ColonyCamera::near_window() const {
    const double half = NEAR * std::tan(radians(_fov) / 2.0);
    const double a = aspect();
    const double hw = _fit_width ? half : half * a;
    const double hh = _fit_width ? half / a : half;
    // Sliding the near window against the shift moves the picture without moving the camera. With
    // a shift of (0, 0.25) the look-at point appears at y = 300 in an 800-pixel viewport.
    const double sx = -_shift.x() * hw, sy = -_shift.y() * hh;
    return {-hw + sx, hw + sx, -hh + sy, hh + sy};
}

QMatrix4x4 ColonyCamera::projection_matrix() const {
    const NearWindow w = near_window();
    QMatrix4x4 proj;
    proj.frustum(float(w.left), float(w.right), float(w.bottom), float(w.top), float(NEAR), float(FAR));
    return proj;
}

QVector3D ColonyCamera::right_axis() const {
    return QVector3D(float(std::cos(_yaw)), 0.0f, float(-std::sin(_yaw)));
}

// Gives viewport pixels with y down. A point behind the camera still yields a position, a mirrored
// one, so the flag must be checked before it is used.
std::pair<QPointF, bool> ColonyCamera::project(QVector3D world) const {
    const QVector4D eye = view_matrix() * QVector4D(world, 1.0f);
    const QVector4D clip = projection_matrix() * eye;
    const bool in_front = eye.z() < 0.0f;
    const double w = std::abs(clip.w()) > 1e-9f ? clip.w() : 1e-9;
    const double nx = clip.x() / w, ny = clip.y() / w;
    return {QPointF((nx * 0.5 + 0.5) * _viewport.width(), (0.5 - ny * 0.5) * _viewport.height()), in_front};
}
