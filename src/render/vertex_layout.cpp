/*
 * Sets the constants that shaders read for attributes without an array.
 */
#include "vertex_layout.h"

#include "renderer.h"

#include <QOpenGLExtraFunctions>

void VertexLayout::set_defaults(bool instanced) {
    auto* f = Renderer::gl();
    f->glVertexAttrib4f(NORMAL, 0, 1, 0, 0);
    f->glVertexAttrib4f(UV, 0, 0, 0, 0);
    f->glVertexAttrib4f(UV2, 0, 0, 0, 0);
    f->glVertexAttrib4f(COLOR, 1, 1, 1, 1);
    f->glVertexAttrib4f(TANGENT, 1, 0, 0, 1);
    // Instanced draws keep their per-instance attributes untouched; others get an identity
    // transform, white and zero custom data.
    if (instanced) return;
    f->glVertexAttrib4f(INSTANCE_ROW0, 1, 0, 0, 0);
    f->glVertexAttrib4f(INSTANCE_ROW1, 0, 1, 0, 0);
    f->glVertexAttrib4f(INSTANCE_ROW2, 0, 0, 1, 0);
    f->glVertexAttrib4f(INSTANCE_COLOR, 1, 1, 1, 1);
    f->glVertexAttrib4f(INSTANCE_CUSTOM, 0, 0, 0, 0);
}
