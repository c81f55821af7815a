/*
 * Builds, binds, reads back and frees the framebuffers one viewport draws through. `ensure` must
 * succeed first, since the other targets take their size and colour format from it. A frame then
 * goes from `bind_scene` through `resolve` into the scene texture, and `bind_output` receives the
 * picture that `read_output` copies to an image. The shadow atlas has a size of its own and
 * survives a change of viewport size. A handle of 0 means "not made" throughout, and `account`
 * reports the memory again after targets are built.
 */
#include "render_targets.h"

#include "renderer.h"

#include <QOpenGLExtraFunctions>

namespace {
// Allocates storage without contents (null data) and leaves the texture bound on the active unit.
// There is a single level, so the minifying filter must be one without mipmaps or the texture
// would be incomplete.
unsigned make_texture(GLenum internal, GLenum format, GLenum type, QSize size, bool linear) {
    auto* f = Renderer::gl();
    GLuint tex = 0;
    f->glGenTextures(1, &tex);
    f->glBindTexture(GL_TEXTURE_2D, tex);
    f->glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), size.width(), size.height(), 0, format, type, nullptr);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

// Leaves the new framebuffer bound, which is what lets `complete` be called straight after it. A
// `depth_rb` of 0 makes a colour-only framebuffer.
unsigned framebuffer_with(unsigned color_tex, unsigned depth_rb) {
    auto* f = Renderer::gl();
    GLuint fbo = 0;
    f->glGenFramebuffers(1, &fbo);
    f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_tex, 0);
    if (depth_rb)
        f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_rb);
    return fbo;
}

// Judges whichever framebuffer is bound at the moment, so call it before binding another.
bool complete() {
    return Renderer::gl()->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Zero samples takes the plain storage call; the colour and depth buffers of one framebuffer must
// be given the same sample count to be complete.
unsigned renderbuffer(GLenum internal, QSize size, int samples) {
    auto* f = Renderer::gl();
    GLuint rb = 0;
    f->glGenRenderbuffers(1, &rb);
    f->glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 0)
        f->glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal, size.width(), size.height());
    else
        f->glRenderbufferStorage(GL_RENDERBUFFER, internal, size.width(), size.height());
    return rb;
}

// Like the two helpers below, zeroes the handle after deleting, so a second release does nothing
// and the "is it made" tests elsewhere turn false.
void delete_fbo(unsigned& fbo) {
    if (fbo) Renderer::gl()->glDeleteFramebuffers(1, &fbo);
    fbo = 0;
}
void delete_tex(unsigned& tex) {
    if (tex) Renderer::gl()->glDeleteTextures(1, &tex);
    tex = 0;
}
void delete_rb(unsigned& rb) {
    if (rb) Renderer::gl()->glDeleteRenderbuffers(1, &rb);
    rb = 0;
}
} // namespace

RenderTargets::~RenderTargets() {
    release_gpu();
}

// Cheap when nothing changed, so it can be called for each frame. On failure everything built so
// far is released and `_scene_fbo` is 0 again, which makes the next call try afresh.
bool RenderTargets::ensure(QSize size, int samples, bool want_hdr) {
    samples = samples <= 0 ? 0 : std::min(samples, Renderer::max_samples());
    // The wish for HDR is compared, not the result: where the context cannot render half floats
    // `_hdr` stays false, and comparing that with a true request would rebuild the targets on
    // every call.
    if (_scene_fbo && size == _size && samples == _samples && want_hdr == _want_hdr) return true;
    // Glow chain and pixel buffers are sized from `_size`, so they go too. They come back when
    // `ensure_glow` and an asynchronous `read_output` next ask for them.
    release_scene();
    release_glow();
    release_pbos();
    _size = size;
    _samples = samples;
    _want_hdr = want_hdr;
    _hdr = want_hdr && Renderer::hdr_supported();
    auto* f = Renderer::gl();
    const GLenum color = _hdr ? GL_RGBA16F : GL_RGBA8;

    _scene_tex = make_texture(color, GL_RGBA, _hdr ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, size, true);
    // With multisampling the depth test happens in the multisampled buffers, so the scene
    // framebuffer gets depth only when it is drawn into directly.
    if (!samples) _scene_depth = renderbuffer(GL_DEPTH_COMPONENT24, size, 0);
    _scene_fbo = framebuffer_with(_scene_tex, _scene_depth);
    bool ok = complete();
    if (ok && samples) {
        _msaa_color = renderbuffer(color, size, samples);
        _msaa_depth = renderbuffer(GL_DEPTH_COMPONENT24, size, samples);
        f->glGenFramebuffers(1, &_msaa_fbo);
        f->glBindFramebuffer(GL_FRAMEBUFFER, _msaa_fbo);
        f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaa_color);
        f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _msaa_depth);
        if (!complete()) {
            // Multisampling this format is not offered: draw without it.
            delete_fbo(_msaa_fbo), delete_rb(_msaa_color), delete_rb(_msaa_depth);
            _samples = 0;
            // The scene framebuffer now takes the draws itself, so it needs the depth buffer that
            // was left out above.
            _scene_depth = renderbuffer(GL_DEPTH_COMPONENT24, size, 0);
            f->glBindFramebuffer(GL_FRAMEBUFFER, _scene_fbo);
            f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _scene_depth);
            ok = complete();
        }
    }
    if (ok) {
        // Always 8 bits, whatever the scene format, since `read_output` reads bytes. No depth is
        // attached.
        _output_tex = make_texture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, size, false);
        _output_fbo = framebuffer_with(_output_tex, 0);
        ok = complete();
    }
    f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        release_scene();
        return false;
    }
    account();
    return true;
}

