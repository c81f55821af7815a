// orbanel-bench-battle-world: the battle world's costs beside a yardstick from the same run.
//   --frames=N   timed frames of the standing battle (default 40)
// Builds the big sample at 1280 x 720 (one build step a frame, each frame drawn) and prints the
// median and the slowest build-step frame, then the median frame of the built battle at its
// start pose and the anchor (clearing, resolving and reading back the same target):
//   BENCH battle_build steps=... median_ms=... max_ms=...
//   BENCH battle_pose median_ms=... anchor_ms=...
//   BENCH battle_passes <pass>=... (median GPU ms of each render pass)
// and then plays it from 8 to 16 s (a quiet jump to 8 s first), each frame drawn:
//   BENCH battle_play frames=... mean_ms=... step_mean_ms=... anchor_ms=...
#include "bench_support.h"
#include "battle_demo.h"
#include "battle_world.h"

#include "engine.h"
#include "frame_loop.h"
#include "gl_context.h"
#include "pass_timer.h"
#include "render_targets.h"
#include "renderer.h"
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

double timed_frame(Battle::BattleWorld& world, Viewport& viewport) {
    QElapsedTimer clock;
    FrameLoop::instance().step(1);
    clock.start();
    world.step(1.0 / 60);
    viewport.render();
    return double(clock.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    engine_prepare();
    QApplication app(argc, argv);
    const int frames = bench::frames_option(app.arguments(), 40);
    FrameLoop::instance().start_stepped(1.0 / 60.0);
    {
        Viewport viewport;
        if (!bench::prepare(viewport, QSize(1280, 720), "the battle bench")) return 1;
        viewport.set_update_mode(Viewport::UpdateMode::Never);
        auto* world = new Battle::BattleWorld();
        world->set_embedded(true);
        viewport.root()->add_child(world);
        viewport.set_environment(world->environment());
        QElapsedTimer wait;
        wait.start();
        while (!world->noise_ready() && wait.elapsed() < 20000)
            timed_frame(*world, viewport);
        // Shaders compile on first use: one battle warms them up, the second is measured.
        for (int pass = 0; pass < 2; ++pass) {
            world->setup(Battle::Demo::body("gross"));
            std::vector<double> steps;
            while (!world->is_built())
                steps.push_back(timed_frame(*world, viewport));
            world->set_paused(true); // the start pose stands
            if (pass == 1)
                std::printf("BENCH battle_build steps=%zu median_ms=%.2f max_ms=%.2f\n", steps.size(),
                            median(steps),
                            steps.empty() ? 0.0 : *std::max_element(steps.begin(), steps.end()));
        }
        std::vector<double> pose;
        for (int i = 0; i < frames + 5; ++i) {
            const double ms = timed_frame(*world, viewport);
            if (i >= 5) pose.push_back(ms);
        }
        std::printf("BENCH battle_pose median_ms=%.2f anchor_ms=%.2f\n", median(pose),
                    anchor_ms(viewport, frames));
        viewport.set_profiling(true);
        PassTimer::Series passes;
        for (int i = 0; i < std::min(frames, 10); ++i) {
            timed_frame(*world, viewport);
            passes.add(viewport.stats().pass_ms);
        }
        viewport.set_profiling(false);
        std::printf("BENCH battle_passes %s (median GPU ms)\n", passes.medians().c_str());

        world->timeline()->fast_forward(8.0);
        world->set_paused(false);
        double sum = 0, step_sum = 0;
        int played = 0;
        QElapsedTimer clock;
        while (world->time() < 16.0) {
            FrameLoop::instance().step(1);
            clock.start();
            world->step(1.0 / 60);
            const qint64 stepped = clock.nsecsElapsed();
            viewport.render();
            sum += double(clock.nsecsElapsed()) / 1e6;
            step_sum += double(stepped) / 1e6;
            ++played;
        }
        std::printf("BENCH battle_play frames=%d mean_ms=%.2f step_mean_ms=%.3f anchor_ms=%.2f\n", played,
                    sum / std::max(played, 1), step_sum / std::max(played, 1), anchor_ms(viewport, frames));
        std::fflush(stdout);
    }
    GlContext::shutdown();
    return 0;
}
