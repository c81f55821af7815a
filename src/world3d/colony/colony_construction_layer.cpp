#include "colony_construction_layer.h"

#include "colony_world.h"
#include "colony_world_sites.h"

#include "animation_player.h"
#include "asset_materials.h"
#include "mesh_node.h"
#include "model_life.h"

#include <algorithm>

namespace {

void dress_ghost(Node3D* node, const MaterialPtr& material) {
    if (auto* mesh = qobject_cast<MeshNode*>(node)) {
        mesh->set_material_override(material);
        mesh->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    }
    if (auto* player = qobject_cast<AnimationPlayer*>(node)) player->stop();
    for (Node3D* child : node->child_nodes()) dress_ghost(child, material);
}

} // namespace

ColonyConstructionLayer::ColonyConstructionLayer(const ColonyWorld* world, Node3D* parent)
    : Node3D(parent), _world(world) {
    setObjectName("Bau");
    _sites = make_colony_sites(world, [this](const QString& key, bool ghost) { return _model(key, ghost); });
}

std::optional<std::vector<colony_hull::MeshSample>> ColonyConstructionLayer::_model(const QString& key, bool ghost) {
    if (!ghost) return colony_mesh_samples(_world->slot_record(key).content);
    Node3D* model = _make_ghost(key);
    if (!model) return std::nullopt;
    return colony_mesh_samples(model);
}

Node3D* ColonyConstructionLayer::_make_ghost(const QString& key) {
    if (Node3D* held = _ghosts.value(key)) return held;
    const ModelScenePtr scene = AssetMaterials::model_scene(key, true);
    if (!scene) return nullptr;
    const ColonySlotRecord slot = _world->slot_record(key);
    if (!slot.root) return nullptr;
    Node3D*& site = _nodes[key];
    if (!site) {
        site = new Node3D(this);
        site->setObjectName("Baustelle_" + key);
    }
    Node3D* model = scene->instantiate();
    site->add_child(model);
    AssetMaterials::apply(model);
    const Aabb box = ModelLife::_bounds(model);
    if (!box.has_size()) {
        delete model;
        return nullptr;
    }
    const float s = float(slot.size) / std::max(box.size().x(), box.size().z());
    const QVector3D centre = slot.root->world_position();
    model->set_scale(QVector3D(s, s, s));
    model->set_position(centre + QVector3D(-box.center().x() * s, -box.position().y() * s + GHOST_LIFT, -box.center().z() * s));
    ShaderMaterialPtr material = ShaderMaterial::load(AssetMaterials::HOLOGRAM_SHADER_PATH);
    if (material) {
        material->set_param("strength", 0.35f);
        dress_ghost(model, material);
    }
    _ghosts.insert(key, model);
    _ghost_materials.insert(key, material);
    return model;
}

void ColonyConstructionLayer::set_jobs(const ColonyJobs& jobs, const QHash<QString, int>& levels) {
    _sites->set_jobs(jobs, levels);
    _sync();
}

void ColonyConstructionLayer::advance(double seconds) {
    _sites->advance(seconds);
    _sync();
}

void ColonyConstructionLayer::frame(double dt) {
    _sites->hold_at = hold_at;
    _sites->frame(dt);
    _sync();
}

void ColonyConstructionLayer::_sync() {
    QHash<QString, const ColonySites::Site*> current;
    for (const ColonySites::Site& s : _sites->sites()) current.insert(s.key, &s);
    for (auto it = _ghosts.begin(); it != _ghosts.end();) {
        const ColonySites::Site* site = current.value(it.key());
        if (site && site->ghost) {
            if (const ShaderMaterialPtr& m = _ghost_materials.value(it.key())) m->set_param("strength", float(site->ghost_strength));
            ++it;
            continue;
        }
        delete it.value();
        _ghost_materials.remove(it.key());
        it = _ghosts.erase(it);
    }
    for (auto it = _nodes.begin(); it != _nodes.end();) {
        if (current.contains(it.key())) {
            ++it;
            continue;
        }
        delete it.value();
        it = _nodes.erase(it);
    }
}
