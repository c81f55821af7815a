/*
 * Links the construction sites to a live world without giving them access to its nodes. Mesh
 * samples come from a depth-first walk that records a node before its children, and slot facts
 * come from a callback that turns a slot record into plain values.
 */
#include "colony_world_sites.h"

#include "colony_layout.h"
#include "colony_world.h"

#include "mesh_node.h"

namespace {

void collect(const Node3D* node, std::vector<colony_hull::MeshSample>& out) {
    if (const auto* m = qobject_cast<const MeshNode*>(node); m && m->mesh()) {
        colony_hull::MeshSample s;
        s.name = m->name();
        s.transform = m->is_inside_tree() ? m->world_transform() : QMatrix4x4();
        for (int i = 0; i < m->mesh()->surface_count(); ++i) s.surfaces.push_back(m->mesh()->arrays(i).positions);
        out.push_back(std::move(s));
    }
    for (const Node3D* child : node->child_nodes()) collect(child, out);
}

} // namespace

std::vector<colony_hull::MeshSample> colony_mesh_samples(const Node3D* root) {
    std::vector<colony_hull::MeshSample> out;
    if (root) collect(root, out);
    return out;
}

std::unique_ptr<ColonySites> make_colony_sites(const ColonyWorld* world, ColonySites::Model model_meshes,
                                               ColonySites::Crews crews) {
    // The callback keeps the bare world pointer and reads the record at each call, so state
    // changes show up at once and the world must outlive its use. A key without a root yields
    // default facts.
    const auto facts = [world](const QString& key) {
        ColonySlotFacts f;
        const ColonySlotRecord r = world->slot_record(key);
        if (!r.root) return f;
        f.index = Colony::slot_index(key);
        f.centre = r.root->world_position();
        f.size = r.size;
        f.top = r.top;
        f.state = r.state;
        return f;
    };
    return std::make_unique<ColonySites>(facts, std::move(model_meshes), std::move(crews));
}
