#pragma once
// The material of camera-facing particle quads: unshaded, `dot` tinted by each particle's vertex
// colour, alpha blended, or added to what lies behind when `additive`. Main thread only.
#include "standard_material.h"

StandardMaterialPtr particle_quads(TexturePtr dot, bool additive);
