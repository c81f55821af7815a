/*
 * Fills a viewport with a fixed showcase scene and moves its camera along a circle. Building runs
 * from the environment, camera and lights through the shapes, crystals, particles and label to the
 * animated towers, which are loaded from a model file. Small helpers make the materials and place
 * the meshes, so most of the code is positions and colours that depend on each other. The camera
 * created while building is the one thing kept for later, so building must come before any update.
 */
#include "demo_scene.h"

#include "animation_player.h"
#include "camera_3d.h"
#include "directional_light.h"
#include "environment.h"
#include "instanced_mesh_node.h"
#include "label_3d.h"
#include "mesh_node.h"
#include "model_scene.h"
#include "particle_emitter.h"
#include "particle_quads.h"
#include "point_light.h"
#include "primitives.h"
#include "sky.h"
#include "standard_material.h"
#include "viewport.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <random>

namespace {
StandardMaterialPtr surface(const QVector3D& albedo, float metallic, float roughness) {
    auto m = StandardMaterial::create();
    m->set_albedo(albedo);
    m->set_metallic(metallic);
    m->set_roughness(roughness);
    return m;
}

// The albedo is only a quarter of the colour, so most of the look comes from the emission, which
// `energy` controls separately.
StandardMaterialPtr glow(const QVector3D& color, float energy) {
    auto m = StandardMaterial::create();
    m->set_albedo(color * 0.25f);
    m->set_emission_enabled(true);
    m->set_emission(color);
    m->set_emission_energy(energy);
    m->set_roughness(0.4f);
    return m;
}

// Returns the node so that the caller can still rotate it or change its shadow casting.
MeshNode* place(Node3D* parent, MeshPtr mesh, MaterialPtr material, const QVector3D& at) {
    auto* node = new MeshNode(std::move(mesh), parent);
    node->set_material_override(std::move(material));
    node->set_position(at);
    return node;
}

// White, fading to transparent towards the rim.
TexturePtr soft_dot() {
    QImage dot(48, 48, QImage::Format_RGBA8888);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // The middle of 48 pixels lies at 23.5, between the two central ones, which keeps the
            // dot symmetric.
            const float d = std::hypot(float(x) - 23.5f, float(y) - 23.5f) / 24.0f;
            // The clamp must precede the squaring below. A corner has d of about 1.38, and
            // squaring the negative rest would give it an alpha of 37 instead of 0. Halfway out,
            // at d = 0.5, the alpha is 63.
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            dot.setPixelColor(x, y, QColor(255, 255, 255, int(a * a * 255)));
        }
    return Texture::from_image(dot);
}

} // namespace

