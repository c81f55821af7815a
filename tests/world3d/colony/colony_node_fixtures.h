#pragma once
// Stand-in model nodes for the colony's model tests.
#include "node_3d.h"

// A new child of `parent` named `name` at `pos`.
inline Node3D* child(Node3D* parent, const QString& name, QVector3D pos = {}) {
    auto* n = new Node3D(parent);
    n->set_name(name);
    n->set_position(pos);
    return n;
}
