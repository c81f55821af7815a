#pragma once
// Registers every view of the galaxy area with the view registry; called from register_views().
#include "galaxy_place_registration.h"

inline void register_galaxy_views() {
    register_galaxy_place();
}
