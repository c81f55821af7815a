// The console of the game screen, the stage frame handed to the place view, the focus of the base
// view and the back key.
#include "console_panel.h"
#include "dock.h"
#include "game_screen.h"
#include "node_groups.h"
#include "ui.h"
#include "user_args.h"
#include "view_registry.h"

using namespace game_rules;

bool GameScreen::_console_beside() const { return console_beside(_size_units()); }

// Geometry comes in widget points, while the placing rules count in canvas units, so position and
// size are both divided by the points per unit. The shadow margins come off afterwards because the
// widget is larger than the dock it draws. At 2 points per unit, a widget starting at y 1200
// starts at 600 units before the shadow is taken off.
double GameScreen::_dock_top() const {
    const double unit = UI::instance().unit_points();
    const QRectF dock = QRectF(_dock->geometry().topLeft() / unit, QSizeF(_dock->size()) / unit)
                            .marginsRemoved(_dock->shadow_extent());
    return dock_top(_bar_side, dock, _size_units().height());
}

// The one source for `_place_console` and `_push_stage_frame`, so panel and stage frame are
// computed from the same values. Progress and detent are the momentary values of running
// animations, not their targets.
ConsoleInput GameScreen::_console_input() const {
    const layout_units::Insets in = UI::instance().safe_insets();
    ConsoleInput input;
    input.size = _size_units();
    input.insets = QMarginsF(in.left, in.top, in.right, in.bottom);
    input.hud_bottom = _hud_bottom;
    input.side = _bar_side;
    input.dock = _hud.dock;
    input.progress = _console_open;
    input.detent = _console_detent;
    return input;
}

// An unknown id, or a tab without a console, changes nothing. With a console already open only
// view and tab are swapped, and slide and detent stay as they are.
void GameScreen::_open_console(const QString& id) {
    const TabDef tab = tab_def(id);
    if (!tab.valid() || !tab.console) return;
    // Hidden at once, since deleteLater leaves the old view alive until the event loop runs and it
    // would show beside the new one.
    if (_console_view) {
        _console_view->hide();
        _console_view->deleteLater();
    }
    // Must be read before the id is overwritten. An id cleared by `_close_console` counts as
    // closed even while the slide out still runs; the new slide then starts from wherever the
    // panel is.
    const bool fresh = _console_id.isEmpty();
    _console_id = id;
    auto* view = ViewRegistry::create<ConsoleView>(tab.view);
    if (view) _connect_request_tab(view);
    _console_view = view;
    _console->set_view(view);
    _console->set_tab(tab);
    _console->show();
    // The order of the raises sets the stacking: console lowest, dock above it, coach on top.
    _console->raise();
    _dock->raise();
    if (_coach) _coach->raise();
    if (fresh) {
        _console_detent = UserArgs::has("--konsole=voll") ? 1.0 : 0.0;
        _animate_console(1.0);
    }
    _focus_world(tab.focus_building);
    _layout();
    _update_dock();
}

// The id goes first, so the rest of the screen treats the console as closed at once. The view
// itself lives on until the slide ends, so the panel does not slide out empty.
void GameScreen::_close_console() {
    if (_console_id.isEmpty()) return;
    _console_id.clear();
    _animate_console(0.0);
    _focus_world({});
    _update_dock();
    _push_stage_frame();
}

void GameScreen::_animate_console(double target) {
    if (_slide) {
        // A stopped slide does not run its end.
        _slide->disconnect(this);
        _slide->stop();
        _slide->deleteLater();
    }
    auto* slide = new QVariantAnimation(this);
    slide->setStartValue(_console_open);
    slide->setEndValue(target);
    slide->setDuration(int((target > 0.5 ? SLIDE_IN : SLIDE_OUT) * 1000));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _console_open = v.toDouble();
        _place_console();
    });
    connect(slide, &QVariantAnimation::finished, this, [this, slide, target] {
        _console_open = target;
        _place_console();
        if (target <= 0) {
            _console->hide();
            // Only a finished slide out frees the view. The pointer is cleared by hand because it
            // would stay set until the deferred deletion, and the next opening would take the view
            // for a live one.
            if (_console_view) {
                _console_view->deleteLater();
                _console_view = nullptr;
            }
            _console->set_view(nullptr);
        }
        slide->deleteLater();
    });
    _slide = slide;
    slide->start();
}

