#pragma once
// The model stage's rules as plain functions: how a model is scaled and placed on the plinth,
// where the camera stands, how the model turns by itself and under a finger, and which way a
// drag goes. Plain values; any thread.
#include "aabb.h"

#include <QPointF>
#include <QVector3D>
#include <optional>

namespace model_stage_rules {

constexpr double SPIN = 14.0;         // degrees per second of the automatic turn
constexpr double RESUME_AFTER = 2.2;  // seconds without touch before it comes back
constexpr double SPIN_FADE = 1.2;     // seconds over which it fades in
constexpr double AXIS_TRAVEL = 5.0;   // pixels before a drag is judged
constexpr double SIDEWAYS_RATIO = 1.4;
constexpr double DEGREES_PER_PIXEL = 0.5;
constexpr double FLICK_DECAY = 3.2;
constexpr double START_ANGLE = -38.0;
constexpr double HALF_FOV = 13.0; // degrees; the lens is 26 degrees high
constexpr float MODEL_SIZE = 10.0f;
constexpr float SHIP_LIFT = 1.5f;

// Where a model of box `box` goes under the pivot.
struct Placement {
    float scale = 1;
    QVector3D position;
    float yaw_degrees = 0; // ships face the other way
    float lift = 0;
    float height = 6, radius = 6, plinth_radius = 6;
};
Placement place_model(const Aabb& box, bool ship, bool show_plinth);

struct CameraPlace {
    QVector3D focus, position;
    float distance = 0, near = 0.1f, far = 1;
};
// For a stage of `width` x `height` (any unit) and a placed model's measures.
CameraPlace place_camera(double width, double height, const Placement& model, bool ship);

// The automatic and flicked turn.
struct Turn {
    double angle = START_ANGLE;
    double speed = 0; // degrees per second
    double idle = RESUME_AFTER;
};
void step_turn(Turn& turn, double dt, bool held, bool auto_spin);

// A finger drag over the stage.
enum class Axis { Undecided, Sideways, Vertical };
struct Drag {
    bool dragging = false;
    Axis axis = Axis::Undecided;
    QPointF travel;
};
void begin_drag(Drag& drag, Turn& turn);
// One drag motion in pixels: the degrees it turns the model by when the drag is sideways (the
// event is then the stage's), none otherwise (the page may scroll).
std::optional<double> drag_turn(Drag& drag, QPointF motion);
// A sideways turn's effect on the model.
void apply_turn(Turn& turn, double degrees, double dt);

} // namespace model_stage_rules
