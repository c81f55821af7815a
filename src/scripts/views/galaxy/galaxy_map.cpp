/*
 * Draws one galaxy as a scrolling grid of cells and turns touch, mouse, wheel and trackpad input
 * into panning, zooming and two signals. Input positions are divided by unit() into canvas units;
 * the gesture object turns presses, moves and releases into an action, and apply() carries it out
 * on _zoom and _offset. Painting reads that pair afresh, so a change needs no more than update().
 * _offset is the map point at the widget's top left corner: map minus _offset gives the screen
 * position, screen plus _offset the map position.
 */
#include "galaxy_map.h"

#include "frame_loop.h"
#include "json_read.h"
#include "style_box.h"
#include "ui.h"
#include "wall_clock.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>
#include <QWheelEvent>
#include <cmath>

using namespace galaxy_map_rules;

namespace {
constexpr double PI = 3.14159265358979323846;
const QColor GRID_LINE("#1c2438");
const QColor XARR("#c85ce0");
const QColor FEDERATION("#6fd8ff");
const QColor DEBRIS("#c9a227");
const QColor FOG = QColor::fromRgbF(0.008f, 0.01f, 0.026f, 0.97f);

// Passes 1 as the default, so a route end without a system number is drawn at system 1.
int system_of(const QJsonObject& fleet, const QString& key) {
    return int(jint(jobj(fleet, key), "system", 1));
}
} // namespace

GalaxyMap::GalaxyMap(QWidget* parent) : QWidget(parent) {
    // Qt sends touch events only to widgets that ask for them; event() depends on this.
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Qt no longer clears the background before a paint, so paintEvent() must cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, [this](double) {
        // Only fleets move with the clock, so a map without them is repainted on changes alone and
        // not on each frame.
        if (_frame_work && !_fleets.isEmpty() && isVisible()) update();
    });
}

// Widget points per canvas unit: input is divided by it and the painter is scaled by it, so both
// must use the same value.
double GalaxyMap::unit() const {
    return UI::exists() ? UI::instance().unit_points() : 1.0;
}

QSizeF GalaxyMap::size_units() const {
    return QSizeF(width(), height()) / unit();
}

// Replaces the system entries but leaves fleets, fog and zoom as they are. The count is raised to
// at least 1 so the grid has a cell, and a system listed twice keeps its last entry.
void GalaxyMap::set_data(int count, const QJsonArray& systems, int own_system) {
    _count = std::max(count, 1);
    _cols = cols_for(_count);
    _by_system.clear();
    for (const QJsonValue& v : systems) {
        if (!v.isObject()) continue;
        const SystemEntry e = SystemEntry::read(v.toObject());
        // Only systems 1..count have a cell; a number past an int must not wrap onto one.
        if (e.system < 1 || e.system > _count) continue;
        _by_system.insert(int(e.system), e);
    }
    _own_system = own_system;
    // A widget without width has no middle to centre on, so the first paint with a width does it
    // instead.
    if (width() > 0) center_on(own_system);
    else _needs_center = true;
    update();
}

void GalaxyMap::set_fleets(const QJsonArray& fleets) {
    _fleets = fleets;
    update();
}

// An empty list means no fog at all, not a fully hidden map.
void GalaxyMap::set_revealed(const QList<int>& systems) {
    _revealed = QSet<int>(systems.begin(), systems.end());
    update();
}

void GalaxyMap::zoom_step(double factor) {
    const QSizeF s = size_units();
    _zoom_around(_zoom * factor, QPointF(s.width() / 2, s.height() / 2));
}

// The offset is not clamped here, so a system at the edge also lands in the exact middle, with
// empty space beyond the map.
void GalaxyMap::center_on(int system) {
    const QSizeF s = size_units();
    _offset = _cell_center(system) - QPointF(s.width() / 2, s.height() / 2);
    update();
}

int GalaxyMap::_system_at(QPointF p) const {
    return grid().system_at(p + _offset);
}

// Zooms so that the map point under the pivot stays where it is on screen. With offset 50, pivot
// 100 and cell 30 that point lies 5 cells in; at cell 60 the new offset is 5 * 60 - 100 = 200,
// which puts it at 100 again.
void GalaxyMap::_zoom_around(double z, QPointF pivot) {
    const QSizeF s = size_units();
    const int centre = _system_at(QPointF(s.width() / 2, s.height() / 2));
    const ZoomOutcome out = zoom_request(_zoom, z, _overzoom, centre);
    _overzoom = out.overzoom;
    // The zoom went far enough to open the centred system. The pivot step is skipped, so the
    // offset stays, and the pinch is dropped before listeners hear the signal.
    if (out.open_centre) {
        _zoom = out.zoom;
        _gesture.forget_pinch();
        emit system_zoomed(centre);
        update();
        return;
    }
    // Must be worked out before _zoom changes, because _cell() follows _zoom: this divides by the
    // old cell size and the offset below multiplies by the new one.
    const QPointF m = (pivot + _offset) / _cell();
    _zoom = out.zoom;
    _offset = m * _cell() - pivot;
    _clamp_offset();
    update();
}

