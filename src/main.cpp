// The program: brings up the platform layer and the four singletons, then the main window with the
// root screen "Main" inside it.
#include "api.h"
#include "credential_store.h"
#include "engine.h"
#include "game_state.h"
#include "gesture_taming.h"
#include "gl_context.h"
#include "pace.h"
#include "root_rules.h"
#include "root_screen.h"
#include "ui.h"

#include <QApplication>
#include <QJsonObject>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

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
    CredentialStore::set_current(std::make_unique<KeychainCredentialStore>());

    Api::create();
    GameState& state = GameState::create();
    UI& ui = UI::create();
    GestureTaming::install();
    ui.set_system_count_source([]() -> std::optional<double> {
        const QJsonValue systems = Api::instance().gamedata.value("universe").toObject().value("systems");
        if (!systems.isDouble()) return std::nullopt;
        return systems.toDouble();
    });
    Pace::create();
    QObject::connect(&state, &GameState::sfx_requested, &ui, [&ui](const QString& key) { ui.play_sfx(key); });

    auto* window = new QWidget;
    window->setWindowTitle("Orbanel");
    place_first_window(window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* root = new RootScreen(window);
    layout->addWidget(root);
    ui.set_root_window(window);
    window->show();
    start(root);

    const int code = app.exec();
    delete window;
    delete &Pace::instance();
    delete &UI::instance();
    delete &GameState::instance();
    delete &Api::instance();
    GlContext::shutdown();
    return code;
}
