/*
 * Flies the drones of a crew and moves the parts they mount. tick advances one drone: step_state
 * picks position and state, then velocity and yaw are smoothed, the node transform is built and
 * the carried part follows it. parts_tick moves the part on the hook and fades dropped ones. The
 * drones share the crew's claims: a hull point's `by`, the fetcher, the hook part and the light
 * owner, which must be given back whenever a drone changes its plan. Crew::owned keeps the parts
 * alive while plain pointers pass from the hook to a drone to the parts list.
 */
#include "colony_drones.h"

#include "colony_math.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace ColonyDrones {

namespace {
constexpr double TAU = 2.0 * M_PI;

using Colony::smoothstep;

// The same angle within -pi to pi, so a difference becomes the shorter turn: 3.5 gives about
// -2.78.
double wrap(double a) {
    return std::remainder(a, TAU);
}

QVector3D horizontal(QVector3D v) {
    return {v.x(), 0.0f, v.z()};
}

// Measured from +x towards +z, whereas a yaw here is atan2(x, z). The two kinds of angle must not
// be mixed; this one is compared with HullPoint::ang.
double angle_around(const Crew& crew, QVector3D p) {
    return std::atan2(double(p.z() - crew.centre.z()), double(p.x() - crew.centre.x()));
}

QQuaternion yaw_rot(double yaw) {
    return QQuaternion::fromAxisAndAngle(0, 1, 0, float(qRadiansToDegrees(yaw)));
}

// A part's turn: the yaw, a plate also pitched flat.
QQuaternion part_rot(const Part& part, double yaw) {
    const QQuaternion r = yaw_rot(yaw);
    return part.kind == 1 ? r * QQuaternion::fromAxisAndAngle(1, 0, 0, -90.0f) : r;
}

Xform mix(const Xform& a, const Xform& b, double k) {
    return {a.pos + (b.pos - a.pos) * float(k), QQuaternion::slerp(a.rot, b.rot, float(k)),
            float(Colony::lerp(a.scale, b.scale, k))};
}

// Covers both -1, a released point, and an index past the end of the list.
bool valid_point(const Crew& crew, const Drone& dr) {
    return dr.point >= 0 && dr.point < int(crew.points.size());
}

// place_node takes (-sin yaw, -cos yaw) as forward, so this yaw looks against the outward
// direction, at the hull. For out = (1, 0, 0) the yaw is pi/2 and forward is (-1, 0, 0).
double facing_yaw(const HullPoint& p) {
    return std::atan2(double(p.out.x()), double(p.out.z()));
}

// Where the drone's origin must be for its tool tip to touch `tip`, at full size and without tilt.
QVector3D origin_for(const Crew& crew, QVector3D tip, double yaw) {
    return tip - yaw_rot(yaw).rotatedVector(crew.tool_offset * float(DRONE_SCALE));
}

// The tip stays 0.06 off the hull; `slide` shifts it sideways along the hull, at right angles to
// `out`.
QVector3D hover(const Crew& crew, const HullPoint& p, double slide) {
    const QVector3D tip = p.pos + p.out * 0.06f + QVector3D(-p.out.z(), 0.0f, p.out.x()) * float(slide);
    return origin_for(crew, tip, facing_yaw(p));
}

// Needs crew.crane; the callers check it first. The tip's goal lies level with the hanging part
// and 0.25 further out from the hull's centre.
QVector3D hook_goal(const Crew& crew) {
    const QVector3D at = crew.crane->hook - QVector3D(0.0f, float(ColonyCrane::HOOK_DROP), 0.0f);
    const QVector3D o = horizontal(at - crew.centre).normalized();
    return origin_for(crew, at + o * 0.25f, std::atan2(double(o.x()), double(o.z())));
}

double hook_facing(const Crew& crew) {
    const QVector3D h = crew.crane->hook;
    return std::atan2(double(h.x() - crew.centre.x()), double(h.z() - crew.centre.z())) + M_PI;
}

// Three unrelated frequencies keep the path from visibly repeating, and the drone's phase keeps
// neighbours out of step.
QVector3D wobble(const Drone& dr, double amount, double clock) {
    const double w = clock + dr.phase;
    return QVector3D(float(std::sin(2.3 * w) * amount), float(std::sin(3.1 * w + 1.0) * amount * 1.4),
                     float(std::cos(1.9 * w) * amount));
}

// Sets up a curve with the control point b1 above and beside the middle of the way. A nearly
// vertical flight has no usable sideways direction and gets none. The time comes from the two legs
// through b1, which are at least as long as the curve: legs of 20 and 25 at speed 9 take 5 s.
void arc_flight(Drone& dr, QVector3D to, double speed, double lift, double side) {
    dr.carry_pos = dr.pos;
    dr.carry_vel = dr.vel;
    dr.b0 = dr.pos;
    dr.b2 = to;
    const QVector3D ground = horizontal(to - dr.pos);
    const QVector3D across =
        ground.length() < 0.1f ? QVector3D() : QVector3D(-ground.z(), 0.0f, ground.x()).normalized();
    dr.b1 = (dr.pos + to) * 0.5f + across * float(side);
    dr.b1.setY(float(std::max(dr.pos.y(), to.y()) + lift));
    dr.t = 0.0;
    dr.dur = std::clamp(double((dr.b1 - dr.b0).length() + (dr.b2 - dr.b1).length()) / speed, 0.9, 30.0);
}

// A quadratic Bezier curve with eased time, at rest at both ends. It does not reach b1: between
// ends of equal height with a lift of 4 it peaks 2 above them.
QVector3D arc_at(const Drone& dr, double u) {
    const float s = float(u * u * (3.0 - 2.0 * u));
    const QVector3D p = dr.b0 + (dr.b1 - dr.b0) * s, q = dr.b1 + (dr.b2 - dr.b1) * s;
    return p + (q - p) * s;
}

void orbit_flight(const Crew& crew, Drone& dr, QVector3D goal, double speed) {
    dr.carry_pos = dr.pos;
    dr.carry_vel = dr.vel;
    const QVector3D rel = dr.pos - crew.centre, to = goal - crew.centre;
    dr.a0 = std::atan2(double(rel.z()), double(rel.x()));
    dr.r0 = double(horizontal(rel).length());
    dr.y0 = double(rel.y());
    dr.a_goal0 = std::atan2(double(to.z()), double(to.x()));
    dr.da = wrap(dr.a_goal0 - dr.a0);
    const double r1 = double(horizontal(to).length());
    const double far = std::clamp(std::abs(dr.da) / 0.8, 0.0, 1.0);
    dr.bump = std::max(crew.orbit - (dr.r0 + r1) / 2.0, 0.0) * far + 0.5 * far + 0.25;
    const double length = std::abs(dr.da) * std::max(crew.orbit, 3.0) + std::abs(double(to.y()) - dr.y0) +
                          std::abs(r1 - dr.r0) + dr.bump;
    dr.t = 0.0;
    dr.dur = std::clamp(length / speed, 0.7, 5.0);
}

// The goal is passed in anew at each call, so a moving hook is followed. The goal's drift since
// departure is wrapped on its own and added to the stored turn; wrapping the whole turn again
// could flip the flight to the other side of the hull midway. The hump is zero at both ends, so
// the flight ends exactly on the goal.
QVector3D orbit_at(const Crew& crew, const Drone& dr, double u, QVector3D goal) {
    const QVector3D to = goal - crew.centre;
    const double s = u * u * u * (u * (6.0 * u - 15.0) + 10.0);
    const double angle = dr.a0 + (dr.da + wrap(std::atan2(double(to.z()), double(to.x())) - dr.a_goal0)) * s;
    const double hump = std::sin(M_PI * s);
    const double radius = Colony::lerp(dr.r0, double(horizontal(to).length()), s) + dr.bump * hump;
    const double height = Colony::lerp(dr.y0, double(to.y()), s) + 0.35 * hump;
    return crew.centre + QVector3D(float(std::cos(angle) * radius), float(height), float(std::sin(angle) * radius));
}

// The flight's target point blended with the momentum the drone had when it set off.
QVector3D blended(const Drone& dr, QVector3D target) {
    // Only the first 0.45 s are blended, and a drone almost at rest has no momentum to carry over.
    if (dr.t >= 0.45 || dr.carry_vel.length() < 0.3f) return target;
    // The coasting speed falls linearly to zero at 0.45 s, after 0.225 s worth of the old
    // velocity: 8 units per second drift 1.8 units.
    const QVector3D coast = dr.carry_pos + dr.carry_vel * float(dr.t * (1.0 - dr.t / 0.9));
    return coast + (target - coast) * float(smoothstep(0.0, 0.45, dr.t));
}

// `dur` must be above zero; the flights clamp it and the welds set it to more than a second.
double flight_u(const Drone& dr) {
    return std::clamp(dr.t / dr.dur, 0.0, 1.0);
}

void flame_off(Crew& crew, int d) {
    Drone& dr = crew.drones[size_t(d)];
    dr.sparks_on = dr.glow_on = false;
    // The light is given up only by its owner, so another drone's light stays on.
    if (crew.light_owner == d) crew.light_owner = -1;
}

void release_point(Crew& crew, Drone& dr) {
    if (valid_point(crew, dr)) crew.points[size_t(dr.point)].by = -1;
    dr.point = -1;
}

// Keeps the current point, which may also be invalid; D_WELD then asks for a new job. The seam
// direction flips from weld to weld.
void begin_weld(Drone& dr, double seconds, SeededRandom& rng) {
    dr.state = D_WELD;
    dr.t = 0.0;
    dr.dur = seconds;
    dr.gap = false;
    dr.gap_t = rng.u(0.3, 0.9);
    ++dr.welds;
    dr.seam = -dr.seam;
}

// Chooses between fetching the hook part and flying to another hull point. When neither is
// possible the state stays as it is, and the same branch of step_state asks again at the next
// tick.
void next_job(Crew& crew, int d, SeededRandom& rng) {
    flame_off(crew, d);
    Drone& dr = crew.drones[size_t(d)];
    if (crew.points.empty()) return;
    const auto& k = crew.crane;
    // One drone at a time fetches, within the fetch window of the work cycle, and only after it
    // has begun a weld.
    if (k && k->state == ColonyCrane::K_WORK && !k->finishing && crew.hook_part && crew.fetcher < 0 &&
        k->anim_t >= T_FETCH_FROM && k->anim_t <= T_FETCH_TO && dr.welds >= 1) {
        crew.fetcher = d;
        // The hull point is freed at once, since the flight to the hook does not need it.
        release_point(crew, dr);
        dr.state = D_FETCH;
        orbit_flight(crew, dr, hook_goal(crew), DRONE_WORK * 1.25);
        dr.dur = std::min(dr.dur, 3.4);
        return;
    }
    if (choose_point(crew, d, false, rng) < 0) return;
    dr.state = D_FLY;
    orbit_flight(crew, dr, hover(crew, crew.points[size_t(dr.point)], 0.0), DRONE_WORK * rng.u(0.85, 1.15));
}

// Needs a carried part and a valid point. The part starts from where it hangs now, so it does not
// jump.
void enter_place(Crew& crew, Drone& dr) {
    dr.state = D_PLACE;
    dr.t = 0.0;
    Part& part = *dr.part;
    part.mode = P_SET;
    part.t = 0.0;
    part.from = part.xf;
    const HullPoint& p = crew.points[size_t(dr.point)];
    const QVector3D x(p.out.z(), 0.0f, -p.out.x());
    // Local z points out of the hull, so a plate stands upright against it. A beam is long along z
    // and is turned by 90 degrees to lie along the hull.
    QQuaternion rot = QQuaternion::fromAxes(x, QVector3D(0, 1, 0), p.out);
    if (part.kind == 0) rot = rot * QQuaternion::fromAxisAndAngle(0, 1, 0, 90.0f);
    // The middle sits 0.45 below the hull point, half the height of a plate, so a plate's upper
    // edge is where the drone welds.
    part.to = {p.pos + p.out * 0.08f - QVector3D(0.0f, 0.45f, 0.0f), rot, 1.0f};
}

// Needs a part on the hook. Hook and fetcher are cleared first, so the crew is free for the next
// part even if no hull point is left; in that case the part fades and the drone looks for other
// work.
void take_part(Crew& crew, int d, SeededRandom& rng) {
    Drone& dr = crew.drones[size_t(d)];
    Part* part = crew.hook_part;
    crew.hook_part = nullptr;
    crew.fetcher = -1;
    part->mode = P_GRAB;
    part->t = 0.0;
    part->from = part->xf;
    dr.part = part;
    if (choose_point(crew, d, true, rng) < 0) {
        drop_part(crew, part);
        dr.part = nullptr;
        next_job(crew, d, rng);
        return;
    }
    dr.state = D_CARRY;
    orbit_flight(crew, dr, hover(crew, crew.points[size_t(dr.point)], 0.0), DRONE_CARRY);
    dr.dur = std::max(dr.dur, 1.3);
}

// The state step; returns whether it set a facing.
bool step_state(Crew& crew, int d, double dt, double& want, SeededRandom& rng) {
    Drone& dr = crew.drones[size_t(d)];
    switch (dr.state) {
    case D_WAIT:
        if (dr.t >= dr.dur) {
            dr.shown = true;
            dr.state = D_ARRIVE;
            dr.pos = crew.home;
            dr.vel = {};
            const QVector3D away = horizontal(crew.home - crew.centre);
            // A home almost at the centre gives no direction, so the random phase serves as the
            // angle. Otherwise the drones fan out by half their spread: four of them enter from
            // -0.75 to 0.75 rad around the side of the home.
            const double angle = away.length() < 1.0f ? dr.phase : angle_around(crew, crew.home) + dr.spread * 0.5;
            const QVector3D entry =
                crew.centre + QVector3D(float(std::cos(angle) * crew.orbit),
                                        float(crew.height * 0.75 + 1.0 + std::abs(dr.spread) * 0.4),
                                        float(std::sin(angle) * crew.orbit));
            // A fifth of the distance: 40 units give a lift of 8.
            const double lift = std::clamp(0.2 * double((entry - dr.pos).length()), 2.5, 13.0);
            arc_flight(dr, entry, DRONE_TRANSIT, lift, dr.spread * 2.4);
        }
        return false;
    case D_ARRIVE:
    case D_LEAVE:
        dr.pos = blended(dr, arc_at(dr, flight_u(dr)));
        // Grows over the first 0.4 s of the arrival and shrinks over the last 0.5 s of the way
        // home.
        dr.grow = dr.state == D_ARRIVE ? std::min(dr.grow + dt / 0.4, 1.0) : std::clamp((dr.dur - dr.t) / 0.5, 0.0, 1.0);
        if (dr.t >= dr.dur) {
            if (dr.state == D_ARRIVE) {
                next_job(crew, d, rng);
            } else {
                dr.state = D_GONE;
                dr.shown = false;
            }
        }
        return false;
    case D_FLY:
    case D_CARRY: {
        // A carrier whose point has become invalid looks for another one, and lets the part fade
        // when none is free.
        if (dr.part && !valid_point(crew, dr) && choose_point(crew, d, true, rng) < 0) {
            drop_part(crew, dr.part);
            dr.part = nullptr;
        }
        const double u = flight_u(dr);
        bool faced = false;
        if (valid_point(crew, dr)) {
            const HullPoint& p = crew.points[size_t(dr.point)];
            dr.pos = blended(dr, orbit_at(crew, dr, u, hover(crew, p, 0.0)));
            // The last part of the flight is used to turn to the hull, so the drone faces it on
            // arrival.
            if (u > 0.62) {
                want = facing_yaw(p);
                faced = true;
            }
        }
        // A drone that arrives without a valid point begins a weld too, and D_WELD sends it on at
        // the next tick.
        if (dr.t >= dr.dur) {
            if (dr.part && valid_point(crew, dr)) enter_place(crew, dr);
            else begin_weld(dr, rng.u(1.7, 3.4), rng);
        }
        return faced;
    }
    case D_WELD: {
        if (!valid_point(crew, dr)) {
            next_job(crew, d, rng);
            return false;
        }
        const HullPoint& p = crew.points[size_t(dr.point)];
        const double u = flight_u(dr);
        // Slide and wobble both start from zero, so the weld continues smoothly from the end of
        // the flight.
        dr.pos = hover(crew, p, dr.seam * u * 0.65) + wobble(dr, 0.035 * std::min(dr.t / 0.4, 1.0), crew.clock);
        want = facing_yaw(p);
        dr.gap_t -= dt;
        if (dr.gap_t <= 0.0) {
            dr.gap = !dr.gap;
            dr.gap_t = dr.gap ? rng.u(0.1, 0.28) : rng.u(0.45, 1.2);
        }
        const bool burning = !dr.gap && u > 0.06 && u < 0.94;
        dr.sparks_on = dr.glow_on = burning;
        // One light serves the whole crew. The first drone that burns takes it and gives it back
        // in its gaps, when another may take over.
        if (burning && crew.light_owner < 0) crew.light_owner = d;
        if (!burning && crew.light_owner == d) crew.light_owner = -1;
        if (u >= 1.0) next_job(crew, d, rng);
        return true;
    }
    case D_FETCH: {
        const auto& k = crew.crane;
        // The part can vanish or the crane stop work during the flight, so this is checked at each
        // tick.
        if (!k || k->state != ColonyCrane::K_WORK || !crew.hook_part) {
            if (crew.fetcher == d) crew.fetcher = -1;
            next_job(crew, d, rng);
            return false;
        }
        const double u = flight_u(dr);
        dr.pos = blended(dr, orbit_at(crew, dr, u, hook_goal(crew))) + wobble(dr, 0.03 * u, crew.clock);
        const bool faced = u > 0.55;
        if (faced) want = hook_facing(crew);
        // The bounds are joined by "or", so both a late and an early stretch of the timeline
        // count. The part must have hung for over 0.5 s, by when it is at full size. Until all
        // this holds the drone hovers and follows the hook.
        if (u >= 1.0 && (k->anim_t >= T_HAND_FROM || k->anim_t <= T_HAND_TO) && crew.hook_part->t > 0.5)
            take_part(crew, d, rng);
        return faced;
    }
    case D_PLACE:
        if (valid_point(crew, dr)) {
            const HullPoint& p = crew.points[size_t(dr.point)];
            dr.pos = hover(crew, p, 0.0) + wobble(dr, 0.03 * std::min(dr.t / 0.4, 1.0), crew.clock);
            want = facing_yaw(p);
        }
        // The part's blend takes 0.42 s, so it has come to rest by now.
        if (dr.t >= 0.45 || !dr.part) {
            if (dr.part) {
                dr.part->mode = P_FIXED;
                dr.part->xf = dr.part->to;
                // The drone lets go of the pointer here; from now on the part is reached through
                // the crew's list, while its owner stays the same.
                crew.parts.push_back(dr.part);
                dr.part = nullptr;
            }
            begin_weld(dr, rng.u(2.4, 3.2), rng);
        }
        return true;
    case D_GONE:
        return false;
    }
    return false;
}

// Builds the transform from position, yaw, growth and a tilt into the direction of flight. The
// lean is capped at 0.5, about 27 degrees. Right and forward are derived again from the tilted up
// axis, so the axes stay at right angles, and the scale never falls below a hundredth of full
// size, so the matrix can be inverted.
void place_node(Drone& dr) {
    QVector3D lean = horizontal(dr.vel) * float(DRONE_TILT);
    if (lean.length() > 0.5f) lean = lean.normalized() * 0.5f;
    const QVector3D up = (QVector3D(0, 1, 0) + lean).normalized();
    QVector3D forward(float(-std::sin(dr.yaw)), 0.0f, float(-std::cos(dr.yaw)));
    const QVector3D right = QVector3D::crossProduct(forward, up).normalized();
    forward = QVector3D::crossProduct(up, right).normalized();
    const float s = float(DRONE_SCALE * std::max(smoothstep(0.0, 1.0, dr.grow), 0.01));
    const QVector3D z = -forward;
    dr.xf = QMatrix4x4(right.x() * s, up.x() * s, z.x() * s, dr.pos.x(), right.y() * s, up.y() * s, z.y() * s,
                       dr.pos.y(), right.z() * s, up.z() * s, z.z() * s, dr.pos.z(), 0, 0, 0, 1);
}

// Runs after place_node, because the carrying point is read from this tick's transform. A grabbed
// part glides from the hook to that point in 0.4 s and then sticks to it; a part being set moves
// to the hull independently of the drone.
void carry_part(const Crew& crew, Drone& dr, double dt) {
    if (!dr.part) return;
    Part& part = *dr.part;
    part.t += dt;
    const Xform carry{dr.xf.map(crew.load_offset) - QVector3D(0.0f, 0.2f, 0.0f), part_rot(part, dr.yaw), 1.0f};
    if (part.mode == P_GRAB) {
        part.xf = mix(part.from, carry, smoothstep(0.0, 0.4, part.t));
        if (part.t >= 0.4) part.mode = P_CARRIED;
    } else if (part.mode == P_CARRIED) {
        part.xf = carry;
    } else if (part.mode == P_SET) {
        part.xf = mix(part.from, part.to, smoothstep(0.0, 0.42, part.t));
    }
}
} // namespace

