#pragma once
// The one generator behind the model kit's random timers (spark and arc rhythm, flash flicker)
// and the far swaps' staggered checks. Seeded with 1 at start; tests reseed it. Lives for the
// process. Main thread only.
#include "seeded_random.h"

SeededRandom& kit_random();
