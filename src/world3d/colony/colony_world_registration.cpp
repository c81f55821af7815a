/*
 * Registers a factory under the host's class name; every call makes a new host without a parent.
 */
#include "colony_world_registration.h"

#include "colony_world_host.h"

#include "class_registry.h"

void register_colony_world() {
    ClassRegistry::add(ColonyWorldHost::CLASS_NAME, [] { return new ColonyWorldHost; });
}
