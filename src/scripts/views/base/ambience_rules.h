#pragma once
// Rules of the base picture's ambience that need no window: the traffic graph and the transporter
// step, the shuttle countdown, choice and flight, and the conditions of the live buildings. Lengths
// are picture pixels, angles radians (Qt's y-down screen: 0 along +x, −π/2 up). Pure functions;
// the caller owns the random source. Main thread.
#include "base_tables.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRandomGenerator>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace base_rules {

constexpr int TRANSPORTERS = 3;
constexpr double TRANSPORTER_SPEED = 34.0; // units per second
constexpr double TRANSPORTER_SCALE = 0.45; // of a unit, over its own drawing
constexpr double SHUTTLE_FIRST = 12.0;     // seconds until the first shuttle

// Pads, road paths and neighbours in pixels of one picture size.
struct TrafficGraph {
    QList<QPointF> pads;
    QList<Road> edges;
    QHash<QString, QList<QPointF>> paths; // by road key, in the road's order
    QList<QList<int>> neighbours;         // per pad, in EDGES order
};
TrafficGraph traffic_graph(const RoadGraph& graph, QSizeF world);

// The road between two pads in whichever order EDGES lists it: its path and whether `from` is
// its first pad. None when no road joins them.
struct Way {
    QList<QPointF> path;
    bool forwards = true;
};
std::optional<Way> find_way(const TrafficGraph& graph, int from, int to);

struct Transporter {
    int from = 0;
    int to = 0;
    double t = 0;     // progress along the road, 0..1
    double pause = 0; // seconds left standing
    QPointF position;
    double rotation = 0;
};
// A transporter on a random pad heading for a random neighbour; on a pad without a road it
// stands still (`to` is its own pad).
Transporter place_transporter(const TrafficGraph& graph, int index, QRandomGenerator& rng);
// One frame of driving at `unit` pixels per unit. Returns whether the position changed.
bool step_transporter(Transporter& tr, const TrafficGraph& graph, double delta, double unit,
                      QRandomGenerator& rng);

// Counts down to the next shuttle; true when one is due (then it starts again at 20 to 40 s).
struct ShuttleClock {
    double left = SHUTTLE_FIRST;
    bool step(double delta, QRandomGenerator& rng);
};

// Ship keys that may fly as shuttles, in order.
extern const QStringList SHUTTLE_KEYS;
// Where a ship picture's nose points at rotation 0. The drawn ship pictures all point up; the
// stills rendered from the 3D models, which the picture lookup prefers, all show the ship from the
// icon view (model turned by ICON_YAW, seen ICON_PITCH from above, nose along the model's +z), so
// their nose points left and a little down.
constexpr double ICON_YAW = -38.0;  // degrees
constexpr double ICON_PITCH = 18.0; // degrees
double ship_art_heading(bool rendered);
// One of the shuttle keys the planet holds and has a picture of, at random; "small_cargo" when none.
QString shuttle_ship(const std::function<int(const QString&)>& count,
                     const std::function<bool(const QString&)>& has_picture, QRandomGenerator& rng);

// One shuttle flight: a departure from the harbour pad or an arrival onto it.
struct ShuttlePlan {
    bool departs = true;
    QPointF far;        // from the pad to the far point, pixels
    double hover = 0;   // pixels above the pad
    double heading = 0; // ship_art_heading of the ship
    double dwell = 3.0; // seconds on the pad
    double length() const { return departs ? dwell + 4.0 : dwell + 4.5; }
    // When the harbour sound plays, seconds after launch.
    double sound_at() const { return departs ? std::max(dwell - 0.3, 0.0) : 0.0; }
};
ShuttlePlan plan_shuttle(double unit, double heading, QRandomGenerator& rng);
struct ShuttlePose {
    QPointF offset; // from the harbour pad
    double rotation = 0;
    double scale = 1;
    double opacity = 0;
};
ShuttlePose shuttle_pose(const ShuttlePlan& plan, double time);

// Live buildings and the condition under which each plays.
struct LiveBuilding {
    const char* key;
    const char* condition; // "ship_queue", "build_queue" or "always"
};
extern const QList<LiveBuilding> LIVE_TABLE;
constexpr int YARD_FRAMES = 90;
constexpr int YARD_COLS = 10;
constexpr double YARD_FPS = 10.0;
// Whether the condition holds, given whether the planet's queue of a kind holds a job.
bool live_active(const QString& condition, const std::function<bool(const QString& kind)>& has_job);
// The sheet frame shown after `time` seconds of playing.
inline int live_frame(double time) {
    return int(time * YARD_FPS) % YARD_FRAMES;
}

} // namespace base_rules
