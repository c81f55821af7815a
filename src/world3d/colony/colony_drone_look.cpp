/*
 * Applies a drone's record to its nodes in show, after a simulation step, and adds the effects
 * that run per frame in cosmetics. The glow's visibility set by show decides in cosmetics whether
 * it flickers and whether the weld light is lit, so show has to come first.
 */
#include "colony_drone_look.h"

#include "node_3d.h"
#include "particle_emitter.h"
#include "point_light.h"

#include <QRandomGenerator>

namespace ColonyDroneLook {

ParticleEmitter* make_sparks(Node3D* tool, int quality) {
    auto* sparks = new ParticleEmitter(tool);
    sparks->set_amount(quality >= 1 ? 12 : 7);
    sparks->set_lifetime(0.5f);
    sparks->set_direction(QVector3D(0.0f, 0.7f, 1.0f));
    sparks->set_spread(60.0f);
    sparks->set_velocity(2.0f, 5.5f);
    sparks->set_gravity(QVector3D(0.0f, -12.0f, 0.0f));
    // The ramp ends at alpha 0, so sparks fade out over their lifetime.
    sparks->set_color_ramp(QVector4D(3.2f, 2.4f, 1.3f, 1.0f), QVector4D(2.0f, 0.6f, 0.1f, 0.0f));
    sparks->set_local_coords(false);
    sparks->set_emitting(false);
    return sparks;
}

void show(const Look& look, const ColonyDrones::Drone& drone) {
    look.node->set_visible(drone.shown);
    look.node->set_world_transform(drone.xf);
    if (look.sparks) look.sparks->set_emitting(drone.sparks_on);
    if (look.glow) look.glow->set_visible(drone.glow_on);
}

void cosmetics(const std::vector<Look>& looks, const ColonyDrones::Crew& crew, PointLight* light, int quality,
               double frame_dt) {
    // Flicker draws from the global generator, so the frame rate cannot shift the number sequence
    // of the seeded simulation.
    auto* random = QRandomGenerator::global();
    for (size_t d = 0; d < looks.size() && d < crew.drones.size(); ++d) {
        const ColonyDrones::State state = crew.drones[d].state;
        if (state == ColonyDrones::D_WAIT || state == ColonyDrones::D_GONE) continue;
        for (Node3D* rotor : looks[d].rig.rotors)
            rotor->rotate_object_local(QVector3D(0, 1, 0), float(38.0 * frame_dt));
        if (looks[d].glow && looks[d].glow->visible())
            looks[d].glow->set_scale(float(0.55 + 0.7 * random->generateDouble()));
    }
    if (!light) return;
    const int owner = crew.light_owner;
    // Dark at quality 0, without an owner, or while the owner has no node or its glow is off.
    const bool lit = owner >= 0 && size_t(owner) < looks.size() && quality >= 1 && looks[size_t(owner)].glow &&
                     looks[size_t(owner)].glow->visible();
    light->set_visible(lit);
    if (!lit) return;
    const QVector3D tip = looks[size_t(owner)].rig.tool->world_position();
    const Node3D* parent = light->parent_node();
    // The tip is in world space and the light's position in its parent's, so it goes through the
    // inverse of the parent's transform.
    light->set_position(parent ? parent->world_transform().inverted().map(tip) : tip);
    light->set_energy(float(1.4 + 2.2 * random->generateDouble()));
}

} // namespace ColonyDroneLook
