/*
 * Turns model keys into loaded scenes, and imported material names into library materials or
 * shaders. Control usually runs from tier_key, which picks a key with its suffix, to model_scene,
 * whose instantiated node tree is then dressed by apply, or by apply_clipped for the cut look.
 * Scenes, shaders, named materials and shadow proxies are cached in the AssetState behind
 * asset_state(), so repeated calls share them; apply_clipped is the exception and makes new
 * materials on each call. The plain building shader and its clip variant come from one place,
 * clip_shader, which building_shader calls when its own entry is still empty.
 */
#include "asset_materials.h"

#include "asset_state.h"
#include "console.h"
#include "mesh_node.h"
#include "node_3d.h"
#include "renderer.h"
#include "resources.h"
#include "standard_material.h"
#include "user_args.h"
#include "vertex_packing.h"

#include <cmath>

const uint32_t AssetMaterials::MERGE_FLAGS = VertexPacking::ALL;

// Built on the first call rather than at program start, so static initialisers in other source
// files may use it in any order.
AssetState& asset_state() {
    static AssetState state;
    return state;
}

// Command-line flags are looked up once and then served from the state, so a later change to the
// arguments has no effect until the state is reset. The reference points into that state and must
// not be kept across reset_caches_for_tests().
const AssetOptions& asset_options() {
    AssetState& s = asset_state();
    if (!s.options) {
        AssetOptions o;
        o.no_far_models = UserArgs::has("--ohne-fernmodelle");
        o.no_shadow_models = UserArgs::has("--ohne-schattenmodell");
        o.single_surfaces = UserArgs::has("--einzelflaechen");
        o.all_tiers = UserArgs::has("--stufen-alle");
        if (const auto level = UserArgs::last_value("--stufe=")) o.tier_level = level->toInt(); // no number: 0
        s.options = o;
    }
    return *s.options;
}

// Applies the sRGB curve per channel: a straight line up to 0.04045, a power curve above it. For
// example 0.5 becomes about 0.214. Values above 1 take the power branch and are not clamped.
QVector3D srgb_to_linear(const QVector3D& c) {
    auto one = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return QVector3D(one(c.x()), one(c.y()), one(c.z()));
}

void AssetMaterials::reset_caches_for_tests() {
    asset_state() = AssetState();
}

bool AssetMaterials::far_enabled() {
    return !asset_options().no_far_models;
}

bool AssetMaterials::merge_enabled() {
    return !asset_options().single_surfaces;
}

// Models.

QString AssetMaterials::tier_key(const QString& key, int level) {
    const AssetOptions& o = asset_options();
    // The forced level replaces only levels above 0, so a request for level 0 keeps the lowest
    // tier. A negative value is ignored, while `--stufe=` without a number counts as 0.
    if (o.tier_level && *o.tier_level >= 0 && level > 0) level = *o.tier_level;
    // Counts the thresholds reached: a level that meets two of them starts at suffix 2. The index
    // can equal the number of thresholds, so TIER_SUFFIXES needs one entry more than TIER_LEVELS.
    int index = 0;
    for (int threshold : TIER_LEVELS)
        if (level >= threshold) ++index;
    // Steps down to the highest tier that may be shown and has a file. Index 0 is not tested, so
    // the result then is the key with the first suffix even when no such file exists.
    for (; index > 0; --index) {
        const QString candidate = key + TIER_SUFFIXES[index];
        // `--stufen-alle` lifts only the release list; the file must still be there.
        if (!o.all_tiers && !TIER_RELEASED.contains(candidate)) continue;
        const auto path = Resources::key_path(MODEL_DIR, candidate, ".glb");
        if (path && Resources::exists(*path)) break;
    }
    return key + TIER_SUFFIXES[index];
}

namespace {
// A model file of the tree; a broken one is remembered as none, so it warns once.
ModelScenePtr load_scene(const std::optional<QString>& path) {
    // A missing path or file leaves no cache entry and is looked up again next time. Only the
    // outcome of an actual load is stored, null included.
    if (!path || !Resources::exists(*path)) return nullptr;
    AssetState& s = asset_state();
    auto found = s.scenes.find(*path);
    if (found == s.scenes.end()) found = s.scenes.insert(*path, ModelScene::load(*path));
    return *found;
}
} // namespace

// A far request without a far file falls through to the full model and returns the same cached
// pointer as a full request. FarSwap::_start compares the two pointers to detect this.
ModelScenePtr AssetMaterials::model_scene(const QString& key, bool far) {
    const auto load = load_scene;
    if (far && far_enabled())
        if (auto scene = load(Resources::key_path(MODEL_DIR + "lod/", key, ".glb"))) return scene;
    return load(Resources::key_path(MODEL_DIR, key, ".glb"));
}

