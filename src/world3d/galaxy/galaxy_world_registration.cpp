/*
 * Registers a factory that makes a new host without a parent.
 */
#include "galaxy_world_registration.h"

#include "galaxy_world_host.h"

#include "class_registry.h"

void register_galaxy_world() {
    ClassRegistry::add(GalaxyWorldHost::CLASS_NAME, [] { return new GalaxyWorldHost; });
}
