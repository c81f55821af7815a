/*
 * Works out a material's uniform values and draw state from its shader and a table of overrides
 * keyed by uniform name. Both lookups read that table, but param() falls back to the shader's
 * default while value() gives monostate for a name that was not set. Draw state is not stored:
 * state() derives it again on every call.
 */
#include "shader_material.h"

std::shared_ptr<ShaderMaterial> ShaderMaterial::load(const QString& path) {
    ShaderPtr shader = Shader::load(path);
    return shader ? create(shader) : nullptr;
}

std::shared_ptr<ShaderMaterial> ShaderMaterial::duplicate() const {
    auto copy = std::make_shared<ShaderMaterial>(_shader);
    copy->_params = _params;
    copy->set_name(name());
    copy->set_render_priority(render_priority());
    return copy;
}

void ShaderMaterial::set_param(const QString& name, const ShaderValue& value) {
    _params.insert(name, value);
    touch();
}

ShaderValue ShaderMaterial::param(const QString& name) const {
    const auto it = _params.find(name);
    if (it != _params.end()) return *it;
    if (const Shader::Uniform* u = _shader ? _shader->uniform(name) : nullptr) return u->default_value;
    return {};
}

MaterialState ShaderMaterial::state() const {
    MaterialState s;
    if (!_shader) return s;
    const Shader::RenderMode& m = _shader->render_mode();
    // Additive blending wins over alpha. A shader that writes alpha but cuts it out by scissor
    // keeps the default blend.
    if (m.blend_add)
        s.blend = MaterialState::Blend::Add;
    else if (_shader->writes_alpha() && !_shader->uses_alpha_scissor())
        s.blend = MaterialState::Blend::Mix;
    s.alpha_scissor = _shader->uses_alpha_scissor();
    // Depends on the blend chosen above, so an additive shader gets no pre-pass even when it asks
    // for one.
    s.depth_prepass = m.depth_prepass_alpha && s.blend == MaterialState::Blend::Mix;
    // With both flags set, depth_draw_never beats depth_draw_always.
    s.depth_write = !m.depth_draw_never && (!s.transparent() || m.depth_draw_always);
    s.depth_test = !m.depth_test_disabled;
    s.cull = m.cull_disabled ? MaterialState::Cull::Disabled
             : m.cull_front  ? MaterialState::Cull::Front
                             : MaterialState::Cull::Back;
    s.unshaded = m.unshaded;
    s.receive_shadows = !m.shadows_disabled;
    s.fog = !m.fog_disabled;
    s.ambient = !m.ambient_light_disabled;
    return s;
}

ShaderValue ShaderMaterial::value(const Shader::Uniform& uniform) const {
    const auto it = _params.find(uniform.name);
    return it == _params.end() ? ShaderValue() : *it;
}
