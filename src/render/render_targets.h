#pragma once
// The framebuffers of one viewport: the scene target (half-float colour when the context can
// render it, else 8 bits; multisampled renderbuffers resolved by a blit when asked), the glow
// chain, the 8-bit output picture, the pixel buffers of asynchronous read-back, and the shadow
// atlas. Owned by its viewport; main thread only, with the shared context current.
#include "gpu_resource.h"

#include <QImage>
#include <QSize>
#include <array>

class RenderTargets : public GpuResource {
public:
    static constexpr int GLOW_LEVELS = 4;

    RenderTargets() = default;
    ~RenderTargets() override;

    // Makes (or keeps) targets of this size; false when the framebuffers cannot be made.
    bool ensure(QSize size, int samples, bool want_hdr);
    QSize size() const { return _size; }
    bool hdr() const { return _hdr; }
    int samples() const { return _samples; }

    // The framebuffer the scene draws into.
    void bind_scene();
    // Copies the multisampled scene into the scene texture (nothing without multisampling).
    void resolve();
    unsigned scene_texture() const { return _scene_tex; }

    void ensure_glow();
    unsigned glow_texture(int level, int side) const { return _glow_tex[level][side]; }
    unsigned glow_framebuffer(int level, int side) const { return _glow_fbo[level][side]; }
    QSize glow_size(int level) const;

    void bind_output();
    // The output picture, premultiplied RGBA from the top row. Asynchronous read-back returns
    // the previous call's frame (the first call reads at once).
    QImage read_output(bool async);

    bool ensure_shadow_atlas(int size);
    int shadow_atlas_size() const { return _shadow_size; }
    unsigned shadow_framebuffer() const { return _shadow_fbo; }
    unsigned shadow_texture() const { return _shadow_tex; }

    void release_gpu() override;

private:
    void release_scene();
    void release_glow();
    void release_pbos();
    void account();

    QSize _size;
    int _samples = 0;
    bool _hdr = false;
    bool _want_hdr = true;
    unsigned _msaa_fbo = 0, _msaa_color = 0, _msaa_depth = 0;
    unsigned _scene_fbo = 0, _scene_tex = 0, _scene_depth = 0;
    unsigned _output_fbo = 0, _output_tex = 0;
    std::array<std::array<unsigned, 2>, GLOW_LEVELS> _glow_tex{}, _glow_fbo{};
    bool _glow = false;
    std::array<unsigned, 2> _pbo{};
    std::array<bool, 2> _pbo_filled{};
    int _pbo_next = 0;
    unsigned _shadow_fbo = 0, _shadow_tex = 0;
    int _shadow_size = 0;
};
