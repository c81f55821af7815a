/*
 * Puts a colony world with its construction layer into a window's viewport and drives it from the
 * host's frame callback. Each frame steps the world first and then lets the viewport render. When
 * a picture was asked for and its conditions hold, the same callback saves it, prints the
 * statistics and ends the program with a matching exit status.
 */
#include "colony_world_host.h"

#include "colony_camera.h"
#include "colony_world.h"
#include "colony_construction_layer.h"

#include "console.h"
#include "far_swap.h"
#include "node_3d.h"
#include "user_args.h"
#include "viewport.h"

#include <cmath>

namespace {
// Nodes below `node` that swap far and full models, and those showing the full model now.
void count_far_swaps(const Node3D* node, int& swaps, int& full) {
    for (const Node3D* child : node->child_nodes()) {
        // The walk also goes on below a swap node, so swaps nested inside others are counted too.
        if (const auto* swap = qobject_cast<const FarSwap*>(child)) {
            ++swaps;
            // The first test keeps a swap without a current model from counting as full when both
            // pointers are null.
            if (swap->current() && swap->current() == swap->_full()) ++full;
        }
        count_far_swaps(child, swaps, full);
    }
}
} // namespace

ColonyWorldHost::ColonyWorldHost(QWidget* parent) : WorldHost(parent) {
    // Without OpenGL no world is made and `_world` stays null, which is why the resize and frame
    // methods test it.
    if (!gl_ready()) return;
    _world = new ColonyWorld();
    _world->set_embedded(false);
    _construction = new ColonyConstructionLayer(_world, _world);
    _world->set_construction(_construction);
    const bool shot = UserArgs::first_value("--shot=").has_value();
    show_world(_world, shot ? shot_window_size() : QSize());
    viewport()->set_environment(_world->environment());
    // The world makes its environment during the build, so the viewport takes it again once
    // `built` arrives.
    connect(_world, &ColonyWorld::built, this, [this] { viewport()->set_environment(_world->environment()); });
}

ColonyWorldHost::~ColonyWorldHost() = default;

void ColonyWorldHost::set_viewport_pixels(QSize pixels) {
    WorldHost::set_viewport_pixels(pixels);
    // The size is read back from the viewport after the base class has dealt with the change.
    if (_world) _world->set_viewport_size(viewport()->size());
}

void ColonyWorldHost::frame(double dt) {
    if (!_world || done()) return;
    _world->step(dt);
    viewport()->render_if_due();
    const ColonyOptions& o = _world->options();
    // At least, not exactly, the wanted frame: if the noise is late, the picture is taken on a
    // later frame.
    if (!o.shot.isEmpty() && _world->is_built() && _world->frame() >= o.frames && _world->noise_ready()) _shot();
}

void ColonyWorldHost::_shot() {
    const QString path = _world->options().shot;
    console_line("BAU " + _construction->debug_text());
    const bool saved = save_shot(path);
    if (saved)
        console_line(QStringLiteral("SHOT %1 %2x%3").arg(path).arg(viewport()->size().width()).arg(viewport()->size().height()));
    const RenderStats& s = viewport()->stats();
    // Video memory is rounded to one decimal: 123.46 becomes 1234.6, then 1235, and prints as
    // 123.5.
    console_line(QStringLiteral("LAST draw_calls=%1 dreiecke=%2 objekte=%3 videospeicher_mb=%4 knoten=%5")
                     .arg(s.draw_calls())
                     .arg(s.triangles())
                     .arg(s.objects())
                     .arg(std::round(s.video_memory_mb * 10) / 10, 0, 'f', 1)
                     .arg(s.nodes));
    int swaps = 0, full = 0;
    count_far_swaps(_world, swaps, full);
    console_line(QStringLiteral("LAST fernmodelle: wechsler=%1 davon_voll=%2").arg(swaps).arg(full));
    console_line(QStringLiteral("LAST sichtbar: draw_calls=%1 dreiecke=%2 | schatten: draw_calls=%3 dreiecke=%4")
                     .arg(s.visible.draw_calls)
                     .arg(s.visible.triangles)
                     .arg(s.shadow.draw_calls)
                     .arg(s.shadow.triangles));
    finish(saved ? EXIT_SUCCESS : EXIT_FAILURE);
}

void ColonyWorldHost::world_input(QEvent* event, double pixel_ratio) {
    _world->handle_input(event, pixel_ratio);
}
