/*
 * Paints the skill tree's rail and marks from plain shapes, with sizes, states and curves taken
 * from the rules namespace. Each paint event first scales its painter to canvas units and then
 * works from back to front: trunk, glow, body, glyph, flash. Neighbouring rows join up because
 * knots and gates put their trunk at the same x and run it to the widget's edge. The flash is a
 * value falling from 1 to 0, which the frame clock feeds into set_burst, and every new value asks
 * for a repaint.
 */
#include "skill_tree_drawing.h"

#include "frame_loop.h"
#include "ui.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace sr = skill_tree_rules;

namespace {
// Replaces the colour's alpha rather than multiplying it, and clamps it to the range setAlphaF
// accepts.
QColor alpha(const QColor& c, double a) {
    QColor out = c;
    out.setAlphaF(std::clamp(a, 0.0, 1.0));
    return out;
}
// Moves each channel the share t of its way to white: 0.5 with t 0.2 becomes 0.6. t has to stay
// within 0 and 1, as nothing is clamped here.
QColor whiter(const QColor& c, double t, double a = 1.0) {
    return QColor::fromRgbF(c.redF() + (1 - c.redF()) * t, c.greenF() + (1 - c.greenF()) * t,
                            c.blueF() + (1 - c.blueF()) * t, a);
}
// Darkens a tone and adds a small fixed tint, so even a black channel keeps some light: 0.5 with k
// 0.22 and r 0.03 gives 0.14. Only the upper end is limited, so k and the offsets must not be
// negative.
QColor scaled_plus(const QColor& c, double k, double r, double g, double b, double a = 1.0) {
    return QColor::fromRgbF(std::min(1.0, c.redF() * k + r), std::min(1.0, c.greenF() * k + g),
                            std::min(1.0, c.blueF() * k + b), a);
}
QPen smooth_pen(const QColor& c, double w) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}
// Prepares a painter in canvas units; returns the control's size in units.
QSizeF begin_units(QPainter& p, const QWidget* w) {
    // After the scaling, one painter unit is one canvas unit. A widget 60 points wide at 1.5
    // points per unit reports a width of 40, so callers must lay out with the returned size and
    // not with width().
    p.setRenderHint(QPainter::Antialiasing);
    const double u = UI::instance().unit_points();
    p.scale(u, u);
    return QSizeF(w->width() / u, w->height() / u);
}

// Runs `set` from 1 to 0 on the frame clock over the rule's curve, while `target` lives.
void play_burst(QWidget* target, double (*curve)(double), std::function<void(double)> set) {
    // Time and connection live on the heap because the lambda keeps running after this function
    // has returned. The connection is also assigned only after the lambda has captured it, so it
    // has to be reached through a pointer.
    auto elapsed = std::make_shared<double>(0);
    auto connection = std::make_shared<QMetaObject::Connection>();
    set(1);
    *connection = QObject::connect(&FrameLoop::instance(), &FrameLoop::frame, target, [=](double delta) {
        *elapsed += delta;
        // The value comes from the total elapsed time, so a slow frame skips ahead and the burst
        // still ends on time.
        const double b = curve(*elapsed);
        set(b);
        // The zero is passed to the setter before disconnecting, so the last repaint shows the
        // piece without its flash.
        if (b <= 0) QObject::disconnect(*connection);
    });
}
} // namespace

