/*
 * Runs the battle view by itself, either opened directly on a demo report or reached through the
 * mailbox with a test server behind it. Each frame advances one scene clock and then goes to a
 * single routine: the mailbox steps, the sound check or the replay. Steps fire at marks on that
 * clock, and `_reached` and `_closed_at` hold the moments from which later waits count. A
 * screenshot, a finished benchmark, the end of the sound check or a closed view ends the run,
 * after which further frames do nothing and the application exits with the result code.
 */
#include "battle_test.h"

#include "battle_bridge.h"
#include "battle_demo.h"
#include "battle_sound_check.h"
#include "battle_test_api.h"
#include "battle_world.h"

#include "api.h"
#include "console.h"
#include "frame_loop.h"
#include "game_state.h"
#include "synthetic_pointer.h"
#include "ui.h"
#include "user_args.h"
#include "view_contract.h"
#include "view_registry.h"
#include "viewport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QString MESSAGES_VIEW = "scripts/views/messages_view";
const QString WATCH_BUTTON = "Kampf ansehen";
const QString DELETE_BUTTON = "Nachricht löschen";
constexpr double SHOT_LIMIT = 80.0;
// Measured in the battle's own time, while the limit above and the waits below run on the scene
// clock.
constexpr double BENCH_UNTIL = 16.0;
// The gestures finish 1.7 s after the battle time is reached, so 2.2 leaves half a second before
// the picture.
constexpr double RESULT_WAIT = 1.2, PLAIN_WAIT = 0.35, GESTURE_WAIT = 2.2;
constexpr double TICK = 1.0 / 60;
constexpr int DRAG_STEPS = 10;

double unit() {
    return UI::instance().unit_points();
}

// Takes the first button whose text matches exactly. A button inside a hidden parent does not
// count as visible, so a page that is not showing gives no match.
QAbstractButton* visible_button(QWidget* root, const QString& text) {
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text() == text) return b;
    return nullptr;
}

QString bool_text(bool on) {
    return on ? "true" : "false";
}
} // namespace

BattleTest::BattleTest(QWidget* parent) : QWidget(parent), _options(battle_test::read_options(UserArgs::all())) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, UI::BG);
    setPalette(pal);

    // Built before the view, so its audio settings are in force when the battle opens.
    if (!_options.sound.isEmpty()) _sound = std::make_unique<BattleSoundCheck>(_options);
    if (_options.post) {
        // The test server and the game state must be in place before the view is created, which
        // may use them straight away.
        _install_fixture();
        _holder = new QWidget(this);
        auto* layout = new QVBoxLayout(_holder);
        UI::instance().set_margins(layout, 10, 10, 10, 10);
        _view = ViewRegistry::create<MessageConsoleView>(MESSAGES_VIEW);
        if (_view) layout->addWidget(_view);
    } else {
        _bridge = ViewRegistry::create<BattleBridge>(BattleBridge::PATH);
        if (_bridge) {
            _bridge->setParent(this);
            _bridge->open(Battle::Demo::body(_options.report));
            _bridge->show();
            connect(_bridge, &BattleBridgeView::closed, this, [this] {
                console_line("GESCHLOSSEN");
                // The sound check goes on after the close to see what is left behind, so only the
                // view goes. It is deleted later because it is still sending this very signal.
                if (_sound)
                    _bridge->deleteLater();
                else
                    _finish(EXIT_SUCCESS);
            });
        }
    }

    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &BattleTest::frame);
    // A run that ends by itself keeps its timetable on exact frames, however slow they draw; the
    // bench and hand use run in real time.
    const bool ends = (!_options.shot.isEmpty() && !_options.bench) || _sound;
    if (ends && !FrameLoop::instance().stepped())
        FrameLoop::instance().start_free_stepped();
    // Waits for the event loop: during construction this widget may not sit in its final window
    // yet, and `window()` could name another widget.
    if (_options.window.isValid()) QTimer::singleShot(0, this, [this] { window()->resize(_options.window); });
}

