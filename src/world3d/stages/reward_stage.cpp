/*
 * Plays a reward crate's scene from one clock. The first frame runs `_start`, which builds the
 * rays, the off-screen world and the model in that order; later frames go through `step`, which
 * advances the clock, lets `_apply` set the scene to the timeline's pose and then draws. Moving
 * parts hang under the pivot, so the fall and squash carry them along, while the floor ring hangs
 * under the root. A second clock, negative until the burst, drives the flash, glow and rays.
 */
#include "reward_stage.h"

#include "animation_player.h"
#include "asset_materials.h"
#include "camera_3d.h"
#include "device_facts.h"
#include "directional_light.h"
#include "mesh_node.h"
#include "model_life.h"
#include "offscreen_frame.h"
#include "pace.h"
#include "particle_emitter.h"
#include "point_light.h"
#include "primitives.h"
#include "resources.h"
#include "sky.h"
#include "stage_parts.h"
#include "stage_rays.h"
#include "ui.h"
#include "viewport.h"

#include <QResizeEvent>
#include <cmath>

namespace rt = reward_timeline;

namespace {
constexpr float RING_SIDE = 9.5f;
constexpr float GLOW_SIDE = 6.0f;
// In pivot space; used when the model has no `mount_glow` node.
const QVector3D BURST_FALLBACK(0, 2.2f, 0);

QVector4D with_alpha(const QVector3D& c, float a) { return QVector4D(c, a); }
} // namespace

QString RewardStage::model_path(const QString& item_kind) {
    return Resources::key_path(AssetMaterials::MODEL_DIR + "item_", item_kind, ".glb").value_or(QString());
}

// A kind that yields no path counts as unavailable, just like a path with no resource behind it.
bool RewardStage::available(const QString& item_kind) {
    const QString path = model_path(item_kind);
    return !path.isEmpty() && Resources::exists(path);
}

RewardStage* RewardStage::create(const QString& item_kind) {
    if (!UI::exists() || !UI::instance().use_3d() || !available(item_kind)) return nullptr;
    auto* stage = new RewardStage;
    stage->kind = item_kind;
    return stage;
}

// Building waits for a frame rather than happening here, so that `create` and its caller can still
// set the kind and options.
RewardStage::RewardStage(QWidget* parent) : RewardStageView(parent) {
    stage_parts::run_on_frames(
        this, [this] { return _started; }, [this] { _start(); }, [this](double delta) { step(delta); });
}

RewardStage::~RewardStage() = default;

// Reads 0 until the world is built, as the material does not exist before then.
double RewardStage::ring_alpha() const { return _ring_material ? _ring_material->albedo().w() : 0.0; }

void RewardStage::_start() {
    // Set before anything can fail, so a missing model is not tried again each frame; `step` then
    // does nothing because `_model` stays null.
    _started = true;
    _tone = rt::tone(kind);
    if (Pace::exists()) Pace::instance().hold(this);
    // Made before the frame so that the rays lie below its picture and show through the
    // transparent background.
    _rays = stage_parts::add_layer<StageRays>(this, _tone);
    _frame = new OffscreenFrame(this, MAX_PIXELS, true);
    _build_world();
    _place_model();
    if (!_model) return;
    _place_camera();
    // Starts past the squash and ring flash, which end 0.22 and 0.25 seconds after landing. The
    // `_apply` below then emits `landed` at once, even though nothing fell.
    if (!drop_in) _clock = DROP + 0.3;
    _apply(_clock, 0);
}

void RewardStage::_build_world() {
    _frame->set_environment(
        stage_parts::environment(Sky::gradient({0.03f, 0.05f, 0.1f}, {0.12f, 0.18f, 0.3f},
                                               {0.02f, 0.02f, 0.03f}, {0.08f, 0.11f, 0.18f}),
                                 {0.26f, 0.31f, 0.42f}, 0.75f, 1.1f));
    Node3D* root = _frame->root();
    DirectionalLight* sun = stage_parts::add_light(root, 44, 34, {1.0f, 0.92f, 0.8f}, 1.9);
    sun->set_shadow_enabled(true);
    sun->set_shadow_blur(1.4f);
    sun->set_shadow_splits(1);
    sun->set_shadow_max_distance(60);
    stage_parts::add_light(root, 16, 153, {0.42f, 0.66f, 1.0f}, 1.3, 0.3);
    stage_parts::add_light(root, 26, -62, {0.62f, 0.72f, 1.0f}, 0.55, 0);
    _pivot = new Node3D(root);
    _camera = new Camera3D(root);
    _camera->set_fov(float(rt::CAMERA_FOV));
    _camera->make_current();

    // The floor ring stays on the floor while the crate falls.
    _ring_material = stage_parts::additive_material(stage_parts::radial_texture(
        256, {{0, with_alpha(_tone, 0.2f)}, {0.3, with_alpha(_tone, 0.1f)}, {0.5, with_alpha(_tone, 0)},
              {0.58, with_alpha(_tone, 0.55f)}, {1, with_alpha(_tone, 0)}}));
    // Invisible until `_apply` writes the pose's alpha.
    _ring_material->set_albedo(QVector4D(1, 1, 1, 0));
    _ring = new MeshNode(Primitives::plane({RING_SIDE, RING_SIDE}), root);
    _ring->set_position({0, 0.02f, 0});
    _ring->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    _ring->set_material_override(_ring_material);
}

