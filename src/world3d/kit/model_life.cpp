/*
 * Animates a model: lights, moving parts, a looping animation, particle effects at `fx_` markers,
 * and a bay at `mount_ship` where a ship is built, held and launched over and over. attach hangs a
 * ModelLife node below the model, and _start collects the parts once that node is in a tree. From
 * then on process drives movers, effect rhythm and bay while active, and only the `turn_` movers
 * while idle. _go_idle brings player, effects and bay back to a fixed starting state, so that
 * activity resumes from a full pause.
 */
#include "model_life.h"

#include "animation_player.h"
#include "kit_random.h"
#include "mesh_node.h"
#include "particle_emitter.h"
#include "particle_quads.h"
#include "point_light.h"
#include "shader_material.h"
#include "standard_material.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace {
// Equals the default of `clip_y` in the clip shader: a cut this high leaves the whole ship
// visible.
constexpr float NOT_CUT = 100000.0f;
constexpr double HOLOGRAM_STRENGTH = 0.5;
constexpr float LIFT = 0.55f;
constexpr int SOFT_DOT_SIZE = 48;

// Layers count from 1 and mask bits from 0, so layer 2 gives the mask value 2.
quint32 model_layer_mask() {
    return 1u << (AssetMaterials::MODEL_LAYER - 1);
}

// Eases from 0 at e0 to 1 at e1 and holds those values outside; e0 and e1 must differ. Halfway, as
// at 0.925 between 0.85 and 1.0, it gives 0.5.
double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double random_in(double lo, double hi) {
    return kit_random().u(lo, hi);
}

// The particles' two looks: additive glow (sparks, arcs) and soft alpha (steam, smoke), shared.
MaterialPtr particle_material(bool additive) {
    // One material per look, made on first use and shared by all emitters of that look, so a
    // change to it shows on each of them.
    static StandardMaterialPtr made[2];
    StandardMaterialPtr& m = made[additive ? 1 : 0];
    if (!m) {
        m = particle_quads(ModelLife::_soft_dot(), additive);
        m->set_fog(false);
    }
    return m;
}

struct EmitterLook {
    int amount;
    float life, spread, speed_min, speed_max;
    QVector3D gravity;
    float quad, scale_min, scale_max, grow_from, grow_to;
    QVector4D from, to;
    bool additive, at_start;
};

// By Emitter::Kind: sparks, arc, steam, smoke.
// clang-format off
const EmitterLook LOOKS[] = {
    {18, 0.45f,  70, 2.0f, 5.0f, {0, -12, 0},          0.09f, 1.0f, 1.0f, 1.0f, 1.0f,
     {3.0f, 2.2f, 1.2f, 1.0f},    {2.0f, 0.6f, 0.1f, 0.0f},    true,  false},
    {26, 0.25f, 180, 2.0f, 5.0f, {0, 0, 0},            0.09f, 1.0f, 1.0f, 1.0f, 1.0f,
     {1.6f, 2.4f, 3.2f, 1.0f},    {0.4f, 0.8f, 2.4f, 0.0f},    true,  false},
    {22, 2.0f,   12, 1.6f, 2.6f, {0.25f, 0.3f, 0},     1.5f,  0.5f, 1.0f, 0.4f, 1.9f,
     {0.85f, 0.9f, 1.0f, 0.34f},  {0.85f, 0.9f, 1.0f, 0.0f},   false, true},
    {20, 4.0f,   10, 0.6f, 1.1f, {0.18f, 0.1f, 0.05f}, 1.6f,  1.0f, 1.0f, 0.4f, 2.4f,
     {0.32f, 0.34f, 0.4f, 0.34f}, {0.25f, 0.27f, 0.32f, 0.0f}, false, true},
};
// clang-format on

const EmitterLook& look_of(ModelLife::Emitter::Kind kind) {
    // The enum value is the index, so a new kind needs its row in LOOKS at the same position.
    return LOOKS[int(kind)];
}

ModelLife::Emitter::Kind kind_of(const QString& marker) {
    // Takes the word between the first and second underscore: `fx_steam_2` gives `steam`. Any word
    // not listed becomes smoke.
    const QString word = marker.section('_', 1, 1);
    if (word == "sparks") return ModelLife::Emitter::Kind::Sparks;
    if (word == "arc") return ModelLife::Emitter::Kind::Arc;
    if (word == "steam") return ModelLife::Emitter::Kind::Steam;
    return ModelLife::Emitter::Kind::Smoke;
}

// Arcs follow a random timer. Sparks do so only in a model without an animation player; otherwise
// _rhythm ties them to the marker's movement.
bool blinks(const ModelLife::Emitter& e, bool has_player) {
    return e.kind == ModelLife::Emitter::Kind::Arc ||
           (e.kind == ModelLife::Emitter::Kind::Sparks && !has_player);
}

