/*
 * Keeps the galaxy view's camera as a target point, distance, yaw and pitch, and derives matrices,
 * picking and label choice from them. Input changes these values at once or sets a goal or
 * velocity; motion() then advances the glide, follow or coast, and update() brings the result back
 * into range. The input methods do not limit the target themselves, so update() has to run before
 * the matrices are used. Pan, zoom, rotation and motion do nothing while the camera is locked.
 */
#include "galaxy_camera.h"

#include <QVector4D>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double PI = std::numbers::pi;
constexpr double REST_BEFORE_LIFT = 0.09; // a finger held this long before lifting leaves no fling

double smoothstep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
} // namespace

GalaxyCamera::Lens GalaxyCamera::lens_for(QSize viewport) {
    Lens lens;
    const double aspect = double(std::max(viewport.width(), 1)) / std::max(viewport.height(), 1);
    lens.across_width = aspect < 1;
    // On a portrait viewport the angle spans the width, from 40 degrees at aspect 0.45 or less
    // towards 50 at 1, otherwise 38 degrees span the height. At 1000 x 2000 the aspect is 0.5,
    // which gives about 40.9 degrees. The tangents below are of half angles, hence PI / 360.
    lens.fov_degrees = lens.across_width ? lerp(40, 50, std::clamp((aspect - 0.45) / 0.55, 0.0, 1.0)) : 38;
    const double t = std::tan(lens.fov_degrees * PI / 360);
    lens.tan_h = lens.across_width ? t : t * aspect;
    lens.tan_v = lens.across_width ? t / aspect : t;
    return lens;
}

GalaxyCamera::GalaxyCamera(Clock clock) : _clock(std::move(clock)) {}

void GalaxyCamera::set_viewport(QSize size) {
    _viewport = QSize(std::max(size.width(), 1), std::max(size.height(), 1));
    _lens = lens_for(_viewport);
}

double GalaxyCamera::min_distance() const {
    return _system ? SYS_DIST_MIN : MAP_DIST_MIN;
}

double GalaxyCamera::max_distance() const {
    if (_system) return std::max(_system->fit * 1.35, SYS_DIST_MIN);
    // Half the grid's longer side plus a margin; the larger of the two distances wins, so the
    // limit suits both the width and the height of the view.
    const double r = std::max(_grid.cols, _grid.rows) / 2.0 + 4;
    return std::max(r / _lens.tan_h, r * 0.9 / _lens.tan_v);
}

double GalaxyCamera::pixels_per_unit() const {
    const double side = _lens.across_width ? _viewport.width() : _viewport.height();
    return side / (_dist * 2 * std::tan(_lens.fov_degrees * PI / 360));
}

void GalaxyCamera::glide_to(const QVector3D& target, double distance) {
    _goal_target = target;
    _goal_dist = distance;
    _gliding = true;
    // Without this, an old fling would carry on once the glide has ended.
    _velocity = {};
}

void GalaxyCamera::pan(const QPointF& rel) {
    if (_locked) return;
    const double u = 1.0 / pixels_per_unit();
    const QVector3D right(float(std::cos(_yaw)), 0, float(-std::sin(_yaw)));
    const QVector3D back(float(std::sin(_yaw)), 0, float(std::cos(_yaw)));
    // The target moves against the drag so that the ground follows the finger. A tilted view
    // foreshortens depth, so vertical drags are divided by the sine of the pitch; the floor of 0.3
    // limits that stretch at flat angles.
    const QVector3D move =
        (-right * float(rel.x()) - back * float(rel.y() / std::max(std::sin(_pitch), 0.3))) * float(u);
    _target += move;
    const double now = _now();
    // The first pan has no earlier time and assumes 0.05 s; the lower bound stops two events
    // arriving almost together from producing a huge velocity. The next line averages the new
    // speed with the old one.
    const double dt = _last_pan < 0 ? 0.05 : std::clamp(now - _last_pan, 0.004, 0.05);
    _velocity += (move / float(dt) - _velocity) * 0.5f;
    _last_pan = now;
    _gliding = false;
    _following = false;
}

bool GalaxyCamera::zoom(double factor, int focus) {
    if (_locked) return false;
    _gliding = false;
    // Zooming in further at the nearest map distance builds up a push, and true tells the caller
    // to open the focused system. With wheel steps of 0.92 the push is 1.396 after four and 1.517
    // after five, so the fifth one triggers. Any other zoom resets it.
    if (!_system && factor < 1 && _dist <= MAP_DIST_MIN + 0.02) {
        _overzoom /= std::max(factor, 0.01);
        if (_overzoom > 1.4 && focus > 0) {
            _overzoom = 1;
            // Forgetting the fingers makes touch_move ignore the rest of this pinch until they are
            // pressed again.
            _touches.clear();
            _order.clear();
            _reset_baselines();
            return true;
        }
    } else {
        _overzoom = 1;
    }
    _dist = std::clamp(_dist * factor, min_distance(), std::max(max_distance(), min_distance()));
    return false;
}

