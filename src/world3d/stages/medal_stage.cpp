/*
 * Shows a medal model turning in an offscreen 3D frame, with light, sparks, rays and a halo once
 * it settles. The constructor hands `run_on_frames` a started check, `_start` and `step`; `_start`
 * builds the world, model and camera from the look fields. `step` then advances the clock, and
 * `_apply` turns it into a pose and, from the settle on, into effect strengths. A still stage
 * keeps a fixed turn and has no effects.
 */
#include "medal_stage.h"

#include "asset_materials.h"
#include "camera_3d.h"
#include "label_3d.h"
#include "medal_halo.h"
#include "mesh_node.h"
#include "offscreen_frame.h"
#include "pace.h"
#include "particle_emitter.h"
#include "point_light.h"
#include "resources.h"
#include "sky.h"
#include "stage_parts.h"
#include "stage_rays.h"
#include "ui.h"
#include "viewport.h"

#include <QHash>
#include <QResizeEvent>
#include <cmath>

namespace mt = medal_timeline;

namespace {
constexpr double RESTING_SETTLE = 10.0;
const QVector3D LABEL_FALLBACK(0, 0.28f, 0.24f);
const QVector3D FLASH_AT(0, 0.4f, 3.2f);

// One recoloured atlas material per tier and glow for the process; none in single-surface mode.
MaterialPtr shared_medal_material(int tier, const QString& glow) {
    // Returning null here makes `_place_model` leave the model's own materials in place.
    if (!AssetMaterials::merge_enabled()) return nullptr;
    static QHash<QString, MaterialPtr> cache;
    const QString key = QString::number(tier) + "/" + glow;
    if (const auto found = cache.constFind(key); found != cache.constEnd()) return *found;
    MaterialPtr material = AssetMaterials::atlas_material(MedalStage::recolour(tier, glow));
    cache.insert(key, material);
    return material;
}
} // namespace

// Maps the model's atlas row names to rows registered for this tier and glow. A row whose
// registration returns a negative index is left out of the map.
QHash<QString, QString> MedalStage::recolour(int tier, const QString& glow) {
    QHash<QString, QString> map;
    const QString metal = mt::metal_row(tier), trim = mt::trim_row(tier);
    if (AssetMaterials::register_surface(metal, mt::metal_definition(metal)) >= 0) map.insert("hazard", metal);
    if (AssetMaterials::register_surface(trim, mt::metal_definition(trim)) >= 0) map.insert("steel_light", trim);
    const QVector3D tone = mt::glow_color(glow);
    for (const auto& [row, energy] : {std::pair<QString, float>{"glow_cyan", 0.85f}, {"glow_cyan_dim", 0.6f}}) {
        const QString name = mt::glow_row(row, glow);
        if (AssetMaterials::register_surface(name, mt::glow_definition(tone, energy)) >= 0) map.insert(row, name);
    }
    return map;
}

QString MedalStage::model_path() { return AssetMaterials::MODEL_DIR + MODEL + ".glb"; }

bool MedalStage::available() { return Resources::exists(model_path()); }

// Callers must handle null, which means there is no UI, 3D is switched off or the model is absent.
// The stage comes back without a parent, so the caller has to give it one or delete it.
MedalStage* MedalStage::create(const QString& medal_symbol, int medal_tier) {
    if (!UI::exists() || !UI::instance().use_3d() || !available()) return nullptr;
    auto* stage = new MedalStage;
    stage->symbol = mt::symbol_or_star(medal_symbol);
    stage->tier = mt::clamp_tier(medal_tier);
    return stage;
}

MedalStage::MedalStage(QWidget* parent) : MedalStageView(parent) {
    stage_parts::run_on_frames(
        this, [this] { return _started; }, [this] { _start(); }, [this](double delta) { step(delta); });
}

MedalStage::~MedalStage() = default;

// Only stores the values, so call it before `_start`, which builds the layers, lights, model and
// label from them. In particular `effects` must not go from off to on later, because `_apply`
// relies on objects that are created only at the start.
void MedalStage::set_look(const MedalLook& look) {
    glow = look.glow;
    entrance = look.entrance;
    effects = look.effects;
    wings = look.wings;
    crest = look.crest;
    label = look.label;
    dimmed = look.dimmed;
}

// Gives a null image until `_start` has created the frame.
QImage MedalStage::snapshot() const { return _frame ? _frame->viewport()->image() : QImage(); }

void MedalStage::draw_now() {
    if (_frame) _frame->draw_now();
}

