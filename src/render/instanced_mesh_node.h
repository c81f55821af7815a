#pragma once
// A node that draws many copies of one mesh in one draw call per surface. Each copy has a
// transform and, when switched on before the count is set, a colour (multiplied into COLOR) and
// four custom floats (INSTANCE_CUSTOM). Only the first `visible_instance_count` copies draw (all
// of them at -1).
//
// The copies live in one float buffer, copy after copy: the 3 x 4 transform by rows (12 floats),
// then the colour (4) and the custom data (4) when used; `set_buffer` replaces it whole. The
// buffer goes to the GPU once per change. See Node3D for ownership and threads.
#include "geometry_node.h"
#include "instance_buffer.h"

#include <QVector4D>

class InstancedMeshNode : public GeometryNode {
    Q_OBJECT
public:
    explicit InstancedMeshNode(Node3D* parent = nullptr) : GeometryNode(parent) {}

    MeshPtr mesh() const { return _mesh; }
    void set_mesh(MeshPtr mesh);
    bool use_colors() const { return _use_colors; }
    void set_use_colors(bool on);
    bool use_custom_data() const { return _use_custom; }
    void set_use_custom_data(bool on);
    // Floats per copy: 12, 16 or 20.
    int stride() const { return _instances.stride(); }

    int instance_count() const { return _instances.count(); }
    // Resets every copy: identity transform, white, zero custom data.
    void set_instance_count(int count);
    int visible_instance_count() const { return _visible_count; }
    void set_visible_instance_count(int count);
    // The copies that draw.
    int drawn_count() const;

    void set_instance_transform(int index, const QMatrix4x4& transform);
    QMatrix4x4 instance_transform(int index) const;
    void set_instance_color(int index, const QVector4D& rgba);
    QVector4D instance_color(int index) const;
    void set_instance_custom(int index, const QVector4D& data);
    QVector4D instance_custom(int index) const;
    // count x stride floats; other sizes are refused (false).
    bool set_buffer(const std::vector<float>& data);
    const std::vector<float>& buffer() const { return _instances.data(); }

    // The box around the drawn copies, in the node's frame.
    Aabb local_bounds() const override;
    DrawSource draw_source() override;
    MaterialPtr surface_material(int surface) const override;

protected:
    Node3D* make_copy() const override { return new InstancedMeshNode(); }
    void copy_to(Node3D* copy) const override;

private:
    void changed(bool moved);

    MeshPtr _mesh;
    bool _use_colors = false, _use_custom = false;
    int _visible_count = -1;
    InstanceBuffer _instances;
    mutable bool _bounds_dirty = true;
    mutable Aabb _bounds;
};
