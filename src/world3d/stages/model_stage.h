#pragma once
// A control that shows one building, ship or defence model turning slowly on a lit plinth,
// rendered off screen into a picture of its own that is shown stretched over the control. A
// finger turns the model sideways; a drag judged vertical (after AXIS_TRAVEL pixels) is left to
// the page, which scrolls. The finger arrives as mouse events: those Qt makes from a touch, or the
// mouse's own while the platform's pointer setting makes it a finger (`MouseFinger`). Screens make it through `create`, which gives none when 3D views are
// off or the model is missing (the caller then shows its flat picture); the icon renderer makes
// one directly without plinth and spin.
//
// The members are set before the stage is first shown; it builds its viewport, lights, model
// and plinth then and never rebuilds them. Its viewport is paced by `Pace` and stops while the
// stage is hidden. Owned by its parent control; the stage owns its viewport and the 3D tree.
// Main thread only.
#include "camera_3d.h"
#include "model_life.h"
#include "model_stage_rules.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

class Viewport;

class ModelStage : public QWidget {
    Q_OBJECT
public:
    static constexpr double SPIN = model_stage_rules::SPIN;
    static constexpr double RESUME_AFTER = model_stage_rules::RESUME_AFTER;
    static constexpr double AXIS_TRAVEL = model_stage_rules::AXIS_TRAVEL;
    static constexpr double MAX_PIXELS = 900000.0;
    static inline const QColor DIM_TINT = QColor::fromRgbF(0.62f, 0.68f, 0.8f, 0.9f);

    static ModelStage* create(const QString& model_key, const QString& model_kind = "building",
                              bool is_active = true, bool is_dimmed = false);
    static bool available(const QString& model_key);

    explicit ModelStage(QWidget* parent = nullptr);
    ~ModelStage() override;

    QString key;
    QString kind = "building";
    bool active = true;
    bool dimmed = false;
    bool show_plinth = true;
    bool auto_spin = true;
    double light_boost = 1.0;
    double pose_time = -1.0;

    // Places the camera so that the visible meshes fill `fill` of the picture from that turn and
    // tilt; without visible meshes the camera stays.
    void frame_for_icon(double yaw_deg, double pitch_deg, double fill = 0.9);
    // The viewport's current picture at its own resolution (drawn now).
    QImage snapshot();

    // The state, for the screens' checks and tests.
    bool built() const { return _pivot != nullptr; }
    Viewport* viewport() const { return _viewport.get(); }
    Camera3D* camera() const { return _camera; }
    Node3D* pivot() const { return _pivot; }
    Node3D* model() const { return _model; }
    ModelLife* life() const { return _life; }
    QWidget* picture() const { return _picture; }
    double turn_angle() const { return _turn.angle; }
    double turn_speed() const { return _turn.speed; }
    const model_stage_rules::Placement& placement() const { return _placed; }
    // One frame: the turn, then the draw when the pacer asks for it.
    void step(double dt);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void _build();
    void _place_model();
    void _place_camera();
    void _apply_render_size();
    void _show_picture();
    bool _is_ship() const { return kind == "ship"; }

    std::unique_ptr<Viewport> _viewport;
    QWidget* _picture = nullptr;
    QPointer<Node3D> _pivot;
    QPointer<Camera3D> _camera;
    QPointer<Node3D> _model;
    QPointer<ModelLife> _life;
    model_stage_rules::Placement _placed;
    model_stage_rules::Turn _turn;
    model_stage_rules::Drag _drag;
    QPointF _last_pos;
    double _last_dt = 1.0 / 60.0;
};
