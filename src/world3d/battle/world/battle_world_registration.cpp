/*
 * Registers a factory that makes a new, parentless host per call.
 */
#include "battle_world_registration.h"

#include "battle_world_host.h"

#include "class_registry.h"

void register_battle_world() {
    ClassRegistry::add(BattleWorldHost::CLASS_NAME, [] { return new BattleWorldHost; });
}
