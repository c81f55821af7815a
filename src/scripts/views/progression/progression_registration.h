#pragma once
// Registers the progression views: fills the opener table's entries of the unlock overlay, the
// skill tree and the achievement look. Called once from `register_views()`.
void register_progression_views();