void GalaxyMap::_clamp_offset() {
    _offset = clamp_offset(_offset, size_units(), grid());
}

void GalaxyMap::_emit_tap(QPointF pos) {
    // The debounce is asked before the system is looked up, so a tap beside the grid passes
    // through it too.
    if (!_debounce.accept(WallClock::now())) return;
    if (const int system = _system_at(pos)) emit system_tapped(system);
}

// One action can hold several parts. The pinch goes first, so a drag in the same action moves the
// map at its new zoom. Touch passes bounded as true and mouse drags pass false, so only touch
// drags are clamped here.
void GalaxyMap::apply(const Gesture::Action& a, bool bounded) {
    if (a.pinch) _zoom_around(_zoom * a.pinch_factor, a.pinch_pivot);
    if (a.drag) {
        // Subtracting makes the map follow the pointer: a drag of 10 to the right lowers the
        // offset by 10, and everything is drawn 10 further right.
        _offset -= a.drag_by;
        if (bounded) _clamp_offset();
        update();
    }
    if (a.tap) _emit_tap(a.tap_at);
}

bool GalaxyMap::event(QEvent* event) {
    const double u = unit();
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* touch = static_cast<QTouchEvent*>(event);
        // One event carries all current touch points, each with its own state, so a finger can be
        // lifted while another moves. Resting points fall to the default case.
        for (const QEventPoint& point : touch->points()) {
            const QPointF pos = point.position() / u;
            const int id = point.id();
            switch (point.state()) {
            case QEventPoint::Pressed: apply(_gesture.finger_down(id, pos), true); break;
            case QEventPoint::Released: apply(_gesture.finger_up(id, pos), true); break;
            case QEventPoint::Updated:
                apply(_gesture.finger_move(id, pos, (point.position() - point.lastPosition()) / u), true);
                break;
            default: break;
            }
        }
        // Qt sends the updates and the end of a touch only if its begin was accepted.
        event->accept();
        return true;
    }
    case QEvent::NativeGesture: {
        auto* g = static_cast<QNativeGestureEvent*>(event);
        const QSizeF s = size_units();
        if (g->gestureType() == Qt::ZoomNativeGesture) {
            // The value is a relative change, so 0.1 zooms by a factor of 1.1. The pivot is the
            // middle of the map, not the pointer.
            _zoom_around(_zoom * (1.0 + g->value()), QPointF(s.width() / 2, s.height() / 2));
        } else if (g->gestureType() == Qt::PanNativeGesture) {
            _offset += TRACKPAD_PAN * g->delta() / u;
            update();
        }
        event->accept();
        return true;
    }
    default: return QWidget::event(event);
    }
}

void GalaxyMap::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // Mouse events made from touches are ignored, because event() has already handled those
    // fingers and one tap would count twice.
    if (event->source() != Qt::MouseEventNotSynthesized) return;
    if (event->button() != Qt::LeftButton) return;
    // Set at the press so that the first move is measured from here and not from where the last
    // drag ended.
    _last_mouse = event->position() / unit();
    apply(_gesture.mouse_down(_last_mouse), false);
}

void GalaxyMap::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->source() != Qt::MouseEventNotSynthesized) return;
    if (event->button() == Qt::LeftButton) apply(_gesture.mouse_up(event->position() / unit()), false);
}

void GalaxyMap::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (event->source() != Qt::MouseEventNotSynthesized) return;
    const QPointF pos = event->position() / unit();
    const QPointF motion = pos - _last_mouse;
    _last_mouse = pos;
    apply(_gesture.mouse_move(pos, motion), false);
}

void GalaxyMap::wheelEvent(QWheelEvent* event) {
    event->accept();
    // While fingers are down they alone control the zoom.
    if (_gesture.fingers() > 0) return;
    const int dy = event->angleDelta().y();
    if (dy == 0) return;
    const QPointF pos = event->position() / unit();
    // Each event is one step whatever the size of its delta, and the point under the pointer stays
    // in place.
    _zoom_around(dy > 0 ? _zoom * WHEEL_STEP : _zoom / WHEEL_STEP, pos);
}

