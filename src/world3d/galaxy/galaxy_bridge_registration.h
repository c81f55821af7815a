#pragma once
// Makes the galaxy bridge known by its path ("world3d/galaxy_bridge").
void register_galaxy_bridge();
