/*
 * Keeps the state that all viewports share in the one GL context: what the context can do, the
 * fallback textures and an empty vertex array. `make_current` is the way in; its first success
 * registers the shutdown hook and probes the context, and the capability queries go through it.
 * Textures and the vertex array are made on first request and kept until `release_gpu`, which also
 * empties the program and model caches and then releases the registered GPU resources.
 */
#include "renderer.h"

#include "gl_context.h"
#include "gpu_resource.h"
#include "model_scene.h"
#include "program_cache.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <array>

namespace {
// Zero handles mean "not made yet". `fallbacks` is indexed by the value of `Renderer::Fallback`,
// so its length must match that enum.
struct Shared {
    bool hook_installed = false;
    bool probed = false;
    bool hdr = false;
    int max_samples = 0;
    std::array<unsigned, 6> fallbacks{};
    unsigned empty_vao = 0;
};

Shared& shared() {
    static Shared s;
    return s;
}

void install_hook() {
    if (shared().hook_installed) return;
    shared().hook_installed = true;
    GlContext::add_shutdown_hook([] { Renderer::release_gpu(); });
}

// Runs once, with the context already current. It tests half-float rendering by building a 4 x 4
// target, as a context may reject the storage or accept it and still be unable to render to it.
void probe() {
    Shared& s = shared();
    if (s.probed) return;
    s.probed = true;
    auto* f = Renderer::gl();
    f->glGetIntegerv(GL_MAX_SAMPLES, &s.max_samples);
    // Desktop GL filters across cube map faces only when asked (GLES always does).
    constexpr GLenum CUBE_MAP_SEAMLESS = 0x884F;
    if (!Renderer::gles()) f->glEnable(CUBE_MAP_SEAMLESS);
    GLuint fbo = 0, rb = 0;
    f->glGenFramebuffers(1, &fbo);
    f->glGenRenderbuffers(1, &rb);
    f->glBindRenderbuffer(GL_RENDERBUFFER, rb);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA16F, 4, 4);
    f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
    s.hdr = f->glGetError() == GL_NO_ERROR &&
            f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    f->glDeleteRenderbuffers(1, &rb);
    f->glDeleteFramebuffers(1, &fbo);
}

unsigned make_fallback(Renderer::Fallback which) {
    auto* f = Renderer::gl();
    // A fallback can be requested in the middle of a draw, so it is bound on the spare unit and
    // leaves the draw's own textures in place.
    ScratchTextureUnit scratch;
    GLuint tex = 0;
    f->glGenTextures(1, &tex);
    // The normal texel decodes as 128 / 255 x 2 - 1, about 0, for x and y and exactly 1 for z: a
    // surface without bumps.
    const unsigned char white[4] = {255, 255, 255, 255}, black[4] = {0, 0, 0, 255},
                        normal[4] = {128, 128, 255, 255};
    // The default minifying filter expects mipmaps, which would leave these one-level textures
    // incomplete.
    auto params = [&](GLenum target) {
        f->glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        f->glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        f->glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        f->glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    };
    switch (which) {
    case Renderer::Fallback::White:
    case Renderer::Fallback::Black:
    case Renderer::Fallback::Normal: {
        const unsigned char* px = which == Renderer::Fallback::White   ? white
                                  : which == Renderer::Fallback::Black ? black
                                                                       : normal;
        f->glBindTexture(GL_TEXTURE_2D, tex);
        f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        params(GL_TEXTURE_2D);
        break;
    }
    case Renderer::Fallback::WhiteArray:
        f->glBindTexture(GL_TEXTURE_2D_ARRAY, tex);
        f->glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, 1, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        params(GL_TEXTURE_2D_ARRAY);
        break;
    case Renderer::Fallback::BlackCube:
        f->glBindTexture(GL_TEXTURE_CUBE_MAP, tex);
        for (int face = 0; face < 6; ++face)
            f->glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, 1, 1, 0, GL_RGBA,
                            GL_UNSIGNED_BYTE, black);
        params(GL_TEXTURE_CUBE_MAP);
        break;
    case Renderer::Fallback::ShadowDepth: {
        // All bits set is a depth of 1.0. References up to 1 pass the less-or-equal test, so a
        // lookup reports "not in shadow".
        const unsigned int one = 0xFFFFFFFFu;
        f->glBindTexture(GL_TEXTURE_2D, tex);
        f->glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                        &one);
        params(GL_TEXTURE_2D);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        break;
    }
    }
    return tex;
}
} // namespace

bool Renderer::available() {
    return GlContext::shared() != nullptr;
}

// Hook and probe come after the context is current, since the probe makes GL calls.
bool Renderer::make_current() {
    GlContext* ctx = GlContext::shared();
    if (!ctx || !ctx->make_current()) return false;
    install_hook();
    probe();
    return true;
}

QOpenGLExtraFunctions* Renderer::gl() {
    return QOpenGLContext::currentContext()->extraFunctions();
}

bool Renderer::gles() {
    GlContext* ctx = GlContext::shared();
    return ctx && ctx->context()->isOpenGLES();
}

bool Renderer::compatibility_mode() {
    return make_current() && !shared().hdr;
}

bool Renderer::hdr_supported() {
    return make_current() && shared().hdr;
}

int Renderer::max_samples() {
    return make_current() ? shared().max_samples : 0;
}

// The version line has to come first in a shader. GLES also has no default precision for several
// sampler types, hence the longer header there.
QByteArray Renderer::shader_header() {
    if (gles())
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
               "precision highp samplerCube;\nprecision highp sampler2DArray;\nprecision highp "
               "sampler2DShadow;\n"
               "precision highp sampler3D;\n";
    return "#version 330 core\n";
}

// Needs a current context on the first request for each kind; later requests only return the
// stored handle.
unsigned Renderer::fallback_texture(Fallback which) {
    unsigned& slot = shared().fallbacks[static_cast<int>(which)];
    if (!slot) slot = make_fallback(which);
    return slot;
}

// A core profile refuses to draw without a bound vertex array, even when the shader reads no
// attributes.
unsigned Renderer::empty_vertex_array() {
    if (!shared().empty_vao) gl()->glGenVertexArrays(1, &shared().empty_vao);
    return shared().empty_vao;
}

// Works only if a context is already current and otherwise leaves all handles as they are. Freed
// handles return to 0, so a later request would make them again.
void Renderer::release_gpu() {
    Shared& s = shared();
    if (!QOpenGLContext::currentContext()) return;
    auto* f = gl();
    for (unsigned& tex : s.fallbacks)
        if (tex) f->glDeleteTextures(1, &tex), tex = 0;
    if (s.empty_vao) f->glDeleteVertexArrays(1, &s.empty_vao), s.empty_vao = 0;
    ProgramCache::clear();
    ModelScene::clear_cache();
    GpuResource::release_all();
}

// Remembers the active unit and moves to unit 15; the destructor moves back. Whatever was bound to
// unit 15 is not restored, so nothing may rely on it.
ScratchTextureUnit::ScratchTextureUnit() {
    auto* f = Renderer::gl();
    f->glGetIntegerv(GL_ACTIVE_TEXTURE, &_previous);
    f->glActiveTexture(GL_TEXTURE15);
}

ScratchTextureUnit::~ScratchTextureUnit() {
    Renderer::gl()->glActiveTexture(GLenum(_previous));
}