void GalaxyCamera::rotate(double angle) {
    if (!_locked) _yaw += angle;
}

void GalaxyCamera::zoom_step(double f) {
    if (_locked) return;
    // Starting from the pending goal lets quick steps add up: from 40, two steps of 2 aim for 20
    // and then 10, within the limits.
    const QVector3D from = _gliding ? _goal_target : _target;
    const double d = (_gliding ? _goal_dist : _dist) / std::max(f, 0.01);
    glide_to(from, std::clamp(d, min_distance(), std::max(max_distance(), min_distance())));
}

void GalaxyCamera::motion(double dt) {
    if (_locked) return;
    if (_gliding) {
        if (_following) _goal_target = _follow_point;
        const double k = 1 - std::exp(-5.5 * dt);
        _target += (_goal_target - _target) * float(k);
        // Blending logarithms changes the distance by even ratios: halfway from 100 to 25 is 50.
        // Both distances must be above zero.
        _dist = std::exp(lerp(std::log(_dist), std::log(_goal_dist), k));
        if ((_target - _goal_target).length() < 0.02f && std::abs(_dist - _goal_dist) <= _goal_dist * 0.004) {
            _target = _goal_target;
            _dist = _goal_dist;
            _gliding = false;
        }
    } else if (_following) {
        _target += (_follow_point - _target) * float(1 - std::exp(-8 * dt));
    } else if (_touches.empty() && _velocity.length() > 0.02 * _dist) {
        _target += _velocity * float(dt);
        _velocity *= float(std::pow(0.02, dt));
    }
}

void GalaxyCamera::update() {
    // The distance is limited first because the automatic pitch and the target's range below are
    // computed from it.
    const double top = std::max(max_distance(), min_distance());
    if (!_locked) _dist = std::clamp(_dist, min_distance(), top);
    if (!_pitch_manual)
        _pitch = _system ? lerp(0.26, 0.62, smoothstep(SYS_DIST_MIN, _system->fit * 0.8, _dist))
                         : lerp(0.66, 1.1, smoothstep(5, 120, _dist));
    _pitch = std::clamp(_pitch, 0.15, 1.45);
    if (_system) {
        QVector3D flat(_target.x(), 0, _target.z());
        if (flat.length() > _system->bound) flat = flat.normalized() * float(_system->bound);
        _target = flat;
        return;
    }
    // The target may roam the whole grid plus 2 cells up to 55% of the top distance, then ever
    // less, until it is held at the centre when fully zoomed out.
    const double room = 1 - smoothstep(0.55, 1.0, _dist / top);
    const double bx = (_grid.cols / 2.0 + 2) * room, bz = (_grid.rows / 2.0 + 2) * room;
    _target = QVector3D(float(std::clamp(double(_target.x()), -bx, bx)), _target.y(),
                        float(std::clamp(double(_target.z()), -bz, bz)));
}

void GalaxyCamera::touch_press(int id, const QPointF& pos) {
    if (!_touches.count(id)) _order.push_back(id);
    _touches[id] = pos;
    _velocity = {};
    _reset_baselines();
}

void GalaxyCamera::touch_release(int id) {
    _touches.erase(id);
    _order.erase(std::remove(_order.begin(), _order.end(), id), _order.end());
    // Velocity is only updated by pans, so a finger that stopped before lifting would otherwise
    // still fling the map.
    if (_now() - _last_pan > REST_BEFORE_LIFT) _velocity = {};
    _reset_baselines();
}

int GalaxyCamera::touch_move(int id, const QPointF& pos, int focus) {
    auto it = _touches.find(id);
    if (it == _touches.end()) return 0;
    const QPointF old = it->second;
    it->second = pos;
    if (_touches.size() == 1) {
        pan(pos - old);
        return 0;
    }
    // The two fingers pressed first form the pair; moving a third leaves their spacing and angle
    // unchanged.
    const QPointF a = _touches[_order[0]], b = _touches[_order[1]];
    const QPointF line = b - a;
    const double d2 = std::hypot(line.x(), line.y());
    // Old spacing over new: fingers going from 100 to 125 pixels apart give 0.8, which moves
    // closer. Without an earlier spacing this move only records one.
    if (_pinch > 0 && zoom(_pinch / std::max(d2, 1.0), focus)) return focus;
    _pinch = d2;
    const double angle = std::atan2(line.y(), line.x());
    if (_twist) {
        // Wraps the turn into -PI to PI, as atan2 jumps there: from 3.1 to -3.1 counts as +0.083,
        // not -6.2. The fmod result keeps its sign, hence the correction below.
        double change = std::fmod(angle - *_twist + PI, 2 * PI);
        if (change < 0) change += 2 * PI;
        rotate(change - PI);
    }
    _twist = angle;
    return 0;
}

int GalaxyCamera::magnify(double factor, int focus) {
    return zoom(1.0 / std::max(factor, 0.01), focus) ? focus : 0;
}

void GalaxyCamera::pan_gesture(const QPointF& delta) {
    pan(-delta * 12);
    // Drops the velocity that pan() just built up, so the gesture does not coast.
    _velocity = {};
}

