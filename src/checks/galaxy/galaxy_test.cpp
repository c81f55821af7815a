/*
 * Runs the galaxy scene by itself on a clock fed by the frame loop. The constructor installs the
 * demo server and state first, then builds either the full galaxy view or a bare bridge with demo
 * data. From then on each frame adds its time, hands the steps that fall due to the step runner
 * and, if asked, advances the gesture script. Both act through whichever bridge exists at that
 * moment. The shot step sets the done flag, which stops all later frame work, and ends the program
 * with a status.
 */
#include "galaxy_test.h"

#include "galaxy_bridge.h"
#include "galaxy_demo.h"
#include "galaxy_test_api.h"
#include "galaxy_world.h"

#include "api.h"
#include "console.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "synthetic_pointer.h"
#include "ui.h"
#include "user_args.h"
#include "view_contract.h"
#include "view_registry.h"
#include "viewport.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

using galaxy_test::Step;

namespace {
const QString GALAXY_VIEW = "scripts/views/galaxy_view";
constexpr double TOP_H = 90, BOTTOM_H = 86;
constexpr double GESTURE_START = 1.6, GESTURE_PINCH = 2.6, GESTURE_WHEEL = 3.2, GESTURE_END = 3.6;
constexpr double DRAG_INTERVAL = 1.0 / 60;
constexpr int DRAG_STEPS = 10;

double unit() {
    return UI::instance().unit_points();
}
} // namespace

// The timetable is built from the options, so `_options` has to stay declared before `_timetable`
// in the class.
GalaxyTest::GalaxyTest(QWidget* parent)
    : QWidget(parent), _options(galaxy_test::read_options(UserArgs::all())), _timetable(_options) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, UI::BG);
    setPalette(pal);
    // Before any view exists, so that requests a view makes while being built already meet the
    // canned server and the fixture state.
    _install_fixture();

    UI& ui = UI::instance();
    _top = ui.make_panel(UI::BG_PANEL);
    _top->setParent(this);
    _bottom = ui.make_panel(UI::BG_PANEL);
    _bottom->setParent(this);
    _holder = new QWidget(this);
    auto* holder_layout = new QVBoxLayout(_holder);
    ui.set_margins(holder_layout, 10, 6, 10, 6);

    // A bare bridge has no galaxy view to feed it, so the demo systems, the revealed set and the
    // fleets are handed over here, and a tap is answered below from the same demo data.
    if (_options.bare_bridge) {
        _bridge_area = new QWidget;
        holder_layout->addWidget(_bridge_area);
        _bare = ViewRegistry::create<GalaxyBridge>(GalaxyBridge::PATH);
        if (_bare) {
            _bare->setParent(_bridge_area);
            _bare->follow(_bridge_area);
            _bare->show();
            _bare->set_data(GalaxyDemo::COUNT, GalaxyDemo::systems(), GalaxyDemo::OWN_SYSTEM);
            QList<int> revealed;
            for (const QJsonValue& v : GalaxyDemo::revealed())
                revealed << v.toInt();
            _bare->set_revealed(revealed);
            _bare->set_fleets(GalaxyDemo::fleets());
            // Takes the part of the galaxy view: builds the tapped system's record from the
            // world's own entry and fog state, opens the system, then fills it. A record without
            // "revealed" counts as revealed.
            connect(_bare, &GalaxyBridgeView::system_tapped, this, [this](int system) {
                GalaxyWorld* world = _bare->world();
                const QJsonObject data =
                    GalaxyDemo::system(system, world->system_entry(system), world->is_revealed(system));
                _bare->open_system(system);
                _bare->set_system(system, data.value("slots").toArray(), data.value("positions").toInt(),
                                  data.value("revealed").toBool(true), GalaxyDemo::fleets());
            });
        }
    } else {
        _view = ViewRegistry::create<GalaxyPlaceView>(GALAXY_VIEW);
        if (_view) holder_layout->addWidget(_view);
    }

    _log = ui.make_label(GalaxyTestApi::NO_SERVER, 12, UI::ACCENT);
    _log->setTextFormat(Qt::PlainText);
    _log->setParent(this);
    _log->move(QPoint(int(12 * unit()), int(44 * unit())));
    // Connects the bare bridge at once; its handler above was connected first and so runs before
    // the log's. A view that has no bridge yet is tried again on every frame.
    _connect_bridge();

    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &GalaxyTest::frame);
    // A run that ends by itself keeps its timetable on exact frames, however slow they draw.
    if (!_options.shot.isEmpty() && !FrameLoop::instance().stepped())
        FrameLoop::instance().start_free_stepped();
    // Posted to the event loop because `window()` of a widget still without a parent is the widget
    // itself; by the time this runs the scene can sit in its real window.
    if (_options.window.isValid()) QTimer::singleShot(0, this, [this] { window()->resize(_options.window); });
}

GalaxyTest::~GalaxyTest() = default;

// Null while the view has not made its bridge, when its 3D part is of another class, or once the
// widget is gone, since both pointers are QPointers. Callers have to check, and should ask again
// rather than keep the result.
GalaxyBridge* GalaxyTest::bridge() const {
    if (_bare) return _bare;
    return _view ? qobject_cast<GalaxyBridge*>(_view->_g3d()) : nullptr;
}

