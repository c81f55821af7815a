// orbanel-bench-galaxy-map: the galaxy map's costs beside a yardstick from the same run.
//   --frames=N   timed frames per camera distance (default 40)
// Prints, for a 1280 x 720 map frame at distance 30 and fully zoomed out, the median frame time
// and the anchor (clearing, resolving and reading back the same target), then the median time
// of a rebuild of all 10,000 stars, the median GPU time of each pass at distance 30 (timer
// queries), then a frame of the home system at its fit distance and a frame of a transition held
// after its cut:
//   BENCH galaxy_map dist=30 median_ms=... anchor_ms=...
//   BENCH galaxy_map dist=max median_ms=... anchor_ms=...
//   BENCH galaxy_rebuild median_ms=...
//   BENCH galaxy_map passes shadows=... opaque=... (median GPU ms)
//   BENCH galaxy_system median_ms=... anchor_ms=...
//   BENCH galaxy_transition median_ms=... anchor_ms=...
// and last the galaxy bridge at 1280 x 800 over the map at distance 30: its whole frame (follow,
// world step, draw, tags) and its tag placement alone:
//   BENCH galaxy_bridge median_ms=... anchor_ms=... place_ms=...
#include "bench_support.h"
#include "engine.h"
#include "frame_loop.h"
#include "galaxy_bridge.h"
#include "galaxy_demo.h"
#include "galaxy_world.h"
#include "gl_context.h"
#include "pass_timer.h"
#include "ui.h"
#include "render_targets.h"
#include "renderer.h"
#include "resources.h"
#include "viewport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLExtraFunctions>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
using bench::anchor_ms;
using bench::median;

double frame_ms(GalaxyWorld& world, Viewport& viewport, double dist, int frames) {
    world.rig().set_distance(dist);
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < frames + 5; ++i) {
        FrameLoop::instance().step(1);
        clock.start();
        world.step(1.0 / 60);
        viewport.render_if_due();
        if (i >= 5) times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

void print_passes(GalaxyWorld& world, Viewport& viewport, int frames) {
    world.rig().set_distance(30);
    viewport.set_profiling(true);
    PassTimer::Series passes;
    for (int i = 0; i < frames; ++i) {
        FrameLoop::instance().step(1);
        world.step(1.0 / 60);
        viewport.render_if_due();
        passes.add(viewport.stats().pass_ms);
    }
    viewport.set_profiling(false);
    std::printf("BENCH galaxy_map passes %s (median GPU ms)\n", passes.medians().c_str());
}

// The bridge's frame and its tag placement, each a median over `frames`.
std::pair<double, double> bridge_ms(int frames) {
    if (!UI::exists()) UI::create(); // the tags are kit panels
    QWidget window;
    window.resize(1280, 800);
    UI::instance().set_root_window(&window);
    auto* bridge = new GalaxyBridge(&window);
    bridge->follow(&window);
    window.show();
    bridge->set_data(GalaxyDemo::COUNT, GalaxyDemo::systems(), GalaxyDemo::OWN_SYSTEM);
    bridge->set_revealed({});
    bridge->set_fleets(GalaxyDemo::fleets());
    GalaxyWorld* world = bridge->world();
    QElapsedTimer wait;
    wait.start();
    while (!world->noise_ready() && wait.elapsed() < 20000) FrameLoop::instance().step(1);
    world->rig().set_distance(30);
    std::vector<double> frame_times, place_times;
    QElapsedTimer clock;
    for (int i = 0; i < frames + 5; ++i) {
        clock.start();
        FrameLoop::instance().step(1); // runs the bridge's frame
        const double frame = double(clock.nsecsElapsed()) / 1e6;
        clock.start();
        bridge->place_tags();
        const double place = double(clock.nsecsElapsed()) / 1e6;
        if (i >= 5) frame_times.push_back(frame), place_times.push_back(place);
    }
    return {median(frame_times), median(place_times)};
}
} // namespace

int main(int argc, char** argv) {
    engine_prepare();
    QApplication app(argc, argv);
    const int frames = bench::frames_option(app.arguments(), 40);
    FrameLoop::instance().start_stepped(1.0 / 60.0);
    {
        Viewport viewport;
        if (!bench::prepare(viewport, QSize(1280, 720), "the galaxy bench")) return 1;
        viewport.set_update_mode(Viewport::UpdateMode::Always);
        auto* world = new GalaxyWorld();
        world->set_embedded(true);
        viewport.root()->add_child(world);
        viewport.set_environment(world->environment());
        const QJsonArray systems = GalaxyDemo::systems();
        world->set_systems(GalaxyDemo::COUNT, systems, GalaxyDemo::OWN_SYSTEM);
        world->set_revealed(GalaxyDemo::revealed());
        world->set_fleets(GalaxyDemo::fleets());
        QElapsedTimer wait;
        wait.start();
        while (!world->noise_ready() && wait.elapsed() < 20000) {
            FrameLoop::instance().step(1);
            world->step(1.0 / 60);
        }
        const double anchor = anchor_ms(viewport, frames);
        const double near = frame_ms(*world, viewport, 30, frames);
        world->rig().update();
        const double far = frame_ms(*world, viewport, world->rig().max_distance(), frames);
        std::printf("BENCH galaxy_map dist=30 median_ms=%.2f anchor_ms=%.2f\n", near, anchor);
        std::printf("BENCH galaxy_map dist=max median_ms=%.2f anchor_ms=%.2f\n", far, anchor);

        std::vector<double> rebuilds;
        QElapsedTimer clock;
        for (int i = 0; i < frames; ++i) {
            world->set_systems(GalaxyDemo::COUNT, systems, GalaxyDemo::OWN_SYSTEM);
            clock.start();
            world->step(0);
            rebuilds.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::printf("BENCH galaxy_rebuild median_ms=%.2f\n", median(rebuilds));
        print_passes(*world, viewport, frames);

        const QJsonObject home = GalaxyDemo::system(GalaxyDemo::OWN_SYSTEM);
        world->show_system(GalaxyDemo::OWN_SYSTEM, false);
        world->set_system_slots(GalaxyDemo::OWN_SYSTEM, home.value("slots").toArray(), 12, true,
                                GalaxyDemo::fleets());
        const double system = frame_ms(*world, viewport, world->system_fit(), frames);
        world->show_system(GalaxyDemo::COLONY_SYSTEM);
        world->freeze_transition(0.6); // after the cut: the flash over the new system
        const double transition = frame_ms(*world, viewport, world->camera_distance(), frames);
        std::printf("BENCH galaxy_system median_ms=%.2f anchor_ms=%.2f\n", system, anchor);
        std::printf("BENCH galaxy_transition median_ms=%.2f anchor_ms=%.2f\n", transition, anchor);
        std::fflush(stdout);
    }
    {
        Viewport sized;
        sized.set_size(QSize(1280, 800));
        sized.set_msaa(2);
        const double anchor = anchor_ms(sized, frames);
        const auto [frame, place] = bridge_ms(frames);
        std::printf("BENCH galaxy_bridge median_ms=%.2f anchor_ms=%.2f place_ms=%.3f\n", frame, anchor, place);
        std::fflush(stdout);
    }
    GlContext::shutdown();
    return 0;
}