namespace skill_tree_drawing {

void trunk(QPainter& p, double x, double y0, double y1, bool on, const QColor& tone) {
    if (!sr::trunk_drawn(y0, y1)) return;
    if (on) {
        // A wide faint line under a narrow strong one gives the glow; the reverse order would veil
        // the core.
        p.setPen(smooth_pen(alpha(tone, 0.14), 9));
        p.drawLine(QPointF(x, y0), QPointF(x, y1));
        p.setPen(smooth_pen(alpha(tone, 0.85), 3));
        p.drawLine(QPointF(x, y0), QPointF(x, y1));
    } else {
        QPen pen(sr::TRUNK_DIM, 2);
        pen.setDashPattern({2.5, 2.5}); // dashes of 5 at width 2
        p.setPen(pen);
        p.drawLine(QPointF(x, y0), QPointF(x, y1));
    }
}

// Moves the origin to the centre and scales by unit, so pen widths grow with the shape. The
// painter's state is saved around it and the caller's pen, brush and transform come back
// afterwards.
void draw_glyph(QPainter& p, const QString& key, const QPointF& c, double unit, const QColor& ink) {
    p.save();
    p.translate(c);
    p.scale(unit, unit);
    for (const sr::Stroke& s : sr::glyph(key)) {
        // Pen and brush are set anew for each stroke, because a filled shape or disc leaves the
        // brush on and the pen off for the next one.
        p.setBrush(Qt::NoBrush);
        p.setPen(smooth_pen(ink, s.width));
        switch (s.kind) {
        case sr::Stroke::LINE: p.drawPolyline(s.points); break;
        case sr::Stroke::CLOSED: p.drawPolygon(s.points); break;
        case sr::Stroke::FILLED:
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawPolygon(s.points);
            break;
        case sr::Stroke::CIRCLE: p.drawEllipse(s.centre, s.radius, s.radius); break;
        case sr::Stroke::DISC:
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(s.centre, s.radius, s.radius);
            break;
        case sr::Stroke::ARC: {
            // The stroke's angles are radians that grow clockwise on screen, hence the minus
            // signs. An arc from 0.15 pi to 0.65 pi starts at -27 degrees, passed as -432, and
            // spans -90 degrees, passed as -1440.
            const QRectF box(s.centre - QPointF(s.radius, s.radius), QSizeF(2 * s.radius, 2 * s.radius));
            // Qt counts angles counter-clockwise in 1/16 degrees.
            p.drawArc(box, int(std::lround(-s.from * 180 / M_PI * 16)), int(std::lround(-(s.to - s.from) * 180 / M_PI * 16)));
            break;
        }
        }
    }
    p.restore();
}

} // namespace skill_tree_drawing

// ---- Knot ----

SkillKnot::SkillKnot(const QString& key, const QColor& tone, int state) : _key(key), _tone(tone), _state(state) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    UI::instance().set_min_size(this, sr::RAIL, 2 * sr::KNOT_R + 16);
    // The height may grow with the row, so that the trunk spans it without a gap; the width stays
    // that of the rail.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void SkillKnot::set_burst(double b) {
    _burst = b;
    update();
}

void SkillKnot::showEvent(QShowEvent*) {
    // flash has to be set before the widget is shown, as it is read only here. _played keeps the
    // greeting from running again when the widget is hidden and shown later.
    if (!flash || _played) return;
    _played = true;
    play_burst(this, sr::knot_burst, [this](double b) { set_burst(b); });
}

