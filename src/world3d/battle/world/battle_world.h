#pragma once
// The battle world: one battle plan played in 3D. It makes the backdrop, the camera with its
// lens, the effects node and, for every `setup`, a staged build under a fresh battle root
// ("Schlacht"): measuring every group's model, laying out the formations and the defence
// platform (pads, keels, dome), choosing up to six full hero models a side and placing the rest
// of each group as instanced copies. One build step runs at the start of each frame, so a
// battle is ready after 2 × groups + 2 frames; `built` follows.
//
// Until a playback timeline drives it, the clock stands at the time a host sets (`--time=` when
// alone): every unit stands at its pose of that moment, the shots in flight then are drawn where
// they are, and the camera is the free camera (yaw, pitch, distance, target). The world hears
// nothing until it has a sound node. Running alone (not `embedded`) the world reads its
// command-line options and plays a sample report.
//
// A Node3D owned by its parent node (a viewport's root or the host); it owns its nodes, the
// effects node and the model caches. The host calls `step` from its frame loop. Main thread.
#include "battle_backdrop.h"
#include "battle_formation.h"
#include "battle_fx_node.h"
#include "battle_lens.h"
#include "battle_models.h"
#include "battle_plan.h"
#include "battle_scene.h"
#include "battle_shots.h"
#include "battle_world_link.h"

#include "node_3d.h"
#include "noise_texture.h"

#include <QJsonObject>
#include <QPointer>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>

class Camera3D;
class InstancedMeshNode;
class MeshNode;
class ModelLife;

namespace Battle {

// The standalone world's command-line options; numbers that do not read are ignored.
struct BattleOptions {
    QString shot;
    double time = 10.0;
    QString report = "klein";
    QStringList missing;
    std::optional<double> yaw, pitch, dist;
    std::optional<QVector3D> look;

    bool has_camera() const { return yaw || pitch || dist || look; }
    static BattleOptions read(const QStringList& args);
};

class BattleWorld : public Node3D, private BattleWorldLink {
    Q_OBJECT
public:
    // Where a unit is drawn: its hero pivot, or its copy in a group's instance buffer.
    struct UnitView {
        Node3D* node = nullptr;
        ModelLife* life = nullptr; // the hero's idle life
        InstancedMeshNode* mm = nullptr;
        int mi = 0;
    };

    explicit BattleWorld(Node3D* parent = nullptr);
    ~BattleWorld() override;

    // Set by a host before the world enters the tree.
    bool embedded() const { return _embedded; }
    void set_embedded(bool on) { _embedded = on; }
    // Model keys that count as missing ("*": every unit model); set before `setup`.
    QStringList pretend_missing() const { return _models.pretend_missing; }
    void set_pretend_missing(const QStringList& keys) { _models.pretend_missing = keys; }

    EnvironmentPtr environment() const { return _backdrop.environment(); }

    // Builds the plan of a combat message body and starts the staged build.
    Q_INVOKABLE void setup(const QJsonObject& body);
    Q_INVOKABLE bool is_built() const { return _is_built; }
    Q_INVOKABLE double time() const { return _time; }
    Q_INVOKABLE double duration() const { return _plan ? _plan->total : 0.0; }
    Q_INVOKABLE int round_now() const;
    // Moves the standing clock; units take their pose of that moment.
    void set_time(double t);
    Q_INVOKABLE QString camera_info() const { return QStringLiteral("freie Kamera"); }
    // One line of render statistics of the viewport's last frame.
    Q_INVOKABLE QString render_info() const;

    // The free camera; angles in radians.
    void set_free_camera(double yaw, double pitch, double dist, const QVector3D& target);
    double yaw() const { return _yaw; }
    double pitch() const { return _pitch; }
    double dist() const { return _dist; }
    QVector3D target() const { return _target; }

    // The frame driver: one build step, the effects step, the camera.
    void step(double dt);

    // Lens and framing of the current view.
    double view_aspect() const;
    Lens lens() const { return lens_for(view_aspect()); }
    double fit_distance(double hx, double hy) const { return fit_dist(lens(), view_aspect(), hx, hy); }

    // What the build made, for hosts and tests.
    const BattlePlan* plan() const { return _plan.get(); }
    const BattleScene& scene() const { return _scene; }
    const std::vector<UnitView>& unit_views() const { return _views; }
    const std::array<std::set<int>, 2>& heroes() const { return _heroes; }
    Node3D* battle_root() const { return _battle_root; }
    Camera3D* camera() const { return _camera; }
    BattleFxNode* fx_node() const { return _fx; }
    BattleModels& models() { return _models; }
    const BattleBackdrop& backdrop() const { return _backdrop; }
    InstancedMeshNode* pads() const { return _pad_mms[0]; }
    InstancedMeshNode* keels() const { return _pad_mms[1]; }
    MeshNode* dome() const { return _dome; }
    bool noise_ready() const;

signals:
    void built();
    void finished();
    void round_changed(int round);

private:
    void _construct();
    void _apply_aspect();
    void _build_battle();
    void _step_measure(int side, int group);
    void _step_layout();
    void _draw_platform();
    void _step_place(int side, int group);
    void _step_finish();
    void _make_hero(BattleUnit& u, TypeInfo& info);
    void _stand_units();
    void _sync_unit(const BattleUnit& u);
    void _frame_start_view();
    void _update_camera();
    void _spawn_shots_in_flight();

    // BattleWorldLink.
    Heard heard(const QVector3D& point) const override;
    bool dome_up() const override { return _scene.has_dome; }
    void dome_hit(const QVector3D&) override {}

    // What the shots play while the world has no sound node.
    class Muted : public BattleSounds {
    public:
        void shot(const QString&, Heard) override {}
        void hit(bool, bool, Heard) override {}
    };

    bool _embedded = false;
    BattleOptions _options;
    std::unique_ptr<BattlePlan> _plan;
    BattleScene _scene;
    BattleFormation _formation;
    BattleModels _models;
    BattleBackdrop _backdrop;
    Muted _muted;
    std::unique_ptr<BattleShots> _shots;
    std::vector<UnitView> _views;
    std::array<std::set<int>, 2> _heroes;
    std::deque<std::function<void()>> _build_steps;
    bool _is_built = false;
    double _time = 0;
    bool _camera_set = false;

    NoiseTexturePtr _noise, _planet_noise;
    Camera3D* _camera = nullptr;
    BattleFxNode* _fx = nullptr;
    QPointer<Node3D> _battle_root;
    std::array<InstancedMeshNode*, 2> _pad_mms{};
    MeshNode* _dome = nullptr;
    ShaderMaterialPtr _dome_mat;
    QSize _lens_size;

    double _yaw = 0, _pitch = 0.2, _dist = 120.0;
    QVector3D _target;
};

} // namespace Battle
