/*
 * Starts the uptime clock and sets process-wide names before the application object exists, then
 * starts the frame loop once it does.
 */
#include "engine.h"

#include "frame_loop.h"
#include "user_args.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
QElapsedTimer& uptime() {
    static QElapsedTimer timer;
    return timer;
}
} // namespace

void engine_prepare() {
    uptime().start();
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QCoreApplication::setApplicationName("orbanel");
    QCoreApplication::setOrganizationName(QString());
}

void engine_start(bool stepped) {
    UserArgs::set_from_application();
    if (stepped) FrameLoop::instance().start_stepped();
    else FrameLoop::instance().start_real();
}

// Reads 0 until engine_prepare has started the clock.
qint64 engine_uptime_ms() { return uptime().isValid() ? uptime().elapsed() : 0; }