// The drones go first, as send_home drops the parts they carry. Nothing disappears at once: drones
// and parts need further ticks to fly off and fade.
void end_job(Crew& crew, ColonyCrane::Crane* crane, SeededRandom& rng) {
    for (size_t d = 0; d < crew.drones.size(); ++d)
        send_home(crew, int(d), rng);
    drop_part(crew, crew.hook_part);
    crew.hook_part = nullptr;
    // Walks a copy, since drop_part can append to the list.
    for (Part* part : std::vector<Part*>(crew.parts))
        drop_part(crew, part);
    if (crane) ColonyCrane::finish(*crane);
}

int drone_count(int site_number, int quality) {
    const int n = DRONES_BY_QUALITY[size_t(std::clamp(quality, 0, 3))];
    // Sites after the first get one drone less, but only from four up: 4 becomes 3 while 3 stays
    // 3.
    return site_number > 0 && n >= 4 ? n - 1 : n;
}

void thin_out(Crew& crew, int keep, SeededRandom& rng) {
    int staying = 0;
    // Those already leaving do not count. With five at work and `keep` 3, the last two by index
    // go.
    for (size_t d = 0; d < crew.drones.size(); ++d)
        if (!leaving(crew.drones[d]) && ++staying > keep) send_home(crew, int(d), rng);
}

