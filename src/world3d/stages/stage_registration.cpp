/*
 * Puts lambdas into the shared opener table that return the concrete stages as view pointers, so
 * callers need neither stage header.
 */
#include "stage_registration.h"

#include "kit_openers.h"
#include "medal_stage.h"
#include "reward_stage.h"

void register_stages() {
    kit_openers().reward_stage = [](const QString& kind) -> RewardStageView* { return RewardStage::create(kind); };
    kit_openers().medal_stage = [](const QString& symbol, int tier) -> MedalStageView* {
        return MedalStage::create(symbol, tier);
    };
}
