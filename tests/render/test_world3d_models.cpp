// The committed 3D models, far models and textures of res/world3d, read back with the renderer's
// importer and checked against what the client reads of them: names, materials, animations,
// sizes, orientation. Renders a contact sheet (near beside far) and the textures tiled 2 x 2 into
// the build folder for a look.
#include "animation_player.h"
#include "model_scene.h"
#include "render_test_util.h"
#include "test_support.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <functional>

namespace {
// These strings build on one another, and constants of one file are initialised from top to
// bottom, so their order must stay.
const QString SOURCE = QStringLiteral(ORBANEL_SOURCE_DIR);
const QString WORLD = SOURCE + "/res/world3d";
const QString MODELS = WORLD + "/models/";
const QStringList KINDS = {"buildings", "ships", "defense", "props"};
// Each entry names a crate model whose key is "item_" plus the entry.
const QStringList ITEM_KINDS = {"resource_pack", "storage_refill", "build_boost", "research_boost",
                                "fleet_gift", "peace_shield", "premium_time", "feature_unlock"};
const QStringList PROPS = {"award_medal", "rocks", "build_pad", "build_crane", "build_drone", "hauler"};
// Each tier of these buildings has to carry an AnimationPlayer.
const QStringList WORK_RULE = {"robotics_factory", "nanite_factory", "research_lab", "university", "shipyard"};
// The surface names a model may use. The glow_ entries also decide which colour words are valid in
// the names of lights.
const QSet<QString> LIBRARY = {
    "steel_dark", "steel_mid", "steel_light", "hazard", "hazard_stripe", "rubber", "deck", "concrete",
    "rock", "copper", "paint_white", "paint_blue", "paint_red", "solar_cell", "ore", "paint_steelblue",
    "paint_dark", "glass_dark", "glow_warm", "glow_cyan", "glow_red", "glow_green", "glow_blue",
    "glow_purple", "glow_white", "glow_warm_dim", "glow_cyan_dim", "glow_green_dim", "glow_blue_dim",
    "glow_purple_dim", "glow_white_dim", "glow_red_dim", "glass_blue", "crystal"};
// Each name stands for two files, name.png and name_n.png. The number is the expected mean of the
// green channel of name.png, on a scale from 0 to 1.
const QList<QPair<QString, double>> TEXTURES = {
    {"steel_panels", 0.185}, {"paint_worn", 0.41}, {"rock_cliff", 0.048}, {"concrete_slab", 0.237},
    {"deck_plate", 0.075}, {"ground_basalt", 0.3}};

// Returns an empty object when the file can't be opened or parsed, so callers have to check for
// emptiness where it matters.
QJsonObject read_json(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

QJsonObject inventory() {
    return read_json(SOURCE + "/assets3d/ASSET_INVENTORY.json");
}

// Returns null when the file is missing or can't be imported. Props have no far model, so loops
// over near and far rely on the null to skip them. The caller owns the returned tree.
std::unique_ptr<Node3D> instance(const QString& key, bool far = false) {
    const QString path = MODELS + (far ? "lod/" : "") + key + ".glb";
    if (!QFile::exists(path)) return nullptr;
    auto scene = ModelScene::load_file(path);
    return std::unique_ptr<Node3D>(scene ? scene->instantiate() : nullptr);
}

// Transform of a node relative to the model root (the root's own transform left out).
QMatrix4x4 in_model(const Node3D* node, const Node3D* root) {
    QMatrix4x4 m;
    // Walking upwards, each parent is multiplied from the left, so a point passes through the
    // node's own transform first. For root > a > b the result is a * b.
    for (const Node3D* n = node; n && n != root; n = n->parent_node())
        m = n->transform() * m;
    return m;
}

// The material is the name of the surface. The node pointer is borrowed, so a Tri must not be used
// after its model is gone.
struct Tri {
    QVector3D a, b, c;
    QString material;
    const Node3D* node;
};

// Every triangle of the model in the model's frame, with its material and node.
std::vector<Tri> triangles(Node3D* root) {
    std::vector<Tri> out;
    root->visit([&](Node3D* n) {
        auto* mn = qobject_cast<MeshNode*>(n);
        if (!mn || !mn->mesh()) return;
        const QMatrix4x4 m = in_model(mn, root);
        for (int s = 0; s < mn->mesh()->surface_count(); ++s) {
            const SurfaceArrays& a = mn->mesh()->arrays(s);
            // Writing i + 2 < size, not i < size - 2, matters: the size is unsigned, so the
            // subtraction would wrap around to a huge number for an empty index list.
            for (size_t i = 0; i + 2 < a.indices.size(); i += 3)
                out.push_back({m.map(a.positions[a.indices[i]]), m.map(a.positions[a.indices[i + 1]]),
                               m.map(a.positions[a.indices[i + 2]]), mn->mesh()->surface_name(s), mn});
        }
    });
    return out;
}

// Without a filter all triangles count. When none matches, the result is a default Aabb, which
// callers recognise with has_size.
Aabb box_of(const std::vector<Tri>& tris, const std::function<bool(const Tri&)>& keep = {}) {
    std::vector<QVector3D> pts;
    for (const Tri& t : tris)
        if (!keep || keep(t)) pts.insert(pts.end(), {t.a, t.b, t.c});
    return pts.empty() ? Aabb() : Aabb::from_points(pts.data(), int(pts.size()));
}

QStringList node_names(Node3D* root) {
    QStringList names;
    root->visit([&](Node3D* n) { names << n->name(); }, false);
    return names;
}

// A node counts as below itself. The loop ends before it would compare a null node, so a null top
// matches nothing.
bool below(const Node3D* node, const Node3D* top) {
    for (; node; node = node->parent_node())
        if (node == top) return true;
    return false;
}

// Gives null for a model without a player, which several callers use as their test.
AnimationPlayer* player_of(Node3D* root) {
    return qobject_cast<AnimationPlayer*>(root->find("AnimationPlayer"));
}

// Every node's transform at time t of the first animation.
QList<QMatrix4x4> pose(Node3D* root, float t) {
    // The model must have a player. It is left standing at t, while the returned matrices are
    // copies in visiting order, so two poses of one tree can be compared index by index.
    player_of(root)->seek(t);
    QList<QMatrix4x4> out;
    root->visit([&](Node3D* n) { out << n->transform(); }, false);
    return out;
}

// Compares all 16 matrix elements with an absolute tolerance of 0.001. Both lists must come from
// the same tree, as elements are matched by position alone.
bool same_pose(const QList<QMatrix4x4>& a, const QList<QMatrix4x4>& b) {
    for (int i = 0; i < a.size(); ++i)
        for (int k = 0; k < 16; ++k)
            if (std::fabs(a[i].constData()[k] - b[i].constData()[k]) > 1e-3f) return false;
    return a.size() == b.size();
}

// Keys come in file order. A missing file or list gives an empty result, not an error.
QStringList catalogue(const QString& list) {
    QStringList keys;
    for (const QJsonValue& v : read_json(SOURCE + "/server/fixtures/catalogue.json")[list].toArray())
        keys << v.toObject()["key"].toString();
    return keys;
}

// A lit viewport with a transparent background and a camera at `eye` looking at `focus`.
std::unique_ptr<Viewport> studio(QSize size, const QVector3D& eye, const QVector3D& focus, float far) {
    auto vp = make_viewport(size, eye, 30);
    vp->camera()->look_at(focus);
    // The lens is set a second time to fit the near and far planes to the scene, with near at one
    // hundredth of far. every_model_covers_its_cell works out its camera distance from these 30
    // degrees.
    vp->camera()->set_perspective(30, far * 0.01f, far);
    vp->set_transparent_background(true);
    vp->environment()->ambient_color = QVector3D(0.5f, 0.55f, 0.7f);
    vp->environment()->ambient_energy = 0.9f;
    auto* sun = new DirectionalLight(vp->root());
    // every_model_covers_its_cell finds the light again by this name.
    sun->set_name("sun");
    sun->set_rotation_degrees(QVector3D(-40, -37, 0));
    sun->set_energy(2.2f);
    return vp;
}

// The colony's slots: key, ground point (x, z).
const QList<std::tuple<QString, float, float>> SLOTS = {
    {"senate", 0, 0}, {"trade_office", 22, 4}, {"research_lab", -22, 2}, {"university", -24, 24},
    {"metal_storage", -24, -22}, {"crystal_storage", 0, -24}, {"deuterium_tank", 24, -22},
    {"metal_mine", -46, -34}, {"crystal_mine", -8, -50}, {"deuterium_synth", 30, -46}, {"geo_power", 50, -12},
    {"solar_plant", 46, 14}, {"robotics_factory", 24, 28}, {"industrial_complex", 44, 36}, {"shipyard", 4, 46},
    {"nanite_factory", 24, 52}, {"recycling_plant", -18, 50}, {"terraformer", -46, 26}, {"wind_power", -50, -6}};
} // namespace

class TestWorld3dModels : public QObject {
    Q_OBJECT

private slots:
    void every_file_loads_and_the_folder_stays_small() {
        // Shaders and scene files of the 3D worlds share res/world3d; they count towards its size.
        qint64 bytes = 0;
        int models = 0, pictures = 0;
        QDirIterator it(WORLD, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            bytes += QFileInfo(path).size();
            // Models are checked wherever they lie under res/world3d, but pictures and stray files
            // only in the two folders of this asset set. Everything else there just adds to the
            // size.
            const bool ours = path.startsWith(MODELS) || path.startsWith(WORLD + "/textures/");
            if (path.endsWith(".glb")) {
                auto scene = ModelScene::load_file(path);
                QVERIFY2(scene, qPrintable(path));
                int tris = 0;
                for (const MeshPtr& m : scene->meshes())
                    tris += m->triangle_count();
                QVERIFY2(tris > 0, qPrintable(path));
                ++models;
            } else if (path.endsWith(".png") && ours) {
                const QImage image(path);
                // The seam test wraps its coordinates with a mask of 511, so it depends on this
                // exact size.
                QVERIFY2(image.width() == 512 && image.height() == 512, qPrintable(path));
                ++pictures;
            } else if (ours) {
                QFAIL(qPrintable("unexpected file " + path));
            }
        }
        QVERIFY(models > 100);
        // Two pictures per texture: the plain one and its _n partner.
        QCOMPARE(pictures, 2 * int(TEXTURES.size()));
        QVERIFY2(bytes < 24 * 1000 * 1000, qPrintable(QString::number(bytes)));
    }

