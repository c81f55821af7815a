// orbanel-bench-reward-medal: the item popup's 250-unit crate through its fall, opening and burst, and
// a 320-unit medal through its entrance, each frame stepped and drawn as in the game.
//   --bench=N  frames per stage (default 120); prints the median frame time of each stage beside
//              its anchor (clearing, resolving and reading back a target of the same size N times)
#include "bench_support.h"
#include "engine.h"
#include "frame_loop.h"
#include "gl_context.h"
#include "medal_stage.h"
#include "offscreen_frame.h"
#include "render_targets.h"
#include "renderer.h"
#include "reward_stage.h"
#include "user_args.h"
#include "viewport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLExtraFunctions>
#include <algorithm>
#include <cstdio>

namespace {
using bench::anchor_ms;
using bench::median;

// Steps the frame loop (the stage's timeline and its draw) `frames` times; each frame's time.
std::vector<double> run_frames(int frames) {
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < frames; ++i) {
        clock.start();
        FrameLoop::instance().step(1);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return times;
}

template <class Stage> bool measure(const char* name, int side, int frames) {
    QWidget host;
    host.resize(side, side);
    auto* stage = new Stage(&host);
    stage->resize(side, side);
    FrameLoop::instance().step(1); // the start builds the scene
    if (!stage->frame() || !stage->frame()->available()) return false;
    const double frame_ms = median(run_frames(frames));
    std::printf("%s_median_ms=%.3f %s_anchor_ms=%.3f\n", name, frame_ms, name,
                anchor_ms(*stage->frame()->viewport(), frames));
    return true;
}
} // namespace

int main(int argc, char** argv) {
    engine_prepare();
    QApplication app(argc, argv);
    UserArgs::set_from_application();
    FrameLoop::instance().start_stepped(1.0 / 60.0);
    const int frames = std::max(UserArgs::last_value("--bench=").value_or("120").toInt(), 1);
    const bool ok = measure<RewardStage>("crate", 250, frames) && measure<MedalStage>("medal", 320, frames);
    if (!ok) std::fprintf(stderr, "No OpenGL context: the stage bench cannot run here.\n");
    GlContext::shutdown();
    return ok ? 0 : 1;
}
