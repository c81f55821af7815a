#pragma once
// The galaxy map's arithmetic, apart from the widget: the grid of numbered systems, the hit test,
// the shortest way on the wrapped map, the offset bounds, the zoom with its over-zoom accumulator,
// the finger and mouse gesture state and the marker rules. Lengths in canvas units. Plain values;
// any thread.
#include "slot_record.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <functional>

namespace galaxy_map_rules {

constexpr double CELL = 26.0;
constexpr double ZOOM_MIN = 0.16;
constexpr double ZOOM_MAX = 8.0;
constexpr double ZOOM_FOCUS = 4.5;
constexpr double OVERZOOM_THRESHOLD = 1.3;
constexpr double ZOOM_AFTER_OPEN = 2.0;
constexpr double TAP_DEBOUNCE_S = 0.3;
constexpr double DRAG_THRESHOLD = 10.0;
constexpr double WHEEL_STEP = 1.1;
constexpr double TRACKPAD_PAN = 14.0;

// Systems 1..count laid out row by row in `cols` columns of `cell` units.
struct Grid {
    int count = 200;
    int cols = 15;
    double cell = CELL;

    static Grid of(int count, double cell); // count below 1 counts as 1
    int rows() const;
    QSizeF map_size() const;
    QPointF cell_center(int system) const;
    // The system under a map point (offset already added), 0 outside the map or past the count.
    int system_at(QPointF map_point) const;
    // The shortest difference on the wrapped map; exactly half a side does not wrap.
    QPointF torus_delta(QPointF d) const;
};

int cols_for(int count);

// At least one cell of the map stays inside the widget in each direction. When the widget and the
// map are narrower than two cells the bounds cross; the lower bound then wins, so the map's first
// cell stays in view.
QPointF clamp_offset(QPointF offset, QSizeF widget, const Grid& grid);

// A zoom request from `zoom` to `target`, with the over-zoom accumulator.
struct ZoomOutcome {
    double zoom = 1.0;       // the zoom after the request
    double overzoom = 1.0;   // the accumulator after it
    bool open_centre = false; // open the system under the centre (when there is one)
};
// `centre_system` is the system under the widget centre (0 for none).
ZoomOutcome zoom_request(double zoom, double target, double overzoom, int centre_system);

// Finger and mouse input as the map sees it. Feed the events; read what to do from the result.
class Gesture {
public:
    struct Action {
        bool tap = false;
        QPointF tap_at;
        bool pinch = false;
        double pinch_factor = 1.0;
        QPointF pinch_pivot;
        bool drag = false;
        QPointF drag_by; // to subtract from the offset
    };
    Action finger_down(int id, QPointF pos);
    Action finger_up(int id, QPointF pos);
    Action finger_move(int id, QPointF pos, QPointF motion);
    Action mouse_down(QPointF pos);
    Action mouse_up(QPointF pos);
    Action mouse_move(QPointF pos, QPointF motion);
    // Forgets the pinch (after an over-zoom opening): distance 0, fingers forgotten.
    void forget_pinch();

    bool pressed() const { return _pressed; }
    bool moved() const { return _moved; }
    int fingers() const { return int(_touches.size()); }
    double pinch_distance() const { return _pinch_dist; }

private:
    double first_two_distance() const;
    Action drag_to(QPointF pos, QPointF motion);

    bool _pressed = false;
    bool _moved = false;
    QPointF _down;
    QList<QPair<int, QPointF>> _touches; // in the order the fingers came down
    double _pinch_dist = 0;
};

// Taps less than 0.3 s after the last accepted one are ignored; the time is kept also for taps
// that hit nothing.
class TapDebounce {
public:
    bool accept(double now_s);

private:
    double _last = -1e9;
};

// Marker of a system entry at a zoom: diameter and colour role.
double marker_diameter(qint64 planets, double zoom);
QColor marker_colour(const SystemEntry& e);
// Dots of the system cloud lit for a count of settled positions.
int cloud_lit(qint64 planets);
// Runs of fogged cells [first, last] of one row among columns [from, to]; `fogged` says per column.
QList<QPair<int, int>> fog_runs(int from, int to, const std::function<bool(int)>& fogged);

// Where a fleet stands: progress 0..1 from its times and now (seconds).
double route_progress(double t0, double t1, double now);

} // namespace galaxy_map_rules