    void inventory_and_files_agree() {
        const QJsonObject inv = inventory();
        // An unreadable inventory arrives as an empty object, and loops over its keys would then
        // check nothing.
        QVERIFY(!inv.isEmpty());
        QSet<QString> near, far, far_kinds;
        for (const QFileInfo& f : QDir(MODELS).entryInfoList({"*.glb"}, QDir::Files))
            near << f.completeBaseName();
        for (const QFileInfo& f : QDir(MODELS + "lod").entryInfoList({"*.glb"}, QDir::Files))
            far << f.completeBaseName();
        const QStringList keys = inv.keys();
        // Comparing sets works in both directions: a file without an entry fails just as an entry
        // without a file does.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()), near);
        for (const QString& key : inv.keys()) {
            const QJsonObject e = inv[key].toObject();
            const QString kind = e["kind"].toString();
            QVERIFY2(KINDS.contains(kind), qPrintable(key));
            // Props are left out because they have no far model.
            if (kind != "props") far_kinds << key;
            if (kind == "ships" || kind == "defense") QVERIFY2(e["len"].toDouble() > 0, qPrintable(key));
        }
        QCOMPARE(far, far_kinds);
        // Keys stand in sorted order in the file.
        QFile file(SOURCE + "/assets3d/ASSET_INVENTORY.json");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // QJsonObject sorts its keys on its own, so the order in the file can only be seen in the
        // raw text. The pattern takes keys indented by one space, the top level of the file.
        QStringList order;
        for (const auto& m : QRegularExpression("^ \"([a-z0-9_]+)\": \\{", QRegularExpression::MultilineOption)
                                 .globalMatch(QString::fromUtf8(file.readAll())))
            order << m.captured(1);
        QStringList sorted = order;
        sorted.sort();
        QCOMPARE(order, sorted);
        // Catches entries the pattern passes over, such as a key with a capital letter or a
        // different indentation.
        QCOMPARE(order.size(), inv.size());
    }

