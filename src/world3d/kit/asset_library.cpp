// The tables of the model material library: textures, surfaces, glows and level tiers.
#include "asset_materials.h"

namespace {
// Sets the five values given for every surface below; all other fields keep the defaults of
// SurfaceDefinition.
SurfaceDefinition def(const char* tex, QVector3D tint, float metal, float rough, float scale) {
    SurfaceDefinition d;
    d.tex = tex;
    d.tint = tint;
    d.metal = metal;
    d.rough = rough;
    d.scale = scale;
    return d;
}

// Works on its own copy and returns it, so a table entry can change further fields inside one
// expression.
template <class F>
SurfaceDefinition with(SurfaceDefinition d, F change) {
    change(d);
    return d;
}
} // namespace

// Each entry gives the name used by surfaces, the file name and the mid value. "rock" loads
// rock_cliff.png and rock_cliff_n.png, and its surfaces use 0.048 unless they set a mid of their
// own.
const QList<AssetMaterials::TextureEntry> AssetMaterials::TEX = {
    {"steel", "steel_panels", 0.185f}, {"paint", "paint_worn", 0.41f}, {"rock", "rock_cliff", 0.048f},
    {"concrete", "concrete_slab", 0.237f}, {"deck", "deck_plate", 0.075f}};

// The position here is the layer number written into the atlas: "paint" is 1 and "deck" is 4. Each
// name needs an entry in TEX, because a name without one adds no layer and the layers after it
// would move down.
const QStringList AssetMaterials::TEX_ORDER = {"steel", "paint", "rock", "concrete", "deck"};

// The order sets the atlas rows, 0 to 17, and the glows follow from 18. merge() compares these
// names with the names of a mesh's materials, so renaming an entry leaves such surfaces out of the
// joined one. Keep names unique across both lists: a repeated name would still take up a row.
const QList<QPair<QString, SurfaceDefinition>> AssetMaterials::SURFACES = {
    {"steel_dark", with(def("steel", {0.085f, 0.092f, 0.11f}, 0.6f, 0.48f, 0.36f), [](auto& d) {
         d.contrast = 0.7f, d.normal = 1.0f;
     })},
    {"steel_mid", with(def("steel", {0.2f, 0.215f, 0.24f}, 0.55f, 0.42f, 0.3f), [](auto& d) {
         d.contrast = 0.6f, d.normal = 1.0f;
     })},
    {"steel_light", with(def("steel", {0.32f, 0.335f, 0.36f}, 0.7f, 0.33f, 0.42f), [](auto& d) {
         d.contrast = 0.55f, d.normal = 1.0f;
     })},
    {"hazard", with(def("paint", {0.72f, 0.4f, 0.025f}, 0.15f, 0.55f, 0.34f), [](auto& d) {
         d.wear = 1.0f, d.wear_color = {0.36f, 0.37f, 0.4f};
     })},
    {"hazard_stripe", with(def("paint", {0.72f, 0.4f, 0.025f}, 0.15f, 0.55f, 0.34f), [](auto& d) {
         // Same paint as "hazard", but with stripes, and with wear left at its default.
         d.stripes = 2.2f, d.wear_color = {0.36f, 0.37f, 0.4f};
     })},
    {"rubber", with(def("paint", {0.016f, 0.016f, 0.02f}, 0.0f, 0.7f, 0.5f), [](auto& d) {
         d.wear = 0.0f, d.contrast = 0.4f;
     })},
    {"deck", with(def("deck", {0.13f, 0.14f, 0.16f}, 0.6f, 0.5f, 0.3f), [](auto& d) { d.normal = 1.2f; })},
    {"concrete", with(def("concrete", {0.19f, 0.2f, 0.22f}, 0.0f, 0.88f, 0.13f), [](auto& d) {
         // wear_metal is 0 so that worn edges stay as unmetallic as the concrete itself; "rock"
         // does the same.
         d.wear = 0.5f, d.wear_color = {0.34f, 0.35f, 0.37f}, d.wear_metal = 0.0f, d.wear_rough = 0.8f;
     })},
    {"rock", with(def("rock", {0.058f, 0.061f, 0.07f}, 0.0f, 0.92f, 0.22f), [](auto& d) {
         d.wear = 0.4f, d.wear_color = {0.13f, 0.14f, 0.17f}, d.wear_metal = 0.0f, d.wear_rough = 0.85f;
         d.normal = 0.9f, d.variation = 0.3f, d.desaturate = 0.7f;
     })},
    {"copper", with(def("steel", {0.55f, 0.26f, 0.11f}, 0.9f, 0.3f, 0.5f), [](auto& d) {
         // Copper has no picture of its own: it is the steel texture under a copper tint, with a
         // lighter tone where it wears.
         d.contrast = 0.5f, d.wear_color = {0.85f, 0.52f, 0.32f};
     })},
    {"paint_white", with(def("paint", {0.5f, 0.52f, 0.54f}, 0.1f, 0.5f, 0.3f), [](auto& d) {
         d.wear = 0.9f, d.wear_color = {0.2f, 0.21f, 0.23f};
     })},
    {"paint_blue", with(def("paint", {0.03f, 0.095f, 0.26f}, 0.2f, 0.5f, 0.34f), [](auto& d) {
         d.wear = 0.9f, d.wear_color = {0.36f, 0.37f, 0.4f};
     })},
    {"paint_red", with(def("paint", {0.42f, 0.05f, 0.04f}, 0.2f, 0.5f, 0.34f), [](auto& d) {
         d.wear = 0.9f, d.wear_color = {0.36f, 0.37f, 0.4f};
     })},
    {"solar_cell", with(def("paint", {0.022f, 0.065f, 0.26f}, 0.35f, 0.16f, 0.3f), [](auto& d) {
         // The one surface with a grid; low contrast and a weak normal map keep the paint texture
         // from showing through it.
         d.wear = 0.0f, d.contrast = 0.15f, d.grid = 1.25f, d.normal = 0.1f, d.variation = 0.05f;
     })},
    {"ore", with(def("rock", {0.09f, 0.1f, 0.13f}, 0.75f, 0.42f, 0.5f), [](auto& d) {
         // Uses the rock picture too, but its metal value of 0.75, against 0 for "rock", makes it
         // shine.
         d.wear = 0.9f, d.wear_color = {0.42f, 0.45f, 0.52f}, d.desaturate = 0.5f, d.variation = 0.35f;
     })},
    {"paint_steelblue", with(def("paint", {0.13f, 0.19f, 0.29f}, 0.3f, 0.5f, 0.34f), [](auto& d) {
         d.wear = 0.9f, d.wear_color = {0.38f, 0.4f, 0.44f};
     })},
    {"paint_dark", with(def("paint", {0.035f, 0.04f, 0.05f}, 0.2f, 0.55f, 0.34f), [](auto& d) {
         d.wear = 0.9f, d.wear_color = {0.3f, 0.31f, 0.34f};
     })},
    {"glass_dark", with(def("paint", {0.01f, 0.02f, 0.035f}, 0.6f, 0.08f, 0.3f), [](auto& d) {
         d.wear = 0.0f, d.contrast = 0.1f;
     })},
};