// Replaces the client's global state: an empty token, a universe as large as the demo's and one
// home planet, which is both the current planet and the whole planet list.
void GalaxyTest::_install_fixture() {
    _server = GalaxyTestApi::install();
    Api& api = Api::instance();
    api.token.clear();
    api.gamedata = QJsonObject{{"universe", QJsonObject{{"galaxies", 5}, {"systems", GalaxyDemo::COUNT}}}};
    GameState& state = GameState::instance();
    state.planet = QJsonObject{{"id", 1},
                               {"name", GalaxyDemo::HOME_PLANET},
                               {"galaxy", GalaxyDemo::GALAXY},
                               {"system", GalaxyDemo::OWN_SYSTEM},
                               {"position", GalaxyDemo::OWN_POSITION},
                               {"surface", "class_m"},
                               {"buildings", QJsonObject{}}};
    state.planets = QJsonArray{state.planet};
    state.fleets = GalaxyDemo::fleets();
}

void GalaxyTest::_connect_bridge() {
    GalaxyBridge* b = bridge();
    // Called from the constructor and from every frame; without the flag each frame would add
    // another pair of connections and one tap would print many times.
    if (!b || _bridge_connected) return;
    _bridge_connected = true;
    connect(b, &GalaxyBridgeView::system_tapped, this, [this](int system) {
        _log->setText(QString("System angetippt: %1").arg(UI::instance().coord_text(system)));
        _log->adjustSize();
        console_line(QString("TAP system %1").arg(system));
    });
    connect(b, &GalaxyBridgeView::planet_tapped, this, [this](int position) {
        _log->setText(QString("Planet angetippt: %1").arg(position));
        _log->adjustSize();
        console_line(QString("TAP planet %1").arg(position));
    });
}

// Sizes are in units and scale with the window. At 1.5 pixels per unit the top bar is 135 high and
// the holder starts at 144; in a window 900 high it gets 900 - 144 - 138 = 618.
void GalaxyTest::resizeEvent(QResizeEvent*) {
    const double u = unit();
    _top->setGeometry(0, 0, width(), int(TOP_H * u));
    _bottom->setGeometry(0, height() - int(BOTTOM_H * u), width(), int(BOTTOM_H * u));
    const int top = int(96 * u), bottom = int(92 * u);
    _holder->setGeometry(0, top, width(), std::max(height() - top - bottom, 0));
    _log->move(QPoint(int(12 * u), int(44 * u)));
    _log->adjustSize(); // the unit, and with it the font, follows the window
    _log->raise();
    // The stage frame goes to the view in units, hence the division of the holder's pixels.
    if (_view) _view->set_stage_frame(QRectF(0, 0, _holder->width() / u, _holder->height() / u), false);
}

void GalaxyTest::frame(double dt) {
    if (_done) return;
    _connect_bridge(); // the galaxy view makes its bridge once it is shown
    _time += dt;
    // A slow frame can make several steps due at once. They run in time order, and a shot among
    // them drops the ones after it.
    for (Step step : _timetable.due(_time)) {
        _run(step);
        if (_done) return;
    }
    if (_options.gesture) _gesture_step(dt);
}

// The timetable holds the camera, open, select, back and next steps in every run, so each case
// checks its own option. A step that finds no bridge or view is lost, as the timetable has already
// marked it done.
void GalaxyTest::_run(Step step) {
    GalaxyBridge* b = bridge();
    GalaxyWorld* world = b ? b->world() : nullptr;
    switch (step) {
    case Step::Camera:
        if (!world) return;
        if (_options.center > 0) world->center_on(_options.center);
        // With a distance given, gliding is switched off and the target set outright, so the
        // camera stands at the requested values.
        if (_options.dist) {
            world->rig().set_distance(*_options.dist);
            world->rig().set_gliding(false);
            if (_options.center > 0) world->rig().set_target(world->system_pos(_options.center));
        }
        return;
    case Step::Open:
        if (_options.open <= 0) return;
        // Without a view the bridge's tap signal is emitted instead, which runs the same handlers
        // as a real tap: the one that opens the system and the one that logs it.
        if (_view)
            _view->_open_system(_options.open);
        else if (b)
            emit b->system_tapped(_options.open);
        return;
    case Step::Select:
        if (_options.select <= 0 || !world) return;
        // Selecting in the world is followed by the tap signal, so that its listeners run as they
        // would after a touch.
        world->select_planet(_options.select);
        emit world->planet_tapped(_options.select);
        return;
    case Step::Back:
        if (_options.back && _view) _view->_back_to_map();
        return;
    case Step::Next:
        if (_options.next && _view) _view->_jump(_view->_galaxy(), _view->_system() + 1);
        return;
    case Step::Tap:
        // `tap` is read unchecked because the timetable adds this step only when the option holds
        // a position.
        synthetic_pointer::touch_press(window(), *_options.tap);
        synthetic_pointer::touch_release(window(), *_options.tap);
        return;
    case Step::Shot:
        _shot();
        return;
    }
}

