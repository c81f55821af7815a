/*
 * Paints an arrow, and on request a tinted round badge beneath it, scaled to the widget's current
 * size. The constructor stores direction, tone and ring and fixes the size; `paintEvent` derives
 * its lengths from one unit and draws the badge first, so that the strokes land on top.
 */
#include "trade_arrow.h"

#include "style_box.h"
#include "ui.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

TradeArrow::TradeArrow(const QString& direction, const QColor& tone, double size, bool ring, QWidget* parent)
    : QWidget(parent), _direction(direction), _tone(tone), _ring(ring) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    UI::instance().set_fixed_size(this, size, size);
}

void TradeArrow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    // One unit is a 28th of the shorter side: at side 56 it is 2, and the shaft below is 28 long.
    const double u = side / 28.0;
    const QPointF c = QRectF(rect()).center();
    if (_ring) {
        QRadialGradient glow(c, side / 2);
        glow.setColorAt(0.6, with_alpha(_tone, 0.22));
        glow.setColorAt(1.0, with_alpha(_tone, 0.0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, side / 2, side / 2);
        const QColor fill(int(_tone.red() * 0.18 + 8), int(_tone.green() * 0.18 + 14),
                          int(_tone.blue() * 0.18 + 26), 235);
        p.setBrush(fill);
        p.setPen(QPen(_tone, std::max(1.0, u)));
        const double r = side / 2 - 3 * u;
        p.drawEllipse(c, r, r);
    }
    // Any direction other than "down" points right.
    const bool down = _direction == "down";
    const QPointF along = down ? QPointF(0, u) : QPointF(u, 0);
    const QPointF across = down ? QPointF(u, 0) : QPointF(0, u);
    const QPointF tip = c + along * 7;
    QPen ink(lightened(_tone, 0.35), 2.2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(ink);
    p.drawLine(c - along * 7, tip);
    p.drawLine(tip, tip - along * 5 + across * 5);
    p.drawLine(tip, tip - along * 5 - across * 5);
}
