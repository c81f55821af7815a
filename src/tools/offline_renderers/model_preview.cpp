/*
 * Shows one model in a lit studio and moves a camera through its views. The first frame signal
 * builds the scene; later ones render when due and, if pictures are wanted, let FRAMES_PER_VIEW
 * frames pass before a view is saved and the next one shown. _build measures the model's box, and
 * the centre and radius from it go into every camera placement. Rendering and painting are
 * separate: the viewport reports a finished frame, which schedules a repaint, and the widget then
 * paints the viewport's current image.
 */
#include "model_preview.h"

#include "control_pixels.h"
#include "animation_player.h"
#include "asset_materials.h"
#include "camera_3d.h"
#include "console.h"
#include "directional_light.h"
#include "frame_loop.h"
#include "mesh_node.h"
#include "model_life.h"
#include "model_scene.h"
#include "offline_run.h"
#include "primitives.h"
#include "resources.h"
#include "sky.h"
#include "stage_parts.h"
#include "user_args.h"
#include "viewport.h"

#include <cmath>

namespace orl = offline_rules;

ModelPreview::ModelPreview(QWidget* parent) : QWidget(parent), _viewport(std::make_unique<Viewport>()) {
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    _viewport->set_msaa(2);
    _viewport->set_update_mode(Viewport::UpdateMode::Always);
    connect(_viewport.get(), &Viewport::frame_ready, this, qOverload<>(&QWidget::update));
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &ModelPreview::_frame);
}

// Defined here, where Viewport is a complete type: the header only declares it, and the unique_ptr
// cannot destroy an incomplete one.
ModelPreview::~ModelPreview() = default;

bool ModelPreview::_build() {
    _key = UserArgs::last_value("--model=").value_or("crystal_mine");
    _out = UserArgs::last_value("--out=").value_or(QString());
    const bool far = UserArgs::last_value("--variant=").value_or(QString()) == "lod";
    const auto path = Resources::key_path(AssetMaterials::MODEL_DIR + (far ? "lod/" : ""), _key, ".glb");
    const ModelScenePtr scene = path ? ModelScene::load(*path) : nullptr;
    if (!scene) {
        console_warning("Modell fehlt: " + path.value_or(AssetMaterials::MODEL_DIR + _key + ".glb"));
        return false;
    }
    if (!offline_run::gl_ready()) return false;
    // A missing inventory is no failure here: the offset stays 0 and the model is seen from the
    // usual side.
    if (const auto inventory = orl::read_inventory(orl::inventory_path(Resources::root())))
        for (const auto& entry : *inventory)
            if (entry.key == _key && entry.kind == "ships") _yaw_offset = 180;
    _studio();
    Node3D* model = scene->instantiate();
    _viewport->root()->add_child(model);
    if (const QStringList unknown = AssetMaterials::apply(model); !unknown.isEmpty())
        console_warning("Kein Material hinterlegt für: " + unknown.join(", "));
    if (ModelLife* life = ModelLife::attach(model)) life->bay_speed = BAY_SPEED;
    _player = stage_parts::first_player(model);
    // The list of views depends on whether a player was found, so the search for it must come
    // first.
    _views = orl::preview_views(_player != nullptr);

    const Aabb box = ModelLife::_bounds(model);
    _centre = box.center();
    // Half the box's diagonal, the radius of a sphere that holds the whole box: 2 x 3 x 6 has a
    // diagonal of 7 and gives 3.5. The lower bound keeps the radius above zero for an empty box.
    _radius = std::max(double(box.size().length()) * 0.5, 0.01);
    const QVector3D size = box.size(), low = box.position();
    console_line(QString("MODEL %1 size %2 x %3 x %4 min %5, %6, %7")
                     .arg(_key)
                     .arg(size.x(), 0, 'f', 2).arg(size.y(), 0, 'f', 2).arg(size.z(), 0, 'f', 2)
                     .arg(low.x(), 0, 'f', 2).arg(low.y(), 0, 'f', 2).arg(low.z(), 0, 'f', 2));

    auto ground_material = StandardMaterial::create();
    ground_material->set_albedo(QVector3D(0.045f, 0.05f, 0.062f));
    ground_material->set_roughness(0.95f);
    auto* ground = new MeshNode(Primitives::plane({400, 400}), _viewport->root());
    // Slightly above the model's lowest point, so that a flat underside does not share a plane
    // with the ground and flicker against it.
    ground->set_position({0, low.y() + 0.02f, 0});
    ground->set_material_override(ground_material);

    _camera = new Camera3D(_viewport->root());
    // The near and far planes given here last only until _show_view sets them by the camera's
    // distance.
    _camera->set_perspective(30, 0.05f, 4000);
    _camera->make_current();
    _show_view(0);
    return true;
}

