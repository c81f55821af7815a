#pragma once
// The model material library: finds a model by catalogue key, level tier and distance, and
// dresses it from one library of surfaces and glows. Models name their surfaces by material
// name; `apply` swaps each imported material for the library's material of that name, by
// default (merge mode) joining every mesh's library surfaces into one surface drawn with the
// shared atlas material, which reads each vertex's parameter row from a small float image and
// its base textures from two texture arrays. Also the shadow proxies, the clip look of a ship
// growing in the bay, and the atlas rows that recoloured atlas materials draw with. Model life
// reads its lights and moving parts through `add_lights`, `movers` and `animate`.
//
// Static functions and process-wide caches only; never instanced. Materials, merged meshes,
// shadow proxies and rows are made on first need and shared by every caller for the process'
// life (the meshes and materials through std::shared_ptr). The command-line options are read once,
// on first use. Main thread only; nothing is guarded.
#include "mesh.h"
#include "model_scene.h"
#include "shader.h"
#include "shader_material.h"
#include "surface_definition.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QQuaternion>
#include <QSet>
#include <QStringList>
#include <vector>

class MeshNode;
class Node3D;

class AssetMaterials {
public:
    static inline const QString MODEL_DIR = "world3d/models/";
    static inline const QString TEX_DIR = "world3d/textures/";
    static inline const QString SHADER_PATH = "world3d/shaders/building";
    static inline const QString ATLAS_SHADER_PATH = "world3d/shaders/building_atlas";
    static inline const QString CRYSTAL_SHADER_PATH = "world3d/shaders/crystal";
    // The surface look shared by the building and atlas shaders, put in at their marker line.
    static inline const QString LOOK_SHADER_PATH = "world3d/shaders/surface_look";

    struct TextureEntry {
        QString name;
        QString file;
        float mid;
    };
    static const QList<TextureEntry> TEX;
    static const QStringList TEX_ORDER;
    static const QList<QPair<QString, SurfaceDefinition>> SURFACES;
    static const QList<QPair<QString, GlowDefinition>> GLOWS;

    static inline const QString HOLOGRAM_SHADER_PATH = "world3d/shaders/hologram";

    static const QList<int> TIER_LEVELS;
    static const QStringList TIER_SUFFIXES;
    static const QSet<QString> TIER_RELEASED;

    // The render layer of model meshes (the only one model lights reach).
    static constexpr int MODEL_LAYER = 2;
    static constexpr int ATLAS_ROWS = 64;
    static constexpr int ATLAS_COLUMNS = 6;
    // Parts below this share of the model's largest part cast no shadow in merge mode.
    static constexpr float SHADOW_MIN_SHARE = 0.2f;
    // How merged meshes store their vertex attributes (VertexPacking flags).
    static const uint32_t MERGE_FLAGS;

    // Models.
    static QString tier_key(const QString& key, int level);
    static ModelScenePtr model_scene(const QString& key, bool far = false);
    static bool far_enabled();
    static bool merge_enabled();

    // Materials.
    static MaterialPtr get_material(const QString& name);
    // A new single-surface material on the building shader; the battle scene swaps its shader.
    static ShaderMaterialPtr _surface(const SurfaceDefinition& def);
    static ShaderPtr clip_shader();

    // Dressing. `apply` returns the material names the library did not know, each once.
    static QStringList apply(Node3D* model);
    static std::vector<ShaderMaterialPtr> apply_clipped(Node3D* model);
    static bool add_shadow_proxy(Node3D* model, const QString& key);

    // Moving parts. One record per `spin_`, `turn_`, `swing_` or `slide_` node; a record whose
    // node is gone is skipped.
    struct Mover {
        enum class Kind { Turning, Swinging, Sliding };
        Kind kind = Kind::Turning;
        QPointer<Node3D> node;
        float speed = 0;      // turning: radians per second about the node's up axis
        float swing = 0;      // swinging: largest angle, radians
        QQuaternion basis;    // swinging: rest orientation
        float slide = 0;      // sliding: travel length
        QVector3D base, axis; // sliding: rest position, the node's up axis in its parent's frame
        float t = 0;          // swinging: phase clock; sliding: distance travelled
    };
    static constexpr float SPIN_SPEED = 2.4f;
    static constexpr float TURN_SPEED = 0.35f;
    static constexpr float TURRET_SWING_DEGREES = 55.0f;
    static constexpr float SWING_RATE = 0.7f;
    static constexpr float SLIDE_RATE = 0.9f;

    // Puts every mesh below the model on MODEL_LAYER and a point light under every `light_` node
    // that names a glow; returns the number of lights added.
    static int add_lights(Node3D* model);
    static std::vector<Mover> movers(Node3D* model);
    static void animate(std::vector<Mover>& movers, double delta);

    // Surface atlas.
    struct MergeResult {
        MeshPtr mesh;
        QStringList missing;
        bool merged = false;
    };
    static int register_surface(const QString& name, const SurfaceDefinition& def);
    static int row_of(const QString& name);
    // `recolour` maps a row name to the name of the row whose parameters it is drawn with.
    static ShaderMaterialPtr atlas_material(const QHash<QString, QString>& recolour = {});
    // The parameter image of such a material: ATLAS_COLUMNS x ATLAS_ROWS texels of four floats,
    // row by row.
    static std::vector<float> atlas_params(const QHash<QString, QString>& recolour = {});
    static MergeResult merged_mesh(const MeshPtr& mesh);
    // The one atlas material without recolouring that every merged mesh draws with.
    static ShaderMaterialPtr atlas_material_shared();

    // The definition a glow takes as an atlas row.
    static SurfaceDefinition glow_definition(const GlowDefinition& glow);
    // For tests only: forgets every cache and the options read, so option cases can share a test
    // program. Meshes and materials already handed out stay valid.
    static void reset_caches_for_tests();

private:
    AssetMaterials() = delete;
    static ShaderPtr look_shader(const QString& path);
};
