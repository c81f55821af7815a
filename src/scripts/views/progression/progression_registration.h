#pragma once
// Registers the progression views: fills the opener table's entries of the unlock overlay, the
// skill tree, the story view and the achievement look, and adds the intro coach
// ("scripts/views/intro_coach"). Called once from `register_views()`.
void register_progression_views();
