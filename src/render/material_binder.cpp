/*
 * Walks a shader's uniforms side by side with the program's bindings, matched by index. Each value
 * comes from the material, or from the uniform's default when the material has none, and is sent
 * in the form the shader declares, converted if its own type differs. The uid and version left on
 * the program tell the next call whether the plain values are still in place. Texture units belong
 * to the context and not to the program, so that shortcut does not cover them.
 */
#include "material_binder.h"

#include "material.h"
#include "renderer.h"
#include "shader_program.h"

#include <QOpenGLExtraFunctions>

namespace {
// Vectors give their x; a kind not listed here, an unset value included, gives 0.
float as_float(const ShaderValue& v) {
    if (auto p = std::get_if<float>(&v)) return *p;
    if (auto p = std::get_if<int>(&v)) return float(*p);
    if (auto p = std::get_if<bool>(&v)) return *p ? 1.0f : 0.0f;
    if (auto p = std::get_if<QVector2D>(&v)) return p->x();
    if (auto p = std::get_if<QVector3D>(&v)) return p->x();
    if (auto p = std::get_if<QVector4D>(&v)) return p->x();
    return 0;
}

// Widens any value to four components: 0.5 becomes (0.5, 0.5, 0.5, 0.5), a vec3 gets w = 1 and a
// vec2 gets zeros.
QVector4D as_vec4(const ShaderValue& v) {
    if (auto p = std::get_if<QVector4D>(&v)) return *p;
    if (auto p = std::get_if<QVector3D>(&v)) return QVector4D(*p, 1.0f);
    if (auto p = std::get_if<QVector2D>(&v)) return QVector4D(p->x(), p->y(), 0, 0);
    const float s = as_float(v);
    return QVector4D(s, s, s, s);
}

void upload(const QString& type, int array_size, int loc, const ShaderValue& v) {
    auto* f = Renderer::gl();
    // Arrays take only a list of floats or of QVector4D; another kind of value sends nothing. The
    // count is capped at the declared size, so 12 values for an array of 8 send 8.
    if (array_size > 0) {
        if (auto floats = std::get_if<std::vector<float>>(&v)) {
            f->glUniform1fv(loc, std::min(array_size, int(floats->size())), floats->data());
        } else if (auto vecs = std::get_if<std::vector<QVector4D>>(&v)) {
            const int n = std::min(array_size, int(vecs->size()));
            // The list holds QVector4D whatever the declared type, while glUniform2fv and
            // glUniform3fv read tightly packed floats. The spare components are dropped: 5 entries
            // for a vec3 array become 15 floats.
            const int comps = type == "vec2" ? 2 : type == "vec3" ? 3 : 4;
            std::vector<float> packed;
            packed.reserve(size_t(n * comps));
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < comps; ++c)
                    packed.push_back((*vecs)[size_t(i)][c]);
            if (comps == 2)
                f->glUniform2fv(loc, n, packed.data());
            else if (comps == 3)
                f->glUniform3fv(loc, n, packed.data());
            else
                f->glUniform4fv(loc, n, packed.data());
        }
        return;
    }
    // Conversion follows the declared type: a float of 2.6 sent to an int arrives as 3, and true
    // sent to a float as 1.
    if (type == "float")
        f->glUniform1f(loc, as_float(v));
    else if (type == "int" || type == "bool")
        f->glUniform1i(loc, int(std::lround(as_float(v))));
    else if (type == "vec2") {
        const QVector4D c = as_vec4(v);
        f->glUniform2f(loc, c.x(), c.y());
    } else if (type == "vec3") {
        const QVector4D c = as_vec4(v);
        f->glUniform3f(loc, c.x(), c.y(), c.z());
    } else if (type == "vec4") {
        const QVector4D c = as_vec4(v);
        f->glUniform4f(loc, c.x(), c.y(), c.z(), c.w());
    } else if (type == "mat4") {
        if (auto m = std::get_if<QMatrix4x4>(&v)) f->glUniformMatrix4fv(loc, 1, GL_FALSE, m->constData());
    }
}

void bind_texture(int unit, const Shader::Uniform& u, const ShaderValue& v) {
    auto* f = Renderer::gl();
    const GLenum target = u.type == "sampler2DArray" ? GL_TEXTURE_2D_ARRAY
                          : u.type == "samplerCube"  ? GL_TEXTURE_CUBE_MAP
                                                     : GL_TEXTURE_2D;
    unsigned handle = 0;
    // A texture made for another target counts as missing, since GL refuses to bind it to this
    // one.
    if (auto t = std::get_if<TexturePtr>(&v); t && *t && (*t)->gl_target() == target) handle = (*t)->handle();
    // With no usable texture the sampler still gets one of the right target. Only 2D samplers
    // follow the uniform's own fallback; arrays get white and cubes black.
    if (!handle) {
        using F = Renderer::Fallback;
        handle = target == GL_TEXTURE_2D_ARRAY            ? Renderer::fallback_texture(F::WhiteArray)
                 : target == GL_TEXTURE_CUBE_MAP          ? Renderer::fallback_texture(F::BlackCube)
                 : u.fallback == Shader::Fallback::Black  ? Renderer::fallback_texture(F::Black)
                 : u.fallback == Shader::Fallback::Normal ? Renderer::fallback_texture(F::Normal)
                                                          : Renderer::fallback_texture(F::White);
    }
    f->glActiveTexture(GL_TEXTURE0 + GLenum(unit));
    f->glBindTexture(target, handle);
}
} // namespace

void MaterialBinder::apply(ShaderProgram* program, const Material& material) {
    const ShaderPtr shader = material.shader();
    if (!shader) return;
    // Both parts are needed: the uid tells materials apart, the version catches changes within
    // one. It must be worked out before the marks are overwritten at the end.
    const bool same =
        program->material_mark == material.uid() && program->material_version == material.version();
    const auto& uniforms = shader->uniforms();
    for (size_t i = 0; i < uniforms.size() && i < program->bindings.size(); ++i) {
        const ShaderProgram::Binding& b = program->bindings[i];
        if (b.location < 0) continue;
        const Shader::Uniform& u = uniforms[i];
        ShaderValue v = material.value(u);
        if (std::holds_alternative<std::monostate>(v)) v = u.default_value;
        // A binding with a unit is a sampler and is bound even when `same` holds.
        if (b.unit >= 0)
            bind_texture(b.unit, u, v);
        else if (!same)
            upload(u.type, u.array_size, b.location, v); // unset values send zero
    }
    program->material_mark = material.uid();
    program->material_version = material.version();
}
