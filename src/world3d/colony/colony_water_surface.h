#pragma once
// The GPU side of the colony water: the baked field as a float texture, the terrain hook, the
// flat water surface and the looks of each surface variant on both materials. Free functions over
// a baked ColonyWater; the colony world owns what they make. Main thread.
#include "colony_water.h"

#include "shader_material.h"
#include "texture.h"

class MeshNode;
class Node3D;

namespace ColonyWaterSurface {

inline const QString SHADER = QStringLiteral("world3d/shaders/water");

// The field's three channels as a 32-bit float texture without mipmaps (read with texelFetch).
TexturePtr field_texture(const ColonyWater& water);
// Hands the field and the frame parameters to the terrain material.
void attach_terrain(ShaderMaterial& terrain, const TexturePtr& field);
// The flat surface over the field's rectangle at the water level, or null without the shader.
MeshNode* build_surface(Node3D* parent, const TexturePtr& field, const TexturePtr& detail);
// The colours of `variant` (class_m for a name it does not know) on the water surface and on the
// terrain; either may be null. The water's sky colour is tinted by `sky_tint`.
void apply_biome(const QString& variant, ShaderMaterial* water, ShaderMaterial* terrain,
                 QVector3D sky_tint = QVector3D(1, 1, 1));

} // namespace ColonyWaterSurface
