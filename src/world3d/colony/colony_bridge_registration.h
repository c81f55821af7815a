#pragma once
// Makes the colony bridge known by its path ("world3d/colony_bridge").
void register_colony_bridge();
