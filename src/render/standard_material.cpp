/*
 * Translates the standard material's properties into what the renderer asks of a material. One
 * shader serves all instances; defines() selects its variant, state() gives the fixed draw state
 * and value() answers for each uniform by name.
 */
#include "standard_material.h"

#include <QFile>

ShaderPtr StandardMaterial::shader() const {
    // Loaded on the first call and kept for the life of the program.
    static const ShaderPtr standard = [] {
        QFile file(":/render/shaders/standard_material.glsl");
        file.open(QIODevice::ReadOnly);
        return Shader::from_source(QString::fromUtf8(file.readAll()), "standard_material");
    }();
    return standard;
}

QByteArray StandardMaterial::defines() const {
    QByteArray d;
    // Only switches that change the shader's code belong here; plain numbers go through value().
    if (_albedo_texture) d += "#define ALBEDO_TEXTURE\n";
    if (_vertex_color) d += "#define VERTEX_COLOR_ALBEDO\n";
    return d;
}

MaterialState StandardMaterial::state() const {
    MaterialState s;
    // Additive blending replaces the blend in every case below, while the scissor and pre-pass
    // flags are still set.
    const bool add = _blend == BlendMode::Add;
    switch (_transparency) {
    case Transparency::Disabled:
        s.blend = add ? MaterialState::Blend::Add : MaterialState::Blend::Opaque;
        break;
    case Transparency::Alpha:
        s.blend = add ? MaterialState::Blend::Add : MaterialState::Blend::Mix;
        break;
    case Transparency::AlphaScissor:
        s.blend = add ? MaterialState::Blend::Add : MaterialState::Blend::Opaque;
        s.alpha_scissor = true;
        break;
    case Transparency::AlphaDepthPrePass:
        s.blend = add ? MaterialState::Blend::Add : MaterialState::Blend::Mix;
        s.depth_prepass = true;
        break;
    }
    // Must follow the switch, which decides the blend.
    s.depth_write = !s.transparent();
    s.depth_test = _depth_test;
    s.cull = _double_sided ? MaterialState::Cull::Disabled : MaterialState::Cull::Back;
    s.unshaded = _unshaded;
    s.fog = _fog;
    s.billboard = int(_billboard);
    return s;
}

ShaderValue StandardMaterial::value(const Shader::Uniform& u) const {
    const QString& n = u.name;
    if (n == "albedo_color") return _albedo;
    if (n == "albedo_texture") return _albedo_texture;
    if (n == "metallic") return _metallic;
    if (n == "roughness") return _roughness;
    if (n == "specular") return _specular;
    // Black when switched off, so the stored colour returns once emission is enabled again.
    if (n == "emission") return _emission_enabled ? _emission : QVector3D();
    if (n == "emission_energy") return _emission_energy;
    if (n == "alpha_scissor_threshold") return _scissor;
    // An unknown name gives monostate.
    return {};
}
