#pragma once
// The compiled programs of the process, made on first use and kept until GL shuts down: scene
// programs (a material's shader, its variant defines and the pass), sky programs and the
// renderer's own post-processing programs. Sources of the renderer's own shaders are embedded.
// Main thread only, with the shared context current.
#include "shader.h"

#include <QByteArray>
#include <QString>

class ShaderProgram;

class ProgramCache {
public:
    enum class Pass { Color, Shadow, Depth };

    // `defines` are lines of "#define NAME [value]".
    static ShaderProgram* scene(const Shader& shader, const QByteArray& defines, Pass pass);
    static ShaderProgram* sky(const Shader& shader, bool radiance_pass);
    // An embedded full-screen program: fullscreen_vertex with `<name>.glsl`.
    static ShaderProgram* post(const QString& name);
    // An embedded shader file's text.
    static QByteArray embedded(const QString& file);
    static void clear();
};
