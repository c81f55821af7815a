#include "base_test_support.h"

#include "base_view.h"
#include "frame_loop.h"

#include <QDateTime>
#include <QJsonDocument>

QString iso(double t) {
    return QDateTime::fromSecsSinceEpoch(qint64(t), Qt::UTC).toString(Qt::ISODate);
}

QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

std::unique_ptr<QWidget> make_base_window(QSize size, BaseView** view) {
    std::unique_ptr<QWidget> window(make_window(size));
    *view = new BaseView(window.get());
    (*view)->setGeometry(window->rect());
    (*view)->show();
    FrameLoop::instance().step(2);
    return window;
}
