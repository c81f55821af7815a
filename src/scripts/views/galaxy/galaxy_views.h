#pragma once
// Registers every view of the galaxy area with the view registry; called from register_views().
#include "fleet_dialog_registration.h"
#include "fleets_messages_registration.h"
#include "galaxy_place_registration.h"

inline void register_galaxy_views() {
    register_galaxy_place();
    register_fleet_dialog();
    register_fleets_messages();
}
