#pragma once
// Adds the fleets console to the view registry; called once from register_views().
void register_fleets_messages();
