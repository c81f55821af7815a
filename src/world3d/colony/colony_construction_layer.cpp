/*
 * Keeps the scene nodes of the construction sites in step with ColonySites: set_jobs, advance and
 * frame each move the sites first and then call _sync, which removes nodes that lost their site
 * and creates or updates the rest. Holograms are built on request instead, when ColonySites asks
 * for mesh samples through the callback handed over in the constructor. Ghosts and site nodes are
 * keyed by slot key, crews by site id and pulses by pulse id.
 */
#include "colony_construction_layer.h"

#include "colony_world.h"
#include "colony_world_sites.h"

#include "animation_player.h"
#include "asset_materials.h"
#include "console.h"
#include "mesh_node.h"
#include "model_life.h"
#include "point_light.h"
#include "primitives.h"
#include "texture.h"

#include <QImage>

#include <algorithm>

namespace {

// Walks the whole subtree and gives all its meshes the same material object, so a single set_param
// in _sync changes the strength of the entire ghost.
void dress_ghost(Node3D* node, const MaterialPtr& material) {
    if (auto* mesh = qobject_cast<MeshNode*>(node)) {
        mesh->set_material_override(material);
        mesh->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    }
    if (auto* player = qobject_cast<AnimationPlayer*>(node)) player->stop();
    for (Node3D* child : node->child_nodes()) dress_ghost(child, material);
}

// White, opaque at the top rim, 0.42 at 12 % of the way down, clear at the bottom rim.
TexturePtr curtain() {
    QImage image(4, 64, QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y) {
        const double v = y / double(image.height() - 1);
        // Both ramps meet at 0.42, so no edge shows: row 7 (v = 0.111) gives 0.463 and row 8 (v =
        // 0.127) gives 0.417.
        const double a = v < 0.12 ? 1.0 - (1.0 - 0.42) * v / 0.12 : 0.42 * (1.0 - (v - 0.12) / 0.88);
        for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, y, QColor::fromRgbF(1, 1, 1, float(a)));
    }
    return Texture::from_image(image);
}

} // namespace

ColonyConstructionLayer::ColonyConstructionLayer(const ColonyWorld* world, Node3D* parent)
    : ColonyConstructionLayer(world, parent, ColonyCrewNodes::Kit::load()) {}

ColonyConstructionLayer::ColonyConstructionLayer(const ColonyWorld* world, Node3D* parent, ColonyCrewNodes::Kit kit)
    : Node3D(parent), _world(world), _kit(std::move(kit)) {
    setObjectName("Bau");
    // _crews() reads _kit, which the initialiser list has filled by now. The callbacks capture
    // this layer, which owns _sites.
    _sites = make_colony_sites(world, [this](const QString& key, bool ghost) { return _model(key, ghost); }, _crews());
    _sites->set_quality(world->quality());
    _ring_mesh = Primitives::cylinder(1.0f, 1.0f, 1.0f, 32, 1, false, false);
    // Serves as a template: _sync_pulses copies it for each pulse, because the fade is written
    // into the albedo alpha and pulses fade independently.
    _pulse_material = StandardMaterial::create();
    _pulse_material->set_unshaded(true);
    _pulse_material->set_transparency(StandardMaterial::Transparency::Alpha);
    _pulse_material->set_blend_mode(StandardMaterial::BlendMode::Add);
    _pulse_material->set_double_sided(true);
    _pulse_material->set_albedo(QVector4D(1.0f, 0.82f, 0.42f, 1.0f));
    _pulse_material->set_albedo_texture(curtain());
}

ColonySites::Crews ColonyConstructionLayer::_crews() {
    ColonySites::Crews crews;
    crews.cranes = bool(_kit.crane);
    crews.drones = bool(_kit.drone);
    // This callback and the next dereference site.crane, so they may be called only for a site
    // that has one.
    crews.hook_at = [this](const ColonySites::Site& s) { return _crew_of(s).hook(*s.crane); };
    crews.crane_made = [this](ColonySites::Site& s) { _crew_of(s).attach_crane(*s.crane); };
    crews.height_at = [world = _world](QVector2D p) { return world->height_at(p); };
    if (_kit.drone) {
        // The instance lives only for this block, long enough to read the two offsets from it.
        const std::unique_ptr<Node3D> drone(_kit.drone->instantiate());
        crews.tool_offset = ColonyCrewModels::tool_offset(drone.get());
        crews.load_offset = ColonyCrewModels::load_offset(drone.get());
    }
    // The world reads its options when it starts, after this layer is made: asked at each jump.
    crews.trace = [world = _world](const QString& line) {
        if (world->options().bau_spur) console_line(line);
    };
    return crews;
}

// Creates the crew nodes on first request, so callers need no check. _sync drops an entry once its
// id is in neither the running nor the leaving sites.
ColonyCrewNodes& ColonyConstructionLayer::_crew_of(const ColonySites::Site& site) {
    std::unique_ptr<ColonyCrewNodes>& nodes = _crew_nodes[site.id];
    if (!nodes)
        nodes = std::make_unique<ColonyCrewNodes>(this, site.key, _kit,
                                                  [world = _world](QVector2D p) { return world->height_at(p); });
    return *nodes;
}

ColonyCrewNodes* ColonyConstructionLayer::crew_nodes(int site_id) const {
    const auto it = _crew_nodes.find(site_id);
    return it == _crew_nodes.end() ? nullptr : it->second.get();
}