void RewardStage::_place_model() {
    const ModelScenePtr scene = AssetMaterials::model_scene("item_" + kind);
    if (!scene) return;
    _model = scene->instantiate();
    _pivot->add_child(_model);
    AssetMaterials::apply(_model);
    AssetMaterials::add_lights(_model);
    const Aabb box = ModelLife::_bounds(_model);
    const float s = float(rt::fit_scale(box.size()));
    const QVector3D c = box.center();
    _model->set_scale(_model->scale() * s);
    // Scale and position take the same factor, then the box's centre goes to x = z = 0 and its
    // bottom to y = 0. The box must be measured before either changes. A box 2 wide and 1.5 high
    // with its bottom at 0.5 gets factor 2 and moves down by 1.
    _model->set_position(_model->position() * s - QVector3D(c.x(), box.position().y(), c.z()) * s);
    _pivot->set_rotation_degrees({0, float(BASE_TURN_DEGREES), 0});
    _movers = AssetMaterials::movers(_model);

    if ((_player = stage_parts::first_player(_model))) {
        const QString first = _player->animation_names().first();
        _player->set_looping(first, false);
        _player->play(first);
        // With its own speed at 0 the player stands still, and only the seeks in `_apply` move it,
        // which keeps the opening in step with the stage clock.
        _player->set_speed_scale(0);
        _player->seek(0);
    }
    // The glow, flash and sparks are children of the pivot, so the mount's place is converted to
    // pivot space. This has to follow the model's scaling and placing, or the point would be that
    // of the unscaled model.
    const QMatrix4x4 to_pivot = _pivot->world_transform().inverted();
    QVector3D burst_point = BURST_FALLBACK;
    if (Node3D* mount = _model->find("mount_glow")) burst_point = (to_pivot * mount->world_transform()).column(3).toVector3D();
    _content = _model->find("mount_content");

    auto glow_material = stage_parts::additive_material(
        stage_parts::radial_texture(128, {{0, {1, 1, 1, 0.95f}}, {0.25, with_alpha(_tone, 0.55f)}, {1, with_alpha(_tone, 0)}}),
        true);
    _glow = new MeshNode(Primitives::quad({GLOW_SIDE, GLOW_SIDE}), _pivot);
    _glow->set_position(burst_point);
    _glow->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    _glow->set_material_override(glow_material);
    // Hidden here, as the light has no energy and the sparks do not emit: all three wait for the
    // burst in `_apply`.
    _glow->set_visible(false);

    _flash = new PointLight(_pivot);
    _flash->set_position(burst_point + QVector3D(0, 0.6f, 0));
    _flash->set_color(_tone);
    _flash->set_energy(0);
    _flash->set_range(9);
    _flash->set_attenuation(1.4f);

    _sparks = new ParticleEmitter(_pivot);
    _sparks->set_position(burst_point);
    _sparks->set_amount(46);
    _sparks->set_explosiveness(0.92f);
    _sparks->set_lifetime(1.1f);
    _sparks->set_one_shot(true);
    _sparks->set_direction({0, 1, 0});
    _sparks->set_spread(38);
    _sparks->set_velocity(4, 9.5f);
    _sparks->set_gravity({0, -9, 0});
    _sparks->set_scale_range(0.5f, 1.2f);
    _sparks->set_quad_size({0.16f, 0.16f});
    _sparks->set_material_override(stage_parts::spark_material());
    // Sparks start brighter than the plain tone and shifted towards white, then fade to alpha 0
    // over the ramp.
    _sparks->set_color_ramp(QVector4D(_tone * 2.4f + QVector3D(0.6f, 0.6f, 0.6f), 1), QVector4D(_tone * 1.6f, 0));
    _sparks->set_emitting(false);
}

