/*
 * Draws a sky shader as one full-screen triangle, either into the bound framebuffer behind the
 * scene or into the six faces of a cube map. Both paths take their program from ProgramCache, set
 * the GL state they need and share draw(), which passes the inverse matrix, the sun and the
 * material's values. The cube path runs only when the sky reports a change, and ends by handing
 * the map back with its signature.
 */
#include "sky_renderer.h"

#include "material_binder.h"
#include "program_cache.h"
#include "renderer.h"
#include "shader_program.h"
#include "sky.h"

#include <QOpenGLExtraFunctions>
#include <cmath>

namespace {
void draw(ShaderProgram* program, Sky& sky, const QMatrix4x4& inv_view_projection,
          const SkyRenderer::Sun& sun) {
    auto* f = Renderer::gl();
    // The uniform calls below act on the program in use, so this comes first.
    f->glUseProgram(program->handle());
    f->glUniformMatrix4fv(program->common.sky_inv_view_projection, 1, GL_FALSE,
                          inv_view_projection.constData());
    f->glUniform4f(program->common.sun_direction, sun.direction.x(), sun.direction.y(), sun.direction.z(),
                   sun.direction.w());
    f->glUniform4f(program->common.sun_color, sun.color.x(), sun.color.y(), sun.color.z(), sun.color.w());
    MaterialBinder::apply(program, *sky.material());
    f->glBindVertexArray(Renderer::empty_vertex_array());
    // No vertex attributes are supplied, so the shader has to form the three corners from the
    // vertex index.
    f->glDrawArrays(GL_TRIANGLES, 0, 3);
}
} // namespace

void SkyRenderer::draw_background(Sky& sky, const QMatrix4x4& view_projection, const Sun& sun) {
    ShaderProgram* program = ProgramCache::sky(*sky.material()->shader(), false);
    if (!program->valid()) return;
    auto* f = Renderer::gl();
    f->glDisable(GL_BLEND);
    f->glDisable(GL_CULL_FACE);
    f->glEnable(GL_DEPTH_TEST);
    // The sky lies at the far plane, the depth a buffer is normally cleared to; GL_LESS would
    // reject it exactly where nothing else was drawn.
    f->glDepthFunc(GL_LEQUAL);
    f->glDepthMask(GL_FALSE);
    draw(program, sky, view_projection.inverted(), sun);
    // The depth mask also governs glClear, so leaving it off would stop a later depth clear from
    // working.
    f->glDepthMask(GL_TRUE);
}

void SkyRenderer::update_radiance(Sky& sky, const Sun& sun, bool hdr) {
    if (!sky.needs_update()) return;
    ShaderProgram* program = ProgramCache::sky(*sky.material()->shader(), true);
    // Leaving here keeps any earlier map and its signature, so the next call tries again.
    if (!program->valid()) return;
    auto* f = Renderer::gl();
    const int size = sky.radiance_size();
    unsigned cube = sky.radiance_map();
    int levels = 1;
    // Counts mip levels down to one pixel: size 64 gives 7.
    while ((size >> levels) > 0)
        ++levels;
    // An existing cube is redrawn in place. Its size still fits, because Sky drops the cube when
    // the size changes.
    if (!cube) {
        f->glGenTextures(1, &cube);
        f->glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
        for (int level = 0; level < levels; ++level) {
            const int s = std::max(1, size >> level);
            for (int face = 0; face < 6; ++face)
                f->glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level, hdr ? GL_RGBA16F : GL_RGBA8, s,
                                s, 0, GL_RGBA, hdr ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
        }
        f->glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        f->glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        f->glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        f->glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        f->glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    }
    GLuint fbo = 0;
    f->glGenFramebuffers(1, &fbo);
    f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    f->glViewport(0, 0, size, size);
    f->glDisable(GL_DEPTH_TEST);
    f->glDisable(GL_BLEND);
    f->glDisable(GL_CULL_FACE);
    static const QVector3D targets[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Cube map faces have their rows the other way up from a normal view, hence -Y as up on the
    // four sides. The two Y faces need a Z axis, since Y is parallel to their view.
    static const QVector3D ups[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
    QMatrix4x4 projection;
    // A square view of 90 degrees makes the six faces meet without gaps.
    projection.perspective(90.0f, 1.0f, 0.1f, 10.0f);
    for (int face = 0; face < 6; ++face) {
        f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                  GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face), cube, 0);
        QMatrix4x4 view;
        view.lookAt(QVector3D(), targets[face], ups[face]);
        draw(program, sky, (projection * view).inverted(), sun);
    }
    // The viewport stays at the cube's size and framebuffer 0 is bound, so the caller must set its
    // own target and viewport afterwards.
    f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    f->glDeleteFramebuffers(1, &fbo);
    f->glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    // The smaller levels are built from level 0, so all six faces must be drawn by now.
    f->glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    f->glEnable(GL_DEPTH_TEST);
    sky.set_radiance_map(cube, levels, sky.signature());
}
