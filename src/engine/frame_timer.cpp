/*
 * Counts time by summing the frame loop's deltas, so timers and the awaitable waits follow stepped
 * frames as they do real ones.
 */
#include "frame_timer.h"

#include "frame_loop.h"

#include <qcorosignal.h>

FrameTimer::FrameTimer(QObject* parent) : QObject(parent) {}

void FrameTimer::start(double seconds) {
    _interval = seconds;
    _elapsed = 0;
    _active = true;
    // Restarting keeps the one connection; a second would count every frame twice.
    if (!_connection)
        _connection = connect(&FrameLoop::instance(), &FrameLoop::frame, this, &FrameTimer::on_frame);
}

void FrameTimer::stop() {
    _active = false;
    disconnect(_connection);
    _connection = {};
}

void FrameTimer::on_frame(double delta) {
    _elapsed += delta;
    // A small tolerance keeps a timer of N frames' length from slipping to frame N+1 through
    // rounding of the summed deltas.
    if (_elapsed + 1e-9 < _interval) return;
    if (_single_shot) {
        // Stops before emitting, so a slot may start the timer again.
        stop();
    } else {
        // Carries the overshoot over: 0.11 s at an interval of 0.1 leaves 0.01. At most one
        // timeout comes per frame.
        _elapsed -= _interval;
        if (_interval <= 0) _elapsed = 0;
    }
    emit timeout();
}

void FrameTimer::single_shot(double seconds, QObject* context, std::function<void()> fn) {
    // As a child of `context` the timer dies with it, and `fn` then never runs.
    auto* timer = new FrameTimer(context);
    timer->set_single_shot(true);
    connect(timer, &FrameTimer::timeout, timer, [timer, fn = std::move(fn)] {
        fn();
        timer->deleteLater();
    });
    timer->start(seconds);
}

QCoro::Task<> wait_seconds(double seconds) {
    FrameTimer timer;
    timer.set_single_shot(true);
    timer.start(seconds);
    co_await qCoro(&timer, &FrameTimer::timeout);
}

QCoro::Task<> next_frame() { co_await qCoro(&FrameLoop::instance(), &FrameLoop::frame); }
