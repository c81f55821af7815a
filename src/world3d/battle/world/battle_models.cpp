/*
 * Turns a unit type into meshes and materials the scene can draw. type_info picks and measures a
 * model once per key, and merged_mesh bakes that model through merge_scene into a single mesh for
 * each side, with the dart standing in where nothing loads. Hero models take another path:
 * apply_side and hide_rock put overrides on a live node tree. Both paths draw their colours from
 * side_material, which shares one patched shader and keeps its results per side. Dropping the type
 * cache drops the merged meshes with it, but not the materials.
 */
#include "battle_models.h"

#include "battle_look.h"

#include "asset_materials.h"
#include "mesh_node.h"
#include "model_life.h"
#include "node_3d.h"
#include "resources.h"

#include <QVector4D>
#include <algorithm>
#include <map>
#include <memory>

namespace Battle {

namespace {
const QString ROCK = QStringLiteral("rock");
const QString STEEL_MID = QStringLiteral("steel_mid");
constexpr float SIDE_RIM_STRENGTH = 0.85f;
constexpr QVector4D DART_COLOR{0.9f, 0.06f, 0.5f, 1.0f};

// The battle's own surfaces, beside the library's.
const QList<QPair<QString, SurfaceDefinition>>& extra_surfaces() {
    // Built once on first use. The name must match the one in recolor(), because side_material
    // finds the surface by that name.
    static const QList<QPair<QString, SurfaceDefinition>> list = [] {
        SurfaceDefinition rust;
        rust.tex = "paint";
        rust.tint = QVector3D(0.26f, 0.09f, 0.07f);
        rust.metal = 0.3f;
        rust.rough = 0.5f;
        rust.scale = 0.34f;
        rust.wear = 0.9f;
        rust.wear_color = QVector3D(0.4f, 0.38f, 0.38f);
        return QList<QPair<QString, SurfaceDefinition>>{{"battle_paint_rust", rust}};
    }();
    return list;
}

// The battle's own list is searched first, so it wins over a library surface of the same name.
// Null sends side_material on to the library's ready-made materials.
const SurfaceDefinition* surface_named(const QString& name) {
    for (const auto& [n, def] : extra_surfaces())
        if (n == name) return &def;
    for (const auto& [n, def] : AssetMaterials::SURFACES)
        if (n == name) return &def;
    return nullptr;
}

bool is_turret(const QString& role) {
    return is_platform_role(role);
}

// Walks the tree depth first, multiplying transforms on the way down. The root node's own
// transform counts too, and nodes without a mesh still pass theirs on to their children.
void visit_meshes(Node3D* node, const QMatrix4x4& parent,
                  const std::function<void(MeshNode*, const QMatrix4x4&)>& fn) {
    const QMatrix4x4 here = parent * node->transform();
    if (auto* m = qobject_cast<MeshNode*>(node); m && m->mesh()) fn(m, here);
    for (Node3D* child : node->child_nodes())
        visit_meshes(child, here, fn);
}

// Surfaces with no material or an unnamed one are filed under steel_mid, so merging still gives
// them a surface to join.
QString material_name(const Mesh& mesh, int i) {
    const MaterialPtr m = mesh.surface_material(i);
    return m && !m->name().isEmpty() ? m->name() : STEEL_MID;
}
} // namespace

// Entry 0 turns blue paint and glows red, entry 1 the reverse. A name without an entry keeps its
// own colour. The two are not mirror images: paint_steelblue and glass_blue change only in entry
// 0.
const std::array<QHash<QString, QString>, 2>& BattleModels::recolor() {
    static const std::array<QHash<QString, QString>, 2> table{{
        {{"paint_blue", "paint_red"},
         {"paint_steelblue", "battle_paint_rust"},
         {"glow_cyan", "glow_warm"},
         {"glow_blue", "glow_red"},
         {"glow_cyan_dim", "glow_warm_dim"},
         {"glow_blue_dim", "glow_red_dim"},
         {"glass_blue", "glow_red_dim"}},
        {{"paint_red", "paint_blue"},
         {"glow_warm", "glow_cyan"},
         {"glow_red", "glow_blue"},
         {"glow_warm_dim", "glow_cyan_dim"},
         {"glow_red_dim", "glow_blue_dim"}},
    }};
    return table;
}

// A key that key_path refuses gives no path and so counts as absent, the same as a file that is
// not there.
bool BattleModels::model_exists(const QString& key) const {
    if (pretend_missing.contains(key) || pretend_missing.contains("*")) return false;
    const auto path = Resources::key_path(AssetMaterials::MODEL_DIR, key, ".glb");
    return path && Resources::exists(*path);
}

// The cache goes by type.key alone, and a failed search is stored as well, so it is not repeated
// until clear_types. The reference points into the hash: asking for another type may insert and
// move the entries, so finish with one reference before fetching the next.
TypeInfo& BattleModels::type_info(const UnitType& type) {
    auto found = _types.find(type.key);
    if (found != _types.end()) return *found;
    TypeInfo info;
    QStringList keys{type.key};
    keys += type.fallback;
    for (const QString& key : keys) {
        if (key.isEmpty() || !model_exists(key)) continue;
        // A broken file loads as none and counts as missing.
        if (ModelScenePtr scene = AssetMaterials::model_scene(key)) {
            info.scene = scene;
            info.used = key;
            break;
        }
    }
    const double L = type.len;
    Aabb box(QVector3D(float(-0.2 * L), 0, float(-0.5 * L)),
             QVector3D(float(0.4 * L), float(0.2 * L), float(L)));
    if (info.scene) {
        std::unique_ptr<Node3D> probe(info.scene->instantiate());
        box = ModelLife::_bounds(probe.get());
        // Only a fallback is resized; the type's own model keeps its size. Hulls are measured
        // along z, platform roles along the longer horizontal side. A fallback 4 long for a type
        // of length 10 gets scale 2.5. The floor of 0.01 keeps a flat model from dividing by zero.
        if (info.used != type.key) {
            const QVector3D s = box.size();
            const double d = is_turret(type.role) ? std::max(s.x(), s.z()) : s.z();
            info.scale = L / std::max(d, 0.01);
        }
    }
    // Half size and centre are stored after scaling, so users must scale the model first and then
    // subtract the centre.
    info.half = box.size() * 0.5f * float(info.scale);
    info.center = box.center() * float(info.scale);
    return *_types.insert(type.key, info);
}

// Patches the library's surface shader at its two marker comments and keeps the result. A failure
// is not stored, so the next call tries again. The surface list must contain steel_mid.
ShaderPtr BattleModels::side_shader() {
    if (_side_shader) return _side_shader;
    const ShaderMaterialPtr probe = AssetMaterials::_surface(*surface_named(STEEL_MID));
    if (!probe || !probe->shader()) return nullptr;
    QString code = probe->shader()->code();
    code = Shader::from_source(code)->replaced("// CLIP_UNIFORMS",
                                               "uniform vec3 rim_color = vec3(1.0, 0.2, 0.1);\n"
                                               "uniform float rim_strength = 1.0;");
    // The rim grows as the surface turns away from the viewer: facing gives 0, a dot product of
    // 0.5 gives about 0.11, and the silhouette gives the full rim_color times rim_strength.
    code = Shader::from_source(code)->replaced(
        "// CLIP_EMISSION",
        "EMISSION += rim_color * pow(1.0 - clamp(dot(normalize(NORMAL), VIEW), 0.0, 1.0), 3.2) "
        "* rim_strength;");
    _side_shader = Shader::from_source(code, SIDE_SHADER_NAME);
    return _side_shader;
}

// Recolours the name, then looks for a surface definition, then for a library material, and last
// falls back to steel_mid. Side 0 asking for paint_blue gets paint_red with the rim. Library
// materials are used as they come, without the rim parameters.
MaterialPtr BattleModels::side_material(const QString& name, int side) {
    side = std::clamp(side, 0, 1);
    if (auto found = _side_mats[side].value(name)) return found;
    const QString use = recolor()[side].value(name, name);
    MaterialPtr made;
    if (const SurfaceDefinition* def = surface_named(use)) {
        if (ShaderMaterialPtr m = AssetMaterials::_surface(*def)) {
            if (ShaderPtr shader = side_shader()) m->set_shader(shader);
            m->set_param("rim_color", SIDE_RIM[side]);
            m->set_param("rim_strength", SIDE_RIM_STRENGTH);
            m->set_name(use);
            made = m;
        }
    } else {
        made = AssetMaterials::get_material(use);
        // The name check ends the recursion: steel_mid itself has no further fallback, and the
        // result stays null.
        if (!made && name != STEEL_MID) made = side_material(STEEL_MID, side);
    }
    // Stored under the requested name, not the recoloured one, because the lookup above uses the
    // requested name. Null is not stored.
    if (made) _side_mats[side].insert(name, made);
    return made;
}

ShaderMaterialPtr BattleModels::side_atlas_material(int side, bool hide_rock) {
    side = std::clamp(side, 0, 1);
    // Four slots, two per side: side 1 with hidden rock is slot 3. They must stay separate because
    // hide_row is set on the material itself.
    const int slot = side * 2 + (hide_rock ? 1 : 0);
    if (auto found = _side_atlas.value(slot)) return found;
    // Registered before the atlas material is made, since the recolour table passed to it names
    // battle_paint_rust.
    for (const auto& [name, def] : extra_surfaces())
        AssetMaterials::register_surface(name, def);
    ShaderMaterialPtr m = AssetMaterials::atlas_material(recolor()[side]);
    if (!m) return nullptr;
    m->set_param("rim_color", SIDE_RIM[side]);
    m->set_param("rim_strength", SIDE_RIM_STRENGTH);
    if (hide_rock) m->set_param("hide_row", float(AssetMaterials::row_of(ROCK)));
    _side_atlas.insert(slot, m);
    return m;
}

// Works by the material name each node surface carries at the moment of the call, so the model's
// materials must be in place first. A surface with no material, or with no side material to be
// had, stays as it is.
void BattleModels::apply_side(Node3D* model, int side, bool hide_rock) {
    if (!model) return;
    model->visit([&](Node3D* n) {
        auto* mn = qobject_cast<MeshNode*>(n);
        if (!mn || !mn->mesh()) return;
        for (int i = 0; i < mn->mesh()->surface_count(); ++i) {
            const MaterialPtr own = mn->surface_material(i);
            if (!own) continue;
            const MaterialPtr use = own->name() == u"atlas"
                                        ? MaterialPtr(side_atlas_material(side, hide_rock))
                                        : side_material(own->name(), side);
            if (use) mn->set_surface_override_material(i, use);
        }
    });
}

void BattleModels::hide_rock(Node3D* model) {
    // One material shared by all hidden surfaces. It puts every vertex at depth 2 with w 1,
    // outside the clip volume, so nothing is rasterised.
    static const MaterialPtr hidden = [] {
        auto m = ShaderMaterial::create(
            Shader::from_source("render_mode unshaded, shadows_disabled;\n"
                                "void vertex() { POSITION = vec4(0.0, 0.0, 2.0, 1.0); }\n",
                                "battle_hidden"));
        m->set_name("battle_hidden");
        return m;
    }();
    if (!model) return;
    model->visit([&](Node3D* n) {
        auto* mn = qobject_cast<MeshNode*>(n);
        if (!mn || !mn->mesh()) return;
        for (int i = 0; i < mn->mesh()->surface_count(); ++i) {
            // Reads the mesh's own material and not the node's override, because apply_side may
            // already have covered the name.
            const MaterialPtr source = mn->mesh()->surface_material(i);
            if (source && source->name() == ROCK) mn->set_surface_override_material(i, hidden);
        }
    });
}

// Levels past the last one take the coarsest: with two stored levels, level 1 picks entry 0 and
// level 5 picks entry 1. A surface without indices gets 0, 1, 2 and so on, whatever the level.
std::vector<uint32_t> BattleModels::lod_indices(const Mesh::Surface& surface, int level) {
    const SurfaceArrays& a = surface.arrays;
    std::vector<uint32_t> full;
    if (a.indices.empty()) {
        full.resize(a.positions.size());
        for (std::size_t i = 0; i < full.size(); ++i)
            full[i] = uint32_t(i);
    } else {
        full = a.indices;
    }
    if (level <= 0 || surface.lods.empty() || a.indices.empty()) return full;
    const std::size_t pick = std::min<std::size_t>(std::size_t(level), surface.lods.size()) - 1;
    return surface.lods[pick].indices;
}

MeshPtr BattleModels::merge_scene(const ModelScene& scene, const QMatrix4x4& root, int side,
                                  const QSet<QString>& skipped, int level) {
    std::unique_ptr<Node3D> instance(scene.instantiate());
    // Grouped by source name, before recolouring. For side 0, glow_blue_dim and glass_blue both
    // end up as glow_red_dim yet remain two surfaces.
    std::map<QString, SurfaceArrays> by_name; // ascending name order
    visit_meshes(instance.get(), root, [&](MeshNode* node, const QMatrix4x4& xf) {
        const Mesh& mesh = *node->mesh();
        const QMatrix3x3 nx = xf.normalMatrix();
        for (int i = 0; i < mesh.surface_count(); ++i) {
            const QString name = material_name(mesh, i);
            if (skipped.contains(name)) continue;
            SurfaceArrays part = mesh.arrays(i);
            part.indices = lod_indices(mesh.surface(i), level);
            for (QVector3D& p : part.positions)
                p = xf.map(p);
            // Normals go through the normal matrix, so uneven scaling does not tilt them, and are
            // normalised again because scaling changes their length.
            for (QVector3D& n : part.normals) {
                const QVector3D t(nx(0, 0) * n.x() + nx(0, 1) * n.y() + nx(0, 2) * n.z(),
                                  nx(1, 0) * n.x() + nx(1, 1) * n.y() + nx(1, 2) * n.z(),
                                  nx(2, 0) * n.x() + nx(2, 1) * n.y() + nx(2, 2) * n.z());
                n = t.normalized();
            }
            // Tangents are dropped because they were not transformed with the positions.
            part.tangents.clear();
            by_name[name].append(part);
        }
    });
    auto out = std::make_shared<Mesh>();
    for (auto& [name, arrays] : by_name)
        out->add_surface(std::move(arrays), side_material(name, side), name);
    return out;
}

// The mesh is kept in info, so role and length matter only on the first call for a side.
MeshPtr BattleModels::merged_mesh(TypeInfo& info, int side, const QString& role, double length) {
    side = std::clamp(side, 0, 1);
    if (info.merged[side]) return info.merged[side];
    if (!info.scene) {
        info.merged[side] = placeholder_mesh(info.half, side);
        return info.merged[side];
    }
    // The matrix scales a point first and then moves it by the scaled centre, which puts the
    // unit's middle at the origin, as _make_hero does for its model.
    QMatrix4x4 root;
    root.translate(-info.center);
    root.scale(float(info.scale));
    const bool turret = is_turret(role);
    // Hulls shorter than 12 use the coarser level 2; longer hulls and platform roles use level 1.
    // Length 8 gives 2, length 12 gives 1.
    const int level = turret ? 1 : (length < 12 ? 2 : 1);
    info.merged[side] =
        merge_scene(*info.scene, root, side, turret ? QSet<QString>{ROCK} : QSet<QString>{}, level);
    return info.merged[side];
}

// A pyramid with its tip towards negative z and a four-cornered tail. Four side triangles and two
// for the tail make six faces.
MeshPtr BattleModels::placeholder_mesh(const QVector3D& h, int side) {
    const QVector3D nose(0, 0, -h.z());
    const QVector3D p[4] = {{-h.x(), -0.4f * h.y(), h.z()},
                            {h.x(), -0.4f * h.y(), h.z()},
                            {0.6f * h.x(), h.y(), 0.7f * h.z()},
                            {-0.6f * h.x(), h.y(), 0.7f * h.z()}};
    std::vector<std::array<QVector3D, 3>> faces;
    for (int i = 0; i < 4; ++i)
        faces.push_back({nose, p[(i + 1) % 4], p[i]});
    faces.push_back({p[0], p[1], p[2]});
    faces.push_back({p[0], p[2], p[3]});
    SurfaceArrays a;
    auto add_face = [&a](const QVector3D& f, const QVector3D& s, const QVector3D& t) {
        // The normal points to the side from which f, s, t run clockwise.
        const QVector3D n = QVector3D::crossProduct(t - f, s - f).normalized();
        for (const QVector3D& v : {f, s, t}) {
            a.positions.push_back(v);
            a.normals.push_back(n);
            a.colors.push_back(DART_COLOR);
        }
    };
    for (const auto& f : faces) {
        add_face(f[0], f[1], f[2]);
        // Each face is added again in reverse order with the opposite normal, so the dart shows
        // from both sides: 12 triangles, 36 vertices.
        add_face(f[0], f[2], f[1]);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->add_surface(std::move(a), side_material("steel_dark", side), "steel_dark");
    return mesh;
}

} // namespace Battle
