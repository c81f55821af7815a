#pragma once
// The battle's effects node ("Effekte"): draws the effects layer's three pools (camera-facing
// sprites, beams and debris shards, one instanced draw call each, fixed bounds so they are
// never culled) and its ten shield bubbles. The world drives the layer through `fx()` in the
// per-step protocol (begin_frame, glows, beams and spawns, update_shields, end_frame); `end_frame`
// here also hands the buffers to the pools.
//
// A Node3D owned by its parent (the battle world); it owns its pools, meshes and materials.
// Main thread only.
#include "battle_fx.h"

#include "mesh.h"
#include "node_3d.h"
#include "shader_material.h"

#include <array>

class InstancedMeshNode;
class MeshNode;

namespace Battle {

class BattleFxNode : public Node3D {
    Q_OBJECT
public:
    // `shard_material` is the single-surface material the shards are drawn with.
    explicit BattleFxNode(MaterialPtr shard_material, Node3D* parent = nullptr);

    BattleFx& fx() { return _fx; }
    void clear();
    void reseed(int value) { _fx.reseed(value); }
    void begin_frame(double dt, const QVector3D& cam_pos) { _fx.begin_frame(dt, cam_pos); }
    void update_shields(double dt, const std::function<Xform(int)>& center);
    void end_frame();

    InstancedMeshNode* sprites() const { return _sprites; }
    InstancedMeshNode* beams() const { return _beams; }
    InstancedMeshNode* shards() const { return _shards; }
    MeshNode* shield(int i) const { return _shield_nodes[std::size_t(i)]; }

private:
    void _sync_shields();

    BattleFx _fx;
    InstancedMeshNode* _sprites = nullptr;
    InstancedMeshNode* _beams = nullptr;
    InstancedMeshNode* _shards = nullptr;
    std::array<MeshNode*, BattleFx::SHIELDS> _shield_nodes{};
    std::array<ShaderMaterialPtr, BattleFx::SHIELDS> _shield_mats;
};

// The shard mesh: six corners, eight triangles, each drawn in both windings with its own flat
// normal.
MeshPtr shard_mesh(MaterialPtr material);

} // namespace Battle