// Detaches the node from its parent before deleting it and clears the caller's pointer. A pointer
// that is already null is left alone.
void remove_node(QPointer<Node3D>& node) {
    if (!node) return;
    if (Node3D* parent = node->parent_node()) parent->remove_child(node);
    delete node.data();
    node = nullptr;
}
} // namespace

ModelLife* ModelLife::attach(Node3D* target) {
    if (!target) return nullptr;
    auto* life = new ModelLife(target);
    target->add_child(life);
    // Starting needs the tree, as _add_emitter reads world positions. Outside a tree the start
    // waits for the first entry, and _started keeps later entries from repeating it.
    if (life->is_inside_tree())
        life->_start();
    else
        connect(life, &Node3D::entered_tree, life, [life] {
            if (!life->_started) life->_start();
        });
    return life;
}

ModelLife::ModelLife(Node3D* target) : _model(target) {
    set_name("model_life");
    set_wants_process(true);
}

void ModelLife::_start() {
    _started = true;
    if (!_model) return;
    AssetMaterials::add_lights(_model);
    _movers = AssetMaterials::movers(_model);
    // The name is tested as well as the kind, so a turning part with another prefix stands still
    // while idle. These are copies of the records, separate from those in _movers.
    for (const AssetMaterials::Mover& m : _movers)
        if (m.kind == AssetMaterials::Mover::Kind::Turning && m.node && m.node->name().startsWith("turn_"))
            _idle_movers.push_back(m);
    _model->visit([this](Node3D* n) {
        if (!_player)
            if (auto* p = qobject_cast<AnimationPlayer*>(n)) _player = p;
    });
    if (_player) {
        for (const QString& name : _player->animation_names())
            _player->set_looping(name, true);
        if (!_player->animation_names().isEmpty()) _player->play(_player->animation_names().first());
    }
    // Collected before any emitter is added: _add_emitter creates nodes whose own names begin with
    // `fx_`, and a walk still under way could take them for markers.
    std::vector<Node3D*> markers;
    _model->visit([&](Node3D* n) {
        if (n->name().startsWith("fx_")) markers.push_back(n);
    });
    for (Node3D* marker : markers)
        _add_emitter(marker);
    _bay = _model->find("mount_ship");
    // A set_active call before the start only stores the flag, so the idle state is put into
    // effect here.
    if (!_active) _go_idle();
}

void ModelLife::_add_emitter(Node3D* marker) {
    Emitter e;
    e.kind = kind_of(marker->name());
    const EmitterLook& look = look_of(e.kind);
    auto* p = new ParticleEmitter(marker);
    p->set_name("fx_particles");
    p->set_amount(look.amount);
    p->set_lifetime(look.life);
    p->set_direction(QVector3D(0, 1, 0));
    p->set_spread(look.spread);
    p->set_velocity(look.speed_min, look.speed_max);
    p->set_gravity(look.gravity);
    p->set_quad_size(QVector2D(look.quad, look.quad));
    p->set_scale_range(look.scale_min, look.scale_max);
    p->set_scale_curve(look.grow_from, look.grow_to);
    p->set_color_ramp(look.from, look.to);
    p->set_material_override(particle_material(look.additive));
    p->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    // Seeds come from the kit's generator, so reseeding it makes the particles repeatable as well.
    p->set_seed(kit_random().u32());
    // Only steam and smoke can emit from the start; sparks and arcs wait for _rhythm to switch
    // them.
    p->set_emitting(look.at_start && _active);
    e.node = p;
    // Steam and smoke get no flash, and _rhythm uses the missing flash to leave them alone.
    if (e.kind == Emitter::Kind::Sparks || e.kind == Emitter::Kind::Arc) {
        auto* flash = new PointLight(marker);
        flash->set_name("fx_flash");
        flash->set_color(QVector3D(0.75f, 0.88f, 1.0f));
        flash->set_range(3.2f);
        flash->set_energy(0);
        flash->set_shadow_enabled(false);
        flash->set_cull_mask(model_layer_mask());
        e.flash = flash;
        // A random first wait keeps several effects from firing in step.
        e.t = random_in(0, 2);
        // Without this starting position the first speed measured in _rhythm would be a jump from
        // the origin.
        e.last = marker->world_position();
    }
    _emitters.push_back(e);
}

void ModelLife::set_active(bool on) {
    if (on == _active) return;
    _active = on;
    if (!_started) return;
    if (!on) {
        _go_idle();
        return;
    }
    if (_player) _player->play();
    // Steam and smoke are switched on here because nothing else does it after an idle spell;
    // sparks and arcs are set by _rhythm on each active frame.
    for (Emitter& e : _emitters)
        if (e.node && (e.kind == Emitter::Kind::Steam || e.kind == Emitter::Kind::Smoke))
            e.node->set_emitting(true);
}

