#pragma once
// Sizes of the off-screen viewports that 3D views and bridges show over a control: the control's
// size in canvas units (points over the interface's `unit_points`, 1 without an interface) and the
// viewport's pixels for it (canvas x unit_points x the control's device pixel ratio), and the
// painting of a viewport's picture over its control. Plain functions of the control's state; main
// thread.
#include <QSize>
#include <QSizeF>

class QColor;
class QImage;
class QWidget;

namespace control_pixels {

double unit_points();
// Canvas units of `points` on the interface.
QSizeF canvas(QSizeF points);
// The pixel size of a viewport filling a control of `points` size (the control's own by default).
QSize viewport(const QWidget* control, QSizeF points);
QSize viewport(const QWidget* control);
// Paints `picture` stretched over the whole control, or `fill` while there is none yet. Call from
// the control's paint event.
void paint(QWidget* control, const QImage& picture, const QColor& fill);

} // namespace control_pixels
