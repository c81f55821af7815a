#pragma once
// Reduced index lists for a surface (level of detail), made with meshoptimizer: each level keeps
// about half the triangles of the one before, as long as that still removes a tenth of them and
// the error stays small; the error is in mesh units. Plain function; any thread.
#include "mesh.h"

std::vector<LodLevel> make_lods(const SurfaceArrays& arrays, int max_levels = 4);
