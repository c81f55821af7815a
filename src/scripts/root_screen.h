#pragma once
// The root screen "Main": at start it either hands the window to a check scene named by `--scene=`
// or boots the game behind the loading overlay (pictures, game catalogue, stored session, event
// stream). Afterwards it holds exactly one screen, the login or the game screen, freeing the one
// before; it shows the toasts that `notice` of the client state asks for, keeps the screen clear
// of the display's unsafe edges and answers the back request (Escape, the Back key).
//
// Made by main inside the main window; lives as long as the program (or until a check scene
// replaces it). The singletons exist before it. Main thread only; the boot, the screenshot watcher,
// the overlay's hiding and each toast run as coroutines on the frame clock.
#include "root_rules.h"
#include "view_contract.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

class LoadingOverlay;
class LoginScreen;
class QVBoxLayout;
class ToastLayer;

class RootScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* LOGIN_SCREEN = "scripts/login_screen";
    static constexpr const char* GAME_SCREEN = "scripts/game_screen";
    static constexpr double OVERLAY_FADE = 0.3;
    static constexpr double OVERLAY_LONGEST = 15.0;

    explicit RootScreen(QWidget* parent = nullptr);
    ~RootScreen() override;

    // Runs the start: a check scene, or the screenshot watcher and the boot.
    void start();

    Screen* current_screen() const { return _screen; }
    LoadingOverlay* loading_overlay() const;
    ToastLayer* toast_layer() const;

    void show_login(const QString& message = {});
    void show_game();
    void show_toast(const QString& text, const QColor& colour);
    // The platform's back request.
    void back_request();

    void show_overlay();
    void set_progress(double value, const QString& label = {});
    // Forgets the overlay at once; it fades after its minimum show time.
    void hide_overlay();

signals:
    // Right before the program is asked to quit with `code` as its exit status (second back
    // press: success; screenshot: success when it was saved).
    void quitting(int code);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool _start_scene();
    void _change_scene(const QString& path);
    QCoro::Task<> _boot();
    QCoro::Task<> _preload_pictures(double from, double to);
    QCoro::Task<> _watch_screenshot(QString path);
    QCoro::Task<> _fade_overlay(QPointer<LoadingOverlay> overlay, double wait);
    void _swap(Screen* screen);
    void _apply_safe_area();
    void _boot_line(const QString& what);
    void _quit(int code);

    QWidget* _safe_area = nullptr;
    QVBoxLayout* _safe_layout = nullptr;
    QPointer<Screen> _screen;
    QPointer<ToastLayer> _toasts;
    QPointer<LoadingOverlay> _overlay;        // the overlay being shown, forgotten when it hides
    QPointer<LoadingOverlay> _fading_overlay; // still on screen while it fades
    double _overlay_shown_at = 0;
    root_rules::BackPress _back;
    bool _started = false;
};
