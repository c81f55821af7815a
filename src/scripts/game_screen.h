#pragma once
// The game screen: the frame of all play. It owns the stage with the place views (base, galaxy),
// the top bar, the console with the research, shipyard, fleets and messages views, and the dock of
// tabs; lays them out for portrait and landscape, keeps the live stocks of the top bar, starts the
// first refresh of the client state, shows the events banner, announces unlocks and hosts the
// tutorial coach.
//
// Made by the root screen, which frees it on logout or the next swap; the singletons outlive it.
// Views come from the class registry by name ("scripts/views/base_view", ...); a view that is not
// registered leaves its place empty. Sheets it opens live at the window's root; it frees the one
// in its sheet slot when it goes. Main thread only; the start-up and the fetches are coroutines
// that stop when the screen is gone.
//
// The tutorial coach reads `_place`, `_console_id`, `_place_views`, `_dock`, `_bar_side` and
// `_hud_bottom` and calls `_console_beside`, `_dock_top` and `_switch_tab` by name.
#include "game_rules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QVariantAnimation>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <qcorotask.h>

class ConsolePanel;
class Dock;
class FrameTimer;
class KitButton;
class TopBar;

class GameScreen : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString _place READ place)
    Q_PROPERTY(QString _console_id READ console_id)
    Q_PROPERTY(QVariantMap _place_views READ place_views)
    Q_PROPERTY(QWidget* _dock READ dock)
    Q_PROPERTY(QString _bar_side READ bar_side)
    Q_PROPERTY(double _hud_bottom READ hud_bottom)
    Q_PROPERTY(QWidget* _account_sheet READ account_sheet WRITE set_account_sheet)
public:
    static constexpr int STAGE_Z = 0;
    static constexpr int DOCK_Z = 2800;
    static constexpr double EVENTS_INTERVAL = 300.0;
    static constexpr double SLIDE_IN = 0.34;
    static constexpr double SLIDE_OUT = 0.24;
    static constexpr double SNAP = 0.22;

    explicit GameScreen(QWidget* parent = nullptr);
    ~GameScreen() override;

    QString place() const { return _place; }
    QString console_id() const { return _console_id; }
    QVariantMap place_views() const;
    QWidget* place_view(const QString& id) const { return _place_views.value(id); }
    QWidget* dock() const;
    Dock* dock_panel() const { return _dock; }
    TopBar* top_bar() const { return _top_bar; }
    ConsolePanel* console() const { return _console; }
    QWidget* console_view() const { return _console_view; }
    QWidget* stage() const { return _stage; }
    QWidget* coach() const { return _coach; }
    QString bar_side() const { return _bar_side; }
    double hud_bottom() const { return _hud_bottom; }
    double console_detent() const { return _console_detent; }
    double console_progress() const { return _console_open; }
    QWidget* account_sheet() const { return _account_sheet; }
    void set_account_sheet(QWidget* sheet) { _account_sheet = sheet; }
    const QJsonArray& events() const { return _events; }
    // Whether the start-up has run up to the coach (the first refresh returned).
    bool started() const { return _started; }

    Q_INVOKABLE bool full_bleed() const { return true; }
    Q_INVOKABLE bool go_back();
    Q_INVOKABLE void _switch_tab(const QString& id);
    Q_INVOKABLE void _show_place(const QString& id);
    Q_INVOKABLE bool _console_beside() const;
    Q_INVOKABLE double _dock_top() const;
    Q_INVOKABLE void _open_console(const QString& id);
    Q_INVOKABLE void _close_console();
    Q_INVOKABLE void _focus_world(const QString& building);
    Q_INVOKABLE void _push_stage_frame();
    Q_INVOKABLE void _refresh_events();
    Q_INVOKABLE void _open_events();
    Q_INVOKABLE void _show_missed_unlocks();
    // A standard button, 44 high, whose press frees the sheet in the slot and then runs `action`.
    KitButton* _menu_button(const QString& text, const QColor& accent, std::function<void()> action);
    // Lays the screen out (also on the triggers: size, banner, state updates).
    void _layout();

    // Operations of sheets and overlays that later libraries provide, looked up by name with the
    // screen as host: "production_sheet", "planet_switcher", "inventory_sheet", "menu_sheet",
    // "probes", "show_achievements" (list), "show_rank" (rank record, previous rank). An empty
    // operation removes the name.
    using HostOperation = std::function<void(GameScreen* host, const QVariantList& args)>;
    static void register_operation(const QString& name, HostOperation operation);
    static bool has_operation(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> _enter();
    QCoro::Task<> _fetch_events();
    QCoro::Task<> _fetch_missed_unlocks();
    bool _run_operation(const QString& name, const QVariantList& args = {});
    void _on_state_updated();
    void _on_achievement_unlocked(const QJsonArray& list);
    void _on_rank_reached(const QJsonObject& rank, int previous);
    void _update_dock();
    void _update_badge();
    void _connect_request_tab(QWidget* view);
    game_rules::ConsoleInput _console_input() const;
    QSizeF _size_units() const;
    void _animate_console(double target);
    void _place_console();
    void _snap_console(double target);
    void _on_head_pressed(double y);
    void _on_head_dragged(double y);
    void _on_head_released(double y);

    QWidget* _stage = nullptr;
    TopBar* _top_bar = nullptr;
    ConsolePanel* _console = nullptr;
    Dock* _dock = nullptr;
    QPointer<QWidget> _coach;
    QPointer<QWidget> _account_sheet;
    QHash<QString, QPointer<QWidget>> _place_views;
    QPointer<QWidget> _console_view;
    QPointer<QVariantAnimation> _slide;
    QPointer<QVariantAnimation> _snap;
    FrameTimer* _events_timer = nullptr;
    game_rules::HeadDrag _drag;
    game_rules::HudLayout _hud;
    QJsonArray _events;
    QString _place;
    QString _console_id;
    QString _bar_side;
    double _hud_bottom = 0;
    double _hud_row = 44;
    double _console_open = 0;
    double _console_detent = 0;
    bool _entered = false;
    bool _started = false;
};
