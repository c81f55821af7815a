// The model material library without drawing: level tiers, model and far-model look-up, the
// library's materials, single-surface dressing, shadow proxies, atlas rows and their parameter
// image, and merged meshes.
#include "kit_test_util.h"
#include "test_support.h"
#include "vertex_packing.h"

#include <QTemporaryDir>

namespace {
// The sRGB curve undone per channel: a straight line up to 0.04045, a power of 2.4 above it, so
// 0.5 becomes about 0.214. It is written out here so that the expected colours do not come from
// the library under test.
const QVector3D linear(const QVector3D& c) {
    auto one = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return QVector3D(one(c.x()), one(c.y()), one(c.z()));
}

bool near(float a, float b) {
    return std::abs(a - b) < 1e-5f;
}

// The four floats of one texel of a parameter image.
QVector4D texel(const std::vector<float>& image, int column, int row) {
    // Texels lie row after row, four floats each. With 6 columns, column 5 of row 18 starts at (18
    // * 6 + 5) * 4 = 452.
    const size_t at = size_t((row * AssetMaterials::ATLAS_COLUMNS + column) * 4);
    return QVector4D(image[at], image[at + 1], image[at + 2], image[at + 3]);
}

// The length of the difference covers all four components at once, so several small errors add up
// against the one limit.
bool same(const QVector4D& a, const QVector4D& b) {
    return (a - b).length() < 1e-5f;
}
} // namespace

// The tests switch the resource root between the real res folder and _tree, a temporary one whose
// files are chosen so that some tiers and far models are absent. The library's caches and atlas
// rows are shared by the whole process, so the tests stay independent only because cleanup resets
// them.
class TestAssetMaterials : public QObject {
    Q_OBJECT
    QTemporaryDir _tree;

