#pragma once
// The galaxy world: on its map every system of one galaxy as a star on a square grid, rings for
// system states, debris and fleet destinations, two layers of fog over unrevealed systems, a
// beacon over the own system, fleet routes as glowing arcs with their ships, nebulae, motes and
// a sky; in system mode one star system up close (GalaxySystemScene). One orbit camera serves
// both modes; the modes switch only through a flash transition (`show_system`, `show_map`),
// and while one runs every camera operation and tap does nothing.
//
// Everything follows from three inputs a host sets at any time (`set_systems`, `set_revealed`,
// `set_fleets`); setters only mark what changed and the next `step` rebuilds it once (the fog
// mask alone is made at once). The host calls `step` from its frame loop every frame; the pacer
// thins the viewport's draws, not this work. Construction runs when the world first enters a
// viewport's tree and ends with `built`.
//
// Ownership: a Node3D owned by its parent node; it owns its nodes and materials. Main thread.
#include "galaxy_camera.h"
#include "galaxy_map.h"
#include "galaxy_routes.h"
#include "galaxy_ship.h"
#include "galaxy_system_scene.h"
#include "galaxy_transition.h"

#include "environment.h"
#include "node_3d.h"
#include "noise_texture.h"
#include "shader_material.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <optional>

class Camera3D;
class InstancedMeshNode;
class MeshNode;
class QEvent;

class GalaxyWorld : public Node3D {
    Q_OBJECT
public:
    static constexpr int LABEL_LIMIT = 26;

    explicit GalaxyWorld(Node3D* parent = nullptr);
    ~GalaxyWorld() override;

    // Set by a host before the world enters the tree: no options, no input of its own.
    bool embedded() const { return _embedded; }
    void set_embedded(bool on) { _embedded = on; }

    // The host puts this on its viewport.
    EnvironmentPtr environment() const { return _environment; }

    // Inputs.
    void set_systems(int count, const QJsonArray& systems, int own_system);
    void set_revealed(const QJsonArray& systems);
    void set_fleets(const QJsonArray& fleets);

    // Queries.
    QVector3D system_pos(int system) const;
    bool is_revealed(int system) const;
    QJsonObject system_entry(int system) const;
    int own_system() const { return _own_system; }
    int count() const { return _grid.count; }
    const galaxy_map::Grid& grid() const { return _grid; }
    bool is_built() const { return _built; }
    QString mode() const { return _mode; }
    bool in_transition() const { return !_trans.kind.isEmpty(); }

    // Transitions: "in" from the map, "hop" to another system, "out" back to the map; without
    // animate they finish at once. A call during a run finishes that run first.
    void show_system(int system, bool animate = true);
    void show_map(bool animate = true);
    // The running transition's kind ("" when none) and fraction.
    QString transition_kind() const { return _trans.kind; }
    double transition_t() const { return _trans.t; }
    // Holds the running transition at fraction `f` for good (the standalone --trans=).
    void freeze_transition(double f) { _trans.freeze = f; }
    // Planets of builds from now on appear at full size (a standalone shot).
    void set_instant_pop(bool on) { _instant_pop = on; }

    // The system scene.
    void set_system_slots(int system, const QJsonArray& slot_list, qint64 positions, bool revealed = true,
                          const QJsonArray& fleets = {});
    void select_planet(int place, bool focus = true);
    std::vector<int> planet_positions() const;
    QJsonObject planet_slot(int place) const;
    bool system_revealed() const { return _scene.revealed(); }
    int selected_planet() const { return _scene.selected(); }
    int shown_system() const { return _scene.system(); }
    int followed_planet() const { return _follow_pos; }
    double system_fit() const { return _sys_fit; }
    const GalaxySystemScene& system_scene() const { return _scene; }
    MeshNode* flash() const { return _flash; }

    // Camera, input, picking.
    double camera_distance() const { return _rig.distance(); }
    void center_on(int system);
    void zoom_step(double f);
    // One touch, gesture or wheel event; positions and motions times `scale`.
    void handle_input(QEvent* event, double scale = 1.0);
    // One finger of a touch or of the left mouse button (0 press, 1 move, 2 release).
    void touch(int phase, int id, const QPointF& pos, double scale = 1.0);
    // The standalone world's own input: taps first, then `handle_input`; positions times `scale`
    // (the host's device pixel ratio, as the viewport counts pixels).
    void standalone_input(QEvent* event, double scale = 1.0);
    void standalone_touch(int phase, int id, const QPointF& pos);
    void tap_at(const QPointF& pos);
    std::pair<QPointF, bool> system_screen_pos(int system) const;
    struct PlanetScreen {
        QPointF pos;
        bool front = false;
        double radius = 0;
    };
    PlanetScreen planet_screen_pos(int place) const;
    struct FleetMarker {
        QPointF pos;
        double rest = 0;
        QVector3D color;
        bool visible = false;
    };
    std::vector<FleetMarker> fleet_markers() const;
    int focus_system() const { return _mode == "map" ? _focus_sys : 0; }
    std::vector<int> label_systems(int limit = LABEL_LIMIT) const;
    GalaxyCamera& rig() { return _rig; }
    const GalaxyCamera& rig() const { return _rig; }