// Materials.

ShaderPtr AssetMaterials::look_shader(const QString& path) {
    ShaderPtr raw = Shader::load(path);
    if (!raw) return nullptr;
    const QString look = QString::fromUtf8(Resources::bytes(LOOK_SHADER_PATH + ".glsl"));
    // The look text goes in before clip_shader patches the result, so a clip marker is found
    // whether it stands in the shader itself or in the shared look.
    return Shader::from_source(raw->replaced("// SURFACE_LOOK", look), path);
}

namespace {
ShaderPtr building_shader() {
    AssetState& s = asset_state();
    if (!s.building_shader) AssetMaterials::clip_shader(); // loads the plain shader with it
    return s.building_shader;
}

// The pointer refers into the static list and stays valid as long as the list does. The search is
// linear and the first entry of a name wins; null means the name is not a surface.
const SurfaceDefinition* surface_of(const QString& name) {
    for (const auto& [n, def] : AssetMaterials::SURFACES)
        if (n == name) return &def;
    return nullptr;
}

const GlowDefinition* glow_of(const QString& name) {
    for (const auto& [n, glow] : AssetMaterials::GLOWS)
        if (n == name) return &glow;
    return nullptr;
}

const AssetMaterials::TextureEntry* texture_of(const QString& name) {
    for (const auto& t : AssetMaterials::TEX)
        if (t.name == name) return &t;
    return nullptr;
}
} // namespace

// Fills both shader entries of the state. If the source cannot be loaded it returns null and
// leaves both empty, so the next call tries again.
ShaderPtr AssetMaterials::clip_shader() {
    AssetState& s = asset_state();
    if (s.clip_shader) return s.clip_shader;
    s.building_shader = look_shader(SHADER_PATH);
    if (!s.building_shader) return nullptr;
    QString code = s.building_shader->code();
    // Each replacement wraps the current text in a temporary Shader, because `replaced` is a
    // method of Shader; `code` carries the result on to the next patch.
    auto patch = [&code](const QString& marker, const QString& text) {
        code = Shader::from_source(code)->replaced(marker, text);
    };
    // The default cut height is far above ordinary geometry, so a material on this shader appears
    // whole until its `clip_y` is set.
    patch("// CLIP_UNIFORMS", "uniform float clip_y = 100000.0;\n"
                              "uniform vec3 clip_glow = vec3(0.2, 0.85, 1.0);\n"
                              "varying float clip_world_y;");
    // The cut is a world height, so the vertex is taken through the model matrix first. Moving or
    // scaling the node therefore moves the geometry through the cut.
    patch("// CLIP_VERTEX", "clip_world_y = (MODEL_MATRIX * vec4(VERTEX, 1.0)).y;");
    patch("// CLIP_FRAGMENT", "if (clip_world_y > clip_y) discard;");
    // The glow fills the last 0.22 units below the cut. With clip_y at 2.0 it is zero at height
    // 1.78, twice clip_glow at 1.89 and four times clip_glow at 2.0.
    patch("// CLIP_EMISSION", "EMISSION += clip_glow * smoothstep(clip_y - 0.22, clip_y, clip_world_y) * 4.0;");
    s.clip_shader = Shader::from_source(code, SHADER_PATH + "_clip");
    return s.clip_shader;
}

// Makes a new material per call, so a caller may change its parameters or shader without touching
// the cached library materials. Returns null only when the building shader is not available.
ShaderMaterialPtr AssetMaterials::_surface(const SurfaceDefinition& def) {
    ShaderPtr shader = building_shader();
    if (!shader) return nullptr;
    auto m = ShaderMaterial::create(shader);
    const TextureEntry* tex = texture_of(def.tex);
    // A texture name that TEX does not hold leaves the three texture parameters unset; the
    // remaining parameters are still filled in.
    if (tex) {
        // The base pictures are grey detail maps whose `mid` is their mean: read as data, not sRGB.
        m->set_param("surface_tex", Texture::load(TEX_DIR + tex->file + ".png"));
        m->set_param("surface_nrm", Texture::load(TEX_DIR + tex->file + "_n.png"));
        m->set_param("tex_mid", tex->mid);
    }
    m->set_param("tint", def.tint);
    m->set_param("metallic", def.metal);
    m->set_param("roughness", def.rough);
    m->set_param("tex_scale", def.scale);
    m->set_param("tex_contrast", def.contrast);
    m->set_param("normal_strength", def.normal);
    m->set_param("wear_amount", def.wear);
    m->set_param("wear_color", def.wear_color);
    m->set_param("wear_metallic", def.wear_metal);
    m->set_param("wear_roughness", def.wear_rough);
    m->set_param("variation", def.variation);
    m->set_param("stripes", def.stripes);
    m->set_param("desaturate", def.desaturate);
    m->set_param("grid", def.grid);
    // Colours arrive in sRGB; the compatibility renderer draws them as they are.
    m->set_param("linear_colors", Renderer::compatibility_mode() ? 0.0f : 1.0f);
    return m;
}

