/*
 * Handles layer bits, the culling box and copying for drawn nodes; subclasses supply the mesh
 * placement through `draw_source`.
 */
#include "geometry_node.h"

void GeometryNode::set_layer_enabled(int layer_number, bool on) {
    // Also keeps the shift below within the 32 bits of the mask.
    if (layer_number < 1 || layer_number > 32) return;
    const quint32 bit = 1u << (layer_number - 1);
    _layers = on ? (_layers | bit) : (_layers & ~bit);
}

Aabb GeometryNode::cull_bounds() {
    const Aabb local = _custom_bounds ? *_custom_bounds : local_bounds();
    Aabb world = local.transformed(draw_source().transform);
    // Growing after the transform keeps the margin in world units, whatever the node's scale.
    return _cull_margin > 0 ? world.grown(_cull_margin) : world;
}

MaterialPtr GeometryNode::surface_material(int) const {
    return _material_override;
}

void GeometryNode::copy_to(Node3D* copy) const {
    Node3D::copy_to(copy);
    auto* g = static_cast<GeometryNode*>(copy);
    g->_layers = _layers;
    g->_cast_shadow = _cast_shadow;
    g->_material_override = _material_override;
    g->_cull_margin = _cull_margin;
    g->_light_limit = _light_limit;
    g->_custom_bounds = _custom_bounds;
}
