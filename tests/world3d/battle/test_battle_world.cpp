// The battle world's staged build on generated models: one step a frame, the heroes of the big
// sample, missing models and their fallbacks, the substitute dart, side colours, merged meshes
// and a second setup, the heroes' side looks; the lens and the planet's looks.
#include "battle_tree.h"

#include "battle_demo.h"
#include "battle_look.h"
#include "battle_world.h"

#include "asset_materials.h"
#include "frame_loop.h"
#include "instanced_mesh_node.h"
#include "mesh_node.h"
#include "point_light.h"
#include "primitives.h"
#include "test_support.h"
#include "user_args.h"
#include "viewport.h"

#include <QPointingDevice>
#include <QTouchEvent>
#include <QSignalSpy>
#include <QtTest>
#include <QWidget>
#include <memory>
#include <cmath>

using namespace Battle;

namespace {
// Drives the battle world through its staged build, its controls and its camera on models
// generated for each test, and checks the helpers behind it: model fallbacks, merged and
// substitute meshes, side materials, lens, planet look and command line options. Fixture puts a
// world into a viewport and steps it until built; the tests then read plan, unit views and scene,
// which refer to each other by group and unit index. A BattleTree has to exist before the world or
// its models look anything up. Material caches and user arguments are shared by the process, so
// they are reset between tests.
struct Fixture {
    Viewport viewport;
    BattleWorld* world = nullptr;

    explicit Fixture(const QStringList& missing = {}, QSize size = {1280, 720}) {
        viewport.set_size(size);
        world = new BattleWorld();
        world->set_embedded(true);
        // The world now belongs to the viewport's node tree; the fixture only keeps a pointer to
        // it.
        viewport.root()->add_child(world);
        world->set_pretend_missing(missing);
    }
    // Steps until built; the number of frames it took.
    int build(const QString& report) {
        world->setup(Demo::body(report));
        int frames = 0;
        // The limit ends the loop if the build never completes; build() then returns 500 and the
        // checks on the world fail instead of the test hanging.
        while (!world->is_built() && frames < 500) {
            world->step(1.0 / 60);
            ++frames;
        }
        return frames;
    }
    // heroes() holds group indexes into the side's plan; they are turned into unit keys here, and
    // as a set so that order does not matter.
    QSet<QString> hero_keys(int side) const {
        QSet<QString> keys;
        for (int g : world->heroes()[side])
            keys << world->plan()->sides[side].groups[std::size_t(g)].key;
        return keys;
    }
    // Groups of both sides together, the number the length of the build depends on.
    int group_count() const {
        return int(world->plan()->sides[0].groups.size() + world->plan()->sides[1].groups.size());
    }
};

// Returns a set, so surfaces sharing a name count once; tests about order or repeated names read
// the mesh directly.
QSet<QString> surface_names(const Mesh& mesh) {
    QSet<QString> names;
    for (int i = 0; i < mesh.surface_count(); ++i)
        names << mesh.surface_name(i);
    return names;
}

// Hands the touch events a window receives to the world, as a host does.
class TouchSink : public QWidget {
public:
    explicit TouchSink(BattleWorld* world) : _world(world) {
        // Qt delivers touch events to a widget only with this attribute set.
        setAttribute(Qt::WA_AcceptTouchEvents);
        // Large enough to contain the points the touch test uses, up to (300, 100).
        resize(400, 400);
        show();
    }
    bool event(QEvent* e) override {
        // TouchCancel is not among the events passed on, so the test has to hand that one to the
        // world itself.
        if (e->type() != QEvent::TouchBegin && e->type() != QEvent::TouchUpdate && e->type() != QEvent::TouchEnd)
            return QWidget::event(e);
        _world->handle_input(e);
        // An unaccepted TouchBegin would keep Qt from sending this widget the updates that follow.
        e->accept();
        return true;
    }

private:
    BattleWorld* _world;
};

QString param_name(const MaterialPtr& m) {
    // A null material gives an empty name, so a comparison fails cleanly instead of crashing.
    return m ? m->name() : QString();
}
} // namespace

