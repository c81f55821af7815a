#pragma once
// The process-wide state behind AssetMaterials, shared by its source files: the options read
// from the command line, the caches and the atlas rows. Main thread only.
#include "asset_materials.h"
#include "texture.h"

#include <map>
#include <optional>

struct AssetOptions {
    bool no_far_models = false;    // --ohne-fernmodelle
    bool no_shadow_models = false; // --ohne-schattenmodell
    bool single_surfaces = false;  // --einzelflaechen
    bool all_tiers = false;        // --stufen-alle
    std::optional<int> tier_level; // --stufe=
};

struct AssetState {
    std::optional<AssetOptions> options;
    QHash<QString, MaterialPtr> materials;
    QHash<QString, ModelScenePtr> scenes; // by resource path; null for a broken file
    ShaderPtr building_shader, atlas_shader, clip_shader;
    QHash<QString, MeshPtr> shadow_proxies; // by model key; null when none can be made
    // Atlas rows.
    bool rows_laid_out = false;
    QHash<QString, int> row_index;
    std::vector<QPair<QString, SurfaceDefinition>> rows;
    TexturePtr colour_array, normal_array;
    ShaderMaterialPtr shared_atlas;
    QHash<QString, AssetMaterials::MergeResult> merged_by_path;
    // Keyed by the mesh itself: the entry holds the mesh, so its address is never reused.
    std::map<const Mesh*, std::pair<MeshPtr, AssetMaterials::MergeResult>> merged_by_mesh;
};

AssetState& asset_state();
const AssetOptions& asset_options();
// The linear form of an sRGB colour.
QVector3D srgb_to_linear(const QVector3D& c);
