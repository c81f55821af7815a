// The colony world's start-up and node tree without drawing: one `built` after the height noise,
// the build order, the same instance buffers from the same seeds, a missing rocks model, slot
// records with their first values, picking and focus through them, slot marks, render quality
// with the lamp rule, and the options a hosted world ignores.
#include "colony_layout.h"
#include "colony_world.h"

#include "camera_3d.h"
#include "directional_light.h"
#include "instanced_mesh_node.h"
#include "mesh_node.h"
#include "particle_emitter.h"
#include "point_light.h"
#include "resources.h"
#include "test_support.h"
#include "user_args.h"
#include "viewport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString SOURCE_RES = QStringLiteral(ORBANEL_SOURCE_DIR) + "/res";

struct WorldFixture {
    Viewport viewport;
    ColonyWorld* world = new ColonyWorld();
    explicit WorldFixture(bool embedded = true) {
        world->set_embedded(embedded);
        viewport.set_size(QSize(640, 360));
        world->set_viewport_size(viewport.size());
    }
    void enter() { viewport.root()->add_child(world); }
    bool build() {
        enter();
        return step_until_done(
            [&] {
                world->step(1.0 / 60.0);
                return world->is_built();
            },
            60000);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            world->step(1.0 / 60.0);
    }
};

QStringList named_children(const Node3D* node) {
    QStringList names;
    for (const Node3D* child : node->child_nodes())
        if (!child->name().isEmpty()) names << child->name();
    return names;
}

std::vector<std::vector<float>> instance_buffers(const Node3D* world) {
    std::vector<std::vector<float>> out;
    std::function<void(const Node3D*)> walk = [&](const Node3D* node) {
        if (auto* inst = qobject_cast<const InstancedMeshNode*>(node)) out.push_back(inst->buffer());
        for (const Node3D* child : node->child_nodes())
            walk(child);
    };
    walk(world);
    return out;
}

std::vector<PointLight*> point_lights(Node3D* node) {
    std::vector<PointLight*> out;
    if (auto* l = qobject_cast<PointLight*>(node)) out.push_back(l);
    for (Node3D* child : node->child_nodes()) {
        const auto more = point_lights(child);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}
} // namespace

class TestColonyWorld : public QObject {
    Q_OBJECT
private slots:
    void init() {
        Resources::set_root(SOURCE_RES);
        UserArgs::set({});
    }

    void builds_once_in_order_after_the_height_noise() {
        WorldFixture f;
        QSignalSpy built(f.world, &ColonyWorld::built);
        QCOMPARE(f.world->height_at(QVector2D(200, 0)), 0.0);
        QVERIFY(!f.world->is_built());
        QVERIFY(f.build());
        f.steps(5);
        QCOMPARE(built.size(), 1);
        QVERIFY(f.world->height_at(QVector2D(200, 0)) != 0.0);
        QCOMPARE(f.world->height_at(QVector2D(30, 20)), 0.0); // level plateau, away from the water
        const QStringList order = {"Sun",          "Rim",   "Fill",        "Terrain", "Pivot",  "Rocks",
                                   "Crystals",     "Ore",   "OreRocks",    "Stones",  "CrystalField",
                                   "Water",        "ShoreStones",          "Vent_0",  "Vent_1", "Vent_2",
                                   "Vent_3",       "LandingDeck",          "Slots",   "Dust"};
        QCOMPARE(named_children(f.world), order);
        QVERIFY(f.world->rock_buffers() >= 4); // three big meshes and at least one small one
        QVERIFY(f.world->environment() && f.world->environment()->sky);
        // The terrain takes more ground lights than an object does and is culled with room for
        // its displacement.
        QCOMPARE(f.world->terrain()->light_limit(), ColonyWorld::TERRAIN_LIGHTS);
        QCOMPARE(f.world->terrain()->extra_cull_margin(), 80.0f);
        QVERIFY(f.world->ground_lights().size() >= 3); // two at the crystal mine, one at the vents
        QVERIFY(f.world->ground_lights().size() <= size_t(ColonyWorld::TERRAIN_LIGHTS)); // all reach the ground
        QCOMPARE(f.world->steam().size(), size_t(4));
        QCOMPARE(f.world->steam().front()->alpha_peak(), 0.2f);
        QCOMPARE(f.world->dust()->amount(), ColonyWorld::DUST_PARTICLES);
        QCOMPARE(f.world->water_surface()->position(), QVector3D(64, -0.55f, -54));
    }