    void every_catalogue_key_and_prop_has_its_models() {
        const QJsonObject inv = inventory();
        const QList<QPair<QString, QString>> lists = {{"buildings", "buildings"}, {"ships", "ships"},
                                                      {"defenses", "defense"}};
        for (const auto& [list, kind] : lists) {
            const QStringList keys = catalogue(list);
            // catalogue returns an empty list on failure, and the loop below would then pass
            // without checking a model.
            QVERIFY(keys.size() >= 10);
            for (const QString& key : keys) {
                QStringList all = {key};
                // The plain key is the first tier; only buildings have a second and a third.
                if (kind == "buildings") all << key + "_t2" << key + "_t3";
                for (const QString& k : all) {
                    QVERIFY2(QFile::exists(MODELS + k + ".glb") && QFile::exists(MODELS + "lod/" + k + ".glb"),
                             qPrintable(k));
                    QCOMPARE(inv[k].toObject()["kind"].toString(), kind);
                }
            }
        }
        QStringList props = PROPS;
        for (const QString& kind : ITEM_KINDS)
            props << "item_" + kind;
        for (const QString& key : props) {
            QVERIFY2(QFile::exists(MODELS + key + ".glb"), qPrintable(key));
            QCOMPARE(inv[key].toObject()["kind"].toString(), QString("props"));
        }
    }

