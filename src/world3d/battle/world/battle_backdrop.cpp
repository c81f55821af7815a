/*
 * Builds the sky, sun, lights and planet once, then recolours planet, air shell and sky for each
 * battle's coordinates. `build` must run before `place_planet`, which writes to the nodes and
 * materials made there. Inside `build` the environment comes before the planet, because placing
 * the planet also sets its colour and direction on the sky material.
 */
#include "battle_backdrop.h"

#include "battle_look.h"

#include "directional_light.h"
#include "mesh_node.h"
#include "primitives.h"
#include "sky.h"

namespace Battle {

namespace {
constexpr float SUN_DISTANCE = 5200.0f;
constexpr float SUN_SIZE = 3800.0f;

DirectionalLight* light(Node3D* parent, const QString& name, const QVector3D& color, float energy,
                        const QVector3D& along) {
    auto* l = new DirectionalLight(parent);
    l->set_name(name);
    l->set_color(color);
    l->set_energy(energy);
    l->set_shadow_enabled(false);
    // A directional light shines along its -z axis.
    const QVector3D dir = along.normalized();
    // An up vector nearly parallel to the direction leaves the light's roll undefined, so x takes
    // over above 0.95. The direction (-0.35, 1, 0.3) normalises to y = 0.91 and still uses y.
    const QVector3D up = std::abs(dir.y()) > 0.95f ? QVector3D(1, 0, 0) : QVector3D(0, 1, 0);
    l->look_at(dir, up);
    return l;
}

void set_look_param(ShaderMaterial& m, const QString& name, const std::variant<double, QVector3D>& v) {
    if (std::holds_alternative<double>(v))
        m.set_param(name, float(std::get<double>(v)));
    else
        m.set_param(name, std::get<QVector3D>(v));
}
} // namespace

ShaderMaterialPtr BattleBackdrop::shader_mat(const QString& name, int priority) {
    auto m = ShaderMaterial::load("world3d/shaders/" + name);
    // When the shader cannot be loaded, a flat magenta one under the same name takes its place.
    // Callers can then set parameters without a null check, and the gap is plain to see on screen.
    if (!m)
        m = ShaderMaterial::create(
            Shader::from_source("void fragment() { ALBEDO = vec3(1.0, 0.0, 1.0); }", name));
    m->set_render_priority(priority);
    return m;
}

void BattleBackdrop::build(Node3D* parent, const NoiseTexturePtr& sky_noise,
                           const NoiseTexturePtr& planet_noise) {
    _build_environment(parent, sky_noise);
    _build_planet(parent, planet_noise);
}

void BattleBackdrop::_build_environment(Node3D* parent, const NoiseTexturePtr& sky_noise) {
    _sky = shader_mat("battle_sky");
    _sky->set_param("noise_tex", TexturePtr(sky_noise));
    _sky->set_param("nebula_strength", 1.05f);
    _sky->set_param("sun_dir", SUN_DIR.normalized());
    auto sky = Sky::from_material(_sky);
    sky->set_radiance_size(64);
    _environment = std::make_shared<Environment>();
    Environment& e = *_environment;
    e.background = Environment::Background::Sky;
    e.sky = sky;
    // Ambient light has a fixed colour, so it does not shift when `place_planet` tints the sky;
    // reflections do come from the sky.
    e.ambient_source = Environment::AmbientSource::Color;
    e.ambient_color = QVector3D(0.17f, 0.21f, 0.33f);
    e.ambient_energy = 0.75f;
    e.reflections_from_sky = true;
    e.tonemap = Environment::Tonemap::Aces;
    e.exposure = 1.08f;
    e.white = 6.0f;
    e.glow.enabled = true;
    e.glow.intensity = 0.8f;
    e.glow.strength = 1.05f;
    e.glow.bloom = 0.06f;
    e.glow.hdr_threshold = 1.0f;
    e.glow.blend = Environment::GlowBlend::Screen;
    e.adjustments.enabled = true;
    e.adjustments.contrast = 1.07f;
    e.adjustments.saturation = 1.1f;

    // SUN_DIR points towards the sun: the light shines along its negative, while the disc below
    // sits along it. Both must use the same vector, or the light would not seem to come from the
    // disc.
    light(parent, "Sonne", {1.0f, 0.89f, 0.74f}, 2.1f, -SUN_DIR);
    DirectionalLight* shine = light(parent, "Schein", {0.36f, 0.56f, 1.0f}, 0.85f, {-0.35f, 1.0f, 0.3f});
    shine->set_specular(0.35f);
    shine->set_lights_sky(false);
    DirectionalLight* fill = light(parent, "Fuellicht", {0.72f, 0.8f, 1.0f}, 0.6f, {-0.3f, -0.35f, -1.0f});
    fill->set_specular(0);
    fill->set_lights_sky(false);

    _sun_mat = shader_mat("battle_sun", -2);
    _sun = new MeshNode(Primitives::quad(QVector2D(1, 1)), parent);
    _sun->set_name("Sonnenscheibe");
    _sun->set_material_override(_sun_mat);
    _sun->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    _sun->set_position(SUN_DIR.normalized() * SUN_DISTANCE);
    _sun->set_scale(SUN_SIZE);
    _sun->set_extra_cull_margin(4000);
}

void BattleBackdrop::_build_planet(Node3D* parent, const NoiseTexturePtr& planet_noise) {
    const MeshPtr sphere = Primitives::sphere(1, 160, 80);
    const QVector3D sun = PLANET_SUN.normalized();
    const QVector3D axis = (-PLANET_CENTER).normalized();
    // Two unit axes at right angles to the line from the planet's centre to the origin. A centre
    // straight below gives axis (0, 1, 0), map_u (-1, 0, 0) and map_v (0, 0, -1). The centre must
    // not lie on the z axis, where the cross product is zero.
    const QVector3D map_u = QVector3D::crossProduct(axis, {0, 0, -1}).normalized();
    const QVector3D map_v = QVector3D::crossProduct(map_u, axis).normalized();
    _planet_mat = shader_mat("battle_planet", -8);
    _planet_mat->set_param("noise_tex", TexturePtr(planet_noise));
    _planet_mat->set_param("sun_dir", sun);
    _planet_mat->set_param("map_u", map_u);
    _planet_mat->set_param("map_v", map_v);
    _planet_mat->set_param("sun_uv",
                           QVector2D(QVector3D::dotProduct(sun, map_u), QVector3D::dotProduct(sun, map_v)));
    _planet = new MeshNode(sphere, parent);
    _planet->set_name("Planet");
    _planet->set_material_override(_planet_mat);
    _planet->set_scale(float(PLANET_RADIUS));

    _atmo_mat = shader_mat("battle_atmo", -7);
    _atmo_mat->set_param("sun_dir", sun);
    _atmo = new MeshNode(sphere, parent);
    _atmo->set_name("Lufthuelle");
    _atmo->set_material_override(_atmo_mat);
    // Both nodes share the unit sphere, so the scale is the radius: around a planet of 1000 the
    // shell lies at 1035.
    _atmo->set_scale(float(PLANET_RADIUS * 1.035));
    for (MeshNode* n : {_planet, _atmo}) {
        n->set_cast_shadow(GeometryNode::ShadowCasting::Off);
        n->set_extra_cull_margin(900);
    }
    // Sets a full default look, so the planet's parameters have values before the first battle is
    // placed.
    place_planet({});
}

void BattleBackdrop::place_planet(const QJsonObject& coords) {
    _planet->set_position(PLANET_CENTER);
    _atmo->set_position(PLANET_CENTER);
    _look = planet_look(coords);
    _planet_mat->set_param("seed", _look.seed);
    _planet_mat->set_param("kind", float(_look.kind));
    for (auto it = _look.params.begin(); it != _look.params.end(); ++it)
        set_look_param(*_planet_mat, it.key(), it.value());
    _planet_mat->set_param("col_atmo", _look.air);
    _atmo_mat->set_param("color", _look.air);
    // Mixes 60% of the air colour with 40% of a fixed blue: an air red of 0.8 becomes 0.8 + (0.3 -
    // 0.8) * 0.4 = 0.6.
    _sky->set_param("planet_color", _look.air + (QVector3D(0.3f, 0.45f, 0.8f) - _look.air) * 0.4f);
    _sky->set_param("planet_dir", PLANET_CENTER.normalized());
}

} // namespace Battle
