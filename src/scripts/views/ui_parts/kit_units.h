#pragma once
// Canvas units for the kit's own controls: the conversions between canvas units and the points Qt
// lays out in, taken from the interface's current canvas unit. Main thread only.
#include <QPointF>

class QWidget;

namespace kit_units {

// Size of one canvas unit in points.
double unit();
// Points to canvas units and back.
inline double canvas(double points) {
    return points / unit();
}
inline QPointF canvas(QPointF points) {
    return points / unit();
}
inline double points(double units) {
    return units * unit();
}
// Raises the control's minimum size to the tap size.
void ensure_tap(QWidget* control);
// Minimum width in canvas units.
void set_min_width(QWidget* control, double units);

} // namespace kit_units
