/*
 * Builds the galaxy world on the base class's viewport and drives it from the frame loop. The
 * constructor reads the options and hands the world to show_world(), which connects frame(). Each
 * frame steps the world, lets the viewport draw, then advances the shot timer; saving the shot
 * ends the run through finish().
 */
#include "galaxy_world_host.h"

#include "galaxy_world.h"

#include "console.h"
#include "frame_loop.h"
#include "user_args.h"
#include "viewport.h"

#include <cmath>

GalaxyWorldHost::GalaxyWorldHost(QWidget* parent) : WorldHost(parent) {
    setMouseTracking(false);
    // _world stays null here, so frame() does nothing while the exit queued by the base
    // constructor is pending.
    if (!gl_ready()) return;
    _options = read_standalone_options(UserArgs::all());
    // A run that ends by itself keeps its times on exact frames, however slow they draw (a test
    // that steps the loop itself keeps doing so).
    if (!_options.shot.isEmpty() && !FrameLoop::instance().stepped()) FrameLoop::instance().start_free_stepped();
    _world = new GalaxyWorld();
    _world->set_embedded(false);
    show_world(_world, _options.shot.isEmpty() ? QSize() : shot_window_size());
    viewport()->set_environment(_world->environment());
}

GalaxyWorldHost::~GalaxyWorldHost() = default;

void GalaxyWorldHost::frame(double dt) {
    if (!_world || done()) return;
    _world->step(dt);
    viewport()->render_if_due();
    _shot_step(dt);
}

void GalaxyWorldHost::_shot_step(double dt) {
    if (_options.shot.isEmpty()) return;
    _shot_timer += dt;
    // Time keeps adding up while the noise is pending, so a late texture delays the shot only
    // until it is ready.
    if (_shot_timer < _options.wait || !_world->noise_ready()) return;
    if (!save_shot(_options.shot)) {
        finish(EXIT_FAILURE);
        return;
    }
    console_line(QString("SHOT %1 %2x%3 mode %4 dist %5")
                     .arg(_options.shot)
                     .arg(viewport()->size().width())
                     .arg(viewport()->size().height())
                     .arg(_world->mode())
                     .arg(std::round(_world->camera_distance() * 10) / 10, 0, 'f', 1));
    finish(EXIT_SUCCESS);
}

void GalaxyWorldHost::world_input(QEvent* event, double pixel_ratio) {
    // No null check: WorldHost::event() calls this only with OpenGL ready, when the constructor
    // has made the world.
    _world->standalone_input(event, pixel_ratio);
}
