#pragma once
// Pointer input made by the program itself (tests, probes) that takes the road of real input:
// each event goes to the window, which picks the widget under the point and keeps the implicit
// grab of a press, and every application event filter sees it on the way. Positions are in the
// coordinates (points) of the widget given, which must lie in a shown window; one left button.
// Mouse timestamps follow the frame clock. Touches (one finger) enter the platform's input queue
// on a touch screen device of the program's own and are delivered at once; Qt turns a touch that
// no control takes into mouse events, as it does for a real finger. Main thread only.
#include <QList>
#include <QPointF>

class QWidget;

namespace synthetic_pointer {

void press(QWidget* window, QPointF at);
void move(QWidget* window, QPointF to);
void release(QWidget* window, QPointF at);
// Press at `from`, `steps` moves along the line to `to`, release there.
void drag(QWidget* window, QPointF from, QPointF to, int steps = 4);
void tap(QWidget* window, QPointF at);

void touch_press(QWidget* window, QPointF at);
// The relative motion is the step from the last touch position.
void touch_move(QWidget* window, QPointF to);
void touch_release(QWidget* window, QPointF at);

// Several fingers at once, finger i at points[i], all in the same phase.
void touches_press(QWidget* window, const QList<QPointF>& points);
void touches_move(QWidget* window, const QList<QPointF>& points);
void touches_release(QWidget* window, const QList<QPointF>& points);

// One wheel notch at the point, up (away from the user) or down; it goes to the widget under the
// point and on up its parents until one accepts it, as a wheel from the platform does.
void wheel(QWidget* window, QPointF at, bool up);

} // namespace synthetic_pointer