    void names_per_kind() {
        struct Need {
            QString key;
            QStringList names;
        };
        QList<Need> table = {
            {"award_medal", {"sym_star", "sym_build", "sym_research", "sym_fleet", "sym_defense", "sym_trade",
                             "sym_explore", "sym_combat", "sym_community", "sym_rank", "wings", "crest",
                             "mount_centre", "mount_label"}},
            {"build_crane", {"roll_a", "roll_b", "roll_c", "roll_d", "blink_warn", "mount_hook", "mount_stack"}},
            {"build_drone", {"spin_rotor_a", "mount_tool", "mount_load"}},
            {"hauler", {"wheel_a", "wheel_b", "wheel_c", "wheel_d", "cargo_ore", "cargo_crystal", "cargo_tank",
                        "cargo_crate"}},
            {"rocks", {"rock_a", "rock_b", "rock_c", "rock_d"}},
        };
        for (const QString& kind : ITEM_KINDS)
            table.append({"item_" + kind, {"mount_glow", "mount_content"}});
        for (const char* suffix : {"", "_t2", "_t3"}) {
            table.append({QString("shipyard") + suffix, {"static", "mount_ship", "fx_sparks"}});
            table.append({QString("trade_office") + suffix, {"static", "mount_landing"}});
        }
        table.append({"light_laser", {"static", "turn_turret_a"}});
        for (const Need& need : table) {
            auto model = instance(need.key);
            QVERIFY2(model, qPrintable(need.key));
            const QStringList names = node_names(model.get());
            for (const QString& name : need.names)
                QVERIFY2(names.contains(name), qPrintable(need.key + ": " + name));
        }
        // Every model: unique names, library materials, a root `static` where kinds need it, lights
        // that parse, and far models of one `static` mesh without lights.
        const QJsonObject inv = inventory();
        const QRegularExpression light("^light_([a-z]+)_(\\d+)_(\\d+)(_[a-z]+)?$");
        for (const QString& key : inv.keys()) {
            const QString kind = inv[key].toObject()["kind"].toString();
            auto model = instance(key);
            const QStringList names = node_names(model.get());
            // A set drops duplicates, so equal sizes mean that no name occurs twice. Lookups by
            // name such as find("static") rely on this.
            QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
            for (const Tri& t : triangles(model.get()))
                QVERIFY2(LIBRARY.contains(t.material), qPrintable(key + ": " + t.material));
            // Lights within the model's budget (sparks and arcs bring a flash light each), so a
            // full colony of 19 buildings keeps within the renderer's 64 point lights.
            const int lights = int(std::count_if(names.begin(), names.end(), [](const QString& n) {
                return n.startsWith("light_") || n == "fx_sparks" || n == "fx_arc";
            }));
            // With at most two per building, 19 buildings need 38 lights, which leaves 26 of the
            // 64 for everything else.
            QVERIFY2(lights <= (kind == "buildings" ? 2 : 1), qPrintable(key));
            for (const QString& name : names)
                if (name.startsWith("light_")) {
                    const auto m = light.match(name);
                    QVERIFY2(m.hasMatch(), qPrintable(key + ": " + name));
                    QString word = m.captured(1);
                    // The pattern allows no underscore inside the colour word, so a dim light is
                    // written as one word: light_cyandim_10_5 yields "cyandim", is cut to "cyan"
                    // and is looked up as glow_cyan.
                    if (word.endsWith("dim")) word.chop(3);
                    QVERIFY2(LIBRARY.contains("glow_" + word), qPrintable(key + ": " + name));
                }
            // The checks that follow concern the static root mesh, the far model and the triangle
            // budget, none of which is asked of props.
            if (kind == "props") continue;
            Node3D* stat = model->find("static");
            // Being found is not enough: the node must hang directly under the root and be a mesh
            // itself, not a group.
            QVERIFY2(stat && stat->parent_node() == model.get() && qobject_cast<MeshNode*>(stat),
                     qPrintable(key));
            auto far = instance(key, true);
            QVERIFY2(far, qPrintable(key));
            const QStringList far_names = node_names(far.get());
            QCOMPARE(far_names, QStringList{"static"});
            QVERIFY2(triangles(far.get()).size() <= 600, qPrintable(key));
            // Third tiers get half as many triangles again as other models.
            const int limit = key.endsWith("_t3") ? 6000 : 4000;
            QVERIFY2(int(triangles(model.get()).size()) <= limit, qPrintable(key));
        }
    }

    void faces_wind_outwards() {
        for (const QString& key : inventory().keys())
            for (bool far : {false, true}) {
                auto model = instance(key, far);
                // This is where props drop out in the far pass.
                if (!model) continue;
                // Closed parts enclose a positive volume, and every face turns its front where its
                // normals point.
                model->visit([&](Node3D* n) {
                    auto* mn = qobject_cast<MeshNode*>(n);
                    if (!mn || !mn->mesh()) return;
                    double volume = 0;
                    for (int s = 0; s < mn->mesh()->surface_count(); ++s) {
                        const SurfaceArrays& a = mn->mesh()->arrays(s);
                        for (size_t i = 0; i + 2 < a.indices.size(); i += 3) {
                            const QVector3D p = a.positions[a.indices[i]], q = a.positions[a.indices[i + 1]],
                                            r = a.positions[a.indices[i + 2]];
                            // For corners in counter-clockwise order the cross product points out
                            // of the front. Only the sign of the product with the summed normals
                            // counts, so neither needs to be unit length. A triangle without area
                            // gives zero and fails too.
                            const QVector3D g = QVector3D::crossProduct(q - p, r - p);
                            const QVector3D nrm =
                                a.normals[a.indices[i]] + a.normals[a.indices[i + 1]] + a.normals[a.indices[i + 2]];
                            QVERIFY2(QVector3D::dotProduct(g, nrm) > 0, qPrintable(key + "/" + n->name()));
                            // The signed volume of the tetrahedron between the triangle and the
                            // origin. Over a closed surface the parts outside cancel out and the
                            // enclosed volume remains, positive when the faces wind outwards.
                            // (1,0,0), (0,1,0), (0,0,1) gives 1/6.
                            volume += QVector3D::dotProduct(p, QVector3D::crossProduct(q, r)) / 6.0;
                        }
                    }
                    // The sum runs over all surfaces of the node before it is checked, because a
                    // single material may cover only an open part of a closed body.
                    QVERIFY2(volume > 0, qPrintable(key + "/" + n->name()));
                });
            }
    }

    void landing_pad_and_bay_are_clear() {
        // Nothing stands above the trade office's landing mark within the 4.5 m shuttle's reach,
        // and nothing in front of the shipyard bay, which ships leave along -z.
        for (const char* suffix : {"", "_t2", "_t3"}) {
            auto office = instance(QString("trade_office") + suffix);
            Node3D* pad = office->find("mount_landing");
            const QMatrix4x4 frame = in_model(pad, office.get());
            // The mark's -z axis must agree with the model's, so the pad may be moved but not
            // turned.
            QVERIFY((frame.mapVector(QVector3D(0, 0, -1)) - QVector3D(0, 0, -1)).length() < 1e-4f);
            const QVector3D c = frame.map(QVector3D());
            // The box is given by its lowest corner and its size. It starts 0.1 above the mark so
            // that the surface of the pad itself does not count as an obstacle.
            const Aabb air(c + QVector3D(-2.25f, 0.1f, -2.25f), QVector3D(4.5f, 6, 4.5f));
            // Each triangle is tested by its own bounding box. That is stricter than the exact
            // shape: a slanted face may be reported although it misses, but none that reaches in
            // is overlooked.
            for (const Tri& t : triangles(office.get()))
                QVERIFY2(!box_of({t}).intersects(air), qPrintable(QString("trade_office%1: %2").arg(suffix, t.node->name())));
            auto yard = instance(QString("shipyard") + suffix);
            const QVector3D b = in_model(yard->find("mount_ship"), yard.get()).map(QVector3D());
            // The lane is 4.4 wide and 3 high. It runs from 20 in front of the mount, towards -z,
            // to 2.2 behind it.
            const Aabb lane(b + QVector3D(-2.2f, 0.05f, -20), QVector3D(4.4f, 3, 20 + 2.2f));
            for (const Tri& t : triangles(yard.get()))
                QVERIFY2(!box_of({t}).intersects(lane), qPrintable(QString("shipyard%1: %2").arg(suffix, t.node->name())));
        }
    }

