/*
 * Takes the program from start to a usable screen and then switches between login and game.
 * start() leads either to a check scene or to _boot(), which moves the overlay's progress along
 * while pictures, catalogue and session load, and ends in show_game() or show_login(); both put
 * their screen in place through _swap(). The coroutines can outlive the widget, so those that use
 * its members hold a QPointer to it and test it after waiting. Toasts and overlays sit in the
 * window's overlay layer, and _apply_safe_area() brings their margins and the screen's into line
 * whenever one of them changes.
 */
#include "root_screen.h"

#include "api.h"
#include "class_registry.h"
#include "console.h"
#include "engine.h"
#include "frame_loop.h"
#include "frame_timer.h"
#include "game_state.h"
#include "loading_overlay.h"
#include "login_screen.h"
#include "overlay_layer.h"
#include "resources.h"
#include "toast_layer.h"
#include "ui.h"
#include "user_args.h"
#include "view_registry.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <cstdlib>

namespace {
const QStringList SURFACES = {"class_m", "ice", "volcanic"};
const QStringList LIVE_SHEETS = {"shipyard",    "robotics_factory", "industrial_complex",
                                 "solar_plant", "deuterium_synth",  "crystal_mine"};

// Requires a registered root class as well as the file, so a scene that could not be built is
// already turned down while the options are read and a later `--scene=` gets its chance.
bool scene_startable(const QString& path) {
    return Resources::exists(path) && ClassRegistry::has(SceneFiles::root_class(path));
}
} // namespace

RootScreen::RootScreen(QWidget* parent) : QWidget(parent) {
    setObjectName("Main");
    _safe_area = new QWidget(this);
    _safe_layout = new QVBoxLayout(_safe_area);
    _safe_layout->setContentsMargins(0, 0, 0, 0);
    _safe_layout->setSpacing(0);
    connect(&UI::instance(), &UI::units_changed, this, &RootScreen::_apply_safe_area);
}

// These widgets were handed to the overlay layer, so they do not go with this widget's own
// children. The QPointers are null for those already gone, and deleting null does nothing.
RootScreen::~RootScreen() {
    delete _toasts.data();
    delete _overlay.data();
    delete _fading_overlay.data();
}

// Null as soon as hide_overlay() has been called, even though the overlay is still fading on
// screen.
LoadingOverlay* RootScreen::loading_overlay() const { return _overlay; }

ToastLayer* RootScreen::toast_layer() const { return _toasts; }

// A second call returns at once; it would otherwise connect the signals twice and boot again. With
// a check scene the function ends before toasts, key filter and boot are set up, since this widget
// is about to be replaced. The toast layer is made before the signals are connected because
// show_toast() drops texts without it.
void RootScreen::start() {
    if (_started) return;
    _started = true;
    if (_start_scene()) return;
    if (auto shot = UserArgs::first_value("--shot=")) _watch_screenshot(*shot);

    window()->installEventFilter(this);
    _toasts = new ToastLayer;
    OverlayLayer::of(this)->add(_toasts, ToastLayer::Z);
    _apply_safe_area();

    connect(&Api::instance(), &Api::logged_out, this, [this] { show_login(); });
    connect(&GameState::instance(), &GameState::notice, this, &RootScreen::show_toast);
    _boot();
}

bool RootScreen::_start_scene() {
    const root_rules::SceneChoice choice = root_rules::choose_scene(UserArgs::all(), scene_startable);
    for (const QString& path : choice.rejected) console_warning("Prüfszene nicht gefunden: " + path);
    if (choice.path.isEmpty()) return false;
    const QString path = choice.path;
    // Queued, so that the replacement and the hiding of this widget happen in a later turn of the
    // event loop, after start() has returned to its caller.
    QMetaObject::invokeMethod(this, [this, path] { _change_scene(path); }, Qt::QueuedConnection);
    return true;
}

// Puts the scene where this widget was: in the same layout slot, at the same geometry in a host
// without a layout, or merely at the same size without a host. If the scene cannot be built, this
// widget stays.
void RootScreen::_change_scene(const QString& path) {
    QWidget* scene = SceneFiles::instantiate(path);
    if (!scene) return;
    QWidget* host = parentWidget();
    if (host && host->layout()) {
        delete host->layout()->replaceWidget(this, scene); // the old item is ours to free
    } else if (host) {
        scene->setParent(host);
        scene->setGeometry(geometry());
    } else {
        scene->resize(size());
    }
    scene->show();
    hide();
    deleteLater();
}

// `what` must contain %1, which receives the uptime in milliseconds.
void RootScreen::_boot_line(const QString& what) {
    console_line(QString(what).arg(engine_uptime_ms()));
}