// Each entry is a colour and an energy. add_lights() finds colours here by putting "glow_" before
// the word in a node's name, so "glass_blue" can serve as a material but never as the colour of
// such a light. The dim entries have less energy, and some also a slightly different colour.
const QList<QPair<QString, GlowDefinition>> AssetMaterials::GLOWS = {
    {"glow_warm", {{1.0f, 0.55f, 0.16f}, 3.0f}},       {"glow_cyan", {{0.2f, 0.85f, 1.0f}, 2.6f}},
    {"glow_red", {{1.0f, 0.0f, 0.07f}, 1.0f}},         {"glow_green", {{0.2f, 1.0f, 0.36f}, 2.2f}},
    {"glow_blue", {{0.16f, 0.45f, 1.0f}, 3.0f}},       {"glow_purple", {{0.46f, 0.1f, 1.0f}, 2.6f}},
    {"glow_white", {{0.9f, 0.95f, 1.0f}, 2.4f}},       {"glow_warm_dim", {{1.0f, 0.46f, 0.08f}, 1.15f}},
    {"glow_cyan_dim", {{0.2f, 0.85f, 1.0f}, 1.1f}},    {"glow_green_dim", {{0.2f, 1.0f, 0.36f}, 1.0f}},
    {"glow_blue_dim", {{0.16f, 0.45f, 1.0f}, 1.3f}},   {"glow_purple_dim", {{0.42f, 0.08f, 1.0f}, 1.2f}},
    {"glow_white_dim", {{0.9f, 0.95f, 1.0f}, 1.0f}},   {"glow_red_dim", {{1.0f, 0.0f, 0.06f}, 0.75f}},
    {"glass_blue", {{0.1f, 0.36f, 0.75f}, 0.55f}},
};

const QList<int> AssetMaterials::TIER_LEVELS = {15, 30};
// The endings "_t2" and "_t3" must match those that TIER_RELEASED adds to its keys.
const QStringList AssetMaterials::TIER_SUFFIXES = {"", "_t2", "_t3"};

// Built once when the program's static data is set up. The 19 keys give 38 names, such as
// "shipyard_t2" and "shipyard_t3".
const QSet<QString> AssetMaterials::TIER_RELEASED = [] {
    const QStringList keys = {"shipyard",       "robotics_factory", "nanite_factory", "industrial_complex",
                              "research_lab",   "senate",           "university",     "metal_storage",
                              "crystal_storage", "deuterium_tank",  "solar_plant",    "geo_power",
                              "wind_power",     "trade_office",     "terraformer",    "metal_mine",
                              "crystal_mine",   "deuterium_synth",  "recycling_plant"};
    QSet<QString> out;
    // A key listed here releases both higher tiers together; releasing only one would need its
    // full name added separately.
    for (const QString& k : keys)
        out << k + "_t2" << k + "_t3";
    return out;
}();
