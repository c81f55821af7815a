// The program: brings up the platform layer and the four singletons, then the main window with the
// root screen "Main" inside it.
#include "api.h"
#include "credential_store.h"
#include "engine.h"
#include "gesture_taming.h"
#include "mouse_finger.h"
#include "gl_context.h"
#include "gl_probe_process.h"
#include "register_battle_checks.h"
#include "register_checks.h"
#include "register_galaxy_checks.h"
#include "register_views.h"
#include "root_rules.h"
#include "root_screen.h"
#include "services.h"
#include "ui.h"
#include "user_args.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

namespace {
// The session is restored (credential store, session file) before any screen exists.
QCoro::Task<> start(QPointer<RootScreen> root) {
    co_await Api::instance().restore_session();
    if (root) root->start();
}
// Room for the window manager's title bar and borders, which the available area still includes.
constexpr QSize WINDOW_FRAME_ROOM{16, 48};

// The design size, shrunk to fit the primary screen's free area (taskbars and docks excluded) and
// centred in it.
void place_first_window(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QSize size = root_rules::fit_first_window(
        root_rules::FIRST_WINDOW, area.isEmpty() ? QSize() : area.size() - WINDOW_FRAME_ROOM);
    window->resize(size);
    if (!area.isEmpty()) {
        const QRect frame(area.topLeft(), size + WINDOW_FRAME_ROOM);
        window->move(frame.translated(area.center() - frame.center()).topLeft());
    }
}
} // namespace

int main(int argc, char** argv) {
    engine_prepare();
    QApplication app(argc, argv);
    engine_start(false);
    // The 3D switch depends on the adapter only without --2d and --3d: a child process learns it
    // meanwhile, so a software renderer's driver is never loaded here for 3D that stays off.
    if (!UserArgs::has("--2d") && !UserArgs::has("--3d")) gl_probe_process::start();
    CredentialStore::set_current(std::make_unique<KeychainCredentialStore>());

    int code = 0;
    {
        Services services;
        GestureTaming::install();
        MouseFinger::install();
        register_views();
        register_checks();
        register_galaxy_checks();
        register_battle_checks();

        // The window and its screens go before the services they use.
        std::unique_ptr<QWidget> window(new QWidget);
        window->setWindowTitle("Orbanel");
        place_first_window(window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* root = new RootScreen(window.get());
        layout->addWidget(root);
        UI::instance().set_root_window(window.get());
        window->show();
        start(root);
        code = app.exec();
    }
    GlContext::shutdown();
    return code;
}
