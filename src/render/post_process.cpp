/*
 * Draws the passes that turn the rendered scene into the output picture. run first builds the glow
 * chain: a prefilter fills level 0 from the scene, each further level is made from the one before
 * it, and the finished blur of a level lies in its texture 0. The tone pass then reads the scene
 * and the glow levels together and writes the output. The GL state set at the top of run serves
 * all these draws.
 */
#include "post_process.h"

#include "environment.h"
#include "pass_timer.h"
#include "program_cache.h"
#include "render_targets.h"
#include "renderer.h"
#include "shader_program.h"

#include <QOpenGLExtraFunctions>

namespace {
void bind(int unit, unsigned texture) {
    auto* f = Renderer::gl();
    f->glActiveTexture(GL_TEXTURE0 + GLenum(unit));
    f->glBindTexture(GL_TEXTURE_2D, texture);
}

void draw_into(unsigned fbo, QSize size) {
    auto* f = Renderer::gl();
    f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    f->glViewport(0, 0, size.width(), size.height());
    // One triangle; with the empty vertex array that run binds, the vertex shader has no attribute
    // data to read.
    f->glDrawArrays(GL_TRIANGLES, 0, 3);
}

// One direction of the blur: `source` into `target`, taps `step` apart in texture coordinates.
void blur_pass(ShaderProgram* p, unsigned source, unsigned target, QSize size, float step_x, float step_y) {
    auto* f = Renderer::gl();
    f->glUseProgram(p->handle());
    f->glUniform1i(p->location("u_source"), 0);
    bind(0, source);
    f->glUniform2f(p->location("u_step"), step_x, step_y);
    draw_into(target, size);
}
} // namespace

void PostProcess::run(RenderTargets& t, const Environment& env, PassTimer* timer) {
    auto* f = Renderer::gl();
    // Left on, depth testing, blending or culling could drop or mix pixels of a pass that has to
    // overwrite its target.
    f->glDisable(GL_DEPTH_TEST);
    f->glDisable(GL_BLEND);
    f->glDisable(GL_CULL_FACE);
    f->glDepthMask(GL_FALSE);
    // A core profile refuses to draw without a vertex array bound, even when no attributes are
    // used.
    f->glBindVertexArray(Renderer::empty_vertex_array());
    const bool glow = env.glow.enabled && env.glow.intensity > 0;
    // With Linear, an exposure of 0 or below becomes 1; with another mode it stays as given.
    const float exposure =
        env.tonemap == Environment::Tonemap::Linear && env.exposure <= 0 ? 1.0f : env.exposure;
    if (glow) {
        PassTimer::Scope timed(timer, PassTimer::Glow);
        t.ensure_glow();
        ShaderProgram* pre = ProgramCache::post("glow_prefilter");
        ShaderProgram* blur = ProgramCache::post("blur");
        ShaderProgram* down = ProgramCache::post("downsample_blur");
        if (pre->valid() && blur->valid() && down->valid()) {
            // Each level is blurred across into its second texture, then down back into its first.
            const float strength = env.glow.strength;
            const QSize first = t.glow_size(0);
            f->glUseProgram(pre->handle());
            f->glUniform1i(pre->location("u_source"), 0);
            f->glUniform4f(pre->location("u_params"), env.glow.hdr_threshold, env.glow.bloom, exposure, 0);
            bind(0, t.scene_texture());
            draw_into(t.glow_framebuffer(0, 0), first);
            // Steps are in texture coordinates, so strength is divided by the size in pixels:
            // strength 1 at a width of 256 moves 1/256, one texel.
            blur_pass(blur, t.glow_texture(0, 0), t.glow_framebuffer(0, 1), first, strength / float(first.width()), 0);
            blur_pass(blur, t.glow_texture(0, 1), t.glow_framebuffer(0, 0), first, 0, strength / float(first.height()));
            for (int level = 1; level < RenderTargets::GLOW_LEVELS; ++level) {
                const QSize s = t.glow_size(level);
                f->glUseProgram(down->handle());
                f->glUniform1i(down->location("u_source"), 0);
                f->glUniform1f(down->location("u_width"), float(s.width()));
                f->glUniform1f(down->location("u_step"), strength);
                // The downsample reads the finished level above and blurs across while it shrinks,
                // so one vertical pass is enough to bring the result back into texture 0.
                bind(0, t.glow_texture(level - 1, 0));
                draw_into(t.glow_framebuffer(level, 1), s);
                blur_pass(blur, t.glow_texture(level, 1), t.glow_framebuffer(level, 0), s, 0, strength / float(s.height()));
            }
        }
    }
    PassTimer::Scope timed(timer, PassTimer::ToneMap);
    ShaderProgram* tone = ProgramCache::post("tonemap");
    t.bind_output();
    if (!tone->valid()) {
        f->glClearColor(0, 0, 0, 0);
        f->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    f->glUseProgram(tone->handle());
    f->glUniform1i(tone->location("u_scene"), 0);
    bind(0, t.scene_texture());
    static const char* names[RenderTargets::GLOW_LEVELS] = {"u_glow0", "u_glow1", "u_glow2", "u_glow3"};
    for (int level = 0; level < RenderTargets::GLOW_LEVELS; ++level) {
        f->glUniform1i(tone->location(names[level]), 1 + level);
        // The samplers need a texture even without glow, so they get black.
        bind(1 + level,
             glow ? t.glow_texture(level, 0) : Renderer::fallback_texture(Renderer::Fallback::Black));
    }
    int blend = 0;
    if (glow) {
        // These numbers are the contract with the tonemap shader, which receives them as the last
        // part of u_tone; renumber both together.
        switch (env.glow.blend) {
        case Environment::GlowBlend::Additive:
            blend = 1;
            break;
        case Environment::GlowBlend::Screen:
            blend = 2;
            break;
        case Environment::GlowBlend::SoftLight:
            blend = 3;
            break;
        case Environment::GlowBlend::Replace:
            blend = 4;
            break;
        }
    }
    // The glow is taken with the exposure already applied (prefilter), so the tone pass divides
    // it back out before applying the exposure to everything.
    f->glUniform4f(tone->location("u_tone"), exposure, env.white,
                   env.tonemap == Environment::Tonemap::Aces ? 1.0f : 0.0f, float(blend));
    // An exposure of 2 gives 0.25 / 2 = 0.125; the floor of 1e-4 keeps an exposure of zero from
    // dividing by zero.
    f->glUniform4f(tone->location("u_glow"), env.glow.intensity, 0.25f / std::max(exposure, 1e-4f), 0, 0);
    const auto& a = env.adjustments;
    f->glUniform4f(tone->location("u_adjust"), a.enabled ? 1.0f : 0.0f, a.brightness, a.contrast,
                   a.saturation);
    f->glDrawArrays(GL_TRIANGLES, 0, 3);
    // Clearing the depth buffer obeys this mask, so with writes left off a later depth clear would
    // do nothing.
    f->glDepthMask(GL_TRUE);
}
