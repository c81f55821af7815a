/*
 * Shows one model on a turning pivot, drawn by an offscreen viewport whose image a child widget
 * stretches over the control. The scene is built once, on the first show or the first visible
 * frame, and `_pivot` being set marks it as built; the handlers that may run earlier check for
 * that. After that `step` advances the turn and asks for a render, and the viewport's
 * `frame_ready` signal carries the finished image to the picture. Mouse handlers change only the
 * drag and turn state, which the next `step` applies to the pivot. `_placed` links the model's
 * measured bounds to the plinth and the camera, so it must be filled before either is set up.
 */
#include "model_stage.h"

#include "animation_player.h"
#include "asset_materials.h"
#include "camera_3d.h"
#include "control_pixels.h"
#include "directional_light.h"
#include "environment.h"
#include "frame_loop.h"
#include "gesture_taming.h"
#include "mesh_node.h"
#include "model_life.h"
#include "model_plinth.h"
#include "mouse_finger.h"
#include "pace.h"
#include "render_size.h"
#include "resources.h"
#include "sky.h"
#include "stage_parts.h"
#include "ui.h"
#include "ui_colors.h"
#include "viewport.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <cmath>

namespace msr = model_stage_rules;

namespace {
constexpr int MSAA = 4;
constexpr int ICON_PASSES = 4;

// The stage's picture: the viewport's image stretched over the whole control, tinted when the
// model is dimmed. Ignores the pointer.
class StagePicture : public QWidget {
public:
    explicit StagePicture(QWidget* parent) : QWidget(parent) {
        setObjectName("stage_picture");
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Affects only images set afterwards; the one already held stays as it is.
    void set_tint(std::optional<QColor> tint) { _tint = tint; }
    void set_image(const QImage& image) {
        _image = _tint ? tinted(image, *_tint) : image;
        update();
    }
    const QImage& image() const { return _image; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (_image.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), _image);
    }

private:
    static QImage tinted(const QImage& source, const QColor& tint) {
        // In premultiplied form one multiplication per byte is enough. A tint with red 1 and alpha
        // 0.5 turns a red byte of 200 into 100 and halves alpha as well, so no colour byte exceeds
        // its alpha. The fixed RGBA byte order is what lets `x % 4` pick the channel.
        QImage out = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        const float k[4] = {float(tint.redF() * tint.alphaF()), float(tint.greenF() * tint.alphaF()),
                            float(tint.blueF() * tint.alphaF()), float(tint.alphaF())};
        for (int y = 0; y < out.height(); ++y) {
            uchar* row = out.scanLine(y);
            for (int x = 0; x < out.width() * 4; ++x)
                row[x] = uchar(float(row[x]) * k[x % 4] + 0.5f);
        }
        return out;
    }

    QImage _image;
    std::optional<QColor> _tint;
};

// An unchecked cast, valid only for `_picture`, which `_build` makes as a StagePicture.
StagePicture* as_picture(QWidget* w) {
    return static_cast<StagePicture*>(w);
}

DirectionalLight* light(Node3D* root, const QString& name, float tilt, float turn, const QVector3D& colour,
                        float energy) {
    auto* l = new DirectionalLight(root);
    l->set_name(name);
    l->set_rotation_degrees(QVector3D(-tilt, turn, 0));
    l->set_color(colour);
    l->set_energy(energy);
    return l;
}
} // namespace

ModelStage* ModelStage::create(const QString& model_key, const QString& model_kind, bool is_active,
                               bool is_dimmed) {
    // Callers must expect null. The check for an existing UI comes first because the next one uses
    // its instance.
    if (!UI::exists() || !UI::instance().use_3d() || !available(model_key)) return nullptr;
    auto* stage = new ModelStage();
    stage->key = model_key;
    stage->kind = model_kind;
    stage->active = is_active;
    stage->dimmed = is_dimmed;
    return stage;
}