QCoro::Task<> RootScreen::_boot() {
    QPointer<RootScreen> self(this);
    Api& api = Api::instance();
    _boot_line("BOOT engine bereit nach %1 ms");
    show_overlay();
    co_await _preload_pictures(0.05, 0.55);
    if (!self) co_return;
    _boot_line("BOOT Grafiken vorgeladen bei %1 ms");

    set_progress(0.62, "Verbinde mit Server …");
    const bool catalogue = co_await api.load_gamedata();
    if (!self) co_return;
    _boot_line("BOOT Spieldaten bei %1 ms");
    // Without the catalogue the stored session is not tried; the login screen appears with the
    // reason.
    if (!catalogue) {
        hide_overlay();
        show_login("Server nicht erreichbar — Adresse prüfen");
        co_return;
    }
    set_progress(0.8, "Spieldaten geladen …");

    if (api.has_session()) {
        const RequestResult me = co_await api.get_json("/api/me");
        if (!self) co_return;
        _boot_line("BOOT /api/me bei %1 ms");
        if (me.ok) {
            GameState& state = GameState::instance();
            // The player's data are applied before the socket is opened and before the game screen
            // is created.
            state.apply_me(me.data.toObject());
            api.open_socket();
            set_progress(0.92, "Kolonie laden …");
            // The game screen is built behind the overlay, which goes away with the first game
            // state. The connection is made before show_game(), so an update during the screen's
            // creation is not missed, and it fires once, so later updates do not touch the
            // overlay.
            connect(
                &state, &GameState::state_updated, this,
                [this] {
                    _boot_line("BOOT erster Spielstand bei %1 ms");
                    set_progress(1.0);
                    hide_overlay();
                },
                Qt::SingleShotConnection);
            // Upper limit of 15 s should no game state arrive. If the overlay has been hidden by
            // then, hide_overlay() finds none and returns.
            FrameTimer::single_shot(OVERLAY_LONGEST, this, [this] { hide_overlay(); });
            show_game();
            // Only requested, not awaited: the boot ends here while these pictures load in the
            // background.
            for (const QString& s : SURFACES) Resources::request_image("assets/game/backgrounds/surface_" + s + "_world.png");
            for (const QString& b : LIVE_SHEETS) Resources::request_image("assets/game/fx/fx_bld_" + b + "_live.png");
            co_return;
        }
        // The token is dropped before the login screen appears, so the session that /api/me did
        // not confirm is not kept in the Api object.
        api.token.clear();
    }
    hide_overlay();
    show_login();
}

// Requests all pictures at once, then looks through the outstanding ones once per frame. Progress
// counts pictures that are no longer loading, whether they succeeded or not, so a broken file
// cannot hold up the boot.
QCoro::Task<> RootScreen::_preload_pictures(double from, double to) {
    QPointer<RootScreen> self(this);
    QStringList outstanding = root_rules::preload_paths(Resources::list("assets/game/buildings"),
                                                        Resources::list("assets/game/map"),
                                                        Resources::list("assets/game/resources"));
    const int total = int(outstanding.size());
    set_progress(from, "Lade Grafiken …");
    if (total == 0) co_return;
    for (const QString& path : outstanding) Resources::request_image(path);
    // -1 differs from every possible count, so the first pass shows the label even with 0 done;
    // after that the label is set only when the count changes.
    int shown = -1;
    while (true) {
        outstanding.removeIf([](const QString& path) {
            if (Resources::status(path) == Resources::LoadStatus::Loading) return false;
            Resources::take(path);
            return true;
        });
        const int done = total - int(outstanding.size());
        if (done != shown) {
            shown = done;
            set_progress(root_rules::preload_progress(from, to, done, total),
                         QString("Lade Grafiken … %1/%2").arg(done).arg(total));
        }
        if (outstanding.isEmpty()) co_return;
        co_await next_frame();
        if (!self) co_return;
    }
}

void RootScreen::show_overlay() {
    if (_overlay) return;
    const QString picture = root_rules::launch_picture(QSizeF(window()->size()), Resources::exists);
    _overlay = new LoadingOverlay(picture);
    OverlayLayer::of(this)->add(_overlay, LoadingOverlay::Z);
    // Taken from the same frame clock that hide_overlay() reads, since overlay_wait() subtracts
    // one from the other.
    _overlay_shown_at = FrameLoop::instance().time();
    _apply_safe_area();
}

void RootScreen::set_progress(double value, const QString& label) {
    if (_overlay) _overlay->set_progress(value, label);
}

// `_overlay` is cleared before the fade starts, so later set_progress() calls have no effect and
// show_overlay() may make a new one. `_fading_overlay` keeps the old one known to the screenshot
// watcher and the destructor.
void RootScreen::hide_overlay() {
    if (!_overlay) return;
    QPointer<LoadingOverlay> overlay = _overlay;
    _overlay = nullptr;
    _fading_overlay = overlay;
    _fade_overlay(overlay, root_rules::overlay_wait(_overlay_shown_at, FrameLoop::instance().time()));
}

// Works on the overlay alone and uses no member of the root screen, so it guards only the
// overlay's pointer. The animation is the overlay's child and ends with it if the overlay is
// destroyed early.
QCoro::Task<> RootScreen::_fade_overlay(QPointer<LoadingOverlay> overlay, double wait) {
    if (wait > 0) co_await wait_seconds(wait);
    if (!overlay) co_return;
    overlay->begin_fade();
    auto* tween = new QPropertyAnimation(overlay, "fade", overlay);
    tween->setStartValue(1.0);
    tween->setEndValue(0.0);
    tween->setDuration(int(OVERLAY_FADE * 1000));
    tween->start(QAbstractAnimation::DeleteWhenStopped);
    co_await wait_seconds(OVERLAY_FADE);
    if (overlay) overlay->deleteLater();
}

