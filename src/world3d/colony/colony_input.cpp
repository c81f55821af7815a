/*
 * Turns touch, trackpad and wheel events into calls on the camera; the result tells the caller
 * whether the event was used. Touch points are sorted by state: presses and releases reach the
 * camera at once, while movements are gathered and handed over after the loop.
 */
#include "colony_input.h"

#include "colony_camera.h"

#include <QNativeGestureEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <vector>

bool handle_colony_input(ColonyCamera& camera, QEvent* event, double scale) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        const auto* touch = static_cast<QTouchEvent*>(event);
        std::vector<ColonyCamera::FingerMove> moves;
        for (const QEventPoint& point : touch->points()) {
            const QPointF pos = point.position() * scale;
            switch (point.state()) {
            case QEventPoint::Pressed:
                camera.touch_press(point.id(), pos);
                break;
            case QEventPoint::Released:
                camera.touch_release(point.id());
                break;
            case QEventPoint::Updated:
                moves.push_back({point.id(), pos, (point.position() - point.lastPosition()) * scale});
                break;
            default:
                break;
            }
        }
        // One call carries all fingers moved in this event, so a two-finger movement arrives as a
        // whole; the list is empty when nothing moved.
        camera.touch_drag(moves);
        // A cancel releases all points of the event, whatever their state, so no finger stays down
        // in the camera.
        if (event->type() == QEvent::TouchCancel)
            for (const QEventPoint& point : touch->points())
                camera.touch_release(point.id());
        return true;
    }
    case QEvent::NativeGesture: {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture reports a relative change: 0.1 becomes the factor 1.1.
            camera.magnify(1.0 + gesture->value());
            return true;
        }
        if (gesture->gestureType() == Qt::PanNativeGesture) {
            camera.pan_gesture(gesture->delta() * scale);
            return true;
        }
        return false;
    }
    case QEvent::Wheel: {
        const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // A purely horizontal scroll has no step to give and counts as unhandled.
        if (dy == 0) return false;
        camera.wheel(dy > 0);
        return true;
    }
    default:
        return false;
    }
}
