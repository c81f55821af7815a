/*
 * Compiles and links a vertex and fragment pair, then looks up the renderer's own uniforms once so
 * that drawing can use plain integers. A failure at either stage logs the driver's message and
 * leaves the handle at 0, which valid() reports. Locations looked up by name are cached until
 * release_gpu() drops them with the program.
 */
#include "shader_program.h"

#include "console.h"
#include "renderer.h"

#include <QOpenGLExtraFunctions>

namespace {
// Returns 0 on failure, a name GL never gives to a real shader, so the caller can test the result
// directly.
GLuint compile(GLenum type, const QByteArray& source, const QString& name) {
    auto* f = Renderer::gl();
    GLuint s = f->glCreateShader(type);
    const char* text = source.constData();
    f->glShaderSource(s, 1, &text, nullptr);
    f->glCompileShader(s);
    GLint ok = 0;
    f->glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        f->glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // One byte more than the reported length keeps the buffer zero-terminated even when the
        // driver reports 0.
        QByteArray log(length + 1, 0);
        f->glGetShaderInfoLog(s, length, nullptr, log.data());
        console_warning(QString("Shader %1 (%2): %3")
                            .arg(name, type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                                 QString::fromUtf8(log).trimmed()));
        f->glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

ShaderProgram::ShaderProgram(const QByteArray& vertex, const QByteArray& fragment, const QString& name) {
    auto* f = Renderer::gl();
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, name);
    // The fragment stage is not tried after a vertex failure, so one broken shader logs one
    // message.
    const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment, name) : 0;
    if (!vs || !fs) {
        if (vs) f->glDeleteShader(vs);
        return;
    }
    _handle = f->glCreateProgram();
    f->glAttachShader(_handle, vs);
    f->glAttachShader(_handle, fs);
    f->glLinkProgram(_handle);
    // Deleting an attached shader only marks it; GL frees it together with the program. Both can
    // therefore go before the link result is known.
    f->glDeleteShader(vs);
    f->glDeleteShader(fs);
    GLint ok = 0;
    f->glGetProgramiv(_handle, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        f->glGetProgramiv(_handle, GL_INFO_LOG_LENGTH, &length);
        QByteArray log(length + 1, 0);
        f->glGetProgramInfoLog(_handle, length, nullptr, log.data());
        console_warning(QString("Shader %1 (link): %2").arg(name, QString::fromUtf8(log).trimmed()));
        f->glDeleteProgram(_handle);
        _handle = 0;
        return;
    }
    const GLuint block = f->glGetUniformBlockIndex(_handle, "FrameData");
    // FrameData is read from uniform buffer binding point 0. A program that does not use the block
    // has no index for it.
    if (block != GL_INVALID_INDEX) f->glUniformBlockBinding(_handle, block, 0);
    common.model = location("u_model");
    common.pass_view_projection = location("u_pass_view_projection");
    common.point_count = location("u_point_count");
    common.point_index = location("u_point_index");
    common.dir_mask = location("u_dir_mask");
    common.sky_inv_view_projection = location("u_sky_inv_view_projection");
    common.sun_direction = location("u_sun_direction");
    common.sun_color = location("u_sun_color");
}

ShaderProgram::~ShaderProgram() {
    release_gpu();
}

int ShaderProgram::location(const char* name) {
    // The lookup key wraps the caller's characters without copying them; the insert below makes a
    // real copy because that key outlives the call.
    const auto it = _locations.constFind(QByteArray::fromRawData(name, int(strlen(name))));
    if (it != _locations.constEnd()) return *it;
    // A missing uniform is cached as -1 too, and GL ignores uniform calls on that location.
    const int loc = _handle ? Renderer::gl()->glGetUniformLocation(_handle, name) : -1;
    _locations.insert(QByteArray(name), loc);
    return loc;
}

void ShaderProgram::release_gpu() {
    if (_handle && Renderer::make_current()) Renderer::gl()->glDeleteProgram(_handle);
    _handle = 0;
    _locations.clear();
}