// Sets the viewport as well, because the shadow and glow targets have other sizes and the viewport
// is not part of a framebuffer.
void RenderTargets::bind_scene() {
    auto* f = Renderer::gl();
    f->glBindFramebuffer(GL_FRAMEBUFFER, _msaa_fbo ? _msaa_fbo : _scene_fbo);
    f->glViewport(0, 0, _size.width(), _size.height());
}

// Source and destination rectangles are equal because a multisampled blit may not scale. Only
// colour is copied, so depth is not available after this step.
void RenderTargets::resolve() {
    if (!_msaa_fbo) return;
    auto* f = Renderer::gl();
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaa_fbo);
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _scene_fbo);
    f->glBlitFramebuffer(0, 0, _size.width(), _size.height(), 0, 0, _size.width(), _size.height(),
                         GL_COLOR_BUFFER_BIT, GL_NEAREST);
    f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Level 0 is half size and each further level halves again: 1920 x 1080 gives 960 x 540 at level 0
// and, with a divisor of 16, 120 x 67 at level 3. The floor of 1 keeps tiny viewports from asking
// for empty textures.
QSize RenderTargets::glow_size(int level) const {
    const int d = 2 << level;
    return QSize(std::max(1, _size.width() / d), std::max(1, _size.height() / d));
}

// Two textures per level, so that a pass can read one side while it writes the other. Needs a
// prior `ensure` for the size and format.
void RenderTargets::ensure_glow() {
    if (_glow) return;
    for (int level = 0; level < GLOW_LEVELS; ++level)
        for (int side = 0; side < 2; ++side) {
            _glow_tex[level][side] =
                make_texture(_hdr ? GL_RGBA16F : GL_RGBA8, GL_RGBA, _hdr ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE,
                             glow_size(level), true);
            _glow_fbo[level][side] = framebuffer_with(_glow_tex[level][side], 0);
        }
    Renderer::gl()->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _glow = true;
    account();
}

void RenderTargets::bind_output() {
    auto* f = Renderer::gl();
    f->glBindFramebuffer(GL_FRAMEBUFFER, _output_fbo);
    f->glViewport(0, 0, _size.width(), _size.height());
}

// The asynchronous path alternates between two pixel buffers. The first call fills buffer 0, finds
// buffer 1 empty and has to wait for buffer 0; the second fills buffer 1 and returns buffer 0,
// whose copy has had a frame's time to finish.
QImage RenderTargets::read_output(bool async) {
    auto* f = Renderer::gl();
    const int w = _size.width(), h = _size.height();
    const qsizetype bytes = qsizetype(w) * h * 4;
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, _output_fbo);
    f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    auto copy_rows = [&](const uchar* data) {
        // GL rows run from the bottom.
        for (int y = 0; y < h; ++y)
            memcpy(image.scanLine(h - 1 - y), data + qsizetype(y) * w * 4, size_t(w) * 4);
    };
    if (!async) {
        // Dropping the buffers also forgets their frames, so a later switch back to asynchronous
        // reading starts with a fresh picture and not with an old one.
        release_pbos();
        QByteArray data(bytes, Qt::Uninitialized);
        f->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
        copy_rows(reinterpret_cast<const uchar*>(data.constData()));
        f->glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return image;
    }
    if (!_pbo[0]) {
        f->glGenBuffers(2, _pbo.data());
        for (unsigned pbo : _pbo) {
            f->glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo);
            // Sized for the current `_size`; `ensure` deletes the buffers when the size changes,
            // so a mapped range of `bytes` always fits.
            f->glBufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
        }
        _pbo_filled = {false, false};
        account();
    }
    const int now = _pbo_next, previous = 1 - _pbo_next;
    f->glBindBuffer(GL_PIXEL_PACK_BUFFER, _pbo[now]);
    // With a pack buffer bound, the null pointer is an offset of 0 into that buffer, and the call
    // need not wait for the pixels.
    f->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    _pbo_filled[now] = true;
    const int take = _pbo_filled[previous] ? previous : now;
    f->glBindBuffer(GL_PIXEL_PACK_BUFFER, _pbo[take]);
    if (const void* data = f->glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, bytes, GL_MAP_READ_BIT)) {
        copy_rows(static_cast<const uchar*>(data));
        f->glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    // Left bound, the buffer would turn the pointer of the next plain `glReadPixels` into an
    // offset.
    f->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    _pbo_next = previous;
    return image;
}

