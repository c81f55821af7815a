#include "frame_loop.h"

#include "frame_animation_driver.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

FrameLoop& FrameLoop::instance() {
    static FrameLoop* loop = new FrameLoop(); // lives until the process ends
    return *loop;
}

FrameLoop::FrameLoop() {
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, [this] {
        if (_mode == Mode::Stepped) {
            run_frame(_delta);
            return;
        }
        const qint64 now = _wall.nsecsElapsed();
        const double delta = double(now - _last_wall_ns) / 1e9;
        _last_wall_ns = now;
        run_frame(delta);
    });
    _driver = new FrameAnimationDriver(this);
    _driver->install();
}

void FrameLoop::start_real(double rate_hz) {
    if (rate_hz <= 0) {
        rate_hz = 60;
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            if (QScreen* screen = app->primaryScreen(); screen && screen->refreshRate() > 1)
                rate_hz = screen->refreshRate();
    }
    _mode = Mode::Real;
    _wall.start();
    _last_wall_ns = 0;
    _timer.start(std::max(1, int(1000.0 / rate_hz)));
}

void FrameLoop::start_stepped(double delta) {
    _timer.stop();
    // Leaving real mode starts the count again: stepped frame times never depend on how many
    // real frames ran before.
    if (_mode == Mode::Real) _frame = 0;
    _mode = Mode::Stepped;
    _delta = delta;
}

void FrameLoop::start_free_stepped(double delta) {
    start_stepped(delta);
    _timer.start(0);
}

void FrameLoop::stop() {
    _timer.stop();
    _mode = Mode::Idle;
}

void FrameLoop::step(int frames) {
    Q_ASSERT(_mode == Mode::Stepped);
    for (int i = 0; i < frames; ++i) run_frame(_delta);
}

bool FrameLoop::step_until(const std::function<bool()>& done, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

void FrameLoop::pump_events() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void FrameLoop::run_frame(double delta) {
    // Animations started since the last frame register with the driver through posted events:
    // let them start at the time they were started, before the clock moves on.
    if (_mode == Mode::Stepped) pump_events();
    ++_frame;
    _delta = delta;
    // Stepped time is computed, not summed, so it stays exact over many frames.
    _time = _mode == Mode::Stepped ? double(_frame) * delta : _time + delta;
    emit frame(delta);
    if (_mode == Mode::Stepped) pump_events();
    _driver->frame_advanced();
}
