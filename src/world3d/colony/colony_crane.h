#pragma once
// The construction crane of a crewed site as plain logic: the parking spot around the slot ring,
// the routes out to it, home from it and back on the opposite lane, and the tick that drives,
// unfolds, runs the work cycle, folds and drives home. The caller owns the crane's nodes; the
// tick reports what the site has to make (a hook part, the stack of parts).
#include "colony_routes.h"

#include "seeded_random.h"

#include <QVector2D>
#include <functional>
#include <optional>
#include <vector>

namespace ColonyCrane {

enum State { K_DRIVE, K_SETUP, K_WORK, K_TEARDOWN, K_HOME, K_GONE };

inline constexpr double CRANE_SCALE = 1.0;
inline constexpr double CRANE_SPEED = 6.0;
inline constexpr double WHEEL_RADIUS = 0.42;
inline constexpr double HOOK_REACH = 4.27;
inline constexpr double HOOK_GAP = 0.7;
inline constexpr double PARK_MIN = 3.4;
inline constexpr double T_SETUP = 4.0;
inline constexpr double T_LOAD = 7.1;
inline constexpr double T_WORK = 11.0;
inline constexpr double T_END = 14.0;
// Parts hang this far below the hook.
inline constexpr double HOOK_DROP = 0.22;

// The ground the crane parks and drives on: slots with their sizes, roads, the lake and the pad.
struct Ground {
    ColonyRoutes::Layout layout;
    std::vector<double> sizes;
    QVector2D lake;
    double lake_radius = 0.0;
    QVector2D pad;
    double pad_radius = 0.0;
    QVector2D centre;
    // The colony's own slots, roads, lake and pad.
    static const Ground& colony();
};

struct Parking {
    double angle = 0.0;
    double off = PARK_MIN;
};

// The best of 36 spots around the slot's ring; `hull_reach` gives the hull's reach at an angle.
// Always yields a spot, also when none is free.
Parking choose_parking(const Ground& ground, int slot, const std::function<double(double)>& hull_reach);

// Ground point of the parking spot and the heading that faces along the ring there.
QVector2D parking_point(const Ground& ground, int slot, const Parking& park);
double parking_heading(const Parking& park);

ColonyRoutes::Route route_out(const Ground& ground, const ColonyRoutes::Graph& graph, int home, int slot,
                              const Parking& park);
ColonyRoutes::Route route_home(const Ground& ground, const ColonyRoutes::Graph& graph, int slot, int home,
                               const Parking& park);
// The way back from distance s on a route out, one lane to the right of the way back.
ColonyRoutes::Route turn_back(const ColonyRoutes::Route& route, double s);

// The warning light: two short flashes every 1.1 s of wall-clock time.
bool blink_on(double now);

struct Crane {
    State state = K_DRIVE;
    double anim_t = 0.0;
    ColonyRoutes::Route route;
    ColonyRoutes::Vehicle vehicle;
    double grow = 0.0;
    Parking park;
    bool finishing = false;
    int slot = -1;
    int home = -1;
    // Whether the model marks a stack spot; without one the crane lays no stack.
    bool has_stack_mark = true;
    // Growth of the stack of parts beside the crane, none until it is laid.
    std::optional<double> stack;
};

// What a tick asks of the site.
struct TickOut {
    bool hang_part = false;
    bool stack_made = false;
    bool gone = false;
};

using HeightAt = std::function<double(QVector2D)>;

// A crane at the start of its way out from `home` to `slot`.
Crane make(const Ground& ground, const ColonyRoutes::Graph& graph, int home, int slot,
           const std::function<double(double)>& hull_reach);
// Straight to work at the parking spot, at a random point of the work cycle, with a full stack.
void put_to_work(Crane& crane, SeededRandom& rng, const HeightAt& height_at);
// The job ended: turn back while driving out, finish the cycle while unfolding or working.
void finish(Crane& crane);
TickOut tick(Crane& crane, const Ground& ground, const ColonyRoutes::Graph& graph, double dt, bool hook_empty,
             const HeightAt& height_at);
// Uniform scale of the crane at its growth.
double scale_of(const Crane& crane);
// The animation time to pose: anim_t kept inside the timeline.
double pose_time(const Crane& crane);

} // namespace ColonyCrane
