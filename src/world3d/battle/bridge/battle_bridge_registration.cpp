/*
 * Registers a factory that makes a new, parentless bridge per call.
 */
#include "battle_bridge_registration.h"

#include "battle_bridge.h"

#include "view_registry.h"

void register_battle_bridge() {
    ViewRegistry::add(BattleBridge::PATH, [] { return new BattleBridge; });
}