// Most tests create a BattleTree first and a Fixture second, so the world is destroyed before the
// models it was built from. Guards such as turrets > 0 keep a loop over units from passing because
// it found nothing to check.
class TestBattleWorld : public QObject {
    Q_OBJECT
private slots:
    void side_counts_beyond_an_int_stay_whole() {
        BattleTree tree;
        Fixture f({"*"});
        QJsonObject body = Demo::body("klein");
        QJsonObject report = body["report"].toObject();
        // 3e9 is above the largest 32-bit int, 2147483647, but a JSON double holds it exactly, so
        // any loss would come from the counting.
        report["attacker_start"] = QJsonObject{{"ships", QJsonObject{{"light_fighter", 3e9}}}};
        body["report"] = report;
        // No step follows, so both counts have to be right straight after setup().
        f.world->setup(body);
        QCOMPARE(f.world->side_start(ATT), qint64(3000000000));
        QCOMPARE(f.world->side_count(ATT), qint64(3000000000)); // before the first round
    }

    void controls_wait_for_the_build_and_then_play() {
        BattleTree tree;
        Fixture f({"*"});
        f.world->setup(Demo::body("klein"));
        QSignalSpy rounds(f.world, &BattleWorld::round_changed);
        // These calls arrive while nothing is built yet. Skip and restart must do no harm, and the
        // speed and the seek have to be remembered until the build is done.
        f.world->skip();
        f.world->restart();
        f.world->set_speed(20);
        f.world->seek(7.0); // waits for the build
        QVERIFY(f.world->group_markers().isEmpty());
        // The plan exists right after setup(), so the duration is known long before the first
        // model is shown.
        QCOMPARE(f.world->duration(), f.world->plan()->total);
        while (!f.world->is_built())
            f.world->step(1.0 / 60);
        // The build's frame already jumped to the lead-in and played one step.
        QVERIFY(std::abs(f.world->time() - (5.5 + 1.0 / 60)) < 1e-9);
        QCOMPARE(f.world->property("_sound").value<QObject*>()->objectName(), QString("Ton"));
        // The lead-in takes 90 frames; the limit of 100 keeps a clock that stops short from
        // looping forever.
        for (int i = 0; i < 100 && f.world->time() < 7.0; ++i)
            f.world->step(1.0 / 60);
        QCOMPARE(f.world->time(), 7.0);
        // The first round reported must be the one at the landing point, with no report for the
        // rounds jumped over.
        QCOMPARE(rounds.first().at(0).toInt(), Plan::round_at(*f.world->plan(), 5.5 + 1.0 / 60));
        QVERIFY(!f.world->group_markers().isEmpty());
        QVERIFY(f.world->camera_info().startsWith("Einstellung"));
        // The drag hands the camera over; the clamps hold the pitch.
        const std::unique_ptr<QPointingDevice> owned(QTest::createTouchDevice());
        QPointingDevice* screen = owned.get();
        QTouchEvent press(QEvent::TouchBegin, screen, Qt::NoModifier,
                          {QEventPoint(0, QEventPoint::Pressed, QPointF(10, 10), QPointF(10, 10))});
        // A pull of 890 pixels downwards, far more than the camera may tilt, so the pitch must
        // stop exactly at its limit of 1.35.
        QTouchEvent move(QEvent::TouchUpdate, screen, Qt::NoModifier,
                         {QEventPoint(0, QEventPoint::Updated, QPointF(10, 900), QPointF(10, 900))});
        f.world->handle_input(&press);
        f.world->handle_input(&move);
        f.world->step(1.0 / 60);
        QVERIFY(!f.world->is_auto_camera());
        QCOMPARE(f.world->camera_info(), QString("freie Kamera"));
        QCOMPARE(f.world->property("_pitch").toDouble(), 1.35);
        // Skip ends the freeze and runs on to the end at the set speed.
        f.world->skip();
        QSignalSpy finished(f.world, &BattleWorld::finished);
        // Without the skip the clock would stay frozen at 7.0 and the loop would run out of its
        // 200 frames unfinished.
        for (int i = 0; i < 200 && !f.world->is_finished(); ++i)
            f.world->step(1.0 / 60);
        QCOMPARE(finished.size(), 1);
        // A restart also takes the camera back from the user, not just the clock to zero.
        f.world->restart();
        QVERIFY(f.world->is_auto_camera());
        QCOMPARE(f.world->time(), 0.0);
        QVERIFY(!f.world->is_finished());
    }

