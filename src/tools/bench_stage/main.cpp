// orbanel-bench-stage: the model stage and the far swap under load.
//   (default)     a stage of shipyard_t3 building a ship, at its 900,000-pixel cap with 4x
//                 multisampling: the median frame beside its anchor (clearing, resolving and
//                 reading back the same target)
//   --swaps       30 defence swaps on a ring seen from afar at 1280 x 720 (with
//                 --ohne-fernmodelle: their full models), the median frame
//   --bench=N     frames measured (30)
#include "bench_support.h"
#include "asset_materials.h"
#include "camera_3d.h"
#include "directional_light.h"
#include "engine.h"
#include "far_swap.h"
#include "frame_loop.h"
#include "gl_context.h"
#include "model_life.h"
#include "model_stage.h"
#include "pass_timer.h"
#include "render_targets.h"
#include "renderer.h"
#include "resources.h"
#include "user_args.h"
#include "viewport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLExtraFunctions>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
using bench::anchor_ms;
using bench::median;

const QStringList DEFENCES = {"rocket_launcher", "light_laser", "heavy_laser",
                              "gauss_cannon",    "ion_cannon",  "plasma_turret"};

// Frames of the whole loop (the stage turns and draws in its frame step).
std::vector<double> frames_of(int count, const std::function<void()>& draw = {}) {
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        FrameLoop::instance().step(1);
        if (draw) draw();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return times;
}

int bench_stage(int frames) {
    ModelStage stage;
    stage.key = "shipyard_t3";
    stage.resize(1000, 900); // 900,000 pixels at scale 1: the cap exactly
    stage.show();
    FrameLoop::instance().step(1);
    if (!stage.viewport() || !stage.viewport()->available() || !stage.life()) {
        std::fprintf(stderr, "No OpenGL context or no model: the stage bench cannot run here.\n");
        return 1;
    }
    stage.life()->process(ModelLife::PAUSE_SECONDS); // the first ship starts
    stage.life()->process(6.0);                      // a quarter built
    frames_of(5);                                    // uploads and shader compiles
    const double m = median(frames_of(frames));
    const QSize size = stage.viewport()->size();
    const double anchor = anchor_ms(size, stage.viewport()->msaa(), true, frames);
    const bool building = stage.life()->bay_phase() == ModelLife::BayPhase::Build;
    stage.viewport()->set_profiling(true);
    PassTimer::Series passes;
    for (int i = 0; i < frames; ++i) {
        frames_of(1);
        passes.add(stage.viewport()->stats().pass_ms);
    }
    stage.viewport()->set_profiling(false);
    std::printf("BENCH passes %s (median GPU ms)\n", passes.medians().c_str());
    std::printf(
        "BENCH stage key=%s size=%dx%d msaa=%d building=%d median_ms=%.2f anchor_ms=%.2f ratio=%.1f\n",
        qPrintable(stage.key), size.width(), size.height(), stage.viewport()->msaa(), building ? 1 : 0, m,
        anchor, anchor > 0 ? m / anchor : 0.0);
    return 0;
}

int bench_swaps(int frames) {
    Viewport viewport;
    if (!bench::prepare(viewport, QSize(1280, 720), "the swap bench")) return 1;
    viewport.set_update_mode(Viewport::UpdateMode::Always);
    auto env = std::make_shared<Environment>();
    env->background_color = QVector3D(0.02f, 0.03f, 0.05f);
    env->ambient_color = QVector3D(0.3f, 0.34f, 0.42f);
    env->tonemap = Environment::Tonemap::Aces;
    viewport.set_environment(env);
    auto* sun = new DirectionalLight(viewport.root());
    sun->set_rotation_degrees(QVector3D(-48, 35, 0));
    sun->set_energy(2.0f);
    sun->set_shadow_enabled(true);
    std::vector<FarSwap*> swaps;
    for (int i = 0; i < 30; ++i) {
        FarSwap* swap = FarSwap::create(DEFENCES[i % DEFENCES.size()]);
        const float a = float(i) / 30.0f * 6.2831853f;
        swap->set_position(QVector3D(std::cos(a) * 40.0f, 0, std::sin(a) * 40.0f));
        viewport.root()->add_child(swap);
        swaps.push_back(swap);
    }
    auto* camera = new Camera3D(viewport.root());
    camera->set_perspective(45, 0.5f, 1000.0f);
    camera->set_position(QVector3D(0, 90, 170));
    camera->look_at(QVector3D(0, 0, 0));
    camera->make_current();
    auto draw = [&] { viewport.render_if_due(); };
    frames_of(30, draw); // models made, first checks done, uploads
    int far = 0;
    for (FarSwap* s : swaps)
        if (s->current() && s->current() == s->_far()) ++far;
    const double m = median(frames_of(frames, draw));
    std::printf("BENCH swaps mode=%s far_shown=%d median_ms=%.2f draw_calls=%d\n",
                AssetMaterials::far_enabled() ? "far" : "full", far, m, viewport.stats().draw_calls());
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    engine_prepare();
    QApplication app(argc, argv);
    UserArgs::set_from_application();
    FrameLoop::instance().start_stepped(1.0 / 60.0);
    const int frames = std::max(UserArgs::last_value("--bench=").value_or("30").toInt(), 1);
    const int code = UserArgs::has("--swaps") ? bench_swaps(frames) : bench_stage(frames);
    std::fflush(stdout);
    GlContext::shutdown();
    return code;
}