// Relies on the order of the states: the ones from D_LEAVE on must all mean leaving or gone.
bool leaving(const Drone& drone) {
    return drone.state >= D_LEAVE;
}

// Scores the free points and claims the best. A point about 0.9 rad away is preferred, so drones
// move on without crossing the whole hull: at 2.9 rad the score is 1.4 lower. Each other drone
// within 0.5 rad costs 1.5, and `high` favours points near the top for parts. The random share of
// up to 2 can outweigh either. Returns -1 with no claim left when every point is taken.
int choose_point(Crew& crew, int d, bool high, SeededRandom& rng) {
    Drone& dr = crew.drones[size_t(d)];
    const double here = angle_around(crew, dr.pos);
    int best = -1;
    double best_score = -INFINITY;
    for (size_t i = 0; i < crew.points.size(); ++i) {
        const HullPoint& p = crew.points[i];
        if (p.by >= 0 && p.by != d) continue;
        const double turn = std::abs(wrap(p.ang - here));
        double score = rng.u(0.0, 2.0) - std::abs(turn - 0.9) * 0.7;
        for (size_t o = 0; o < crew.drones.size(); ++o) {
            const Drone& other = crew.drones[o];
            if (int(o) != d && valid_point(crew, other) &&
                std::abs(wrap(crew.points[size_t(other.point)].ang - p.ang)) < 0.5)
                score -= 1.5;
        }
        if (high) score += 1.5 * (double(p.pos.y() - crew.centre.y()) / std::max(crew.height, 1.0));
        if (score > best_score) {
            best_score = score;
            best = int(i);
        }
    }
    // The old claim goes before the new one is made: the drone's own point is also a candidate,
    // and releasing it afterwards would clear the fresh claim.
    release_point(crew, dr);
    if (best >= 0) {
        dr.point = best;
        crew.points[size_t(best)].by = d;
    }
    return best;
}

