/*
 * Draws a flat box with a painter or writes it as a style-sheet body, scaling canvas lengths by
 * the caller's unit in both cases. Painting goes from back to front: shadow rings, then
 * background, then border, with one outline helper supplying the shapes. The style-sheet form
 * carries neither the shadow nor the anti-aliasing setting. Nothing is cached between calls, so a
 * changed field shows at the next paint or conversion.
 */
#include "style_box.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

void StyleBox::set_corner_radius_all(double r) {
    radius_top_left = radius_top_right = radius_bottom_right = radius_bottom_left = r;
}

void StyleBox::set_border_width_all(double w) {
    border_width = {w, w, w, w};
}

void StyleBox::set_content_margin_all(double m) {
    content_margin = {m, m, m, m};
}

// The offset moves room from one side to the other: size 10 with offset (0, 4) gives left 10, top
// 6, right 10, bottom 14. An offset larger than the size leaves 0 on the far side, not a negative
// margin.
QMarginsF StyleBox::shadow_extent() const {
    if (shadow_size <= 0 || shadow_color.alpha() == 0) return {};
    const double s = shadow_size;
    return {std::max(0.0, s - shadow_offset.x()), std::max(0.0, s - shadow_offset.y()),
            std::max(0.0, s + shadow_offset.x()), std::max(0.0, s + shadow_offset.y())};
}

namespace {

QPainterPath rounded(const QRectF& r, double tl, double tr, double br, double bl) {
    // Radii stop at half the shorter side, so two neighbouring corners cannot overlap; an
    // oversized radius gives a pill shape.
    const double limit = std::min(r.width(), r.height()) / 2;
    tl = std::clamp(tl, 0.0, limit), tr = std::clamp(tr, 0.0, limit);
    br = std::clamp(br, 0.0, limit), bl = std::clamp(bl, 0.0, limit);
    QPainterPath p;
    p.moveTo(r.left() + tl, r.top());
    p.lineTo(r.right() - tr, r.top());
    // Qt counts arc angles counter-clockwise from three o'clock, so each -90 sweep continues the
    // clockwise outline. A zero radius skips the arc and leaves a sharp corner.
    if (tr > 0) p.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    p.lineTo(r.right(), r.bottom() - br);
    if (br > 0) p.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    p.lineTo(r.left() + bl, r.bottom());
    if (bl > 0) p.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    p.lineTo(r.left(), r.top() + tl);
    if (tl > 0) p.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    p.closeSubpath();
    return p;
}

} // namespace

void StyleBox::paint(QPainter& painter, const QRectF& rect, double unit) const {
    if (rect.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, anti_aliasing > 0);
    painter.setPen(Qt::NoPen);
    const double tl = radius_top_left * unit, tr = radius_top_right * unit;
    const double br = radius_bottom_right * unit, bl = radius_bottom_left * unit;

    if (shadow_size > 0 && shadow_color.alpha() > 0) {
        // A soft edge from rings of falling opacity; a handful of fills, no blur pass.
        const double size = shadow_size * unit;
        const QRectF base = rect.translated(shadow_offset * unit);
        // One ring per two points of size, kept between 2 and 6: size 5 gives 3 rings, size 30
        // gives 6.
        const int rings = std::clamp(int(std::ceil(size / 2)), 2, 6);
        QColor c = shadow_color;
        // The rings overlap, so each takes a share of the opacity. At 0.6 with three rings each
        // has 0.2, building up to about 0.49 where all three lie over each other.
        c.setAlphaF(shadow_color.alphaF() / rings);
        painter.setBrush(c);
        for (int i = rings; i >= 1; --i) {
            // Size 6 with three rings grows the box by 6, 4 and 2; the radii grow along, so even a
            // square box gets a rounded shadow.
            const double grow = size * i / rings;
            painter.drawPath(
                rounded(base.adjusted(-grow, -grow, grow, grow), tl + grow, tr + grow, br + grow, bl + grow));
        }
    }

    const QPainterPath outer = rounded(rect, tl, tr, br, bl);
    const QMarginsF bw = border_width * unit;
    const bool has_border =
        border.alpha() > 0 && (bw.left() > 0 || bw.top() > 0 || bw.right() > 0 || bw.bottom() > 0);
    // A border that is transparent or has no width takes no room, and the background then reaches
    // the outer edge.
    const QRectF inner_rect = rect.marginsRemoved(has_border ? bw : QMarginsF());
    // Each inner radius shrinks by the width of its left or right side: radius 12 with border 2
    // leaves 10. A border wider than the radius gives a square inner corner.
    const QPainterPath inner =
        rounded(inner_rect, std::max(0.0, tl - bw.left()), std::max(0.0, tr - bw.right()),
                std::max(0.0, br - bw.right()), std::max(0.0, bl - bw.left()));
    if (bg.alpha() > 0) {
        // With a border the fill ends at the inner outline, so a translucent border does not mix
        // with the background colour.
        painter.setBrush(bg);
        painter.drawPath(has_border ? inner : outer);
    }
    if (has_border) {
        // The inner outline lies inside the outer one: an odd-even fill of both is the ring,
        // without the cost of a path subtraction at every paint.
        QPainterPath ring = outer;
        ring.addPath(inner);
        ring.setFillRule(Qt::OddEvenFill);
        painter.setBrush(border);
        painter.drawPath(ring);
    }
    painter.restore();
}

QString qss_color(const QColor& c) {
    return QString("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString StyleBox::to_qss(double unit) const {
    const auto len = [unit](double v) { return QString("%1px").arg(std::lround(v * unit)); };
    const QMarginsF bw = border_width;
    // Style-sheet padding starts inside the border while the content margin counts from the outer
    // edge, so the border is subtracted: margin 12 with border 1 becomes padding 11.
    const auto pad = [&](double m, double b) { return len(std::max(0.0, m - b)); };
    return QString(
               "background-color: %1; border-style: solid; border-color: %2; "
               "border-width: %3 %4 %5 %6; border-top-left-radius: %7; border-top-right-radius: %8; "
               "border-bottom-right-radius: %9; border-bottom-left-radius: %10; padding: %11 %12 %13 %14;")
        .arg(qss_color(bg), qss_color(border), len(bw.top()), len(bw.right()), len(bw.bottom()),
             len(bw.left()), len(radius_top_left), len(radius_top_right), len(radius_bottom_right))
        .arg(len(radius_bottom_left), pad(content_margin.top(), bw.top()),
             pad(content_margin.right(), bw.right()), pad(content_margin.bottom(), bw.bottom()),
             pad(content_margin.left(), bw.left()));
}

// Replaces the opacity and does not multiply it with the one already there.
QColor with_alpha(const QColor& c, double alpha) {
    QColor out = c;
    out.setAlphaF(float(alpha));
    return out;
}

QColor lightened(const QColor& c, double amount) {
    // Moves a channel towards white by a share of the remaining distance: 0.5 with amount 0.2
    // becomes 0.6.
    const auto ch = [amount](float v) { return v + (1.0f - v) * float(amount); };
    return QColor::fromRgbF(ch(c.redF()), ch(c.greenF()), ch(c.blueF()), c.alphaF());
}
