/*
 * Runs a crane as a state machine over plain data: make chooses a parking spot and the route to
 * it, and repeated calls of tick take the crane through driving, setup, work, teardown and the way
 * home until it is gone. finish only requests the end, by turning a driving crane round or setting
 * a flag that tick acts on. anim_t is one time line shared by setup, work and teardown, while
 * vehicle.s is the distance along the current route and must be reset whenever that route is
 * replaced.
 */
#include "colony_crane.h"

#include "colony_layout.h"
#include "colony_math.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace ColonyCrane {

using ColonyRoutes::Route;

namespace {
constexpr double TAU = 2.0 * M_PI;
constexpr double SWING_STEP = 7.0 * M_PI / 180.0;
constexpr ColonyRoutes::Driver DRIVER{3.0, 0.22, CRANE_SPEED, 6.0, WHEEL_RADIUS, CRANE_SCALE};

QVector2D dir_of(double a) {
    return {float(std::cos(a)), float(std::sin(a))};
}

double angle_of(QVector2D v) {
    return std::atan2(double(v.y()), double(v.x()));
}

// Turns d by a quarter: (1, 0) becomes (0, 1). The routes shift their points to this side to keep
// to their lane.
QVector2D right_of(QVector2D d) {
    return {-d.y(), d.x()};
}

// fmod keeps the sign of its input, hence the added turn and the second fmod: -1 becomes 5.283,
// and 7 becomes 0.717.
double wrap_positive(double a) {
    return std::fmod(std::fmod(a, TAU) + TAU, TAU);
}

double segment_distance(QVector2D q, QVector2D a, QVector2D b) {
    const QVector2D ab = b - a;
    // The floor avoids a division by zero when both ends coincide; t is then 0 and the result is
    // the distance to a.
    const double len2 = std::max(double(QVector2D::dotProduct(ab, ab)), 0.001);
    const double t = std::clamp(double(QVector2D::dotProduct(q - a, ab)) / len2, 0.0, 1.0);
    return double((q - (a + ab * float(t))).length());
}

// Smallest gap between q and the other slots, the roads, the lake, the pad and the outer limit of
// 66 around the centre, each less its own margin. Negative means q lies within one of them. Roads
// leading to the slot itself count too.
double free_space(const Ground& g, int slot, QVector2D q) {
    double free = 99.0;
    const auto& l = g.layout;
    for (size_t i = 0; i < l.pos.size(); ++i)
        if (int(i) != slot) free = std::min(free, double((q - l.pos[i]).length()) - l.radius[i] - 2.2);
    for (const auto& road : l.roads)
        free = std::min(free, segment_distance(q, l.pos[size_t(road[0])], l.pos[size_t(road[1])]) - 2.6);
    free = std::min(free, double((q - g.lake).length()) - g.lake_radius - 3.0);
    free = std::min(free, double((q - g.pad).length()) - g.pad_radius - 2.0);
    return std::min(free, 66.0 - double((q - g.centre).length()));
}

// Expects the crane at its parking point, because route_home starts there.
void go_home(Crane& c, const Ground& ground, const ColonyRoutes::Graph& graph) {
    c.anim_t = 0.0;
    c.route = route_home(ground, graph, c.slot, c.home, c.park);
    c.vehicle.s = 0.0;
    c.state = K_HOME;
}
} // namespace

const Ground& Ground::colony() {
    static const Ground ground = [] {
        Ground g;
        g.layout = ColonyRoutes::Layout::colony();
        // sizes is indexed by the same slot numbers as layout.pos, so both must keep the same
        // order.
        for (const auto& slot : Colony::SLOTS)
            g.sizes.push_back(slot.size);
        g.lake = Colony::SITE_LAKE;
        g.lake_radius = Colony::SITE_LAKE_RADIUS;
        g.pad = Colony::SITE_PAD;
        g.pad_radius = Colony::SITE_PAD_RADIUS;
        return g;
    }();
    return ground;
}