bool ModelStage::available(const QString& model_key) {
    const auto path = Resources::key_path(AssetMaterials::MODEL_DIR, model_key, ".glb");
    return path && Resources::exists(*path);
}

ModelStage::ModelStage(QWidget* parent) : QWidget(parent) {
    setObjectName("model_stage");
    // The kit's pointer routing leaves a drag to the stage once the stage has judged it sideways.
    GestureTaming::judge_own_drags(this);
    // Connected from construction on, hidden or not; `step` itself decides what to do with a
    // frame.
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &ModelStage::step);
}

ModelStage::~ModelStage() = default;

void ModelStage::_build() {
    _viewport = std::make_unique<Viewport>();
    _viewport->set_transparent_background(true);
    _viewport->set_msaa(MSAA);
    _viewport->set_update_mode(Viewport::UpdateMode::Always);
    auto* picture = new StagePicture(this);
    picture->setGeometry(rect());
    if (dimmed) picture->set_tint(DIM_TINT);
    picture->show();
    _picture = picture;
    connect(_viewport.get(), &Viewport::frame_ready, this, &ModelStage::_show_picture);
    if (Pace::exists()) Pace::instance().drive(_viewport.get(), this);

    Node3D* root = _viewport->root();
    DirectionalLight* sun = light(root, "sun", 42, 37, {1.0f, 0.9f, 0.78f}, 1.75f);
    sun->set_shadow_enabled(true);
    sun->set_shadow_blur(1.4f);
    sun->set_shadow_splits(1);
    light(root, "rim", 16, 153, {0.42f, 0.66f, 1.0f}, 1.25f)->set_specular(0.3f);
    light(root, "fill", 26, -62, {0.62f, 0.72f, 1.0f}, 0.5f)->set_specular(0.0f);

    const EnvironmentPtr env = stage_parts::environment(
        Sky::gradient({0.03f, 0.05f, 0.1f}, {0.12f, 0.18f, 0.3f}, {0.02f, 0.02f, 0.03f},
                      {0.08f, 0.11f, 0.18f}),
        QVector3D(0.24f, 0.29f, 0.4f), float(0.65 * light_boost), float(1.05 * light_boost));
    env->background_color = QVector3D(0, 0, 0);
    _viewport->set_environment(env);

    _pivot = new Node3D(root);
    _pivot->set_name("pivot");
    _camera = new Camera3D(root);
    _camera->set_perspective(float(2 * msr::HALF_FOV), 0.1f, 100.0f);
    _camera->make_current();
    // Needs the camera made above. It frames the still empty placement, and `_place_model` frames
    // again once the model's bounds are known.
    _apply_render_size();
    _place_model();
}

void ModelStage::_place_model() {
    const ModelScenePtr scene = AssetMaterials::model_scene(key);
    // Without a model the stage still works: the camera is framed on the default placement, and
    // there is no life, pose or plinth.
    Node3D* model = scene ? scene->instantiate() : nullptr;
    if (!model) {
        _place_camera();
        return;
    }
    AssetMaterials::apply(model);
    // Measured before the placement's scale, turn and position are set, since these are derived
    // from the box.
    const Aabb box = ModelLife::_bounds(model);
    _placed = msr::place_model(box, _is_ship(), show_plinth);
    model->set_scale(_placed.scale);
    model->set_rotation_degrees(QVector3D(0, _placed.yaw_degrees, 0));
    model->set_position(_placed.position);
    _pivot->add_child(model);
    _model = model;
    _life = ModelLife::attach(model);
    _life->set_active(active);
    // A negative `pose_time` leaves the animations running; zero or more freezes each player at
    // that time.
    if (pose_time >= 0)
        model->visit([this](Node3D* n) {
            if (auto* player = qobject_cast<AnimationPlayer*>(n)) {
                player->set_speed_scale(0);
                player->seek(float(pose_time));
                // A looping animation would wrap a pose at its very end back to the start.
                player->set_looping(player->current_animation(), false);
            }
        });
    // The plinth hangs on the pivot beside the model, so it turns along but does not take on the
    // model's own scale.
    if (show_plinth) model_plinth::build(_pivot, _placed.plinth_radius, _is_ship(), UiColors::ACCENT);
    _place_camera();
}

