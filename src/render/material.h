#pragma once
// Base of the materials: a resource name (the name model files and the material library go by),
// a render priority (transparent surfaces of higher priority draw later, over lower ones), and
// what the renderer needs to draw with it: the shader, the defines of its program variant, the
// fixed-function state and the value of each uniform.
//
// Shared (std::shared_ptr) by meshes, nodes and caches; lives as long as its last holder. Main
// thread only.
#include "shader.h"

#include <QByteArray>
#include <QString>
#include <memory>

struct MaterialState {
    enum class Blend { Opaque, Mix, Add };
    enum class Cull { Back, Front, Disabled };
    Blend blend = Blend::Opaque;
    Cull cull = Cull::Back;
    bool alpha_scissor = false;
    bool depth_prepass = false; // transparent, with its opaque parts drawn into depth first
    bool depth_write = true;
    bool depth_test = true;
    bool unshaded = false;
    bool receive_shadows = true;
    bool fog = true;
    bool ambient = true;
    int billboard = 0; // 0 off, 1 facing the camera, 2 turning about y only, 3 particles
    bool transparent() const { return blend != Blend::Opaque; }
};

class Material {
public:
    virtual ~Material() = default;

    QString name() const { return _name; }
    void set_name(const QString& name) { _name = name; }
    int render_priority() const { return _render_priority; }
    void set_render_priority(int priority) { _render_priority = priority; }

    virtual ShaderPtr shader() const = 0;
    virtual QByteArray defines() const = 0;
    virtual MaterialState state() const = 0;
    // The value for one of the shader's uniforms; monostate leaves the shader's default.
    virtual ShaderValue value(const Shader::Uniform& uniform) const = 0;
    // Grows with every change; the sky redraws its reflections when it changes.
    quint64 version() const { return _version; }
    // Unique for the process, never reused.
    quint64 uid() const { return _uid; }

protected:
    Material();
    void touch() { ++_version; }

private:
    QString _name;
    int _render_priority = 0;
    quint64 _version = 1;
    quint64 _uid;
};

using MaterialPtr = std::shared_ptr<Material>;
