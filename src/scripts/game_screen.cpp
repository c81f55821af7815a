/*
 * Joins the top bar, dock, console and place views into one screen and routes their signals. The
 * first show starts `_enter`, which lays out the bars, waits for the game state and then opens the
 * first tab. Dock taps and the views' own tab requests both go through `_switch_tab`, which
 * changes `_place` or the console and then updates the dock. `_layout` gathers sizes in canvas
 * units, lets `layout_hud` do the arithmetic and converts the dock's result back to points.
 */
#include "game_screen.h"

#include "badge.h"
#include "console_panel.h"
#include "dock.h"
#include "frame_loop.h"
#include "frame_timer.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_openers.h"
#include "kit_panel.h"
#include "planet_record.h"
#include "top_bar.h"
#include "ui.h"
#include "user_args.h"
#include "view_registry.h"

using namespace game_rules;

// An opener that has not been set is skipped, so the tap then does nothing.
void GameScreen::_open_shell_sheet(const std::function<void(GameHost*)>& sheet) {
    if (sheet) sheet(this);
}

GameScreen::GameScreen(QWidget* parent) : GameHost(parent) {
    UI& ui = UI::instance();
    // Siblings stack in order of creation, so the stage starts at the bottom, with the console
    // above the top bar and the dock above the console.
    _stage = new QWidget(this);
    _top_bar = new TopBar(this);
    _hud_row = ui.tap();
    _top_bar->set_row_height(_hud_row);
    _console = new ConsolePanel(this);
    _dock = new Dock(this);

    connect(_top_bar, &TopBar::planet_tapped, this, [this] { _open_shell_sheet(kit_openers().planet_switcher); });
    connect(_top_bar, &TopBar::capsule_tapped, this, [this] { _open_shell_sheet(kit_openers().production_sheet); });
    connect(_top_bar, &TopBar::backpack_pressed, this, [this] { _open_shell_sheet(kit_openers().inventory_sheet); });
    connect(_top_bar, &TopBar::menu_pressed, this, [this] { _open_shell_sheet(kit_openers().menu_sheet); });
    connect(_top_bar, &TopBar::banner_tapped, this, &GameScreen::_open_events);
    connect(_dock, &Dock::tab_tapped, this, &GameScreen::_switch_tab);
    connect(_console, &ConsolePanel::close_pressed, this, &GameScreen::_close_console);
    connect(_console, &ConsolePanel::head_pressed, this, &GameScreen::_on_head_pressed);
    connect(_console, &ConsolePanel::head_dragged, this, &GameScreen::_on_head_dragged);
    connect(_console, &ConsolePanel::head_released, this, &GameScreen::_on_head_released);
    connect(&ui, &UI::units_changed, this, [this] {
        _hud_row = UI::instance().tap();
        _top_bar->set_row_height(_hud_row);
        _layout();
    });
}

GameScreen::~GameScreen() {
    // Sheets live at the window's root and would outlive the screen.
    delete _account_sheet.data();
}

QWidget* GameScreen::dock() const { return _dock; }

void GameScreen::showEvent(QShowEvent*) {
    // Qt sends a show event each time the screen reappears, but the connections and timer in
    // `_enter` must be made only once.
    if (_entered) return;
    _entered = true;
    _enter();
}

QCoro::Task<> GameScreen::_enter() {
    QPointer<GameScreen> self(this);
    _events_timer = new FrameTimer(this);
    connect(_events_timer, &FrameTimer::timeout, this, &GameScreen::_refresh_events);
    _events_timer->start(EVENTS_INTERVAL);
    _refresh_events();

    // Places the bars before the wait below, so they have their geometry while the state is still
    // loading.
    _layout();
    GameState& state = GameState::instance();
    // Connected ahead of the refresh so that an update it emits is not missed.
    connect(&state, &GameState::state_updated, this, &GameScreen::_on_state_updated);
    connect(&state, &GameState::achievement_unlocked, this, &GameScreen::_on_achievement_unlocked);
    connect(&state, &GameState::rank_reached, this, &GameScreen::_on_rank_reached);
    connect(&FrameLoop::instance(), &FrameLoop::frame, _top_bar, &TopBar::update_resources);

    co_await state.refresh();
    // The screen may be destroyed during the wait. From here on members are used, so the guarded
    // pointer has to be tested first.
    if (!self) co_return;

    // The base is shown even when another tab was asked for: a console needs a place behind it,
    // and the base view is kept for later anyway.
    _show_place("base");
    const QString start = start_tab(UserArgs::all());
    if (start != "base") _switch_tab(start);
    // Needed for a start on "base", where `_switch_tab` and its dock update do not run.
    _update_dock();
    _show_missed_unlocks();

    if (auto* coach = ViewRegistry::create<IntroCoachView>("scripts/views/intro_coach")) {
        coach->set_host(this);
        coach->setParent(this);
        coach->show();
        _coach = coach;
    }
    _open_shell_sheet(kit_openers().probes);
    _started = true;
}