void MedalStage::_start() {
    _started = true;
    // Normalised again because a stage built through the constructor has not passed through
    // `create`.
    symbol = mt::symbol_or_star(symbol);
    tier = mt::clamp_tier(tier);
    if (entrance && !still && Pace::exists()) Pace::instance().hold(this);
    // Needed before the layers, the flash and the sparks are built, as all of them take their
    // colour from it.
    _tone = mt::glow_color(glow);
    if (effects && !still) {
        _halo = stage_parts::add_layer<MedalHalo>(this, _tone);
        _rays = stage_parts::add_layer<StageRays>(this, _tone);
    }
    _frame = new OffscreenFrame(this, MAX_PIXELS, !still);
    if (dimmed) _frame->set_tint(DIM_TINT);
    // The order matters: `_place_model` hangs the model on `_spin` and `_place_camera` moves
    // `_camera`, both made here. `_place_camera` also fills `_framing`, whose focus height
    // `_apply` uses to place the sparks.
    _build_world();
    _place_model();
    if (!_model) return;
    _place_camera();
    if (!entrance || still) {
        // Starts past the entrance. A settle clock that is already 10 skips the branch in `_apply`
        // that emits `settled` and fires the sparks, and lies well beyond the halo's 0.55 s ring,
        // so only the resting glow shows.
        _clock = ENTER + 0.01;
        _settle_clock = RESTING_SETTLE;
    }
    // Zero time sets the first pose without advancing the clocks.
    _apply(0);
}

void MedalStage::_build_world() {
    _frame->set_environment(
        stage_parts::environment(Sky::gradient({0.16f, 0.22f, 0.36f}, {0.62f, 0.7f, 0.86f},
                                               {0.06f, 0.06f, 0.09f}, {0.46f, 0.4f, 0.36f}),
                                 {0.3f, 0.34f, 0.44f}, 0.8f, 1.15f));
    Node3D* root = _frame->root();
    stage_parts::add_light(root, 34, 28, {1.0f, 0.93f, 0.82f}, 1.9);
    stage_parts::add_light(root, 16, 153, {0.42f, 0.66f, 1.0f}, 1.3, 0.3);
    stage_parts::add_light(root, 18, -48, {0.7f, 0.78f, 1.0f}, 0.75, 0.2);
    // `_pivot` carries scale and height, `_spin` the turn and tilt. The model and label both hang
    // below `_spin`, so they move as one.
    _pivot = new Node3D(root);
    _spin = new Node3D(_pivot);
    _camera = new Camera3D(root);
    _camera->set_fov(float(mt::CAMERA_FOV));
    _camera->make_current();
    // Beyond this point `_flash` and `_sparks` are made; stages without effects, and still ones,
    // leave them unset.
    if (!effects || still) return;
    _flash = new PointLight(root);
    // Moves the tone 35 percent of the way to white: a channel of 0.2 becomes 0.48.
    _flash->set_color(_tone + (QVector3D(1, 1, 1) - _tone) * 0.35f);
    _flash->set_energy(0);
    _flash->set_range(9);
    _flash->set_attenuation(1.2f);
    _flash->set_position(FLASH_AT);

    _sparks = new ParticleEmitter(root);
    _sparks->set_amount(54);
    _sparks->set_explosiveness(0.94f);
    _sparks->set_lifetime(1.0f);
    _sparks->set_one_shot(true);
    _sparks->set_emission_ring({0, 0, 1}, 1.5f, 1.9f, 0.1f);
    _sparks->set_direction({0, 0, 1});
    _sparks->set_spread(180);
    _sparks->set_flatness(0.85f);
    _sparks->set_velocity(2.4f, 6.5f);
    _sparks->set_damping(2, 4);
    _sparks->set_gravity({0, -2.2f, 0});
    _sparks->set_scale_range(0.5f, 1.25f);
    _sparks->set_quad_size({0.13f, 0.13f});
    _sparks->set_material_override(stage_parts::spark_material());
    // Starts brighter than the tone and ends at alpha 0, so the sparks fade out. A channel of 0.5
    // starts at 1.7 and ends at 0.75.
    _sparks->set_color_ramp(QVector4D(_tone * 2.2f + QVector3D(0.6f, 0.6f, 0.6f), 1), QVector4D(_tone * 1.5f, 0));
    // Stays off until `_apply` restarts the one-shot burst at the settle.
    _sparks->set_emitting(false);
}

