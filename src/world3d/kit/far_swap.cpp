/*
 * Switches between two models of one key by their projected size. The first process() call runs
 * _start, which makes the far model and measures it; later calls count down to _check, which
 * compares _screen_size with two thresholds and toggles visibility. If there is only one model to
 * show, _fixed ends the checks.
 */
#include "far_swap.h"

#include "asset_materials.h"
#include "camera_3d.h"
#include "kit_random.h"
#include "model_life.h"
#include "viewport.h"

#include <QtMath>
#include <cmath>

namespace {
void show(Node3D* model, bool on) {
    if (model) model->set_visible(on);
}
} // namespace

FarSwap* FarSwap::create(const QString& model_key, ModelSetup setup) {
    auto* swap = new FarSwap();
    swap->key = model_key;
    swap->on_model = std::move(setup);
    swap->set_name(model_key);
    swap->set_wants_process(true);
    return swap;
}

Node3D* FarSwap::current() const {
    if (_full_node && _full_node->visible()) return _full_node;
    return _far_node;
}

Node3D* FarSwap::_make(const ModelScenePtr& scene) {
    if (!scene) return nullptr;
    Node3D* model = scene->instantiate();
    if (!model) return nullptr;
    // Added first, so that inside a tree ModelLife::attach can start at once. The setup callback
    // runs last and sees the dressed model.
    add_child(model);
    AssetMaterials::apply(model);
    ModelLife::attach(model);
    if (on_model) on_model(model);
    return model;
}

void FarSwap::_start() {
    _started = true;
    _wait = kit_random().u(0, CHECK_SECONDS);
    const ModelScenePtr far = AssetMaterials::model_scene(key, true);
    const ModelScenePtr full = AssetMaterials::model_scene(key, false);
    // Equal pointers mean model_scene fell back to the full model.
    if (!far || far == full) {
        _full_node = _make(full);
        _fixed = true;
        set_wants_process(false);
        return;
    }
    _far_node = _make(far);
    const double longest = _far_node ? ModelLife::_bounds(_far_node).longest_side() : 0.0;
    _size = std::max(longest, 0.01);
}

void FarSwap::process(double delta) {
    if (!_started) _start();
    if (_fixed) return;
    _wait -= delta;
    if (_wait > 0) return;
    _wait = CHECK_SECONDS;
    _check();
}

std::optional<double> FarSwap::_screen_size() const {
    Viewport* vp = viewport();
    Camera3D* camera = vp ? vp->camera() : nullptr;
    if (!camera) return std::nullopt;
    const double dist = std::max(double((camera->world_position() - world_position()).length()), 0.01);
    // Scale is read from the x axis alone, so uniform scaling is assumed.
    const double world_size = _size * world_transform().column(0).toVector3D().length();
    // World extent visible at that distance. With a 90 degree field of view at distance 10 it is
    // 20 units, so a 5 unit model on 1080 pixels measures 270 and neither threshold switches.
    const double span = 2.0 * dist * std::tan(qDegreesToRadians(double(camera->fov())) / 2.0);
    const bool across_width = camera->fit_width().value_or(camera->keep_width());
    const QSize pixels = camera->viewport_size();
    return world_size / span * (across_width ? pixels.width() : pixels.height());
}

void FarSwap::_check() {
    if (!is_visible_in_tree()) return;
    const std::optional<double> size = _screen_size();
    if (!size) return;
    const bool far_shown = !_full_node || !_full_node->visible();
    if (far_shown && *size > FULL_ABOVE_PX) {
        if (!_full_node) _full_node = _make(AssetMaterials::model_scene(key, false));
        if (!_full_node) return; // no full model yet: the next check tries again
        show(_full_node, true);
        show(_far_node, false);
    } else if (!far_shown && *size < FAR_BELOW_PX) {
        show(_far_node, true);
        show(_full_node, false);
    }
}
