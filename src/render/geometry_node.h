#pragma once
// Base of the nodes that draw: render layers (a bit mask; cameras and lights pick layers by
// mask), shadow casting, a material that overrides every surface, an extra culling margin for
// shaders that move vertices, and an optional fixed box that replaces the computed one for
// culling. See Node3D for ownership and threads.
#include "material.h"
#include "mesh.h"
#include "node_3d.h"

#include <optional>

class InstanceBuffer;

class GeometryNode : public Node3D {
    Q_OBJECT
public:
    enum class ShadowCasting { On, Off, ShadowsOnly };
    // Renderer side: what the node draws now. `transform` places the mesh (and the copies).
    struct DrawSource {
        Mesh* mesh = nullptr;
        InstanceBuffer* instances = nullptr;
        int instance_count = 0;
        QMatrix4x4 transform;
    };

    explicit GeometryNode(Node3D* parent = nullptr) : Node3D(parent) {}

    quint32 layers() const { return _layers; }
    void set_layers(quint32 mask) { _layers = mask; }
    // Layer numbers count from 1: layer n is bit value 1 << (n - 1).
    void set_layer_enabled(int layer_number, bool on);
    bool layer_enabled(int layer_number) const { return _layers & (1u << (layer_number - 1)); }

    ShadowCasting cast_shadow() const { return _cast_shadow; }
    void set_cast_shadow(ShadowCasting mode) { _cast_shadow = mode; }
    MaterialPtr material_override() const { return _material_override; }
    void set_material_override(MaterialPtr material) { _material_override = std::move(material); }
    float extra_cull_margin() const { return _cull_margin; }
    void set_extra_cull_margin(float margin) { _cull_margin = margin; }
    std::optional<Aabb> custom_bounds() const { return _custom_bounds; }
    void set_custom_bounds(std::optional<Aabb> box) { _custom_bounds = box; }

    // Most point lights that reach this node and light it (the nearest ones); 8 by default, at
    // most DrawItem::MAX_LIGHTS. Large receivers such as a terrain take more.
    int light_limit() const { return _light_limit; }
    void set_light_limit(int count) { _light_limit = count; }

    // The box used for culling, in world space: custom or computed, grown by the margin.
    Aabb cull_bounds();

    // The material of one surface: the override, else the mesh's own.
    virtual MaterialPtr surface_material(int surface) const;
    virtual DrawSource draw_source() { return {}; }

protected:
    void copy_to(Node3D* copy) const override;

private:
    quint32 _layers = 1;
    ShadowCasting _cast_shadow = ShadowCasting::On;
    MaterialPtr _material_override;
    float _cull_margin = 0;
    int _light_limit = 8;
    std::optional<Aabb> _custom_bounds;
};
