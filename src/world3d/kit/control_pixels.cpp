/*
 * Converts a control's size to canvas units and viewport pixels, and paints the picture over the
 * control.
 */
#include "control_pixels.h"

#include "render_size.h"
#include "ui.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace control_pixels {

double unit_points() {
    return UI::exists() ? UI::instance().unit_points() : 1.0;
}

// With unit_points at 2, a width of 400 points is 200 canvas units.
QSizeF canvas(QSizeF points) {
    return points / unit_points();
}

QSize viewport(const QWidget* control, QSizeF points) {
    return viewport_pixels(canvas(points), unit_points(), control->devicePixelRatioF());
}

QSize viewport(const QWidget* control) {
    return viewport(control, QSizeF(control->size()));
}

// The painter is opened on the widget itself, which Qt allows only during its paint event.
void paint(QWidget* control, const QImage& picture, const QColor& fill) {
    QPainter painter(control);
    if (picture.isNull())
        painter.fillRect(control->rect(), fill);
    else
        painter.drawImage(control->rect(), picture);
}

} // namespace control_pixels