    void animation_lengths_and_poses() {
        for (const QString& kind : ITEM_KINDS) {
            auto crate = instance("item_" + kind);
            AnimationPlayer* player = player_of(crate.get());
            QVERIFY(player);
            QCOMPARE(player->animation_names().size(), 1);
            QVERIFY(std::fabs(player->animation(player->animation_names()[0])->length() - 3.0f) < 1e-4f);
            Node3D* lid = crate->find("lid");
            player->seek(0.0f);
            const QVector3D shut = lid->transform().mapVector(QVector3D(0, 0, 1));
            player->seek(0.72f);
            const QVector3D open = lid->transform().mapVector(QVector3D(0, 0, 1));
            // A negative product means the lid has turned by more than 90 degrees, and y above 0.5
            // that its arm points more than 30 degrees upwards, so it can't have swung down
            // instead.
            QVERIFY2(QVector3D::dotProduct(shut, open) < 0.0f && open.y() > 0.5f, qPrintable(kind));
        }
        auto crane = instance("build_crane");
        AnimationPlayer* player = player_of(crane.get());
        QVERIFY(player);
        QVERIFY(std::fabs(player->animation(player->animation_names()[0])->length() - 14.0f) < 1e-4f);
        // Both calls seek the same player, but each returns its own copies, so it doesn't matter
        // which one runs first.
        QVERIFY(same_pose(pose(crane.get(), 4.0f), pose(crane.get(), 11.0f)));
        // The last pose equals the first, so the 14 second cycle repeats without a jump.
        QVERIFY(same_pose(pose(crane.get(), 14.0f), pose(crane.get(), 0.0f)));
        // Without this check an animation that doesn't move at all would pass the two comparisons
        // above.
        QVERIFY(!same_pose(pose(crane.get(), 7.0f), pose(crane.get(), 0.0f)));
        // The hook hangs 4.27 out over the hull at 4 and from 8.8 to 11, and lifts the part off the
        // stack at 7.1.
        Node3D* hook = crane->find("mount_hook");
        for (float t : {4.0f, 8.8f, 9.5f, 10.2f, 11.0f}) {
            player->seek(t);
            const QVector3D h = in_model(hook, crane.get()).map(QVector3D());
            // The reach is measured in the ground plane from the model's vertical axis. Together
            // with x below -4 it leaves the hook at most about 1.6 to either side in z.
            QVERIFY2(std::fabs(std::hypot(h.x(), h.z()) - 4.27f) < 0.03f && h.x() < -4.0f,
                     qPrintable(QString("hook at %1 s: %2 %3").arg(t).arg(h.x()).arg(h.z())));
        }
        player->seek(7.1f);
        const QVector3D on_stack = in_model(hook, crane.get()).map(QVector3D());
        const QVector3D mark = in_model(crane->find("mount_stack"), crane.get()).map(QVector3D());
        // Over the stack the hook must also be low, under a height of 1, or it could not take hold
        // of the part.
        QVERIFY(std::hypot(on_stack.x() - mark.x(), on_stack.z() - mark.z()) < 0.1f && on_stack.y() < 1.0f);
        // Buildings with a work rule work; the shipyard's welding tool creeps while it welds.
        for (const QString& key : WORK_RULE)
            for (const char* suffix : {"", "_t2", "_t3"})
                QVERIFY2(player_of(instance(key + suffix).get()), qPrintable(key + suffix));
        auto yard = instance("shipyard");
        AnimationPlayer* work = player_of(yard.get());
        // When the player reports no current length, the length of its first animation is used.
        const float length = work->current_length() > 0 ? work->current_length()
                                                          : work->animation(work->animation_names()[0])->length();
        Node3D* sparks = yard->find("fx_sparks");
        int welding = 0, steps = 0;
        QVector3D last;
        // Samples the path of the sparks every 0.05 s. The pose is set by seek, so the result
        // doesn't depend on real time.
        for (float t = 0; t < length; t += 0.05f, ++steps) {
            work->seek(t);
            const QVector3D p = in_model(sparks, yard.get()).map(QVector3D());
            const float speed = (p - last).length() / 0.05f;
            // On the first step `last` is still the origin and the speed means nothing, so it is
            // skipped. The range of 0.05 to 0.5 units per second excludes both a resting tool and
            // a fast move between seams.
            if (steps > 0 && speed >= 0.05f && speed <= 0.5f) ++welding;
            last = p;
        }
        // More than half of the samples must show the creeping speed.
        QVERIFY2(welding > steps / 2, qPrintable(QString("%1 of %2").arg(welding).arg(steps)));
    }