// Looks the name up among surfaces, then glows, then `crystal`, so a name in two lists is taken as
// a surface. Unknown names return null and are not cached; apply reports them to its caller.
MaterialPtr AssetMaterials::get_material(const QString& name) {
    AssetState& s = asset_state();
    if (auto found = s.materials.value(name)) return found;
    MaterialPtr made;
    if (const SurfaceDefinition* def = surface_of(name)) {
        made = _surface(*def);
    } else if (const GlowDefinition* glow = glow_of(name)) {
        // Library colours are sRGB; the standard material takes linear ones (as the atlas rows).
        const bool linear = !Renderer::compatibility_mode();
        auto m = StandardMaterial::create();
        // The colour is darkened before the conversion, and the order matters: a channel of 1.0
        // becomes 0.25 and then about 0.051 in linear form. In compatibility mode it stays 0.25.
        m->set_albedo(linear ? srgb_to_linear(glow->color * 0.25f) : glow->color * 0.25f);
        m->set_emission_enabled(true);
        m->set_emission(linear ? srgb_to_linear(glow->color) : glow->color);
        m->set_emission_energy(glow->energy);
        m->set_roughness(0.4f);
        made = m;
    } else if (name == "crystal") {
        made = ShaderMaterial::load(CRYSTAL_SHADER_PATH);
    }
    if (!made) return nullptr;
    made->set_name(name);
    s.materials.insert(name, made);
    return made;
}

// Dressing.

namespace {
// Gathers the nodes into a list first, so the dressing code changes meshes and materials after the
// walk has ended. `model` must not be null.
std::vector<MeshNode*> mesh_nodes(Node3D* model, bool include_self) {
    std::vector<MeshNode*> out;
    model->visit(
        [&](Node3D* n) {
            if (auto* mn = qobject_cast<MeshNode*>(n)) out.push_back(mn);
        },
        include_self);
    return out;
}

float longest_side(const Mesh& mesh) {
    const QVector3D size = mesh.bounds().size();
    return std::max({size.x(), size.y(), size.z()});
}

void add_once(QStringList& list, const QString& name) {
    if (!list.contains(name)) list << name;
}
} // namespace

// In merge mode every mesh is exchanged for its merged version; otherwise the meshes stay and each
// known surface gets an override on its node. A null model gives an empty list.
QStringList AssetMaterials::apply(Node3D* model) {
    QStringList unknown;
    if (!model) return unknown;
    const std::vector<MeshNode*> nodes = mesh_nodes(model, true);
    if (merge_enabled()) {
        // The largest part must be known before the first one is judged, hence a separate pass.
        // Sizes are in each mesh's own space, so node scale does not count.
        float largest = 0;
        for (MeshNode* n : nodes)
            if (n->mesh()) largest = std::max(largest, longest_side(*n->mesh()));
        for (MeshNode* n : nodes) {
            if (!n->mesh()) continue;
            // Measured before set_mesh, so it compares with `largest`, which was also taken from
            // the original meshes.
            const float size = longest_side(*n->mesh());
            const MergeResult merged = merged_mesh(n->mesh());
            n->set_mesh(merged.mesh);
            // Overrides are set by surface index and refer to the surfaces of the mesh just
            // replaced.
            n->clear_surface_override_materials();
            for (const QString& name : merged.missing)
                add_once(unknown, name);
            // With a largest part of 10 units, parts shorter than 2 on their longest side stop
            // casting a shadow.
            if (size < largest * SHADOW_MIN_SHARE) n->set_cast_shadow(GeometryNode::ShadowCasting::Off);
        }
        return unknown;
    }
    for (MeshNode* n : nodes) {
        if (!n->mesh()) continue;
        for (int i = 0; i < n->mesh()->surface_count(); ++i) {
            // The name is read from the mesh's own material, not from an override, so applying
            // again still finds the imported name. Surfaces without a material are passed over.
            const MaterialPtr own = n->mesh()->surface_material(i);
            if (!own) continue;
            if (MaterialPtr library = get_material(own->name()))
                n->set_surface_override_material(i, library);
            else
                add_once(unknown, own->name());
        }
    }
    return unknown;
}

