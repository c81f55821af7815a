/*
 * Each frame runs in a fixed order: the world steps, the viewport renders if a picture is due, and
 * only then does the screenshot check look at the result. When gl_ready() fails, the constructor
 * stops early and the world pointer stays null, which is why frame and key handling test it first.
 */
#include "battle_world_host.h"

#include "battle_world.h"

#include "console.h"
#include "frame_loop.h"
#include "user_args.h"
#include "viewport.h"

#include <QKeyEvent>
#include <QTimer>

BattleWorldHost::BattleWorldHost(QWidget* parent) : WorldHost(parent) {
    if (!gl_ready()) return;
    _shot = Battle::BattleOptions::read(UserArgs::all()).shot;
    _world = new Battle::BattleWorld();
    _world->set_embedded(false);
    show_world(_world, _shot.isEmpty() ? QSize() : shot_window_size());
    viewport()->set_environment(_world->environment());
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    if (!_shot.isEmpty() && !FrameLoop::instance().stepped()) {
        FrameLoop::instance().start_stepped(1.0 / 60.0);
        QTimer::singleShot(0, this, &BattleWorldHost::_drive_stepped);
    }
}

void BattleWorldHost::_drive_stepped() {
    if (done()) return;
    // Frames (and the frame clock the shaders read) start once the noise is there, so every run
    // draws the same frames before its picture.
    if (!_world->noise_ready()) {
        QTimer::singleShot(NOISE_POLL_MS, this, &BattleWorldHost::_drive_stepped);
        return;
    }
    FrameLoop::instance().step();
    // Queued through the event loop rather than called in a loop, so other events still get
    // handled between two frames.
    QTimer::singleShot(0, this, &BattleWorldHost::_drive_stepped);
}

BattleWorldHost::~BattleWorldHost() = default;

void BattleWorldHost::frame(double dt) {
    if (!_world || done()) return;
    _world->step(dt);
    viewport()->render_if_due();
    _shot_step();
}

void BattleWorldHost::_shot_step() {
    if (_shot.isEmpty() || !_world->is_built() || !_world->noise_ready()) return;
    // The tolerance absorbs the rounding of many added 1/60 s steps: for a shot at 10 s, a clock
    // reading 9.99995 already counts as there.
    if (_world->time() < _world->shot_time() - 0.0001) return;
    if (++_shot_frames < SHOT_FRAME) return;
    if (!save_shot(_shot)) {
        finish(EXIT_FAILURE);
        return;
    }
    console_line(QString("SHOT %1 %2x%3 zeit %4 runde %5 · %6")
                     .arg(_shot)
                     .arg(viewport()->size().width())
                     .arg(viewport()->size().height())
                     .arg(_world->time(), 0, 'f', 2)
                     .arg(_world->round_now())
                     .arg(_world->render_info()));
    // Reached only after a good save; done() then stops both frame() and the stepped driver.
    finish(EXIT_SUCCESS);
}

void BattleWorldHost::world_input(QEvent* event, double pixel_ratio) {
    _world->handle_input(event, pixel_ratio);
}

void BattleWorldHost::keyPressEvent(QKeyEvent* event) {
    if (_world) _world->standalone_key(event);
}
