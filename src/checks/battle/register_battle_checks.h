#pragma once
// Makes the battle check scene known to the scene files.
void register_battle_checks();
