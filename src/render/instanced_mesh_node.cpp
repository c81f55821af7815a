/*
 * Keeps a float buffer of copies and a cached box in step with each other. Writes to the copies
 * end in changed(), which marks the buffer as touched and, when a copy may have moved, the box as
 * stale; local_bounds() then recomputes it when next asked. Switching colours or custom data lays
 * the buffer out anew and wipes the copies, so set those first, then the count, then the copies.
 */
#include "instanced_mesh_node.h"

void InstancedMeshNode::set_mesh(MeshPtr mesh) {
    _mesh = std::move(mesh);
    _bounds_dirty = true;
}

void InstancedMeshNode::set_use_colors(bool on) {
    _use_colors = on;
    // Runs even when the flag keeps its value, so a repeated call resets the copies too.
    set_instance_count(instance_count());
}

void InstancedMeshNode::set_use_custom_data(bool on) {
    _use_custom = on;
    set_instance_count(instance_count());
}

void InstancedMeshNode::set_instance_count(int count) {
    _instances.reset(count, _use_colors, _use_custom);
    changed(true);
}

void InstancedMeshNode::set_visible_instance_count(int count) {
    if (_visible_count == count) return;
    _visible_count = count;
    // The buffer itself is untouched; only the box depends on how many copies draw.
    _bounds_dirty = true;
}

// With 10 copies, a visible count of -1 gives 10, 4 gives 4 and 25 gives 10.
int InstancedMeshNode::drawn_count() const {
    return _visible_count < 0 ? instance_count() : std::min(_visible_count, instance_count());
}

void InstancedMeshNode::set_instance_transform(int index, const QMatrix4x4& m) {
    if (index < 0 || index >= instance_count()) return;
    // At a stride of 16, copy 2 starts at float 32 and its translation lands in floats 35, 39 and
    // 43. The matrix's fourth row is not stored.
    float* p = &_instances.data()[size_t(index) * size_t(stride())];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p[row * 4 + col] = m(row, col);
    changed(true);
}

QMatrix4x4 InstancedMeshNode::instance_transform(int index) const {
    // Starts as identity, which supplies the 0 0 0 1 row the buffer lacks and is also the answer
    // for a bad index.
    QMatrix4x4 m;
    if (index < 0 || index >= instance_count()) return m;
    const float* p = &_instances.data()[size_t(index) * size_t(stride())];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            m(row, col) = p[row * 4 + col];
    return m;
}

void InstancedMeshNode::set_instance_color(int index, const QVector4D& c) {
    if (!_use_colors || index < 0 || index >= instance_count()) return;
    float* p = &_instances.data()[size_t(index) * size_t(stride()) + 12];
    p[0] = c.x(), p[1] = c.y(), p[2] = c.z(), p[3] = c.w();
    // A colour moves nothing, so the box stays valid.
    changed(false);
}

QVector4D InstancedMeshNode::instance_color(int index) const {
    if (!_use_colors || index < 0 || index >= instance_count()) return QVector4D(1, 1, 1, 1);
    const float* p = &_instances.data()[size_t(index) * size_t(stride()) + 12];
    return QVector4D(p[0], p[1], p[2], p[3]);
}

void InstancedMeshNode::set_instance_custom(int index, const QVector4D& c) {
    if (!_use_custom || index < 0 || index >= instance_count()) return;
    // Custom data follows the colour if there is one: for copy 1 it starts at 20 + 12 + 4 = 36
    // with colours and at 16 + 12 = 28 without.
    float* p = &_instances.data()[size_t(index) * size_t(stride()) + 12 + (_use_colors ? 4 : 0)];
    p[0] = c.x(), p[1] = c.y(), p[2] = c.z(), p[3] = c.w();
    changed(false);
}

QVector4D InstancedMeshNode::instance_custom(int index) const {
    if (!_use_custom || index < 0 || index >= instance_count()) return QVector4D();
    const float* p = &_instances.data()[size_t(index) * size_t(stride()) + 12 + (_use_colors ? 4 : 0)];
    return QVector4D(p[0], p[1], p[2], p[3]);
}

bool InstancedMeshNode::set_buffer(const std::vector<float>& data) {
    if (data.size() != _instances.data().size()) return false;
    _instances.data() = data;
    changed(true);
    return true;
}

Aabb InstancedMeshNode::local_bounds() const {
    if (_bounds_dirty) {
        _bounds = _mesh ? _instances.bounds_of(_mesh->bounds(), drawn_count()) : Aabb();
        _bounds_dirty = false;
    }
    return _bounds;
}

GeometryNode::DrawSource InstancedMeshNode::draw_source() {
    DrawSource s;
    s.mesh = _mesh.get();
    s.instances = &_instances;
    s.instance_count = drawn_count();
    s.transform = world_transform();
    return s;
}

MaterialPtr InstancedMeshNode::surface_material(int surface) const {
    if (auto m = material_override()) return m;
    return _mesh && surface < _mesh->surface_count() ? _mesh->surface_material(surface) : nullptr;
}

void InstancedMeshNode::changed(bool moved) {
    _instances.touch();
    if (moved) _bounds_dirty = true;
}

void InstancedMeshNode::copy_to(Node3D* copy) const {
    GeometryNode::copy_to(copy);
    auto* m = static_cast<InstancedMeshNode*>(copy);
    m->_mesh = _mesh;
    m->_use_colors = _use_colors;
    m->_use_custom = _use_custom;
    m->_visible_count = _visible_count;
    // Gives the copy the same count and stride first, so that the floats assigned next fit its
    // layout.
    m->_instances.reset(instance_count(), _use_colors, _use_custom);
    m->_instances.data() = _instances.data();
    m->changed(true);
}