// Tries 36 angles, 10 degrees apart, and keeps the best score; the first wins a tie. An angle
// comes back even when none has free space, since crowding only lowers the score.
Parking choose_parking(const Ground& ground, int slot, const std::function<double(double)>& hull_reach) {
    const QVector2D c = ground.layout.pos[size_t(slot)];
    const double ring = ground.layout.radius[size_t(slot)];
    // The same angle as the start yaw in ColonyCameraStart. It is fixed, so the choice does not
    // follow a turned camera.
    const QVector2D cam(float(std::sin(-0.6)), float(std::cos(-0.6)));
    const bool outer = double((c - ground.centre).length()) > 40.0;
    const QVector2D inward_from = (c - ground.centre).normalized();
    Parking best;
    double best_score = -INFINITY;
    for (int step = 0; step < 36; ++step) {
        const double ang = TAU * step / 36.0;
        const QVector2D dir = dir_of(ang);
        // Counted outwards from the ring, not from the centre: far enough for the hull, the gap
        // and the hook's reach, and at least PARK_MIN.
        const double off = std::max(PARK_MIN, hull_reach(ang) + HOOK_GAP + HOOK_REACH * CRANE_SCALE - ring);
        const QVector2D p = c + dir * float(ring + off);
        const QVector2D tangent(float(std::sin(ang)), float(-std::cos(ang)));
        double free = 99.0;
        // Checks the spot itself, 2.6 to either side along the tangent, and a point further ahead
        // in the direction parking_heading faces.
        for (const QVector2D q : {p, p + tangent * 2.6f, p - tangent * 2.6f, p + tangent * float(6.2 * CRANE_SCALE)})
            free = std::min(free, free_space(ground, slot, q));
        // Room beyond 3 earns nothing more. With 5 free, a spot exactly towards cam and off at
        // PARK_MIN + 1, the score is 6 + 1.6 - 0.8 = 6.8.
        double score = std::min(free, 3.0) * 2.0 + double(QVector2D::dotProduct(dir, cam)) * 1.6 - (off - PARK_MIN) * 0.8;
        // inward_from points from the centre out to the slot, so this charges the outer side up to
        // 2.5 and leaves the inner side alone.
        if (outer) score -= std::max(0.0, double(QVector2D::dotProduct(dir, inward_from))) * 2.5;
        if (score > best_score) {
            best_score = score;
            best = {ang, off};
        }
    }
    return best;
}

QVector2D parking_point(const Ground& ground, int slot, const Parking& park) {
    return ground.layout.pos[size_t(slot)] + dir_of(park.angle) * float(ground.layout.radius[size_t(slot)] + park.off);
}

// The tangent in the direction of falling angles, which is how route_out circles the ring, so the
// crane arrives facing roughly this way.
double parking_heading(const Parking& park) {
    return ColonyRoutes::heading_along({float(std::sin(park.angle)), float(-std::cos(park.angle))});
}

Route route_out(const Ground& ground, const ColonyRoutes::Graph& graph, int home, int slot, const Parking& park) {
    const auto& l = ground.layout;
    const QVector2D c = l.pos[size_t(slot)];
    const double ring = l.radius[size_t(slot)];
    const std::vector<int> path = ColonyRoutes::bfs(graph, home, slot);
    std::vector<QVector2D> pts;
    // Used when the path has fewer than two slots and there is no road to follow: the crane then
    // starts within the slot, 1.9 rad ahead of its parking angle.
    double a_in = park.angle + 1.9;
    if (path.size() >= 2) {
        const QVector2D h = l.pos[size_t(home)];
        const QVector2D d0 = (l.pos[size_t(path[1])] - h).normalized();
        pts.push_back(h + d0 * float(ground.sizes[size_t(home)] * 0.3) + right_of(d0) * float(ColonyRoutes::LANE));
        ColonyRoutes::lane_route(l, path, pts);
        a_in = angle_of(l.pos[size_t(path[path.size() - 2])] - c);
    } else {
        const QVector2D d = dir_of(a_in);
        pts.push_back(c + d * float(ground.sizes[size_t(slot)] * 0.3));
        pts.push_back(c + d * float(ring));
    }
    // The ring is driven towards falling angles. With a_in = 1 and a parking angle of 5, sweep is
    // 2.283: the crane stays on the ring for 1.333 rad and swings out over the last 0.95. Below
    // 0.4 a full turn is added to leave room for that swing.
    double sweep = wrap_positive(a_in - park.angle);
    if (sweep < 0.4) sweep += TAU;
    const double swing = std::min(sweep, 0.95);
    const int steps = std::max(3, int(sweep / SWING_STEP));
    // The last step has u = 1, which lands exactly on parking_point.
    for (int k = 1; k <= steps; ++k) {
        const double u = double(k) / steps;
        const double r = ring + park.off * Colony::smoothstep(sweep - swing, sweep, sweep * u);
        pts.push_back(c + dir_of(a_in - sweep * u) * float(r));
    }
    return Route::from_points(std::move(pts));
}

