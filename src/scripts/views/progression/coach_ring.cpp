/*
 * Draws a pulsing outline and an arrow around one control of the same window. `aim` sets the
 * target and hooks the ring to the frame loop; each frame then advances the clock and the fade and
 * asks for a repaint of the touched area. `paintEvent` works out the same shape from the same
 * clock, so what is drawn lies within the area that was marked. The hook is dropped when the
 * target is gone or has faded out.
 */
#include "coach_ring.h"

#include "coach_rules.h"
#include "frame_loop.h"
#include "ui.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace cr = coach_rules;

CoachRing::CoachRing(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void CoachRing::aim(QWidget* target) {
    if (target && target == _target) return;
    if (!target) {
        _target = nullptr;
        _fade = 0;
        stop();
        repaint_area();
        return;
    }
    // A new target starts from fade 0, while `_t` runs on. The connection is made only when none
    // is held, otherwise a second one would advance time twice per frame.
    _target = target;
    _fade = 0;
    if (!_frame) _frame = connect(&FrameLoop::instance(), &FrameLoop::frame, this, &CoachRing::on_frame);
    repaint_area();
}

void CoachRing::stop() {
    if (_frame) disconnect(_frame);
    _frame = {};
}

// The `QPointer` turns null when the target is freed, which ends the work here. A target that is
// hidden from the start still has fade 0 and is dropped on its first frame.
void CoachRing::on_frame(double delta) {
    _t += delta;
    if (!_target) {
        _fade = 0;
        stop();
        repaint_area();
        return;
    }
    const bool on = _target->isVisible();
    _fade = cr::fade_step(_fade, on, delta);
    if (!on && _fade <= 0) {
        _target = nullptr;
        stop();
    }
    repaint_area();
}

// Only the ring's own surroundings repaint, what it covered last frame and what it covers now:
// the layer spans the window, and everything under it would repaint with it.
void CoachRing::repaint_area() {
    QRect now;
    if (_target && _fade > 0) {
        const double unit = UI::instance().unit_points();
        const cr::RingShape shape = cr::ring_shape(target_rect(), _t);
        // The outermost outline reaches 6 units out plus half its pen of 3, so 7.5, within the
        // margin of 8. The arrow ends 28 units from its tip, within 32.
        QRectF area = shape.box.adjusted(-8, -8, 8, 8);
        area |= QRectF(shape.tip - QPointF(12, 32), shape.tip + QPointF(12, 32));
        now = QRectF(area.topLeft() * unit, area.size() * unit).toAlignedRect();
    }
    // With nothing to draw `now` is empty, and the union still clears what was painted last.
    const QRect dirty = now | _painted;
    if (!dirty.isEmpty()) update(dirty);
    _painted = now;
}

QRectF CoachRing::target_rect() const {
    if (!_target) return {};
    const double unit = UI::instance().unit_points();
    // Both corners are mapped to the shared window and subtracted, since the target is no child of
    // the ring; `mapTo` needs that window to be an ancestor of the target.
    const QPoint at = _target->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
    return QRectF(QPointF(at) / unit, QSizeF(_target->size()) / unit);
}

void CoachRing::paintEvent(QPaintEvent*) {
    if (!_target || _fade <= 0) return;
    const double unit = UI::instance().unit_points();
    const cr::RingShape shape = cr::ring_shape(target_rect(), _t);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(unit, unit);
    const double strength[3] = {0.95, 0.3, 0.12};
    for (int i = 0; i < 3; ++i) {
        QColor c = UI::ACCENT;
        c.setAlphaF(std::clamp(_fade * strength[i] * (0.75 + 0.25 * shape.pulse), 0.0, 1.0));
        p.setPen(QPen(c, i == 0 ? 2 : 3));
        p.setBrush(Qt::NoBrush);
        const double r = std::round(shape.radius + 3 * i);
        p.drawRoundedRect(shape.box.adjusted(-3 * i, -3 * i, 3 * i, 3 * i), r, r);
    }
    // The arrow grows away from the box: -1 draws it upward from the tip, so it points down.
    const double d = shape.arrow_above ? -1 : 1;
    const QPointF tip = shape.tip;
    QColor c = UI::ACCENT;
    c.setAlphaF(std::clamp(_fade, 0.0, 1.0));
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip + QPointF(-9, 14 * d));
    head.lineTo(tip + QPointF(9, 14 * d));
    head.closeSubpath();
    p.fillPath(head, c);
    p.setPen(QPen(c, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(tip + QPointF(0, 13 * d), tip + QPointF(0, 26 * d));
}