// Paints back to front: background, grid, fog, systems, focus ring, fleets. Fleets come last so
// that routes stay visible across fogged cells.
void GalaxyMap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF s = size_units();
    if (_needs_center && width() > 0) {
        _offset = _cell_center(_own_system) - QPointF(s.width() / 2, s.height() / 2);
        _needs_center = false;
    }
    // From here on all drawing is in canvas units.
    p.scale(unit(), unit());
    p.fillRect(QRectF(QPointF(0, 0), s), UI::BG);

    const double cell = _cell();
    const Grid g = grid();
    const int rows = g.rows();
    // Limits the loops to cells that can be seen. With cell 40, x offset 100 and width 200 the
    // columns run from floor(2.5) = 2 to ceil(7.5) = 8, cut to the last column. When the map is
    // off screen the range is empty and the loops do nothing.
    const int c0 = std::max(int(std::floor(_offset.x() / cell)), 0);
    const int c1 = std::min(int(std::ceil((_offset.x() + s.width()) / cell)), _cols - 1);
    const int r0 = std::max(int(std::floor(_offset.y() / cell)), 0);
    const int r1 = std::min(int(std::ceil((_offset.y() + s.height()) / cell)), rows - 1);

    // Grid lines over the visible part of the map rectangle.
    const QRectF map_rect(-_offset, g.map_size());
    const QRectF shown = map_rect.intersected(QRectF(QPointF(0, 0), s));
    if (!shown.isEmpty()) {
        // Dividing by the unit undoes the painter's scale, so lines stay one widget point wide.
        p.setPen(QPen(GRID_LINE, 1.0 / unit()));
        // Columns need one line more than their number to close the right edge; rows do the same
        // below.
        for (int c = c0; c <= c1 + 1 && c <= _cols; ++c) {
            const double x = c * cell - _offset.x();
            p.drawLine(QPointF(x, shown.top()), QPointF(x, shown.bottom()));
        }
        for (int r = r0; r <= r1 + 1 && r <= rows; ++r) {
            const double y = r * cell - _offset.y();
            p.drawLine(QPointF(shown.left(), y), QPointF(shown.right(), y));
        }
    }

    if (!_revealed.isEmpty()) {
        p.setPen(Qt::NoPen);
        for (int r = r0; r <= r1; ++r) {
            const auto fogged = [&](int c) {
                // Systems are numbered from 1, row by row: with 15 columns, row 2 and column 3
                // give 34. Cells after the last system count as fogged.
                const int system = r * _cols + c + 1;
                return system > _count || !_revealed.contains(system);
            };
            // Neighbouring fogged cells are filled as one rectangle, which avoids seams between
            // them. Both ends of a run are included, so columns 3 to 5 are 3 cells wide; the extra
            // 0.5 in height covers the seam to the next row.
            for (const auto& run : fog_runs(c0, c1, fogged))
                p.fillRect(QRectF(run.first * cell - _offset.x(), r * cell - _offset.y(),
                                  (run.second - run.first + 1) * cell, cell + 0.5),
                           FOG);
        }
    }

    _draw_systems(p, c0, c1, r0, r1);

    if (_zoom >= ZOOM_FOCUS) {
        // The same lookup as in _zoom_around(), so the ring marks the system that further zooming
        // in opens.
        const int focus = _system_at(QPointF(s.width() / 2, s.height() / 2));
        if (focus > 0) {
            const QPointF c = _cell_center(focus) - _offset;
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(with_alpha(UI::ACCENT, 0.9), 2));
            p.drawEllipse(c, 0.42 * cell, 0.42 * cell);
            p.setPen(QPen(with_alpha(UI::ACCENT, 0.25), 5));
            p.drawEllipse(c, 0.48 * cell, 0.48 * cell);
            const QString hint =
                QString("System %1 — weiter kneifen zum Öffnen").arg(UI::instance().coord_text(focus));
            QFont f = UI::instance().default_font();
            f.setPixelSize(12);
            p.setFont(f);
            const double w = QFontMetricsF(f).horizontalAdvance(hint);
            const double base = s.height() - 14;
            p.fillRect(QRectF(s.width() / 2 - w / 2 - 8, base - 14, w + 16, 20), QColor(11, 14, 26, 217));
            p.setPen(UI::ACCENT);
            p.drawText(QPointF(s.width() / 2 - w / 2, base), hint);
        }
    }
    _draw_fleets(p);
}