void make_drone(Crew& crew, int nr, int count, bool instant, int quality, SeededRandom& rng) {
    crew.drones.emplace_back();
    const int d = int(crew.drones.size()) - 1;
    Drone& dr = crew.drones.back();
    dr.phase = rng.u(0.0, 100.0);
    dr.seam = nr % 2 == 0 ? 1.0 : -1.0;
    dr.sparks_amount = quality >= 1 ? 12 : 7;
    // Centred on zero: four drones get -1.5, -0.5, 0.5 and 1.5.
    dr.spread = nr - (count - 1) / 2.0;
    if (instant) {
        put_to_work(crew, d, rng);
        return;
    }
    dr.state = D_WAIT;
    dr.t = 0.0;
    // Drones set off 0.55 s apart; the random share is smaller than that, so their order holds.
    dr.dur = 0.3 + 0.55 * nr + rng.u(0.0, 0.25);
    dr.pos = crew.home;
    dr.shown = false;
    dr.grow = 0.0;
    place_node(dr);
}

void put_to_work(Crew& crew, int d, SeededRandom& rng) {
    Drone& dr = crew.drones[size_t(d)];
    dr.shown = true;
    dr.grow = 1.0;
    dr.vel = {};
    // Without a free point the drone hangs beside the hull, and D_WELD keeps asking for a job.
    if (choose_point(crew, d, false, rng) < 0) {
        dr.pos = crew.centre + QVector3D(float(crew.orbit), float(crew.height), 0.0f);
    } else {
        const HullPoint& p = crew.points[size_t(dr.point)];
        dr.pos = hover(crew, p, 0.0);
        dr.yaw = facing_yaw(p);
    }
    dr.state = D_WELD;
    dr.dur = rng.u(1.8, 3.4);
    // Starts somewhere within the weld, so drones placed together do not finish together.
    dr.t = rng.u() * dr.dur;
    place_node(dr);
}

