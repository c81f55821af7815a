#pragma once
// The system mode's scene: the sun with corona, disc and light, the haze of an unrevealed system,
// one planet per drawn position on its orbit (look from its slot and its colony variant),
// orbit lines, rings, debris fields, and the fleets that fly in to dock. The world prepares it
// at the cut of a transition, stores every `set_system_slots` call here and steps it in system
// frames; the camera work stays with the world.
//
// A value owned by the galaxy world; its nodes hang under the world's "System" root and are
// freed (deferred) with each rebuild. Main thread.
#include "galaxy_ship.h"
#include "galaxy_system.h"

#include "shader_material.h"
#include "texture.h"

#include <QJsonArray>
#include <functional>
#include <map>

class InstancedMeshNode;
class MeshNode;
class Node3D;
class PointLight;

class GalaxySystemScene {
public:
    using MaterialMaker = std::function<ShaderMaterialPtr(const QString& shader, int priority)>;

    struct Call {
        int system = 0;
        QJsonArray slot_records;
        qint64 positions = 0;
        bool revealed = true;
        QJsonArray fleets;
    };
    struct Planet {
        galaxy_system::Body body;
        QJsonObject slot;
        Node3D* holder = nullptr;
        Node3D* spin = nullptr;
        Node3D* debris = nullptr;
        ShaderMaterialPtr mat, ring_mat;
        QVector3D world;
        double disp = 1;
    };
    struct ShownFleet {
        galaxy_system::Fleet fleet;
        Node3D* ship = nullptr;
        double rest = 0;
        QVector3D world;
    };

    void build(Node3D* parent, const MaterialMaker& make, TexturePtr noise_a, TexturePtr noise_b,
               const ShipParts* ships);
    Node3D* root() const { return _root; }

    void store(const Call& call) { _cache = call; }
    // The switch into this system: sun colour, cleared planets, the stored call built when it is
    // for this system.
    void prepare(int system, int galaxy);
    // Planets of the stored call; `grown` skips the pop-in.
    void build_planets(int galaxy, bool grown);
    void clear();
    // Back to the map: cleared, no system shown.
    void leave() { clear(), _system = 0; }

    // One system frame: orbits, pop-in, display scale, rings, fleets.
    void update(double dt, double distance, double now);

    int system() const { return _system; }
    int positions() const { return _positions; }
    bool revealed() const { return _revealed; }
    double grow() const { return _grow; }
    void set_grow(double g) { _grow = g; }
    const std::map<int, Planet>& planets() const { return _planets; }
    const std::vector<ShownFleet>& fleets() const { return _fleets; }
    float dim() const { return _revealed ? 1.0f : 0.7f; }
    bool haze_shown() const;
    int selected() const { return _selected; }
    // Sets the selection (no check) and refreshes the markers.
    void select(int position);
    int marker_count() const;

private:
    void _dim();
    void _refresh_markers();

    MaterialMaker _make;
    TexturePtr _noise_a;
    const ShipParts* _ships = nullptr;
    Node3D* _root = nullptr;
    Node3D* _planet_root = nullptr;
    Node3D* _fleet_root = nullptr;
    MeshNode* _sun = nullptr;
    MeshNode* _corona = nullptr;
    MeshNode* _disc = nullptr;
    MeshNode* _haze = nullptr;
    PointLight* _light = nullptr;
    InstancedMeshNode* _markers = nullptr;
    ShaderMaterialPtr _sun_mat, _corona_mat, _disc_mat;
    MeshPtr _globe, _shell, _chunk;

    Call _cache;
    int _system = 0, _positions = 0;
    bool _revealed = true;
    QVector4D _sun_color{1, 1, 1, 1};
    double _clock = 40.0, _grow = 1.0;
    int _selected = 0;
    std::map<int, Planet> _planets;
    std::vector<ShownFleet> _fleets;
    // Each ring with its position, and the list the marker buffer shows.
    std::vector<std::pair<int, galaxy_system::Ring>> _rings;
    std::vector<galaxy_system::Ring> _ring_list;
    std::vector<int> _ring_pos;
};
