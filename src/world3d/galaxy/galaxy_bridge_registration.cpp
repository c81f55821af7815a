/*
 * Adds a factory for parentless GalaxyBridge objects to the view registry.
 */
#include "galaxy_bridge_registration.h"

#include "galaxy_bridge.h"

#include "view_registry.h"

void register_galaxy_bridge() {
    ViewRegistry::add(GalaxyBridge::PATH, [] { return new GalaxyBridge; });
}
