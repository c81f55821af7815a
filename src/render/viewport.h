#pragma once
// An off-screen viewport: a 3D tree of its own (under `root`), drawn by its current camera with
// its environment into framebuffers it owns, and read back into a picture for 2D controls to
// show. Colour and depth, 2x or 4x multisampling, a transparent background, a half-float scene
// target (8 bits where the context cannot render half floats), per-frame statistics.
//
// When it draws: `set_update_mode` (Never, Once: the next `render_if_due` draws and the mode
// falls back to Never, Always: every `render_if_due` draws). The frame pacer sets the mode; the
// owner calls `render_if_due` once a frame; `render` draws at once. Each draw first advances the tree's
// particles and animation players by the frame-clock time since the previous draw. A viewport
// that draws every frame reads its picture back asynchronously (the picture of the frame before);
// otherwise synchronously.
//
// Without an OpenGL context `available` is false, drawing does nothing and the picture stays
// null. The viewport owns its tree and framebuffers; it must be freed before GlContext::shutdown
// (its GL objects are released there at the latest). Main thread only.
#include "environment.h"
#include "paced_viewport.h"
#include "render_stats.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <memory>
#include <optional>

class Camera3D;
class Node3D;
class Ray;
class RenderTargets;
class SceneRenderer;
struct PickHit;

class Viewport : public PacedViewport {
    Q_OBJECT
public:
    explicit Viewport(QObject* parent = nullptr);
    ~Viewport() override;

    // False when no GL context exists or the framebuffers could not be made.
    bool available() const;
    Node3D* root() const { return _root; }

    QSize size() const { return _size; }
    // At least 1 x 1.
    void set_size(QSize size);
    int msaa() const { return _msaa; }
    // 0, 2 or 4 samples (clamped to what the context offers).
    void set_msaa(int samples) { _msaa = samples; }
    bool transparent_background() const { return _transparent; }
    void set_transparent_background(bool on) { _transparent = on; }
    bool hdr() const { return _hdr; }
    void set_hdr(bool on) { _hdr = on; }
    int shadow_atlas_size() const { return _shadow_size; }
    void set_shadow_atlas_size(int size) { _shadow_size = size; }
    float mesh_lod_threshold() const { return _lod_threshold; }
    // Largest level-of-detail error in pixels; 0 always draws the full meshes.
    void set_mesh_lod_threshold(float pixels) { _lod_threshold = pixels; }

    EnvironmentPtr environment() const { return _environment; }
    void set_environment(EnvironmentPtr environment) { _environment = std::move(environment); }
    Camera3D* camera() const;
    void set_camera(Camera3D* camera);

    UpdateMode update_mode() const override { return _mode; }
    void set_update_mode(UpdateMode mode) override { _mode = mode; }
    // Draws when the mode asks for it; true when it drew.
    bool render_if_due();
    // Draws now and reads the picture back at once; false when unavailable.
    bool render();

    // The latest picture (premultiplied RGBA, top row first); null before the first draw.
    QImage image() const { return _image; }
    bool save_png(const QString& path) const;
    const RenderStats& stats() const { return _stats; }
    // Times every pass with timer queries (the frame then waits for the GPU); see RenderStats.
    void set_profiling(bool on);

    // The nearest object under a pixel or along a ray: boxes first, then triangles where the
    // mesh has them (`triangles` false stops at the boxes).
    std::optional<PickHit> pick(const QPointF& pixel, quint32 layer_mask = 0xFFFFFFFFu,
                                bool triangles = true) const;
    std::optional<PickHit> intersect_ray(const Ray& ray, quint32 layer_mask = 0xFFFFFFFFu,
                                         bool triangles = true) const;

signals:
    // A new picture is ready.
    void frame_ready();

private:
    void advance();
    bool draw(bool async);

    Node3D* _root = nullptr;
    QSize _size{64, 64};
    int _msaa = 0;
    bool _transparent = false, _hdr = true;
    int _shadow_size = 2048;
    float _lod_threshold = 1;
    EnvironmentPtr _environment;
    mutable QPointer<Camera3D> _camera;
    UpdateMode _mode = UpdateMode::Always;
    std::unique_ptr<RenderTargets> _targets;
    std::unique_ptr<SceneRenderer> _renderer;
    std::unique_ptr<PassTimer> _timer;
    QImage _image;
    RenderStats _stats;
    bool _failed = false;
    double _last_time = -1;
};
