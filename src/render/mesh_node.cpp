/*
 * Stores a node's mesh and its per-surface overrides, and picks the material each surface draws
 * with.
 */
#include "mesh_node.h"

void MeshNode::set_mesh(MeshPtr mesh) {
    _mesh = std::move(mesh);
}

MaterialPtr MeshNode::surface_override_material(int surface) const {
    return surface >= 0 && surface < int(_overrides.size()) ? _overrides[size_t(surface)] : nullptr;
}

void MeshNode::set_surface_override_material(int surface, MaterialPtr material) {
    if (surface < 0) return;
    // Surfaces skipped over get null, which surface_material reads as no override.
    if (surface >= int(_overrides.size())) _overrides.resize(size_t(surface) + 1);
    _overrides[size_t(surface)] = std::move(material);
}

MaterialPtr MeshNode::surface_material(int surface) const {
    if (auto m = material_override()) return m;
    if (auto m = surface_override_material(surface)) return m;
    return _mesh && surface < _mesh->surface_count() ? _mesh->surface_material(surface) : nullptr;
}

void MeshNode::copy_to(Node3D* copy) const {
    GeometryNode::copy_to(copy);
    // Holds because duplicate() passes a node from make_copy, here a MeshNode; mesh and materials
    // stay shared.
    auto* m = static_cast<MeshNode*>(copy);
    m->_mesh = _mesh;
    m->_overrides = _overrides;
}