bool DemoScene::build(Viewport& viewport, const QString& model_path) {
    Node3D* root = viewport.root();
    auto env = std::make_shared<Environment>();
    env->background = Environment::Background::Sky;
    env->sky = Sky::gradient(QVector3D(0.02f, 0.03f, 0.07f), QVector3D(0.1f, 0.15f, 0.26f),
                             QVector3D(0.02f, 0.02f, 0.03f), QVector3D(0.08f, 0.11f, 0.18f));
    env->ambient_color = QVector3D(0.22f, 0.27f, 0.38f);
    env->ambient_energy = 0.6f;
    env->reflections_from_sky = true;
    env->tonemap = Environment::Tonemap::Aces;
    env->exposure = 1.05f;
    env->white = 6.0f;
    env->glow.enabled = true;
    env->glow.intensity = 0.75f;
    env->glow.strength = 1.05f;
    env->glow.bloom = 0.08f;
    env->glow.blend = Environment::GlowBlend::Screen;
    env->fog.enabled = true;
    env->fog.color = QVector3D(0.07f, 0.1f, 0.18f);
    env->fog.density = 0.01f;
    env->fog.sky_affect = 0;
    env->fog.sun_scatter = 0.25f;
    env->adjustments.enabled = true;
    env->adjustments.contrast = 1.08f;
    env->adjustments.saturation = 1.12f;
    viewport.set_environment(env);

    _camera = new Camera3D(root);
    _camera->set_perspective(45, 0.3f, 300);
    _camera->make_current();

    auto* sun = new DirectionalLight(root);
    sun->set_rotation_degrees(QVector3D(-40, 37, 0));
    sun->set_color(QVector3D(1.0f, 0.88f, 0.74f));
    sun->set_energy(1.7f);
    sun->set_shadow_enabled(true);
    sun->set_shadow_splits(4);
    // The camera circles 15 from the centre and the crystals reach out to 23, so the farthest
    // stands about 39 away, within this distance. Check it again when either radius grows.
    sun->set_shadow_max_distance(60);
    sun->set_shadow_blur(1.2f);
    auto* rim = new DirectionalLight(root);
    rim->set_rotation_degrees(QVector3D(-18, 153, 0));
    rim->set_color(QVector3D(0.45f, 0.65f, 1.0f));
    rim->set_energy(0.9f);
    rim->set_specular(0.25f);
    rim->set_lights_sky(false);

    place(root, Primitives::plane(QVector2D(120, 120)), surface(QVector3D(0.06f, 0.065f, 0.08f), 0.0f, 0.92f),
          {});
    // For the solid shapes here, y is half the height, or the radius of the sphere, so that they
    // stand on the ground at y = 0. Change size and y together.
    place(root, Primitives::sphere(1.2f, 48, 24), surface(QVector3D(0.9f, 0.92f, 0.95f), 1.0f, 0.18f),
          {-3.5f, 1.2f, 1.5f});
    place(root, Primitives::box(QVector3D(1.6f, 1.6f, 1.6f)),
          surface(QVector3D(0.42f, 0.05f, 0.04f), 0.2f, 0.5f), {3.2f, 0.8f, 2.2f})
        ->set_rotation_degrees(QVector3D(0, 30, 0));
    place(root, Primitives::cylinder(0.5f, 0.8f, 2.4f, 32, 1),
          surface(QVector3D(0.3f, 0.33f, 0.36f), 0.7f, 0.33f), {0.5f, 1.2f, -3.5f});
    place(root, Primitives::cone(0.9f, 2.2f, 32, 1), surface(QVector3D(0.72f, 0.4f, 0.025f), 0.15f, 0.55f),
          {-1.2f, 1.1f, 4.0f});

    // Glowing rings and a glowing bar.
    for (int i = 0; i < 2; ++i) {
        // The second ring is wider and higher: radii 2.3 to 2.45 at y = 0.8, against 1.9 to 2.05
        // at y = 0.3.
        auto* ring = place(root, Primitives::torus(1.9f + 0.4f * float(i), 2.05f + 0.4f * float(i), 64, 8),
                           glow(QVector3D(1.0f, 0.62f, 0.18f), 3.0f), {0, 0.3f + 0.5f * float(i), 0});
        ring->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    }
    place(root, Primitives::box(QVector3D(4, 0.15f, 0.15f)), glow(QVector3D(0.2f, 0.85f, 1.0f), 2.6f),
          {0, 0.1f, 6.5f});

    // A field of instanced crystals with their own colours.
    auto* crystals = new InstancedMeshNode(root);
    crystals->set_mesh(Primitives::cylinder(0.0f, 0.25f, 1.4f, 6, 1, false, true));
    crystals->set_use_colors(true);
    // The count must cover every index that the loop below sets, so keep both at 400.
    crystals->set_instance_count(400);
    auto crystal_material = surface(QVector3D(1, 1, 1), 0.3f, 0.25f);
    crystal_material->set_vertex_color_albedo(true);
    crystals->set_material_override(crystal_material);
    // The fixed seed repeats the same field on each run. Adding or removing a draw in the loop
    // changes all the crystals after it.
    std::mt19937 random(314);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 400; ++i) {
        const float angle = unit(random) * 6.2832f, distance = 9.0f + unit(random) * 14.0f,
                    s = 0.6f + unit(random) * 1.2f;
        QMatrix4x4 m;
        // The calls multiply from the right, so a vertex is scaled first, then tilted, turned and
        // moved. With half a height of 0.7 * s, y = 0.6 * s sinks the base slightly; even at the
        // full tilt of 15 degrees its raised edge stays just below the ground.
        m.translate(std::cos(angle) * distance, 0.6f * s, std::sin(angle) * distance);
        m.rotate(unit(random) * 360.0f, 0, 1, 0);
        m.rotate((unit(random) - 0.5f) * 30.0f, 1, 0, 0);
        m.scale(s);
        crystals->set_instance_transform(i, m);
        crystals->set_instance_color(
            i, QVector4D(0.1f + 0.2f * unit(random), 0.5f + 0.4f * unit(random), 1.0f, 1.0f));
    }

    // Point lights.
    auto* warm = new PointLight(root);
    warm->set_position(QVector3D(0, 1.5f, 0));
    warm->set_color(QVector3D(1.0f, 0.55f, 0.16f));
    warm->set_range(7);
    warm->set_energy(2.5f);
    warm->set_attenuation(1.3f);
    auto* cyan = new PointLight(root);
    // Shares x, z and colour with the glowing bar, so that the light seems to come from it; move
    // both together.
    cyan->set_position(QVector3D(0, 1, 6.5f));
    cyan->set_color(QVector3D(0.2f, 0.85f, 1.0f));
    cyan->set_range(6);
    cyan->set_energy(2.0f);

    // Sparks and smoke.
    const TexturePtr dot = soft_dot();
    auto* sparks = new ParticleEmitter(root);
    // Just above the top of the red box, which ends at y = 1.6.
    sparks->set_position(QVector3D(3.2f, 1.7f, 2.2f));
    sparks->set_amount(60);
    sparks->set_lifetime(0.6f);
    sparks->set_spread(70);
    sparks->set_velocity(2, 5);
    // A spark thrown straight up at 5 stops rising after 5 / 12, about 0.42 seconds, so even the
    // fastest ones fall before their 0.6 seconds end.
    sparks->set_gravity(QVector3D(0, -12, 0));
    sparks->set_quad_size(QVector2D(0.09f, 0.09f));
    sparks->set_color_ramp(QVector4D(3.0f, 2.2f, 1.2f, 1), QVector4D(2.0f, 0.6f, 0.1f, 0));
    sparks->set_material_override(particle_quads(dot, true));
    auto* smoke = new ParticleEmitter(root);
    // Just above the top of the cylinder, which ends at y = 2.4.
    smoke->set_position(QVector3D(0.5f, 2.5f, -3.5f));
    smoke->set_amount(20);
    smoke->set_lifetime(4);
    smoke->set_preprocess(4);
    smoke->set_spread(10);
    smoke->set_velocity(0.6f, 1.1f);
    // The pull points up and sideways, so the smoke keeps rising and drifts off like in a light
    // wind.
    smoke->set_gravity(QVector3D(0.18f, 0.1f, 0.05f));
    smoke->set_quad_size(QVector2D(1.6f, 1.6f));
    smoke->set_scale_curve(0.4f, 2.4f);
    smoke->set_color_ramp(QVector4D(0.32f, 0.34f, 0.4f, 0.34f), QVector4D(0.25f, 0.27f, 0.32f, 0));
    smoke->set_material_override(particle_quads(dot, false));

    auto* label = new Label3D(root);
    label->set_text("Orbanel");
    label->set_font_size(64);
    label->set_pixel_size(0.012f);
    label->set_outline_size(4);
    label->set_color(QColor(255, 214, 120));
    label->set_outline_color(QColor(20, 24, 40));
    label->set_billboard(true);
    label->set_position(QVector3D(0, 4.2f, 0));

    // The glTF tower, three times, each at its own point of the animation.
    auto model = ModelScene::load_file(model_path);
    // On failure the nodes added so far stay in the viewport, and the camera has not been placed
    // yet.
    if (!model) return false;
    for (int i = 0; i < 3; ++i) {
        Node3D* tower = model->instantiate();
        root->add_child(tower);
        tower->set_position(QVector3D(-6.0f + 6.0f * float(i), 0, -7.0f));
        // The cast gives null when there is no such player, and the tower then simply stands
        // still. The animation name must match the one in the model file.
        if (auto* player = qobject_cast<AnimationPlayer*>(tower->find("AnimationPlayer"))) {
            player->set_looping("work", true);
            player->play("work");
            // Starts at 0, 1.3 and 2.6 seconds. With the demo model's 90 degrees per second, the
            // heads begin at 0, 117 and 234 degrees.
            player->seek(float(i) * 1.3f);
        }
    }
    update(0);
    return true;
}

void DemoScene::update(double seconds) {
    // The position depends on `seconds` alone, with nothing accumulated, so moments can be asked
    // for in any order. A full circle takes about 42 seconds; at 0 the camera is near (-8.5, 7.7,
    // 12.4).
    const float yaw = float(seconds) * 0.15f - 0.6f;
    const QVector3D target(0, 1.2f, 0);
    _camera->set_position(target + QVector3D(std::sin(yaw) * 15.0f, 6.5f, std::cos(yaw) * 15.0f));
    _camera->look_at(target);
}
