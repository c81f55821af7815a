#pragma once
// What the shell, the views and the 3D bridges call on each other: small abstract widget classes,
// one per role. A view is made without arguments from the view registry by its path
// ("scripts/views/base_view") and handed out typed (view_registry.h); its host calls it only
// through these classes. A hook a host may call on any view of a role has the default that a view
// without it gets (it does nothing, or answers false); the hooks of one particular view are pure.
//
// Several names are read by name elsewhere (the tutorial coach, the check scenes): they keep the
// leading underscore. Members read by the coach that are plain fields in the views are offered as
// accessors without it (`place()` for the game screen's `_place`), since C++ cannot give a field
// and a function one name.
//
// Ownership: a host owns the views it makes (parent tree) and frees them; a view never outlives
// its host. The classes hold no state. Main thread only.
//
// Call by name stays only where the set of callees is truly open: the platform sign-in plug-ins
// (apple_services.cpp, found by name at run time), the root class a scene file names, and the
// optional `scale` and `flash` properties of whatever control is in the group `inventory_button`.
#include <QJsonArray>
#include <QJsonObject>
#include <QRectF>
#include <QString>
#include <QWidget>

class KitButton;

// A screen of the root screen (login, game, or a check scene's root that wants these hooks).
class Screen : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Draws under the unsafe edges itself.
    virtual bool full_bleed() const { return false; }
    // Handles a back request; true when it did something.
    virtual bool go_back() { return false; }
};

// A view the game screen hosts in its stage or console.
class GameView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
signals:
    // Asks the host to switch to a tab (a tab id of the dock).
    void request_tab(const QString& id);
};

// A place view ("base", "galaxy"): stretched over the stage.
class PlaceView : public GameView {
    Q_OBJECT
public:
    using GameView::GameView;
    // The part of the stage left free by the top bar, the dock and an open console, in the view's
    // own canvas units, and whether the view must be compact.
    virtual void set_stage_frame(const QRectF& frame, bool compact) {
        Q_UNUSED(frame);
        Q_UNUSED(compact);
    }
    // The building an open console wants in focus; empty to release it.
    virtual void focus_building(const QString& key) { Q_UNUSED(key); }
};

// A console view ("research", "shipyard", "fleet", "messages"): in the console's body.
class ConsoleView : public GameView {
    Q_OBJECT
public:
    using GameView::GameView;
};

class ColonyBridgeView;
class GalaxyBridgeView;
class GalaxyMap;

// The planet base view: the hooks the coach, the probes, the tasks and building sheets and the
// check scenes call.
class BasePlaceView : public PlaceView {
    Q_OBJECT
public:
    using PlaceView::PlaceView;
    // Frees the open sheet and opens the building sheet of the key (nothing for a key without a
    // building definition); the strand counts for buildings with several strands.
    virtual void _open_sheet(const QString& key, int strand = 0) = 0;
    // Fetches the tasks view and opens the tasks sheet.
    virtual void _open_quests() = 0;
    // Starts a refresh and opens the tasks sheet anew.
    virtual void _on_story_claimed() = 0;
    // The tasks view of the last successful fetch; empty before the first.
    virtual QJsonObject _tasks_cache() const = 0;
    // Claimable entries of a tasks view.
    virtual int _claimable_count(const QJsonObject& tasks) const = 0;
    // The building sheet binds the 3D focus to its building.
    virtual void _bind_sheet_focus(const QString& key) = 0;
    // The hosted 3D colony, or none in 2D.
    virtual ColonyBridgeView* _colony3d() const = 0;
};

// The galaxy place view: what the galaxy check scene reads and calls.
class GalaxyPlaceView : public PlaceView {
    Q_OBJECT
public:
    using PlaceView::PlaceView;
    virtual GalaxyBridgeView* _g3d() const = 0;
    virtual int _galaxy() const = 0;
    virtual int _system() const = 0;
    virtual void _open_system(int system) = 0;
    virtual void _back_to_map() = 0;
    virtual void _jump(int galaxy, int system) = 0;
    // The 2D map, which stays beneath a 3D galaxy (the torus check measures it).
    virtual GalaxyMap* map() const = 0;
};

// The research and shipyard consoles: open the sheet of a catalogue definition.
class UnitConsoleView : public ConsoleView {
    Q_OBJECT
public:
    using ConsoleView::ConsoleView;
    virtual void _open_sheet(const QJsonObject& definition) = 0;
};

// The message centre.
class MessageConsoleView : public ConsoleView {
    Q_OBJECT
public:
    using ConsoleView::ConsoleView;
    // Shows a combat report as a full-screen replay (when the battle bridge is present).
    virtual void _watch_battle(const QJsonObject& report) = 0;
    // The loaded message records in server order.
    virtual QJsonArray _msgs() const = 0;
    virtual void _open_message(const QJsonObject& message) = 0;
};

class IntroCoachView;