// Reads the viewport's pixel size, so it must run after the frame has been resized.
void RewardStage::_place_camera() {
    if (!_camera) return;
    const QSize px = _frame->viewport()->size();
    const rt::Camera c = rt::camera(double(px.width()) / std::max(px.height(), 1), opens);
    const QVector3D focus(0, float(c.focus_height), 0);
    const double pitch = rt::CAMERA_PITCH * M_PI / 180.0;
    _camera->set_position(focus + QVector3D(0, float(std::sin(pitch)), float(std::cos(pitch))) * float(c.distance));
    _camera->look_at(focus);
    // The clip range follows the distance: at 20 units it runs from 1 to 60.
    _camera->set_near(float(std::max(0.05 * c.distance, 0.1)));
    _camera->set_far(float(3 * c.distance));
}

void RewardStage::step(double delta) {
    if (!_started || !_model) return;
    // `speed` scales the clock and every increment alike, so 0 freezes the whole scene.
    const double d = delta * speed;
    _clock += d;
    _apply(_clock, d);
    _frame->draw();
}

// `t` is the absolute time the pose is computed from; `d` feeds what adds up from frame to frame:
// the movers, the burst clock and the rays' turn.
void RewardStage::_apply(double t, double d) {
    // The burst state is that of earlier frames, so the ring's extra alpha appears one frame after
    // the burst.
    _pose = rt::pose(t, drop_in, opens, _burst_clock >= 0);
    _pivot->set_position({0, float(_pose.height), 0});
    _pivot->set_scale(_pose.scale);
    _ring_material->set_albedo(QVector4D(1, 1, 1, float(_pose.ring_alpha)));
    _ring->set_scale(float(_pose.ring_scale));
    if (_pose.landed && !_landed) {
        _landed = true;
        // Members are still used after this and the other signals, so a directly connected slot
        // that wants the stage gone should use `deleteLater`.
        emit landed();
    }
    if (!opens) {
        // The sway is in radians; its peak of 0.16 is about 9 degrees, so a closed crate turns
        // between roughly 21 and 39 degrees.
        _pivot->set_rotation(QQuaternion::fromAxisAndAngle(
            0, 1, 0, float(BASE_TURN_DEGREES + _pose.sway * 180.0 / M_PI)));
        if (_player) _player->seek(0);
        // A closed crate leaves here, so its movers, burst and `opened` never run.
        return;
    }
    if (_player) _player->seek(float(_pose.anim_time));
    AssetMaterials::animate(_movers, d);
    if (_burst_clock >= 0)
        _burst_clock += d;
    else if (rt::bursts(_pose, opens)) {
        // Zero rather than `d`, so the light block below shows the burst at full strength in this
        // same frame. The condition above cannot hold again, since the clock is no longer
        // negative.
        _burst_clock = 0;
        emit burst();
        _sparks->restart();
        if (with_sound) DeviceFacts::vibrate(VIBRATION_MS);
    }
    if (_burst_clock >= 0) {
        const rt::Burst b = rt::burst(_burst_clock);
        _flash->set_energy(float(b.flash_energy));
        _glow->set_visible(b.glow_scale > 0);
        // The floor keeps the scale from reaching zero, which would leave a transform that cannot
        // be inverted.
        _glow->set_scale(float(std::max(b.glow_scale, 1e-4)));
        _rays->strength = b.rays_strength;
        _rays->turn += 0.35 * d;
        // Projected anew each frame, so the rays follow the content as the animation moves it.
        _rays->centre = _rays_centre();
        _rays->update();
    }
    // The animation time is clamped to exactly `OPEN_AT`, so the test is met at the end even when
    // a long frame overshoots it.
    if (!_opened && rt::opened(_pose, opens)) {
        _opened = true;
        emit opened();
    }
}

QPointF RewardStage::_rays_centre() const {
    const QSize px = _frame->viewport()->size();
    if (_content && _camera && !_camera->is_position_behind(_content->world_position()) && px.width() > 0) {
        const QPointF p = _camera->project(_content->world_position());
        // Converts viewport pixels to control coordinates: x = 240 in a 600 pixel wide viewport
        // lands at 120 on a 300 wide stage.
        return QPointF(p.x() * width() / px.width(), p.y() * height() / std::max(px.height(), 1));
    }
    // Also the answer for a model without `mount_content` or with that point behind the camera.
    return QPointF(0.5 * width(), 0.42 * height());
}

void RewardStage::resizeEvent(QResizeEvent* event) {
    RewardStageView::resizeEvent(event);
    // Before the first frame there is nothing to resize; `_start` will use the size of that
    // moment.
    if (!_frame) return;
    _frame->resize();
    _place_camera();
}

void RewardStage::showEvent(QShowEvent* event) {
    RewardStageView::showEvent(event);
    if (_frame) _frame->set_shown(true);
}

void RewardStage::hideEvent(QHideEvent* event) {
    RewardStageView::hideEvent(event);
    if (_frame) _frame->set_shown(false);
}
