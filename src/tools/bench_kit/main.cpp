// orbanel-bench-kit: the 19 tier-3 buildings dressed by the model kit in a grid under a
// shadowing sun, at 1280 x 720 with 2x multisampling. Merge mode unless --einzelflaechen.
//   --bench=N     renders N frames and prints the median frame time beside its anchor (clearing,
//                 resolving and reading back the same target N times), the draw calls and the
//                 median GPU time of each pass
//   --shot=FILE   saves a picture of the grid and quits
//   --nah=KEY     with --shot: one building close up instead of the grid
//   --schnitt     with --shot: the close-up building in the clip look, cut at half its height
#include "bench_support.h"
#include "asset_materials.h"
#include "camera_3d.h"
#include "directional_light.h"
#include "engine.h"
#include "environment.h"
#include "frame_loop.h"
#include "gl_context.h"
#include "mesh_node.h"
#include "pass_timer.h"
#include "primitives.h"
#include "render_targets.h"
#include "renderer.h"
#include "resources.h"
#include "sky.h"
#include "standard_material.h"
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

// List order fixes the grid cell: build_grid puts entry i in column i % 5 and row i / 5, so the 19
// names leave the last cell of the fourth row free. The names carry no tier, because build_grid
// appends "_t3".
const QStringList BUILDINGS = {"shipyard",     "robotics_factory", "nanite_factory", "industrial_complex",
                               "research_lab", "senate",           "university",     "metal_storage",
                               "crystal_storage", "deuterium_tank", "solar_plant",   "geo_power",
                               "wind_power",   "trade_office",     "terraformer",    "metal_mine",
                               "crystal_mine", "deuterium_synth",  "recycling_plant"};

// Must run on a viewport that bench::prepare has accepted. The sun hangs under the viewport's
// root, so it stays when buildings are added afterwards.
void light_the_scene(Viewport& viewport) {
    auto env = std::make_shared<Environment>();
    env->background = Environment::Background::Sky;
    env->sky = Sky::gradient(QVector3D(0.05f, 0.08f, 0.16f), QVector3D(0.32f, 0.38f, 0.48f),
                             QVector3D(0.06f, 0.06f, 0.07f), QVector3D(0.2f, 0.21f, 0.24f));
    env->ambient_color = QVector3D(0.36f, 0.4f, 0.5f);
    env->ambient_energy = 0.7f;
    env->reflections_from_sky = true;
    env->tonemap = Environment::Tonemap::Aces;
    env->white = 6.0f;
    env->glow.enabled = true;
    env->glow.intensity = 0.6f;
    env->glow.blend = Environment::GlowBlend::Screen;
    viewport.set_environment(env);
    auto* sun = new DirectionalLight(viewport.root());
    sun->set_rotation_degrees(QVector3D(-48, 35, 0));
    sun->set_color(QVector3D(1.0f, 0.95f, 0.88f));
    sun->set_energy(2.2f);
    sun->set_shadow_enabled(true);
    // The farthest grid building stands about 110 units from the grid camera, so this distance
    // spans the whole grid.
    sun->set_shadow_max_distance(160);
}

// The world box of a model's meshes.
Aabb world_box(Node3D* model) {
    // Starts without a size, so the first mesh's bounds replace it instead of being merged into
    // it. A model without meshes returns this sizeless box.
    Aabb box;
    model->visit([&](Node3D* n) {
        if (auto* mn = qobject_cast<MeshNode*>(n); mn && mn->mesh())
            box = box.has_size() ? box.merged(mn->cull_bounds()) : mn->cull_bounds();
    });
    return box;
}

// The building at a ground point, dressed; its far-model shadow proxy under `static`.
Node3D* place(Node3D* parent, const QString& key, const QVector3D& at, bool clipped) {
    // A missing model is reported and answered with null. The grid then simply keeps a gap and the
    // run goes on, while the close-up falls back to an empty box.
    auto scene = AssetMaterials::model_scene(key);
    if (!scene) {
        std::fprintf(stderr, "Modell fehlt: %s\n", qPrintable(key));
        return nullptr;
    }
    Node3D* model = scene->instantiate();
    parent->add_child(model);
    // The position has to be set before the clip height is worked out, because world_box measures
    // in world space.
    model->set_position(at);
    // The cut lies at the middle of the building's world height: bounds from y = 0 to y = 8 give
    // clip_y = 4. This branch returns early, so a clipped building gets no shadow proxy.
    if (clipped) {
        const Aabb box = world_box(model);
        for (const auto& m : AssetMaterials::apply_clipped(model))
            m->set_param("clip_y", box.center().y());
        return model;
    }
    // Names that find no material are only printed; the building stays in the scene and is still
    // measured.
    const QStringList unknown = AssetMaterials::apply(model);
    if (!unknown.isEmpty()) std::fprintf(stderr, "%s: unbekannt %s\n", qPrintable(key), qPrintable(unknown.join(", ")));
    AssetMaterials::add_shadow_proxy(model, key);
    return model;
}

// A plain ground that takes the shadows; the buildings are what is measured.
MaterialPtr ground_material() {
    auto m = StandardMaterial::create();
    m->set_albedo(QVector3D(0.06f, 0.065f, 0.075f));
    m->set_roughness(0.9f);
    return m;
}