void MedalStage::_place_model() {
    const ModelScenePtr scene = AssetMaterials::model_scene(MODEL);
    // `_model` stays null, which makes `_start` stop early and `step` do nothing.
    if (!scene) return;
    _model = scene->instantiate();
    _spin->add_child(_model);
    AssetMaterials::apply(_model);
    if (Node3D* centre = _model->find("mount_centre")) {
        // Multiplying by the inverse of `_spin` gives the mark's position in its frame, column 3
        // being the translation. Subtracting it puts the mark on the spin's origin: a mark at (0,
        // 1.2, 0) moves an unshifted model to (0, -1.2, 0). Otherwise the medal would swing around
        // an off-centre point.
        const QVector3D at = (_spin->world_transform().inverted() * centre->world_transform()).column(3).toVector3D();
        _model->set_position(_model->position() - at);
    }
    const QString plate = "sym_" + symbol;
    _model->visit([&](Node3D* n) {
        const QString name = n->name();
        // Leaves the plate of the chosen symbol visible and hides the other symbol plates.
        if (name.startsWith("sym_")) n->set_visible(name == plate);
        if (name == "wings") n->set_visible(wings);
        if (name == "crest") n->set_visible(crest);
    });
    _material = shared_medal_material(tier, glow);
    _model->visit([this](Node3D* n) {
        auto* mesh = qobject_cast<MeshNode*>(n);
        // Without a shared material the visit changes nothing, shadow casting included.
        if (!mesh || !mesh->mesh() || !_material) return;
        mesh->set_cast_shadow(GeometryNode::ShadowCasting::Off);
        for (int i = 0; i < mesh->mesh()->surface_count(); ++i)
            if (const MaterialPtr own = mesh->surface_material(i); own && own->name() == "atlas")
                mesh->set_surface_override_material(i, _material);
    });
    if (!label.isEmpty()) {
        QVector3D at = LABEL_FALLBACK;
        // Measured after the model was recentred, so the label lands on the shifted mount.
        if (Node3D* mount = _model->find("mount_label"))
            at = (_spin->world_transform().inverted() * mount->world_transform()).column(3).toVector3D();
        _label = new Label3D(_spin);
        _label->set_position(at);
        _label->set_text(label);
        if (UI::exists()) _label->set_font(UI::instance().heading_font(700, 92));
        _label->set_font_size(mt::label_font_size(label));
        _label->set_pixel_size(0.0062f);
        _label->set_color(tier == GOLD ? QColor::fromRgbF(1.0f, 0.93f, 0.7f) : QColor::fromRgbF(0.94f, 0.97f, 1.0f));
        _label->set_outline_size(14);
        _label->set_outline_color(QColor::fromRgbF(0.04f, 0.03f, 0.02f, 0.9f));
        _label->set_double_sided(false);
    }
}

void MedalStage::_place_camera() {
    if (!_camera) return;
    const QSize px = _frame->viewport()->size();
    // The height is raised to at least 1 so that an empty viewport cannot divide by zero.
    _framing = mt::camera(double(px.width()) / std::max(px.height(), 1), wings, crest, still);
    const float h = float(_framing.focus_height);
    _camera->set_position({0, h, float(_framing.distance)});
    _camera->look_at({0, h, 0});
    // The clip planes scale with the distance: at 8 they are 0.4 and 24, while at 1 the near plane
    // stops at 0.1.
    _camera->set_near(float(std::max(0.05 * _framing.distance, 0.1)));
    _camera->set_far(float(3 * _framing.distance));
}

void MedalStage::step(double delta) {
    if (!_started || !_model) return;
    if (!still) {
        // `speed` scales the pose clock and the settle clock alike, so the effects keep step with
        // the movement.
        const double d = delta * speed;
        _clock += d;
        _apply(d);
    }
    // A still stage is drawn too, though its clocks stand.
    _frame->draw();
}

void MedalStage::_apply(double d) {
    if (still) {
        _spin->set_rotation(QQuaternion::fromEulerAngles(float(still_turn.x()), float(still_turn.y()), 0));
        return;
    }
    const mt::Pose p = mt::pose(_clock);
    _pivot->set_scale(float(p.scale));
    _pivot->set_position({0, float(p.height), 0});
    // The right-hand factor acts first: the medal tilts about x, then the tilted medal turns about
    // y. The pose gives radians and Qt wants degrees.
    _spin->set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, float(p.turn * 180 / M_PI)) *
                        QQuaternion::fromAxisAndAngle(1, 0, 0, float(p.tilt * 180 / M_PI)));
    // A settle clock below 0 means not settled yet. Setting it to 0 on the first frame at or after
    // `SETTLE_AT` sends later frames into the first branch, so the signal and the burst happen
    // once.
    if (_settle_clock >= 0)
        _settle_clock += d;
    else if (_clock >= mt::SETTLE_AT) {
        _settle_clock = 0;
        emit settled();
        if (_sparks) {
            _sparks->set_position({0, float(_framing.focus_height), 0.3f});
            _sparks->restart();
        }
    }
    // Past this test `_flash`, `_rays` and `_halo` are used unchecked: with `effects` on and
    // `still` off since the start, `_start` and `_build_world` have made them.
    if (_settle_clock < 0 || !effects) return;
    const mt::Settle s = mt::settle(_settle_clock);
    _flash->set_energy(float(s.flash_energy));
    _rays->strength = s.rays_strength;
    _rays->turn += 0.3 * d;
    _rays->centre = QRectF(rect()).center();
    _halo->since = _settle_clock;
    _rays->update();
    _halo->update();
}

void MedalStage::resizeEvent(QResizeEvent* event) {
    MedalStageView::resizeEvent(event);
    // A resize can arrive before `_start`, when there is no frame or camera to fit.
    if (!_frame) return;
    if (_rays) _rays->centre = QRectF(rect()).center();
    // Goes before `_place_camera`, which reads the viewport's size for its aspect ratio.
    _frame->resize();
    _place_camera();
}

void MedalStage::showEvent(QShowEvent* event) {
    MedalStageView::showEvent(event);
    if (_frame) _frame->set_shown(true);
}

void MedalStage::hideEvent(QHideEvent* event) {
    MedalStageView::hideEvent(event);
    if (_frame) _frame->set_shown(false);
}
