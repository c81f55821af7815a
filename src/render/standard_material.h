/*
 * Stores the look of a surface as plain properties and exposes it to the renderer through the
 * overrides of Material. Setters store the value and call touch(), even when nothing changed; the
 * draw state, defines and uniform values are worked out only when asked for. A new setter has to
 * call touch() as well.
 */
#pragma once
// The standard physically based material: albedo colour and picture, metallic, roughness,
// specular, emission with an energy, transparency (alpha blend, alpha cut-out, or blend with an
// opaque depth pre-pass), additive blending, unshaded, double-sided, camera-facing, vertex colour
// as albedo. Colours are linear and may exceed 1 (they glow). See Material for ownership.
#include "material.h"
#include "texture.h"

#include <QVector3D>
#include <QVector4D>

// A property reaches the renderer by one of three ways: defines() for the albedo texture's
// presence and vertex colour, state() for blending, depth, culling and similar switches, and
// value() for uniforms. A new property has no effect until it is added to one of them.
class StandardMaterial : public Material {
public:
    // Disabled and AlphaScissor draw opaque, Alpha and AlphaDepthPrePass mix with what is behind,
    // unless BlendMode::Add overrides the blend.
    enum class Transparency { Disabled, Alpha, AlphaScissor, AlphaDepthPrePass };
    // Mix leaves the choice to the transparency mode, so together with Transparency::Disabled it
    // still draws opaque.
    enum class BlendMode { Mix, Add };
    // state() passes these on as the integers 0 to 3, so the order of the names matters.
    enum class Billboard { Disabled, Enabled, FixedY, Particles };

    static std::shared_ptr<StandardMaterial> create() { return std::make_shared<StandardMaterial>(); }

    QVector4D albedo() const { return _albedo; }
    void set_albedo(const QVector4D& rgba) { _albedo = rgba, touch(); }
    // Keeps the current alpha: (1, 0, 0) set over (1, 1, 1, 0.5) gives (1, 0, 0, 0.5).
    void set_albedo(const QVector3D& rgb) { set_albedo(QVector4D(rgb, _albedo.w())); }
    TexturePtr albedo_texture() const { return _albedo_texture; }
    // Null removes the picture. Going between null and a texture also changes defines(), while
    // replacing one texture by another does not.
    void set_albedo_texture(TexturePtr texture) { _albedo_texture = std::move(texture), touch(); }
    float metallic() const { return _metallic; }
    void set_metallic(float v) { _metallic = v, touch(); }
    float roughness() const { return _roughness; }
    void set_roughness(float v) { _roughness = v, touch(); }
    float specular() const { return _specular; }
    void set_specular(float v) { _specular = v, touch(); }
    bool emission_enabled() const { return _emission_enabled; }
    void set_emission_enabled(bool on) { _emission_enabled = on, touch(); }
    QVector3D emission() const { return _emission; }
    void set_emission(const QVector3D& rgb) { _emission = rgb, touch(); }
    float emission_energy() const { return _emission_energy; }
    void set_emission_energy(float v) { _emission_energy = v, touch(); }

    Transparency transparency() const { return _transparency; }
    void set_transparency(Transparency t) { _transparency = t, touch(); }
    float alpha_scissor_threshold() const { return _scissor; }
    // The threshold can be set at any time, but state() turns the cut-out on only for
    // Transparency::AlphaScissor.
    void set_alpha_scissor_threshold(float v) { _scissor = v, touch(); }
    BlendMode blend_mode() const { return _blend; }
    void set_blend_mode(BlendMode mode) { _blend = mode, touch(); }
    bool unshaded() const { return _unshaded; }
    void set_unshaded(bool on) { _unshaded = on, touch(); }
    bool double_sided() const { return _double_sided; }
    void set_double_sided(bool on) { _double_sided = on, touch(); }
    Billboard billboard() const { return _billboard; }
    void set_billboard(Billboard mode) { _billboard = mode, touch(); }
    bool vertex_color_albedo() const { return _vertex_color; }
    void set_vertex_color_albedo(bool on) { _vertex_color = on, touch(); }
    bool depth_test() const { return _depth_test; }
    // Governs testing only; whether depth is written follows from the blend.
    void set_depth_test(bool on) { _depth_test = on, touch(); }
    bool fog() const { return _fog; }
    void set_fog(bool on) { _fog = on, touch(); }

    ShaderPtr shader() const override;
    QByteArray defines() const override;
    MaterialState state() const override;
    ShaderValue value(const Shader::Uniform& uniform) const override;

private:
    // Alpha below 1 does not start blending by itself; the transparency mode has to be changed
    // too.
    QVector4D _albedo{1, 1, 1, 1};
    TexturePtr _albedo_texture;
    float _metallic = 0, _roughness = 1, _specular = 0.5f;
    bool _emission_enabled = false;
    // Starts black, so enabling emission shows nothing until a colour is set.
    QVector3D _emission;
    float _emission_energy = 1;
    Transparency _transparency = Transparency::Disabled;
    float _scissor = 0.5f;
    BlendMode _blend = BlendMode::Mix;
    bool _unshaded = false, _double_sided = false, _vertex_color = false, _depth_test = true, _fog = true;
    Billboard _billboard = Billboard::Disabled;
};

using StandardMaterialPtr = std::shared_ptr<StandardMaterial>;