// Gives back all the drone's claims before it leaves. A second call does nothing, so the flight
// home is not started over. A drone still waiting has never been seen and is gone at once.
void send_home(Crew& crew, int d, SeededRandom& rng) {
    Drone& dr = crew.drones[size_t(d)];
    if (leaving(dr)) return;
    flame_off(crew, d);
    if (crew.fetcher == d) crew.fetcher = -1;
    drop_part(crew, dr.part);
    dr.part = nullptr;
    release_point(crew, dr);
    if (dr.state == D_WAIT) {
        dr.state = D_GONE;
        dr.shown = false;
        return;
    }
    dr.state = D_LEAVE;
    const double lift = std::clamp(0.2 * double((crew.home - dr.pos).length()), 2.5, 13.0);
    arc_flight(dr, crew.home, DRONE_TRANSIT * rng.u(0.8, 1.1), lift, dr.spread * 2.4);
}

// Starts the fade; a part already fading or a null is ignored. parts_tick frees the part after
// 0.45 s, so the caller must clear its own pointer to it.
void drop_part(Crew& crew, Part* part) {
    if (!part || part->mode == P_FADE) return;
    part->mode = P_FADE;
    part->t = 0.0;
    part->from = part->xf;
    if (std::find(crew.parts.begin(), crew.parts.end(), part) == crew.parts.end()) crew.parts.push_back(part);
}

