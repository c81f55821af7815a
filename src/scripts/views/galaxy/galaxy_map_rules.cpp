/*
 * Answers the map's geometry, input and drawing questions with plain values that the caller
 * applies itself. Systems are numbered from 1, row by row, so cell_center() and system_at() are
 * each other's inverse and 0 is free to mean "no system". Gesture and TapDebounce are the two
 * pieces that keep state between calls. Finger and mouse events in Gesture share one pressed/moved
 * pair: a press that never counts as moved ends in a tap, anything else is a drag or a pinch.
 */
#include "galaxy_map_rules.h"

#include "ui_colors.h"

#include <algorithm>
#include <cmath>

namespace galaxy_map_rules {

// The smallest near-square grid: 200 systems give sqrt 14.14, so 15 columns, and rows() then gives
// (200 + 14) / 15 = 14.
int cols_for(int count) {
    return std::max(int(std::ceil(std::sqrt(double(std::max(count, 1))))), 1);
}

Grid Grid::of(int count, double cell) {
    const int n = std::max(count, 1);
    return {n, cols_for(n), cell};
}

int Grid::rows() const {
    return (count + cols - 1) / cols;
}

QSizeF Grid::map_size() const {
    return {cols * cell, rows() * cell};
}

QPointF Grid::cell_center(int system) const {
    const int column = (system - 1) % cols;
    const int row = (system - 1) / cols;
    return {(column + 0.5) * cell, (row + 0.5) * cell};
}

// floor() rather than a plain cast, because a cast would pull -0.5 to column 0 and hit a system
// left of the map. With 200 systems in 15 columns, row 13 column 5 would be 201, hence 0.
int Grid::system_at(QPointF m) const {
    const int column = int(std::floor(m.x() / cell));
    const int row = int(std::floor(m.y() / cell));
    if (column < 0 || column >= cols || row < 0) return 0;
    const qint64 system = qint64(row) * cols + column + 1;
    return system > count ? 0 : int(system);
}

// Takes off at most one side, so it suits differences between two points on the map: 300 on a side
// of 390 becomes -90.
QPointF Grid::torus_delta(QPointF d) const {
    const QSizeF size = map_size();
    const auto wrap = [](double v, double side) {
        if (side > 0 && std::abs(v) > side / 2) v -= (v > 0 ? 1 : -1) * side;
        return v;
    };
    return {wrap(d.x(), size.width()), wrap(d.y(), size.height())};
}

QPointF clamp_offset(QPointF offset, QSizeF widget, const Grid& grid) {
    const QSizeF map = grid.map_size();
    // Not std::clamp, whose behaviour is undefined when the bounds cross.
    const auto bound = [&](double v, double low, double high) { return std::max(std::min(v, high), low); };
    return {bound(offset.x(), grid.cell - widget.width(), map.width() - grid.cell),
            bound(offset.y(), grid.cell - widget.height(), map.height() - grid.cell)};
}

// Zooming in at the maximum multiplies the accumulator instead: steps of 1.1 give 1.1, 1.21, then
// 1.331, which passes 1.3 and opens the centre system. Any request below the maximum, or outwards,
// resets it to 1.
ZoomOutcome zoom_request(double zoom, double target, double overzoom, int centre_system) {
    if (zoom >= ZOOM_MAX - 0.001 && target > zoom) {
        overzoom *= target / zoom;
        if (overzoom > OVERZOOM_THRESHOLD) {
            if (centre_system > 0) return {ZOOM_AFTER_OPEN, 1.0, true};
            return {std::clamp(target, ZOOM_MIN, ZOOM_MAX), 1.0, false};
        }
        return {std::clamp(target, ZOOM_MIN, ZOOM_MAX), overzoom, false};
    }
    return {std::clamp(target, ZOOM_MIN, ZOOM_MAX), 1.0, false};
}

double Gesture::first_two_distance() const {
    if (_touches.size() < 2) return 0;
    const QPointF d = _touches[0].second - _touches[1].second;
    return std::hypot(d.x(), d.y());
}

Gesture::Action Gesture::finger_down(int id, QPointF pos) {
    for (auto& t : _touches)
        if (t.first == id) t.second = pos;
    if (std::none_of(_touches.begin(), _touches.end(), [id](const auto& t) { return t.first == id; }))
        _touches.append({id, pos});
    if (_touches.size() == 1) {
        _pressed = true;
        _moved = false;
        _down = pos;
    } else {
        // A second finger rules out a tap for the whole touch, even after one finger lifts again.
        _moved = true;
        _pinch_dist = first_two_distance();
    }
    return {};
}

Gesture::Action Gesture::finger_up(int id, QPointF pos) {
    Action a;
    _touches.erase(std::remove_if(_touches.begin(), _touches.end(), [id](const auto& t) { return t.first == id; }),
                   _touches.end());
    // The first two fingers may now be a different pair; the old distance would make the next
    // pinch jump.
    _pinch_dist = first_two_distance();
    if (_touches.isEmpty()) {
        if (_pressed && !_moved) {
            a.tap = true;
            a.tap_at = pos;
        }
        _pressed = false;
    }
    return a;
}

Gesture::Action Gesture::drag_to(QPointF pos, QPointF motion) {
    Action a;
    if (!_pressed) return a;
    const QPointF from_down = pos - _down;
    if (std::hypot(from_down.x(), from_down.y()) > DRAG_THRESHOLD) _moved = true;
    if (_moved) {
        a.drag = true;
        a.drag_by = motion;
    }
    return a;
}

Gesture::Action Gesture::finger_move(int id, QPointF pos, QPointF motion) {
    for (auto& t : _touches)
        if (t.first == id) t.second = pos;
    if (_touches.size() >= 2) {
        Action a;
        const double d = first_two_distance();
        // Distances up to 1 are skipped so that nearly touching fingers cannot give a huge factor.
        // From 100 to 120 the factor is 1.2.
        if (_pinch_dist > 1 && d > 1) {
            a.pinch = true;
            a.pinch_factor = d / _pinch_dist;
            a.pinch_pivot = (_touches[0].second + _touches[1].second) / 2;
        }
        _pinch_dist = d;
        _moved = true;
        return a;
    }
    return drag_to(pos, motion);
}

Gesture::Action Gesture::mouse_down(QPointF pos) {
    // While fingers are down the mouse is ignored, so one touch is not handled twice.
    if (!_touches.isEmpty()) return {};
    _pressed = true;
    _moved = false;
    _down = pos;
    return {};
}

Gesture::Action Gesture::mouse_up(QPointF pos) {
    Action a;
    if (!_touches.isEmpty() || !_pressed) return a;
    if (!_moved) {
        a.tap = true;
        a.tap_at = pos;
    }
    _pressed = false;
    return a;
}

Gesture::Action Gesture::mouse_move(QPointF pos, QPointF motion) {
    if (!_touches.isEmpty()) return {};
    return drag_to(pos, motion);
}

void Gesture::forget_pinch() {
    _pinch_dist = 0;
    _touches.clear();
}

// A refused tap does not restart the wait: of taps at 0, 0.2 and 0.35 s, the first and third pass.
bool TapDebounce::accept(double now_s) {
    if (now_s - _last < TAP_DEBOUNCE_S) return false;
    _last = now_s;
    return true;
}

double marker_diameter(qint64 planets, double zoom) {
    const double b = planets > 0 ? 5 + 2.2 * double(planets) : 5;
    return std::clamp(b * std::clamp(zoom, 0.6, 1.5), 8.0, 18.0);
}

// The order is the precedence: an own system stays OK-coloured even if it also holds aliens.
QColor marker_colour(const SystemEntry& e) {
    if (e.own) return UiColors::OK;
    if (e.alien) return QColor("#c85ce0");
    if (e.federation) return QColor("#6fd8ff");
    if (e.planets > 0) return QColor("#6ea8fe");
    return UiColors::METAL;
}

int cloud_lit(qint64 planets) {
    return int(std::clamp<qint64>(planets, 0, 15));
}

// Fogged columns 1, 2 and 5 of 0..5 give {1,2} and {5,5}. Columns must not be negative, since a
// negative start means that no run is open.
QList<QPair<int, int>> fog_runs(int from, int to, const std::function<bool(int)>& fogged) {
    QList<QPair<int, int>> runs;
    int start = -1;
    for (int c = from; c <= to; ++c) {
        if (fogged(c)) {
            if (start < 0) start = c;
        } else if (start >= 0) {
            runs.append({start, c - 1});
            start = -1;
        }
    }
    if (start >= 0) runs.append({start, to});
    return runs;
}

double route_progress(double t0, double t1, double now) {
    // The duration counts as at least one second, which avoids dividing by zero when both times
    // are equal.
    return std::clamp((now - t0) / std::max(t1 - t0, 1.0), 0.0, 1.0);
}

} // namespace galaxy_map_rules
