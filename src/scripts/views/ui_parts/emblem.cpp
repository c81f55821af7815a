/*
 * Paints a square badge: a rounded box tinted from `tone`, with a small line figure chosen by the
 * string `glyph` on top. `paintEvent` draws the box in widget coordinates, then moves the
 * painter's origin to the centre and hands it to GlyphPainter, which scales it so that the
 * widget's width spans 40 glyph units. `draw_glyph` therefore works with coordinates from -20 to
 * 20, whatever the badge's size. `lit` strengthens the colours and adds a glow outside the box.
 */
#include "emblem.h"

#include "kit_layout.h"
#include "style_box.h"
#include "ui.h"
#include "ui_parts_rules.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;

// Points on an arc of `radius` around `centre` from angle `from` to `to` (radians, towards y).
QPolygonF arc(QPointF centre, double radius, double from, double to, int count) {
    QPolygonF out;
    for (int i = 0; i < count; ++i) {
        // Both ends are included: 10 points over half a turn lie 20 degrees apart. The lower limit
        // of 1 avoids dividing by zero when `count` is 1. As y points down, growing angles run
        // clockwise on screen.
        const double a = from + (to - from) * i / std::max(count - 1, 1);
        out << centre + QPointF(radius * std::cos(a), radius * std::sin(a));
    }
    return out;
}

// The 25-point closed ellipse of half axes `rx`, `ry`, turned by `turn` radians.
QPolygonF ellipse(double rx, double ry, double turn) {
    QPolygonF out;
    // The last step repeats the first point, because `polyline` does not join the ends by itself.
    for (int i = 0; i <= 24; ++i) {
        const double a = 2 * PI * i / 24;
        const QPointF p(rx * std::cos(a), ry * std::sin(a));
        out << QPointF(p.x() * std::cos(turn) - p.y() * std::sin(turn),
                       p.x() * std::sin(turn) + p.y() * std::cos(turn));
    }
    return out;
}

