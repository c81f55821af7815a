#pragma once
// Brings a dressed model to life from its node names: point lights in glow colours, turning,
// swinging and sliding parts, the model's own work animation, welding sparks, electric arcs,
// steam and smoke, and in a shipyard (a `mount_ship` node) a bay in which a ship grows from the
// floor behind a hologram, waits, lifts off and flies away, over and over.
//
// `attach` makes the life a child of the model it animates: the model owns it and it ends with
// the model. It starts on its first frame in a viewport's tree (at once when the model is
// already in one) and advances in its per-frame step (`process`, called by the viewport on the
// frame clock; tests call it by hand). Its random timers draw from kit_random(). Working
// (active) models run everything; idle ones only turn their plain `turn_` parts. `ship_key` and
// `bay_speed` may be set at any time; a ship key reaches a path only through the key check, and
// a key without a model counts as a missing ship (the bay waits and retries). Main thread only.
#include "animation_player.h"
#include "asset_materials.h"
#include "node_3d.h"
#include "particle_emitter.h"
#include "point_light.h"
#include "texture.h"

#include <QPointer>

class ModelLife : public Node3D {
    Q_OBJECT
public:
    static constexpr double BUILD_SECONDS = 24.0;
    static constexpr double HOLD_SECONDS = 2.5;
    static constexpr double LAUNCH_SECONDS = 4.5;
    static constexpr double PAUSE_SECONDS = 3.0;
    static constexpr double BAY_SIZE = 4.4;
    static inline const QString DEFAULT_SHIP = "light_fighter";

    enum class BayPhase { Pause, Build, Hold, Launch };

    struct Emitter {
        enum class Kind { Sparks, Arc, Steam, Smoke };
        Kind kind = Kind::Smoke;
        QPointer<ParticleEmitter> node;
        QPointer<PointLight> flash; // sparks and arcs
        double t = 0;               // rhythm timer
        bool on = false;            // blinking: lit now
        QVector3D last;             // sparks: the marker's last world position
        double speed = 0;           // sparks: smoothed world speed
        bool gap = false;           // sparks: a pause in the weld
    };

    // Makes a life for `target`, adds it as the target's child and returns it (null for none).
    static ModelLife* attach(Node3D* target);

    QString ship_key = DEFAULT_SHIP;
    double bay_speed = 1.0;

    void set_active(bool on);
    bool active() const { return _active; }

    void process(double delta) override;

    // The model bounds rule: the box of the meshes below `node` (hidden ones too) in the frame
    // that `transform` gives the node's parent; a zero box when there is none.
    static Aabb _bounds(Node3D* node, const QMatrix4x4& transform = {});
    // The soft dot of the particles, made once.
    static TexturePtr _soft_dot();

    // The state, for the stages, the battle scene and tests.
    bool started() const { return _started; }
    Node3D* model() const { return _model; }
    AnimationPlayer* player() const { return _player; }
    const std::vector<AssetMaterials::Mover>& movers() const { return _movers; }
    const std::vector<Emitter>& emitters() const { return _emitters; }
    Node3D* bay() const { return _bay; }
    Node3D* ship() const { return _ship; }
    Node3D* ghost() const { return _ghost; }
    const std::vector<ShaderMaterialPtr>& clip_materials() const { return _clip; }
    ShaderMaterialPtr hologram() const { return _hologram; }
    float ship_height() const { return _ship_height; }
    BayPhase bay_phase() const { return _phase; }
    double bay_clock() const { return _clock; }

private:
    explicit ModelLife(Node3D* target);
    void _start();
    void _add_emitter(Node3D* marker);
    void _rhythm(double dt);
    void _bay_step(double dt);
    bool _start_ship();
    void _set_build(double p);
    void _clear_ship();
    void _go_idle();

    QPointer<Node3D> _model;
    bool _started = false;
    bool _active = true;
    std::vector<AssetMaterials::Mover> _movers;
    std::vector<AssetMaterials::Mover> _idle_movers;
    QPointer<AnimationPlayer> _player;
    std::vector<Emitter> _emitters;
    QPointer<Node3D> _bay, _ship, _ghost;
    std::vector<ShaderMaterialPtr> _clip;
    ShaderMaterialPtr _hologram;
    float _ship_height = 0;
    float _last_lift = 0;
    BayPhase _phase = BayPhase::Pause;
    double _clock = PAUSE_SECONDS * 0.5;
};
