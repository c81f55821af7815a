#pragma once
// What one frame of a viewport draws: every surface of every visible geometry node that the
// camera sees or that casts a shadow, with its material, level of detail and the lights that
// reach it, and the lights of the frame. Made by `collect` from the tree, used by the scene
// renderer, rebuilt every frame. Main thread only.
#include "frustum.h"
#include "material.h"

#include <QMatrix4x4>
#include <QSize>
#include <array>
#include <vector>

class Node3D;
class GeometryNode;
class Mesh;
class InstanceBuffer;
class DirectionalLight;
class PointLight;
class ShaderProgram;

struct ViewSetup {
    QMatrix4x4 view, projection, camera_world;
    QVector3D position, forward;
    quint32 cull_mask = 0xFFFFFFFFu;
    QSize size;
    bool orthographic = false;
    float ortho_height = 1;  // orthographic: world height of the view
    float tan_half_fov = 1;  // perspective: tangent of half the vertical field of view
    float lod_threshold = 1; // largest allowed level-of-detail error, in pixels
};

struct DrawItem {
    // Most point lights one object can take (GeometryNode::light_limit picks up to this).
    static constexpr int MAX_LIGHTS = 16;
    GeometryNode* node = nullptr;
    Mesh* mesh = nullptr;
    int surface = 0;
    int lod = 0; // 0 full, n the n-th reduced list
    Material* material = nullptr;
    MaterialState state;
    InstanceBuffer* instances = nullptr;
    int instance_count = 0;
    QMatrix4x4 transform;
    Aabb bounds;         // the node's culling box in world space
    float depth = 0;     // of the bounds' centre along the view
    float far_depth = 0; // of the bounds' farthest corner along the view
    int priority = 0;
    bool visible = false;
    bool caster = false;
    int dir_mask = 0;
    int point_count = 0;
    std::array<int, MAX_LIGHTS> points{};
    ShaderProgram* program = nullptr;
};

class RenderList {
public:
    static constexpr int MAX_DIRECTIONAL = 4;
    static constexpr int MAX_POINTS = 64;

    void collect(Node3D* root, const ViewSetup& view, bool shadows_wanted);

    std::vector<DrawItem> items;
    std::vector<int> opaque, transparent, prepass, casters;
    std::vector<DirectionalLight*> directional; // the shadow caster first, when there is one
    std::vector<PointLight*> points;
    DirectionalLight* shadow_light = nullptr;
    // The lowest dot(point, light direction) over all casters.
    float caster_reach = 0;
    int node_count = 0;
    int object_count = 0;

private:
    void walk(Node3D* node, bool visible);
    void add_geometry(GeometryNode* node, const ViewSetup& view, const Frustum& frustum);
    void pick_lights(const Aabb& box, quint32 layers, int limit, const QVector3D& eye, DrawItem& item) const;
    bool shades_anything_seen(const Aabb& caster, const Frustum& frustum, const Aabb& receivers) const;

    std::vector<GeometryNode*> _geometry;
};