void SkillKnot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QSizeF size = begin_units(p, this);
    const QPointF c(sr::TRUNK_X, size.height() / 2);
    const double r = sr::KNOT_R;
    // The trunk stops at the knot's radius, which is where the hexagon's top and bottom corners
    // lie.
    if (has_top) skill_tree_drawing::trunk(p, c.x(), 0, c.y() - r, top_on, _tone);
    if (has_bottom) skill_tree_drawing::trunk(p, c.x(), c.y() + r, size.height(), bottom_on, _tone);
    const QColor stub = _state >= sr::LEARNED ? alpha(_tone, 0.75) : _state == sr::REACHABLE ? alpha(_tone, 0.4) : sr::TRUNK_DIM;
    p.setPen(smooth_pen(stub, 2));
    // The hexagon's right side is upright and lies at cos 30 degrees, 0.866 of the radius, so the
    // arm starts exactly on it.
    p.drawLine(QPointF(c.x() + 0.866 * r, c.y()), QPointF(size.width(), c.y()));
    // Only the hexagon, its halo and the glyph swell. Trunk and arm keep the plain radius, so they
    // stay still while the knot pulses over them.
    const double swell = sr::swell(_burst), rp = r * swell;
    p.setBrush(Qt::NoBrush);
    if (_state == sr::LEARNED) {
        p.setPen(smooth_pen(alpha(_tone, 0.12), 6));
        p.drawPolyline(sr::hex(c, rp + 1.5));
    } else if (_state == sr::MASTERED) {
        p.setPen(smooth_pen(alpha(_tone, 0.1), 12));
        p.drawPolyline(sr::hex(c, rp + 3));
        p.setPen(smooth_pen(alpha(_tone, 0.22), 6));
        p.drawPolyline(sr::hex(c, rp + 1.5));
    }
    QColor fill, border, ink;
    double width = 1.5;
    switch (_state) {
    case sr::LOCKED:
        fill = QColor::fromRgbF(0.04, 0.062, 0.105, 0.9);
        border = QColor::fromRgbF(0.55, 0.65, 0.85, 0.3);
        ink = QColor::fromRgbF(0.62, 0.7, 0.86, 0.5);
        break;
    case sr::REACHABLE:
        fill = QColor::fromRgbF(0.045, 0.075, 0.125, 0.96);
        border = alpha(_tone, 0.62);
        ink = whiter(_tone, 0.2, 0.92);
        break;
    case sr::LEARNED:
        fill = scaled_plus(_tone, 0.22, 0.03, 0.045, 0.07);
        border = alpha(_tone, 0.95);
        width = 2;
        ink = whiter(_tone, 0.5);
        break;
    // Takes the mastered state, and would also take any value not listed above.
    default:
        fill = scaled_plus(_tone, 0.44, 0.03, 0.04, 0.06);
        border = whiter(_tone, 0.25);
        width = 2.5;
        ink = whiter(_tone, 0.8);
    }
    QPolygonF shape = sr::hex(c, rp);
    p.setPen(smooth_pen(border, width));
    p.setBrush(fill);
    // hex() repeats its first corner at the end for polylines. A polygon closes itself, so the six
    // distinct corners are enough.
    p.drawPolygon(shape.mid(0, 6));
    // Glyph coordinates fit a knot of radius 25, where one glyph unit equals one canvas unit.
    skill_tree_drawing::draw_glyph(p, _key, c, r / 25 * swell, ink);
    // The white veil starts at half opacity and fades, while the ring around it widens and fades
    // with the same value.
    if (_burst > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(1, 1, 1, 0.5 * _burst));
        p.drawPolygon(shape.mid(0, 6));
        p.setBrush(Qt::NoBrush);
        p.setPen(smooth_pen(whiter(_tone, 0.5, _burst), 3));
        p.drawPolyline(sr::hex(c, sr::burst_ring(r, _burst)));
    }
}

// ---- Gate ----

SkillGate::SkillGate(const QColor& tone, bool on, bool has_top, bool bottom_on)
    : _tone(tone), _on(on), _has_top(has_top), _bottom_on(bottom_on) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    UI::instance().set_min_size(this, sr::RAIL, 30);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void SkillGate::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QSizeF size = begin_units(p, this);
    const QPointF c(sr::TRUNK_X, size.height() / 2);
    const double h = 6.5;
    // The upper piece lights with the gate itself and the lower one with its own flag, so a lit
    // gate can still lead into a dim trunk. Both end at h, on the diamond's corners.
    if (_has_top) skill_tree_drawing::trunk(p, c.x(), 0, c.y() - h, _on, _tone);
    skill_tree_drawing::trunk(p, c.x(), c.y() + h, size.height(), _bottom_on, _tone);
    const QPolygonF diamond{c + QPointF(0, -h), c + QPointF(h, 0), c + QPointF(0, h), c + QPointF(-h, 0)};
    if (_on) {
        p.setPen(smooth_pen(alpha(_tone, 0.2), 6));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(diamond);
        p.setPen(Qt::NoPen);
        p.setBrush(whiter(_tone, 0.15));
        p.drawPolygon(diamond);
    } else {
        p.setPen(smooth_pen(QColor::fromRgbF(0.62, 0.72, 0.9, 0.55), 1.5));
        p.setBrush(QColor::fromRgbF(0.04, 0.062, 0.105, 0.95));
        p.drawPolygon(diamond);
    }
}

// ---- Pips ----

SkillPips::SkillPips(int level, int max_level, const QColor& tone) : _level(level), _max(std::max(max_level, 1)), _tone(tone) {
    // The size follows from _max, which the initialiser has already raised to at least 1, so a
    // node without levels still shows one pip.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QSizeF s = sr::pips_size(_max);
    UI::instance().set_fixed_size(this, s.width(), s.height());
}

