#pragma once
// A node that shows a mesh. Each surface draws with, in this order of precedence, the node's
// material override, the node's override for that surface, or the mesh's own material. See
// Node3D for ownership and threads.
#include "geometry_node.h"
#include "mesh.h"

class MeshNode : public GeometryNode {
    Q_OBJECT
public:
    explicit MeshNode(Node3D* parent = nullptr) : GeometryNode(parent) {}
    MeshNode(MeshPtr mesh, Node3D* parent) : GeometryNode(parent) { set_mesh(std::move(mesh)); }

    MeshPtr mesh() const { return _mesh; }
    void set_mesh(MeshPtr mesh);
    MaterialPtr surface_override_material(int surface) const;
    void set_surface_override_material(int surface, MaterialPtr material);
    void clear_surface_override_materials() { _overrides.clear(); }
    // The material a surface draws with.
    MaterialPtr surface_material(int surface) const override;

    Aabb local_bounds() const override { return _mesh ? _mesh->bounds() : Aabb(); }
    DrawSource draw_source() override { return {_mesh.get(), nullptr, 0, world_transform()}; }

protected:
    Node3D* make_copy() const override { return new MeshNode(); }
    void copy_to(Node3D* copy) const override;

private:
    MeshPtr _mesh;
    std::vector<MaterialPtr> _overrides;
};
