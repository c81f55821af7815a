#pragma once
// Adds the galaxy map's place view ("scripts/views/galaxy_view") to the view registry. Called
// from register_galaxy_views().
void register_galaxy_place();
