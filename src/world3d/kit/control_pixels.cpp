#include "control_pixels.h"

#include "render_size.h"
#include "ui.h"

#include <QWidget>

namespace control_pixels {

double unit_points() {
    return UI::exists() ? UI::instance().unit_points() : 1.0;
}

QSizeF canvas(QSizeF points) {
    return points / unit_points();
}

QSize viewport(const QWidget* control, QSizeF points) {
    return viewport_pixels(canvas(points), unit_points(), control->devicePixelRatioF());
}

QSize viewport(const QWidget* control) {
    return viewport(control, QSizeF(control->size()));
}

} // namespace control_pixels
