#pragma once
// What a drone looks like from frame to frame: its node set from the drone record, the weld
// sparks and glow under its tool, the rotors, the glow's flicker and the site's weld light that
// follows the welding drone. Flicker and light energy use the general random source.
#include "colony_crane_model.h"
#include "colony_drones.h"

class Node3D;
class ParticleEmitter;
class PointLight;

namespace ColonyDroneLook {

// The nodes of one drone.
struct Look {
    Node3D* node = nullptr;
    ColonyCrewModels::DroneRig rig;
    ParticleEmitter* sparks = nullptr;
    Node3D* glow = nullptr;
};

// The weld sparks under a drone's tool: world-space particles leaving along the tool's
// (0, 0.7, 1) within 60°, 12 of them from quality 1 and 7 at quality 0; not emitting yet.
ParticleEmitter* make_sparks(Node3D* tool, int quality);

// Sets the drone's node, sparks and glow from its record (after each simulation step).
void show(const Look& look, const ColonyDrones::Drone& drone);

// The cosmetic pass of one crew for a frame of `frame_dt` seconds.
void cosmetics(const std::vector<Look>& looks, const ColonyDrones::Crew& crew, PointLight* light, int quality,
               double frame_dt);

} // namespace ColonyDroneLook