    void a_cancelled_touch_leaves_no_finger_behind() {
        BattleTree tree;
        Fixture f({"*"});
        f.build("klein");
        TouchSink sink(f.world);
        const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
        // The temporary touch sequence is sent when the statement ends, so the press has reached
        // the world before the cancel is built.
        QTest::touchEvent(&sink, screen.get()).press(0, QPoint(10, 10));
        QTouchEvent cancel(QEvent::TouchCancel, screen.get(), Qt::NoModifier, QList<QEventPoint>());
        // Passed straight to the world because TouchSink does not forward a cancel.
        f.world->handle_input(&cancel);
        // The next finger drags alone: no pinch against a finger that is gone.
        QTest::touchEvent(&sink, screen.get()).press(1, QPoint(100, 100));
        // The camera is handed to the user first, so the distance and yaw noted next are the ones
        // the drag starts from.
        f.world->set_auto_camera(false);
        const double dist = f.world->dist(), yaw = f.world->yaw();
        // Two moves of 100 pixels to the right. With finger 0 still remembered they would count as
        // a pinch and change the distance; as a drag they only lower the yaw.
        QTest::touchEvent(&sink, screen.get()).move(1, QPoint(200, 100));
        QTest::touchEvent(&sink, screen.get()).move(1, QPoint(300, 100));
        QCOMPARE(f.world->dist(), dist);
        QVERIFY(f.world->yaw() < yaw - 0.4);
    }

    // Runs before each test, so a model or material cached from an earlier BattleTree cannot stand
    // in for one this test leaves out or breaks.
    void init() { AssetMaterials::reset_caches_for_tests(); }

    void builds_one_step_a_frame_with_the_big_samples_heroes() {
        BattleTree tree;
        Fixture f;
        QSignalSpy built(f.world, &BattleWorld::built);
        const int frames = f.build("gross");
        // Two steps for each group and two more for the build as a whole: ten groups would take 22
        // frames.
        QCOMPARE(frames, 2 * f.group_count() + 2);
        QCOMPARE(built.size(), 1);
        QCOMPARE(f.hero_keys(ATT), (QSet<QString>{"mothership", "destroyer", "battlecruiser", "battleship",
                                                  "bomber", "cruiser"}));
        QVERIFY(f.world->heroes()[DEF].size() <= 6);
        // Each hero group shows its first unit as a hero and the rest as copies.
        for (int side = 0; side < 2; ++side)
            for (const Group& g : f.world->plan()->sides[side].groups) {
                // The group's index comes from its address within the vector, so g has to stay a
                // reference; a copy would give a meaningless difference.
                const bool hero =
                    f.world->heroes()[side].count(int(&g - &f.world->plan()->sides[side].groups[0]));
                const auto& first = f.world->unit_views()[std::size_t(g.first)];
                QCOMPARE(first.node != nullptr, hero);
                // In a group starting at unit 10 with 5 visible and a hero, unit 10 has its own
                // node and units 11 to 14 are copies 0 to 3. Without a hero the copies start at
                // unit 10 with index 0.
                for (int i = g.first + (hero ? 1 : 0); i < g.first + g.visible; ++i) {
                    const auto& v = f.world->unit_views()[std::size_t(i)];
                    QVERIFY(v.mm && !v.node);
                    QCOMPARE(v.mi, i - g.first - (hero ? 1 : 0));
                }
            }
    }

    void units_show_only_once_the_build_has_put_them_at_their_start_pose() {
        BattleTree tree;
        Fixture f;
        f.world->setup(Demo::body("gross"));
        // A hero counts as shown when no parent hides it, a copy when its index is below the
        // number its mesh draws. Units that are placed but hidden therefore count as not shown.
        auto shown = [&] {
            int heroes = 0, copies = 0;
            for (const auto& v : f.world->unit_views()) {
                if (v.node && v.node->is_visible_in_tree()) ++heroes;
                if (v.mm && v.mi < v.mm->drawn_count()) ++copies;
            }
            return std::pair(heroes, copies);
        };
        for (int frame = 0; frame < 2 * f.group_count() + 1; ++frame) { // all but the finishing step
            f.world->step(1.0 / 60);
            // Checked after each step, since a unit appearing even one frame early would flash up
            // in the wrong place.
            QCOMPARE(shown(), std::pair(0, 0));
        }
        f.world->step(1.0 / 60);
        QVERIFY(f.world->is_built());
        int heroes = 0, copies = 0;
        // Counts the units that have a view at all, independent of visibility; after the finishing
        // step the shown numbers must be the same.
        for (const BattleUnit& u : f.world->scene().units) {
            const auto& v = f.world->unit_views()[std::size_t(u.index)];
            if (v.node) ++heroes;
            else if (v.mm) ++copies;
        }
        QVERIFY(heroes > 0 && copies > 0);
        QCOMPARE(shown(), std::pair(heroes, copies));
    }

