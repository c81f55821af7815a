/*
 * Paints two input-transparent widgets by hand: a framed avatar and a round status dot. Both take
 * their colours at construction and derive their drawing from their scaled size.
 * ProfileAvatar::set stores the picture and schedules a repaint; the paint pass then draws frame,
 * glow and picture in that order, or a silhouette in place of a null picture.
 */
#include "profile_widgets.h"

#include "style_box.h"
#include "ui.h"
#include "ui_parts.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

ProfileAvatar::ProfileAvatar(int avatar_id, double px, const QColor& tone, const QImage& glow,
                             QWidget* parent)
    : QWidget(parent), _tone(tone), _glow(glow) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    UI::instance().set_fixed_size(this, px, px);
    set(avatar_id);
}

void ProfileAvatar::set(int id) {
    _picture = UiParts::avatar_texture(id);
    update();
}

void ProfileAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double px = width();
    StyleBox frame;
    frame.bg = QColor::fromRgbF(0.04f, 0.07f, 0.14f, 0.96f);
    frame.border = with_alpha(_tone, 0.85);
    frame.set_border_width_all(2);
    // px is already in pixels, so it is divided by pt(1), the same factor that frame.paint
    // receives below.
    frame.set_corner_radius_all(0.2 * px / UI::instance().pt(1));
    const double pad = 0.04 * px;
    const QRectF box = QRectF(rect()).adjusted(pad, pad, -pad, -pad);
    // A soft shadow in the tone: rounded rings fading outwards.
    p.setPen(Qt::NoPen);
    // Largest ring first: at i = 3 it grows by the full pad and so just reaches the widget's edge.
    // The smaller, stronger rings then pile up on it, with alphas of 0.07, about 0.09 and 0.14,
    // which makes the shadow denser towards the box.
    for (int i = 3; i >= 1; --i) {
        const double grow = pad * i / 3.0;
        p.setBrush(with_alpha(_tone, 0.28 / (i + 1)));
        p.drawRoundedRect(box.adjusted(-grow, -grow, grow, grow), 0.2 * px + grow, 0.2 * px + grow);
    }
    frame.paint(p, box, UI::instance().pt(1));
    const QRectF inner = QRectF(rect()).adjusted(0.08 * px, 0.08 * px, -0.08 * px, -0.08 * px);
    if (!_glow.isNull()) p.drawImage(inner, _glow);
    if (!_picture.isNull()) {
        // Fits the whole picture without distortion: at px = 100 the inner square is 84 wide, so a
        // 200 x 100 picture becomes 84 x 42, centred.
        QSizeF s = QSizeF(_picture.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(inner.center() - QPointF(s.width() / 2, s.height() / 2), s), _picture);
        return;
    }
    // The empty avatar: a head and the arc of the shoulders.
    const double u = inner.width() / 40;
    const QPointF c = inner.center();
    QColor ink = lightened(_tone, 0.3);
    ink.setAlphaF(0.6f);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(c + QPointF(0, -6 * u), 6.5 * u, 6.5 * u);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 4.5 * u, Qt::SolidLine, Qt::RoundCap));
    // The arc's top lies 17u - 13u = 4u below the centre. Half the pen width brings its edge to
    // 1.75u, which clears the head ending at 0.5u.
    const QPointF centre = c + QPointF(0, 17 * u);
    const double r = 13 * u;
    // Angles 1.13 π to 1.87 π, clockwise on screen from the right: the upper arc.
    QPainterPath arc;
    for (int i = 0; i <= 24; ++i) {
        const double a = M_PI * (1.13 + 0.74 * i / 24);
        const QPointF pt = centre + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            arc.moveTo(pt);
        else
            arc.lineTo(pt);
    }
    p.drawPath(arc);
}

StatusDot::StatusDot(const QColor& colour, bool glow, QWidget* parent)
    : QWidget(parent), _colour(colour), _glow(glow) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    UI::instance().set_fixed_size(this, 14, 14);
}

void StatusDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    const double r = UI::instance().pt(4);
    p.setPen(Qt::NoPen);
    if (_glow) {
        QRadialGradient g(c, width() / 2.0);
        // The dot drawn last covers 4/7 of the halo's radius, so the fade starting at 0.4 already
        // runs under its rim and shows no hard edge.
        g.setColorAt(0.4, with_alpha(_colour, 0.45));
        g.setColorAt(1.0, with_alpha(_colour, 0.0));
        p.setBrush(g);
        p.drawEllipse(c, width() / 2.0, width() / 2.0);
    }
    p.setBrush(_colour);
    p.drawEllipse(c, r, r);
}
