/*
 * Registers a factory for the bridge; each call makes a new, parentless one.
 */
#include "colony_bridge_registration.h"

#include "colony_bridge.h"

#include "view_registry.h"

void register_colony_bridge() {
    ViewRegistry::add(ColonyBridge::PATH, [] { return new ColonyBridge; });
}
