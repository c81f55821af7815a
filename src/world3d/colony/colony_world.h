#pragma once
// The colony world: the 3D picture of a planet's colony as one node tree a host puts into its
// viewport. At start-up it reads its options, makes three noise textures, waits for the height
// noise, bakes the water, then builds in one frame the environment and lights, the terrain, the
// camera, the rock and crystal scatter, the dressing of the resource sites (ore, standing stones,
// crystal field, water surface with shore stones, steaming vents, landing deck), the slot roots
// with their records, and the dust; applies the planet's look and makes the traffic layer; then
// sets the demonstration data (standalone), applies the state, hands the jobs over (or runs the
// construction probe), emits `built` and prints "AUFBAU ms=".
//
// The construction part is handed in by its owner (without one the probe's clock stays at 0).
// The host calls `step` every frame, sets the viewport size and hands input to `handle_input`
// (a standalone world takes every input the host gets).
//
// Ownership: a Node3D owned by its parent; it owns its nodes, materials and the water. Main thread
// (the noise textures are made on worker threads and arrive through their change signal).
#include "colony_camera.h"
#include "colony_construction_part.h"
#include "colony_ground.h"
#include "colony_look.h"
#include "colony_options.h"
#include "colony_water.h"

#include "environment.h"
#include "mesh.h"
#include "node_3d.h"
#include "noise_texture.h"
#include "shader_material.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <array>
#include <memory>

class Camera3D;
class ColonyTraffic;
class DirectionalLight;
class InstancedMeshNode;
class MeshNode;
class ModelLife;
class ParticleEmitter;
class PointLight;
class QEvent;

// What a slot shows and where it stands; `state` stays empty until the first state is applied
// ("pad", or "model" / "sprite" with a tier suffix). `life` animates a building model.
struct ColonySlotRecord {
    Node3D* root = nullptr;
    Node3D* content = nullptr;
    Node3D* site = nullptr;
    QString state;
    double size = 0.0;
    double top = 0.0;
    ModelLife* life = nullptr;
};

class ColonyWorld : public Node3D {
    Q_OBJECT
public:
    static constexpr int DUST_PARTICLES = 220;
    static constexpr int TERRAIN_LIGHTS = 16;
    static constexpr int TERRAIN_SUBDIVISION = 255; // the ground grid has one cell more a side
    static constexpr int TERRAIN_TILES = 4;         // a side: each tile is culled on its own, and few draws

    explicit ColonyWorld(Node3D* parent = nullptr);
    ~ColonyWorld() override;

    // Set by the host before the world enters the tree.
    bool embedded() const { return _embedded; }
    void set_embedded(bool on) { _embedded = on; }
    QString biome() const { return _biome; }
    void set_biome(const QString& biome) { _biome = biome; }
    std::array<int, 3> place() const { return _place; }
    void set_place(const std::array<int, 3>& place) { _place = place; }
    // Changes the planet the look is taken from; the same surface and place change nothing. Before
    // the build only the choice is made and printed; the build applies it.
    void set_planet(const QString& surface, const std::array<int, 3>& place);
    // The look's last choice and the values it set.
    const ColonyLook::Choice& look() const { return _look; }

    // The host puts this on its viewport.
    EnvironmentPtr environment() const { return _environment; }
    const ColonyOptions& options() const { return _options; }

    bool is_built() const { return _built; }
    // Ground height at a layout point, water carving included; 0.0 before the height image exists.
    double height_at(QVector2D p) const { return _ground.height_at(p); }
    static double slot_radius(int index);
    const ColonyWater& water() const { return _water; }
    const ColonyGround& ground() const { return _ground; }

    // The record of a slot key; an empty record for a key that is not a slot.
    ColonySlotRecord slot_record(const QString& key) const;
    // Building key → mark 0..3, pushed to the terrain's slot rings.
    void set_slot_marks(const QHash<QString, int>& marks);

    // The planet's state, each replaced whole. Before the build they are stored (defences and
    // fleet are dropped); after it they act at once, rebuilding only what changed.
    static inline const QString DEFAULT_SHIP = QStringLiteral("light_fighter");
    void set_state(const QHash<QString, int>& levels, const QSet<QString>& running);
    void set_work(const QHash<QString, bool>& work, const QString& ship_key);
    void set_jobs(const ColonyJobs& jobs);
    void set_defenses(const QHash<QString, int>& counts);
    void set_fleet(const QHash<QString, int>& counts);
    const QHash<QString, int>& levels() const { return _levels; }
    const QSet<QString>& running() const { return _running; }
    const QString& ship_key() const { return _ship_key; }
    // The construction part the jobs go to (none until one is given; the world does not own it).
    void set_construction(ColonyConstructionPart* part) { _construction = part; }
    ColonyConstructionPart* construction() const { return _construction; }
    ColonyTraffic* traffic() const { return _traffic; }
    Node3D* defense_ring() const { return _defense_root; }
    const QString& defense_stamp() const { return _defense_stamp; }