// The counterpart of route_out: it starts at the parking point, keeps circling towards falling
// angles and swings back onto the ring within the first 0.95 rad at most.
Route route_home(const Ground& ground, const ColonyRoutes::Graph& graph, int slot, int home, const Parking& park) {
    const auto& l = ground.layout;
    const QVector2D c = l.pos[size_t(slot)];
    const double ring = l.radius[size_t(slot)];
    const std::vector<int> path = ColonyRoutes::bfs(graph, slot, home);
    std::vector<QVector2D> pts{parking_point(ground, slot, park)};
    const bool roads = path.size() >= 2;
    const double a_out = roads ? angle_of(l.pos[size_t(path[1])] - c) : park.angle - 1.5;
    double sweep = wrap_positive(park.angle - a_out);
    if (sweep < 0.5) sweep += TAU;
    const double swing = std::min(sweep, 0.95);
    const int steps = std::max(3, int(sweep / SWING_STEP));
    for (int k = 1; k < steps; ++k) {
        const double u = double(k) / steps;
        const double r = ring + park.off * (1.0 - Colony::smoothstep(0.0, swing, sweep * u));
        pts.push_back(c + dir_of(park.angle - sweep * u) * float(r));
    }
    if (roads) {
        ColonyRoutes::lane_route(l, path, pts);
        const QVector2D h = l.pos[size_t(home)];
        const QVector2D d = (h - l.pos[size_t(path[path.size() - 2])]).normalized();
        pts.push_back(h - d * float(ground.sizes[size_t(home)] * 0.3) + right_of(d) * float(ColonyRoutes::LANE));
    } else {
        pts.push_back(c + dir_of(a_out) * float(ring));
        pts.push_back(c + dir_of(a_out) * float(ground.sizes[size_t(slot)] * 0.3));
    }
    return Route::from_points(std::move(pts));
}

Route turn_back(const Route& route, double s) {
    std::vector<QVector2D> pts{route.point_at(s)};
    const int last = int(route.points.size()) - 1;
    int i = last;
    // Skips points less than 2 behind the crane. With s = 10 and lens of 0, 5, 9 and 12, the way
    // back begins at the point at 5.
    while (i > 0 && route.lens[size_t(i)] >= s - 2.0)
        --i;
    for (; i >= 0; --i) {
        const QVector2D back =
            (route.points[size_t(std::max(i - 1, 0))] - route.points[size_t(std::min(i + 1, last))]).normalized();
        // The old points lie one lane to the right of the way out, so two lanes to the right of
        // the way back puts the crane on the opposite side. The first point stays unshifted, so
        // the route ends where it began.
        const float shift = i == 0 ? 0.0f : float(ColonyRoutes::LANE * 2.0);
        pts.push_back(route.points[size_t(i)] + right_of(back) * shift);
    }
    return Route::from_points(std::move(pts));
}

// Two flashes of 0.12 s in every 1.1 s: now = 2.5 has phase 0.3 and is on.
bool blink_on(double now) {
    const double phase = std::fmod(now, 1.1);
    return phase < 0.12 || (phase > 0.24 && phase < 0.36);
}

Crane make(const Ground& ground, const ColonyRoutes::Graph& graph, int home, int slot,
           const std::function<double(double)>& hull_reach) {
    Crane c;
    c.home = home;
    c.slot = slot;
    c.park = choose_parking(ground, slot, hull_reach);
    c.route = route_out(ground, graph, home, slot, c.park);
    return c;
}

// Skips drive and setup by placing the crane at the end of its route, at a random moment of the
// work loop so that several cranes do not move in step.
void put_to_work(Crane& c, SeededRandom& rng, const HeightAt& height_at) {
    c.vehicle.s = c.route.total;
    c.state = K_WORK;
    c.anim_t = rng.u(T_SETUP, T_WORK);
    c.grow = 1.0;
    c.vehicle.placed = false;
    ColonyRoutes::place(c.vehicle, c.route, c.vehicle.s, DRIVER.turn_rate, 0.0, height_at);
    // Set after place, so that the parking heading is the one that remains.
    c.vehicle.heading = parking_heading(c.park);
    // Tests whether a stack exists, not its value: a stack at 0.0 already counts as made.
    if (!c.stack && c.has_stack_mark) c.stack = 1.0;
}