// Call this only with an empty hook, since the pointer to a part still hanging there would be
// overwritten. The part starts tiny and parts_tick grows it.
void hang_part(Crew& crew, SeededRandom& rng) {
    auto part = std::make_unique<Part>();
    part->kind = int(rng.whole(0, 1));
    part->xf.scale = 0.01f;
    part->yaw = rng.u(0.0, TAU);
    crew.hook_part = part.get();
    crew.owned.push_back(std::move(part));
}

void tick(Crew& crew, int d, double dt, SeededRandom& rng) {
    Drone& dr = crew.drones[size_t(d)];
    const QVector3D before = dr.pos;
    double want = dr.yaw;
    dr.t += dt;
    const bool faced = step_state(crew, d, dt, want, rng);
    if (dt > 0.0) {
        const QVector3D step = (dr.pos - before) / float(dt);
        const double speed = double(step.length());
        dr.top_speed = std::max(dr.top_speed, speed);
        // Smoothing by an exponential, so the result hardly depends on the step size: a step of
        // 0.1 s closes 63 % of the difference. This velocity drives the tilt, the heading and the
        // momentum taken into the next flight.
        dr.vel += (step - dr.vel) * float(1.0 - std::exp(-10.0 * dt));
        if (crew.trace && speed > 22.0)
            crew.trace(QStringLiteral("SPRUNG %1 zustand=%2 t=%3 dur=%4 v=%5 uhr=%6 kran=%7")
                           .arg(crew.key)
                           .arg(int(dr.state))
                           .arg(dr.t)
                           .arg(dr.dur)
                           .arg(speed)
                           .arg(crew.clock)
                           .arg(crew.crane ? crew.crane->anim_t : -1.0));
    }
    const bool travelling = dr.state == D_ARRIVE || dr.state == D_LEAVE || dr.state == D_FLY ||
                            dr.state == D_CARRY || dr.state == D_FETCH;
    // In transit the drone looks where it flies, unless the state has set a facing. Below 0.9 the
    // direction is too uncertain and the yaw stays. The signs are negative because forward is -z
    // at yaw 0.
    if (travelling && !faced && horizontal(dr.vel).length() > 0.9f)
        want = std::atan2(-double(dr.vel.x()), -double(dr.vel.z()));
    if (dt > 0.0) {
        const double k = dr.state == D_WELD || dr.state == D_PLACE ? 7.0 : 4.5;
        dr.yaw += wrap(want - dr.yaw) * (1.0 - std::exp(-k * dt));
    }
    place_node(dr);
    carry_part(crew, dr, dt);
}

