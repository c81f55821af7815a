/*
 * Moves the frame loop by hand, so a test decides how much frame time passes, and sends standard
 * error into a temporary file that can be read back. The step helpers rely on run_orbanel_test
 * having put the loop into stepped mode. Nested captures must end in reverse order, because each
 * restores the descriptor it found.
 */
#include "test_support.h"

#include "credential_store.h"
#include "engine.h"
#include "frame_loop.h"
#include "gl_context.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

int run_orbanel_test(int argc, char** argv, QObject* test, const std::function<void()>& setup) {
    engine_prepare();
    QApplication app(argc, argv);
    FrameLoop::instance().start_stepped(1.0 / 60.0);
    CredentialStore::set_current(std::make_unique<MemoryCredentialStore>());
    if (setup) setup();
    const int code = QTest::qExec(test, argc, argv);
    GlContext::shutdown();
    return code;
}

bool step_until_done(const std::function<bool()>& done, int timeout_ms) {
    QElapsedTimer wall;
    wall.start();
    while (!done()) {
        if (wall.elapsed() > timeout_ms) return false;
        FrameLoop::instance().step();
        QThread::yieldCurrentThread();
    }
    return true;
}

void step_seconds(double seconds) {
    // Rounds to whole frames at 60 per second: 0.5 gives 30 steps, while 0.001 rounds to 0 and is
    // raised to 1.
    FrameLoop::instance().step(std::max(1, int(std::lround(seconds * 60))));
}

StderrCapture::StderrCapture() {
    std::fflush(stderr);
    _file.open();
    _saved = dup(STDERR_FILENO);
    dup2(_file.handle(), STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
    std::fflush(stderr);
    dup2(_saved, STDERR_FILENO);
    close(_saved);
}

QString StderrCapture::text() const {
    std::fflush(stderr);
    QFile file(_file.fileName());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