void GameScreen::_place_console() {
    // The console has to be shown before a slide starts, as `_open_console` does, or its steps
    // place nothing.
    if (_console->isHidden()) return;
    _console->apply(place_console(_console_input()));
}

void GameScreen::_snap_console(double target) {
    if (_snap) {
        _snap->stop();
        _snap->deleteLater();
    }
    auto* snap = new QVariantAnimation(this);
    snap->setStartValue(_console_detent);
    snap->setEndValue(target);
    snap->setDuration(int(SNAP * 1000));
    snap->setEasingCurve(QEasingCurve::OutCubic);
    connect(snap, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _console_detent = v.toDouble();
        _place_console();
        _push_stage_frame();
    });
    connect(snap, &QVariantAnimation::finished, snap, &QObject::deleteLater);
    _snap = snap;
    snap->start();
}

// A console beside the stage has no detents to drag between, so all three head handlers return
// early there.
void GameScreen::_on_head_pressed(double y) {
    if (_console_beside()) return;
    _drag.press(y, _console_detent);
}

void GameScreen::_on_head_dragged(double y) {
    if (_console_beside() || !_drag.active()) return;
    // The distance between the two resting tops is the travel of the drag: tops at 500 and 100
    // give 400 units.
    const SheetTops tops = sheet_tops(_size_units().height(), _hud_bottom);
    const HeadDrag::Result r = _drag.move(y, tops.half - tops.full);
    if (r.action != HeadDrag::Action::Place) return;
    // A snap still running would overwrite the dragged detent with its next step. Stopping does
    // not emit finished, so the stopped snap is freed by the next `_snap_console`.
    if (_snap) _snap->stop();
    _console_detent = r.detent;
    _place_console();
}

void GameScreen::_on_head_released(double y) {
    if (_console_beside() || !_drag.active()) return;
    const HeadDrag::Result r = _drag.release(y, _console_detent);
    if (r.action == HeadDrag::Action::Close) {
        // Reset before closing, because `_close_console` pushes a stage frame that reads the
        // detent.
        _console_detent = 0;
        _close_console();
    } else if (r.action == HeadDrag::Action::Snap) {
        _snap_console(r.detent);
    }
}

void GameScreen::_push_stage_frame() {
    PlaceView* view = _place_views.value(_place);
    if (!view) return;
    const StageFrame f = stage_frame(_console_input(), UI::instance().edge(), !_console_id.isEmpty());
    view->set_stage_frame(f.frame, f.compact);
}

// While another place is shown the base view gets an empty name, so a console opened over the
// galaxy moves no focus in the hidden base.
void GameScreen::_focus_world(const QString& building) {
    PlaceView* base = _place_views.value("base");
    if (!base) return;
    base->focus_building(_place == "base" ? building : QString());
}

// Undoes one layer per call and returns true if there was one. With a sheet over a console in the
// galaxy, the first call closes the sheet, the second the console and the third switches to the
// base; false means nothing was left to undo.
bool GameScreen::go_back() {
    // A shown battle replay answers the back request itself.
    if (!NodeGroups::visible_members("back_handler").isEmpty()) return true;
    // The newest sheet that is not already closing (a closing sheet is hidden until it is freed).
    const QList<QObject*> sheets = NodeGroups::members("sheet_overlay");
    for (auto it = sheets.crbegin(); it != sheets.crend(); ++it) {
        auto* sheet = qobject_cast<QWidget*>(*it);
        if (!sheet || sheet->isHidden()) continue;
        sheet->hide();
        sheet->deleteLater();
        return true;
    }
    if (!_console_id.isEmpty()) {
        _close_console();
        return true;
    }
    if (_place != "base") {
        _switch_tab("base");
        return true;
    }
    return false;
}
