/*
 * Finds the named nodes of a crane or drone model and keeps them as pointers in a rig, then sets
 * the crane from its plain record. crane_model_usable comes first, as the rig's hook is null in a
 * model that fails it. rig_crane stops the timeline; after that show sets visibility, size and
 * heading and calls pose for the animation time. The rigs hold plain pointers into the model, good
 * as long as that model lives.
 */
#include "colony_crane_model.h"

#include "colony_crane.h"
#include "colony_drones.h"

#include "animation_player.h"
#include "console.h"
#include "node_3d.h"

#include <QtMath>

namespace ColonyCrewModels {

namespace {
std::vector<Node3D*> named_from(Node3D* model, const QString& prefix) {
    std::vector<Node3D*> found;
    model->visit([&](Node3D* n) {
        if (n->name().startsWith(prefix)) found.push_back(n);
    });
    return found;
}

// Where `mark` sits in the model's own space, `fallback` when the model lacks it.
QVector3D offset_of(const Node3D* model, const QString& mark, QVector3D fallback) {
    const Node3D* n = model->find(mark);
    if (!n) return fallback;
    QMatrix4x4 m;
    // Climbs from the mark to the model with the parent's transform multiplied on the left. The
    // model's own transform stays out, so the result is in model space: a mark at (0, -0.1, 0)
    // under a node merely shifted by (0, -0.2, 0) gives (0, -0.3, 0).
    for (; n && n != model; n = n->parent_node())
        m = n->transform() * m;
    return m.map(QVector3D());
}
} // namespace

bool crane_model_usable(const Node3D* model, const QString& file) {
    if (model && model->find(QStringLiteral("mount_hook"))) return true;
    console_warning(QStringLiteral("Kranmodell %1 ohne mount_hook: keine Kraene").arg(file));
    return false;
}

CraneRig rig_crane(Node3D* model) {
    CraneRig rig;
    rig.node = model;
    rig.wheels = named_from(model, QStringLiteral("roll_"));
    rig.blink = model->find(QStringLiteral("blink_warn"));
    rig.hook = model->find(QStringLiteral("mount_hook"));
    rig.stack_mark = model->find(QStringLiteral("mount_stack"));
    model->visit([&rig](Node3D* n) {
        auto* player = qobject_cast<AnimationPlayer*>(n);
        if (player && !rig.player) rig.player = player;
    });
    // A player without animations is dropped, so front() below has an element and pose skips the
    // seek.
    if (rig.player && rig.player->animation_names().isEmpty()) rig.player = nullptr;
    if (rig.player) {
        rig.player->play(rig.player->animation_names().front());
        rig.player->pause();
    }
    return rig;
}

void pose(const CraneRig& rig, const ColonyCrane::Crane& crane) {
    if (rig.player) rig.player->seek(float(ColonyCrane::pose_time(crane)), true);
}

void show(const CraneRig& rig, const ColonyCrane::Crane& crane) {
    rig.node->set_visible(crane.state != ColonyCrane::K_GONE);
    rig.node->set_scale(float(ColonyCrane::scale_of(crane)));
    // The heading is in radians, fromAxisAndAngle takes degrees. The position is not touched here.
    rig.node->set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, float(qRadiansToDegrees(crane.vehicle.heading))));
    pose(rig, crane);
}

void blink(const CraneRig& rig, double now) {
    if (rig.blink) rig.blink->set_visible(ColonyCrane::blink_on(now));
}

DroneRig rig_drone(Node3D* model) {
    DroneRig rig;
    rig.rotors = named_from(model, QStringLiteral("spin_"));
    rig.tool = model->find(QStringLiteral("mount_tool"));
    if (!rig.tool) rig.tool = model;
    rig.load_mark = model->find(QStringLiteral("mount_load"));
    if (!rig.load_mark) rig.load_mark = model;
    return rig;
}

QVector3D tool_offset(const Node3D* model) {
    return offset_of(model, QStringLiteral("mount_tool"), ColonyDrones::TOOL_OFFSET);
}

QVector3D load_offset(const Node3D* model) {
    return offset_of(model, QStringLiteral("mount_load"), QVector3D());
}

} // namespace ColonyCrewModels
