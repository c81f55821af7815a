/*
 * Tracks touches by id and turns their movement into changes of a camera the caller passes in.
 * Drags build up a fling speed, which glide spends frame by frame after the last finger lifts. A
 * new press stops it.
 */
#include "base_gestures.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

void BaseGestures::press(int id, QPointF at) {
    _fling = {};
    _touches.insert(id, at);
    if (_touches.size() == 2) _pinch = QLineF(_touches.first(), _touches.last()).length();
}

void BaseGestures::release(int id) {
    _touches.remove(id);
    // Forgetting the distance makes the next two-finger drag only measure, so the zoom doesn't
    // jump when the pair of fingers changes.
    _pinch = 0;
}

bool BaseGestures::drag(int id, QPointF at, double frame_delta, base_rules::Camera& camera) {
    if (!_touches.contains(id)) return false;
    const QPointF relative = at - _touches[id];
    _touches[id] = at;
    if (_touches.size() == 2) {
        const QPointF a = _touches.first(), b = _touches.last();
        const double distance = QLineF(a, b).length();
        bool changed = false;
        if (_pinch > PINCH_MIN * _px)
            changed = base_rules::apply_zoom(camera, camera.zoom * (distance / _pinch), (a + b) / 2.0);
        _pinch = distance;
        return changed;
    }
    if (_touches.size() != 1) return false;
    camera.offset += relative;
    const double dt = std::max(frame_delta, 0.004);
    // Moves halfway to the latest speed, which smooths jitter: from rest, 10 pixels in 0.016
    // seconds give 312.5, not 625.
    _fling += (relative / dt - _fling) * 0.5;
    base_rules::clamp(camera);
    return true;
}

bool BaseGestures::gliding() const {
    return _touches.isEmpty() && std::hypot(_fling.x(), _fling.y()) > FLING_MIN * _px;
}

bool BaseGestures::glide(double frame_delta, base_rules::Camera& camera) {
    if (!gliding()) return false;
    camera.offset += _fling * frame_delta;
    // Exponential decay slows the fling equally at different frame rates.
    _fling *= std::exp(-FLING_DECAY * frame_delta);
    base_rules::clamp(camera);
    return true;
}
