/*
 * Registers a factory for the galaxy check scene by name.
 */
#include "register_galaxy_checks.h"

#include "galaxy_test.h"

#include "class_registry.h"

void register_galaxy_checks() {
    ClassRegistry::add(GalaxyTest::CLASS_NAME, [] { return new GalaxyTest; });
}
