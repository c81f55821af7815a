/*
 * Assembles shader sources, builds programs from them and keeps these in one table for the
 * process. scene, sky and post look up a text key first; on a miss they join header, defines and
 * embedded files, build the program and store it. For scene and sky, bind_material_uniforms also
 * records where the material's uniforms live and fixes the sampler units. The returned pointers
 * belong to the table and end with clear().
 */
#include "program_cache.h"

#include "renderer.h"
#include "shader_program.h"

#include <QFile>
#include <QHash>
#include <QOpenGLExtraFunctions>
#include <memory>

namespace {
QHash<QByteArray, std::shared_ptr<ShaderProgram>>& programs() {
    static QHash<QByteArray, std::shared_ptr<ShaderProgram>> table;
    return table;
}

// Puts the user's code in place of the marker in the wrapper file, behind the header, the defines
// and, if wanted, the common code.
QByteArray wrap(const QString& wrapper, const QByteArray& defines, const QString& user_code, bool common) {
    QByteArray source = Renderer::shader_header() + defines;
    if (common) source += ProgramCache::embedded("scene_common.glsl");
    QByteArray body = ProgramCache::embedded(wrapper);
    // Errors in the material's code report source 1 with its own line numbers.
    const int marker = int(body.indexOf("@USER_CODE@"));
    const int next_line = int(body.left(marker).count('\n')) + 2;
    body.replace("@USER_CODE@",
                 "#line 1 1\n" + user_code.toUtf8() + "\n#line " + QByteArray::number(next_line) + " 0");
    // Restarts the count, so that errors in the wrapper show its own line numbers without the text
    // put before it.
    return source + "#line 1 0\n" + body;
}

// Texture units 0 and 1 hold the shadow map and the sky reflections; material samplers follow.
constexpr int FIRST_MATERIAL_UNIT = 2;

void bind_material_uniforms(ShaderProgram* p, const Shader& shader) {
    // A program that failed gets no bindings, yet callers still store it, so a broken shader is
    // not built again on each request.
    if (!p->valid()) return;
    auto* f = Renderer::gl();
    // glUniform1i acts on the current program, so p must be made current first; it stays current
    // afterwards.
    f->glUseProgram(p->handle());
    int unit = FIRST_MATERIAL_UNIT;
    for (const Shader::Uniform& u : shader.uniforms()) {
        ShaderProgram::Binding b;
        b.location = p->location(u.name.toUtf8().constData());
        if (u.type.startsWith("sampler")) {
            // A sampler takes its unit even when the program has no location for it, so units
            // follow from the declared order alone and agree between a shader's variants.
            b.unit = unit++;
            if (b.location >= 0) f->glUniform1i(b.location, b.unit);
        }
        // Added for unused uniforms as well, which keeps bindings[i] matched to
        // shader.uniforms()[i].
        p->bindings.push_back(b);
    }
    const int shadow = p->location("u_shadow_map"), radiance = p->location("u_radiance");
    if (shadow >= 0) f->glUniform1i(shadow, 0);
    if (radiance >= 0) f->glUniform1i(radiance, 1);
}
} // namespace

QByteArray ProgramCache::embedded(const QString& file) {
    static QHash<QString, QByteArray> texts;
    auto it = texts.find(file);
    // A file is read from the Qt resources once; later calls get the stored text.
    if (it == texts.end()) {
        QFile f(":/render/shaders/" + file);
        f.open(QIODevice::ReadOnly);
        it = texts.insert(file, f.readAll());
    }
    return *it;
}

ShaderProgram* ProgramCache::scene(const Shader& shader, const QByteArray& defines, Pass pass) {
    const char* pass_name = pass == Pass::Color ? "C" : pass == Pass::Shadow ? "S" : "D";
    // The defines added below follow from the shader and the pass, so these three parts are enough
    // to tell variants apart.
    const QByteArray key = "scene|" + QByteArray::number(shader.id()) + "|" + pass_name + "|" + defines;
    if (auto found = programs().value(key)) return found.get();
    QByteArray d = defines;
    if (pass == Pass::Shadow) d += "#define PASS_SHADOW\n";
    if (pass == Pass::Depth) d += "#define PASS_DEPTH\n";
    if (!d.contains("BILLBOARD_MODE")) d += "#define BILLBOARD_MODE 0\n";
    if (shader.has_function("vertex")) d += "#define USER_VERTEX\n";
    if (shader.writes_position()) d += "#define USER_POSITION\n";
    // Only the shadow pass can go without the user's fragment function: it needs it just when
    // pixels may be dropped, by discard or alpha scissor.
    const bool needs_fragment =
        pass == Pass::Color || shader.uses_discard() || d.contains("ALPHA_SCISSOR") || pass == Pass::Depth;
    if (shader.has_function("fragment") && needs_fragment) d += "#define USER_FRAGMENT\n";
    auto program = std::make_shared<ShaderProgram>(
        wrap("scene_vertex.glsl", d, shader.stage_code("vertex"), true),
        wrap("scene_fragment.glsl", d, shader.stage_code("fragment"), true), shader.name());
    bind_material_uniforms(program.get(), shader);
    programs().insert(key, program);
    return program.get();
}

ShaderProgram* ProgramCache::sky(const Shader& shader, bool radiance_pass) {
    // The prefix keeps sky keys apart from scene and post keys in the shared table.
    const QByteArray key = "sky|" + QByteArray::number(shader.id()) + (radiance_pass ? "|R" : "|B");
    if (auto found = programs().value(key)) return found.get();
    QByteArray d = radiance_pass ? "#define RADIANCE_PASS\n" : "";
    if (shader.has_function("sky")) d += "#define USER_SKY\n";
    auto program = std::make_shared<ShaderProgram>(
        wrap("sky_vertex.glsl", d, {}, true),
        wrap("sky_fragment.glsl", d, shader.stage_code("fragment"), true), shader.name());
    bind_material_uniforms(program.get(), shader);
    programs().insert(key, program);
    return program.get();
}

ShaderProgram* ProgramCache::post(const QString& name) {
    const QByteArray key = "post|" + name.toUtf8();
    if (auto found = programs().value(key)) return found.get();
    auto program =
        std::make_shared<ShaderProgram>(Renderer::shader_header() + embedded("fullscreen_vertex.glsl"),
                                        Renderer::shader_header() + embedded(name + ".glsl"), name);
    programs().insert(key, program);
    return program.get();
}

void ProgramCache::clear() {
    // Pointers handed out earlier must not be used after this.
    programs().clear();
}
