#pragma once
// The colony world's construction layer: the sites of its running jobs (ColonySites) with what
// they show in the scene. A site on a slot whose building does not stand yet gets a hologram of
// the building's far model, fitted to the slot, lifted 0.32 above it and growing more solid as
// the job runs; its meshes are the site's hull. Each site's nodes hang under "Baustelle_<key>".
// Crewed sites get a crane and drones from the kit's crew models (ColonyCrewNodes); without a
// model there are none of that kind. A completed level sends a golden ring up over its slot (with a light from quality 1).
// A Node3D child of the world it reads; owned by it. Main thread.
#include "colony_crew_nodes.h"
#include "colony_sites.h"

#include "mesh.h"
#include "node_3d.h"
#include "shader_material.h"
#include "standard_material.h"

#include <QHash>
#include <memory>
#include <unordered_map>

class ColonyWorld;
class MeshNode;
class PointLight;

class ColonyConstructionLayer : public Node3D, public ColonyConstructionPart {
    Q_OBJECT
public:
    static constexpr float GHOST_LIFT = 0.32f;

    explicit ColonyConstructionLayer(const ColonyWorld* world, Node3D* parent = nullptr);
    // With the crews made of `kit` instead of the kit's own crew models.
    ColonyConstructionLayer(const ColonyWorld* world, Node3D* parent, ColonyCrewNodes::Kit kit);

    void set_jobs(const ColonyJobs& jobs, const QHash<QString, int>& levels) override;
    void advance(double seconds) override;
    double clock() const override { return _sites->clock(); }
    void frame(double dt) override;
    void set_quality(int level) override { _sites->set_quality(level); }
    QString debug_text() const override { return _sites->debug_text(); }
    QVector3D debug_focus() const override { return _sites->debug_focus(); }

    const ColonySites& sites() const { return *_sites; }
    Node3D* site_node(const QString& key) const { return _nodes.value(key); }
    Node3D* ghost(const QString& key) const { return _ghosts.value(key); }
    ShaderMaterialPtr ghost_material(const QString& key) const { return _ghost_materials.value(key); }

    struct PulseNodes {
        MeshNode* ring = nullptr;
        std::shared_ptr<StandardMaterial> material;
        PointLight* light = nullptr; // none below quality 1
    };
    const QHash<int, PulseNodes>& pulse_nodes() const { return _pulse_nodes; }
    // The nodes of the crew of the site with this id, none without one.
    ColonyCrewNodes* crew_nodes(int site_id) const;

private:
    std::optional<std::vector<colony_hull::MeshSample>> _model(const QString& key, bool ghost);
    Node3D* _make_ghost(const QString& key);
    void _sync();
    void _sync_pulses();
    ColonySites::Crews _crews();
    ColonyCrewNodes& _crew_of(const ColonySites::Site& site);

    const ColonyWorld* _world;
    ColonyCrewNodes::Kit _kit;
    std::unique_ptr<ColonySites> _sites;
    std::unordered_map<int, std::unique_ptr<ColonyCrewNodes>> _crew_nodes;
    double _now = 0.0; // frame time for the warning lights
    QHash<QString, Node3D*> _nodes;
    QHash<QString, Node3D*> _ghosts;
    QHash<QString, ShaderMaterialPtr> _ghost_materials;
    QHash<int, PulseNodes> _pulse_nodes;
    MeshPtr _ring_mesh;
    std::shared_ptr<StandardMaterial> _pulse_material;
};
