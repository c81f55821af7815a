/*
 * Takes a 3D tree through one frame. render_if_due() and render() both end in draw(), which makes
 * the context current, fits the targets, advances the tree, renders it and reads the picture into
 * _image. The setters only store values that the next draw picks up. Once the targets fail,
 * _failed stops all later draws.
 */
#include "viewport.h"

#include "camera_3d.h"
#include "frame_loop.h"
#include "node_3d.h"
#include "render_targets.h"
#include "renderer.h"
#include "scene_picker.h"
#include "scene_renderer.h"

#include <QOpenGLExtraFunctions>

Viewport::Viewport(QObject* parent) : PacedViewport(parent), _root(new Node3D()) {
    _root->set_name("root");
    _root->set_viewport_recursive(this);
}

Viewport::~Viewport() {
    // This body runs before the members are destroyed, so the tree goes while the render targets
    // and renderer still exist.
    delete _root;
    _root = nullptr;
}

bool Viewport::available() const {
    return !_failed && Renderer::available();
}

void Viewport::set_size(QSize size) {
    _size = QSize(std::max(size.width(), 1), std::max(size.height(), 1));
}

Camera3D* Viewport::camera() const {
    // A camera that still qualifies stays current, even if another one has since begun to ask;
    // set_camera() replaces it.
    if (_camera && _camera->viewport() == this && _camera->is_visible_in_tree()) return _camera;
    Camera3D* first = nullptr;
    Camera3D* asked = nullptr;
    // The first visible camera that asks wins, otherwise the first visible one; with neither the
    // result is null.
    _root->visit([&](Node3D* n) {
        if (auto* c = qobject_cast<Camera3D*>(n); c && c->is_visible_in_tree()) {
            if (!first) first = c;
            if (!asked && c->wants_current()) asked = c;
        }
    });
    _camera = asked ? asked : first;
    return _camera;
}

void Viewport::set_camera(Camera3D* camera) {
    _camera = camera;
}

bool Viewport::render_if_due() {
    if (_mode == UpdateMode::Never) return false;
    const bool async = _mode == UpdateMode::Always;
    // Reset before drawing, so a failed draw uses up the request too, and a frame_ready handler
    // can ask for Once again without being overwritten.
    if (_mode == UpdateMode::Once) _mode = UpdateMode::Never;
    return draw(async);
}

bool Viewport::render() {
    return draw(false);
}

void Viewport::advance() {
    const double now = FrameLoop::instance().time();
    // The first draw advances by 0; after a pause of 3 s the tree moves on by 0.25 s.
    const double delta = _last_time < 0 ? 0.0 : std::clamp(now - _last_time, 0.0, 0.25);
    _last_time = now;
    _root->visit([&](Node3D* n) {
        if (n->wants_process()) n->process(delta);
    });
}

bool Viewport::draw(bool async) {
    if (_failed || !Renderer::make_current()) return false;
    if (!_targets) {
        _targets = std::make_unique<RenderTargets>();
        _renderer = std::make_unique<SceneRenderer>();
    }
    if (!_targets->ensure(_size, _msaa, _hdr)) {
        _failed = true;
        _targets.reset();
        _renderer.reset();
        return false;
    }
    advance();
    static const Environment plain;
    FrameSettings settings;
    settings.transparent_background = _transparent;
    settings.shadow_atlas_size = _shadow_size;
    settings.lod_threshold = _lod_threshold;
    settings.time = FrameLoop::instance().time();
    settings.timer = _timer.get();
    _renderer->render(_root, camera(), _environment ? *_environment : plain, *_targets, settings, _stats);
    {
        PassTimer::Scope timed(_timer.get(), PassTimer::Readback);
        _image = _targets->read_output(async);
    }
    if (_timer) _stats.pass_ms = _timer->collect();
    Renderer::gl()->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    emit frame_ready();
    return true;
}

void Viewport::set_profiling(bool on) {
    if (!on) {
        _timer.reset();
        return;
    }
    if (!_timer) _timer = std::make_unique<PassTimer>();
    _timer->set_enabled(true);
}

bool Viewport::save_png(const QString& path) const {
    return !_image.isNull() && _image.save(path, "PNG");
}

std::optional<PickHit> Viewport::pick(const QPointF& pixel, quint32 layer_mask, bool triangles) const {
    Camera3D* cam = camera();
    if (!cam) return std::nullopt;
    return intersect_ray(cam->ray_from_screen(pixel), layer_mask, triangles);
}

std::optional<PickHit> Viewport::intersect_ray(const Ray& ray, quint32 layer_mask, bool triangles) const {
    return ScenePicker::intersect(_root, ray, layer_mask, triangles);
}
