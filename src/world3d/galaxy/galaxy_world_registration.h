#pragma once
// Makes the galaxy world's standalone host known to the scene files.
void register_galaxy_world();