// A second call changes nothing, and neither does a call during teardown or on the way home.
void finish(Crane& c) {
    if (c.state == K_DRIVE) {
        c.route = turn_back(c.route, c.vehicle.s);
        c.vehicle.s = 0.0;
        c.state = K_HOME;
    } else if (c.state == K_SETUP || c.state == K_WORK) {
        c.finishing = true;
    }
}

// The flags in TickOut are events, each set only in the step where it happens, so the caller has
// to act on them at once.
TickOut tick(Crane& c, const Ground& ground, const ColonyRoutes::Graph& graph, double dt, bool hook_empty,
             const HeightAt& height_at) {
    TickOut out;
    switch (c.state) {
    case K_DRIVE:
    case K_HOME: {
        if (c.state == K_DRIVE) c.grow = std::min(c.grow + dt / 0.7, 1.0);
        const bool arrived = ColonyRoutes::drive(c.vehicle, c.route, DRIVER, dt, height_at);
        // Shrinks by distance, not time: with 1.5 left to drive, grow is 0.5.
        if (c.state == K_HOME && c.route.total - c.vehicle.s < 3.0)
            c.grow = std::clamp((c.route.total - c.vehicle.s) / 3.0, 0.0, 1.0);
        if (arrived && c.state == K_DRIVE) {
            c.state = K_SETUP;
            c.anim_t = 0.0;
        } else if (arrived) {
            c.state = K_GONE;
            out.gone = true;
        }
        break;
    }
    case K_SETUP:
        // remainder picks the shorter turn: from 3.0 to -3.0 it gives 0.283 instead of -6. The
        // exponential makes the easing independent of the frame rate, about 6.4 % per step at 60
        // frames a second.
        c.vehicle.heading += std::remainder(parking_heading(c.park) - c.vehicle.heading, TAU) * (1.0 - std::exp(-4.0 * dt));
        if (c.finishing) {
            // Plays the setup backwards, a little faster, and drives off once it is undone.
            c.anim_t -= 1.3 * dt;
            if (c.anim_t <= 0.0) go_home(c, ground, graph);
        } else {
            c.anim_t += dt;
            if (c.anim_t > 0.6 && !c.stack && c.has_stack_mark) {
                c.stack = 0.0;
                out.stack_made = true;
            }
            if (c.anim_t >= T_SETUP) c.state = K_WORK;
        }
        break;
    case K_WORK: {
        const double before = c.anim_t;
        c.anim_t += dt * (c.finishing ? 1.7 : 1.0);
        // True in the step that crosses T_LOAD, once per loop. It is worked out before the wrap
        // below, which would hide the crossing.
        out.hang_part = before < T_LOAD && c.anim_t >= T_LOAD && hook_empty && !c.finishing;
        if (c.anim_t >= T_WORK) {
            if (c.finishing) {
                // A finishing crane plays its loop to the end at 1.7 times the speed, so teardown
                // begins from exactly this pose.
                c.anim_t = T_WORK;
                c.state = K_TEARDOWN;
            } else {
                // Subtracts the loop length instead of setting T_SETUP, which carries the
                // overshoot over: 0.02 past the end resumes 0.02 into the loop.
                c.anim_t -= T_WORK - T_SETUP;
            }
        }
        break;
    }
    case K_TEARDOWN:
        c.anim_t += dt;
        // The same limit as in pose_time, so teardown reaches its last pose before go_home sets
        // anim_t back to 0.
        if (c.anim_t >= 13.999) go_home(c, ground, graph);
        break;
    case K_GONE:
        break;
    }
    // Left out in the step that made the stack, so the caller first sees it at 0; it then takes
    // 0.6 s to fill or empty.
    if (c.stack && !out.stack_made) {
        const bool shrinking = c.state == K_TEARDOWN || c.state == K_HOME || c.state == K_GONE ||
                               (c.state == K_SETUP && c.finishing);
        c.stack = std::clamp(*c.stack + (shrinking ? -dt : dt) / 0.6, 0.0, 1.0);
    }
    return out;
}

double scale_of(const Crane& c) {
    // Keeps 5 % at grow 0, so the scale never reaches zero; grow 0.5 gives 0.525 of CRANE_SCALE.
    return CRANE_SCALE * (0.05 + 0.95 * Colony::smoothstep(0.0, 1.0, c.grow));
}

double pose_time(const Crane& c) {
    return std::clamp(c.anim_t, 0.0, 13.999);
}

} // namespace ColonyCrane