    void sizes_against_len_and_engines_behind() {
        const QJsonObject inv = inventory();
        for (const QString& key : inv.keys()) {
            const QJsonObject e = inv[key].toObject();
            const QString kind = e["kind"].toString();
            if (kind != "ships" && kind != "defense") continue;
            const double len = e["len"].toDouble();
            for (bool far : {false, true}) {
                auto model = instance(key, far);
                const auto tris = triangles(model.get());
                const Aabb box = box_of(tris);
                const QVector3D size = box.size();
                if (kind == "ships") {
                    // A ship's length runs along z and may differ from `len` by one per cent: 0.1
                    // for a length of 10. Far models have to meet the same limit as near ones.
                    QVERIFY2(std::fabs(size.z() - len) <= 0.01 * len, qPrintable(key));
                    QVERIFY2(size.x() < size.z(), qPrintable(key));
                    const Aabb glow = box_of(tris, [](const Tri& t) { return t.material == "glow_blue"; });
                    // position is the lowest corner, so all blue glow must lie behind the middle,
                    // on the +z side. has_size comes first because a ship without any glow yields
                    // a default box.
                    QVERIFY2(glow.has_size() && glow.position().z() > box.center().z(), qPrintable(key));
                } else {
                    // A defence has no fixed long axis, so the longer of its two ground sides is
                    // the one compared.
                    QVERIFY2(std::fabs(std::max(size.x(), size.z()) - len) <= 0.01 * len, qPrintable(key));
                    const Aabb rock = box_of(tris, [](const Tri& t) { return t.material == "rock"; });
                    // The lowest rock must also be the lowest point of the whole model, so nothing
                    // reaches below the base.
                    QVERIFY2(std::fabs(rock.position().y() - box.position().y()) < 1e-4f, qPrintable(key));
                }
            }
            // Guns fire along +z.
            auto model = instance(key);
            if (Node3D* turret = model->find("turn_turret_a")) {
                const auto tris = triangles(model.get());
                // The turret node and everything under it belong to the gun; base and rock are
                // left out.
                const Aabb gun = box_of(tris, [&](const Tri& t) { return below(t.node, turret); });
                const float centre = in_model(turret, model.get()).map(QVector3D()).z();
                // Measured from the turret's axis, the gun has to reach further towards +z than
                // towards -z, since the barrel is the longer side.
                QVERIFY2(gun.end().z() - centre > centre - gun.position().z(), qPrintable(key));
            }
        }
        // The medal keeps its framing.
        auto medal = instance("award_medal");
        const auto tris = triangles(medal.get());
        Node3D* wings = medal->find("wings");
        Node3D* crest = medal->find("crest");
        // The body is measured without wings and crest, which stick out beyond these limits.
        const Aabb body = box_of(tris, [&](const Tri& t) { return !below(t.node, wings) && !below(t.node, crest); });
        QVERIFY(body.position().x() >= -1.95f && body.end().x() <= 1.95f);
        QVERIFY(body.position().y() >= -2.12f && body.end().y() <= 2.12f);
        const Aabb all = box_of(tris);
        // Here the full outline is held to a fixed size, to within 0.01, so it may neither grow
        // nor shrink.
        QVERIFY(std::fabs(all.end().x() - 2.95f) < 0.01f && std::fabs(all.end().y() - 3.05f) < 0.01f);
    }

    void tiers_rise_on_one_footprint_and_wheels_turn_about_x() {
        for (const QString& key : catalogue("buildings")) {
            float height = 0;
            int count = 0;
            Aabb first;
            // The order from low to high tier is needed: height and triangle count are compared
            // with the tier before, and the first tier sets the footprint.
            for (const char* suffix : {"", "_t2", "_t3"}) {
                auto model = instance(key + suffix);
                const auto tris = triangles(model.get());
                const Aabb box = box_of(tris);
                if (!first.has_size()) first = box;
                // Both must rise strictly, so a tier that is taller but not more detailed fails.
                QVERIFY2(box.size().y() > height && int(tris.size()) > count, qPrintable(key + suffix));
                QVERIFY2(std::fabs(box.size().x() - first.size().x()) < 0.01f &&
                             std::fabs(box.size().z() - first.size().z()) < 0.01f,
                         qPrintable(key + suffix));
                height = box.size().y();
                count = int(tris.size());
            }
        }
        for (const auto& [key, prefix, radius] :
             {std::tuple{"build_crane", "roll_", 0.42f}, std::tuple{"hauler", "wheel_", 0.29f}}) {
            auto model = instance(key);
            int wheels = 0;
            model->visit([&](Node3D* n) {
                if (!n->name().startsWith(prefix)) return;
                ++wheels;
                const QVector3D axle = in_model(n, model.get()).mapVector(QVector3D(0, 1, 0));
                // The wheel's own y axis is its axle. The sign counts too: a wheel mounted the
                // other way round, with its axle along -x, fails although it looks the same.
                QVERIFY2(axle.x() > 0.999f, qPrintable(n->name()));
                float r = 0;
                // The radius is measured in the mesh's own frame, across the axle, so the pose of
                // the wheel has no influence.
                for (const QVector3D& p : qobject_cast<MeshNode*>(n)->mesh()->arrays(0).positions)
                    r = std::max(r, std::hypot(p.x(), p.z()));
                QVERIFY2(std::fabs(r - radius) < 0.005f, qPrintable(n->name()));
            });
            // The visit passes over nodes with other names without a word, so the count is what
            // notices a missing or renamed wheel.
            QCOMPARE(wheels, 4);
        }
    }