// Square, and rebuilt only when the size differs. A failed build resets the size to 0, so nothing
// is counted for it.
bool RenderTargets::ensure_shadow_atlas(int size) {
    if (_shadow_fbo && size == _shadow_size) return true;
    auto* f = Renderer::gl();
    delete_fbo(_shadow_fbo);
    delete_tex(_shadow_tex);
    _shadow_size = size;
    f->glGenTextures(1, &_shadow_tex);
    f->glBindTexture(GL_TEXTURE_2D, _shadow_tex);
    // Float depth: lookups compare it as it is stored, without unpacking a 24-bit integer.
    f->glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                    nullptr);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a shadow sampler return the outcome of "reference <= stored depth" in place of the
    // depth itself.
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    f->glGenFramebuffers(1, &_shadow_fbo);
    f->glBindFramebuffer(GL_FRAMEBUFFER, _shadow_fbo);
    f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadow_tex, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; desktop GL
    // may otherwise call the framebuffer incomplete.
    const GLenum none = GL_NONE;
    f->glDrawBuffers(1, &none);
    f->glReadBuffer(GL_NONE);
    const bool ok = complete();
    f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        delete_fbo(_shadow_fbo);
        delete_tex(_shadow_tex);
        _shadow_size = 0;
    }
    account();
    return ok;
}

// Computed from the formats, not asked of the driver: 1920 x 1080 in half float without
// multisampling is 2073600 x (8 + 4 + 4), about 33 MB. Four samples add 2073600 x 12 x 4, about
// 100 MB.
void RenderTargets::account() {
    const qint64 pixels = qint64(_size.width()) * _size.height();
    const int bpp = _hdr ? 8 : 4;
    qint64 bytes = 0;
    if (_scene_fbo) bytes += pixels * (bpp + 4 + 4); // scene, depth, output
    if (_msaa_fbo) bytes += pixels * (bpp + 4) * _samples;
    if (_glow)
        for (int level = 0; level < GLOW_LEVELS; ++level) {
            const QSize s = glow_size(level);
            bytes += qint64(s.width()) * s.height() * bpp * 2;
        }
    if (_pbo[0]) bytes += pixels * 4 * 2;
    bytes += qint64(_shadow_size) * _shadow_size * 4;
    set_gpu_bytes(bytes);
}

void RenderTargets::release_scene() {
    if (!Renderer::make_current()) return;
    delete_fbo(_msaa_fbo), delete_rb(_msaa_color), delete_rb(_msaa_depth);
    delete_fbo(_scene_fbo), delete_tex(_scene_tex), delete_rb(_scene_depth);
    delete_fbo(_output_fbo), delete_tex(_output_tex);
}

void RenderTargets::release_glow() {
    if (!_glow || !Renderer::make_current()) return;
    for (auto& level : _glow_fbo)
        for (unsigned& fbo : level)
            delete_fbo(fbo);
    for (auto& level : _glow_tex)
        for (unsigned& tex : level)
            delete_tex(tex);
    _glow = false;
}

// The handles are zeroed even when no context can be made current, so they are never used as if
// they still existed.
void RenderTargets::release_pbos() {
    if (_pbo[0] && Renderer::make_current()) Renderer::gl()->glDeleteBuffers(2, _pbo.data());
    _pbo = {0, 0};
    _pbo_filled = {false, false};
    _pbo_next = 0;
}

// Looks for something to free before asking for the context, so targets that were never built do
// not touch GL. The shadow atlas is freed here and not in `ensure`.
void RenderTargets::release_gpu() {
    bool any = _scene_fbo || _glow || _pbo[0] || _shadow_fbo;
    if (any && Renderer::make_current()) {
        release_scene();
        release_glow();
        release_pbos();
        delete_fbo(_shadow_fbo);
        delete_tex(_shadow_tex);
    }
    _shadow_size = 0;
    _size = QSize();
    set_gpu_bytes(0);
}
