#pragma once
// Where every unit stands at a moment of replay time: the attacker's approach, both fleets'
// creep, the fighters' attack loops, the victors' advance, a draw's withdrawal and a surrender's
// turn. Closed formulas of the clock (no integration), so any time can be evaluated after a jump.
#include "battle_scene.h"

namespace Battle {

FleetState fleet_state(const BattlePlan& plan, int side, double t);
// A fighter's attack loop offset in side space at time s.
QVector3D loop_offset(const BattleUnit& u, double intro, double s);
// Where a unit stands at time t (a platform unit keeps its stored transform).
Xform unit_xform(const BattleScene& scene, const BattleUnit& u, double t);
// Both sides' fleet states at the scene's time.
void update_fleet(BattleScene& scene);
// Places every living unit at the scene's time (dying ones twist and sink); with dt > 0 also
// their velocities.
void update_units(BattleScene& scene, double dt);

} // namespace Battle
