#pragma once
// The 3D crate of an inventory item kind. Full form: it drops in, lands with a squash and a
// flash of its floor ring, opens by its own animation and bursts (a flash light, a glow, sparks
// and turning rays in the kind's tone), signalling `landed`, `burst` and `opened` once each.
// Small form (`opens` false): it stands closed and sways, as an icon. The timeline is the clock
// alone (reward_timeline.h); the stage never loops or restarts.
//
// Members are set before the stage enters the tree; it builds its scene on its first frame
// there and never rebuilds. Made by `create`, which gives none when 3D views are off or the
// kind has no model; the caller owns and frees it. Main thread only.
#include "asset_materials.h"
#include "reward_timeline.h"
#include "standard_material.h"
#include "view_contract.h"

#include <QPointer>
#include <QVector3D>

class AnimationPlayer;
class Camera3D;
class MeshNode;
class Node3D;
class OffscreenFrame;
class ParticleEmitter;
class PointLight;
class StageRays;

class RewardStage : public RewardStageView {
    Q_OBJECT
public:
    static constexpr double OPEN_AT = reward_timeline::OPEN_AT;
    static constexpr double BURST_AT = reward_timeline::BURST_AT;
    static constexpr double DROP = reward_timeline::DROP;
    static constexpr double MAX_PIXELS = 900000.0;
    static constexpr int VIBRATION_MS = 35;
    static constexpr double BASE_TURN_DEGREES = 30.0;

    static RewardStage* create(const QString& item_kind);
    // The kind has a crate model.
    static bool available(const QString& item_kind);
    // The model's resource path, or empty for a kind that cannot name a file.
    static QString model_path(const QString& item_kind);

    explicit RewardStage(QWidget* parent = nullptr);
    ~RewardStage() override;

    QString kind = "resource_pack";
    double speed = 1.0;
    bool with_sound = true;
    bool opens = true;
    bool drop_in = true;

    void set_opens(bool on) override { opens = on; }
    void set_drop_in(bool on) override { drop_in = on; }
    void set_with_sound(bool on) override { with_sound = on; }

    // What tests and tools read of the running stage.
    bool started() const { return _started; }
    bool has_model() const { return _model != nullptr; }
    double clock() const { return _clock; }
    QVector3D tone() const { return _tone; }
    const reward_timeline::Pose& pose() const { return _pose; }
    double ring_alpha() const;
    StageRays* rays() const { return _rays; }
    OffscreenFrame* frame() const { return _frame; }
    ParticleEmitter* sparks() const { return _sparks; }
    // The clock's step by hand (the frame loop calls it with each frame's time).
    void step(double delta);

signals:
    void opened();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _start();
    void _build_world();
    void _place_model();
    void _place_camera();
    void _apply(double t, double d);
    QPointF _rays_centre() const;

    bool _started = false;
    double _clock = 0;
    double _burst_clock = -1;
    bool _landed = false, _opened = false;
    QVector3D _tone{1, 1, 1};
    reward_timeline::Pose _pose;
    OffscreenFrame* _frame = nullptr;
    StageRays* _rays = nullptr;
    Node3D* _pivot = nullptr;
    Node3D* _model = nullptr;
    Node3D* _content = nullptr;
    MeshNode* _ring = nullptr;
    StandardMaterialPtr _ring_material;
    MeshNode* _glow = nullptr;
    PointLight* _flash = nullptr;
    ParticleEmitter* _sparks = nullptr;
    Camera3D* _camera = nullptr;
    QPointer<AnimationPlayer> _player;
    std::vector<AssetMaterials::Mover> _movers;
};
