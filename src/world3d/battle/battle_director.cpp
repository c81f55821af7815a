/*
 * Turns a scene and its plan into a timed list of camera poses, then answers where the camera
 * stands at a given time. build fills the shots and close-ups, auto_cam picks one, shot_cam
 * interpolates its two poses, and update stores the result and adds shake to what it returns.
 * Drag, zoom and wheel calls switch to the free camera and change yaw, pitch, dist and target,
 * which update turns into a view. Both modes write _cam_pos and _cam_look, so either can start
 * from where the other left off.
 */
#include "battle_director.h"

#include <algorithm>
#include <cmath>

namespace Battle {

namespace {
// Has zero slope at both ends, so moves start and stop without a jerk; 0.25 gives 0.156.
double smooth(double k) {
    return k * k * (3 - 2 * k);
}

// Unit vector from the look point to the camera: yaw 0 and pitch 0 give +z, and positive yaw turns
// towards +x. set_auto holds the inverse, so the two must change together.
QVector3D orbit(double yaw, double pitch) {
    return {float(std::sin(yaw) * std::cos(pitch)), float(std::sin(pitch)), float(std::cos(yaw) * std::cos(pitch))};
}

CamView mix(const CamView& a, const CamView& b, double k) {
    return {lerp(a.pos, b.pos, k), lerp(a.look, b.look, k)};
}
} // namespace

// Treats x, y and z as half axes of an ellipsoid and takes the half width and height of its
// outline from this angle, plus a tenth as margin. At yaw 0 and pitch 0, x 30 and y 10 give 33 and
// 11.
CamPose BattleDirector::_frame(const QVector3D& target, double yaw, double pitch, double x, double y,
                               double z) const {
    const double hx = std::hypot(x * std::cos(yaw), z * std::sin(yaw));
    const double deep = std::hypot(x * std::sin(yaw), z * std::cos(yaw));
    const double hy = std::hypot(y * std::cos(pitch), deep * std::sin(pitch));
    CamPose p;
    p.target = target;
    p.yaw = yaw;
    p.pitch = pitch;
    p.hx = 1.1 * hx;
    p.hy = 1.1 * hy;
    return p;
}

void BattleDirector::build(const BattleScene& scene) {
    _scene = &scene;
    _shots.clear();
    _closeups.clear();
    const BattlePlan& plan = *scene.plan;
    const double front = scene.front;
    const double tall = std::max({double(scene.side_extent[ATT].y()), double(scene.side_extent[DEF].y()), 6.0});
    const double wide = std::max({double(scene.side_extent[ATT].x()), double(scene.side_extent[DEF].x()), 8.0});
    double low = -tall, near = wide;
    if (scene.has_platform) {
        low = std::min(low, double(scene.platform_xf.origin.y()) - 5);
        near = std::max(near, double(scene.platform_xf.origin.z()) + 0.6 * scene.platform_radius);
    }
    const bool portrait = scene.aspect < 0.9;
    const double depth = std::max(scene.side_depth[ATT], scene.side_depth[DEF]);
    // With tall 20 and low -40 the centre lies at -10 and the half height is 33, three of it
    // spare.
    const double mid_y = (tall + low) / 2, yh = (tall - low) / 2 + 3;
    const double xh = front + std::min(depth * (portrait ? 0.45 : 0.55), 24.0) + 4;
    const double zh = (wide + near) / 2 + 2;
    const QVector3D c(0, float(mid_y), float((near - wide) / 2));
    const double top = portrait ? 0.92 : 0.58, up = portrait ? 0.3 : 0.0, tight = front + 13;
    const double intro = plan.intro, dur = plan.round_dur;
    const int n = plan.rounds;
    const double L = std::max(scene.side_depth[ATT], 20.0);
    // The chase runs on into round 1: intro 6 and dur 5 give 8, so that round's own shot covers 8
    // to 11.
    const double first_end = n > 0 ? intro + 0.4 * dur : intro + 1.5;
    const auto dx = [&](double x) { return c + QVector3D(float(x), 0, 0); };
    const auto add = [&](double t0, double t1, bool cut, CamPose a, CamPose b) { _shots.push_back({t0, t1, a, b, cut}); };

    add(0, intro / 2, true, _frame(dx(-6), 0.98, 0.3, xh + 16, yh, zh), _frame(dx(-4), 0.8, 0.24, xh + 6, yh, zh));
    CamPose chase_a = _frame(QVector3D(float(-front - 0.3 * L), float(0.3 * mid_y + 2), 0), -1.15, 0.3 + up,
                             0.6 * L + 10, tall + 6, wide + 8);
    CamPose chase_b = _frame(dx(-5), -0.82, 0.26 + up, xh + 4, yh, zh);
    // shot_cam reads follow and unit from the first pose alone, so a shot keeps one subject
    // throughout.
    chase_a.follow = chase_b.follow = ATT;
    add(intro / 2, first_end, true, chase_a, chase_b);
    double t0 = first_end;
    for (int r = 1; r <= n; ++r) {
        const double t1 = intro + r * dur;
        // The first shot of the cycle blends in from the one before; the other three cut.
        switch ((r - 1) % 4) {
        case 0:
            add(t0, t1, false, _frame(c, -0.74, 0.28 + up, xh + 2, yh, zh), _frame(c, -0.32, 0.22 + up, xh, yh, zh));
            break;
        case 1:
            add(t0, t1, true, _frame(dx(0.3 * front), 0.92, 0.3 + up, tight, 0.9 * yh, 0.8 * zh),
                _frame(dx(0.1 * front), 0.56, 0.22 + up, tight + 3, 0.9 * yh, 0.8 * zh));
            break;
        case 2:
            add(t0, t1, true, _frame(c, -0.22, top, xh, yh, zh), _frame(c, 0.18, top - 0.14, xh - 2, yh, zh));
            break;
        default:
            add(t0, t1, true, _frame(dx(-0.3 * front), -0.92, 0.12, tight, 0.9 * yh, 0.8 * zh),
                _frame(dx(-0.1 * front), -0.54, 0.2 + 0.5 * up, tight + 3, 0.9 * yh, 0.8 * zh));
        }
        t0 = t1;
    }
    if (n > 0) {
        add(plan.battle_end, plan.total + 8, false, _frame(c, -0.34, 0.26 + up, xh + 4, yh, zh),
            _frame(dx(4), 0.42, 0.32 + up, xh + 12, yh, zh));
    } else {
        // Without rounds two slow shots fill the time. The second starts at the pose where the
        // first ends, so the join does not show.
        add(first_end, intro + 4.5, false, _frame(c, -0.7, 0.26 + up, xh, yh, zh),
            _frame(c, -0.3, 0.22 + up, xh, yh, zh));
        add(intro + 4.5, plan.total + 8, false, _frame(c, -0.3, 0.22 + up, xh, yh, zh),
            _frame(dx(6), 0.62, 0.3 + up, xh + 8, yh, zh));
    }

    // The longest non-platform loss of each round, when it is big; the four longest of those.
    std::vector<const BattleUnit*> kept;
    for (int r = 1; r <= n; ++r) {
        const BattleUnit* best = nullptr;
        for (const BattleUnit& u : scene.units) {
            if (is_platform_role(u.role) || !std::isfinite(u.death) || Plan::round_at(plan, u.death) != r) continue;
            if (!best || u.length > best->length) best = &u;
        }
        if (best && best->length >= BIG_LENGTH) kept.push_back(best);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const BattleUnit* a, const BattleUnit* b) { return a->length > b->length; });
    if (kept.size() > 4) kept.resize(4);
    for (const BattleUnit* u : kept) {
        // Attackers stand towards -x, so 0.78 views them from the +x side; the sign flips for
        // defenders.
        const double y = u->side == ATT ? 0.78 : -0.78;
        CamPose a, b;
        a.yaw = y, a.pitch = 0.2, a.hx = u->length + 5, a.hy = 0.9 * u->length + 4;
        b.yaw = 0.7 * y, b.pitch = 0.14, b.hx = 0.8 * u->length + 4, b.hy = 0.75 * u->length + 3;
        a.unit = b.unit = u->index;
        // With death 20 and seq 2 the close-up runs from 17 to 21.3, or to plan.total if that
        // comes first.
        _closeups.push_back({u->death - u->seq - 1.0, std::min(u->death + 1.3, plan.total), a, b, true});
    }
}

