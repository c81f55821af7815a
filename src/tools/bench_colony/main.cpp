// orbanel-bench-colony: the colony's frame costs beside a yardstick from the same run, and its
// construction clock's speed.
//   --frames=N   timed frames (default 40)
// Builds the colony world in a 1280 x 720 viewport (the world prints "AUFBAU ms=" for its build),
// then prints the median time of a frame at the start view and the anchor (clearing, resolving
// and reading back the same target):
//   BENCH colony_ground median_ms=... anchor_ms=...
//   BENCH colony_passes <pass>=... (median GPU ms of each pass)
// then the same frame of the standalone world with every demonstration building, defence, the
// fleet and the traffic (--demo=all):
//   BENCH colony_demo median_ms=... anchor_ms=...
// then the standalone world alone and with two construction crews at work at quality 3 (5 and 4
// drones, sparks, weld lights, cranes), each at the start view, the pair measured twice so that
// each world is once the first drawn:
//   BENCH colony_standalone median_ms=... anchor_ms=...
//   BENCH colony_crews median_ms=... anchor_ms=... ratio=...
// then how fast the construction clock runs forward (600 s from two crews setting out):
//   BENCH colony_advance seconds=600 ms=... times_real=...
// and last the colony bridge in a 1280 x 800 window (its whole frame: world step, draw, governor,
// tags and the window's paint) at --grafik=3 and --grafik=0, each beside the standalone embedded
// world drawn into a viewport of the hosted level-3 viewport's pixels:
//   BENCH colony_hosted grafik=N median_ms=... viewport=WxH standalone_ms=...
#include "bench_support.h"
#include "colony_bridge.h"
#include "colony_construction_layer.h"
#include "colony_world.h"

#include "engine.h"
#include "frame_loop.h"
#include "gl_context.h"
#include "render_targets.h"
#include "renderer.h"
#include "ui.h"
#include "user_args.h"
#include "viewport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLExtraFunctions>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
using bench::anchor_ms;
using bench::median;

// The median time of a world frame (step and draw) after `warm_up` frames.
double frame_ms(Viewport& viewport, ColonyWorld* world, int frames, int warm_up = 5) {
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < frames + warm_up; ++i) {
        FrameLoop::instance().step(1);
        clock.start();
        world->step(1.0 / 60);
        viewport.render();
        if (i >= warm_up) times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

// A world in the viewport, stepped until it is built and its noise is ready; with a
// construction layer when `layer` is given.
ColonyWorld* built_world(Viewport& viewport, bool embedded, ColonyConstructionLayer** layer = nullptr) {
    auto* world = new ColonyWorld();
    world->set_embedded(embedded);
    if (layer) {
        *layer = new ColonyConstructionLayer(world, world);
        world->set_construction(*layer);
    }
    world->set_viewport_size(viewport.size());
    viewport.root()->add_child(world);
    QElapsedTimer wait;
    wait.start();
    // The world's clock stands while it waits: a standalone camera orbits with it, and every
    // world is measured from its starting view.
    while (!(world->is_built() && world->noise_ready()) && wait.elapsed() < 30000) {
        FrameLoop::instance().step(1);
        world->step(0.0);
    }
    std::fflush(stdout);
    viewport.set_environment(world->environment());
    return world;
}
struct Hosted {
    double ms = 0.0;
    QSize viewport;
};

// The bridge in a shown 1280 x 800 window at `--grafik=`: frames run from the frame loop, as in
// the program, once its world is built and its noise ready.
Hosted hosted_ms(int grafik, int frames) {
    UserArgs::set({QString("--grafik=%1").arg(grafik)});
    if (!UI::exists()) UI::create(); // the tags are kit panels
    QWidget window;
    window.resize(1280, 800);
    UI::instance().set_root_window(&window);
    auto* bridge = new ColonyBridge(&window);
    bridge->setGeometry(window.rect());
    window.show();
    QElapsedTimer wait;
    wait.start();
    while (!(bridge->_world()->is_built() && bridge->_world()->noise_ready()) && wait.elapsed() < 30000)
        FrameLoop::instance().step(1);
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < frames + 5; ++i) {
        clock.start();
        FrameLoop::instance().step(1);
        if (i >= 5) times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return {median(times), bridge->_viewport()->size()};
}
} // namespace

