#pragma once
// The scene nodes of one construction crew, read from its site record after every step: the
// crane with its wheels, hook and the stack of parts beside it, the drones with their sparks and
// glow, the parts from hook to hull, and the weld light. Everything hangs under one node of its
// own under the layer, freed with this object. Main thread.
#include "colony_crane_model.h"
#include "colony_drone_look.h"
#include "colony_sites.h"

#include "material.h"
#include "mesh.h"
#include "model_scene.h"

#include <QHash>
#include <array>

class MeshNode;
class Node3D;
class PointLight;

class ColonyCrewNodes {
public:
    // What every crew is made of, shared by all of them.
    struct Kit {
        ModelScenePtr crane; // none: no site gets a crane
        ModelScenePtr drone; // none: no site gets drones
        std::array<MeshPtr, 3> part_meshes;       // beam, plate, block
        std::array<MaterialPtr, 3> part_surfaces; // likewise
        MeshPtr spark_mesh; // the sparks' camera-facing soft dots, added to what lies behind
        MaterialPtr spark_material;
        MeshPtr glow_mesh; // the weld glow: a bigger blue soft dot, facing the camera
        MaterialPtr glow_material;
        // The kit's own crew models.
        static Kit load();
        // A kit of these models; a crane model without a hook counts as none (one console line
        // names `crane_file`).
        static Kit make(ModelScenePtr crane, ModelScenePtr drone, const QString& crane_file);
    };

    ColonyCrewNodes(Node3D* layer, const QString& key, const Kit& kit, ColonyCrane::HeightAt height_at);
    ~ColonyCrewNodes();
    ColonyCrewNodes(const ColonyCrewNodes&) = delete;
    ColonyCrewNodes& operator=(const ColonyCrewNodes&) = delete;

    // Gives a new crane its node and wheels and sets it at the start of its route.
    void attach_crane(ColonyCrane::Crane& crane);
    // Sets the crane node from the crane and reads its hook's world position.
    QVector3D hook(const ColonyCrane::Crane& crane);
    // Drones, parts and the stack from the site after a step.
    void sync(const ColonySites::Site& site);
    // The per-frame pass: rotors, glow flicker, the weld light and the warning light at `now`.
    void cosmetics(const ColonySites::Site& site, int quality, double frame_dt, double now);

    Node3D* root() const { return _root; }
    const ColonyCrewModels::CraneRig& crane_rig() const { return _crane; }
    const std::vector<ColonyDroneLook::Look>& drones() const { return _drones; }
    PointLight* light() const { return _light; }
    Node3D* stack() const { return _stack; }
    MeshNode* part_node(const ColonyDrones::Part* part) const { return _parts.value(part); }

private:
    MeshNode* _part_mesh(int kind, Node3D* parent) const;
    void _make_stack(const ColonyCrane::Crane& crane);
    void _sync_parts(const ColonyDrones::Crew& crew);

    const Kit& _kit;
    ColonyCrane::HeightAt _height_at;
    Node3D* _root = nullptr;
    ColonyCrewModels::CraneRig _crane;
    Node3D* _stack = nullptr;
    std::vector<ColonyDroneLook::Look> _drones;
    QHash<const ColonyDrones::Part*, MeshNode*> _parts;
    PointLight* _light = nullptr;
};