    void textures_are_seamless_at_their_mid_level() {
        // One column per texture, with the plain pictures in the upper row and the _n pictures
        // below.
        QImage sheet(int(TEXTURES.size()) * 512, 2 * 512, QImage::Format_RGB32);
        QPainter painter(&sheet);
        for (int i = 0; i < TEXTURES.size(); ++i)
            for (int normal = 0; normal < 2; ++normal) {
                const QString path = WORLD + "/textures/" + TEXTURES[i].first + (normal ? "_n" : "") + ".png";
                const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
                QCOMPARE(image.size(), QSize(512, 512));
                // The step from the last column (row) to the first is no larger than the largest
                // step between neighbours inside the picture.
                auto at = [&](int x, int y) { return qGreen(image.pixel(x & 511, y & 511)); };
                double sum = 0, inner_x = 0, inner_y = 0;
                for (int k = 0; k < 512; ++k) {
                    double step_x = 0, step_y = 0;
                    for (int j = 0; j < 512; ++j) {
                        sum += at(k, j) / 255.0;
                        // Adds up the change from column k to k + 1 over the full height; step_y
                        // does the same for rows.
                        step_x += std::abs(at(k, j) - at(k + 1, j));
                        step_y += std::abs(at(j, k) - at(j, k + 1));
                    }
                    // At 511 the neighbour is column or row 0, so this step is the seam. It has to
                    // be compared before the maximum is updated below, or it would be measured
                    // against itself. The limit allows ten per cent more than the largest inner
                    // step.
                    if (k == 511) {
                        QVERIFY2(step_x <= inner_x * 1.1 && step_y <= inner_y * 1.1,
                                 qPrintable(QString("%1: seams %2 %3, inside at most %4 %5")
                                                .arg(path).arg(step_x).arg(step_y).arg(inner_x).arg(inner_y)));
                    }
                    inner_x = std::max(inner_x, step_x);
                    inner_y = std::max(inner_y, step_y);
                }
                if (!normal)
                    QVERIFY2(std::fabs(sum / (512.0 * 512.0) - TEXTURES[i].second) < 0.01, qPrintable(path));
                // At half size the picture fits four times into its 512 cell, so both seams run
                // through the middle and can be judged by eye.
                const QImage half = image.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                for (int t = 0; t < 4; ++t)
                    painter.drawImage(i * 512 + (t % 2) * 256, normal * 512 + (t / 2) * 256, half);
            }
        // The painter has to finish with the image before it is saved.
        painter.end();
        const QString out = QStringLiteral(ORBANEL_SHEET_DIR) + "/world3d_textures_2x2.png";
        QVERIFY(sheet.save(out));
        qInfo("textures: %s", qPrintable(out));
    }