void ModelLife::_go_idle() {
    if (_player) _player->stop();
    for (Emitter& e : _emitters) {
        if (e.node) e.node->set_emitting(false);
        if (e.flash) e.flash->set_energy(0);
        e.on = false;
    }
    _clear_ship();
    _phase = BayPhase::Pause;
    _clock = 0;
}

// While hidden, nothing advances, so timers and bay phases continue where they stopped.
void ModelLife::process(double delta) {
    if (!_started || !_model || !is_visible_in_tree()) return;
    if (!_active) {
        AssetMaterials::animate(_idle_movers, delta);
        return;
    }
    AssetMaterials::animate(_movers, delta);
    _rhythm(delta);
    if (_bay) _bay_step(delta);
}

void ModelLife::_rhythm(double dt) {
    const bool has_player = _player != nullptr;
    const bool animating = _player && _player->is_playing();
    for (Emitter& e : _emitters) {
        if (!e.node || !e.flash) continue;
        bool emit_now = false;
        if (blinks(e, has_player)) {
            e.t -= dt;
            if (e.t <= 0) {
                // Toggles with random lengths: 0.7 to 1.6 seconds on, then 0.5 to 2.2 seconds off.
                e.on = !e.on;
                e.t = e.on ? random_in(0.7, 1.6) : random_in(0.5, 2.2);
            }
            emit_now = e.on;
        } else {
            const QVector3D here = e.node->world_position();
            // The lower limit on the time step avoids a division by zero.
            const double moved = (here - e.last).length() / std::max(dt, 0.001);
            e.last = here;
            // Moves a quarter of the way to the measured speed per frame, which smooths out jerks.
            // From 0 with a steady 0.4 it goes to 0.1, then 0.175.
            e.speed += 0.25 * (moved - e.speed);
            // Sparks appear only while the marker moves slowly: at rest, or at 0.75 units per
            // second and above, there are none.
            const bool at_work = animating && e.speed > 0.02 && e.speed < 0.75;
            e.t -= dt;
            // Short breaks of 0.08 to 0.2 seconds interrupt the sparks, and the timer runs on even
            // when the marker is not at work.
            if (e.t <= 0) {
                e.gap = !e.gap;
                e.t = e.gap ? random_in(0.08, 0.2) : random_in(0.4, 1.1);
            }
            e.on = at_work && !e.gap;
            emit_now = e.on;
        }
        e.node->set_emitting(emit_now);
        // A new energy is drawn on each lit frame, which makes the flash flicker.
        e.flash->set_energy(emit_now ? float(random_in(1.2, 3.2)) : 0.0f);
    }
}

void ModelLife::_bay_step(double dt) {
    // bay_speed stretches the whole cycle, since both the phase clock and the launch motion use
    // this step.
    const double step = dt * bay_speed;
    _clock += step;
    switch (_phase) {
    case BayPhase::Pause:
        if (_clock >= PAUSE_SECONDS) {
            _clock = 0;
            // If no ship can be made the phase stays at Pause with the clock at zero, so the next
            // attempt comes after another full pause.
            if (_start_ship()) _phase = BayPhase::Build;
        }
        break;
    case BayPhase::Build: {
        const double p = std::clamp(_clock / BUILD_SECONDS, 0.0, 1.0);
        _set_build(p);
        if (p >= 1.0) {
            remove_node(_ghost);
            if (_player) _player->stop();
            _phase = BayPhase::Hold;
            _clock = 0;
        }
        break;
    }
    case BayPhase::Hold:
        if (_clock >= HOLD_SECONDS) {
            _phase = BayPhase::Launch;
            _clock = 0;
            _last_lift = 0;
        }
        break;
    case BayPhase::Launch: {
        // The ship is held by a guarded pointer and may have been deleted elsewhere; the cycle
        // then starts over.
        if (!_ship) {
            _phase = BayPhase::Pause;
            _clock = 0;
            break;
        }
        const double c = _clock;
        const float lift = float(smoothstep(0, 1.2, c) * LIFT);
        // The forward run begins at 0.9 seconds, before the lift ends at 1.2, so the two movements
        // blend.
        const float run = float(std::max(c - 0.9, 0.0));
        const float k = float(step * 12.0);
        // The lift is added as the difference from the previous frame, because the position
        // accumulates. The run grows with the square of time: one second into it the ship moves
        // 5.4 units per clock second along -z and rises 1.2, in the bay's frame.
        _ship->set_position(_ship->position() + QVector3D(0, lift - _last_lift, 0) +
                            QVector3D(0, run * run * 0.1f, -run * run * 0.45f) * k);
        _last_lift = lift;
        if (c >= LAUNCH_SECONDS) {
            _clear_ship();
            _phase = BayPhase::Pause;
            _clock = 0;
            if (_active && _player) _player->play();
        }
        break;
    }
    }
}