CamView BattleDirector::shot_cam(const CamShot& s, double t) const {
    // Outside t0 to t1 the shot holds its first or last pose; the 0.01 floor prevents a division
    // by zero.
    const double k = smooth(std::clamp((t - s.t0) / std::max(s.t1 - s.t0, 0.01), 0.0, 1.0));
    QVector3D target = lerp(s.a.target, s.b.target, k);
    // Unit and fleet positions are the scene's current ones, not those of time t, so the scene
    // should already stand at t.
    if (_scene && s.a.unit >= 0 && s.a.unit < int(_scene->units.size()))
        target += _scene->units[std::size_t(s.a.unit)].xf.origin;
    if (_scene && (s.a.follow == ATT || s.a.follow == DEF))
        target += _scene->side_basis[s.a.follow] * QVector3D(float(_scene->fleet[s.a.follow].off), 0, 0);
    const double yaw = lerp(s.a.yaw, s.b.yaw, k), pitch = lerp(s.a.pitch, s.b.pitch, k);
    const double d = _fit(lerp(s.a.hx, s.b.hx, k), lerp(s.a.hy, s.b.hy, k));
    return {target + float(d) * orbit(yaw, pitch), target};
}

// The list runs from the longest ship to the shortest, so where close-ups overlap the longer ship
// wins. The pointer holds until the next build.
const CamShot* BattleDirector::_closeup_at(double t) const {
    for (const CamShot& c : _closeups)
        if (c.t0 <= t && t < c.t1) return &c;
    return nullptr;
}

