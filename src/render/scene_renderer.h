#pragma once
// Draws one frame of a viewport into its render targets: collects the tree, renders the shadow
// cascades, the depth pre-pass, opaque surfaces, the sky, transparent surfaces (by render
// priority, then back to front), resolves multisampling and hands the picture to the glow and
// tone-mapping passes. Owned by its viewport; main thread only, with the shared context current.
#include "environment.h"
#include "gpu_resource.h"
#include "program_cache.h"
#include "render_list.h"
#include "render_stats.h"

#include <QHash>

class Camera3D;
class RenderTargets;

class PassTimer;

struct FrameSettings {
    bool transparent_background = false;
    int shadow_atlas_size = 2048;
    float lod_threshold = 1;
    double time = 0;
    PassTimer* timer = nullptr; // times the passes when given and enabled
};

class SceneRenderer : public GpuResource {
public:
    SceneRenderer() = default;
    ~SceneRenderer() override;

    void render(Node3D* root, Camera3D* camera, const Environment& environment, RenderTargets& targets,
                const FrameSettings& settings, RenderStats& stats);
    void release_gpu() override;

private:
    void upload_frame(const ViewSetup& view, const Environment& env, const FrameSettings& settings, Sky* sky,
                      const std::vector<struct Cascade>& cascades, int atlas_size, float max_distance,
                      float blur, float bias);
    void render_shadows(RenderTargets& targets, const std::vector<Cascade>& cascades, RenderStats& stats);
    void draw_items(const std::vector<int>& indices, ProgramCache::Pass pass,
                    const QMatrix4x4& pass_view_projection, RenderStats::Pass& stats);
    ShaderProgram* program_for(const DrawItem& item, ProgramCache::Pass pass);
    void apply_material(ShaderProgram* program, const Material& material);

    RenderList _list;
    unsigned _ubo = 0;
    quint64 _pass_mark = 0;
    struct ProgramEntry {
        quint64 version;
        ShaderProgram* program;
    };
    QHash<quint64, ProgramEntry> _programs; // by material uid and pass
};
