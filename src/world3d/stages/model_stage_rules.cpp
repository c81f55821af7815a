/*
 * Works out a turning model's numbers without keeping any state: the caller holds the `Turn` and
 * `Drag` structs and passes them in again. The placement comes first, because the camera's
 * distance follows from its height and radii. A drag opens with `begin_drag`; degrees from
 * `drag_turn` are meant for `apply_turn`, which also leaves the speed that `step_turn` runs down
 * after release.
 */
#include "model_stage_rules.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace model_stage_rules {

namespace {
double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}
} // namespace

Placement place_model(const Aabb& box, bool ship, bool show_plinth) {
    Placement p;
    const QVector3D size = box.size();
    // Height counts at nine tenths, so a 4 x 5 x 2 box has extent 4.5, scale 2.22 and ends 11.1
    // high.
    const float extent = std::max({size.x(), size.z(), 0.9f * size.y()});
    const float s = MODEL_SIZE / std::max(extent, 0.01f);
    const float footprint = std::max(size.x(), size.z()) * s;
    const QVector3D c = box.center();
    const float bottom = box.position().y();
    p.scale = s;
    p.height = size.y() * s;
    if (ship) {
        p.yaw_degrees = 180;
        p.lift = show_plinth ? SHIP_LIFT : 0.0f;
        // The half turn negates x and z, so the centre offset is added here, where the other
        // branch subtracts it.
        p.position = QVector3D(c.x() * s, -bottom * s + p.lift, c.z() * s);
    } else {
        p.position = QVector3D(-c.x() * s, -bottom * s, -c.z() * s);
    }
    p.height += p.lift;
    p.radius = footprint / 2;
    p.plinth_radius = show_plinth ? footprint * (ship ? 0.4f : 0.6f) : 0.0f;
    return p;
}

CameraPlace place_camera(double width, double height, const Placement& m, bool ship) {
    const double pitch = qDegreesToRadians(ship ? 14.0 : 20.0);
    const double aspect = width / std::max(height, 1.0);
    const double tan_v = std::tan(qDegreesToRadians(HALF_FOV));
    const double tan_h = tan_v * std::max(aspect, 0.2);
    const double half_w = std::max(m.plinth_radius, m.radius) * 1.06;
    const double half_h = (m.height / 2 + 0.3) * std::cos(pitch) + m.plinth_radius * std::sin(pitch);
    // The larger distance wins, so width and height both fit; the plinth term backs off further
    // for its near edge.
    const double distance = std::max(half_w / tan_h, half_h / tan_v) * 1.05 + m.plinth_radius * 0.5;
    CameraPlace c;
    c.focus = QVector3D(0, m.height / 2 - 0.25f, 0);
    c.position = c.focus + QVector3D(0, float(std::sin(pitch)), float(std::cos(pitch))) * float(distance);
    c.distance = float(distance);
    c.near = float(std::max(0.05 * distance, 0.1));
    c.far = float(3 * distance);
    return c;
}

void step_turn(Turn& turn, double dt, bool held, bool auto_spin) {
    if (held) {
        turn.idle = 0;
        return;
    }
    turn.idle += dt;
    turn.angle += turn.speed * dt;
    // The exponential makes the decay over a second independent of the frame rate.
    turn.speed -= turn.speed * (1.0 - std::exp(-FLICK_DECAY * dt));
    // Idle time 2.8 is halfway through the fade, giving 7 degrees per second.
    if (auto_spin && turn.idle > RESUME_AFTER)
        turn.angle += SPIN * dt * smoothstep(RESUME_AFTER, RESUME_AFTER + SPIN_FADE, turn.idle);
}

void begin_drag(Drag& drag, Turn& turn) {
    drag.dragging = true;
    drag.axis = Axis::Undecided;
    drag.travel = {};
    turn.speed = 0;
}

std::optional<double> drag_turn(Drag& drag, QPointF motion) {
    if (!drag.dragging || drag.axis == Axis::Vertical) return std::nullopt;
    if (drag.axis == Axis::Undecided) {
        drag.travel += motion;
        if (std::hypot(drag.travel.x(), drag.travel.y()) < AXIS_TRAVEL) return std::nullopt;
        const bool sideways = std::abs(drag.travel.x()) > SIDEWAYS_RATIO * std::abs(drag.travel.y());
        drag.axis = sideways ? Axis::Sideways : Axis::Vertical;
        if (!sideways) return std::nullopt;
        // The deciding motion returns the whole travel, so the pixels spent undecided still count:
        // (6, 4) is sideways, as 6 > 5.6, and turns 3 degrees.
        motion = drag.travel;
    }
    return motion.x() * DEGREES_PER_PIXEL;
}

void apply_turn(Turn& turn, double degrees, double dt) {
    turn.angle += degrees;
    // Averaging with the old speed evens out jerky events, and the floor on `dt` keeps
    // near-simultaneous ones from giving a huge speed.
    turn.speed = (turn.speed + degrees / std::max(dt, 0.004)) / 2.0;
}

} // namespace model_stage_rules
