#pragma once
// The battle's unit models: finds the model of a unit type (its own file, else the first
// fallback that exists, scaled to the type's length, else a substitute dart), measures it, and
// makes what the scene draws: side-coloured materials (attacker warm red, defender cold blue,
// both with a rim glow), one merged mesh per type and side for instanced copies (one surface
// per material, reduced detail) and the side look of hero models.
//
// Unit keys come from server data: they reach the model folder only through the resource key
// check, and a refused key or a broken file counts as missing. The battle world owns one
// BattleModels for its lifetime: the side material caches and the side shader live as long as
// it; the type cache is emptied at every build. Main thread only.
#include "battle_units.h"

#include "mesh.h"
#include "model_scene.h"
#include "shader.h"
#include "shader_material.h"

#include <QHash>
#include <QMatrix4x4>
#include <QSet>
#include <QStringList>
#include <QVector3D>
#include <array>

class Node3D;

namespace Battle {

struct TypeInfo {
    ModelScenePtr scene; // null: neither the key's model nor a fallback exists
    QString used;        // the model key loaded
    double scale = 1.0;
    QVector3D half{1, 1, 1};
    QVector3D center;
    std::array<MeshPtr, 2> merged; // per side, made on first use
};

class BattleModels {
public:
    static inline const QString SIDE_SHADER_NAME = "world3d/shaders/building_battle";

    // Keys that count as missing; "*" makes every unit model missing.
    QStringList pretend_missing;

    bool model_exists(const QString& key) const;
    // Cached per key until `clear_types`.
    TypeInfo& type_info(const UnitType& type);
    void clear_types() { _types.clear(); }

    ShaderPtr side_shader();
    MaterialPtr side_material(const QString& name, int side);
    ShaderMaterialPtr side_atlas_material(int side, bool hide_rock);
    // Every surface below the model with a material: "atlas" takes the side atlas material,
    // any other the side material of its name.
    void apply_side(Node3D* model, int side, bool hide_rock = false);
    // Surfaces whose source material is "rock" draw nothing.
    static void hide_rock(Node3D* model);

    MeshPtr merged_mesh(TypeInfo& info, int side, const QString& role, double length);
    MeshPtr merge_scene(const ModelScene& scene, const QMatrix4x4& root, int side,
                        const QSet<QString>& skipped = {}, int level = 0);
    MeshPtr placeholder_mesh(const QVector3D& half, int side);

    // The index list of a surface at a detail level (0: full).
    static std::vector<uint32_t> lod_indices(const Mesh::Surface& surface, int level);

    static const std::array<QHash<QString, QString>, 2>& recolor();

private:
    QHash<QString, TypeInfo> _types;
    std::array<QHash<QString, MaterialPtr>, 2> _side_mats;
    QHash<int, ShaderMaterialPtr> _side_atlas;
    ShaderPtr _side_shader;
};

} // namespace Battle