int main(int argc, char** argv) {
    engine_prepare();
    QApplication app(argc, argv);
    const int frames = bench::frames_option(app.arguments(), 40);
    FrameLoop::instance().start_stepped(1.0 / 60.0);
    {
        Viewport viewport;
        if (!bench::prepare(viewport, QSize(1280, 720), "the colony bench")) return 1;
        viewport.set_update_mode(Viewport::UpdateMode::Always);
        ColonyWorld* world = built_world(viewport, true);
        const double anchor = anchor_ms(viewport, frames);
        std::printf("BENCH colony_ground median_ms=%.2f anchor_ms=%.2f\n", frame_ms(viewport, world, frames), anchor);
        viewport.set_profiling(true);
        PassTimer::Series passes;
        for (int i = 0; i < std::max(frames / 4, 3); ++i) {
            FrameLoop::instance().step(1);
            world->step(1.0 / 60);
            viewport.render();
            passes.add(viewport.stats().pass_ms);
        }
        viewport.set_profiling(false);
        std::printf("BENCH colony_passes %s\n", passes.medians().c_str());
        std::fflush(stdout);

        delete world;
        UserArgs::set({"--demo=all"});
        ColonyWorld* demo = built_world(viewport, false);
        const double demo_ms = frame_ms(viewport, demo, frames);
        std::printf("BENCH colony_demo median_ms=%.2f anchor_ms=%.2f\n", demo_ms, anchor);
        std::fflush(stdout);

        delete demo;
        // The two worlds side by side, their frames taken in turn, so that a changing load on the
        // machine weighs on both alike. On a software rasterizer the world whose resources reached
        // it first draws up to 15 % faster than the other, whichever it is (memory placement), so
        // the pair is measured twice, each world once drawn first: each figure is the mean of its
        // two medians and the ratio the geometric mean of the two rounds' ratios.
        Viewport crew_view;
        crew_view.set_size(viewport.size());
        crew_view.set_msaa(2);
        crew_view.set_update_mode(Viewport::UpdateMode::Always);
        ColonyConstructionLayer* layer = nullptr;
        double plain_ms = 0, crews_ms = 0, ratio = 1;
        for (const bool crews_first : {false, true}) {
            UserArgs::set({});
            ColonyWorld* plain = built_world(viewport, false);
            UserArgs::set({"--bau=metal_mine,shipyard", "--bau-sofort"});
            ColonyWorld* crews = built_world(crew_view, false, &layer);
            std::vector<double> plain_times, crew_times;
            for (int i = 0; i < frames + 5; ++i) {
                double a = 0, b = 0;
                if (crews_first) b = frame_ms(crew_view, crews, 1, 0);
                a = frame_ms(viewport, plain, 1, 0);
                if (!crews_first) b = frame_ms(crew_view, crews, 1, 0);
                if (i >= 5) plain_times.push_back(a), crew_times.push_back(b);
            }
            const double p = median(plain_times), c = median(crew_times);
            plain_ms += p / 2, crews_ms += c / 2, ratio *= std::sqrt(c / p);
            delete plain;
            delete crews;
        }
        std::printf("BENCH colony_standalone median_ms=%.2f anchor_ms=%.2f\n", plain_ms, anchor);
        std::printf("BENCH colony_crews median_ms=%.2f anchor_ms=%.2f ratio=%.3f\n", crews_ms, anchor, ratio);
        std::fflush(stdout);
        UserArgs::set({"--bau=metal_mine,shipyard"});
        ColonyWorld* probe = built_world(viewport, false, &layer);
        QElapsedTimer advance;
        advance.start();
        layer->advance(600.0);
        const double advance_ms = double(advance.nsecsElapsed()) / 1e6;
        std::printf("BENCH colony_advance seconds=600 ms=%.1f times_real=%.0f\n", advance_ms, 600.0 / (advance_ms / 1000.0));
        std::fflush(stdout);
        delete probe;
    }
    {
        const Hosted full = hosted_ms(3, frames);
        const Hosted low = hosted_ms(0, frames);
        UserArgs::set({});
        Viewport viewport;
        viewport.set_size(full.viewport);
        viewport.set_msaa(2);
        viewport.set_update_mode(Viewport::UpdateMode::Always);
        ColonyWorld* world = built_world(viewport, true);
        const double standalone = frame_ms(viewport, world, frames);
        for (const auto& [grafik, h] : {std::pair{3, full}, std::pair{0, low}})
            std::printf("BENCH colony_hosted grafik=%d median_ms=%.2f viewport=%dx%d standalone_ms=%.2f\n", grafik,
                        h.ms, h.viewport.width(), h.viewport.height(), standalone);
        std::fflush(stdout);
    }
    GlContext::shutdown();
    return 0;
}