// The game screen as the coach, the sheets and the probes see it.
class GameHost : public Screen {
    Q_OBJECT
public:
    using Screen::Screen;
    // The place shown, "base" or "galaxy" (the coach's `_place`).
    virtual QString place() const = 0;
    // The open console's tab id, empty when none is open (`_console_id`).
    virtual QString console_id() const = 0;
    // The place view of that id, or none; the base view stays (hidden) while the galaxy is shown
    // (`_place_views`).
    virtual PlaceView* place_view(const QString& id) const = 0;
    // The dock of tabs, its geometry in the screen's coordinates (`_dock`).
    virtual QWidget* dock() const = 0;
    // "unten", "rechts" or "links" (`_bar_side`).
    virtual QString bar_side() const = 0;
    // The lower edge of the top bar's rows, canvas units (`_hud_bottom`).
    virtual double hud_bottom() const = 0;
    virtual bool _console_beside() const = 0;
    virtual double _dock_top() const = 0;
    // A place tab shows that place; the open console's id closes it; another console id opens it.
    virtual void _switch_tab(const QString& id) = 0;
    // The coach, once made.
    virtual IntroCoachView* coach() const = 0;
    // The shell sheet in the screen's sheet slot (menu, account, settings ...); freed with the
    // screen.
    virtual QWidget* account_sheet() const = 0;
    virtual void set_account_sheet(QWidget* sheet) = 0;
};

// The tutorial coach ("scripts/views/intro_coach"): made by the game screen after its first
// refresh, then given its host before it is added as the host's child.
class IntroCoachView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void set_host(GameHost* host) = 0;
    // Starts the guide again; false when every step is already done.
    virtual bool restart() = 0;
};

// Where the send-fleet dialog opens to.
struct FleetDialogPreset {
    QJsonObject target; // galaxy, system, position
    QString target_owner;
    QString preset_mission;
    QString attack_block;
};

// The send-fleet dialog ("scripts/views/fleet_dialog"), held by the kit's dialog holder.
class FleetDialogView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Called once before the dialog is shown.
    virtual void set_preset(const FleetDialogPreset& preset) = 0;
};

// The 3D colony in the base view ("world3d/colony_bridge").
class ColonyBridgeView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Frames the colony into that part of the bridge (own coordinates).
    virtual void set_view_frame(const QRectF& frame) = 0;
    // Hides the bridge's own tags while on.
    virtual void set_compact(bool on) = 0;
    // Flies to the building's slot; an empty key returns to the saved view.
    virtual void focus_slot(const QString& key) = 0;
signals:
    void slot_tapped(const QString& key);
};

// The 3D galaxy in the galaxy view ("world3d/galaxy_bridge"); the 2D map offers the same names.
class GalaxyBridgeView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Places itself over the target's rectangle every frame.
    virtual void follow(QWidget* target) = 0;
    // The control whose rectangle the map's focus hint keeps inside (clear of the host's bars).
    virtual void set_hint_area(QWidget* area) = 0;
    virtual void set_data(int count, const QJsonArray& systems, int own_system) = 0;
    virtual void set_revealed(const QList<int>& systems) = 0;
    virtual void set_fleets(const QJsonArray& fleets) = 0;
    virtual void center_on(int system) = 0;
    virtual void zoom_step(double factor) = 0;
    virtual void open_system(int system) = 0;
    virtual void set_system(int system, const QJsonArray& slots, int positions, bool revealed,
                            const QJsonArray& fleets) = 0;
    virtual void open_map() = 0;
signals:
    void system_tapped(int system);
    // 0 when a tap on empty space cleared the selection.
    void planet_tapped(int position);
};

// The full-screen battle replay ("world3d/battle_bridge"); its host frees it on `closed`.
class BattleBridgeView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // The combat report body to show; may come before the bridge enters the tree.
    virtual void open(const QJsonObject& report) = 0;
signals:
    void closed();
};

// The reward crate stage (made through the kit's openers). Set before it enters the tree.
class RewardStageView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // False keeps the crate closed and swaying, with no burst.
    virtual void set_opens(bool on) = 0;
    // False starts the crate already landed.
    virtual void set_drop_in(bool on) = 0;
    virtual void set_with_sound(bool on) = 0;
signals:
    void landed();
    // The crate has burst open (never, when its model could not be loaded).
    void burst();
};

// The medal stage's members, set before it enters the tree.
struct MedalLook {
    QString glow = "cyan";
    bool entrance = true;
    bool effects = true;
    bool wings = false;
    bool crest = false;
    QString label;
    bool dimmed = false;
};

class MedalStageView : public QWidget {
    Q_OBJECT
public:
    // Seconds from the entrance's start to `settled`.
    static constexpr double SETTLE_AT = 0.62;
    using QWidget::QWidget;
    virtual void set_look(const MedalLook& look) = 0;
signals:
    // Once, when the entrance settles.
    void settled();
};
