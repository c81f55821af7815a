#pragma once
// The frame-driven run of a picture renderer: after the frames it was told to wait, each frame
// calls `_next`; `_end` stops the run once with a status (the signal, then the program's exit).
// Main thread.
#include <QWidget>

class PictureRun : public QWidget {
    Q_OBJECT
public:
    explicit PictureRun(QWidget* parent = nullptr);

signals:
    // The run is over with this status.
    void finished(int code);

protected:
    // One step of the run.
    virtual void _next() = 0;
    void _wait_frames(int frames) { _wait = frames; }
    void _end(int code);

private:
    void _frame();

    int _wait = 0;
    bool _over = false;
};