void GalaxyMap::_draw_systems(QPainter& p, int c0, int c1, int r0, int r1) {
    const double cell = _cell();
    QFont label_font = UI::instance().default_font();
    label_font.setPixelSize(10);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const int system = r * _cols + c + 1;
            if (system > _count || !is_revealed(system)) continue;
            const QPointF centre = _cell_center(system) - _offset;
            const auto it = _by_system.constFind(system);
            if (it == _by_system.constEnd()) {
                // A system without an entry gets a faint dot, left out when cells are under 7
                // units. The radius is 5% of the cell but at least 1.2, so it starts to grow at
                // cell 24.
                if (cell >= 7) {
                    const double radius = std::max(0.05 * cell, 1.2);
                    p.setPen(Qt::NoPen);
                    p.setBrush(with_alpha(UI::TEXT_DIM, 0.35));
                    p.drawEllipse(centre, radius, radius);
                }
                continue;
            }
            const SystemEntry& e = *it;
            const double d = marker_diameter(e.planets, _zoom);
            const QColor colour = marker_colour(e);
            // From zoom 1 upwards a system with planets becomes a cloud of spots; otherwise it is
            // one disc. The rings and label below are placed by the disc's diameter in both cases.
            if (cell >= CELL && e.planets > 0) {
                _draw_system_cloud(p, centre, e.planets, colour);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(with_alpha(colour, 0.9));
                p.drawEllipse(centre, d / 2, d / 2);
            }
            // Without this the rings would be filled and hide the marker. Their radii differ by
            // one unit each, own 3, federation 4 and debris 5 outside the disc, so a system can
            // show all three.
            p.setBrush(Qt::NoBrush);
            if (e.federation) {
                p.setPen(QPen(with_alpha(FEDERATION, 0.85), 1.6));
                p.drawEllipse(centre, d / 2 + 4, d / 2 + 4);
            }
            if (e.own) {
                p.setPen(QPen(with_alpha(UI::OK, 0.6), 1.2));
                p.drawEllipse(centre, d / 2 + 3, d / 2 + 3);
            }
            if (e.debris) _dashed_ring(p, centre, d / 2 + 5, with_alpha(DEBRIS, 0.9));
            // Labels need cells of at least 30 units, but the player's own systems keep theirs at
            // any zoom.
            if (cell >= 30 || e.own) {
                const QString text = UI::instance().coord_text(system);
                p.setFont(label_font);
                p.setPen(UI::TEXT_DIM);
                const double w = QFontMetricsF(label_font).horizontalAdvance(text);
                p.drawText(QPointF(centre.x() - w / 2, centre.y() + d / 2 + 13), text);
            }
        }
    }
}

// Lays out 15 spots in 3 rows of 5 around the centre: index 0 is the top left and index 7 gives
// column 0, row 0, the exact middle. The first cloud_lit() spots are coloured, the rest small and
// dark.
void GalaxyMap::_draw_system_cloud(QPainter& p, QPointF centre, qint64 planets, const QColor& colour) {
    const double cell = _cell();
    const double gap = 0.13 * cell;
    const double radius = std::max(0.045 * cell, 1.4);
    const int lit = cloud_lit(planets);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 15; ++i) {
        const QPointF at = centre + QPointF((i % 5 - 2) * gap, (i / 5 - 1) * gap);
        if (i < lit) {
            p.setBrush(with_alpha(colour, 0.95));
            p.drawEllipse(at, radius, radius);
        } else {
            p.setBrush(QColor(0, 0, 0, 191));
            p.drawEllipse(at, 0.6 * radius, 0.6 * radius);
        }
    }
}

void GalaxyMap::_dashed_ring(QPainter& p, QPointF centre, double radius, const QColor& colour) {
    p.setPen(QPen(colour, 1.3, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Six arcs of 30 degrees with equal gaps. Qt counts arc angles in sixteenths of a degree,
    // hence the factor 16.
    for (int i = 0; i < 12; i += 2)
        p.drawArc(box, int(i * 30 * 16), 30 * 16);
}

// Draws dashes of 6 with gaps of 5, moved along by phase, so a growing phase makes them run from a
// to b.
void GalaxyMap::_dashed_line(QPainter& p, QPointF a, QPointF b, const QColor& colour, double phase) {
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    if (length <= 0) return;
    const QPointF dir = d / length;
    p.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::FlatCap));
    // Starts one period early so that a dash slides in at a instead of popping up. With phase 8
    // the first starts at -3 and is cut to 0..3; the next runs from 8 to 14.
    for (double start = phase - 11; start < length; start += 11) {
        const double from = std::max(start, 0.0);
        const double to = std::min(start + 6, length);
        if (to - from < 1) continue;
        p.drawLine(a + dir * from, a + dir * to);
    }
}