    void the_pools_show_exactly_what_the_step_wrote() {
        BattleTree tree;
        Fixture f({"*"});
        f.build("klein");
        QCOMPARE(f.world->backdrop().look().kind, 0); // placed for the report's coordinates
        BattleFxNode& fx = *f.world->fx_node();
        // Called directly on the effects, so nothing reaches the drawn pools until the next step
        // writes them.
        fx.fx().explode({0, 50, 0}, 16.0);
        f.world->step(1.0 / 60);
        QVERIFY(fx.fx().live_sprites() > 0 && fx.fx().live_beams() > 0);
        // The drawn counts must equal the live ones: more would show stale sprites, fewer would
        // drop new ones.
        QCOMPARE(fx.sprites()->visible_instance_count(), fx.fx().live_sprites());
        QCOMPARE(fx.beams()->visible_instance_count(), fx.fx().live_beams());
        QCOMPARE(fx.shards()->visible_instance_count(), 12);
        // The pool keeps its full size at all times; only the visible count follows the effects.
        QCOMPARE(fx.sprites()->instance_count(), BattleFx::MAX_SPRITES);
        fx.fx().shield_hit(0, {2, 2, 2}, {0, 1, 0}, SIDE_SHIELD[ATT]);
        f.world->step(1.0 / 60);
        QVERIFY(fx.shield(0)->visible());
        f.world->setup(Demo::body("klein")); // a build clears every effect
        QCOMPARE(fx.shards()->visible_instance_count(), 0);
        QVERIFY(!fx.shield(0)->visible());
    }

    void every_model_missing_gives_darts_and_no_heroes() {
        BattleTree tree;
        Fixture f({"*"});
        f.build("gross");
        QVERIFY(f.world->heroes()[0].empty() && f.world->heroes()[1].empty());
        for (const BattleUnit& u : f.world->scene().units) {
            const auto& v = f.world->unit_views()[std::size_t(u.index)];
            // With no model at all even the largest ship is drawn as a copy, so no unit may have a
            // node of its own.
            QVERIFY(v.mm && !v.node);
            // The dart has six faces, each present in both windings.
            QCOMPARE(v.mm->mesh()->triangle_count(), 12);
            // The hull's long axis is z, so the half extent there is half the unit's length.
            QCOMPARE(u.half.z(), float(0.5 * u.length));
        }
    }

    void a_missing_model_takes_its_first_existing_fallback_data() {
        QTest::addColumn<QStringList>("left_out");
        QTest::addColumn<QString>("used");
        QTest::newRow("first fallback") << QStringList() << "battlecruiser";
        // With battlecruiser also absent from the tree, the search moves on to the next name in
        // the battleship's list.
        QTest::newRow("second fallback") << QStringList{"battlecruiser"} << "colony_ship";
    }
    void a_missing_model_takes_its_first_existing_fallback() {
        QFETCH(QStringList, left_out);
        BattleTree tree(left_out);
        // The battleship is only pretended missing, while the names in left_out have no file in
        // the tree at all; both must lead to the fallback.
        Fixture f({"battleship"});
        f.build("gross");
        const TypeInfo& ship = f.world->models().type_info(unit_def("battleship"));
        QTEST(ship.used, "used");
        // Whichever model stands in, it is scaled to the battleship's own length of 24.
        QVERIFY(std::abs(ship.half.z() * 2 - 24.0f) < 1e-3f);
        // A borrowed model does not cost the group its hero place, and the group keeps its own
        // key.
        QVERIFY(f.hero_keys(ATT).contains("battleship"));
    }

    void a_broken_file_counts_as_missing() {
        // The first list leaves models out, the second writes files that cannot be read as models.
        BattleTree tree({}, {"cruiser"});
        Fixture f;
        f.build("gross");
        const TypeInfo& cruiser = f.world->models().type_info(unit_def("cruiser"));
        QCOMPARE(cruiser.used, QString("large_cargo"));
        QVERIFY(std::abs(cruiser.half.z() * 2 - 16.0f) < 1e-3f);
    }

