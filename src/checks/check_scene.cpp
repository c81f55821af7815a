#include "check_scene.h"

#include "console.h"
#include "frame_loop.h"

#include <QCoreApplication>
#include <QImage>
#include <QTimer>

CheckScene::CheckScene(QWidget* parent) : QWidget(parent) {
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &CheckScene::_on_frame);
}

void CheckScene::run_stepped() {
    FrameLoop& loop = FrameLoop::instance();
    if (loop.mode() != FrameLoop::Mode::Real) return;
    loop.start_stepped();
    // A zero timer fires on every pass of the event loop, also inside a step's own event pass:
    // the flag keeps steps from nesting.
    auto* pump = new QTimer(this);
    connect(pump, &QTimer::timeout, this, [this] {
        if (_stepping || _done) return;
        _stepping = true;
        FrameLoop::instance().step();
        _stepping = false;
    });
    pump->start(0);
}

void CheckScene::_on_frame() {
    if (_done) return;
    check_frame(++_frame);
}

void CheckScene::finish(int code) {
    if (_done) return;
    _done = true;
    emit finished(code);
    QCoreApplication::exit(code);
}

bool CheckScene::save_picture(const QString& path) {
    QWidget* w = window();
    const QImage picture = w->grab().toImage();
    if (picture.isNull() || !picture.save(path, "PNG")) {
        console_warning("Bildschirmfoto nicht gespeichert: " + path);
        return false;
    }
    return true;
}
