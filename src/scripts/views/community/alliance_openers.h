#pragma once
// Fills the alliance entries of `kit_openers()`: `open_alliance`, `open_alliance_directory`,
// `open_alliance_perks` (which asks the alliance view for the player's role first) and
// `open_treaties`. Called once from the community registration; main thread.
void register_alliance_openers();