void SkillPips::set_burst(double b) {
    _burst = b;
    update();
}

void SkillPips::showEvent(QShowEvent*) {
    // The default index of -1 means no pip flashes. As with the knot, the index has to be set
    // before the first show.
    if (flash_index < 0 || _played) return;
    _played = true;
    play_burst(this, sr::pips_burst, [this](double b) { set_burst(b); });
}

void SkillPips::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QSizeF size = begin_units(p, this);
    for (int i = 0; i < _max; ++i) {
        const QRectF r = sr::pip_rect(i, size.height());
        if (i < _level) {
            // The halo goes under the filled pip, one unit outside its edge, and the pip itself is
            // drawn last for both cases.
            p.setPen(smooth_pen(alpha(_tone, 0.35), 4));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(-1, -1, 1, 1), 4, 4);
            p.setPen(Qt::NoPen);
            p.setBrush(_tone);
        } else {
            p.setPen(QPen(QColor::fromRgbF(0.5, 0.62, 0.85, 0.22), 1));
            p.setBrush(QColor::fromRgbF(0.5, 0.62, 0.85, 0.16));
        }
        p.drawRoundedRect(r, 3, 3);
    }
    // The upper bound matters because an index past the last pip would paint the flash outside the
    // row.
    if (_burst > 0 && flash_index >= 0 && flash_index < _max) {
        const double g = 2 * _burst;
        const QRectF r = sr::pip_rect(flash_index, size.height()).adjusted(-g, -g, g, g);
        const int glow = int(10 * _burst) + 2;
        // Stacked strokes of shrinking width build a soft glow, since they overlap most near the
        // edge. At burst 1 glow is 12, which gives six strokes from width 12 to 2, each with an
        // alpha of about 0.13.
        for (int k = glow; k > 0; k -= 2) {
            p.setPen(smooth_pen(whiter(_tone, 0.4, 0.8 * _burst / glow * 2), k));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r, 4, 4);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(1, 1, 1, _burst));
        p.drawRoundedRect(r, 4, 4);
    }
}

// ---- Mark ----

SkillMark::SkillMark(const QString& kind, const QColor& tone) : _kind(kind), _tone(tone) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    UI::instance().set_min_size(this, UI::instance().tap(), 40);
}

void SkillMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QSizeF size = begin_units(p, this);
    const QPointF c(size.width() / 2, size.height() / 2);
    // Every kind other than "check" falls through to the lock below.
    if (is_check()) {
        p.setPen(Qt::NoPen);
        p.setBrush(scaled_plus(_tone, 0.3, 0.03, 0.04, 0.06));
        p.drawEllipse(c, 15, 15);
        p.setBrush(Qt::NoBrush);
        p.setPen(smooth_pen(alpha(_tone, 0.9), 2));
        p.drawEllipse(c, 15, 15);
        p.setPen(smooth_pen(alpha(_tone, 0.16), 4));
        p.drawEllipse(c, 18.5, 18.5);
        p.setPen(smooth_pen(whiter(_tone, 0.6), 2.6));
        p.drawPolyline(QPolygonF{c + QPointF(-6.5, 0.5), c + QPointF(-2, 5), c + QPointF(7, -5)});
        return;
    }
    const QColor ink = alpha(_tone, 0.75);
    p.setPen(smooth_pen(ink, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(c + QPointF(-5, 0));
    shackle.lineTo(c + QPointF(-5, -2.5));
    // The arc's box is centred 2.5 above c, level with the top of the left leg. Starting at 180
    // degrees and sweeping -180 runs over the top to the right leg, so the path needs no extra
    // joint.
    shackle.arcTo(QRectF(c.x() - 5, c.y() - 7.5, 10, 10), 180, -180);
    shackle.lineTo(c + QPointF(5, 0));
    p.drawPath(shackle);
    // The body comes after the shackle and covers the feet of its legs. It keeps the pen set above
    // as its outline.
    p.setBrush(scaled_plus(_tone, 0.25, 0.03, 0.04, 0.06, 0.95));
    p.drawRoundedRect(QRectF(c + QPointF(-8, -0.5), c + QPointF(8, 11.5)), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(c + QPointF(0, 5), 1.6, 1.6);
}