    void a_refused_key_gets_the_dart_of_its_default_box() {
        BattleTree tree;
        BattleModels models;
        UnitType odd = unit_def("../cruiser");
        // The fallbacks are refused as well, one for its path and one for its capital letter; a
        // usable name here would supply a model and hide the case under test.
        odd.fallback = QStringList{"../cruiser", "Cruiser"};
        TypeInfo& info = models.type_info(odd);
        QVERIFY(!info.scene);
        const float L = float(odd.len);
        QCOMPARE(info.half, QVector3D(0.2f * L, 0.1f * L, 0.5f * L));
        // The centre lies as high as the half height, so the default box stands on y = 0 instead
        // of being centred on it.
        QCOMPARE(info.center, QVector3D(0, 0.1f * L, 0));
        QCOMPARE(models.merged_mesh(info, 0, odd.role, odd.len)->triangle_count(), 12);
    }

    void a_second_setup_leaves_nothing_of_the_first() {
        BattleTree tree;
        Fixture f;
        f.build("bollwerk");
        // QPointer turns null when its object is destroyed, which lets the test see that the old
        // nodes are really gone and not merely detached.
        QPointer<Node3D> first = f.world->battle_root();
        QPointer<Node3D> pads = f.world->pads(), dome = f.world->dome();
        QVERIFY(pads && dome);
        f.build("klein");
        // Objects released with deleteLater() wait for the event loop, which does not run here, so
        // their deletion is carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first && !pads && !dome);
        // The children are counted by name because a leftover root would otherwise go unnoticed
        // beside the new one.
        int roots = 0;
        for (Node3D* child : f.world->child_nodes())
            roots += child->name() == "Schlacht" ? 1 : 0;
        QCOMPARE(roots, 1);
    }

    void the_platform_has_a_pad_and_a_keel_per_turret_under_a_dome() {
        BattleTree tree;
        Fixture f({"*"});
        f.build("bollwerk");
        int turrets = 0;
        for (const BattleUnit& u : f.world->scene().units)
            turrets += is_platform_role(u.role) ? 1 : 0;
        QVERIFY(turrets > 0);
        // One pad and one keel per platform unit; other defenders must not add any.
        QCOMPARE(f.world->pads()->instance_count(), turrets);
        QCOMPARE(f.world->keels()->instance_count(), turrets);
        // The pad model is looked up directly: pretending every unit missing keeps it.
        const ModelScenePtr pad = AssetMaterials::model_scene("build_pad");
        QVERIFY(pad);
        QSet<QString> expected = surface_names(*f.world->models().merge_scene(*pad, QMatrix4x4(), DEF));
        // remove() returns true only if rock was there, so this also proves the pad model has such
        // a surface before its absence is expected.
        QVERIFY(expected.remove("rock"));
        QCOMPARE(surface_names(*f.world->pads()->mesh()), expected);
        QVERIFY(f.world->dome());
    }

