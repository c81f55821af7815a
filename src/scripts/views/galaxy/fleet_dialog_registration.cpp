/*
 * Registers a factory under the holder's class key; each call builds a new dialog.
 */
#include "fleet_dialog_registration.h"

#include "fleet_dialog.h"
#include "fleet_dialog_holder.h"
#include "view_registry.h"

void register_fleet_dialog() {
    ViewRegistry::add(FleetDialogHolder::DIALOG_CLASS, [] { return new FleetDialog; });
}
