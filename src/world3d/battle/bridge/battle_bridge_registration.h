#pragma once
// Makes the battle bridge known by its path ("world3d/battle_bridge").
void register_battle_bridge();