// If the registry yields no login screen, the present one stays. The message is set after _swap(),
// when the login is already in place.
void RootScreen::show_login(const QString& message) {
    auto* login = ViewRegistry::create<LoginScreen>(LOGIN_SCREEN);
    if (!login) return;
    connect(login, &LoginScreen::logged_in, this, &RootScreen::show_game, Qt::UniqueConnection);
    _swap(login);
    if (!message.isEmpty()) login->show_error(message);
}

void RootScreen::show_game() {
    UI::instance().start_ambient();
    if (auto* game = ViewRegistry::create<Screen>(GAME_SCREEN)) _swap(game);
}

// Frees the old screen with deleteLater() because the swap may run inside one of its own signals,
// as with the login's `logged_in`. It is hidden and taken out of the layout at once, so the two
// screens never share the space until then.
void RootScreen::_swap(Screen* screen) {
    if (_screen) {
        _safe_layout->removeWidget(_screen);
        _screen->hide();
        _screen->deleteLater();
    }
    _screen = screen;
    _safe_layout->addWidget(screen);
    screen->show();
    // The new screen may differ from the old one in full_bleed(), which decides who keeps clear of
    // the edges.
    _apply_safe_area();
    if (_toasts) _toasts->raise();
}

// A full-bleed screen gets the whole area and the toasts take up the insets instead: with a top
// inset of 40 their top margin is 48. Other screens are inset left, top and right; the bottom
// stays 0 in both cases.
void RootScreen::_apply_safe_area() {
    UI& ui = UI::instance();
    const layout_units::Insets in = ui.safe_insets();
    const bool bleed = _screen && _screen->full_bleed();
    if (bleed) {
        ui.set_margins(_safe_layout, 0, 0, 0, 0);
        if (_toasts) _toasts->set_margins(8 + in.top, 12 + in.left, 12 + in.right);
    } else {
        ui.set_margins(_safe_layout, in.left, in.top, in.right, 0);
        if (_toasts) _toasts->set_margins(8, 12, 12);
    }
    if (_overlay) {
        // Read back from the layout, so the overlay gets the margins as ui.set_margins() left them
        // there.
        const QMargins m = _safe_layout->contentsMargins();
        _overlay->set_safe_margins(QMarginsF(m.left(), m.top(), m.right(), 0));
    }
}

void RootScreen::show_toast(const QString& text, const QColor& colour) {
    if (!_toasts) return;
    if (colour == UI::DANGER) UI::instance().play_sfx("ui_error");
    _toasts->add(text, colour);
}

// The current screen is asked first. A press it handles does not reach BackPress, so it neither
// shows the hint nor counts towards quitting.
void RootScreen::back_request() {
    if (_screen && _screen->go_back()) return;
    if (_back.press(FrameLoop::instance().time()) == root_rules::BackPress::Outcome::Quit) {
        _quit(EXIT_SUCCESS);
        return;
    }
    show_toast("Zum Beenden noch einmal Zurück drücken", UI::TEXT_DIM);
}

// `path` is taken by value because the coroutine runs on after the caller's string is gone. The
// picture waits for a screen with no overlay shown or fading, and only then does the
// `--shot-nach=` delay begin.
QCoro::Task<> RootScreen::_watch_screenshot(QString path) {
    QPointer<RootScreen> self(this);
    co_await wait_seconds(1.0);
    while (self && (!_screen || _overlay || _fading_overlay)) co_await next_frame();
    if (!self) co_return;
    co_await wait_seconds(root_rules::shot_delay(UserArgs::first_value("--shot-nach=")));
    // Three frames, each with a repaint requested, pass before the window is grabbed.
    for (int i = 0; i < 3 && self; ++i) {
        window()->update();
        co_await next_frame();
    }
    if (!self) co_return;
    const QImage picture = window()->grab().toImage();
    if (!picture.save(path, "PNG")) {
        console_warning("Bildschirmfoto nicht gespeichert: " + path);
        _quit(EXIT_FAILURE);
        co_return;
    }
    console_line(QString("SHOT %1 %2x%3 leiste=%4")
                     .arg(path)
                     .arg(picture.width())
                     .arg(picture.height())
                     .arg(UI::instance().bar_side()));
    _quit(EXIT_SUCCESS);
}

// The signal goes out first, while the event loop still runs; exit() only asks the loop to end and
// returns to the caller.
void RootScreen::_quit(int code) {
    emit quitting(code);
    QCoreApplication::exit(code);
}

// `_safe_area` is in no layout of this widget, so its geometry has to follow the size by hand.
void RootScreen::resizeEvent(QResizeEvent*) {
    _safe_area->setGeometry(rect());
    _apply_safe_area();
}

void RootScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), UI::BG);
}

// Installed on the window, so it sees key presses that the focused child did not accept. Returning
// true ends the handling of Escape and Back here; other events pass on.
bool RootScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Back) {
            back_request();
            return true;
        }
    }
    return false;
}