void ModelStage::_place_camera() {
    // A resize can arrive before the scene is built.
    if (!_camera) return;
    const msr::CameraPlace c = msr::place_camera(width(), height(), _placed, _is_ship());
    _camera->set_position(c.position);
    _camera->look_at(c.focus);
    _camera->set_near(c.near);
    _camera->set_far(c.far);
}

void ModelStage::_apply_render_size() {
    if (!_viewport) return;
    const auto fit = render_size(control_pixels::canvas(QSizeF(size())),
                                 control_pixels::unit_points() * devicePixelRatioF(), MAX_PIXELS);
    // With no usable size the viewport keeps its last one. Otherwise the camera is placed again,
    // because its framing depends on the control's proportions.
    if (!fit) return;
    _viewport->set_size(fit->pixels);
    _place_camera();
}

void ModelStage::_show_picture() {
    if (_picture && _viewport) as_picture(_picture)->set_image(_viewport->image());
}

void ModelStage::step(double dt) {
    if (!_pivot && isVisible()) _build();
    if (!_pivot) return;
    // Kept for `mouseMoveEvent`, whose events bring no frame time of their own.
    _last_dt = dt;
    msr::step_turn(_turn, dt, _drag.dragging, auto_spin);
    _pivot->set_rotation_degrees(QVector3D(0, float(_turn.angle), 0));
    // A hidden stage that is already built keeps turning but draws nothing.
    if (isVisible()) _viewport->render_if_due();
}

// Fits the model, plinth included, into the picture by trial: place the camera, project the box
// corners, then correct focus and distance. `fill` is the share of the tighter side to cover and
// must be above zero. Does nothing before the scene is built, and a later resize puts the normal
// camera back.
void ModelStage::frame_for_icon(double yaw_deg, double pitch_deg, double fill) {
    if (!_pivot || !_camera) return;
    // Stored as well as applied, since the next `step` sets the pivot from `_turn.angle` again.
    _turn.angle = yaw_deg;
    _pivot->set_rotation_degrees(QVector3D(0, float(yaw_deg), 0));
    const double pitch = qDegreesToRadians(pitch_deg);
    // A unit vector from the focus to the camera: pitch 0 looks level along z, pitch 30 gives (0,
    // 0.5, 0.87).
    const QVector3D dir(0, float(std::sin(pitch)), float(std::cos(pitch)));
    std::vector<QVector3D> points;
    _pivot->visit(
        [&](Node3D* n) {
            auto* mesh = qobject_cast<MeshNode*>(n);
            if (!mesh || !mesh->mesh() || !mesh->is_visible_in_tree()) return;
            const Aabb box = mesh->mesh()->bounds();
            const QMatrix4x4 m = mesh->world_transform();
            // Eight box corners stand in for the mesh's vertices. This is cheap, but a round shape
            // may end up a little smaller than `fill` asks.
            for (int i = 0; i < 8; ++i)
                points.push_back(m.map(box.corner(i)));
        },
        false);
    if (points.empty()) return;
    const Aabb all = Aabb::from_points(points.data(), int(points.size()));
    QVector3D focus = all.center();
    // Twice the distance at which half the diagonal fills the view, so all points start well in
    // front of the camera and project sensibly.
    double distance = all.size().length() / std::tan(qDegreesToRadians(msr::HALF_FOV));
    const QSize vp = _viewport->size();
    for (int pass = 0; pass < ICON_PASSES; ++pass) {
        _camera->set_position(focus + dir * float(distance));
        _camera->look_at(focus);
        _camera->set_near(float(std::max(0.05 * distance, 0.1)));
        _camera->set_far(float(4 * distance));
        // QRectF::united skips empty rectangles, so a rectangle of points would never grow.
        QPointF low = _camera->project(points.front()), high = low;
        for (const QVector3D& p : points) {
            const QPointF px = _camera->project(p);
            low = QPointF(std::min(low.x(), px.x()), std::min(low.y(), px.y()));
            high = QPointF(std::max(high.x(), px.x()), std::max(high.y(), px.y()));
        }
        const QRectF projected(low, high);
        // The tighter side decides. In a 200 by 200 view a projection of 100 by 60 uses 0.5, and
        // with `fill` 0.8 the distance is multiplied by 0.625.
        const double used = std::max(projected.width() / vp.width(), projected.height() / vp.height());
        const QPointF offset = projected.center() - QPointF(vp.width() / 2.0, vp.height() / 2.0);
        // World units covered by one pixel at the focus's depth, which turns the pixel offset into
        // a shift of the focus.
        const double per_pixel = 2 * distance * std::tan(qDegreesToRadians(msr::HALF_FOV)) / vp.height();
        const QMatrix4x4 frame = _camera->world_transform();
        const QVector3D right = frame.column(0).toVector3D().normalized();
        const QVector3D up = frame.column(1).toVector3D().normalized();
        // Pixel y grows downwards while `up` points upwards, hence the minus.
        focus += right * float(offset.x() * per_pixel) - up * float(offset.y() * per_pixel);
        // Perspective makes this correction inexact, as near corners grow faster than far ones, so
        // the passes repeat it. The lower bound on `used` keeps the distance from becoming zero.
        distance *= std::max(used, 1e-6) / fill;
    }
    // The last pass changed focus and distance after placing the camera, so it has to be placed
    // once more.
    _camera->set_position(focus + dir * float(distance));
    _camera->look_at(focus);
    _camera->set_near(float(std::max(0.05 * distance, 0.1)));
    _camera->set_far(float(4 * distance));
}

