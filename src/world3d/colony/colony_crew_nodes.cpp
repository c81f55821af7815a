/*
 * Mirrors a site's plain crew record into scene nodes. A Kit loads the shared models, meshes and
 * materials; attach_crane adds a crane instance, and sync then creates what is new in the record,
 * updates what is there and deletes the nodes of parts that are gone. The record stays the source
 * of truth: apart from attach_crane, which fills in the crane's node, wheels and stack mark flag,
 * nothing here writes to it. cosmetics adds the per-frame effects on the nodes that sync has made.
 */
#include "colony_crew_nodes.h"

#include "colony_math.h"

#include "asset_materials.h"
#include "mesh_node.h"
#include "model_life.h"
#include "node_3d.h"
#include "particle_emitter.h"
#include "particle_quads.h"
#include "point_light.h"
#include "primitives.h"
#include "standard_material.h"

#include <QtMath>
#include <algorithm>
#include <memory>

namespace {

// Layers count from 1, bits from 0, so layer 1 would be bit 0. The weld light's cull mask uses the
// same bit, which is why crew meshes must carry it to be lit by it.
constexpr quint32 MODEL_LAYER_BIT = 1u << (AssetMaterials::MODEL_LAYER - 1);

// Every mesh of a crew model also on the model render layer; a drone's casts no shadow, the
// crane keeps its shadows.
void dress_crew_model(Node3D* model, bool shadows) {
    AssetMaterials::apply(model);
    model->visit([shadows](Node3D* n) {
        if (auto* g = qobject_cast<GeometryNode*>(n)) {
            g->set_layers(g->layers() | MODEL_LAYER_BIT);
            if (!shadows) g->set_cast_shadow(GeometryNode::ShadowCasting::Off);
        }
    });
}

MeshPtr part_box(QVector3D size) {
    SurfaceArrays arrays = Primitives::box_arrays(size);
    // Every vertex gets the same colour, so the colour array is as long as the positions.
    arrays.colors.assign(arrays.positions.size(), QVector4D(1.0f, 0.15f, 0.5f, 1.0f));
    auto mesh = std::make_shared<Mesh>();
    mesh->add_surface(std::move(arrays));
    return mesh;
}

void set_xform(Node3D* node, const ColonyDrones::Xform& xf) {
    node->set_position(xf.pos);
    node->set_rotation(xf.rot);
    node->set_scale(xf.scale);
}

// `kind` indexes the kit's part meshes, `at` is the piece's middle in the stack's own space,
// `turn` is a yaw in radians.
struct StackPiece {
    int kind;
    QVector3D at;
    float turn;
};
constexpr StackPiece STACK[] = {
    {1, {0.0f, 0.05f, 0.0f}, 0.0f},  {1, {0.05f, 0.15f, 0.02f}, 0.06f}, {0, {-0.2f, 0.32f, 0.0f}, 0.0f},
    {0, {0.14f, 0.32f, 0.0f}, 0.04f}, {2, {1.2f, 0.31f, 0.3f}, 0.3f},    {0, {-1.0f, 0.12f, 0.1f}, 0.1f},
};

} // namespace

ColonyCrewNodes::Kit ColonyCrewNodes::Kit::load() {
    return make(AssetMaterials::model_scene(QStringLiteral("build_crane")),
                AssetMaterials::model_scene(QStringLiteral("build_drone")), QStringLiteral("world3d/models/build_crane.glb"));
}