std::optional<CamView> BattleDirector::auto_cam(double t) const {
    if (const CamShot* c = _closeup_at(t)) return shot_cam(*c, t);
    if (_shots.empty()) return std::nullopt;
    std::size_t i = 0;
    // Compares end times only: a time past the last shot stays on it, and a gap before a shot
    // already selects that shot.
    while (i + 1 < _shots.size() && t >= _shots[i].t1)
        ++i;
    const CamShot& s = _shots[i];
    const CamView now = shot_cam(s, t);
    if (s.cut || i == 0) return now;
    // In such a gap k is 0 and the previous shot's final pose is held; 0.8 s after t0 the view is
    // half way across.
    const double k = std::clamp((t - s.t0) / SHOT_BLEND, 0.0, 1.0);
    if (k >= 1) return now;
    const CamShot& prev = _shots[i - 1];
    return mix(shot_cam(prev, prev.t1), now, smooth(k));
}

CamView BattleDirector::update(double delta, double time, bool built, double real_time, double& shake) {
    if (_auto) {
        if (built) {
            CamView v = auto_cam(time).value_or(view());
            if (_blend_t < 1) {
                // Advances with delta rather than replay time, so the hand-over finishes even
                // while time stands still.
                _blend_t = std::min(_blend_t + delta / HAND_BLEND, 1.0);
                v = mix(_blend_from, v, smooth(_blend_t));
            }
            _cam_pos = v.pos;
            _cam_look = v.look;
        }
    } else {
        // Gestures change these unchecked; clamping here and writing back keeps overshoot from
        // piling up over frames.
        pitch = std::clamp(pitch, PITCH_MIN, PITCH_MAX);
        dist = std::clamp(dist, DIST_MIN, DIST_MAX);
        _cam_look = target;
        _cam_pos = target + float(dist) * orbit(yaw, pitch);
    }
    // Shake goes into a copy, so it cannot leak through _cam_pos into a blend or the free camera.
    CamView out = view();
    if (shake > 0.001) {
        // Leaves 2 % after one second at any frame rate: two steps of 0.5 s multiply by 0.141
        // each.
        shake *= std::pow(0.02, delta);
        const double rt = real_time;
        out.pos += float(0.35 * shake) * QVector3D(float(std::sin(47 * rt)), float(std::sin(61 * rt + 1.3)),
                                                   float(std::sin(53 * rt + 2.1)));
    }
    return out;
}

void BattleDirector::set_auto(bool on) {
    // Gestures call this with false again and again; without the early return their changes since
    // the last update would be overwritten from the stored view.
    if (on == _auto) return;
    _auto = on;
    if (on) {
        _blend_from = view();
        _blend_t = 0;
        return;
    }
    // The free camera starts exactly at the current view.
    target = _cam_look;
    // Inverts orbit: an offset of (0, 60, 80) gives dist 100, pitch 0.644 and yaw 0. The floor of
    // 5 rules out a division by zero.
    QVector3D d = _cam_pos - _cam_look;
    dist = std::max(double(d.length()), 5.0);
    d /= float(dist);
    pitch = std::asin(std::clamp(double(d.y()), -1.0, 1.0));
    yaw = std::atan2(d.x(), d.z());
}

void BattleDirector::touch(int finger, QPointF pos, bool pressed, double scale) {
    const auto it = std::find_if(_touches.begin(), _touches.end(), [&](const auto& f) { return f.first == finger; });
    if (pressed) {
        if (it != _touches.end()) it->second = pos * scale;
        else _touches.emplace_back(finger, pos * scale);
    } else if (it != _touches.end()) {
        _touches.erase(it);
    }
    // After a change of fingers the old distance, angle and midpoint no longer apply; kept, they
    // would make the next drag jump.
    _pinch = 0;
    _twist.reset();
    _mid.reset();
}

void BattleDirector::cancel_touches() {
    _touches.clear();
    _pinch = 0;
    _twist.reset();
    _mid.reset();
}

