/*
 * Registers a factory that returns a new, parentless GalaxyView per call.
 */
#include "galaxy_place_registration.h"

#include "galaxy_view.h"
#include "view_registry.h"

void register_galaxy_place() {
    ViewRegistry::add("scripts/views/galaxy_view", [] { return new GalaxyView; });
}