void parts_tick(Crew& crew, double dt) {
    if (Part* hook = crew.hook_part) {
        hook->t += dt;
        // A part must not outlive the crane's work on the hook; it fades where it hangs.
        if (!crew.crane || crew.crane->state != ColonyCrane::K_WORK) {
            drop_part(crew, hook);
            crew.hook_part = nullptr;
        } else {
            hook->yaw += 0.25 * dt;
            hook->xf = {crew.crane->hook - QVector3D(0.0f, float(ColonyCrane::HOOK_DROP), 0.0f),
                        part_rot(*hook, hook->yaw), float(smoothstep(0.0, 0.35, hook->t))};
        }
    }
    // Backwards, so that erasing a part does not skip the next one.
    for (int i = int(crew.parts.size()) - 1; i >= 0; --i) {
        Part* part = crew.parts[size_t(i)];
        if (part->mode != P_FADE) continue;
        part->t += dt;
        part->xf.scale = float(std::max(1.0 - smoothstep(0.0, 0.45, part->t), 0.01));
        if (part->t >= 0.45) {
            // Out of the list first, then out of `owned`, which frees it.
            crew.parts.erase(crew.parts.begin() + i);
            crew.owned.erase(std::find_if(crew.owned.begin(), crew.owned.end(),
                                          [part](const auto& p) { return p.get() == part; }));
        }
    }
    // Over the limit, one part per tick starts to fade. Parts are appended when set, so the first
    // fixed one has been there longest.
    const auto fixed = std::count_if(crew.parts.begin(), crew.parts.end(), [](const Part* p) { return p->mode == P_FIXED; });
    if (fixed > PARTS_MAX)
        drop_part(crew, *std::find_if(crew.parts.begin(), crew.parts.end(), [](const Part* p) { return p->mode == P_FIXED; }));
}

