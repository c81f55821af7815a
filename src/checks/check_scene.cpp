#include "check_scene.h"

#include "console.h"
#include "frame_loop.h"

#include <QCoreApplication>
#include <QImage>

CheckScene::CheckScene(QWidget* parent) : QWidget(parent) {
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &CheckScene::_on_frame);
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
