#pragma once
// The game screen: the frame of all play. It owns the stage with the place views (base, galaxy),
// the top bar, the console with the research, shipyard, fleets and messages views, and the dock of
// tabs; lays them out for portrait and landscape, keeps the live stocks of the top bar, starts the
// first refresh of the client state, shows the events banner, announces unlocks and hosts the
// tutorial coach.
//
// Made by the root screen, which frees it on logout or the next swap; the singletons outlive it.
// Views come typed from the view registry by the tab table's paths; a view that is not registered
// leaves its place empty. The sheets, the unlock overlay and the probes come from the kit's
// openers. Sheets it opens live at the window's root; it frees the one in its sheet slot when it
// goes. Main thread only; the start-up and the fetches are coroutines that stop when the screen is
// gone. What the coach and the sheets read of it is `GameHost` (view_contract.h).
#include "game_rules.h"
#include "probe_rules.h"
#include "view_contract.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <qcorotask.h>

class ConsolePanel;
class Dock;
class FrameTimer;
class KitButton;
class TopBar;

class GameScreen : public GameHost {
    Q_OBJECT
public:
    static constexpr int STAGE_Z = 0;
    static constexpr int DOCK_Z = 2800;
    static constexpr double EVENTS_INTERVAL = 300.0;
    static constexpr double SLIDE_IN = 0.34;
    static constexpr double SLIDE_OUT = 0.24;
    static constexpr double SNAP = 0.22;

    explicit GameScreen(QWidget* parent = nullptr);
    ~GameScreen() override;

    QString place() const override { return _place; }
    QString console_id() const override { return _console_id; }
    PlaceView* place_view(const QString& id) const override { return _place_views.value(id); }
    QWidget* dock() const override;
    Dock* dock_panel() const { return _dock; }
    TopBar* top_bar() const { return _top_bar; }
    ConsolePanel* console() const { return _console; }
    ConsoleView* console_view() const { return _console_view; }
    QWidget* stage() const { return _stage; }
    IntroCoachView* coach() const override { return _coach; }
    QString bar_side() const override { return _bar_side; }
    double hud_bottom() const override { return _hud_bottom; }
    double console_detent() const { return _console_detent; }
    double console_progress() const { return _console_open; }
    QWidget* account_sheet() const override { return _account_sheet; }
    void set_account_sheet(QWidget* sheet) override { _account_sheet = sheet; }
    const QJsonArray& events() const { return _events; }
    // Whether the start-up has run up to the coach (the first refresh returned).
    bool started() const { return _started; }

    bool full_bleed() const override { return true; }
    bool go_back() override;
    void _switch_tab(const QString& id) override;
    void _show_place(const QString& id);
    bool _console_beside() const override;
    double _dock_top() const override;
    void _open_console(const QString& id);
    void _close_console();
    void _focus_world(const QString& building);
    void _push_stage_frame();
    void _refresh_events();
    void _open_events();
    void _show_missed_unlocks();
    // The command-line probes: sheets by name, taps, the swipe and the walk-through, in that
    // order, each after its wait on the frame clock; ends early when the screen goes.
    QCoro::Task<> _run_probe();
    // Opens what a "--menue=" name names that needs no waiting; nothing for other names.
    void _probe_open(const QString& name);
    // A standard button, 44 high, whose press frees the sheet in the slot and then runs `action`.
    KitButton* _menu_button(const QString& text, const QColor& accent, std::function<void()> action);
    // Lays the screen out (also on the triggers: size, banner, state updates).
    void _layout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> _enter();
    QCoro::Task<> _fetch_events();
    QCoro::Task<> _fetch_missed_unlocks();
    QCoro::Task<> _probe_skills_pve();
    QCoro::Task<> _probe_story(QString name);
    QCoro::Task<> _probe_taps();
    QCoro::Task<> _probe_swipe(probe_rules::SwipeSpan span);
    QCoro::Task<> _probe_walk();
    // Runs a shell sheet of the kit's openers; nothing when it is missing.
    void _open_shell_sheet(const std::function<void(GameHost*)>& sheet);
    void _on_state_updated();
    void _on_achievement_unlocked(const QJsonArray& list);
    void _on_rank_reached(const QJsonObject& rank, int previous);
    void _update_dock();
    void _update_badge();
    void _connect_request_tab(GameView* view);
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
    QPointer<IntroCoachView> _coach;
    QPointer<QWidget> _account_sheet;
    QHash<QString, QPointer<PlaceView>> _place_views;
    QPointer<ConsoleView> _console_view;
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