QString debug_text(double clock, const std::vector<SiteStatus>& sites, const QStringList& uncrewed) {
    // Indexed by state, so both lists must keep the order of their enums.
    static const char* const crane_names[] = {"fahrt", "aufbau", "arbeit", "abbau", "heim", "weg"};
    static const char* const drone_names[] = {"wartet", "anflug",  "flug",  "schweisst", "holt",
                                              "traegt", "setzt", "heimflug", "weg"};
    QString line = QStringLiteral("uhr=") + QString::number(clock, 'f', 1);
    // Two passes over the sites: first those still at work, then those leaving.
    for (const bool leaving_ones : {false, true})
        for (const SiteStatus& site : sites) {
            if (site.leaving != leaving_ones) continue;
            line += QStringLiteral(" | ") + site.key;
            if (site.leaving) line += QStringLiteral(" (rueckt ab)");
            if (const ColonyCrane::Crane* k = site.crane)
                line += QStringLiteral(" kran=%1 t=%2 s=%3/%4")
                            .arg(QString::fromLatin1(crane_names[k->state]), QString::number(k->anim_t, 'f', 1),
                                 QString::number(k->vehicle.s, 'f', 0), QString::number(k->route.total, 'f', 0));
            else
                line += QStringLiteral(" kran=keiner");
            QStringList states;
            double vmax = 0.0;
            for (const Drone& d : site.crew->drones) {
                states << QString::fromLatin1(drone_names[d.state]);
                vmax = std::max(vmax, d.top_speed);
            }
            line += QStringLiteral(" drohnen=[%1] punkte=%2 teile=%3 vmax=%4")
                        .arg(states.join(','))
                        .arg(site.crew->points.size())
                        .arg(site.crew->parts.size())
                        .arg(QString::number(vmax, 'f', 1));
        }
    if (!uncrewed.isEmpty()) line += QStringLiteral(" | ohne Mannschaft: ") + uncrewed.join(',');
    return line;
}

} // namespace ColonyDrones
