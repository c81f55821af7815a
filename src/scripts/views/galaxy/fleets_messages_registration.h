#pragma once
// Adds the fleets console and the message centre to the view registry; called once from register_views().
void register_fleets_messages();
