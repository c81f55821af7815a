/*
 * Paints the crest anew on each paint event, in layers: glow, shield with border, heavier top
 * edge, then the tag. The constructor fixes the widget's size and derives the font size once;
 * paintEvent converts that to pixels and shrinks it if the tag is still too wide. One shield path
 * serves as both outline and text clip.
 */
#include "alliance_crest.h"

#include "alliance_view_rules.h"
#include "style_box.h"
#include "ui.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

AllianceCrest::AllianceCrest(const QString& tag, const QColor& tone, double size, QWidget* parent)
    : QWidget(parent), _tag(tag), _tone(tone), _size(size),
      _font_size(alliance_view_rules::crest_font_size(tag, size)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    UI::instance().set_fixed_size(this, size, size);
}

namespace {
// The shield: upper corners rounded by 16 % of the side, lower ones by 46 %.
QPainterPath shield(const QRectF& r) {
    // Each corner is a quadratic curve with the rectangle's corner as control point. The two lower
    // curves meet at the bottom centre, which makes the tip.
    const double side = std::min(r.width(), r.height());
    const double top = side * 0.16, bottom = side * 0.46;
    QPainterPath path;
    path.moveTo(r.left() + top, r.top());
    path.lineTo(r.right() - top, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + top));
    path.lineTo(r.right(), r.bottom() - bottom);
    path.quadTo(r.bottomRight(), QPointF(r.center().x(), r.bottom()));
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - bottom));
    path.lineTo(r.left(), r.top() + top);
    path.quadTo(r.topLeft(), QPointF(r.left() + top, r.top()));
    path.closeSubpath();
    return path;
}
} // namespace

void AllianceCrest::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    // Insets and line widths are given for a side of 46 and scaled by `u`; at 92 pixels `u` is 2.
    const double u = side / 46.0;
    const QPointF c = QRectF(rect()).center();
    QRadialGradient glow(c, side / 2);
    glow.setColorAt(0.55, with_alpha(_tone, 0.2));
    glow.setColorAt(1.0, with_alpha(_tone, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, side / 2, side / 2);

    const QRectF face = QRectF(rect()).adjusted(4 * u, 3 * u, -4 * u, -3 * u);
    const QPainterPath path = shield(face);
    p.setBrush(QColor(int(_tone.red() * 0.2 + 8), int(_tone.green() * 0.2 + 14), int(_tone.blue() * 0.2 + 26), 240));
    p.setPen(QPen(_tone, std::max(1.0, u)));
    p.drawPath(path);
    // The heavier top edge.
    p.setPen(QPen(_tone, std::max(2.0, 2 * u), Qt::SolidLine, Qt::RoundCap));
    // Must match the upper corner share in shield, or the line would miss the ends of the straight
    // top edge.
    const double top = std::min(face.width(), face.height()) * 0.16;
    p.drawLine(QPointF(face.left() + top, face.top()), QPointF(face.right() - top, face.top()));

    UI& ui = UI::instance();
    QFont font = ui.heading_font(700);
    font.setPixelSize(std::max(1, ui.to_points(_font_size)));
    p.setFont(font);
    p.setPen(lightened(_tone, 0.35));
    // Set only after the outlines are drawn, since it would cut off the outer half of their
    // strokes.
    p.setClipPath(path);
    const QRectF text_box = face.adjusted(2 * u, 0, -2 * u, -4 * u);
    // A tag too wide for the shield is drawn smaller; the clip keeps any rest inside.
    const double wide = QFontMetricsF(font).horizontalAdvance(_tag);
    if (wide > text_box.width() && wide > 0) {
        // A 16 pixel font whose tag measures 50 in a box of 34 becomes int(16 × 34 / 50) = 10. The
        // floor of 1 keeps the size valid for Qt.
        font.setPixelSize(std::max(1, int(font.pixelSize() * text_box.width() / wide)));
        p.setFont(font);
    }
    p.drawText(text_box, Qt::AlignCenter | Qt::TextSingleLine, _tag);
}
