#pragma once
// A flat style box: background, border, rounded corners, inner margins and a soft shadow, every
// length in canvas units. A value type: the builders of `UI` make one, callers change it (radius,
// margins, shadow) and hand it to a panel or a button, which paint it with the current unit.
// `to_qss` writes the same look as a style-sheet rule body for the root theme. Any thread.
#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

struct StyleBox {
    QColor bg{0, 0, 0, 0};
    QColor border{0, 0, 0, 0};
    QMarginsF border_width{1, 1, 1, 1}; // left, top, right, bottom
    double radius_top_left = 0, radius_top_right = 0, radius_bottom_right = 0, radius_bottom_left = 0;
    QMarginsF content_margin{0, 0, 0, 0}; // left, top, right, bottom
    QColor shadow_color{0, 0, 0, 0};
    double shadow_size = 0;
    QPointF shadow_offset{0, 0};
    double anti_aliasing = 0.6;

    void set_corner_radius_all(double r);
    void set_border_width_all(double w);
    void set_content_margin_all(double m);
    // Room a painter needs around the box for the shadow, in canvas units.
    QMarginsF shadow_extent() const;

    // Paints the box into `rect` (points); `unit` is the current canvas unit in points. The shadow
    // falls outside `rect`.
    void paint(QPainter& painter, const QRectF& rect, double unit) const;
    // "background-color: ...; border: ...; border-radius: ...; padding: ..." with lengths in points.
    QString to_qss(double unit) const;
};

// Channel-wise helpers of the palette arithmetic.
QColor with_alpha(const QColor& c, double alpha);
// Each channel c becomes c + (1 - c) * amount; opacity unchanged.
QColor lightened(const QColor& c, double amount);
QString qss_color(const QColor& c);