    void a_colony_of_buildings_guns_and_ships() {
        REQUIRE_GL();
        // Buildings on their slots (tiers by slot number), the defences on their ring and a few
        // ships parked above, seen from the colony camera's side; saved for a look.
        auto vp = studio(QSize(1280, 800), QVector3D(-80, 120, 165), QVector3D(0, 0, 4), 600);
        vp->set_transparent_background(false);
        vp->environment()->background_color = QVector3D(0.02f, 0.03f, 0.06f);
        auto* ground = new MeshNode(Primitives::plane(QVector2D(170, 170)), vp->root());
        ground->set_material_override(plain_material(QVector3D(0.16f, 0.15f, 0.13f)));
        for (int i = 0; i < SLOTS.size(); ++i) {
            const auto& [key, x, z] = SLOTS[i];
            // The tier follows the slot number: slot 0 gets the first tier, slot 1 the second,
            // slot 2 the third, slot 3 the first again.
            auto model = instance(key + QStringList{"", "_t2", "_t3"}[i % 3]);
            QVERIFY2(model, qPrintable(key));
            model->set_position(QVector3D(x, 0, z));
            // release hands the model over to the scene, so it must not be used through this
            // pointer afterwards.
            vp->root()->add_child(model.release());
        }
        const QStringList guns = catalogue("defenses");
        for (int i = 0; i < guns.size(); ++i) {
            // The guns are spread evenly around the circle. The half step and the 0.26, about 15
            // degrees, only turn the ring as a whole.
            const float a = 2.0f * float(M_PI) * (i + 0.5f) / float(guns.size()) + 0.26f;
            const QVector3D p(std::cos(a) * 71, 0, std::sin(a) * 71);
            auto model = instance(guns[i], true);
            model->set_position(p);
            // A turn by t about y takes +z to (sin t, 0, cos t). With atan2(x, z) that is the
            // direction away from the centre, so the guns, which fire along +z, face outwards.
            model->set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, qRadiansToDegrees(std::atan2(p.x(), p.z()))));
            vp->root()->add_child(model.release());
        }
        const QStringList ships = catalogue("ships");
        for (int i = 0; i < 8; ++i) {
            // Taking every third ship shows a mix of the list, and the remainder keeps the index
            // in range.
            auto model = instance(ships[(i * 3) % ships.size()], true);
            const float a = 2.0f * float(M_PI) * i / 8.0f;
            model->set_position(QVector3D(std::cos(a) * 60, 27 + 5.5f * (i % 3), std::sin(a) * 60));
            // Ships have their nose at -z. Turned by -a it points along (sin a, 0, -cos a), at
            // right angles to the radius, so the ships follow the circle and don't face its
            // centre.
            model->set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, -qRadiansToDegrees(a)));
            model->set_scale(0.6f);
            vp->root()->add_child(model.release());
        }
        QVERIFY(vp->render());
        const QString out = QStringLiteral(ORBANEL_SHEET_DIR) + "/world3d_colony.png";
        QVERIFY(vp->image().save(out));
        qInfo("colony: %s", qPrintable(out));
    }

    void every_model_covers_its_cell() {
        REQUIRE_GL();
        constexpr int CELL = 160, PAIRS = 6;
        const QJsonObject inv = inventory();
        const QStringList keys = inv.keys();
        // Rounds up, so a last row that is only partly filled still gets its space: 13 keys need
        // (13 + 5) / 6 = 3 rows.
        const int rows = (int(keys.size()) + PAIRS - 1) / PAIRS;
        QImage sheet(PAIRS * 2 * CELL, rows * CELL, QImage::Format_RGBA8888);
        sheet.fill(QColor(10, 14, 26));
        QPainter painter(&sheet);
        for (int i = 0; i < keys.size(); ++i) {
            const QString& key = keys[i];
            const bool ship = inv[key].toObject()["kind"].toString() == "ships";
            for (bool far : {false, true}) {
                auto model = instance(key, far);
                // A prop leaves the far half of its cell in the background colour.
                if (!model) continue;
                // Crates are pictured open, the crane at work.
                if (AnimationPlayer* player = player_of(model.get()))
                    player->seek(key.startsWith("item_") ? 3.0f : key == "build_crane" ? 7.0f : 0.0f);
                // Measured after the seek, so the frame fits an opened crate with its lid up.
                const Aabb box = box_of(triangles(model.get()));
                // Half the diagonal of the box is the radius of a sphere that holds the whole
                // model from whichever side it is seen.
                const float radius = box.size().length() / 2;
                // The two angles are 180 degrees apart: ships are seen from the -z side, where
                // their nose is, and everything else from the +z side.
                const float yaw = qDegreesToRadians(ship ? 142.0f : -38.0f), pitch = qDegreesToRadians(26.0f);
                const QVector3D dir(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
                // At radius / sin(15 degrees), about 3.9 radii, the 30 degree view just touches
                // the sphere around the model. The far plane at 8 radii lies well behind it.
                auto vp = studio(QSize(CELL, CELL), box.center() + dir * radius / std::sin(qDegreesToRadians(15.0f)),
                                 box.center(), radius * 8);
                vp->root()->add_child(model.release());
                QVERIFY(vp->render());
                const QImage image = vp->image().convertToFormat(QImage::Format_RGBA8888);
                int covered = 0;
                for (int y = 0; y < CELL; ++y)
                    for (int x = 0; x < CELL; ++x)
                        covered += qAlpha(image.pixel(x, y)) > 0;
                const double share = covered / double(CELL * CELL);
                // The background is transparent, so each pixel with some alpha belongs to the
                // model. Too small a share points to an empty picture, too large a one to a model
                // that spills over its cell.
                QVERIFY2(share > 0.04 && share < 0.95, qPrintable(QString("%1%2: %3").arg(key, far ? " far" : "").arg(share)));
                // The picture was taken under the studio light, before the lamp and the ambient
                // light are changed below for the second check.
                painter.drawImage((i % PAIRS) * 2 * CELL + (far ? CELL : 0), (i / PAIRS) * CELL, image);
                // The faces the camera sees turn their lit side to it: lit from the camera the
                // model is brighter than lit from behind (inside-out faces would show the reverse).
                vp->environment()->ambient_energy = 0;
                auto* sun = static_cast<DirectionalLight*>(vp->root()->find("sun"));
                double lit[2] = {0, 0};
                for (int side = 0; side < 2; ++side) {
                    // Light that travels along -dir goes from the camera into the scene; along dir
                    // it comes from behind the model.
                    sun->look_at(side == 0 ? -dir : dir);
                    QVERIFY(vp->render());
                    const QImage shot = vp->image();
                    for (int y = 0; y < CELL; ++y)
                        for (int x = 0; x < CELL; ++x)
                            lit[side] += luminance(shot, x, y);
                }
                // Glowing parts add the same amount to both sums, so the front light has to win by
                // 20 per cent in spite of them.
                QVERIFY2(lit[0] > lit[1] * 1.2, qPrintable(QString("%1%2: %3 lit, %4 behind").arg(key, far ? " far" : "").arg(lit[0]).arg(lit[1])));
            }
            painter.setPen(QColor(200, 210, 230));
            painter.drawText(QRect((i % PAIRS) * 2 * CELL + 4, (i / PAIRS) * CELL + 2, 2 * CELL, 14), key);
        }
        painter.end();
        const QString out = QStringLiteral(ORBANEL_SHEET_DIR) + "/world3d_contact_sheet.png";
        QVERIFY(sheet.save(out));
        qInfo("contact sheet: %s", qPrintable(out));
    }
};

ORBANEL_TEST_MAIN(TestWorld3dModels)
#include "test_world3d_models.moc"
