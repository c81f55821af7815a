#pragma once
// Makes the colony world's standalone host known to the scene files.
void register_colony_world();