void build_grid(Viewport& viewport) {
    auto ground = std::make_shared<Mesh>();
    ground->add_surface(Primitives::plane_arrays(QVector2D(90, 70), 0, 0), ground_material());
    new MeshNode(ground, viewport.root());
    const int columns = 5;
    for (int i = 0; i < BUILDINGS.size(); ++i) {
        // The column is centred on x = 0 and the rows on z = 0, 15 units apart. Entry 7 falls in
        // column 2, row 1, and so at x = 0, z = -7.5. The row needs the integer division before
        // the cast; dividing as floats would slant each row.
        const float x = (float(i % columns) - 2.0f) * 15.0f, z = (float(i / columns) - 1.5f) * 15.0f;
        place(viewport.root(), BUILDINGS[i] + "_t3", QVector3D(x, 0, z), false);
    }
    auto* camera = new Camera3D(viewport.root());
    camera->set_perspective(45, 0.5f, 400.0f);
    camera->set_position(QVector3D(0, 52, 70));
    camera->look_at(QVector3D(0, 0, 4));
    camera->make_current();
}

// Here the key is the full model key with its tier, such as "shipyard_t3", as nothing is appended
// to it.
void build_close_up(Viewport& viewport, const QString& key, bool clipped) {
    auto ground = std::make_shared<Mesh>();
    ground->add_surface(Primitives::plane_arrays(QVector2D(40, 40), 0, 0), ground_material());
    new MeshNode(ground, viewport.root());
    Node3D* model = place(viewport.root(), key, QVector3D(), clipped);
    const Aabb box = model ? world_box(model) : Aabb();
    const QVector3D centre = box.center();
    // The longest edge sets the camera's distance: a 10 x 6 x 8 box gives a reach of 10 and a
    // camera about 17 units from its centre. The floor of 1 keeps the camera apart from its target
    // when there is no model.
    const float reach = std::max({box.size().x(), box.size().y(), box.size().z(), 1.0f});
    auto* camera = new Camera3D(viewport.root());
    camera->set_perspective(40, 0.1f, 300.0f);
    camera->set_position(centre + QVector3D(0.9f, 0.6f, 1.2f) * reach * 1.05f);
    camera->look_at(centre);
    camera->make_current();
}

// Returns one time per frame, the first ones included, so the caller drops the warm-up itself. The
// loop's step runs before the clock starts and is not counted.
std::vector<double> run_frames(Viewport& viewport, int frames) {
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < frames; ++i) {
        FrameLoop::instance().step(1);
        clock.start();
        viewport.render_if_due();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return times;
}
} // namespace

// A picture takes precedence over a measurement when both are requested, and with neither option
// the bench runs 30 frames. --schnitt counts only together with --nah.
int main(int argc, char** argv) {
    engine_prepare();
    QApplication app(argc, argv);
    UserArgs::set_from_application();
    FrameLoop::instance().start_stepped(1.0 / 60.0);
    const auto shot = UserArgs::last_value("--shot=");
    const auto bench = UserArgs::last_value("--bench=");
    const auto close_up = UserArgs::last_value("--nah=");
    // The block below ends the viewport's life before GlContext::shutdown, so its GL resources go
    // while the context still exists.
    int code = 0;
    {
        Viewport viewport;
        if (!bench::prepare(viewport, QSize(1280, 720), "the kit bench")) return 1;
        // run_frames draws through render_if_due, so each frame must be due; otherwise an
        // unchanging scene could yield times without any drawing.
        viewport.set_update_mode(Viewport::UpdateMode::Always);
        light_the_scene(viewport);
        if (close_up)
            build_close_up(viewport, *close_up, UserArgs::has("--schnitt"));
        else
            build_grid(viewport);
        const char* mode = AssetMaterials::merge_enabled() ? "merge" : "einzelflaechen";
        if (shot) {
            run_frames(viewport, 3);
            viewport.render();
            // A picture that can't be saved turns into exit code 1.
            code = viewport.save_png(*shot) ? 0 : 1;
            std::printf("SHOT %s %dx%d\n", qPrintable(*shot), viewport.size().width(), viewport.size().height());
        } else {
            // Text that is no number reads as 0 and is raised to 1, so the median always has a
            // value to work on.
            const int frames = std::max(bench ? bench->toInt() : 30, 1);
            run_frames(viewport, 5); // uploads and shader compiles
            const std::vector<double> times = run_frames(viewport, frames);
            const double anchor = anchor_ms(viewport, frames);
            const double m = median(times);
            const RenderStats& s = viewport.stats();
            // Profiling starts only after the timed frames and the anchor, which keeps its own
            // cost out of both figures.
            viewport.set_profiling(true);
            PassTimer::Series passes;
            for (int i = 0; i < frames; ++i) {
                // One frame per call, since the pass times have to be collected after each frame;
                // the returned frame time is not used.
                run_frames(viewport, 1);
                passes.add(viewport.stats().pass_ms);
            }
            viewport.set_profiling(false);
            std::printf("BENCH passes %s (median GPU ms)\n", passes.medians().c_str());
            // The ratio sets the frame against the anchor from the same run, so 12 ms beside 3 ms
            // prints 4.0. An anchor of zero prints 0.0 instead of dividing.
            std::printf("BENCH mode=%s frames=%d median_ms=%.2f anchor_ms=%.2f ratio=%.1f draw_calls=%d "
                        "visible_draw_calls=%d shadow_draw_calls=%d triangles=%d\n",
                        mode, frames, m, anchor, anchor > 0 ? m / anchor : 0.0, s.draw_calls(), s.visible.draw_calls,
                        s.shadow.draw_calls, s.triangles());
        }
        std::fflush(stdout);
    }
    GlContext::shutdown();
    return code;
}
