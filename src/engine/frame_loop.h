#pragma once
// The one frame loop of the program and its frame clock.
//
// Created on first use, lives until the program ends; main thread only. Real mode ticks at the
// display rate on a precise timer; stepped mode (tests and frame-numbered check scenes) runs
// frames of a fixed delta as fast as `step` is called, counting frames from 1. Every step
// processes posted events and deferred deletes and advances Qt's animations, which follow the
// frame clock through FrameAnimationDriver.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

class FrameAnimationDriver;

class FrameLoop : public QObject {
    Q_OBJECT
public:
    enum class Mode { Idle, Real, Stepped };

    static FrameLoop& instance();

    // Real mode at `rate_hz` frames a second; 0 takes the primary screen's refresh rate.
    void start_real(double rate_hz = 0);
    // Stepped mode: each frame advances the clock by exactly `delta` seconds; coming from real
    // mode the frames count from 1 again.
    void start_stepped(double delta = 1.0 / 60.0);
    // Stepped mode that runs itself: one frame of `delta` each turn of the event loop, as fast as
    // the frames allow (check runs that end by themselves).
    void start_free_stepped(double delta = 1.0 / 60.0);
    void stop();

    Mode mode() const { return _mode; }
    bool stepped() const { return _mode == Mode::Stepped; }
    // Number of the frame being run or last run; the first frame is 1.
    qint64 frame_number() const { return _frame; }
    // Seconds of frame time since the loop started.
    double time() const { return _time; }
    double delta() const { return _delta; }

    // Stepped mode only: runs `frames` frames.
    void step(int frames = 1);
    // Stepped mode only: runs frames until `done` holds (checked before each frame) or
    // `max_frames` have run; returns whether `done` held.
    bool step_until(const std::function<bool()>& done, int max_frames);

signals:
    // Emitted once per frame with the frame's delta in seconds.
    void frame(double delta);

private:
    FrameLoop();
    void run_frame(double delta);
    void pump_events();

    Mode _mode = Mode::Idle;
    qint64 _frame = 0;
    double _time = 0;
    double _delta = 1.0 / 60.0;
    QTimer _timer;
    QElapsedTimer _wall;
    qint64 _last_wall_ns = 0;
    FrameAnimationDriver* _driver = nullptr;
};
