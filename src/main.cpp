#include "console.h"
#include "credential_store.h"
#include "engine.h"
#include "frame_timer.h"
#include "gl_context.h"
#include "user_args.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace {
QCoro::Task<> save_shot(QPointer<QWidget> window, QString path) {
    co_await wait_seconds(0.5);
    if (!window) co_return;
    const QImage picture = window->grab().toImage();
    if (picture.save(path, "PNG"))
        console_line(QString("SHOT %1 %2x%3").arg(path).arg(picture.width()).arg(picture.height()));
    QApplication::quit();
}
} // namespace

int main(int argc, char** argv) {
    engine_prepare();
    QApplication app(argc, argv);
    engine_start(false);
    CredentialStore::set_current(std::make_unique<KeychainCredentialStore>());

    QWidget window;
    window.setWindowTitle("Orbanel");
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x0a, 0x0f, 0x1a));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(520, 900);
    window.show();

    if (auto shot = UserArgs::last_value("--shot=")) save_shot(&window, *shot);
    const int code = app.exec();
    GlContext::shutdown();
    return code;
}