// Defined here, where `BattleSoundCheck` is a complete type, as the deleter of `_sound` needs.
BattleTest::~BattleTest() = default;

void BattleTest::_install_fixture() {
    _server = BattleTestApi::install();
    Api::instance().token.clear();
    GameState& state = GameState::instance();
    state.planet = QJsonObject{{"id", 1},         {"name", "Heimatwelt"},          {"galaxy", 1},
                               {"system", 3857}, {"position", 4}, {"buildings", QJsonObject{}}};
    // The array holds its own value of the planet, so later changes to `state.planet` do not reach
    // it.
    state.planets = QJsonArray{state.planet};
}

void BattleTest::resizeEvent(QResizeEvent*) {
    const double u = unit();
    // Only a view that is a direct child fills this widget; one opened from the mailbox under
    // another parent keeps its own geometry.
    if (_bridge && _bridge->parentWidget() == this) _bridge->setGeometry(rect());
    if (!_holder) return;
    const int top = int(96 * u), bottom = int(92 * u);
    // Leaves a band free above and below the mailbox. With a unit of 1 and a height of 800 the
    // holder gets 612; in a window too low for both bands the height stays at 0 instead of going
    // negative.
    _holder->setGeometry(0, top, width(), std::max(height() - top - bottom, 0));
}

void BattleTest::frame(double dt) {
    if (_done) return;
    _clock += dt;
    // Applies only when a picture is wanted. It is then taken as things stand, with a note, so the
    // run does not wait forever.
    if (!_options.shot.isEmpty() && _clock > SHOT_LIMIT) {
        _shot("Zeitlimit");
        return;
    }
    if (_options.post)
        _post_steps();
    else if (_sound) {
        if (_sound->frame(_clock, _bridge)) _finish(EXIT_SUCCESS);
    }
    else
        _replay_steps();
}

void BattleTest::_replay_steps() {
    Battle::BattleWorld* world = _bridge ? _bridge->world() : nullptr;
    if (!world || !world->is_built()) return;
    if (_steps.due("start", 0, _clock)) {
        world->set_speed(_options.speed);
        // A given time wins over `end`; a negative one means none was given. Without a picture
        // `end` does not skip, and the battle plays on.
        if (_options.time >= 0)
            world->seek(_options.time);
        else if (_options.end && !_options.shot.isEmpty())
            world->skip();
    }
    const double now = world->time();
    if (_options.bench) {
        // Starts on the first frame with a built world, so loading stays out of the average. It
        // measures real time, not the `dt` handed to the frame.
        if (!_bench_clock.isValid()) {
            _bench_clock.start();
            _bridge->set_overlay_timing(true);
        }
        ++_bench_frames;
        if (now < BENCH_UNTIL) return;
        // Nanoseconds to milliseconds, then per frame: 500 frames in 10 s give 20.00 ms and 50
        // frames per second.
        const double ms = _bench_clock.nsecsElapsed() / 1e6 / _bench_frames;
        console_line(battle_test::overlay_bench_line(_bridge->take_overlay_times()));
        console_line(QString("BENCH %1 Bilder, im Mittel %2 ms je Bild (%3 Bilder je Sekunde) · %4")
                         .arg(_bench_frames)
                         .arg(ms, 0, 'f', 2)
                         .arg(1000.0 / ms, 0, 'f', 0)
                         .arg(world->render_info()));
        _finish(EXIT_SUCCESS);
        return;
    }
    if (_options.shot.isEmpty()) return;
    if (_options.end) {
        if (_reached < 0 && world->is_finished()) _reached = _clock;
        // `_reached` is the first frame that saw the battle finished; the wait gives the result
        // time to appear before the picture.
        if (_reached >= 0 && _clock >= _reached + RESULT_WAIT) _shot("Ergebnis");
        return;
    }
    // The small allowance accepts a battle time that rounding left just below the one asked for. A
    // negative time is met at once.
    if (_reached < 0 && now >= _options.time - 0.001) {
        _reached = _clock;
        // Holds the battle at the wanted moment while the scene clock runs on to the picture.
        if (_options.pause) world->set_paused(true);
    }
    if (_reached < 0) return;
    if (_options.gesture) {
        _gesture_step();
        if (_clock > _reached + GESTURE_WAIT) _shot("nach Gesten");
    } else if (_clock > _reached + PLAIN_WAIT) {
        _shot(QString());
    }
}

