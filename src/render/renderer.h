#pragma once
// Process-wide facts and shared GL objects of the 3D renderer. Every viewport renders in the one
// context of `GlContext::shared()`; the first use here registers the shutdown hook that frees all
// GL objects (GpuResource::release_all) before that context goes.
//
// Main thread only. Without a context `available` is false and nothing else here touches GL.
#include <QByteArray>
#include <QString>

class QOpenGLExtraFunctions;

class Renderer {
public:
    static bool available();
    // Makes the shared context current; false without one.
    static bool make_current();
    // The current context's functions; only valid after `make_current` returned true.
    static QOpenGLExtraFunctions* gl();
    static bool gles();

    // The reduced mode: no renderable half-float colour targets, so viewports render in 8 bits
    // and colours are not converted to linear by callers that care (the surface atlas).
    static bool compatibility_mode();
    static bool hdr_supported();
    static int max_samples();

    // The version line and precision statements every shader starts with.
    static QByteArray shader_header();

    // 1 x 1 fallbacks bound where a sampler has no texture.
    enum class Fallback { White, Black, Normal, WhiteArray, BlackCube, ShadowDepth };
    static unsigned fallback_texture(Fallback which);
    // An empty vertex array for full-screen triangles drawn from gl_VertexID.
    static unsigned empty_vertex_array();

    // Frees the shared GL objects and every GpuResource; run by the shutdown hook.
    static void release_gpu();
};

// While it lives, texture uploads bind on a spare unit, so that what the draw in progress has
// bound stays bound.
class ScratchTextureUnit {
public:
    ScratchTextureUnit();
    ~ScratchTextureUnit();
    ScratchTextureUnit(const ScratchTextureUnit&) = delete;
    ScratchTextureUnit& operator=(const ScratchTextureUnit&) = delete;

private:
    int _previous = 0;
};
