#pragma once
// A material drawn by a shader of this renderer's material language (see Shader): named uniform
// values over the shader's defaults; blending, culling and depth come from the shader's
// render_mode line and from whether it writes ALPHA. The shader can be swapped for another (a
// patched variant) while the values stay. See Material for ownership.
#include "material.h"

#include <QHash>

class ShaderMaterial : public Material {
public:
    explicit ShaderMaterial(ShaderPtr shader) : _shader(std::move(shader)) {}
    static std::shared_ptr<ShaderMaterial> create(ShaderPtr shader) {
        return std::make_shared<ShaderMaterial>(std::move(shader));
    }
    // A material on `<path>.glsl` of the resource tree; null when the file is missing.
    static std::shared_ptr<ShaderMaterial> load(const QString& path);
    // A new material with the same shader, values, name and priority.
    std::shared_ptr<ShaderMaterial> duplicate() const;

    void set_shader(ShaderPtr shader) { _shader = std::move(shader), touch(); }
    void set_param(const QString& name, const ShaderValue& value);
    // The value set, else the shader's default, else monostate.
    ShaderValue param(const QString& name) const;

    ShaderPtr shader() const override { return _shader; }
    QByteArray defines() const override { return {}; }
    MaterialState state() const override;
    ShaderValue value(const Shader::Uniform& uniform) const override;

private:
    ShaderPtr _shader;
    QHash<QString, ShaderValue> _params;
};

using ShaderMaterialPtr = std::shared_ptr<ShaderMaterial>;