    // The default content is no model at all. That is enough where only the file's existence
    // counts, as for tier_key, but such a file cannot be loaded as a scene.
    void touch(const QString& path, const QByteArray& content = "x") {
        QDir(_tree.path()).mkpath(QFileInfo(path).path());
        QFile f(_tree.filePath(path));
        // A failed check returns from this helper only, not from the function that called it.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Copies a real model, for the keys that model_scene has to load.
    void copy_model(const QString& from, const QString& to) {
        QDir(_tree.path()).mkpath(QFileInfo(to).path());
        QVERIFY(QFile::copy(SOURCE_RES + "/world3d/models/" + from, _tree.filePath(to)));
    }

private slots:
    void initTestCase() {
        QVERIFY(_tree.isValid());
        // The gaps are deliberate: shipyard has no third tier, and mystery has both tiers but is
        // not released, so its files alone must not be enough.
        for (const char* name : {"shipyard", "shipyard_t2", "metal_mine", "metal_mine_t2", "metal_mine_t3",
                                 "mystery_t2", "mystery_t3"})
            touch(QString("world3d/models/%1.glb").arg(name));
        copy_model("crystal_mine.glb", "world3d/models/crystal_mine.glb");
        copy_model("lod/crystal_mine.glb", "world3d/models/lod/crystal_mine.glb");
        // Only the near model is copied. Senate stands for a model without a far file, here and in
        // the shadow proxy test.
        copy_model("senate.glb", "world3d/models/senate.glb");
        // The file is found under its key but cannot be read as a model, which leads into the
        // error path rather than the "not there" path.
        touch("world3d/models/broken.glb", "glTF not really");
    }

    // QtTest calls this after each test function. The reset also frees registered atlas rows: one
    // test fills the atlas to its limit, and the next registers new rows and expects row 63 to be
    // empty.
    void cleanup() { use_options({}); }

    // Tier 2 starts at level 15 and tier 3 at level 30, and a missing file falls back to the next
    // lower one, down to the plain key. The option --stufe=30 lifts level 1 to tier 3 but leaves
    // level 0 alone.
    void tier_key_follows_levels_files_and_options() {
        Resources::set_root(_tree.path());
        struct Case {
            QStringList args;
            QString key;
            int level;
            QString expected;
        };
        const QList<Case> cases = {
            {{}, "shipyard", 14, "shipyard"},
            {{}, "shipyard", 15, "shipyard_t2"},
            {{}, "shipyard", 30, "shipyard_t2"}, // only tier 2 is there
            {{}, "senate", 30, "senate"},        // neither tier file
            {{}, "metal_mine", 29, "metal_mine_t2"},
            {{}, "metal_mine", 30, "metal_mine_t3"},
            {{}, "mystery", 30, "mystery"}, // not released
            {{"--stufen-alle"}, "mystery", 30, "mystery_t3"},
            {{"--stufen-alle"}, "mystery", 15, "mystery_t2"},
            {{"--stufen-alle"}, "senate", 30, "senate"}, // the file must still exist
            {{"--stufe=30"}, "metal_mine", 0, "metal_mine"},
            {{"--stufe=30"}, "metal_mine", 1, "metal_mine_t3"},
            {{"--stufe=30"}, "shipyard", 1, "shipyard_t2"},
            {{"--stufe=-3"}, "metal_mine", 30, "metal_mine_t3"}, // no effect
            {{"--stufe=-3"}, "metal_mine", 1, "metal_mine"},
            {{"--stufe=x"}, "metal_mine", 30, "metal_mine"}, // no number counts as 0
            {{"--stufe=30", "--stufe=15"}, "metal_mine", 1, "metal_mine_t2"}, // the last one counts
            {{}, "../metal_mine", 30, "../metal_mine"},                      // never a path
        };
        for (const Case& c : cases) {
            // Every case starts with empty caches, so a tier found under one set of options cannot
            // answer for the next.
            use_options(c.args);
            QCOMPARE(AssetMaterials::tier_key(c.key, c.level), c.expected);
        }
    }

    // A far model is wanted, not required: without its file, or with far models switched off, the
    // near one is returned. Unknown keys, keys in capitals and keys that hold a path give null.
    void model_scene_takes_far_models_when_they_are_there() {
        Resources::set_root(_tree.path());
        struct Case {
            QStringList args;
            QString key;
            bool far;
            QString file; // "" for none
        };
        const QList<Case> cases = {
            {{}, "crystal_mine", false, "models/crystal_mine.glb"},
            {{}, "crystal_mine", true, "models/lod/crystal_mine.glb"},
            {{"--ohne-fernmodelle"}, "crystal_mine", true, "models/crystal_mine.glb"},
            {{}, "senate", true, "models/senate.glb"}, // no far file
            {{}, "unknown", true, ""},
            {{}, "Crystal_Mine", false, ""},
            {{}, "../models/crystal_mine", false, ""},
        };
        for (const Case& c : cases) {
            use_options(c.args);
            QCOMPARE(AssetMaterials::far_enabled(), !c.args.contains("--ohne-fernmodelle"));
            ModelScenePtr scene = AssetMaterials::model_scene(c.key, c.far);
            QCOMPARE(bool(scene), !c.file.isEmpty());
            // The compared ending includes the folder, so a far model under models/lod cannot pass
            // for the near one of the same name.
            if (scene) QVERIFY2(scene->path().endsWith("world3d/" + c.file), qPrintable(scene->path()));
        }
        StderrCapture err;
        QVERIFY(!AssetMaterials::model_scene("broken"));
        // The second call has to fail as well but without a new message, so the failure itself is
        // remembered. No options are set between the two calls, as that would forget it.
        QVERIFY(!AssetMaterials::model_scene("broken"));
        QCOMPARE(err.text().count("broken.glb"), 1);
    }

    void library_materials_are_shared_and_known_names_only() {
        Resources::set_root(SOURCE_RES);
        MaterialPtr steel = AssetMaterials::get_material("steel_dark");
        QVERIFY(steel);
        // The same pointer comes back, so a change made to a library material would show on every
        // model that uses it.
        QCOMPARE(AssetMaterials::get_material("steel_dark"), steel);
        QCOMPARE(steel->name(), QString("steel_dark"));
        auto surface = std::dynamic_pointer_cast<ShaderMaterial>(steel);
        QVERIFY(surface);
        QCOMPARE(surface->shader()->name(), AssetMaterials::SHADER_PATH);
        // The shader material holds the tint exactly as defined. The glow material below holds
        // converted colours instead.
        QCOMPARE(std::get<QVector3D>(surface->param("tint")), QVector3D(0.085f, 0.092f, 0.11f));
        QCOMPARE(std::get<float>(surface->param("tex_mid")), 0.185f);
        QCOMPARE(std::get<float>(surface->param("normal_strength")), 1.0f);
        QCOMPARE(std::get<float>(surface->param("wear_amount")), 0.8f); // a default
        QVERIFY(std::get<TexturePtr>(surface->param("surface_tex")));

        // Glows are standard materials. Their albedo is a quarter of the glow colour, scaled first
        // and converted afterwards, while the emission is the full colour with its strength kept
        // apart in the energy.
        auto glow = std::dynamic_pointer_cast<StandardMaterial>(AssetMaterials::get_material("glow_cyan"));
        QVERIFY(glow);
        // Linear here (the test has no GL, so no compatibility renderer).
        QVERIFY((glow->albedo().toVector3D() - linear(QVector3D(0.2f, 0.85f, 1.0f) * 0.25f)).length() < 1e-6f);
        QVERIFY(glow->emission_enabled());
        QVERIFY((glow->emission() - linear(QVector3D(0.2f, 0.85f, 1.0f))).length() < 1e-6f);
        QCOMPARE(glow->emission_energy(), 2.6f);
        QCOMPARE(glow->roughness(), 0.4f);

        auto crystal = std::dynamic_pointer_cast<ShaderMaterial>(AssetMaterials::get_material("crystal"));
        QVERIFY(crystal);
        QCOMPARE(crystal->shader()->name(), AssetMaterials::CRYSTAL_SHADER_PATH);

        // "atlas" names the joined surface of a merged mesh and is not a material to be looked up.
        // A name that merely begins like a known one must not match either.
        for (const QString& name : {QString(), QString("atlas"), QString("steel_darker")})
            QVERIFY(!AssetMaterials::get_material(name));
    }

    // The clip shader is the plain one with code put in at four markers. A marker that was missing
    // or doubled would lose a patch or apply it twice, so each must occur exactly once in the
    // source.
    void clip_shader_carries_each_marker_patched_once() {
        Resources::set_root(SOURCE_RES);
        const QString plain = Shader::load(AssetMaterials::SHADER_PATH)->code();
        for (const char* marker : {"// CLIP_UNIFORMS", "// CLIP_VERTEX", "// CLIP_FRAGMENT", "// CLIP_EMISSION"})
            QCOMPARE(plain.count(marker), 1);
        ShaderPtr clip = AssetMaterials::clip_shader();
        QCOMPARE(AssetMaterials::clip_shader(), clip);
        // A leftover marker would mean that one of the patches was not put in.
        QVERIFY(!clip->code().contains("// CLIP_"));
        QCOMPARE(std::get<float>(clip->uniform("clip_y")->default_value), 100000.0f);
        QCOMPARE(std::get<QVector3D>(clip->uniform("clip_glow")->default_value), QVector3D(0.2f, 0.85f, 1.0f));
        // Clipping works by discarding fragments, and the shader has to be recognised as one that
        // does so.
        QVERIFY(clip->uses_discard());
    }

    // With --einzelflaechen every surface keeps its place and gets the library material of its
    // name. Nothing is joined, so surface indices are the same before and after.
    void single_surface_mode_dresses_by_name_and_reports_the_rest() {
        Resources::set_root(SOURCE_RES);
        use_options({"--einzelflaechen"});
        QVERIFY(!AssetMaterials::merge_enabled());
        MeshPtr mesh = boxes({"steel_mid", "", "mystery", "-", "mystery", "glow_red", "crystal"});
        mesh->set_surface_material(1, named("")); // an unnamed material
        auto* root = new MeshNode(mesh, nullptr);
        std::unique_ptr<Node3D> model(root);
        auto* child = new MeshNode(boxes({"paint_red", "other"}), root);
        const QStringList unknown = AssetMaterials::apply(model.get());
        // Each unknown name is listed once, in the order met, root before child. The unnamed
        // material counts as unknown here, while the surface without a material is passed over.
        QCOMPARE(unknown, QStringList({"", "mystery", "other"}));
        QCOMPARE(root->surface_material(0), AssetMaterials::get_material("steel_mid")); // the root too
        QCOMPARE(root->surface_material(2), mesh->surface_material(2));                // left in place
        QVERIFY(!root->surface_material(3));
        QCOMPARE(root->surface_material(5), AssetMaterials::get_material("glow_red"));
        QCOMPARE(root->surface_material(6), AssetMaterials::get_material("crystal"));
        QCOMPARE(child->surface_material(0), AssetMaterials::get_material("paint_red"));
        QCOMPARE(root->mesh(), mesh); // never merged
        QCOMPARE(root->cast_shadow(), GeometryNode::ShadowCasting::On);
        QCOMPARE(child->cast_shadow(), GeometryNode::ShadowCasting::On); // no shadow loss by size
    }

    // Merging replaces the nodes' meshes and also decides by size which nodes may cast shadows.
    void merge_mode_merges_and_drops_small_shadows() {
        Resources::set_root(SOURCE_RES);
        use_options({});
        QVERIFY(AssetMaterials::merge_enabled());
        std::unique_ptr<Node3D> model(new Node3D());
        // The limit is a fifth of 5, so 1. The small mesh is two boxes of 0.3 and spans 0.75 along
        // x, which is below it; the edge mesh measures exactly 1 and keeps its shadow.
        auto* big = new MeshNode(boxes({"steel_mid"}, 5.0f), model.get());
        auto* small = new MeshNode(boxes({"paint_red", ""}, 0.3f), model.get());
        auto* edge = new MeshNode(boxes({"steel_dark"}, 1.0f), model.get()); // exactly a fifth
        small->set_surface_override_material(0, named("steel_dark"));
        // If scale counted, the big mesh would measure 0.5 and the limit would drop to 0.1, and
        // the small mesh would wrongly keep its shadow.
        big->set_scale(0.1f); // the node's scale does not count
        QCOMPARE(AssetMaterials::apply(model.get()), QStringList()); // the empty name is not reported
        QCOMPARE(big->cast_shadow(), GeometryNode::ShadowCasting::On);
        QCOMPARE(small->cast_shadow(), GeometryNode::ShadowCasting::Off);
        QCOMPARE(edge->cast_shadow(), GeometryNode::ShadowCasting::On);
        // Overrides go by surface index, and after merging index 0 is the atlas surface. One left
        // behind would cover it.
        QVERIFY(!small->surface_override_material(0)); // overrides cleared
        QCOMPARE(small->mesh()->surface_name(0), QString("atlas"));
        // The atlas surface with the red paint, and after it the unnamed one, which cannot be
        // joined.
        QCOMPARE(small->mesh()->surface_count(), 2);
    }

    // The root itself is left as it is; only nodes below it are dressed. Materials are made per
    // name, so the child's four surfaces with three names share three materials.
    void apply_clipped_dresses_below_the_root() {
        Resources::set_root(SOURCE_RES);
        auto* root = new MeshNode(boxes({"steel_dark"}), nullptr);
        std::unique_ptr<Node3D> model(root);
        auto* child = new MeshNode(boxes({"paint_red", "glow_cyan", "mystery", "paint_red"}), root);
        const auto made = AssetMaterials::apply_clipped(model.get());
        QCOMPARE(int(made.size()), 3); // one per name
        QVERIFY(!root->surface_override_material(0));
        QCOMPARE(child->surface_material(0), child->surface_material(3));
        for (const auto& m : made)
            QCOMPARE(m->shader(), AssetMaterials::clip_shader());
        auto glow = std::dynamic_pointer_cast<ShaderMaterial>(child->surface_material(1));
        // This shader takes colour and strength as one value, so the energy of 2.6 is already
        // multiplied in. Neither colour is converted to linear here.
        QCOMPARE(std::get<QVector3D>(glow->param("emission")), QVector3D(0.2f, 0.85f, 1.0f) * 2.6f);
        QCOMPARE(std::get<QVector3D>(glow->param("tint")), QVector3D(0.2f, 0.85f, 1.0f) * 0.25f);
        // Unlike apply, which leaves an unknown surface alone, this gives it the look of
        // steel_mid, so that it is clipped along with the rest.
        auto unknown = std::dynamic_pointer_cast<ShaderMaterial>(child->surface_material(2));
        QCOMPARE(std::get<QVector3D>(unknown->param("tint")), QVector3D(0.2f, 0.215f, 0.24f)); // steel_mid
        // Separate materials for each call mean that parameters set on one model do not show on
        // another.
        QVERIFY(AssetMaterials::apply_clipped(model.get())[0] != made[0]); // new on every call
    }

    // The proxy takes over the shadow of the node named "static": the detailed mesh stops casting,
    // and a child that is never seen itself casts with the simpler far mesh.
    void shadow_proxy_comes_from_the_far_static_mesh() {
        Resources::set_root(SOURCE_RES);
        auto instance = [](const QString& key) {
            return std::unique_ptr<Node3D>(AssetMaterials::model_scene(key)->instantiate());
        };
        auto model = instance("metal_mine");
        auto* target = qobject_cast<MeshNode*>(model->find("static"));
        QVERIFY(target);
        QVERIFY(AssetMaterials::add_shadow_proxy(model.get(), "metal_mine"));
        QCOMPARE(target->cast_shadow(), GeometryNode::ShadowCasting::Off);
        auto* proxy = qobject_cast<MeshNode*>(target->find("schattenwurf"));
        QVERIFY(proxy && proxy->parent_node() == target);
        QCOMPARE(proxy->cast_shadow(), GeometryNode::ShadowCasting::ShadowsOnly);
        QCOMPARE(proxy->layers(), target->layers());
        QCOMPARE(proxy->mesh()->surface_count(), 1);
        const SurfaceArrays& a = proxy->mesh()->arrays(0);
        QVERIFY(a.vertex_count() > 0 && !a.indices.empty());
        // A shadow needs only positions and indices, so the other arrays are dropped.
        QVERIFY(a.normals.empty() && a.uvs.empty() && a.colors.empty() && a.tangents.empty());
        QVERIFY(!proxy->mesh()->surface_material(0));
        auto far = std::unique_ptr<Node3D>(AssetMaterials::model_scene("metal_mine", true)->instantiate());
        QCOMPARE(proxy->mesh()->triangle_count(), qobject_cast<MeshNode*>(far->find("static"))->mesh()->triangle_count());
        auto again = instance("metal_mine");
        QVERIFY(AssetMaterials::add_shadow_proxy(again.get(), "metal_mine"));
        QCOMPARE(qobject_cast<MeshNode*>(again->find("schattenwurf"))->mesh(), proxy->mesh()); // cached

        // Without `static`, without a far model, and under the options: false, nothing changed.
        std::unique_ptr<Node3D> bare(new Node3D());
        auto* only = new MeshNode(boxes({"steel_dark"}), bare.get());
        only->set_name("hull");
        // The far model exists for this key, so what stops the proxy is the missing "static" node
        // in the tree.
        QVERIFY(!AssetMaterials::add_shadow_proxy(bare.get(), "metal_mine"));
        QVERIFY(only->child_nodes().empty());
        QCOMPARE(only->cast_shadow(), GeometryNode::ShadowCasting::On);
        auto no_far = instance("senate");
        Resources::set_root(_tree.path()); // senate has no far model there
        QVERIFY(!AssetMaterials::add_shadow_proxy(no_far.get(), "senate"));
        // The second call is answered from memory and must give the same false as the first.
        QVERIFY(!AssetMaterials::add_shadow_proxy(no_far.get(), "senate")); // remembered as none
        QVERIFY(!no_far->find("schattenwurf"));
        // The real folder has to be back before the loop, as metal_mine in _tree is only a
        // placeholder that cannot be loaded.
        Resources::set_root(SOURCE_RES);
        for (const char* option : {"--ohne-schattenmodell", "--ohne-fernmodelle"}) {
            // This also forgets the proxy mesh cached above, so the refusal comes from the option.
            // Switching off far models switches off proxies too, because they are made from them.
            use_options({QString(option)});
            auto m = instance("metal_mine");
            QVERIFY(!AssetMaterials::add_shadow_proxy(m.get(), "metal_mine"));
            QCOMPARE(qobject_cast<MeshNode*>(m->find("static"))->cast_shadow(), GeometryNode::ShadowCasting::On);
        }
    }

    // Rows 0 to 32 belong to the library and the first registered surface gets 33. Crystal has a
    // shader of its own and therefore no row. Merged meshes carry row numbers in their vertices,
    // so a row must never move once it is given out.
    void rows_are_laid_out_once_and_limited() {
        QCOMPARE(AssetMaterials::row_of("steel_dark"), 0);
        QCOMPARE(AssetMaterials::row_of("rock"), 8);
        QCOMPARE(AssetMaterials::row_of("glass_dark"), 17);
        QCOMPARE(AssetMaterials::row_of("glow_warm"), 18);
        QCOMPARE(AssetMaterials::row_of("glass_blue"), 32);
        QCOMPARE(AssetMaterials::row_of("crystal"), -1);
        QCOMPARE(AssetMaterials::row_of("team_paint"), -1);
        SurfaceDefinition paint;
        paint.tex = "paint";
        paint.tint = QVector3D(0.9f, 0.1f, 0.1f);
        QCOMPARE(AssetMaterials::register_surface("team_paint", paint), 33);
        QCOMPARE(AssetMaterials::row_of("team_paint"), 33);
        const std::vector<float> before = AssetMaterials::atlas_params();
        SurfaceDefinition other = paint;
        other.tint = QVector3D(0, 1, 0);
        // Registering a known name returns its row and ignores the new definition, for the test's
        // own surface as for a built-in one. The parameter image compared below has to stay the
        // same to the last float.
        QCOMPARE(AssetMaterials::register_surface("team_paint", other), 33); // kept, unchanged
        QCOMPARE(AssetMaterials::register_surface("rock", other), 8);
        QCOMPARE(AssetMaterials::atlas_params(), before);
        // Fills the rest of the atlas; with 64 rows that is 34 to 63, each handed out in order.
        for (int row = 34; row < AssetMaterials::ATLAS_ROWS; ++row)
            QCOMPARE(AssetMaterials::register_surface(QString("extra_%1").arg(row), paint), row);
        QCOMPARE(AssetMaterials::register_surface("one_too_many", paint), -1);
        QCOMPARE(AssetMaterials::row_of("one_too_many"), -1);
        // A name that already has a row is still found when the atlas is full, since only new
        // names need space.
        QCOMPARE(AssetMaterials::register_surface("extra_40", other), 40);
    }

    void parameter_rows_hold_the_definitions_in_linear_colour() {
        SurfaceDefinition tinted;
        tinted.tex = "deck";
        tinted.tint = QVector3D(0.5f, 0.25f, 1.0f);
        tinted.metal = 0.3f, tinted.rough = 0.6f, tinted.scale = 0.7f;
        tinted.mid = 0.5f;
        tinted.emission = QVector3D(0.5f, 0.5f, 0.0f);
        tinted.energy = 2.0f;
        const int row = AssetMaterials::register_surface("probe_row", tinted);
        // A second row with the same definition, to show that a row added later is written to the
        // image as well.
        const int fresh = AssetMaterials::register_surface("probe_later", tinted);
        // Each pair draws the first name with the second one's definition for this image only. A
        // pair whose second name is unknown has no effect.
        const std::vector<float> image = AssetMaterials::atlas_params({{"paint_red", "paint_blue"},
                                                                       {"paint_white", "no_such_row"}});
        // 6 texels for each of 64 rows, 4 floats each: 1536.
        QCOMPARE(int(image.size()), 6 * 64 * 4);
        struct Case {
            int row, column;
            QVector4D expected;
        };
        const QVector3D tint = linear(tinted.tint), wear = linear(QVector3D(0.62f, 0.64f, 0.68f));
        const QVector3D steel_tint = linear(QVector3D(0.085f, 0.092f, 0.11f));
        const QVector3D warm = linear(QVector3D(1.0f, 0.55f, 0.16f));
        // Column 0 is the linear tint with the texture layer, column 1 starts with scale and mid,
        // column 2 with metal and roughness, and column 5 is emission times energy. Emission is
        // converted before it is multiplied: 0.5 becomes 0.214, times 2 is 0.428. A glow's tint is
        // scaled first: a channel of 1 becomes 0.25 and then about 0.051.
        const QList<Case> cases = {
            {row, 0, QVector4D(tint, 4)}, // deck is layer 4
            {row, 1, QVector4D(0.7f, 0.5f, 0.85f, 0.7f)},
            {row, 2, QVector4D(0.3f, 0.6f, 0.16f, 0.0f)},
            {row, 3, QVector4D(wear, 0.8f)},
            {row, 4, QVector4D(1.0f, 0.32f, 0.0f, 0.0f)},
            {row, 5, QVector4D(linear(QVector3D(0.5f, 0.5f, 0.0f)) * 2.0f, 0.6f)},
            {0, 0, QVector4D(steel_tint, 0)},
            {0, 1, QVector4D(0.36f, 0.185f, 0.7f, 1.0f)}, // the texture's mid
            {18, 0, QVector4D(linear(QVector3D(1.0f, 0.55f, 0.16f) * 0.25f), 1)},
            {18, 1, QVector4D(0.3f, 1000.0f, 0.0f, 0.0f)},
            {18, 2, QVector4D(0.0f, 0.4f / 1.15f, 0.0f, 0.0f)},
            {18, 5, QVector4D(warm * 3.0f, 0.0f)},
            // paint_red (12) drawn as paint_blue; paint_white (10) keeps its own.
            {12, 0, QVector4D(linear(QVector3D(0.03f, 0.095f, 0.26f)), 1)},
            {10, 0, QVector4D(linear(QVector3D(0.5f, 0.52f, 0.54f)), 1)},
            {63, 0, QVector4D(0, 0, 0, 0)}, // not in use
        };
        for (const Case& c : cases)
            QVERIFY2(same(texel(image, c.column, c.row), c.expected),
                     qPrintable(QString("row %1 column %2").arg(c.row).arg(c.column)));
        QVERIFY(near(texel(image, 0, fresh).x(), tint.x()));
    }

    // Surfaces with an atlas row are joined into one surface at index 0, and the rest follow in
    // their old order. A box has 24 vertices, so steel_dark and glow_cyan together make 48.
    void merging_joins_library_surfaces_into_one_atlas_surface() {
        Resources::set_root(SOURCE_RES);
        struct Case {
            const char* what;
            QStringList names;
            bool merged;
            int atlas_vertices; // 0: no atlas surface
            QStringList left;   // material names of the surfaces after it
            QStringList missing;
        };
        const QList<Case> cases = {
            {"mixed", {"steel_dark", "crystal", "glow_cyan", "mystery", "-", "mystery"}, true, 48,
             {"crystal", "mystery", "", "mystery"}, {"mystery"}},
            {"all crystal", {"crystal", "crystal"}, true, 0, {"crystal", "crystal"}, {}},
            {"only unknown", {"a", "b", "a"}, true, 0, {"a", "b", "a"}, {"a", "b"}},
            {"one library surface", {"rock"}, true, 24, {}, {}},
        };
        for (const Case& c : cases) {
            MeshPtr source = boxes(c.names);
            const AssetMaterials::MergeResult r = AssetMaterials::merged_mesh(source);
            // Merged says that the process went through, not that anything was joined: it is true
            // even when every name is unknown and there is no atlas surface.
            QVERIFY2(r.merged == c.merged, c.what);
            // Only unknown names are reported, each once. Crystal is known and merely stays apart,
            // and a surface without material has no name to report.
            QCOMPARE(r.missing, c.missing);
            // The surfaces left over start behind the atlas surface, or at 0 when there is none.
            const int first = c.atlas_vertices ? 1 : 0;
            QCOMPARE(r.mesh->surface_count(), first + c.left.size());
            if (c.atlas_vertices) {
                QCOMPARE(r.mesh->surface_name(0), QString("atlas"));
                QCOMPARE(r.mesh->surface_material(0), AssetMaterials::atlas_material_shared());
                const SurfaceArrays& a = r.mesh->arrays(0);
                QCOMPARE(a.vertex_count(), c.atlas_vertices);
                QVERIFY(a.tangents.empty() && a.colors.empty());
                QCOMPARE(int(a.uvs.size()), a.vertex_count());
                // The old texture coordinates are gone: x now holds the atlas row, from which the
                // shared material finds its parameters.
                QCOMPARE(a.uvs.front(), QVector2D(float(AssetMaterials::row_of(c.names[0])), 0));
                // Only the mixed case joins two names, so only there does the last vertex belong
                // to another row than the first: 0 for steel_dark at the front, glow_cyan's row at
                // the back.
                QCOMPARE(a.uvs.back().x(), float(AssetMaterials::row_of(c.names[0] == "steel_dark" ? "glow_cyan" : c.names[0])));
                QCOMPARE(r.mesh->surface_packing(0), AssetMaterials::MERGE_FLAGS);
            }
            for (int i = 0; i < c.left.size(); ++i) {
                const int s = first + i;
                const MaterialPtr m = r.mesh->surface_material(s);
                QCOMPARE(m ? m->name() : QString(), c.left[i]);
                // The box came with a plain material of that name, and the library's own has taken
                // its place.
                if (c.left[i] == "crystal") QCOMPARE(m, AssetMaterials::get_material("crystal"));
                QCOMPARE(r.mesh->surface_packing(s), AssetMaterials::MERGE_FLAGS);
                QCOMPARE(r.mesh->arrays(s).vertex_count(), 24);
            }
        }
    }

    // One malformed surface stops the whole merge, even though the other could have been taken
    // over. The caller gets the very same mesh back and can go on drawing it.
    void a_join_that_disagrees_leaves_the_mesh_as_it_is() {
        Resources::set_root(SOURCE_RES);
        MeshPtr source = std::make_shared<Mesh>();
        SurfaceArrays good = Primitives::box_arrays(QVector3D(1, 1, 1));
        SurfaceArrays bad = good;
        bad.normals.resize(3); // malformed: fewer normals than positions
        source->add_surface(good, named("steel_dark"));
        source->add_surface(bad, named("paint_red"));
        StderrCapture err;
        const auto r = AssetMaterials::merged_mesh(source);
        QVERIFY(!r.merged);
        QCOMPARE(r.mesh, source);
        QVERIFY(r.missing.isEmpty());
        QVERIFY(err.text().contains("AssetMaterials: Zusammenlegen fehlgeschlagen, Netz bleibt wie es ist"));
        // The failure is cached like a success, so the same mesh is not tried again and the
        // message appears just once.
        QCOMPARE(AssetMaterials::merged_mesh(source).mesh, source); // cached too
        QCOMPARE(err.text().count("Zusammenlegen"), 1);
    }

    // Instances of one scene file share a single merged mesh, while meshes built in code are told
    // apart by identity.
    void merges_are_cached_by_path_or_by_the_mesh_itself() {
        Resources::set_root(SOURCE_RES);
        auto scene = AssetMaterials::model_scene("solar_plant");
        std::unique_ptr<Node3D> one(scene->instantiate()), two(scene->instantiate());
        AssetMaterials::apply(one.get());
        AssetMaterials::apply(two.get());
        auto* a = qobject_cast<MeshNode*>(one->find("static"));
        auto* b = qobject_cast<MeshNode*>(two->find("static"));
        QVERIFY(a && b);
        QCOMPARE(a->mesh(), b->mesh()); // one merged mesh for every instance
        QCOMPARE(a->mesh()->surface_name(0), QString("atlas"));

        // Without a path the mesh itself is the key and is held, so a new mesh never meets an old merge.
        MeshPtr first = boxes({"steel_dark"});
        // Kept for comparison only. It is not an owner, so it does not keep the mesh alive itself.
        const Mesh* address = first.get();
        const MeshPtr merged_first = AssetMaterials::merged_mesh(first).mesh;
        QCOMPARE(AssetMaterials::merged_mesh(first).mesh, merged_first);
        // The test lets go of its own reference. If the cache did not hold one too, the memory
        // could be reused for the next mesh, which would then be given the wrong merge.
        first.reset();
        MeshPtr second = boxes({"paint_red", "glow_red"});
        QVERIFY(second.get() != address); // the first is still held by the cache
        const MeshPtr merged_second = AssetMaterials::merged_mesh(second).mesh;
        QVERIFY(merged_second != merged_first);
        // Both boxes of the second mesh are in it; the first mesh's merge would have only 24
        // vertices.
        QCOMPARE(merged_second->arrays(0).vertex_count(), 48);
    }
};

ORBANEL_TEST_MAIN(TestAssetMaterials)
#include "test_asset_materials.moc"