    void hero_models_wear_their_sides_look_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("atlas") << QStringList();
        QTest::newRow("single surfaces") << QStringList{"--einzelflaechen"};
    }
    void hero_models_wear_their_sides_look() {
        QFETCH(QStringList, args);
        UserArgs::set(args);
        // init() has already reset the caches, but the arguments changed since; dropping them
        // again makes the materials follow the new choice between atlas and single surfaces.
        AssetMaterials::reset_caches_for_tests();
        BattleTree tree;
        Fixture f;
        f.build("bollwerk");
        BattleModels& models = f.world->models();
        // The shader parameter holds a float, so the row number is converted once for the
        // comparison.
        const float rock_row = float(AssetMaterials::row_of("rock"));
        std::array<int, 2> heroes{};
        int turrets = 0, hidden_rock = 0, surfaces = 0;
        for (const BattleUnit& u : f.world->scene().units) {
            Node3D* hero = f.world->unit_views()[std::size_t(u.index)].node;
            // Units drawn as copies have no node of their own and are not looked at here.
            if (!hero) continue;
            const bool turret = is_platform_role(u.role);
            ++heroes[std::size_t(u.side)];
            turrets += turret ? 1 : 0;
            hero->visit([&](Node3D* n) {
                // Lights that come with a hero's model must be switched off.
                if (auto* light = qobject_cast<PointLight*>(n)) QVERIFY(!light->visible());
                auto* mn = qobject_cast<MeshNode*>(n);
                // Leaves only the visit of this node; the walk through the rest of the model goes
                // on.
                if (!mn || !mn->mesh()) return;
                QCOMPARE(mn->cast_shadow(), GeometryNode::ShadowCasting::Off);
                for (int i = 0; i < mn->mesh()->surface_count(); ++i) {
                    // The mesh still carries the model's own material, while the node reports the
                    // one actually shown. The source name decides which replacement is expected.
                    const MaterialPtr source = mn->mesh()->surface_material(i);
                    if (!source) continue;
                    ++surfaces;
                    const MaterialPtr shown = mn->surface_material(i);
                    if (source->name() == u"atlas") {
                        const ShaderMaterialPtr atlas = models.side_atlas_material(u.side, turret);
                        QCOMPARE(shown, MaterialPtr(atlas));
                        QCOMPARE(std::get<QVector3D>(atlas->param("rim_color")), SIDE_RIM[u.side]);
                        const ShaderValue row = atlas->param("hide_row");
                        // Only turrets may hide the rock row. For other units the parameter may be
                        // unset or hold another value, and either makes the left side false.
                        QCOMPARE(std::holds_alternative<float>(row) && std::get<float>(row) == rock_row,
                                 turret);
                    } else if (turret && source->name() == u"rock") {
                        QCOMPARE(shown->name(), QString("battle_hidden"));
                        ++hidden_rock;
                    } else {
                        QCOMPARE(shown, models.side_material(source->name(), u.side));
                    }
                }
            });
        }
        QVERIFY(heroes[ATT] > 0 && heroes[DEF] > 0 && turrets > 0 && surfaces > 0);
        // Without the atlas, rock is a surface of its own and is hidden as one.
        QCOMPARE(hidden_rock > 0, !args.isEmpty());
        UserArgs::set({});
    }

    void side_materials_swap_paints_and_glows() {
        BattleTree tree;
        BattleModels m;
        // Each side has one main paint: blue turns red for the attacker, red turns blue for the
        // defender, and a paint already in the side's colour stays.
        QCOMPARE(param_name(m.side_material("paint_blue", ATT)), QString("paint_red"));
        QCOMPARE(param_name(m.side_material("paint_blue", DEF)), QString("paint_blue"));
        QCOMPARE(param_name(m.side_material("paint_red", DEF)), QString("paint_blue"));
        // Glows follow the sides too, but here the result must be the very material the shared
        // cache holds, not a copy.
        QCOMPARE(m.side_material("glow_cyan", ATT), AssetMaterials::get_material("glow_warm"));
        QCOMPARE(m.side_material("glow_cyan", DEF), AssetMaterials::get_material("glow_cyan"));
        QCOMPARE(param_name(m.side_material("paint_steelblue", ATT)), QString("battle_paint_rust"));
        auto rim = std::dynamic_pointer_cast<ShaderMaterial>(m.side_material("paint_red", DEF));
        QVERIFY(rim);
        QCOMPARE(std::get<QVector3D>(rim->param("rim_color")), SIDE_RIM[DEF]);
        QVERIFY(rim->shader()->uniform("rim_strength"));
        // The rim grows as the surface turns away from the viewer: face on the term is 0, at the
        // outline it reaches 1.
        QVERIFY(rim->shader()->code().contains("rim_color * pow(1.0 - clamp(dot(normalize(NORMAL), VIEW)"));
        // An unknown name draws as steel_mid.
        QCOMPARE(m.side_material("no_such_surface", ATT), m.side_material("steel_mid", ATT));
    }

    void merged_meshes_by_name_with_detail_by_length() {
        BattleTree tree;
        BattleModels m;
        const UnitType fighter = unit_def("light_fighter"), cruiser = unit_def("cruiser");
        const UnitType turret = unit_def("rocket_launcher", true);
        TypeInfo& small = m.type_info(fighter);
        TypeInfo& big = m.type_info(cruiser);
        TypeInfo& gun = m.type_info(turret);
        QVERIFY(small.scene && big.scene && gun.scene);
        // Counts triangles on a fresh merge at a chosen detail level, as the yardstick for what
        // merged_mesh() picks by itself.
        const auto tris = [&](TypeInfo& t, int level, const QSet<QString>& skip = {}) {
            return m.merge_scene(*t.scene, QMatrix4x4(), 0, skip, level)->triangle_count();
        };
        // The short fighter must take level 2 and the longer cruiser the finer level 1.
        QCOMPARE(m.merged_mesh(small, 0, fighter.role, fighter.len)->triangle_count(), tris(small, 2));
        QCOMPARE(m.merged_mesh(big, 0, cruiser.role, cruiser.len)->triangle_count(), tris(big, 1));
        const MeshPtr merged = m.merged_mesh(big, 0, cruiser.role, cruiser.len);
        QStringList names;
        for (int i = 0; i < merged->surface_count(); ++i)
            names << merged->surface_name(i);
        QStringList sorted = names;
        sorted.sort();
        // Sorted names give the surfaces a fixed order, and the next check shows that each name
        // has just one surface.
        QCOMPARE(names, sorted);
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        // A plain merge keeps the turret's rock, so its absence from merged_mesh() below is that
        // method's own doing.
        QVERIFY(surface_names(*m.merge_scene(*gun.scene, QMatrix4x4(), 1)).contains("rock"));
        QVERIFY(!surface_names(*m.merged_mesh(gun, 1, turret.role, turret.len)).contains("rock"));
        // Copies stand centred on their unit: the merged box is centred on the origin.
        const QVector3D c = merged->bounds().center();
        QVERIFY(c.length() < 0.01f);
    }

    void reduced_detail_takes_the_levels_index_list() {
        Mesh::Surface surface;
        surface.arrays = Primitives::box_arrays(QVector3D(1, 1, 1));
        const std::vector<uint32_t> full = surface.arrays.indices;
        // Without reduced lists even a request for level 2 must give the full index list.
        QCOMPARE(BattleModels::lod_indices(surface, 2), full); // no reduced lists
        surface.lods = {LodLevel{{0, 1, 2, 0, 2, 3}, 0.1f}, LodLevel{{0, 1, 2}, 0.3f}};
        struct Case {
            int level;
            std::vector<uint32_t> indices;
        };
        // Level 0 is the full list and level n the nth reduced one. Beyond the last, as with 5
        // here, the coarsest is used.
        for (const Case& c :
             {Case{0, full}, Case{1, {0, 1, 2, 0, 2, 3}}, Case{2, {0, 1, 2}}, Case{5, {0, 1, 2}}})
            QCOMPARE(BattleModels::lod_indices(surface, c.level), c.indices);
    }

    void the_dart_has_its_faces_and_half_extents() {
        BattleModels m;
        const QVector3D h(2, 1, 5);
        const MeshPtr dart = m.placeholder_mesh(h, DEF);
        const SurfaceArrays& a = dart->arrays(0);
        // Six triangles in two windings make 12, and with three vertices of their own each that is
        // 36.
        QCOMPARE(a.vertex_count(), 36);
        // The underside reaches only 0.4 of the half height down, while the top reaches all of it,
        // so the box is not symmetric in y.
        QCOMPARE(dart->bounds().position(), QVector3D(-2, -0.4f, -5));
        QCOMPARE(dart->bounds().end(), QVector3D(2, 1, 5));
        // Two-sided: each face appears in both windings, each front-facing (counter-clockwise)
        // on the side its normal points to, and one copy of each faces out of the dart.
        QVector3D inside;
        // The mean of the vertices lies within the hull and serves as the point from which outward
        // is judged.
        for (const QVector3D& p : a.positions)
            inside += p / float(a.positions.size());
        int outward = 0;
        for (std::size_t i = 0; i < a.positions.size(); i += 3) {
            // The cross product gives the normal of the counter-clockwise side, so it must agree
            // with the stored one.
            const QVector3D n = QVector3D::crossProduct(a.positions[i + 1] - a.positions[i],
                                                        a.positions[i + 2] - a.positions[i])
                                    .normalized();
            QVERIFY((n - a.normals[i]).length() < 1e-5f);
            QCOMPARE(a.colors[i], QVector4D(0.9f, 0.06f, 0.5f, 1));
            outward += QVector3D::dotProduct(n, a.positions[i] - inside) > 0 ? 1 : 0;
        }
        // Of the 12 triangles exactly half face outward; any other number would mean a face with
        // both copies turned the same way.
        QCOMPARE(outward, 6);
        QCOMPARE(a.normals[0], -a.normals[3]);
        QCOMPARE(a.positions[0], QVector3D(0, 0, -5));
    }

    void the_lens_widens_for_tall_views() {
        struct Case {
            double aspect, fov;
            bool width;
        };
        // The change falls exactly at a square view: 0.99 still fits the width, 1.0 already the
        // height. For narrow views the angle stays at 44 from 0.45 down to 0.3.
        for (const Case& c : {Case{0.3, 44.0, true}, Case{0.45, 44.0, true}, Case{0.99, 51.854, true},
                              Case{1.0, 40.0, false}, Case{1.78, 40.0, false}}) {
            const Lens l = lens_for(c.aspect);
            QVERIFY2(std::abs(l.fov - c.fov) < 0.001, qPrintable(QString::number(c.aspect)));
            QCOMPARE(l.spans_width, c.width);
        }
        // The height decides here: 10 / tan(20°) = 27.47, with 20° being half of the 40° lens.
        QVERIFY(std::abs(fit_dist(lens_for(16.0 / 9), 16.0 / 9, 1, 10) - 27.47) < 0.01);
        // In a tall view the width decides.
        const Lens tall = lens_for(0.5);
        // Dividing by 360 instead of 180 halves the angle while turning it into radians.
        QVERIFY(std::abs(fit_dist(tall, 0.5, 10, 1) - 10 / std::tan(tall.fov * M_PI / 360)) < 1e-9);
    }

    void the_planet_follows_the_coordinates() {
        // With no coordinates the key is 60, which is 1 × 31 + 4 × 7 + 1 in the sum spelled out
        // below.
        QCOMPARE(planet_key({}), qint64(60));
        const PlanetLook home = planet_look({});
        QVERIFY(std::abs(home.pick - 0.608) < 0.0005);
        QCOMPARE(home.kind, 2);
        QCOMPARE(planet_look(Demo::body("klein").value("coords").toObject()).kind, 0);
        QCOMPARE(planet_key(Demo::body("klein").value("coords").toObject()), qint64(5638 * 31 + 6 * 7 + 1));
        for (const char* name : {"gross", "bollwerk", "patt", "kapitulation"})
            QCOMPARE(planet_look(Demo::body(name).value("coords").toObject()).kind, 2);
        // Water colour belongs to the look of kind 2 and must be absent from kind 0.
        QVERIFY(planet_look({}).params.contains("col_water"));
        QVERIFY(!planet_look(Demo::body("klein").value("coords").toObject()).params.contains("col_water"));
        // Numbers no place can have: beyond any whole number they read as missing, huge ones wrap.
        QCOMPARE(planet_key({{"system", 1e300}, {"position", -1e300}}), qint64(60));
        // Unsigned, because the sum is far beyond 64 bits and only unsigned arithmetic is defined
        // to wrap; the result is then read as a signed key.
        const quint64 big = 9000000000000000000ull;
        QCOMPARE(planet_key({{"system", 9e18}, {"position", 9e18}}), qint64(big * 31 + big * 7 + 1));
        QVERIFY(!planet_look({{"system", 9e18}}).params.isEmpty());
    }

    void options_read_as_given() {
        const BattleOptions o =
            BattleOptions::read({"--shot=/tmp/a.png", "--time=12.5", "--report=gross",
                                 "--missing=battleship, cruiser", "--yaw=0.4", "--look=1,2", "--dist=abc"});
        QCOMPARE(o.shot, QString("/tmp/a.png"));
        QCOMPARE(o.time, 12.5);
        // The blank after the comma is not part of the second name.
        QCOMPARE(o.missing, (QStringList{"battleship", "cruiser"}));
        QCOMPARE(*o.yaw, 0.4);
        // Two numbers do not make a point, so the option counts as not given, just as the word
        // given for the distance does below.
        QVERIFY(!o.look);
        // A single readable camera option, here the yaw, is enough.
        QVERIFY(o.has_camera());
        QVERIFY(!o.dist);
        QVERIFY(BattleOptions::read({"--look=1,2,3"}).look == QVector3D(1, 2, 3));
        QVERIFY(!BattleOptions::read({}).has_camera());
    }
};

ORBANEL_TEST_MAIN(TestBattleWorld)
#include "test_battle_world.moc"