// Without ghost it samples the building standing on the slot; with ghost it builds or reuses the
// hologram, and gives nullopt when none can be made.
std::optional<std::vector<colony_hull::MeshSample>> ColonyConstructionLayer::_model(const QString& key, bool ghost) {
    if (!ghost) return colony_mesh_samples(_world->slot_record(key).content);
    Node3D* model = _make_ghost(key);
    if (!model) return std::nullopt;
    return colony_mesh_samples(model);
}

// Returns the held ghost or builds one. Null means no model scene, a slot without a root or a
// model without size; a failure is not remembered, so the next call tries again.
Node3D* ColonyConstructionLayer::_make_ghost(const QString& key) {
    if (Node3D* held = _ghosts.value(key)) return held;
    const ModelScenePtr scene = AssetMaterials::model_scene(key, true);
    if (!scene) return nullptr;
    const ColonySlotRecord slot = _world->slot_record(key);
    if (!slot.root) return nullptr;
    // A reference into the hash, so nothing may be inserted into _nodes while it is in use. If the
    // model turns out unusable, the site node stays until _sync finds no site for the key.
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
    // The longer ground side decides: a box 6 wide and 4 deep on a slot of size 12 gets s = 2 and
    // covers 12 by 8.
    const float s = float(slot.size) / std::max(box.size().x(), box.size().z());
    const QVector3D centre = slot.root->world_position();
    model->set_scale(QVector3D(s, s, s));
    // Puts the box's ground centre on the slot root and its underside GHOST_LIFT above it. A world
    // position is used as a local one, which holds only while the parents carry no transform.
    model->set_position(centre + QVector3D(-box.center().x() * s, -box.position().y() * s + GHOST_LIFT, -box.center().z() * s));
    // If the shader does not load, the model keeps its own materials and a null is stored, which
    // is why _sync tests the material before writing to it. The 0.35 lasts until _sync writes the
    // site's own strength.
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
    // Copied before every step, since hold_at is a public field that may be changed between
    // frames.
    _sites->hold_at = hold_at;
    _sites->frame(dt);
    // Crews take over the new site state before cosmetics runs on them. _now adds up frame time
    // only; advance does not move it.
    _sync();
    _now += dt;
    for (const auto* list : {&_sites->sites(), &_sites->leaving()})
        for (const ColonySites::Site& s : *list) _crew_of(s).cosmetics(s, _world->quality(), dt, _now);
}

// Ghosts are removed before site nodes because a ghost is a child of its site node: deleting the
// parent first would leave a dangling pointer in _ghosts.
void ColonyConstructionLayer::_sync() {
    QHash<QString, const ColonySites::Site*> current;
    for (const ColonySites::Site& s : _sites->sites()) current.insert(s.key, &s);
    for (auto it = _ghosts.begin(); it != _ghosts.end();) {
        const ColonySites::Site* site = current.value(it.key());
        // A site that no longer wants a ghost loses the hologram here but keeps its site node.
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
    // Leaving sites count as well, so a crew keeps its nodes until its site has gone from both
    // lists.
    QSet<int> crewed;
    for (const auto* list : {&_sites->sites(), &_sites->leaving()})
        for (const ColonySites::Site& s : *list) {
            crewed.insert(s.id);
            _crew_of(s).sync(s);
        }
    std::erase_if(_crew_nodes, [&crewed](const auto& entry) { return !crewed.contains(entry.first); });
    _sync_pulses();
}

void ColonyConstructionLayer::_sync_pulses() {
    QSet<int> live;
    for (const ColonySites::Pulse& p : _sites->pulses()) {
        live.insert(p.id);
        PulseNodes& n = _pulse_nodes[p.id];
        if (!n.ring) {
            n.ring = new MeshNode(_ring_mesh, this);
            n.ring->setObjectName("Fertig_Puls");
            n.ring->set_cast_shadow(GeometryNode::ShadowCasting::Off);
            n.material = std::make_shared<StandardMaterial>(*_pulse_material);
            n.ring->set_material_override(n.material);
            // Decided once, when the pulse appears: a later change of quality neither adds nor
            // removes the light of a running pulse.
            if (_world->quality() >= 1) {
                n.light = new PointLight(this);
                n.light->set_color(QVector3D(1.0f, 0.85f, 0.55f));
                n.light->set_shadow_enabled(false);
                n.light->set_range(float(1.1 * p.size));
                n.light->set_attenuation(1.2f);
                n.light->set_cull_mask(1u << (AssetMaterials::MODEL_LAYER - 1));
                n.light->set_position(p.centre + QVector3D(0, float(0.6 * p.top), 0));
            }
        }
        const ColonySites::PulseLook look = ColonySites::pulse_look(p);
        n.ring->set_position(look.ring_at);
        // A pulse of size 12 gets a radius of 6.72 before ring_scale is applied.
        n.ring->set_scale(QVector3D(float(0.56 * p.size), 1, float(0.56 * p.size)) * look.ring_scale);
        // The same fade drives the ring's alpha and the light's energy, so both die out together.
        n.material->set_albedo(QVector4D(2.2f, 1.6f, 0.75f, float(0.75 * look.fade)));
        if (n.light) n.light->set_energy(float(3.0 * look.fade));
    }
    for (auto it = _pulse_nodes.begin(); it != _pulse_nodes.end();) {
        if (live.contains(it.key())) {
            ++it;
            continue;
        }
        delete it->ring;
        // Null for a pulse made below quality 1; deleting null does nothing.
        delete it->light;
        it = _pulse_nodes.erase(it);
    }
}