void BattleTest::_print_camera(const QString& label) {
    const Battle::BattleWorld* world = _bridge ? _bridge->world() : nullptr;
    if (!world) return;
    const QVector3D t = world->target();
    const QString target = QString("(%1, %2, %3)").arg(t.x(), 0, 'f', 1).arg(t.y(), 0, 'f', 1).arg(t.z(), 0, 'f', 1);
    console_line(label + battle_test::camera_text(world->is_auto_camera(), world->yaw(), world->pitch(),
                                                  world->dist(), target));
}

// The camera is printed before the new gesture moves it, so the label names the gesture that has
// just ended.
void BattleTest::_begin_gesture(int kind, const QString& label) {
    _print_camera(label);
    _gesture_kind = kind;
    _gesture_index = 0;
    // Puts the first move one tick after the press.
    _last_tick = _clock;
}

void BattleTest::_gesture_step() {
    // Swipe, spread, wheel and the last print start at 0, 0.6, 1.2 and 1.5 s from here. Ten moves
    // and a release take 11 ticks, about 0.18 s, so a gesture is over before the next begins,
    // provided frames keep up with the tick.
    const double t0 = _reached + 0.2;
    QWidget* win = window();
    const QPointF c(win->width() / 2.0, win->height() / 2.0);
    if (_steps.due("gesture_start", t0, _clock)) {
        _begin_gesture(1, "GESTE start     ");
        synthetic_pointer::touch_press(win, c);
        return;
    }
    if (_steps.due("gesture_spread", t0 + 0.6, _clock)) {
        _begin_gesture(2, "GESTE gewischt  ");
        synthetic_pointer::touches_press(win, {c - QPointF(60, 0), c + QPointF(60, 0)});
        return;
    }
    if (_steps.due("gesture_wheel", t0 + 1.2, _clock)) {
        _print_camera("GESTE gespreizt ");
        for (int i = 0; i < 3; ++i)
            synthetic_pointer::wheel(win, c, false);
        return;
    }
    if (_steps.due("gesture_end", t0 + 1.5, _clock)) {
        _print_camera("GESTE Mausrad   ");
        return;
    }
    // Sends one move per tick even if frames come faster. The tiny allowance keeps a frame of
    // exactly 1/60 s from being passed over through rounding in the summed clock.
    if (_gesture_kind == 0 || _clock - _last_tick < TICK - 1e-9) return;
    _last_tick = _clock;
    const int i = _gesture_index;
    if (_gesture_kind == 1) {
        if (i < DRAG_STEPS) {
            // The tenth move lands on (140, 50) from the centre, the point of the release, so
            // letting go adds no movement.
            synthetic_pointer::touch_move(win, c + QPointF(14.0 * (i + 1), 5.0 * (i + 1)));
            ++_gesture_index;
        } else {
            synthetic_pointer::touch_release(win, c + QPointF(140, 50));
            _gesture_kind = 0;
        }
        return;
    }
    if (i < DRAG_STEPS) {
        // The fingers start 60 from the centre. Over ten moves the radius grows from 68 to 140 and
        // the angle from 0.05 to 0.5 radians, so they spread and turn at once. They stay opposite
        // each other, which keeps their midpoint on the centre.
        const double a = 0.05 * (i + 1), r = 60 + 8.0 * (i + 1);
        const QPointF d(std::cos(a) * r, std::sin(a) * r);
        synthetic_pointer::touches_move(win, {c - d, c + d});
        ++_gesture_index;
    } else {
        synthetic_pointer::touches_release(win, {c, c});
        _gesture_kind = 0;
    }
}