bool ModelLife::_start_ship() {
    if (ship_key.isEmpty() || !_bay) return false;
    const ModelScenePtr scene = AssetMaterials::model_scene(ship_key);
    if (!scene) return false;
    Node3D* ship = scene->instantiate();
    if (!ship) return false;
    // Dressed with its own clip materials, which _set_build then drives through _clip.
    _clip = AssetMaterials::apply_clipped(ship);
    const Aabb box = _bounds(ship);
    const QVector3D size = box.size();
    // Fits the larger of width and depth to BAY_SIZE; height is not limited. The 0.01 keeps an
    // empty model from causing a division by zero.
    const float s = float(BAY_SIZE) / std::max({size.x(), size.z(), 0.01f});
    const QVector3D c = box.center();
    // Centres the ship over the mount and puts its lowest point at the mount's height. With scale
    // 0.5 and a lowest point of -2, it is raised by 1.
    const QVector3D at(-c.x() * s, -box.position().y() * s, -c.z() * s);
    ship->set_scale(s);
    ship->set_position(at);
    _bay->add_child(ship);
    _ship = ship;
    ship->visit([](Node3D* n) {
        if (auto* g = qobject_cast<GeometryNode*>(n)) g->set_layer_enabled(AssetMaterials::MODEL_LAYER, true);
    });
    // The cut works in world height, so the bay's own vertical scale has to be included.
    _ship_height = size.y() * s * _bay->world_transform().column(1).toVector3D().length();
    if (!_hologram) _hologram = ShaderMaterial::load(AssetMaterials::HOLOGRAM_SHADER_PATH);
    // The ghost is optional: if the hologram material cannot be loaded, the ship is still built
    // without it.
    if (_hologram) {
        Node3D* ghost = scene->instantiate();
        ghost->set_name("ghost");
        ghost->set_scale(s);
        ghost->set_position(at);
        ghost->visit([this](Node3D* n) {
            if (auto* g = qobject_cast<GeometryNode*>(n)) {
                g->set_material_override(_hologram);
                g->set_cast_shadow(GeometryNode::ShadowCasting::Off);
            }
        });
        _bay->add_child(ghost);
        _ghost = ghost;
    }
    // Sets the first cut before the ship is drawn, so it does not appear whole for a moment.
    _set_build(0);
    return true;
}

void ModelLife::_set_build(double p) {
    const bool done = p >= 1.0;
    const float floor = _bay ? _bay->world_position().y() : 0.0f;
    // The cut climbs from 2 to 105 percent of the height, so it passes the top before the end. For
    // a ship 10 high on floor 0 it is 0.2 at the start and 5.35 halfway; at p = 1 it jumps away,
    // taking the glowing edge with it.
    const float cut = done ? NOT_CUT : floor + _ship_height * float(0.02 + 1.03 * p);
    for (const ShaderMaterialPtr& m : _clip)
        m->set_param("clip_y", cut);
    // The ghost holds its strength of 0.5 until p reaches 0.85, then fades to nothing at 1.
    if (_hologram)
        _hologram->set_param("strength", float(HOLOGRAM_STRENGTH * (1.0 - smoothstep(0.85, 1.0, p))));
}

void ModelLife::_clear_ship() {
    remove_node(_ship);
    remove_node(_ghost);
    _clip.clear();
}

// Joins the mesh boxes of the node and everything below it, in the frame that `transform` maps the
// node's parent to. The node's own transform is included; null or a tree without meshes gives an
// empty box.
Aabb ModelLife::_bounds(Node3D* node, const QMatrix4x4& transform) {
    if (!node) return {};
    const QMatrix4x4 frame = transform * node->transform();
    std::optional<Aabb> box;
    if (auto* mesh_node = qobject_cast<MeshNode*>(node); mesh_node && mesh_node->mesh())
        box = mesh_node->mesh()->bounds().transformed(frame);
    for (Node3D* child : node->child_nodes()) {
        const Aabb b = _bounds(child, frame);
        // An empty child box is left out, as merging it would stretch the result towards the
        // origin.
        if (!b.has_size()) continue;
        box = box ? box->merged(b) : b;
    }
    return box.value_or(Aabb());
}

TexturePtr ModelLife::_soft_dot() {
    static TexturePtr dot;
    if (!dot) {
        QImage image(SOFT_DOT_SIZE, SOFT_DOT_SIZE, QImage::Format_RGBA8888);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const double half = SOFT_DOT_SIZE / 2.0;
        QRadialGradient gradient(QPointF(half, half), half);
        gradient.setColorAt(0, QColor(255, 255, 255, 255));
        gradient.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(image.rect(), gradient);
        // Painting has to be finished before the image is read for the texture.
        painter.end();
        TextureOptions options;
        options.wrap = TextureWrap::Clamp;
        dot = Texture::from_image(image, options);
    }
    return dot;
}
