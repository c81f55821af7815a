#pragma once
// The battle world: one battle plan played in 3D. It makes the backdrop, the camera with its
// lens, the effects node and, for every `setup`, a staged build under a fresh battle root
// ("Schlacht"): measuring every group's model, laying out the formations and the defence
// platform (pads, keels, dome), choosing up to six full hero models a side and placing the rest
// of each group as instanced copies. One build step runs at the start of each frame, so a
// battle is ready after 2 × groups + 2 frames; `built` follows.
//
// Once built, the world plays: each frame the driver moves the playback clock (timeline), the
// units, shots and effects follow it, and the camera is the director or the free camera. The
// bridge and the check scene drive it only through the control functions below, called by name.
// Running alone (not `embedded`) the world reads its command-line options and plays a sample
// report; with `--shot=` it seeks to `--time=` and stays silent.
//
// A Node3D owned by its parent node (a viewport's root or the host); it owns its nodes, the
// effects node, the sound node ("Ton"), the timeline and the model caches. The host calls `step` from its frame loop. Main thread.
#include "battle_backdrop.h"
#include "battle_director.h"
#include "battle_formation.h"
#include "battle_fx_node.h"
#include "battle_fx_playback.h"
#include "battle_lens.h"
#include "battle_models.h"
#include "battle_plan.h"
#include "battle_scene.h"
#include "battle_sound_node.h"
#include "battle_timeline.h"

#include "node_3d.h"
#include "noise_texture.h"

#include <QJsonObject>
#include <QVariantList>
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
class QEvent;
class QKeyEvent;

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

class BattleWorld : public Node3D, private PlaybackStage {
    Q_OBJECT
    Q_PROPERTY(bool embedded READ embedded WRITE set_embedded)
    Q_PROPERTY(QObject* _sound READ sound_object)
    Q_PROPERTY(double _yaw READ yaw)
    Q_PROPERTY(double _pitch READ pitch)
    Q_PROPERTY(double _dist READ dist)
    Q_PROPERTY(QVector3D _target READ target)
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
    Q_INVOKABLE double time() const { return _timeline ? _timeline->time() : 0.0; }
    Q_INVOKABLE double duration() const { return _plan ? _plan->total : 0.0; }
    Q_INVOKABLE int round_now() const;
    Q_INVOKABLE void set_paused(bool on);
    Q_INVOKABLE bool is_paused() const { return _paused; }
    Q_INVOKABLE void set_speed(double factor);
    Q_INVOKABLE bool is_finished() const { return _timeline && _timeline->finished(); }
    // Jumps to the battle's end; replays from 0; plays to t and freezes there.
    Q_INVOKABLE void skip();
    Q_INVOKABLE void restart();
    Q_INVOKABLE void seek(double t);
    Q_INVOKABLE qint64 side_count(int side) const;
    Q_INVOKABLE qint64 side_start(int side) const;
    Q_INVOKABLE void set_auto_camera(bool on);
    Q_INVOKABLE bool is_auto_camera() const { return _director.is_auto(); }
    // Where each group's tag belongs (maps of side, group, key, start, count, pos, visible, dist,
    // models); empty before the build.
    Q_INVOKABLE QVariantList group_markers() const;
    std::vector<GroupMarker> markers() const;
    // Free-camera gestures; `scale` converts the host's control pixels to viewport pixels.
    Q_INVOKABLE void handle_input(QEvent* event, double scale = 1.0);
    // Standalone keys: Space pauses, R restarts, S skips, C hands the camera to the director.
    void standalone_key(QKeyEvent* event);
    Q_INVOKABLE QString camera_info() const;
    // One line of render statistics of the viewport's last frame.
    Q_INVOKABLE QString render_info() const;

    // The free camera (the director hands over); angles in radians.
    void set_free_camera(double yaw, double pitch, double dist, const QVector3D& target);
    double yaw() const { return _director.yaw; }
    double pitch() const { return _director.pitch; }
    double dist() const { return _director.dist; }
    QVector3D target() const { return _director.target; }
    QObject* sound_object() const { return _sound; }
    BattleSoundNode* sound() const { return _sound; }
    BattleTimeline* timeline() const { return _timeline.get(); }
    const BattleDirector& director() const { return _director; }
    // The seek target of a standalone screenshot.
    double shot_time() const { return _options.time; }

    // The frame driver: one build step, the playback step, the camera. Nothing while processing
    // is off (a hidden view); the sound pauses and gives back its ducking meanwhile.
    void step(double dt);
    Q_INVOKABLE void set_processing(bool on);
    bool is_processing() const { return _processing; }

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
    void _sync_unit(const BattleUnit& u);
    void _update_camera(double delta);

    // PlaybackStage.
    QVector3D camera_position() const override;
    bool is_behind(const QVector3D& p) const override;
    QPointF screen_position(const QVector3D& p) const override;
    double viewport_width() const override;
    void show_unit(const BattleUnit& u, bool on) override;
    void show_dome(const DomeLook& look) override;

    bool _embedded = false;
    BattleOptions _options;
    std::unique_ptr<BattlePlan> _plan;
    BattleScene _scene;
    BattleFormation _formation;
    BattleModels _models;
    BattleBackdrop _backdrop;
    BattleFxPlayback _fx_playback{_fx};
    std::unique_ptr<BattleTimeline> _timeline;
    BattleDirector _director;
    BattleSoundNode* _sound = nullptr;
    std::vector<UnitView> _views;
    std::array<std::set<int>, 2> _heroes;
    std::deque<std::function<void()>> _build_steps;
    bool _is_built = false;
    bool _paused = false;
    bool _processing = true;
    double _speed = 1.0;
    double _real_time = 0;

    NoiseTexturePtr _noise, _planet_noise;
    Camera3D* _camera = nullptr;
    BattleFxNode* _fx = nullptr;
    QPointer<Node3D> _battle_root;
    std::array<InstancedMeshNode*, 2> _pad_mms{};
    MeshNode* _dome = nullptr;
    ShaderMaterialPtr _dome_mat;
    QSize _lens_size;
};

} // namespace Battle