BattleBridge* BattleTest::_find_bridge() const {
    // Searches the whole window, since the mailbox may place the view outside this widget; null
    // when there is none.
    return window()->findChild<BattleBridge*>();
}

void BattleTest::_post_steps() {
    if (!_view) return;
    if (_steps.due("open", 1.0, _clock)) {
        const QJsonArray messages = _view->_msgs();
        const QJsonObject message = battle_test::message_for(messages, _options.report);
        console_line(QString("POST Nachrichten: %1, öffne: %2")
                         .arg(messages.size())
                         .arg(message.value("subject").toString()));
        // With no matching message nothing is opened, and the steps below go on and print what
        // they find.
        if (!message.isEmpty()) _view->_open_message(message);
    }
    if (_steps.due("press", 1.8, _clock)) {
        QAbstractButton* button = visible_button(window(), WATCH_BUTTON);
        console_line(QString("POST Knopf „Kampf ansehen“: %1").arg(button ? "vorhanden" : "fehlt"));
        // `stay` leaves the message open, so the picture shows the report instead of the battle.
        if (button && !_options.stay) button->click();
    }
    if (_steps.due("check", 2.6, _clock)) {
        _bridge = _find_bridge();
        console_line("POST Kampfansicht offen: " + bool_text(_bridge));
        if (_bridge && _options.time >= 0 && _bridge->world()) _bridge->world()->seek(_options.time);
    }
    // Without a picture the window stays open for use by hand.
    if (_options.shot.isEmpty() || !_steps.ran("check")) return;
    // An open battle gets until 6.0 s to play; without one the picture follows at 3.2 s.
    // `_closed_at` is tested first, so this step is not asked again after the close.
    if (_closed_at < 0 && _steps.due("shot", _bridge ? 6.0 : 3.2, _clock)) {
        if (!(_options.close && _bridge)) {
            _shot("Postfach");
            return;
        }
        // Sends the view's own signal in place of a user's click, then leaves 0.4 s for it to be
        // taken down.
        emit _bridge->closed();
        _closed_at = _clock;
    }
    if (_closed_at >= 0 && _clock >= _closed_at + 0.4) {
        console_line(QString("POST nach Schließen: Kampfansicht offen: %1, Bericht offen: %2")
                         .arg(bool_text(_find_bridge()))
                         .arg(bool_text(visible_button(window(), DELETE_BUTTON))));
        // Cleared so that `_shot` does not read size and time from a view that has been closed.
        _bridge = nullptr;
        _shot("Postfach");
    }
}

void BattleTest::_shot(const QString& note) {
    _done = true;
    const QImage picture = window()->grab().toImage();
    // An empty grab and a failed save both end the run with the failure code, so a caller can tell
    // that no picture was written.
    if (picture.isNull() || !picture.save(_options.shot, "PNG")) {
        console_warning("Bildschirmfoto nicht gespeichert: " + _options.shot);
        _finish(EXIT_FAILURE);
        return;
    }
    // Width and height are those of the image in device pixels; at a pixel ratio of 2, a window
    // 800 wide prints 1600.
    QString line = QString("SHOT %1 %2x%3 %4").arg(_options.shot).arg(picture.width()).arg(picture.height()).arg(note);
    if (_bridge && _bridge->world()) {
        const Battle::BattleWorld* world = _bridge->world();
        line += battle_test::shot_tail(_bridge->size(), _bridge->_viewport()->size(), world->time(),
                                       world->round_now(), world->render_info());
    }
    console_line(line);
    _finish(EXIT_SUCCESS);
}

void BattleTest::_finish(int code) {
    // `exit` only asks the event loop to stop, and code already running goes on, so this flag
    // keeps a late frame from acting again.
    _done = true;
    emit finished(code);
    QCoreApplication::exit(code);
}
