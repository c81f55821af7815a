#pragma once
// The ship model of the galaxy world (fleet routes on the map and fleets in a system): a small
// flat-shaded hull, nose along -z, tinted by the fleet colour, with an engine glow behind it.
// The node belongs to `parent`. Main thread.
#include "mesh.h"
#include "shader_material.h"

#include <QVector3D>
#include <functional>

class Node3D;

// Shared by every ship of a world: the hull and glow meshes, and the maker of a glow material.
struct ShipParts {
    MeshPtr hull, quad;
    std::function<ShaderMaterialPtr()> glow;
    static ShipParts make(std::function<ShaderMaterialPtr()> glow);
};

Node3D* make_ship(const QVector3D& color, Node3D* parent, const ShipParts& parts);