// Nothing here depends on the model, so pictures of different models share the same light and
// tone.
void ModelPreview::_studio() {
    Node3D* root = _viewport->root();
    auto* sun = new DirectionalLight(root);
    sun->set_rotation_degrees({-40, 37, 0});
    sun->set_color({1.0f, 0.88f, 0.74f});
    sun->set_energy(1.7f);
    sun->set_shadow_enabled(true);
    sun->set_shadow_blur(1.2f);
    sun->set_shadow_max_distance(90);
    auto* rim = new DirectionalLight(root);
    rim->set_rotation_degrees({-18, 153, 0});
    rim->set_color({0.45f, 0.65f, 1.0f});
    rim->set_energy(0.9f);
    rim->set_specular(0.25f);
    auto* fill = new DirectionalLight(root);
    fill->set_rotation_degrees({-28, -62, 0});
    fill->set_color({0.62f, 0.72f, 1.0f});
    fill->set_energy(0.42f);
    fill->set_specular(0);
    fill->set_lights_sky(false);

    auto env = std::make_shared<Environment>();
    env->background = Environment::Background::Sky;
    env->sky = Sky::gradient({0.02f, 0.03f, 0.07f}, {0.1f, 0.15f, 0.26f}, {0.02f, 0.02f, 0.03f}, {0.08f, 0.11f, 0.18f});
    env->ambient_color = {0.22f, 0.27f, 0.38f};
    env->ambient_energy = 0.6f;
    env->reflections_from_sky = true;
    env->tonemap = Environment::Tonemap::Aces;
    env->exposure = 1.05f;
    env->white = 6.0f;
    env->glow.enabled = true;
    env->glow.intensity = 0.75f;
    env->glow.strength = 1.05f;
    env->glow.bloom = 0.08f;
    env->glow.hdr_threshold = 1.0f;
    env->glow.blend = Environment::GlowBlend::Screen;
    env->adjustments.enabled = true;
    env->adjustments.contrast = 1.08f;
    env->adjustments.saturation = 1.12f;
    _viewport->set_environment(env);
}

void ModelPreview::_show_view(int index) {
    const orl::PreviewView& view = _views[index];
    const orl::PreviewCamera c = orl::preview_camera(view, _centre, _radius, _yaw_offset);
    _camera->set_position(c.position);
    _camera->look_at(c.focus);
    const float distance = (c.position - c.focus).length();
    // The planes follow the distance, because a far plane many times the near one costs depth
    // precision. At distance 100 they are 1 and 2000; at 10 the near plane is 0.1 and the far one
    // is held at 500.
    _camera->set_near(std::max(0.01f * distance, 0.05f));
    _camera->set_far(std::max(distance * 20, 500.0f));
    // A pose is a fraction of the animation's length: 0.25 of 8 seconds seeks to 2. The pause
    // holds it while the view's frames pass. A negative pose leaves the player as it is.
    if (_player && view.pose >= 0) {
        _player->play();
        _player->pause();
        _player->seek(float(view.pose * _player->current_length()));
    }
}

void ModelPreview::_frame() {
    if (_done) return;
    // Building waits for the first frame instead of running in the constructor, so a listener can
    // be connected to finished before a failure is reported.
    if (!_started) {
        _started = true;
        if (!_build()) _finish(EXIT_FAILURE);
        return;
    }
    _viewport->render_if_due();
    // Without an output prefix the counter never moves and the first view stays. With one, frames
    // 1 to 23 return here and the 24th goes on to save.
    if (_out.isEmpty() || ++_frames < FRAMES_PER_VIEW) return;
    _frames = 0;
    // Draws once more whether or not a frame is due, so that the saved image shows the current
    // view.
    _viewport->render();
    if (!offline_run::save(_viewport->image(), _out + "_" + _views[_view].name + ".png")) return _finish(EXIT_FAILURE);
    ++_saved;
    // After the last view _view lies past the end of _views; _done, set by _finish, keeps later
    // frames from using it.
    if (++_view >= _views.size()) return _finish(EXIT_SUCCESS);
    _show_view(_view);
}

void ModelPreview::_finish(int code) {
    _done = true;
    emit finished(code);
    offline_run::exit_program(code);
}

void ModelPreview::resizeEvent(QResizeEvent*) {
    // The viewport's size is in device pixels: 800 x 600 at ratio 1.5 becomes 1200 x 900. The
    // minimum of 1 keeps a collapsed widget from asking for an empty target.
    _viewport->set_size(QSize(std::max(width(), 1), std::max(height(), 1)) * devicePixelRatioF());
}

void ModelPreview::paintEvent(QPaintEvent*) {
    control_pixels::paint(this, _viewport->image(), Qt::black);
}