// Returns each material it made once, so the caller can move the cut by setting `clip_y` on all of
// them. They are new for each call: library materials are shared, and a cut set on those would
// show on other models too.
std::vector<ShaderMaterialPtr> AssetMaterials::apply_clipped(Node3D* model) {
    std::vector<ShaderMaterialPtr> made;
    if (!model || !clip_shader()) return made;
    QHash<QString, ShaderMaterialPtr> by_name;
    auto look = [&](const QString& name) -> ShaderMaterialPtr {
        if (auto found = by_name.value(name)) return found;
        ShaderMaterialPtr m;
        if (const SurfaceDefinition* def = surface_of(name)) {
            m = _surface(*def);
        } else if (const GlowDefinition* glow = glow_of(name)) {
            // A glow is rebuilt as a surface definition here, because the cut exists only in the
            // building shader. Its colour and energy are multiplied into one `emission` parameter.
            SurfaceDefinition d;
            d.tex = "paint";
            d.tint = glow->color * 0.25f;
            d.metal = 0.0f, d.rough = 0.4f, d.scale = 0.3f, d.wear = 0.0f, d.contrast = 0.0f;
            m = _surface(d);
            if (m) m->set_param("emission", glow->color * glow->energy);
        } else {
            // Unknown names still need a material that can be cut. SURFACES must keep its
            // `steel_mid` entry, since the lookup result is dereferenced directly.
            m = _surface(*surface_of("steel_mid"));
        }
        if (!m) return nullptr;
        // The clip shader is the building shader plus the clip additions, so the parameters that
        // _surface set by name apply to it as well.
        m->set_shader(clip_shader());
        m->set_name(name);
        by_name.insert(name, m);
        made.push_back(m);
        return m;
    };
    // Unlike apply, this leaves out a mesh on the model's root node and visits only the nodes
    // below it.
    for (MeshNode* n : mesh_nodes(model, false)) {
        if (!n->mesh()) continue;
        for (int i = 0; i < n->mesh()->surface_count(); ++i)
            if (const MaterialPtr own = n->mesh()->surface_material(i))
                n->set_surface_override_material(i, look(own->name()));
    }
    return made;
}

namespace {
// Reads the `lod/` path directly instead of through model_scene, whose fallback would hand back
// the full model. Without a far model, or without a `static` mesh in it, there is no proxy.
MeshPtr make_shadow_proxy(const QString& key) {
    ModelScenePtr far = load_scene(Resources::key_path(AssetMaterials::MODEL_DIR + "lod/", key, ".glb"));
    if (!far) return nullptr;
    // The instance serves only to reach the mesh and is deleted on every way out; the proxy is
    // built from its own joined arrays.
    std::unique_ptr<Node3D> instance(far->instantiate());
    auto* source = qobject_cast<MeshNode*>(instance->find("static"));
    if (!source || !source->mesh() || source->mesh()->surface_count() == 0) return nullptr;
    SurfaceArrays joined;
    for (int i = 0; i < source->mesh()->surface_count(); ++i) {
        // Only positions and indices are carried over, since a shadow needs the shape alone. This
        // also lets surfaces with different materials become one.
        SurfaceArrays only;
        only.positions = source->mesh()->arrays(i).positions;
        only.indices = source->mesh()->arrays(i).indices;
        joined.append(only);
    }
    auto proxy = std::make_shared<Mesh>();
    proxy->add_surface(std::move(joined));
    return proxy;
}
} // namespace

// Each successful call adds another proxy node, so call it once per model. False means the model's
// own shadow casting is unchanged.
bool AssetMaterials::add_shadow_proxy(Node3D* model, const QString& key) {
    if (!model || !far_enabled() || asset_options().no_shadow_models) return false;
    auto* target = qobject_cast<MeshNode*>(model->find("static"));
    if (!target || !target->mesh()) return false;
    AssetState& s = asset_state();
    auto found = s.shadow_proxies.find(key);
    // A null result is stored too, so a key without a usable far model is tried only once.
    if (found == s.shadow_proxies.end()) found = s.shadow_proxies.insert(key, make_shadow_proxy(key));
    if (!*found) return false;
    // Switched off only after a proxy is certain; otherwise the model would be left without a
    // shadow from this part.
    target->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    auto* proxy = new MeshNode(*found, target);
    proxy->set_name("schattenwurf");
    proxy->set_cast_shadow(GeometryNode::ShadowCasting::ShadowsOnly);
    proxy->set_layers(target->layers());
    return true;
}