// Only the base view survives leaving it, hidden; other places are destroyed and built anew on
// return. A place whose view could not be created is tried again on the next call, since the early
// return also requires a view.
void GameScreen::_show_place(const QString& id) {
    if (id == _place && _place_views.value(id)) return;
    if (PlaceView* current = _place_views.value(_place)) {
        if (_place == "base") {
            current->hide();
        } else {
            _place_views.remove(_place);
            current->hide();
            // Deferred because the change may come from this view's own `request_tab`, which is
            // then still being emitted.
            current->deleteLater();
        }
    }
    _place = id;
    if (PlaceView* existing = _place_views.value(id)) {
        existing->show();
    } else if (auto* view = ViewRegistry::create<PlaceView>(tab_def(id).view)) {
        _connect_request_tab(view);
        view->setParent(_stage);
        view->setGeometry(_stage->rect());
        view->show();
        _place_views.insert(id, view);
    }
    _push_stage_frame();
}

void GameScreen::_connect_request_tab(GameView* view) {
    connect(view, &GameView::request_tab, this, &GameScreen::_switch_tab);
}

// Tapping the open console's tab closes it, and tapping the current place just closes the console
// over it. Unknown ids are ignored, which matters because views can request tabs by name.
void GameScreen::_switch_tab(const QString& id) {
    const TabDef tab = tab_def(id);
    if (!tab.valid()) return;
    if (!tab.console) {
        _close_console();
        _show_place(id);
    } else if (id == _console_id) {
        _close_console();
    } else {
        _open_console(id);
    }
    _update_dock();
}

void GameScreen::_update_dock() {
    _dock->set_look(_place, _console_id);
    _update_badge();
}

void GameScreen::_update_badge() {
    const GameState& state = GameState::instance();
    _dock->update_badge(state.unread, _console_id == "messages");
    _top_bar->update_item_badge(state.inventory_count);
}

void GameScreen::_on_state_updated() {
    const GameState& state = GameState::instance();
    // Without a planet there is nothing to read, so the top bar keeps what it has.
    if (state.planet.isEmpty()) return;
    const PlanetRecord p = PlanetRecord::read(state.planet);
    _top_bar->set_planet(p.name, UI::instance().coord_text(int(p.coords.system), int(p.coords.position)));
    _update_badge();
    // A new planet name can change the chip's width and with it the rest of the top bar.
    _layout();
}

KitButton* GameScreen::_menu_button(const QString& text, const QColor& accent, std::function<void()> action) {
    KitButton* button = UI::instance().make_button(text, accent);
    UI::instance().set_min_height(button, 44);
    QPointer<GameScreen> self(this);
    connect(button, &KitButton::clicked, this, [self, action = std::move(action)] {
        // The sheet is only marked for deletion, as the clicked button may belong to it and is
        // still emitting. The action therefore runs before the sheet is gone.
        if (self && self->_account_sheet) self->_account_sheet->deleteLater();
        if (action) action();
    });
    return button;
}

QSizeF GameScreen::_size_units() const { return QSizeF(size()) / UI::instance().unit_points(); }

void GameScreen::resizeEvent(QResizeEvent*) {
    _stage->setGeometry(rect());
    _top_bar->setGeometry(rect());
    // Includes the hidden base view, so it already fits when it is shown again.
    for (const auto& view : _place_views)
        if (view) view->setGeometry(_stage->rect());
    _layout();
}

void GameScreen::_layout() {
    const QSizeF size = _size_units();
    // Tiny sizes, as before the window has its real geometry, would give meaningless rectangles.
    if (!_dock || size.width() < 10 || size.height() < 10) return;
    UI& ui = UI::instance();
    const double unit = ui.unit_points();
    const QString side = ui.bar_side();
    // Has to come before `minimumSizeHint` is read below, because the dock's minimum size depends
    // on its orientation.
    if (side != _bar_side) {
        _bar_side = side;
        _dock->set_rail(side != "unten");
    }
    const layout_units::Insets in = ui.safe_insets();
    // The dock's widget holds the shadow of its glass; the layout places the glass itself.
    const QMarginsF dock_shadow = _dock->shadow_extent();
    HudInput input;
    input.size = size;
    input.insets = QMarginsF(in.left, in.top, in.right, in.bottom);
    input.edge = ui.edge();
    input.hud_row = _hud_row;
    input.side = side;
    input.dock_min = QSizeF(_dock->minimumSizeHint()) / unit -
                     QSizeF(dock_shadow.left() + dock_shadow.right(), dock_shadow.top() + dock_shadow.bottom());
    input.buttons = QSizeF(_top_bar->buttons()->sizeHint()) / unit;
    input.chip_min = _top_bar->chip_min_width();
    input.name_overflow = _top_bar->name_overflow();
    // `isHidden` reports only an explicit hide. `isVisible` would also be false while a parent is
    // not yet on screen, and the banner would get no row.
    input.banner_shown = !_top_bar->banner()->isHidden();
    if (input.banner_shown) {
        const QMarginsF banner_shadow = _top_bar->banner()->style_box().shadow_extent();
        input.banner_height =
            _top_bar->banner()->sizeHint().height() / unit - banner_shadow.top() - banner_shadow.bottom();
    }
    _hud = layout_hud(input);
    _top_bar->apply(_hud);
    // Puts back the shadow room taken off `dock_min`, so the glass lands on the computed
    // rectangle. `toAlignedRect` rounds outwards, so fractions of a point do not cut the edge.
    const QRectF dock_widget = _hud.dock.marginsAdded(dock_shadow);
    _dock->setGeometry(QRectF(dock_widget.topLeft() * unit, dock_widget.size() * unit).toAlignedRect());
    _hud_bottom = _hud.hud_bottom;
    _place_console();
    // Comes after the dock's new geometry, since the badge is placed by the width of its cell.
    _update_badge();
    _push_stage_frame();
}
