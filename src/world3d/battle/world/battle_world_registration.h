#pragma once
// Makes the battle world's standalone host known to the scene files.
void register_battle_world();
