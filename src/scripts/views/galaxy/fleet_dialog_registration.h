#pragma once
// Adds the send-fleet dialog to the view registry; called once from register_views().
void register_fleet_dialog();
