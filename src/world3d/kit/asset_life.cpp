// The model kit's lights and moving parts, read from node names.
#include "asset_materials.h"

#include "geometry_node.h"
#include "point_light.h"
#include "text_hash.h"

#include <QtMath>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {
constexpr float LIGHT_ATTENUATION = 1.3f;
constexpr float LIGHT_SPECULAR = 0.4f;
constexpr int PHASE_STEPS = 628;
constexpr float DEFAULT_SWING_DEGREES = 90.0f;
constexpr float MIN_SLIDE = 0.05f;
constexpr float SWING_SETTLE = 0.85f;

// Layers count from 1 and bits from 0, so layer 3 would give 1 << 2 = 4.
quint32 model_layer_mask() {
    return 1u << (AssetMaterials::MODEL_LAYER - 1);
}

// The length of the first column is the scale along x, whatever the rotation; it stands for the
// whole scale only if that is uniform.
float x_scale(const QMatrix4x4& m) {
    return m.column(0).toVector3D().length();
}

float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The number after the last "__" of a name, if any.
std::optional<float> suffix_number(const QString& name) {
    const int at = name.lastIndexOf("__");
    if (at < 0) return std::nullopt;
    bool ok = false;
    const float v = name.mid(at + 2).toFloat(&ok);
    return ok ? std::optional<float>(v) : std::nullopt;
}

// The remainder runs from 0 to 627, giving a phase from 0 to 6.27, just under a full turn in
// radians. The same name gives the same phase.
float phase_of(const QString& name) {
    return float(text_hash(name) % PHASE_STEPS) / 100.0f;
}

const GlowDefinition* glow_named(const QString& name) {
    for (const auto& [n, glow] : AssetMaterials::GLOWS)
        if (n == name) return &glow;
    return nullptr;
}
} // namespace

// Reads lights from names of the form light_word_range_energy, with both numbers in tenths. At a
// model scale of 2, "light_warm_25_12" gets range 2.5 * 2 = 5 and energy 1.2. Names with an
// unknown colour or a bad number are skipped, and further parts are ignored.
int AssetMaterials::add_lights(Node3D* model) {
    if (!model) return 0;
    const float s = x_scale(model->is_inside_tree() ? model->world_transform() : model->transform());
    // Marked nodes are collected first, because adding lights during the visit would change the
    // tree being walked.
    std::vector<Node3D*> marked;
    model->visit([&](Node3D* n) {
        if (auto* g = qobject_cast<GeometryNode*>(n)) g->set_layer_enabled(MODEL_LAYER, true);
        if (n->name().startsWith("light_")) marked.push_back(n);
    });
    int added = 0;
    for (Node3D* n : marked) {
        const QStringList parts = n->name().split('_');
        if (parts.size() < 4) continue;
        QString word = parts[1];
        // "warmdim" takes the colour of "glow_warm"; the brightness comes from the name's own
        // number.
        if (word.endsWith("dim")) word.chop(3);
        const GlowDefinition* glow = glow_named("glow_" + word);
        bool range_ok = false, energy_ok = false;
        const float range = parts[2].toFloat(&range_ok) / 10.0f * s;
        const float energy = parts[3].toFloat(&energy_ok) / 10.0f;
        if (!glow || !range_ok || !energy_ok) continue;
        auto* light = new PointLight(n);
        light->set_name("model_light");
        light->set_color(glow->color);
        light->set_range(range);
        light->set_energy(energy);
        light->set_attenuation(LIGHT_ATTENUATION);
        light->set_shadow_enabled(false);
        light->set_specular(LIGHT_SPECULAR);
        // Matches the layer switched on above, so the lights reach only geometry on the model
        // layer.
        light->set_cull_mask(model_layer_mask());
        ++added;
    }
    return added;
}

// Collects the moving nodes by name prefix and records the pose each swing or slide starts from.
// Call it while the model is at rest, since animate() builds on that pose.
std::vector<AssetMaterials::Mover> AssetMaterials::movers(Node3D* model) {
    std::vector<Mover> out;
    if (!model) return out;
    model->visit(
        [&](Node3D* n) {
            const QString name = n->name();
            Mover m;
            m.node = n;
            if (name.startsWith("spin_")) {
                m.kind = Mover::Kind::Turning;
                m.speed = SPIN_SPEED;
            } else if (name.startsWith("turn_") && (name.contains("turret") || name.contains("turm"))) {
                // This test must come before the plain "turn_" one, which would otherwise make
                // turrets spin all the way round.
                m.kind = Mover::Kind::Swinging;
                m.swing = qDegreesToRadians(TURRET_SWING_DEGREES);
                m.basis = n->rotation();
                m.t = phase_of(name);
            } else if (name.startsWith("turn_")) {
                m.kind = Mover::Kind::Turning;
                m.speed = TURN_SPEED;
            } else if (name.startsWith("swing_")) {
                m.kind = Mover::Kind::Swinging;
                // The number is the whole swing, so half goes to each side: "__120" gives 60
                // degrees either way, and no number gives 45.
                m.swing = qDegreesToRadians(suffix_number(name).value_or(DEFAULT_SWING_DEGREES) / 2.0f);
                m.basis = n->rotation();
                m.t = phase_of(name);
            } else if (name.startsWith("slide_")) {
                m.kind = Mover::Kind::Sliding;
                const auto travel = suffix_number(name);
                // The number is in hundredths: "__40" travels 0.4, while "__2" is raised to 0.05.
                // The minimum keeps the travel above zero, as fmod() in animate() needs.
                m.slide = travel ? std::max(*travel / 100.0f, MIN_SLIDE) : 1.0f;
                m.base = n->position();
                m.axis = n->rotation().rotatedVector(QVector3D(0, 1, 0)).normalized();
            } else {
                return;
            }
            out.push_back(m);
        },
        false);
    return out;
}

void AssetMaterials::animate(std::vector<Mover>& movers, double delta) {
    const float d = float(delta);
    for (Mover& m : movers) {
        if (!m.node) continue;
        switch (m.kind) {
        case Mover::Kind::Swinging: {
            m.t += SWING_RATE * d;
            float w = std::sin(m.t);
            // Flattens the ends of the swing: from 0.85 of the sine's height the part rests at
            // full swing, and at 0.425 it is halfway. copysign() restores the side.
            w = std::copysign(smoothstep(0.0f, SWING_SETTLE, std::abs(w)), w);
            // Set from the stored basis each time, so rounding errors do not add up.
            m.node->set_rotation(m.basis *
                                 QQuaternion::fromAxisAndAngle(QVector3D(0, 1, 0), qRadiansToDegrees(w * m.swing)));
            break;
        }
        case Mover::Kind::Sliding:
            // Sliding runs one way and jumps back: with a travel of 0.4, 0.39 plus a step of 0.02
            // becomes 0.01.
            m.t = std::fmod(m.t + SLIDE_RATE * d, m.slide);
            // fmod() keeps the sign of its input, so a negative step is moved back into the range.
            if (m.t < 0) m.t += m.slide;
            m.node->set_position(m.base + m.axis * m.t);
            break;
        case Mover::Kind::Turning:
            m.node->rotate_object_local(QVector3D(0, 1, 0), d * m.speed);
            break;
        }
    }
}