ColonyCrewNodes::Kit ColonyCrewNodes::Kit::make(ModelScenePtr crane, ModelScenePtr drone, const QString& crane_file) {
    Kit kit;
    kit.crane = std::move(crane);
    if (kit.crane) {
        // A throwaway instance is searched for the hook mark and freed at the end of the block.
        // With the scene set to null, attach_crane returns at once.
        std::unique_ptr<Node3D> probe(kit.crane->instantiate());
        if (!ColonyCrewModels::crane_model_usable(probe.get(), crane_file)) kit.crane = nullptr;
    }
    kit.drone = std::move(drone);
    // The order is that of Part::kind, and part_surfaces must keep the same one.
    kit.part_meshes = {part_box({0.24f, 0.24f, 1.7f}), part_box({1.25f, 0.9f, 0.09f}), part_box({0.62f, 0.5f, 0.62f})};
    kit.part_surfaces = {AssetMaterials::get_material(QStringLiteral("steel_light")),
                         AssetMaterials::get_material(QStringLiteral("hazard")),
                         AssetMaterials::get_material(QStringLiteral("steel_mid"))};
    const TexturePtr dot = ModelLife::_soft_dot();
    kit.spark_mesh = Primitives::quad({0.11f, 0.11f});
    kit.spark_material = particle_quads(dot, true);
    kit.glow_mesh = Primitives::quad({0.62f, 0.62f});
    auto glow = StandardMaterial::create();
    glow->set_billboard(StandardMaterial::Billboard::Enabled);
    glow->set_unshaded(true);
    glow->set_transparency(StandardMaterial::Transparency::Alpha);
    glow->set_blend_mode(StandardMaterial::BlendMode::Add);
    glow->set_albedo(QVector4D(2.2f, 2.9f, 4.2f, 1.0f));
    glow->set_albedo_texture(dot);
    kit.glow_material = glow;
    return kit;
}

// The kit is held by reference and must outlive this object.
ColonyCrewNodes::ColonyCrewNodes(Node3D* layer, const QString& key, const Kit& kit, ColonyCrane::HeightAt height_at)
    : _kit(kit), _height_at(std::move(height_at)) {
    _root = new Node3D(layer);
    _root->setObjectName("Mannschaft_" + key);
    _light = new PointLight(_root);
    _light->set_color(QVector3D(0.72f, 0.86f, 1.0f));
    _light->set_range(5.5f);
    _light->set_attenuation(1.4f);
    _light->set_energy(0.0f);
    _light->set_shadow_enabled(false);
    _light->set_cull_mask(MODEL_LAYER_BIT);
    _light->set_visible(false);
}

ColonyCrewNodes::~ColonyCrewNodes() {
    delete _root;
}

// `kind` must be 0, 1 or 2; it goes into both arrays without a check.
MeshNode* ColonyCrewNodes::_part_mesh(int kind, Node3D* parent) const {
    auto* node = new MeshNode(_kit.part_meshes[size_t(kind)], parent);
    node->set_material_override(_kit.part_surfaces[size_t(kind)]);
    node->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    node->set_layers(node->layers() | MODEL_LAYER_BIT);
    return node;
}

void ColonyCrewNodes::attach_crane(ColonyCrane::Crane& crane) {
    if (!_kit.crane) return;
    Node3D* model = _kit.crane->instantiate();
    model->setObjectName("Kran");
    _root->add_child(model);
    dress_crew_model(model, true);
    _crane = ColonyCrewModels::rig_crane(model);
    // Tells the plain crane logic whether it may lay a stack, which it cannot see from the model
    // itself.
    crane.has_stack_mark = _crane.stack_mark != nullptr;
    crane.vehicle.node = model;
    crane.vehicle.wheels = _crane.wheels;
    ColonyRoutes::place(crane.vehicle, crane.route, crane.vehicle.s, 6.0, 0.0, _height_at);
    ColonyCrewModels::show(_crane, crane);
}

QVector3D ColonyCrewNodes::hook(const ColonyCrane::Crane& crane) {
    if (!_crane.node) return {};
    // The hook's world position depends on the crane's size, heading and pose, so these are set
    // before it is read.
    ColonyCrewModels::show(_crane, crane);
    return _crane.hook->world_position();
}

void ColonyCrewNodes::_make_stack(const ColonyCrane::Crane& crane) {
    const QVector3D mark = _crane.stack_mark->world_position();
    _stack = new Node3D(_root);
    _stack->setObjectName("Stapel");
    // The height comes from the ground, not from the mark. World coordinates go in as a local
    // position, so the layer and the root must carry no transform of their own.
    _stack->set_position(QVector3D(mark.x(), float(_height_at(QVector2D(mark.x(), mark.z()))), mark.z()));
    _stack->set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, float(qRadiansToDegrees(crane.vehicle.heading + 0.12))));
    for (const StackPiece& piece : STACK) {
        MeshNode* node = _part_mesh(piece.kind, _stack);
        node->set_position(piece.at);
        // Plates lie flat.
        const QQuaternion flat = piece.kind == 1 ? QQuaternion::fromAxisAndAngle(1, 0, 0, -90.0f) : QQuaternion();
        // The plate is pitched flat first and then turned about the vertical; the other order
        // would tip it sideways.
        node->set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, qRadiansToDegrees(piece.turn)) * flat);
    }
}