// Draws in glyph units (u from the centre, y downward) with the ink.
class GlyphPainter {
public:
    GlyphPainter(QPainter& p, const QColor& ink, double unit) : _p(p), _ink(ink), _s(2) {
        // Changes the caller's painter for good, so anything drawn with it afterwards is scaled
        // too.
        _p.scale(unit, unit);
    }
    void line(QPointF a, QPointF b, double width_factor = 1) { polyline({a, b}, width_factor); }
    void polyline(const QPolygonF& points, double width_factor = 1) {
        _p.setBrush(Qt::NoBrush);
        // The pen width scales with the painter: in a badge 46 points wide a unit is 1.15 points
        // and a normal stroke 2.3.
        _p.setPen(QPen(_ink, _s * width_factor, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        _p.drawPolyline(points);
    }
    void fill(const QPolygonF& points) {
        // Each drawing method sets both pen and brush, so strokes and fills can follow one another
        // in any order.
        _p.setPen(Qt::NoPen);
        _p.setBrush(_ink);
        _p.drawPolygon(points);
    }
    void disc(QPointF centre, double radius) {
        _p.setPen(Qt::NoPen);
        _p.setBrush(_ink);
        _p.drawEllipse(centre, radius, radius);
    }

private:
    QPainter& _p;
    QColor _ink;
    double _s; // stroke width: 2 glyph units
};

void draw_glyph(GlyphPainter& g, const QString& glyph) {
    // Names are matched exactly, including case.
    if (glyph == "combat") {
        // `k` mirrors the figure left to right: the long lines run between opposite corners and
        // cross at the centre, and each short line cuts across a lower end.
        for (int k : {-1, 1}) {
            g.line({-9.0 * k, 9}, {9.0 * k, -9});
            g.line({-9.0 * k, 3}, {-3.0 * k, 9});
        }
    } else if (glyph == "spy") {
        QPolygonF upper, lower;
        // Both curves run from (-11, 0) to (11, 0) and so meet at the corners; at i = 8 they are
        // farthest apart, at y = -6.5 and 6.5.
        for (int i = 0; i <= 16; ++i) {
            const double a = PI * i / 16;
            upper << QPointF(-11 * std::cos(a), -6.5 * std::sin(a));
            lower << QPointF(-11 * std::cos(a), 6.5 * std::sin(a));
        }
        g.polyline(upper);
        g.polyline(lower);
        g.disc({0, 0}, 3.2);
    } else if (glyph == "fleet") {
        g.fill(QPolygonF{QPointF(0, -11), QPointF(9, 9), QPointF(0, 4), QPointF(-9, 9)});
    } else if (glyph == "trade") {
        // `k` sets both the height and the direction: -1 gives the upper arrow pointing left, 1
        // the lower one pointing right.
        for (int k : {-1, 1}) {
            const double y = 5.0 * k;
            g.line({-9, y}, {9, y});
            g.polyline(QPolygonF{QPointF(4.0 * k, y - 4), QPointF(9.0 * k, y), QPointF(4.0 * k, y + 4)});
        }
    } else if (glyph == "colony") {
        g.disc({0, 0}, 6);
        // A negative turn raises the right end, as y points down.
        g.polyline(ellipse(12, 4, -0.4), 0.8);
    } else if (glyph == "item") {
        g.polyline(
            QPolygonF{QPointF(-9, -5), QPointF(9, -5), QPointF(9, 8), QPointF(-9, 8), QPointF(-9, -5)});
        g.line({-11, -5}, {11, -5});
        g.fill(QPolygonF(QRectF(-2, -2, 4, 4)));
    } else if (glyph == "alliance") {
        g.polyline(QPolygonF{QPointF(-9, -9), QPointF(9, -9), QPointF(9, 1), QPointF(0, 11), QPointF(-9, 1),
                             QPointF(-9, -9)});
        g.line({0, -9}, {0, 10}, 0.7);
    } else if (glyph == "trophy") {
        g.polyline(QPolygonF{QPointF(-7, -10), QPointF(7, -10), QPointF(6, -2), QPointF(0, 3),
                             QPointF(-6, -2), QPointF(-7, -10)});
        // This arc passes through angle PI and bulges left; the next passes through 0 and bulges
        // right.
        g.polyline(arc({-8, -6}, 3.5, 0.5 * PI, 1.5 * PI, 10), 0.8);
        g.polyline(arc({8, -6}, 3.5, -0.5 * PI, 0.5 * PI, 10), 0.8);
        g.line({0, 3}, {0, 8});
        g.line({-6, 10}, {6, 10});
    } else if (glyph == "medal") {
        g.polyline(arc({0, 0}, 10.5, 0, 2 * PI, 32), 0.8);
        QPolygonF star;
        // Ten corners 36 degrees apart, starting straight up: even ones lie at radius 7, odd ones
        // at 3, which gives five tips.
        for (int i = 0; i < 10; ++i) {
            const double a = -PI / 2 + 2 * PI * i / 10;
            const double r = i % 2 == 0 ? 7 : 3;
            star << QPointF(r * std::cos(a), r * std::sin(a));
        }
        g.fill(star);
    } else if (glyph == "profile") {
        g.disc({0, -5}, 4.5);
        // The centre lies low, so only the top of the circle is drawn: its crest is at y = 11 -
        // 9.5 = 1.5, just below the head.
        g.polyline(arc({0, 11}, 9.5, 1.12 * PI, 1.88 * PI, 16), 1.6);
    } else if (glyph == "commander") {
        for (double r : {-6.0, 0.0, 6.0})
            g.polyline(QPolygonF{QPointF(-8, r + 3), QPointF(0, r - 3), QPointF(8, r + 3)});
    } else if (glyph == "research") {
        g.disc({0, 0}, 2.6);
        g.polyline(ellipse(11, 4.5, 0.5), 0.7);
        g.polyline(ellipse(11, 4.5, -0.5), 0.7);
    } else {
        // Any other name, including an empty one, ends here, so a badge is never left without a
        // figure.
        g.polyline(arc({0, 0}, 10, 0, 2 * PI, 32));
        g.disc({0, -4.5}, 1.5);
        g.line({0, -1}, {0, 5.5});
    }
}

} // namespace

Emblem::Emblem(const QString& glyph_, const QColor& tone_, bool lit_, double size, QWidget* parent)
    : QWidget(parent), glyph(glyph_), tone(tone_), lit(lit_) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    UI::instance().set_fixed_size(this, size, size);
    // The glow is decided once, at construction, whereas the box and the ink read `lit` at each
    // paint.
    if (lit) {
        // The glow falls outside the badge, where its own painting cannot reach.
        auto* glow = new QGraphicsDropShadowEffect(this);
        glow->setColor(with_alpha(tone, 0.25));
        glow->setOffset(0, 0);
        glow->setBlurRadius(12 * UI::instance().unit_points());
        setGraphicsEffect(glow);
    }
}

QColor Emblem::ink() const {
    return with_alpha(lightened(tone, 0.35), lit ? 1.0 : 0.62);
}

bool Emblem::event(QEvent* event) {
    // Polish comes just before the first show, when the emblem normally sits in a layout that can
    // be told to centre it.
    if (event->type() == QEvent::Polish)
        if (QLayout* layout = kit_layout::holding_layout(this)) layout->setAlignment(this, Qt::AlignCenter);
    return QWidget::event(event);
}

void Emblem::paintEvent(QPaintEvent*) {
    const double unit = UI::instance().unit_points();
    // `width()` is in widget points, but the corner radius is worked out in canvas units, which
    // `box.paint` scales back by `unit`.
    const double width_units = width() / unit;
    StyleBox box;
    box.bg = QColor::fromRgbF(float(0.2 * tone.redF() + 0.02), float(0.2 * tone.greenF() + 0.035),
                              float(0.2 * tone.blueF() + 0.06), lit ? 0.95f : 0.6f);
    box.border = with_alpha(tone, lit ? 0.75 : 0.3);
    box.set_border_width_all(1);
    box.set_corner_radius_all(ui_parts_rules::emblem_radius(width_units));
    QPainter p(this);
    box.paint(p, QRectF(rect()), unit);

    p.setRenderHint(QPainter::Antialiasing);
    // QRectF keeps the half point: a width of 45 centres at 22.5, where the integer rectangle
    // would give 22. The move must precede GlyphPainter's scaling, or the distance would be scaled
    // as well.
    p.translate(QRectF(rect()).center());
    GlyphPainter glyph_painter(p, ink(), width() / 40.0);
    draw_glyph(glyph_painter, glyph);
}
