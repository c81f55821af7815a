#pragma once
// The marks of the construction crews' models: the crane's wheels, warning light, hook, stack
// mark and timeline player, the drone's rotors and its tool and load points. A crane model
// without a hook cannot serve: the layer then runs without cranes.
#include <QString>
#include <QVector3D>
#include <vector>

class AnimationPlayer;
namespace ColonyCrane {
struct Crane;
}
class Node3D;

namespace ColonyCrewModels {

struct CraneRig {
    Node3D* node = nullptr;
    AnimationPlayer* player = nullptr;
    std::vector<Node3D*> wheels;
    Node3D* blink = nullptr;
    Node3D* hook = nullptr;
    Node3D* stack_mark = nullptr;
};

// Whether `model` can be the crane model; without `mount_hook` it cannot, and one console line
// names `file`.
bool crane_model_usable(const Node3D* model, const QString& file);

// The marks of a crane instance. The first animation player with animations keeps the timeline:
// its first animation is started and paused at once, so only `pose` moves it.
CraneRig rig_crane(Node3D* model);
// Poses the timeline at the crane's animation time.
void pose(const CraneRig& rig, const ColonyCrane::Crane& crane);
// Sets the crane node from the crane: its size, its heading, its pose; hidden once gone.
void show(const CraneRig& rig, const ColonyCrane::Crane& crane);
// Shows the warning light for the wall-clock time `now`.
void blink(const CraneRig& rig, double now);

struct DroneRig {
    std::vector<Node3D*> rotors;
    Node3D* tool = nullptr;
    Node3D* load_mark = nullptr;
};

// The marks of a drone instance; a missing tool or load mark is the drone node itself.
DroneRig rig_drone(Node3D* model);
// The tool tip's offset in the model: every transform from `mount_tool` up to the root composed,
// or the standard offset when the model has no tool mark.
QVector3D tool_offset(const Node3D* model);
// The load point's offset in the model; the origin without a load mark.
QVector3D load_offset(const Node3D* model);

} // namespace ColonyCrewModels
