/*
 * Counts waiting frames down, then steps the run.
 */
#include "picture_run.h"

#include "frame_loop.h"
#include "offline_run.h"

PictureRun::PictureRun(QWidget* parent) : QWidget(parent) {
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &PictureRun::_frame);
}

void PictureRun::_frame() {
    if (_over) return;
    if (_wait > 0) {
        --_wait;
        return;
    }
    _next();
}

void PictureRun::_end(int code) {
    // Set before the signal, so a frame arriving during its handlers takes no further step.
    _over = true;
    emit finished(code);
    offline_run::exit_program(code);
}
