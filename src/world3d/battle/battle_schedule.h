#pragma once
// The plan's timed parts: deaths with their blasts, then the shots. Internal to Plan::build,
// which calls them in this order on one generator (the order of draws is part of the replay).
#include "battle_plan.h"
#include "seeded_random.h"

namespace Battle {

void schedule_deaths(BattlePlan& plan, SeededRandom& rng);
void schedule_shots(BattlePlan& plan, SeededRandom& rng);

} // namespace Battle
