/*
 * Assembles a ship from a hull and a glow quad. ShipParts::make() builds the two meshes once, and
 * make_ship() hangs them under a new node with materials of its own, so ships share geometry but
 * not colour. The glow maker must hold a callable.
 */
#include "galaxy_ship.h"

#include "galaxy_routes.h"

#include "mesh_node.h"
#include "primitives.h"
#include "standard_material.h"

ShipParts ShipParts::make(std::function<ShaderMaterialPtr()> glow) {
    ShipParts parts;
    parts.hull = std::make_shared<Mesh>();
    parts.hull->add_surface(galaxy_routes::hull_arrays());
    parts.quad = Primitives::quad(QVector2D(1, 1));
    parts.glow = std::move(glow);
    return parts;
}

Node3D* make_ship(const QVector3D& color, Node3D* parent, const ShipParts& parts) {
    auto* ship = new Node3D(parent);
    ship->set_name("Ship");
    auto hull_mat = std::make_shared<StandardMaterial>();
    hull_mat->set_unshaded(true);
    hull_mat->set_vertex_color_albedo(true);
    // Mixes 35% white into the fleet colour, so pure red becomes (1, 0.35, 0.35); the hull's grey
    // vertex shades then multiply it.
    hull_mat->set_albedo(color + (QVector3D(1, 1, 1) - color) * 0.35f);
    hull_mat->set_double_sided(true);
    auto* hull = new MeshNode(parts.hull, ship);
    hull->set_material_override(hull_mat);
    hull->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    auto glow_mat = parts.glow();
    glow_mat->set_param("color", color);
    glow_mat->set_param("strength", 1.3f);
    glow_mat->set_param("pulse", 1.0f);
    auto* engine = new MeshNode(parts.quad, ship);
    engine->set_material_override(glow_mat);
    engine->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    engine->set_scale(3.2f);
    // Sits at the stern, between the hull's notch at z 0.28 and its rear corners at 0.6.
    engine->set_position(QVector3D(0, 0, 0.5f));
    return ship;
}