void GalaxyMap::_draw_fleets(QPainter& p) {
    const double now = WallClock::now();
    for (const QJsonValue& v : _fleets) {
        if (!v.isObject()) continue;
        const QJsonObject f = v.toObject();
        const bool returning = jtext(f, "state") == "returning";
        QPointF start = _cell_center(system_of(f, "origin")) - _offset;
        QPointF end = _cell_center(system_of(f, "target")) - _offset;
        // A returning fleet flies from target to origin, timed below from arrival to return
        // instead of from departure to arrival.
        if (returning) std::swap(start, end);
        const double depart = UI::parse_time(jtext(f, "depart_at"));
        const double arrive = UI::parse_time(jtext(f, "arrive_at"));
        const double back = UI::parse_time(jtext(f, "return_at"));
        const double t0 = returning ? arrive : depart;
        const double t1 = returning ? back : arrive;
        const double progress = route_progress(t0, t1, now);
        const QColor colour = returning ? UI::OK : UI::ACCENT_WARM;
        // The route across the map edges, if that is shorter, ends outside the map at start +
        // delta. A second copy moved by the shift then shows the part that comes in on the other
        // side. On a map 600 wide, from 570 to 30, delta is 60 and shift -600: one line runs 570
        // to 630, the other -30 to 30.
        const QPointF delta = _torus_delta(end - start);
        _draw_one_route(p, start, start + delta, colour, progress, t1 - now);
        const QPointF shift = (end - start) - delta;
        // The squared length is compared with a small limit so that rounding alone does not draw
        // the route twice.
        if (QPointF::dotProduct(shift, shift) > 0.01) _draw_one_route(p, start + shift, end, colour, progress, t1 - now);
    }
}

void GalaxyMap::_draw_one_route(QPainter& p, QPointF a, QPointF b, const QColor& colour, double progress,
                                double rest) {
    const double now = WallClock::now();
    // The phase wraps at 11, the dash period, so the jump back to 0 cannot be seen.
    _dashed_line(p, a, b, with_alpha(colour, 0.5), std::fmod(now * 9, 11));
    // Ring, tail and dart grow with the zoom, but only between 0.75 and 3.5, so they stay readable
    // far out and do not cover the cells close up.
    const double s = std::clamp(_zoom, 0.75, 3.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(with_alpha(colour, 0.7), 1.5 * s));
    const double ring = (5 + 1.8 * std::sin(4 * now)) * s;
    p.drawEllipse(b, ring, ring);

    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    // A route within one system has no length; a fixed direction avoids dividing by zero and still
    // gives the dart a heading.
    const QPointF dir = length > 0 ? d / length : QPointF(1, 0);
    const QPointF side(-dir.y(), dir.x());
    const QPointF head = a + d * progress;
    // Never longer than the way already flown, so the tail does not reach back behind the start.
    const double tail = std::min(30 * s, length * progress);
    // Six pieces from the far end to the head, each stronger and wider: opacity goes from about
    // 0.12 to 0.45, width from 1.5 to 4 times the scale.
    for (int k = 1; k <= 6; ++k) {
        const QPointF from = head - dir * tail * (1 - (k - 1) / 6.0);
        const QPointF to = head - dir * tail * (1 - k / 6.0);
        p.setPen(QPen(with_alpha(colour, 0.05 + 0.4 * k / 6.0), (1 + 3 * k / 6.0) * s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
    }
    QPolygonF dart;
    // Tip, one wing, the notch at the back, the other wing; side is dir turned by 90 degrees.
    dart << head + dir * 9 * s << head - dir * 5 * s + side * 5.5 * s << head - dir * 2.5 * s
         << head - dir * 5 * s - side * 5.5 * s;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(dart);
    const double glow = (2.2 + 0.8 * std::sin(7 * now)) * s;
    p.setBrush(with_alpha(UI::ENERGY, 0.9));
    p.drawEllipse(head - dir * 4.5 * s, glow, glow);

    const QString text = UI::fmt_duration(rest);
    QFont f = UI::instance().default_font();
    f.setPixelSize(10);
    p.setFont(f);
    const QFontMetricsF fm(f);
    const QPointF at = (a + b) / 2 + QPointF(6, -6);
    // A nearly opaque box behind the remaining time keeps it readable over the dashes and markers.
    p.fillRect(QRectF(at.x() - 2, at.y() - fm.ascent(), fm.horizontalAdvance(text) + 4, fm.height()),
               with_alpha(UI::BG, 0.85));
    p.setPen(colour);
    p.drawText(at, text);
}