    // The frame step: rebuilds, motion, the map update, the camera update.
    void step(double dt);

    // What the frame made, for hosts and tests.
    const std::vector<float>& star_rows() const;
    std::vector<galaxy_map::Marker> markers() const { return _markers; }
    struct RouteNode {
        galaxy_routes::Route route;
        Node3D* node = nullptr;
        Node3D* ship = nullptr;
        std::vector<MeshNode*> tubes;
        std::vector<ShaderMaterialPtr> mats;
        double rest = 0;
        QVector3D pos;
        bool shown = false;
    };
    const std::vector<RouteNode>& routes() const { return _route_nodes; }
    QImage fog_mask() const { return _mask; }
    double fog_fade() const { return _fog_fade; }
    int star_rebuilds() const { return _star_rebuilds; }
    bool noise_ready() const;
    Camera3D* camera() const { return _camera; }
    Node3D* map_root() const { return _map; }
    Node3D* beacon() const { return _beacon; }
    Node3D* focus_marker() const;

signals:
    void built();
    void system_tapped(int system);
    void planet_tapped(int position);
    void mode_changed(const QString& mode);

private:
    void _construct();
    void _build_environment();
    void _build_backdrop();
    void _build_map();
    void _lay_out(int count);
    void _rebuild_stars();
    void _apply_markers();
    void _map_update(double dt);
    void _rebuild_routes();
    void _move_routes();
    void _start_transition(const QString& kind, int system);
    void _advance_transition(double dt);
    void _switch_scene();
    void _finish_transition();
    void _end_transition();
    void _build_planets();
    void _update_fit();
    double _system_fit_for(int positions) const;
    int _planet_galaxy() const;
    void _sync_camera();
    void _apply_lens();
    ShaderMaterialPtr _material(const QString& shader, int priority) const;
    MeshNode* _plane(Node3D* parent, const QString& shader, int priority, float side, float height);

    bool _embedded = false, _built = false;
    QString _mode = "map";
    galaxy_map::Grid _grid = galaxy_map::grid_for(10000);
    int _own_system = 0;
    QHash<int, galaxy_map::SystemEntry> _by_system;
    QHash<int, QJsonObject> _records;
    QSet<int> _revealed;
    QJsonArray _fleets;
    std::vector<QVector3D> _sys_pos;
    bool _stars_dirty = true, _fleets_dirty = true;
    double _fog_fade = 1;
    int _focus_sys = 0;
    std::vector<galaxy_map::Marker> _state_markers, _markers;
    QImage _mask = galaxy_map::clear_mask();
    int _star_rebuilds = 0;

    GalaxyCamera _rig;
    QSize _lens_size;
    EnvironmentPtr _environment;
    NoiseTexturePtr _noise_a, _noise_b;
    Camera3D* _camera = nullptr;
    Node3D* _map = nullptr;
    Node3D* _beacon = nullptr;
    MeshNode* _far_nebula = nullptr;
    MeshNode* _grid_plane = nullptr;
    InstancedMeshNode* _stars = nullptr;
    InstancedMeshNode* _marker_node = nullptr;
    InstancedMeshNode* _motes = nullptr;
    InstancedMeshNode* _focus = nullptr;
    Node3D* _routes = nullptr;
    std::vector<RouteNode> _route_nodes;
    ShipParts _ship_parts;

    GalaxySystemScene _scene;
    double _sys_fit = 200.0;
    int _follow_pos = 0;
    bool _instant_pop = false;
    MeshNode* _flash = nullptr;
    ShaderMaterialPtr _flash_mat;
    struct Transition {
        QString kind; // "in", "out", "hop"; empty: none runs
        double t = 0, duration = 0, freeze = -1;
        bool switched = false;
        galaxy_transition::Start start;
        int system = 0;
        QVector3D star;
    } _trans;
    galaxy_transition::Start _map_cam;
    ShaderMaterialPtr _star_mat, _mote_mat, _marker_mat, _focus_mat, _fog_mats[2], _grid_mat, _beam_mat;

    // Standalone taps.
    std::optional<QPointF> _tap_start;
    int _down = 0;
};
