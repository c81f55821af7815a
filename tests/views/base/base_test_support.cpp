/*
 * Builds what the base view tests share: times and JSON for their states, a bare window around a
 * base view, and the full path from a root screen to the base view of an entered game.
 */
#include "base_test_support.h"

#include "api.h"
#include "base_view.h"
#include "frame_loop.h"
#include "game_screen.h"
#include "game_state.h"
#include "mouse_finger.h"
#include "register_views.h"
#include "ui.h"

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

BaseView* enter_base(QWidget* window, const QString& host, const QString& user) {
    GameScreen* game = register_and_enter(start_root(window), host, user);
    // The result is also null when the place view is of another type, so one pointer check covers
    // both failures.
    return game ? qobject_cast<BaseView*>(game->place_view("base")) : nullptr;
}

std::function<void()> base_test_setup(bool mouse_finger) {
    // The flag is captured by value because the returned function runs after this call has ended.
    return [mouse_finger] {
        register_views();
        Api::create();
        GameState::create();
        UI::create();
        if (mouse_finger) MouseFinger::install();
    };
}
