#pragma once
// Timers and waits on the frame clock (never on wall time).
//
// A FrameTimer is owned by its parent like any QObject and listens to the frame loop only while
// running. The waits are coroutines: after `co_await`, a view must check its QPointer before
// touching itself.
#include <QObject>
#include <QPointer>
#include <qcorotask.h>

class FrameTimer : public QObject {
    Q_OBJECT
public:
    explicit FrameTimer(QObject* parent = nullptr);

    void start(double seconds);
    void stop();
    bool active() const { return _active; }
    void set_single_shot(bool single) { _single_shot = single; }
    bool single_shot() const { return _single_shot; }
    double interval() const { return _interval; }
    double remaining() const { return _active ? _interval - _elapsed : 0; }

    // Calls `fn` once after `seconds` of frame time, unless `context` is gone by then.
    static void single_shot(double seconds, QObject* context, std::function<void()> fn);

signals:
    void timeout();

private:
    void on_frame(double delta);

    double _interval = 0;
    double _elapsed = 0;
    bool _active = false;
    bool _single_shot = false;
    QMetaObject::Connection _connection;
};

// Resumes after `seconds` of frame time.
QCoro::Task<> wait_seconds(double seconds);
// Resumes on the next frame.
QCoro::Task<> next_frame();