void GalaxyTest::_print_camera(const QString& word) {
    GalaxyBridge* b = bridge();
    if (!b) return;
    const GalaxyCamera& rig = b->world()->rig();
    console_line(
        galaxy_test::gesture_line(word, galaxy_test::camera_text(rig.target(), rig.distance(), rig.yaw())));
}

// A state machine: 0 waits and presses, 1 swipes, 2 waits and puts two fingers down, 3 spreads
// them, 4 waits and turns the wheel, 5 prints the last camera line, 6 is the end. The camera is
// printed before the next gesture starts, so a line shows the result of the one before.
void GalaxyTest::_gesture_step(double dt) {
    if (!bridge()) return;
    QWidget* win = window();
    const QPointF c(win->width() / 2.0, win->height() / 2.0);
    _since_step += dt;
    // The small tolerance lets a frame of 1/60 s count as a full interval despite rounding. A
    // frame makes at most one move, so slow frames stretch a drag instead of skipping parts of it.
    const bool step_due = _since_step >= DRAG_INTERVAL - 1e-9;
    switch (_gesture_phase) {
    case 0:
        if (_time < GESTURE_START) return;
        _print_camera("GESTE start");
        synthetic_pointer::touch_press(win, c);
        _gesture_phase = 1;
        _gesture_steps = 0;
        _since_step = 0;
        return;
    case 1:
        if (!step_due) return;
        _since_step = 0;
        if (_gesture_steps < DRAG_STEPS) {
            ++_gesture_steps;
            // Measured from the centre, not from the last move: the tenth move ends at (120, 60),
            // the very point where the finger is lifted one interval later.
            synthetic_pointer::touch_move(win, c + QPointF(12.0 * _gesture_steps, 6.0 * _gesture_steps));
            return;
        }
        synthetic_pointer::touch_release(win, c + QPointF(120, 60));
        _gesture_phase = 2;
        return;
    case 2:
        if (_time < GESTURE_PINCH) return;
        _print_camera("GESTE gewischt");
        console_line("  (120 x 60 Fensterpixel, mit Nachgleiten)");
        synthetic_pointer::touches_press(win, {c - QPointF(60, 0), c + QPointF(60, 0)});
        _gesture_phase = 3;
        _gesture_steps = 0;
        _since_step = 0;
        return;
    case 3: {
        if (!step_due) return;
        _since_step = 0;
        if (_gesture_steps < DRAG_STEPS) {
            ++_gesture_steps;
            // The half distance grows from 60 to 140 and the angle to 0.5 rad over ten moves, so
            // the fingers go from 120 to 280 pixels apart while turning.
            const double a = 0.05 * _gesture_steps, r = 60 + 8.0 * _gesture_steps;
            const QPointF d(std::cos(a) * r, std::sin(a) * r);
            synthetic_pointer::touches_move(win, {c - d, c + d});
            return;
        }
        synthetic_pointer::touches_release(win, {c, c});
        _gesture_phase = 4;
        return;
    }
    case 4:
        if (_time < GESTURE_WHEEL) return;
        _print_camera("GESTE gespreizt");
        for (int i = 0; i < 4; ++i)
            synthetic_pointer::wheel(win, c, false);
        _gesture_phase = 5;
        return;
    case 5:
        if (_time < GESTURE_END) return;
        _print_camera("GESTE Mausrad");
        _gesture_phase = 6;
        return;
    default:
        return;
    }
}

void GalaxyTest::_shot() {
    // Set first, so that later frames return at once. A picture that is null or cannot be saved
    // ends the run with the failure status and no "SHOT" line.
    _done = true;
    const QImage picture = window()->grab().toImage();
    if (picture.isNull() || !picture.save(_options.shot, "PNG")) {
        console_warning("Bildschirmfoto nicht gespeichert: " + _options.shot);
        _finish(EXIT_FAILURE);
        return;
    }
    // The picture is measured in device pixels, the bridge below in widget units: at a pixel ratio
    // of 2, a window 400 wide gives a picture 800 wide.
    QString line = QString("SHOT %1 %2x%3").arg(_options.shot).arg(picture.width()).arg(picture.height());
    if (GalaxyBridge* b = bridge()) {
        const Viewport* vp = b->_viewport();
        line += QString(" bridge %1x%2 scale %3 viewport %4x%5 mode %6")
                    .arg(b->width())
                    .arg(b->height())
                    .arg(b->_scale(), 0, 'f', 3)
                    .arg(vp->size().width())
                    .arg(vp->size().height())
                    .arg(b->world()->mode());
        line += QString(" · 3D: %1 Zeichenaufrufe, %2 Dreiecke")
                    .arg(vp->stats().draw_calls())
                    .arg(vp->stats().triangles());
    }
    console_line(line);
    _finish(EXIT_SUCCESS);
}

// Listeners connected directly hear the signal before the event loop is told to quit; `exit`
// itself returns here, and the loop ends afterwards.
void GalaxyTest::_finish(int code) {
    _done = true;
    emit finished(code);
    QCoreApplication::exit(code);
}
