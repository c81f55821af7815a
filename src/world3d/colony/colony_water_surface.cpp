/*
 * Hands the baked water field and its constants to two shaders: the terrain, which
 * `attach_terrain` prepares, and the water plane, which `build_surface` creates. `field_texture`
 * needs a baked ColonyWater and its result is meant for both. `apply_biome` then sets the colours
 * of a surface variant and can be called again whenever the variant changes.
 */
#include "colony_water_surface.h"

#include "mesh_node.h"
#include "noise_texture.h"
#include "primitives.h"

namespace ColonyWaterSurface {
namespace {
QVector4D rect() {
    return QVector4D(ColonyWater::RECT_X, ColonyWater::RECT_Z, ColonyWater::RECT_W, ColonyWater::RECT_H);
}

// Shared by both materials, so terrain and water map the field to the same ground rectangle and
// agree on the levels.
void set_frame(ShaderMaterial& m) {
    m.set_param("water_rect", rect());
    m.set_param("water_level", float(ColonyWater::LEVEL));
    m.set_param("water_bank", float(ColonyWater::BANK));
    m.set_param("water_depth", float(ColonyWater::DEPTH));
}

// Seamless, so it can repeat across the plane without visible joins; the fixed seed gives the same
// ripples each time.
TexturePtr ripple_texture() {
    NoiseParams p;
    p.width = p.height = 256;
    p.seed = 9031;
    p.frequency = 0.022f;
    p.octaves = 3;
    p.gain = 0.55f;
    p.seamless = true;
    p.mipmaps = true;
    p.normal_map = true;
    p.bump_strength = 9.0f;
    return NoiseTexture::create(p);
}
} // namespace

TexturePtr field_texture(const ColonyWater& water) {
    if (!water.is_baked()) return nullptr;
    TextureOptions o;
    o.mipmaps = false;
    // No filtering or mipmaps, so a lookup returns the stored floats of one cell unmixed.
    o.filter = TextureFilter::Nearest;
    o.wrap = TextureWrap::Clamp;
    return Texture::from_floats(water.field_width(), water.field_height(), 3, water.cells(), false, o);
}

void attach_terrain(ShaderMaterial& terrain, const TexturePtr& field) {
    if (field) terrain.set_param("water_map", field);
    terrain.set_param("water_geo_grow", float(ColonyWater::GEO_GROW));
    set_frame(terrain);
}

MeshNode* build_surface(Node3D* parent, const TexturePtr& field, const TexturePtr& detail) {
    auto material = ShaderMaterial::load(SHADER);
    // Checked before the node is made, so a failed load leaves nothing under the parent; callers
    // must handle null.
    if (!material) return nullptr;
    auto* node = new MeshNode(Primitives::plane(QVector2D(ColonyWater::RECT_W, ColonyWater::RECT_H)), parent);
    node->set_name("Water");
    // The plane is centred on its node, so it goes to the rectangle's middle, (64, -54), at water
    // level.
    node->set_position(QVector3D(ColonyWater::RECT_X + ColonyWater::RECT_W / 2, float(ColonyWater::LEVEL),
                                 ColonyWater::RECT_Z + ColonyWater::RECT_H / 2));
    node->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    if (field) material->set_param("water_map", field);
    if (detail) material->set_param("detail_map", detail);
    material->set_param("ripple_nrm", ripple_texture());
    set_frame(*material);
    node->set_material_override(material);
    return node;
}

// Either material may be null and is then skipped. Both get the same deep and shallow colours, so
// bed and surface match; `sky_tint` multiplies the sky colour per channel and affects only the
// water.
void apply_biome(const QString& variant, ShaderMaterial* water, ShaderMaterial* terrain, QVector3D sky_tint) {
    const ColonyWater::Look& look = ColonyWater::look_for(variant);
    if (water) {
        water->set_param("shallow_color", look.shallow);
        water->set_param("deep_color", look.deep);
        water->set_param("foam_color", look.foam);
        water->set_param("glow_color", look.glow);
        water->set_param("sky_color", QVector4D(look.sky * sky_tint, 1.0f));
        water->set_param("roughness", float(look.rough));
        water->set_param("frozen", float(look.frozen));
    }
    if (terrain) {
        terrain->set_param("water_deep", look.deep);
        terrain->set_param("water_shallow", look.shallow);
        terrain->set_param("shore_color", look.shore);
        terrain->set_param("water_lush", float(look.lush));
        terrain->set_param("water_frozen", float(look.frozen));
    }
}

} // namespace ColonyWaterSurface