int GalaxyCamera::wheel(bool up, int focus) {
    return zoom(up ? 0.92 : 1.08, focus) ? focus : 0;
}

QVector3D GalaxyCamera::eye() const {
    const double c = std::cos(_pitch);
    return _target +
           QVector3D(float(std::sin(_yaw) * c), float(std::sin(_pitch)), float(std::cos(_yaw) * c)) *
               float(_dist);
}

double GalaxyCamera::vertical_fov() const {
    return 2 * std::atan(_lens.tan_v) * 180 / PI;
}

QMatrix4x4 GalaxyCamera::view_matrix() const {
    QMatrix4x4 m;
    m.lookAt(eye(), _target, QVector3D(0, 1, 0));
    return m;
}

QMatrix4x4 GalaxyCamera::projection_matrix() const {
    QMatrix4x4 m;
    m.perspective(float(vertical_fov()), float(_viewport.width()) / float(_viewport.height()), float(NEAR),
                  float(FAR));
    return m;
}

std::pair<QPointF, bool> GalaxyCamera::project(const QVector3D& world) const {
    const QVector4D clip = projection_matrix() * view_matrix() * QVector4D(world, 1);
    // Points with w at or below zero are not in front of the eye, and dividing would give a
    // misleading position.
    if (clip.w() <= 0) return {QPointF(), false};
    const double x = clip.x() / clip.w(), y = clip.y() / clip.w();
    return {QPointF((x + 1) / 2 * _viewport.width(), (1 - y) / 2 * _viewport.height()), true};
}

std::pair<QVector3D, QVector3D> GalaxyCamera::ray(const QPointF& pixel) const {
    const QMatrix4x4 inv = (projection_matrix() * view_matrix()).inverted();
    const float x = float(pixel.x() / _viewport.width() * 2 - 1),
                y = float(1 - pixel.y() / _viewport.height() * 2);
    const QVector4D a = inv * QVector4D(x, y, -1, 1), b = inv * QVector4D(x, y, 1, 1);
    // Dividing by w turns the unprojected points into world positions; the ray starts on the near
    // plane, not at the eye.
    const QVector3D near = a.toVector3DAffine(), far = b.toVector3DAffine();
    return {near, (far - near).normalized()};
}

int GalaxyCamera::pick_system(const QPointF& pixel, const std::vector<QVector3D>& positions) const {
    const auto [origin, dir] = ray(pixel);
    // A ray that is level or rises never meets the ground plane y = 0 ahead, and the division
    // below would fail or point backwards.
    if (dir.y() > -0.001f) return 0;
    const QVector3D ground = origin + dir * (-origin.y() / dir.y());
    const QPoint cell = galaxy_map::cell_of(_grid, ground);
    // The tap radius is 4.5% of the shorter side, 45 pixels for 1000, or 0.7 world units on screen
    // if that is more, so it grows as the camera nears.
    const double reach =
        std::max(std::min(_viewport.width(), _viewport.height()) * 0.045, pixels_per_unit() * 0.7);
    int best = 0;
    double best_d = reach;
    // Compares the 3 x 3 cells around the hit on screen, since a star need not lie exactly where
    // the ray meets the ground.
    for (int r = cell.y() - 1; r <= cell.y() + 1; ++r)
        for (int c = cell.x() - 1; c <= cell.x() + 1; ++c) {
            const int s = galaxy_map::system_of_cell(_grid, c, r);
            if (s == 0 || s > int(positions.size())) continue;
            const auto [at, front] = project(positions[size_t(s - 1)]);
            if (!front) continue;
            const double d = std::hypot(at.x() - pixel.x(), at.y() - pixel.y());
            if (d < best_d) best = s, best_d = d;
        }
    return best;
}

std::vector<int> GalaxyCamera::label_systems(int limit, int own_system,
                                             const std::function<bool(int)>& revealed,
                                             const std::function<bool(int)>& has_entry) const {
    std::vector<std::pair<int, int>> found; // squared cell offset, system
    if (_locked || _dist > LABEL_DIST || limit <= 0) return {};
    // The search square grows with the distance: at 10 the radius is 9, so 19 x 19 cells are
    // visited. The LABEL_DIST test above keeps this bounded.
    const int radius = int(std::ceil(_dist * 0.62)) + 2;
    const QPoint cell = galaxy_map::cell_of(_grid, _target);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int s = galaxy_map::system_of_cell(_grid, cell.x() + dx, cell.y() + dy);
            if (s == 0 || s == own_system || !revealed(s)) continue;
            // Closer than 9, revealed systems without an entry get labels too.
            if (_dist >= 9 && !has_entry(s)) continue;
            found.emplace_back(dx * dx + dy * dy, s);
        }
    // Nearest cells come first, so the limit cuts off the farthest; equal offsets keep their scan
    // order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> out;
    for (size_t i = 0; i < found.size() && int(i) < limit; ++i)
        out.push_back(found[i].second);
    return out;
}