    // Camera, input, picking.
    void set_viewport_size(QSize pixels);
    ColonyCamera& rig() { return _rig; }
    const ColonyCamera& rig() const { return _rig; }
    double camera_distance() const { return _rig.distance(); }
    void set_view_shift(QVector2D shift, double free_v = 1.0, double free_h = 1.0);
    void focus_slot(const QString& key);
    void restore_view();
    void handle_input(QEvent* event, double scale = 1.0);
    QString pick_slot(QPointF pos) const;
    std::pair<QPointF, bool> slot_screen_pos(const QString& key) const;

    // Render quality 0..3: sun shadows from 2, point lights from 1 (never with --ohne-lampen).
    void set_quality(int level);
    int quality() const { return _quality; }

    // The per-frame update; frames are counted once the camera exists.
    void step(double dt);
    int frame() const { return _frame; }

    // What the build made, for hosts and tests.
    bool noise_ready() const;
    Camera3D* camera() const { return _camera; }
    Node3D* terrain() const { return _terrain; }
    const std::vector<MeshNode*>& terrain_tiles() const { return _terrain_tiles; }
    ShaderMaterialPtr terrain_material() const { return _terrain_mat; }
    MeshNode* water_surface() const { return _water_node; }
    DirectionalLight* sun() const { return _sun; }
    DirectionalLight* rim() const { return _rim; }
    DirectionalLight* fill() const { return _fill; }
    ShaderMaterialPtr sky_material() const { return _sky_mat; }
    ShaderMaterialPtr crystal_material() const { return _crystal_mat; }
    MaterialPtr rock_material() const { return _rock_mat; }
    InstancedMeshNode* crystals() const { return _crystals; }
    ParticleEmitter* dust() const { return _dust; }
    const std::vector<ParticleEmitter*>& steam() const { return _steam; }
    const std::vector<PointLight*>& ground_lights() const { return _lights; }
    const std::vector<float>& road_map() const { return _road_map; }
    int rock_buffers() const { return _rock_buffers; }

signals:
    void built();

private:
    void _start();
    void _build();
    void _build_environment();
    void _build_terrain();
    void _build_camera();
    void _build_rocks();
    void _build_crystals();
    void _build_dressing();
    void _build_slots();
    void _build_dust();
    void _push_slot_marks();
    void _build_traffic();
    void _set_demo_levels();
    void _apply_state();
    void _replace_content(ColonySlotRecord& r, const QString& key, const QString& wanted);
    void _hand_over_jobs();
    void _start_probe();
    void _check_probe();
    void _hold_probe();
    void _show_demo_forces();
    void _choose_look();
    void _apply_look();
    void _sync_camera();
    void _apply_lamp_rule(Node3D* subtree) const;
    PointLight* _light(const QVector3D& at, QVector3D color, float energy, float range, float attenuation);

    bool _embedded = false, _started = false, _built = false;
    QString _biome = "class_m";
    std::array<int, 3> _place{0, 0, 0};
    ColonyOptions _options;
    QElapsedTimer _start_clock;
    int _quality = 3;
    int _frame = 0;
    double _clock = 0.0; // frame time since start-up
    QSize _viewport_size{1280, 720};

    ColonyGround _ground;
    ColonyWater _water;
    std::vector<float> _road_map;
    ColonyCamera _rig;
    EnvironmentPtr _environment;
    NoiseTexturePtr _height_noise, _detail_noise, _sky_noise;
    TexturePtr _water_field;
    ShaderMaterialPtr _terrain_mat, _water_mat, _crystal_mat, _sky_mat;
    MaterialPtr _rock_mat;
    std::vector<MeshPtr> _big_rocks, _small_rocks;
    int _rock_buffers = 0;

    Node3D* _pivot = nullptr;
    Camera3D* _camera = nullptr;
    DirectionalLight* _sun = nullptr;
    DirectionalLight* _rim = nullptr;
    DirectionalLight* _fill = nullptr;
    InstancedMeshNode* _crystals = nullptr;
    std::vector<PointLight*> _crystal_lights;
    ColonyLook::Choice _look;
    Node3D* _terrain = nullptr;
    std::vector<MeshNode*> _terrain_tiles;
    MeshNode* _water_node = nullptr;
    ParticleEmitter* _dust = nullptr;
    std::vector<ParticleEmitter*> _steam;
    std::vector<PointLight*> _lights;
    std::vector<ColonySlotRecord> _slots;
    QHash<QString, int> _marks;
    QHash<QString, int> _levels;
    QSet<QString> _running;
    QHash<QString, bool> _work;
    QString _ship_key = DEFAULT_SHIP;
    ColonyJobs _jobs;
    QString _defense_stamp;
    Node3D* _defense_root = nullptr;
    ColonyConstructionPart* _construction = nullptr;
    ColonyTraffic* _traffic = nullptr;
    QStringList _probe_keys;
    bool _probe_done = false;
};
