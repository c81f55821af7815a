/*
 * Ties two view paths to factories, each of which builds a new parentless widget per call.
 */
#include "fleets_messages_registration.h"

#include "fleet_view.h"
#include "messages_view.h"
#include "view_registry.h"

void register_fleets_messages() {
    ViewRegistry::add("scripts/views/fleet_view", [] { return new FleetView; });
    ViewRegistry::add("scripts/views/messages_view", [] { return new MessagesView; });
}