void ColonyCrewNodes::sync(const ColonySites::Site& site) {
    if (site.crane && _crane.node) {
        const ColonyCrane::Crane& crane = *site.crane;
        ColonyCrewModels::show(_crane, crane);
        // Made once, and after show, because the place is read from the posed crane's stack mark.
        if (crane.stack && !_stack && _crane.stack_mark) _make_stack(crane);
        if (_stack) {
            const double g = crane.stack.value_or(0.0);
            _stack->set_visible(g > 0.0);
            // The floor keeps the scale above zero: a growth of 0.05 eases to about 0.007 and is
            // shown as 0.01.
            _stack->set_scale(float(std::max(Colony::smoothstep(0.0, 1.0, g), 0.01)));
        }
    }
    const ColonyDrones::Crew& crew = site.crew;
    // Looks are added in the order of the crew's drones and stay when a drone is gone, so the same
    // index serves both lists. Without a drone model the list stays empty.
    while (_kit.drone && _drones.size() < crew.drones.size()) {
        ColonyDroneLook::Look look;
        look.node = _kit.drone->instantiate();
        look.node->setObjectName(QStringLiteral("Drohne_%1").arg(_drones.size()));
        _root->add_child(look.node);
        dress_crew_model(look.node, false);
        look.rig = ColonyCrewModels::rig_drone(look.node);
        // Turns the recorded amount back into the quality it came from: 12 gives 1, 7 gives 0.
        look.sparks = ColonyDroneLook::make_sparks(look.rig.tool, crew.drones[_drones.size()].sparks_amount >= 12 ? 1 : 0);
        look.sparks->set_mesh(_kit.spark_mesh);
        look.sparks->set_material_override(_kit.spark_material);
        auto* glow = new MeshNode(_kit.glow_mesh, look.rig.tool);
        glow->set_material_override(_kit.glow_material);
        glow->set_cast_shadow(GeometryNode::ShadowCasting::Off);
        glow->set_visible(false);
        look.glow = glow;
        _drones.push_back(look);
    }
    for (size_t d = 0; d < _drones.size() && d < crew.drones.size(); ++d) ColonyDroneLook::show(_drones[d], crew.drones[d]);
    _sync_parts(crew);
}

void ColonyCrewNodes::_sync_parts(const ColonyDrones::Crew& crew) {
    QSet<const ColonyDrones::Part*> live;
    for (const auto& owned : crew.owned) {
        const ColonyDrones::Part* part = owned.get();
        live.insert(part);
        // A new key starts with a null node, which marks the part as not yet built.
        MeshNode*& node = _parts[part];
        if (!node) {
            node = _part_mesh(part->kind, _root);
        } else if (node->mesh() != _kit.part_meshes[size_t(part->kind)]) { // a freed part's address again
            node->set_mesh(_kit.part_meshes[size_t(part->kind)]);
            node->set_material_override(_kit.part_surfaces[size_t(part->kind)]);
        }
        set_xform(node, part->xf);
    }
    // The parts behind stale keys are already freed, so the key is compared as an address and
    // never followed.
    for (auto it = _parts.begin(); it != _parts.end();) {
        if (live.contains(it.key())) {
            ++it;
            continue;
        }
        delete it.value();
        it = _parts.erase(it);
    }
}

void ColonyCrewNodes::cosmetics(const ColonySites::Site& site, int quality, double frame_dt, double now) {
    ColonyDroneLook::cosmetics(_drones, site.crew, _light, quality, frame_dt);
    if (_crane.node) ColonyCrewModels::blink(_crane, now);
}