void BattleDirector::drag(int finger, QPointF pos, QPointF relative, double scale, double viewport_width) {
    set_auto(false);
    const auto it = std::find_if(_touches.begin(), _touches.end(), [&](const auto& f) { return f.first == finger; });
    if (it != _touches.end()) it->second = pos * scale;
    else _touches.emplace_back(finger, pos * scale);
    // Movement counts as a share of the viewport width: a one-finger drag across all of it turns
    // the camera by 3.2 radians.
    const double px = 1.0 / std::max(viewport_width, 1.0);
    if (_touches.size() < 2) {
        yaw -= relative.x() * scale * px * 3.2;
        pitch += relative.y() * scale * px * 2.4;
        return;
    }
    const QPointF a = _touches[0].second, b = _touches[1].second;
    const double s = std::hypot(a.x() - b.x(), a.y() - b.y());
    // Fingers spreading from 200 to 250 pixels scale dist by 0.8. Zero means no earlier distance,
    // so the first drag just records one.
    if (_pinch > 0) dist *= _pinch / std::max(s, 1.0);
    _pinch = s;
    const double angle = std::atan2(b.y() - a.y(), b.x() - a.x());
    // remainder takes the short way round: from 3.1 to -3.1 radians is a turn of 0.083, not -6.2.
    if (_twist) yaw += std::remainder(angle - *_twist, 2 * M_PI);
    _twist = angle;
    const QPointF m = (a + b) / 2;
    if (_mid) _pan((m - *_mid) * px);
    _mid = m;
}

void BattleDirector::magnify(double factor) {
    set_auto(false);
    dist /= std::max(factor, 0.01);
}

void BattleDirector::pan_gesture(QPointF delta) {
    set_auto(false);
    yaw -= 0.03 * delta.x();
    pitch += 0.02 * delta.y();
}

void BattleDirector::wheel(bool up) {
    set_auto(false);
    dist *= up ? 0.92 : 1.08;
}

// The target moves against the fingers, so the scene goes with them, in proportion to distance: at
// dist 100, a tenth of the viewport width shifts it by 8 units.
void BattleDirector::_pan(QPointF rel) {
    const QVector3D forward = unit_or(_cam_look - _cam_pos, {0, 0, -1});
    const QVector3D right = unit_or(QVector3D::crossProduct(forward, UP), {1, 0, 0});
    const QVector3D cam_up = QVector3D::crossProduct(right, forward);
    target += (-right * float(rel.x()) + cam_up * float(rel.y())) * float(dist * 0.8);
    target = QVector3D(std::clamp(target.x(), -160.0f, 160.0f), std::clamp(target.y(), -80.0f, 90.0f),
                       std::clamp(target.z(), -120.0f, 120.0f));
}

// Follows auto_cam's choice, close-up first and then the first shot ending after t, so the line
// matches the picture.
QString BattleDirector::info(double t) const {
    if (!_auto) return QStringLiteral("freie Kamera");
    if (const CamShot* c = _closeup_at(t)) {
        const BattleUnit& u = _scene->units[std::size_t(c->a.unit)];
        return QString::asprintf("Nahaufnahme %s (%s, fällt bei %.2f s)", qUtf8Printable(u.key),
                                 u.side == ATT ? "Angreifer" : "Verteidiger", u.death);
    }
    const int n = int(_shots.size());
    for (int i = 0; i < n; ++i)
        if (_shots[std::size_t(i)].t1 > t) return QString("Einstellung %1 von %2").arg(i + 1).arg(n);
    return QString("Einstellung %1").arg(n);
}

std::vector<GroupMarker> BattleDirector::group_markers(const CameraView& view) const {
    std::vector<GroupMarker> out;
    if (!_scene) return out;
    const BattlePlan& plan = *_scene->plan;
    for (int side = 0; side < 2; ++side) {
        const auto& groups = plan.sides[side].groups;
        for (int g = 0; g < int(groups.size()); ++g) {
            const Group& group = groups[std::size_t(g)];
            QVector3D sum;
            float top = -1e9f;
            int models = 0;
            // Relies on a group's units lying side by side in scene.units, starting at
            // group.first.
            for (int i = group.first; i < group.first + group.visible && i < int(_scene->units.size()); ++i) {
                const BattleUnit& u = _scene->units[std::size_t(i)];
                if (!u.alive) continue;
                sum += u.xf.origin;
                top = std::max(top, u.xf.origin.y() + u.half.y());
                ++models;
            }
            if (models == 0) continue;
            QVector3D p = sum / float(models);
            p.setY(top + 1.2f);
            GroupMarker m;
            m.side = side;
            m.group = g;
            m.key = group.key;
            m.start = group.start;
            m.count = Plan::group_count(plan, side, g, _scene->time);
            m.pos = view.screen_position(p);
            // True means in front of the camera; the point may still lie beyond the screen's
            // edges.
            m.visible = !view.is_behind(p);
            m.dist = (p - view.camera_position()).length();
            m.models = models;
            out.push_back(m);
        }
    }
    return out;
}

} // namespace Battle