    void builds_without_the_rocks_model() {
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath("world3d/models")));
        for (const char* folder : {"world3d/shaders", "world3d/textures"})
            QVERIFY(QFile::link(SOURCE_RES + "/" + folder, root.filePath(folder)));
        Resources::set_root(root.path());
        WorldFixture f;
        QSignalSpy built(f.world, &ColonyWorld::built);
        QVERIFY(f.build());
        QCOMPARE(built.size(), 1);
        const QStringList names = named_children(f.world);
        for (const char* gone : {"Rocks", "Ore", "OreRocks", "Stones", "ShoreStones"})
            QVERIFY2(!names.contains(gone), gone);
        for (const char* kept : {"Terrain", "Crystals", "CrystalField", "Water", "Vent_0", "LandingDeck", "Slots"})
            QVERIFY2(names.contains(kept), kept);
        QCOMPARE(f.world->rock_buffers(), 0);
    }

    void equal_seeds_give_equal_instance_buffers() {
        WorldFixture a, b;
        QVERIFY(a.build());
        QVERIFY(b.build());
        const auto first = instance_buffers(a.world), second = instance_buffers(b.world);
        QVERIFY(first.size() >= 8);
        QVERIFY(first == second);
        QCOMPARE(a.world->road_map(), b.world->road_map());
    }

    void slot_records_stand_with_their_first_values() {
        WorldFixture f;
        QVERIFY(f.build());
        for (int i = 0; i < Colony::SLOT_COUNT; ++i) {
            const Colony::Slot& slot = Colony::SLOTS[size_t(i)];
            const ColonySlotRecord r = f.world->slot_record(slot.key);
            QVERIFY(r.root);
            QCOMPARE(r.root->name(), QStringLiteral("Slot_") + slot.key);
            QCOMPARE(r.root->position(),
                     QVector3D(slot.pos.x(), float(f.world->height_at(slot.pos)), slot.pos.y()));
            QVERIFY(r.state.isEmpty());
            QVERIFY(!r.content);
            QVERIFY(r.site && !r.site->visible());
            QCOMPARE(r.site->child_nodes().size(), size_t(2));
            QCOMPARE(r.size, slot.size);
            QCOMPARE(r.top, slot.size * 0.45);
        }
        QVERIFY(!f.world->slot_record("no_such_slot").root);
    }

    void picking_and_focus_work_on_the_slot_records() {
        WorldFixture f;
        QCOMPARE(f.world->pick_slot(QPointF(320, 180)), QString()); // before the camera exists
        QVERIFY(f.build());
        f.steps(1);
        // The look-at point is drawn at the picture's centre; the senate stands under it.
        QCOMPARE(f.world->pick_slot(QPointF(320, 180)), QStringLiteral("senate"));
        const auto [at, in_front] = f.world->slot_screen_pos("shipyard");
        QVERIFY(in_front);
        QVERIFY(QRectF(0, 0, 640, 360).contains(at));
        const QVector3D before = f.world->rig().look_at();
        f.world->focus_slot("shipyard");
        f.steps(60);
        const QVector2D ship = Colony::SLOTS[14].pos;
        QVERIFY(std::abs(f.world->rig().look_at().x() - ship.x()) < 0.01f);
        QVERIFY(std::abs(f.world->rig().look_at().z() - ship.y()) < 0.01f);
        QCOMPARE(f.world->camera()->position(), f.world->rig().position());
        f.world->restore_view();
        f.steps(60);
        QVERIFY((f.world->rig().look_at() - before).length() < 0.01f);
    }

    void slot_marks_reach_the_terrain() {
        WorldFixture f;
        f.world->set_slot_marks({{"senate", 2}, {"shipyard", 7}, {"nowhere", 1}});
        QVERIFY(f.build());
        auto marks = std::get<std::vector<QVector4D>>(f.world->terrain_material()->param("slot_marks"));
        QCOMPARE(marks.size(), size_t(Colony::SLOT_COUNT));
        QCOMPARE(marks[0], QVector4D(0, 0, 8, 2));
        QCOMPARE(marks[14], QVector4D(4, 46, 9, 3)); // marks beyond 3 count as 3
        QCOMPARE(marks[1].w(), 0.0f);
        f.world->set_slot_marks({{"trade_office", 1}});
        marks = std::get<std::vector<QVector4D>>(f.world->terrain_material()->param("slot_marks"));
        QCOMPARE(marks[0].w(), 0.0f);
        QCOMPARE(marks[1].w(), 1.0f);
    }

    void quality_switches_shadows_and_lamps() {
        struct Case {
            bool ohne_lampen;
            int level, quality;
            bool shadows, lamps;
        };
        const Case cases[] = {{false, 1, 1, false, true}, {false, 0, 0, false, false},
                              {false, 5, 3, true, true},  {false, 2, 2, true, true},
                              {true, 3, 3, true, false},  {true, 1, 1, false, false}};
        for (const Case& c : cases) {
            UserArgs::set(c.ohne_lampen ? QStringList{"--ohne-lampen"} : QStringList{});
            WorldFixture f;
            QVERIFY(f.build());
            const auto lights = point_lights(f.world);
            QVERIFY(!lights.empty());
            for (PointLight* l : lights)
                QVERIFY(l->visible()); // created visible, whatever the options
            f.world->set_quality(c.level);
            QCOMPARE(f.world->quality(), c.quality);
            QCOMPARE(f.world->sun()->shadow_enabled(), c.shadows);
            for (PointLight* l : lights)
                QCOMPARE(l->visible(), c.lamps);
        }
    }

    void a_hosted_world_ignores_the_shot_and_the_surface_option() {
        const QStringList args = {"--klasse=desert", "--shot=/tmp/colony_never.png", "--schatten=0",
                                  "--dist=150"};
        UserArgs::set(args);
        WorldFixture hosted(true);
        QVERIFY(hosted.build());
        QVERIFY(hosted.world->options().shot.isEmpty());
        QCOMPARE(hosted.world->biome(), QStringLiteral("class_m"));
        QVERIFY(!hosted.world->sun()->shadow_enabled()); // the other options hold when hosted
        QCOMPARE(hosted.world->camera_distance(), 150.0);

        UserArgs::set(args);
        WorldFixture alone(false);
        QVERIFY(alone.build());
        QCOMPARE(alone.world->options().shot, QStringLiteral("/tmp/colony_never.png"));
        QCOMPARE(alone.world->biome(), QStringLiteral("desert"));
        QVERIFY(!alone.world->rig().auto_orbit()); // a shot holds the camera still
    }
};

ORBANEL_TEST_MAIN(TestColonyWorld)
#include "test_colony_world.moc"