QImage ModelStage::snapshot() {
    // Renders at once instead of waiting for the next frame; gives a null image before the scene
    // is built or when the render fails.
    if (!_viewport || !_viewport->render()) return {};
    return _viewport->image();
}

void ModelStage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Must come before the next line, which needs the viewport.
    if (!_pivot) _build();
    _viewport->set_update_mode(Viewport::UpdateMode::Always);
}

void ModelStage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (_viewport) _viewport->set_update_mode(Viewport::UpdateMode::Never);
}

void ModelStage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Until a frame of the new size arrives, the old image is simply stretched.
    if (_picture) _picture->setGeometry(rect());
    _apply_render_size();
}

void ModelStage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && MouseFinger::is_finger(event)) {
        msr::begin_drag(_drag, _turn);
        // Positions are kept in device pixels here and in `mouseMoveEvent`; both must use the same
        // unit, or the first motion would jump.
        _last_pos = event->position() * devicePixelRatioF();
        GestureTaming::claim_drag(this, false);
    }
    // Ignored even when a drag begins, so the parent widgets still get the press while the
    // direction is undecided.
    event->ignore();
}

void ModelStage::mouseMoveEvent(QMouseEvent* event) {
    if (!_drag.dragging) {
        event->ignore();
        return;
    }
    const QPointF at = event->position() * devicePixelRatioF();
    const QPointF motion = at - _last_pos;
    // Updated even while the drag is undecided, so each motion holds only the newest movement.
    _last_pos = at;
    // Empty as long as the drag does not turn the model; such moves are left to the parents. Once
    // there is an angle, the stage claims the drag and accepts the event.
    if (const auto degrees = msr::drag_turn(_drag, motion)) {
        msr::apply_turn(_turn, *degrees, _last_dt);
        GestureTaming::claim_drag(this, true);
        event->accept();
        return;
    }
    event->ignore();
}

void ModelStage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Ends the drag for any left release, finger or not; from here `step_turn` sees that
        // nothing holds the model.
        _drag.dragging = false;
        GestureTaming::claim_drag(this, false);
    }
    event->ignore();
}
