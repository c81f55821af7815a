#pragma once
// The base picture's touch gestures as a plain state machine over a camera: one finger pans and
// sets the fling, two fingers pinch about their midpoint, no finger glides the fling out.
// Positions are scene pixels; `px` is the size of one canvas unit in them (the fling threshold of
// 15 units a second and the pinch start of 4 units scale with it). Any thread; one owner.
#include "base_rules.h"

#include <QMap>
#include <QPointF>

class BaseGestures {
public:
    static constexpr double FLING_MIN = 15.0;
    static constexpr double PINCH_MIN = 4.0;
    static constexpr double FLING_DECAY = 4.5;

    void set_unit(double px) { _px = px; }
    // Each returns whether the camera changed.
    void press(int id, QPointF at);
    void release(int id);
    bool drag(int id, QPointF at, double frame_delta, base_rules::Camera& camera);
    bool glide(double frame_delta, base_rules::Camera& camera);

    int fingers() const { return int(_touches.size()); }
    QPointF fling() const { return _fling; }
    double pinch_distance() const { return _pinch; }
    bool gliding() const;

private:
    QMap<int, QPointF> _touches;
    double _pinch = 0;
    QPointF _fling;
    double _px = 1.0;
};
