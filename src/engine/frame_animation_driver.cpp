#include "frame_animation_driver.h"

#include "frame_loop.h"

#include <cmath>

FrameAnimationDriver::FrameAnimationDriver(QObject* parent) : QAnimationDriver(parent) {}

qint64 FrameAnimationDriver::elapsed() const {
    return qint64(std::llround((FrameLoop::instance().time() - _start_time) * 1000.0));
}

void FrameAnimationDriver::start() {
    _start_time = FrameLoop::instance().time();
    QAnimationDriver::start();
}

void FrameAnimationDriver::frame_advanced() {
    // Advancing while idle would pile up time and make the next animation jump to its end.
    if (isRunning()) advance();
}
