// The colony world's start-up and node tree without drawing: one `built` after the height noise,
// the build order, the same instance buffers from the same seeds, a missing rocks model, slot
// records with their first values, picking and focus through them, slot marks, render quality
// with the lamp rule, and the options a hosted world ignores.
#include "colony_layout.h"
#include "colony_world.h"
#include "colony_construction_layer.h"
#include "asset_materials.h"
#include "model_scene.h"
#include "shader_material.h"
#include "model_life.h"
#include "star_look.h"

#include "camera_3d.h"
#include "directional_light.h"
#include "instanced_mesh_node.h"
#include "mesh_node.h"
#include "particle_emitter.h"
#include "point_light.h"
#include "primitives.h"
#include "resources.h"
#include "test_support.h"
#include "user_args.h"
#include "viewport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <set>
#include <tuple>
#include <unistd.h>

namespace {
const QString SOURCE_RES = QStringLiteral(ORBANEL_SOURCE_DIR) + "/res";

// Holds a viewport and a world that is not yet in its tree. Between construction and build() a
// test can set the construction part, the place, levels or marks, and so check that the world
// takes them over when it starts up.
struct WorldFixture {
    Viewport viewport;
    ColonyWorld* world = new ColonyWorld();
    explicit WorldFixture(bool embedded = true) {
        world->set_embedded(embedded);
        viewport.set_size(QSize(640, 360));
        world->set_viewport_size(viewport.size());
    }
    void enter() { viewport.root()->add_child(world); }
    // Attaches the world and steps it until it reports itself built, or gives false when the time
    // limit runs out. The steps taken here are real frames for the world, so its frame counter and
    // clocks need not stand at zero afterwards.
    bool build() {
        enter();
        return step_until_done(
            [&] {
                world->step(1.0 / 60.0);
                return world->is_built();
            },
            60000);
    }
    // Simulated time, independent of how long the steps really take: steps(60) is one second for
    // the world.
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            world->step(1.0 / 60.0);
    }
};

// Direct children in tree order, without the unnamed ones. A node that has no name therefore does
// not disturb a comparison with an expected list.
QStringList named_children(const Node3D* node) {
    QStringList names;
    for (const Node3D* child : node->child_nodes())
        if (!child->name().isEmpty()) names << child->name();
    return names;
}

std::vector<std::vector<float>> instance_buffers(const Node3D* world) {
    std::vector<std::vector<float>> out;
    // A std::function, because a lambda held in auto could not call itself by name. Parents come
    // before their children, so two equal trees give their buffers in the same order.
    std::function<void(const Node3D*)> walk = [&](const Node3D* node) {
        if (auto* inst = qobject_cast<const InstancedMeshNode*>(node)) out.push_back(inst->buffer());
        for (const Node3D* child : node->child_nodes())
            walk(child);
    };
    walk(world);
    return out;
}

// What the process writes to standard output while `run` runs.
QString stdout_of(const std::function<void()>& run) {
    QTemporaryFile file;
    if (!file.open()) return "no capture file";
    // Text still buffered from before would otherwise land in the capture file. The second flush,
    // after run(), pushes the captured text out before descriptor 1 points back to the real
    // output.
    std::fflush(stdout);
    // Redirects the descriptor and not a stream, so output is caught whichever layer of the
    // process wrote it. The duplicate keeps the real output open until it is put back.
    const int saved = dup(1);
    dup2(file.handle(), 1);
    run();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    // The duplicated descriptor shares its offset with the file, which therefore stands at the end
    // of what was written; reading has to start from the front.
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

// Collects the node itself and everything below it. The pointers belong to the tree and are valid
// as long as the world is.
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
    // Qt Test runs this before each test. It undoes what an earlier test left behind: another
    // resource root, or options that would reach the next world.
    void init() {
        Resources::set_root(SOURCE_RES);
        UserArgs::set({});
    }

    void builds_once_in_order_after_the_height_noise() {
        WorldFixture f;
        QSignalSpy built(f.world, &ColonyWorld::built);
        // Before the noise exists the height is 0 everywhere. The same point is asked again after
        // the build, where it must have changed.
        QCOMPARE(f.world->height_at(QVector2D(200, 0)), 0.0);
        QVERIFY(!f.world->is_built());
        QVERIFY(f.build());
        // Steps past the build, so that a second `built` from a later frame would be counted as
        // well.
        f.steps(5);
        QCOMPARE(built.size(), 1);
        QVERIFY(f.world->height_at(QVector2D(200, 0)) != 0.0);
        QCOMPARE(f.world->height_at(QVector2D(30, 20)), 0.0); // level plateau, away from the water
        // Children are appended as they are built, so the tree order shows the build order. A new
        // named step has to be entered here at its place.
        const QStringList order = {"Sun",          "Rim",   "Fill",        "Terrain", "Pivot",  "Rocks",
                                   "Crystals",     "Ore",   "OreRocks",    "Stones",  "CrystalField",
                                   "Water",        "ShoreStones",          "Vent_0",  "Vent_1", "Vent_2",
                                   "Vent_3",       "LandingDeck",          "Slots",   "Dust",   "Traffic"};
        QCOMPARE(named_children(f.world), order);
        QVERIFY(f.world->rock_buffers() >= 4); // three big meshes and at least one small one
        QVERIFY(f.world->environment() && f.world->environment()->sky);
        // The terrain's tiles take more ground lights than an object does; together they are the
        // whole grid, and each one's box holds the ground it is displaced to.
        const auto& tiles = f.world->terrain_tiles();
        QCOMPARE(int(tiles.size()), ColonyWorld::TERRAIN_TILES * ColonyWorld::TERRAIN_TILES);
        const QVector2D size(float(Colony::WORLD_SIZE), float(Colony::WORLD_SIZE));
        // Positions are compared as exact floats, through tuples because a set needs an ordering.
        // A tile that calculated a shared edge slightly differently would add a vertex of its own,
        // and the sets would differ.
        std::set<std::tuple<float, float, float>> grid, covered;
        for (const QVector3D& p : Primitives::plane_arrays(size, ColonyWorld::TERRAIN_SUBDIVISION,
                                                           ColonyWorld::TERRAIN_SUBDIVISION).positions)
            grid.insert({p.x(), p.y(), p.z()});
        int triangles = 0;
        for (MeshNode* tile : tiles) {
            QCOMPARE(tile->parent_node(), f.world->terrain());
            QCOMPARE(tile->light_limit(), ColonyWorld::TERRAIN_LIGHTS);
            const SurfaceArrays& part = tile->mesh()->surface(0).arrays;
            triangles += part.index_count() / 3;
            for (const QVector3D& p : part.positions) covered.insert({p.x(), p.y(), p.z()});
            // The mesh is flat and the ground is not. A box around the bare mesh would let a tile
            // be culled while its raised or lowered ground is still in the picture.
            const Aabb box = tile->cull_bounds();
            for (const QVector3D& p : part.positions) {
                const float y = float(f.world->height_at(QVector2D(p.x(), p.z())));
                QVERIFY(box.contains(QVector3D(p.x(), y, p.z())));
            }
        }
        // A subdivision of n gives n + 1 cells a side, with two triangles each. The sum catches
        // tiles that overlap, which the set of positions would hide because it holds a shared
        // vertex once.
        const int cells = ColonyWorld::TERRAIN_SUBDIVISION + 1;
        QCOMPARE(triangles, cells * cells * 2);
        QVERIFY(covered == grid); // neighbouring tiles share their edge vertices exactly
        QVERIFY(f.world->ground_lights().size() >= 3); // two at the crystal mine, one at the vents
        QVERIFY(f.world->ground_lights().size() <= size_t(ColonyWorld::TERRAIN_LIGHTS)); // all reach the ground
        QCOMPARE(f.world->steam().size(), size_t(4));
        QCOMPARE(f.world->steam().front()->alpha_peak(), 0.2f);
        QCOMPARE(f.world->dust()->amount(), int(ColonyWorld::DUST_PARTICLES * 0.7f)); // the class_m share
        // The middle of the water's grid: 105 by 90 cells of 0.8 from (22, −90) reach 84 by 72, so
        // the centre is (64, −54). The height is the water level.
        QCOMPARE(f.world->water_surface()->position(), QVector3D(64, -0.55f, -54));
    }

    void builds_without_the_rocks_model() {
        QTemporaryDir root;
        // The models folder is there but empty, while shaders and textures are linked to the real
        // ones. It is made first because the links need its parent folder world3d to exist.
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
        // The vent cones still stand in the world's rock material.
        QVERIFY(f.world->rock_material());
        // The vent's first child is its cone. Having no rocks model must not leave it without a
        // material: the override is the very object the world holds.
        const auto* cone = qobject_cast<MeshNode*>(f.world->find("Vent_0")->child_nodes().front());
        QVERIFY(cone);
        QCOMPARE(cone->material_override(), f.world->rock_material());
    }

    void equal_seeds_give_equal_instance_buffers() {
        WorldFixture a, b;
        QVERIFY(a.build());
        QVERIFY(b.build());
        const auto first = instance_buffers(a.world), second = instance_buffers(b.world);
        // Guards the comparison below, since two empty lists would be equal as well.
        QVERIFY(first.size() >= 8);
        QVERIFY(first == second);
        QCOMPARE(a.world->road_map(), b.world->road_map());
    }

    void slot_records_stand_with_their_first_values() {
        WorldFixture f;
        QVERIFY(f.build());
        // A slot's position is flat: its y is the world's z, and the height comes from the ground
        // at that point. The site node exists on an empty slot too, hidden, with its two children
        // ready.
        for (int i = 0; i < Colony::SLOT_COUNT; ++i) {
            const Colony::Slot& slot = Colony::SLOTS[size_t(i)];
            const ColonySlotRecord r = f.world->slot_record(slot.key);
            QVERIFY(r.root);
            QCOMPARE(r.root->name(), QStringLiteral("Slot_") + slot.key);
            QCOMPARE(r.root->position(),
                     QVector3D(slot.pos.x(), float(f.world->height_at(slot.pos)), slot.pos.y()));
            QCOMPARE(r.state, QString("pad")); // a hosted world without levels: every slot empty
            QVERIFY(r.content && r.content->parent() == r.root);
            QVERIFY(!r.life);
            QVERIFY(r.site && !r.site->visible());
            QCOMPARE(r.site->child_nodes().size(), size_t(2));
            QCOMPARE(r.size, slot.size);
            QCOMPARE(r.top, 2.2);
        }
        // An unknown key gives a record without a root, so callers have to test `root` before
        // using the rest.
        QVERIFY(!f.world->slot_record("no_such_slot").root);
        // Before the build there are no records.
        ColonyWorld early;
        QVERIFY(!early.slot_record("senate").root);
    }

    void slot_content_follows_the_state() {
        WorldFixture f;
        QVERIFY(f.build());
        const Node3D* pad = f.world->slot_record("metal_mine").content;
        // The content is rebuilt when the state text changes. Level 0 is still "pad", so the node
        // stays the same although the slot is now being worked on; a key without a slot is passed
        // over.
        f.world->set_state({{"metal_mine", 0}, {"no_slot", 4}}, {"metal_mine"});
        ColonySlotRecord r = f.world->slot_record("metal_mine");
        QCOMPARE(r.content, pad); // same state text: nothing rebuilt
        QCOMPARE(r.state, QString("pad"));
        QVERIFY(r.site->visible()); // running on level 0: pad and rings

        // Levels 16 and 20 fall into the same tier. The first change replaces the pad by the
        // model, the second must leave both the model and its life object alone.
        f.world->set_state({{"metal_mine", 16}, {"senate", 2}}, {});
        r = f.world->slot_record("metal_mine");
        QCOMPARE(r.state, QString("model_t2"));
        QVERIFY(r.content != pad && r.life && !r.site->visible());
        const Aabb fitted = ModelLife::_bounds(r.content);
        // The model is scaled until the longer side of its footprint equals the slot's size. The
        // recorded top lies 0.12 above the fitted model, so a model ending at 5.0 has a top of
        // 5.12.
        QVERIFY(std::abs(std::max(fitted.size().x(), fitted.size().z()) - float(r.size)) < 1e-3f);
        QVERIFY(std::abs(fitted.end().y() + 0.12f - float(r.top)) < 1e-3f);
        const Node3D* model = r.content;
        const ModelLife* life = r.life;
        f.world->set_state({{"metal_mine", 20}, {"senate", 2}}, {});
        QCOMPARE(f.world->slot_record("metal_mine").content, model);
        QCOMPARE(f.world->slot_record("metal_mine").life, life);

        f.world->set_work({{"metal_mine", false}}, "cruiser");
        QVERIFY(!f.world->slot_record("metal_mine").life->active());
        QVERIFY(f.world->slot_record("senate").life->active()); // missing counts as at work
        QCOMPARE(f.world->slot_record("senate").life->ship_key, QString("cruiser"));
        // An empty ship key does not clear the last one: the world goes on with the cruiser.
        f.world->set_work({}, "");
        QCOMPARE(f.world->ship_key(), QString("cruiser"));
    }

    void the_defence_ring_faces_outward() {
        WorldFixture f;
        f.enter();
        // Defences given before the build make no ring yet.
        f.world->set_defenses({{"rocket_launcher", 20}});
        QVERIFY(!f.world->defense_ring());
        QVERIFY(f.build());
        f.world->set_defenses({{"rocket_launcher", 20}, {"small_shield_dome", 50}, {"no_such_defence", 9}});
        // The stamp lists the pieces that are shown, not the numbers owned: 20 launchers give
        // three, 50 domes give one, and an unknown type gives none. With 30 launchers and 1 dome
        // the text is the same, so the ring is kept.
        QCOMPARE(f.world->defense_stamp(), QString("rocket_launcher,rocket_launcher,rocket_launcher,small_shield_dome"));
        Node3D* ring = f.world->defense_ring();
        QVERIFY(ring);
        QCOMPARE(ring->child_nodes().size(), size_t(4));
        for (Node3D* swap : ring->child_nodes()) {
            const QVector3D p = swap->position();
            // The pieces stand on a circle of radius 71, sunk 0.05 into the ground beneath them.
            // Their local +z has to point away from the colony's centre.
            QVERIFY(std::abs(QVector2D(p.x(), p.z()).length() - 71.0f) < 0.01f);
            QVERIFY(std::abs(p.y() - float(f.world->height_at(QVector2D(p.x(), p.z())) - 0.05)) < 1e-4f);
            const QVector3D out = swap->rotation().rotatedVector(QVector3D(0, 0, 1));
            QVERIFY((out - QVector3D(p.x(), 0, p.z()).normalized()).length() < 1e-4f);
        }
        f.world->set_defenses({{"rocket_launcher", 30}, {"small_shield_dome", 1}});
        QCOMPARE(f.world->defense_ring(), ring); // same stamp
    }

    void the_probe_raises_each_key_once() {
        // Records what the world hands over. Its frame() does nothing, so the clock moves by
        // advance() alone and shows the fast-forward without the live frames.
        struct FakeConstruction : ColonyConstructionPart {
            double t = 0;
            int handed = 0;
            int quality = -1;
            ColonyJobs last;
            void set_quality(int level) override { quality = level; }
            void set_jobs(const ColonyJobs& jobs, const QHash<QString, int>&) override {
                last = jobs;
                ++handed;
            }
            void advance(double seconds) override { t += seconds; }
            double clock() const override { return t; }
            void frame(double) override {}
            QString debug_text() const override { return {}; }
        } fake;
        // The list holds an empty entry and an unknown slot on purpose; neither may raise a level
        // or stop the two real ones.
        UserArgs::set({"--bau=metal_mine,,senate,no_slot", "--bau-zeit=5", "--bau-ende=3", "--bau-sofort"});
        WorldFixture f(false);
        // Handed over before the build, because the probe's jobs and the fast-forward reach the
        // part while the world starts up. The fake is declared ahead of the fixture and so
        // outlives the world that points to it.
        f.world->set_construction(&fake);
        QVERIFY(f.build());
        // Held at 5 s, so the world jumps to 5 − 1.2 = 3.8 s. That is past the end time of 3 s,
        // which is why the jobs have been handed over and taken back by now.
        QVERIFY(std::abs(fake.t - 3.8) < 1e-9); // fast-forwarded to 1.2 s before the held time
        QCOMPARE(fake.hold_at, std::optional<double>(5.0));
        QCOMPARE(fake.handed, 2); // the probe's jobs, then none once finished
        QVERIFY(fake.last.isEmpty());
        // Standalone demonstration levels of 1 where a model exists, raised once by the probe.
        QCOMPARE(f.world->levels().value("metal_mine"), 2);
        QCOMPARE(f.world->levels().value("senate"), 2);
        QCOMPARE(f.world->levels().value("shipyard"), 1);
        QVERIFY(!f.world->levels().contains("no_slot"));
        QVERIFY(f.world->running().isEmpty());
        f.steps(30);
        // Further frames find the probe finished already and must not raise the level again.
        QCOMPARE(f.world->levels().value("metal_mine"), 2);
        f.world->set_quality(7);
        QCOMPARE(fake.quality, 3); // clamped and handed on
    }

    void the_probe_hands_its_jobs_over() {
        struct FakeConstruction : ColonyConstructionPart {
            ColonyJobs last;
            void set_jobs(const ColonyJobs& jobs, const QHash<QString, int>&) override { last = jobs; }
            void set_quality(int) override {}
            void advance(double) override {}
            double clock() const override { return 0; }
            void frame(double) override {}
            QString debug_text() const override { return {}; }
        } fake;
        UserArgs::set({"--bau=metal_mine", "--bau-neu"});
        WorldFixture f(false);
        f.world->set_construction(&fake);
        QVERIFY(f.build());
        // Without an end time the job is still there after the build. --bau-neu leaves the slot on
        // its pad, with the site shown on top.
        QCOMPARE(fake.last.value("metal_mine"), (ColonyJob{"probe", 0.0, 3600.0}));
        QVERIFY(!fake.hold_at);
        QCOMPARE(f.world->slot_record("metal_mine").state, QString("pad"));
        QVERIFY(f.world->slot_record("metal_mine").site->visible());
    }

    void a_held_probe_is_shot_well_after_its_time() {
        // A clock that runs with the frames and stops at the held time, so the test can watch how
        // the world's frame counter behaves until then.
        struct LiveClock : ColonyConstructionPart {
            double t = 0;
            void set_jobs(const ColonyJobs&, const QHash<QString, int>&) override {}
            void set_quality(int) override {}
            void advance(double seconds) override { t += seconds; }
            double clock() const override { return t; }
            void frame(double dt) override {
                if (!hold_at || t < *hold_at) t += dt;
            }
            QString debug_text() const override { return {}; }
        } fake;
        UserArgs::set({"--bau=metal_mine", "--bau-zeit=3", "--frames=50"});
        WorldFixture f(false);
        f.world->set_construction(&fake);
        QVERIFY(f.build());
        int steps = 0;
        // The counter may not pass 10 before the clock has reached the held time, or the 50 frames
        // would run out too early. The limit of 400 ends the loop if the clock stands still.
        while (fake.t < 3.0 && steps < 400) {
            f.steps(1);
            ++steps;
            QVERIFY2(fake.t >= 3.0 || f.world->frame() <= 10, qPrintable(QString::number(f.world->frame())));
        }
        // The jump ends at 3 − 1.2 = 1.8 s, leaving about 72 frames to run live.
        QVERIFY(steps >= 70); // 1.2 s of live clock at 60 frames a second
        QVERIFY(f.world->frame() <= 11);
        // From 11 at the most, 38 more steps reach 49, one short of the limit.
        f.steps(38);
        QVERIFY(f.world->frame() < 50);
    }

    void a_held_probe_finishes_at_its_end_time_despite_long_frames() {
        // Notes its own time when the jobs are taken away. Unlike a plain clock it cuts a long
        // frame at the held time, so where it stops tells what the world had set as the hold.
        struct HeldClock : ColonyConstructionPart {
            double t = 0;
            std::optional<double> ended_at;
            void set_jobs(const ColonyJobs& jobs, const QHash<QString, int>&) override {
                if (jobs.isEmpty()) ended_at = t;
            }
            void set_quality(int) override {}
            void advance(double seconds) override { t += seconds; }
            double clock() const override { return t; }
            void frame(double dt) override {
                if (hold_at && t >= *hold_at) return;
                // The extra 0.0001 carries the clock just past the hold in spite of rounding, so
                // the next frame returns at once until a later hold is set.
                t += hold_at ? std::min(dt, *hold_at - t + 0.0001) : dt;
            }
            QString debug_text() const override { return {}; }
        } fake;
        UserArgs::set({"--bau=metal_mine", "--bau-ende=10", "--bau-zeit=10.4"});
        WorldFixture f(false);
        f.world->set_construction(&fake);
        QVERIFY(f.build());
        // The fast-forward stops at 10.4 − 1.2 = 9.2 s, before the end time.
        QVERIFY(!fake.ended_at);
        // From 9.2 s one frame of 2 s would run straight to 10.4. To end the job at 10 the world
        // has to hold the clock there first, take the jobs away, and then move the hold on to
        // 10.4.
        for (int i = 0; i < 4; ++i)
            f.world->step(2.0); // each frame longer than the whole live run
        QVERIFY(fake.ended_at);
        QVERIFY2(*fake.ended_at >= 10.0 && *fake.ended_at < 10.001, qPrintable(QString::number(*fake.ended_at)));
        QVERIFY(std::abs(fake.t - 10.4) < 0.001); // then on to the held time
        QCOMPARE(fake.hold_at, std::optional<double>(10.4));
    }

    void sites_read_the_world_slots() {
        UserArgs::set({"--bau=metal_mine,shipyard", "--bau-sofort"});
        WorldFixture f(false);
        auto* layer = new ColonyConstructionLayer(f.world, f.world);
        f.world->set_construction(layer);
        QVERIFY(f.build());
        const ColonySites& sites = layer->sites();
        QCOMPARE(int(sites.sites().size()), 2);
        // The layer takes place and size from the world's slot records, so both sides must agree
        // exactly. With a model standing on the slot the hull comes from that model and no ghost
        // is made.
        for (const ColonySites::Site& s : sites.sites()) {
            const ColonySlotRecord r = f.world->slot_record(s.key);
            QCOMPARE(s.centre, r.root->world_position());
            QCOMPARE(s.size, r.size);
            QVERIFY(s.instant);
            QVERIFY(r.state.startsWith("model")); // demonstration levels: the models stand
            QVERIFY(s.hull.height >= 1.0);
            QVERIFY(!s.hull.points.empty() && s.hull.points.size() <= 56);
            QVERIFY(!layer->ghost(s.key));
        }
        const double before = layer->clock();
        f.steps(3);
        QVERIFY(layer->clock() > before); // stepped with the world
        // Crews from the kit's crew models: cranes at work, 5 and 4 drones welding, all drawn.
        const QString line = layer->debug_text();
        QVERIFY2(line.contains(" | metal_mine kran=arbeit t=") && line.contains(" drohnen=[schweisst,"), qPrintable(line));
        for (int i = 0; i < 2; ++i) {
            const ColonySites::Site& s = sites.sites()[size_t(i)];
            ColonyCrewNodes* nodes = layer->crew_nodes(s.id);
            QVERIFY(nodes && s.crane);
            // The site moves the vehicle and the crew nodes show it, so both have to hold the same
            // node; a second copy would stand still.
            QCOMPARE(nodes->crane_rig().node, s.crane->vehicle.node);
            QVERIFY(nodes->crane_rig().hook && nodes->crane_rig().player);
            QCOMPARE(int(nodes->drones().size()), i == 0 ? 5 : 4);
            // The crane throws a shadow; the drones throw none.
            const auto shadow_casters = [](Node3D* model) {
                int n = 0;
                // The comparison binds tighter than &&, and the result adds 0 or 1. Nodes without
                // geometry give a null cast and count as 0.
                model->visit([&n](Node3D* node) {
                    auto* g = qobject_cast<GeometryNode*>(node);
                    n += g && g->cast_shadow() != GeometryNode::ShadowCasting::Off;
                });
                return n;
            };
            QVERIFY(shadow_casters(nodes->crane_rig().node) > 0);
            for (const auto& look : nodes->drones()) QCOMPARE(shadow_casters(look.node), 0);
            QVERIFY(nodes->stack() && nodes->stack()->visible()); // laid full when put to work
            // Its first piece, a plate, lies flat: its thin axis points up.
            const QVector3D thin = nodes->stack()->child_nodes().front()->rotation().rotatedVector(QVector3D(0, 0, 1));
            QVERIFY2(std::abs(thin.y()) > 0.99f, qPrintable(QString::number(thin.y())));
            // The hook swings over the stack and back with the timeline: 4.27 out at 4 and at 8.8,
            // down at the stack when the part is hung at 7.1.
            ColonyCrane::Crane posed = *s.crane;
            const auto reach = [&](double t) {
                posed.anim_t = t;
                const QVector3D hook = nodes->hook(posed);
                // The hook's place relative to the crane, seen from above; height is left out. As
                // a vector it also shows the swing, which the length alone would miss.
                return QVector2D(hook.x(), hook.z()) - QVector2D(s.crane->vehicle.node->world_position().x(),
                                                                 s.crane->vehicle.node->world_position().z());
            };
            QVERIFY(std::abs(reach(4.0).length() - 4.27f) < 0.05f);
            QVERIFY(std::abs(reach(8.8).length() - 4.27f) < 0.05f);
            QVERIFY((reach(7.1) - reach(8.8)).length() > 1.0f);
            nodes->hook(*s.crane);
        }
        // Working on: parts hang and travel as nodes, a welding drone throws sparks.
        bool part_drawn = false, sparks = false;
        // Parts and sparks need not be seen in the same frame, so both flags collect over time.
        // The loop allows 16 s and ends as soon as both are set.
        for (int i = 0; i < 60 * 16 && !(part_drawn && sparks); ++i) {
            f.steps(1);
            for (const ColonySites::Site& s : sites.sites()) {
                const ColonyCrewNodes* nodes = layer->crew_nodes(s.id);
                for (const auto& part : s.crew.owned) part_drawn |= nodes->part_node(part.get()) != nullptr;
                for (const auto& look : nodes->drones()) sparks |= look.sparks->emitting() && look.glow->visible();
            }
        }
        QVERIFY(part_drawn && sparks);
        // Ended jobs pack up; their crews' nodes go with them.
        f.world->set_jobs({});
        // Without jobs the sites go from the active list to the leaving one straight away, but
        // they keep their crews until those have packed up.
        QVERIFY(layer->sites().sites().empty() && layer->sites().leaving().size() == 2);
        // The id is copied because the site itself is gone once it has left, and the nodes are
        // looked up by id afterwards. Packing up may take 90 s.
        const int first = layer->sites().leaving().front().id;
        QVERIFY(layer->crew_nodes(first));
        for (int i = 0; i < 60 * 90 && !layer->sites().leaving().empty(); ++i) f.steps(1);
        QVERIFY(layer->sites().leaving().empty());
        QVERIFY(!layer->crew_nodes(first));
    }

    void a_crane_model_without_hook_leaves_the_sites_craneless() {
        // A crane stand-in with wheels and a light but no hook: no site gets a crane, the drones
        // still weld, and one line names the model.
        QTemporaryDir dir;
        QFile file(dir.filePath("crane.gltf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
                      "nodes": [{"name": "body", "children": [1, 2]}, {"name": "roll_a"}, {"name": "blink_warn"}]})");
        // Closing writes the buffered text out; the loader opens the file by its path and would
        // otherwise find it incomplete.
        file.close();
        UserArgs::set({"--bau=metal_mine,shipyard", "--bau-sofort"});
        WorldFixture f(false);
        // Set up before the kit is made, since the message about the model can come as early as
        // that.
        StderrCapture err;
        auto* layer = new ColonyConstructionLayer(
            f.world, f.world,
            ColonyCrewNodes::Kit::make(ModelScene::load_file(file.fileName()), AssetMaterials::model_scene("build_drone"),
                                       "world3d/models/build_crane.glb"));
        f.world->set_construction(layer);
        QVERIFY(f.build());
        const QStringList lines = err.text().split('\n', Qt::SkipEmptyParts).filter("mount_hook");
        // Two sites use the kit, yet the model is reported once.
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].contains("world3d/models/build_crane.glb"));
        bool welding = false;
        for (int i = 0; i < 60 * 4; ++i) {
            f.steps(1);
            for (const ColonySites::Site& s : layer->sites().sites())
                for (const auto& look : layer->crew_nodes(s.id)->drones()) welding |= look.glow->visible();
        }
        QCOMPARE(int(layer->sites().sites().size()), 2);
        for (const ColonySites::Site& s : layer->sites().sites()) {
            // The lack of a hook has to reach both sides: the simulated site has no crane, and its
            // crew nodes have no rig. The drones do not depend on either.
            QVERIFY(!s.crane);
            QVERIFY(!layer->crew_nodes(s.id)->crane_rig().node);
        }
        QVERIFY(welding);
        QVERIFY(layer->debug_text().contains(" | metal_mine kran=keiner drohnen=["));
    }

    void jumps_are_traced_only_with_the_option() {
        for (const bool traced : {false, true}) {
            QStringList args = {"--bau=metal_mine", "--bau-sofort"};
            if (traced) args << "--bau-spur";
            UserArgs::set(args);
            WorldFixture f(false);
            auto* layer = new ColonyConstructionLayer(f.world, f.world);
            f.world->set_construction(layer);
            // Drones put to work mid-weld slide onto their seam in the first step: traced too.
            const QString start = stdout_of([&] {
                // A failing check leaves just this lambda, so the real output is restored in
                // either case.
                QVERIFY(f.build());
                f.steps(2);
            });
            QCOMPARE(start.contains("SPRUNG metal_mine zustand=3 "), traced);
            // Knock a welding drone 10 away: the weld pulls it straight back at 600 a second.
            auto& site = const_cast<ColonySites::Site&>(layer->sites().sites().front());
            const auto welder = std::find_if(site.crew.drones.begin(), site.crew.drones.end(),
                                             [](const auto& d) { return d.state == ColonyDrones::D_WELD; });
            QVERIFY(welder != site.crew.drones.end());
            // One step lasts 1/60 s, so a pull of 10 back onto the seam reads as 10 * 60 = 600 a
            // second. That one drone accounts for the single line expected.
            welder->pos += QVector3D(10, 0, 0);
            const QStringList lines = stdout_of([&] { f.steps(1); }).split('\n').filter("SPRUNG");
            QCOMPARE(lines.size(), traced ? 1 : 0);
            if (traced) QVERIFY2(lines[0].startsWith("SPRUNG metal_mine zustand=3 t=") && lines[0].contains(" v=600."),
                                 qPrintable(lines[0]));
        }
    }

    void a_ghost_stands_in_for_a_building_not_built_yet() {
        WorldFixture f;
        auto* layer = new ColonyConstructionLayer(f.world, f.world);
        f.world->set_construction(layer);
        QVERIFY(f.build());
        f.world->set_state({}, {"metal_mine"});
        QCOMPARE(f.world->slot_record("metal_mine").state, QString("pad"));
        // The level is still 0 and the slot shows its pad, so there is no building to take a hull
        // from. The layer puts a ghost of the future model under the site's node instead.
        f.world->set_jobs({{"metal_mine", {"1", 30, 90}}});
        Node3D* ghost = layer->ghost("metal_mine");
        QVERIFY(ghost);
        QCOMPARE(layer->site_node("metal_mine")->name(), QString("Baustelle_metal_mine"));
        QCOMPARE(ghost->parent(), layer->site_node("metal_mine"));
        QVERIFY(layer->ghost_material("metal_mine"));
        QVERIFY(std::abs(std::get<float>(layer->ghost_material("metal_mine")->param("strength")) - 0.38f) < 1e-5f);
        // The ghost is fitted to the slot and its meshes are the hull.
        const ColonySites::Site& site = layer->sites().sites().front();
        QVERIFY(site.ghost);
        QVERIFY(site.hull.height >= 1.0 && site.hull.points.size() <= 56);
        // The same id with new times is an update: the ghost stays and its material grows
        // stronger, from 0.38 to 0.46.
        f.world->set_jobs({{"metal_mine", {"1", 60, 60}}});
        QVERIFY(std::abs(std::get<float>(layer->ghost_material("metal_mine")->param("strength")) - 0.46f) < 1e-5f);

        // The level stands, the next one runs: the building is the hull, the ghost goes.
        f.world->set_state({{"metal_mine", 1}}, {"metal_mine"});
        // A new id on the same slot means that job 1 is done and job 2 has begun. The finished one
        // sets off a pulse, while the slot goes on as a site with the real building.
        f.world->set_jobs({{"metal_mine", {"2", 1, 90}}});
        QVERIFY(!layer->ghost("metal_mine"));
        QCOMPARE(int(layer->sites().pulses().size()), 1);
        QCOMPARE(layer->pulse_nodes().size(), 1);
        const auto pulse = layer->pulse_nodes().begin().value();
        QVERIFY(pulse.ring && pulse.light); // quality 3: with its light
        // Taking the job away removes the site's node, but the pulse must run on without it.
        f.world->set_jobs({});
        QVERIFY(!layer->site_node("metal_mine"));
        f.steps(10);
        QVERIFY(pulse.material->albedo().w() > 0.1f); // fading in
        // Together with the ten frames before, 70 frames or about 1.17 s have passed, just beyond
        // the pulse's 1.1 s.
        f.steps(60);
        QVERIFY(layer->pulse_nodes().isEmpty()); // gone after 1.1 s
        QVERIFY(!named_children(layer).contains("Fertig_Puls"));
    }

    void picking_and_focus_work_on_the_slot_records() {
        WorldFixture f;
        // Without a camera there is nothing to aim with; the answer is an empty key.
        QCOMPARE(f.world->pick_slot(QPointF(320, 180)), QString()); // before the camera exists
        QVERIFY(f.build());
        // The step places the camera, which picking and the screen position depend on.
        f.steps(1);
        // The look-at point is drawn at the picture's centre; the senate stands under it.
        QCOMPARE(f.world->pick_slot(QPointF(320, 180)), QStringLiteral("senate"));
        const auto [at, in_front] = f.world->slot_screen_pos("shipyard");
        QVERIFY(in_front);
        QVERIFY(QRectF(0, 0, 640, 360).contains(at));
        const QVector3D before = f.world->rig().look_at();
        f.world->focus_slot("shipyard");
        // The view glides to its target instead of jumping, so it gets one second to settle before
        // it is compared. Slot 14 is the shipyard.
        f.steps(60);
        const QVector2D ship = Colony::SLOTS[14].pos;
        QVERIFY(std::abs(f.world->rig().look_at().x() - ship.x()) < 0.01f);
        QVERIFY(std::abs(f.world->rig().look_at().z() - ship.y()) < 0.01f);
        QCOMPARE(f.world->camera()->position(), f.world->rig().position());
        // Goes back to the view that was held before the focus, again over several frames.
        f.world->restore_view();
        f.steps(60);
        QVERIFY((f.world->rig().look_at() - before).length() < 0.01f);
    }

    void the_camera_node_carries_the_lens_far_swaps_measure_by() {
        WorldFixture f;
        QVERIFY(f.build());
        f.steps(1);
        QCOMPARE(f.world->camera()->fov(), 36.0f);
        QCOMPARE(f.world->camera()->fit_width(), std::optional<bool>(false));
        // 315 / 700 is 0.45, a portrait picture. It gets the wider angle of 40 and fits by width,
        // where the landscape one has 36 and does not. The change shows after the next step.
        f.world->set_viewport_size(QSize(315, 700)); // portrait 0.45:1
        f.steps(1);
        QCOMPARE(f.world->camera()->fov(), 40.0f);
        QCOMPARE(f.world->camera()->fit_width(), std::optional<bool>(true));
    }

    void slot_marks_reach_the_terrain() {
        WorldFixture f;
        // Given before the terrain's material exists, so the world has to keep the marks and write
        // them once it is built. The key without a slot is dropped.
        f.world->set_slot_marks({{"senate", 2}, {"shipyard", 7}, {"nowhere", 1}});
        QVERIFY(f.build());
        auto marks = std::get<std::vector<QVector4D>>(f.world->terrain_material()->param("slot_marks"));
        QCOMPARE(marks.size(), size_t(Colony::SLOT_COUNT));
        // One vector per slot in the layout's order: x, z, a size, and the mark. A slot without a
        // mark carries 0.
        QCOMPARE(marks[0], QVector4D(0, 0, 8, 2));
        QCOMPARE(marks[14], QVector4D(4, 46, 9, 3)); // marks beyond 3 count as 3
        QCOMPARE(marks[1].w(), 0.0f);
        // A new set replaces the old one, so the senate's mark is cleared although it is not
        // mentioned.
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
        // Level 5 is cut to 3. Shadows start at level 2 and lamps at level 1, and --ohne-lampen
        // keeps the lamps off at every level tried without touching the shadows.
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
            // Lamps follow the option and the level from this call on; until then they keep the
            // visibility they were created with.
            f.world->set_quality(c.level);
            QCOMPARE(f.world->quality(), c.quality);
            QCOMPARE(f.world->sun()->shadow_enabled(), c.shadows);
            for (PointLight* l : lights)
                QCOMPARE(l->visible(), c.lamps);
        }
    }

    void the_look_follows_the_planet() {
        WorldFixture f;
        f.world->set_place({1, 1, 1});
        QVERIFY(f.build());
        QCOMPARE(f.world->look().variant, QString("class_m"));
        const QVector3D tint = std::get<QVector3D>(f.world->terrain_material()->param("ground_tint"));
        QCOMPARE(tint, PlanetVariant::biome("class_m").ground_tint);
        // Setting the planet that is already shown prints nothing.
        QCOMPARE(stdout_of([&] { f.world->set_planet("class_m", {1, 1, 1}); }), QString());

        // The landscape is what the caller passes, the variant what the world makes of it at that
        // place: ice at 1:1:2 becomes tundra. The rows below are therefore read for the variant.
        const QString line = stdout_of([&] { f.world->set_planet("ice", {1, 1, 2}); });
        QVERIFY2(line.startsWith("WELT variante=tundra landschaft=ice ort=1:1:2 stern="), qPrintable(line));
        const BiomeRow& tundra = PlanetVariant::biome("tundra");
        QCOMPARE(std::get<QVector3D>(f.world->terrain_material()->param("ground_tint")), tundra.ground_tint);
        QCOMPARE(std::get<float>(f.world->terrain_material()->param("vein_width")), tundra.vein_width);
        QCOMPARE(std::get<float>(f.world->sky_material()->param("haze_falloff")), tundra.haze);
        QCOMPARE(std::get<float>(f.world->crystal_material()->param("glow")), tundra.crystal_power);
        // The built instances stay and just the number drawn changes, cut to a whole number. The
        // dust's amount is reckoned the same way.
        QCOMPARE(f.world->crystals()->visible_instance_count(), int(308 * tundra.crystal_share));
        QCOMPARE(f.world->dust()->amount(), int(220 * tundra.dust_share));
        const SunStand stand = PlanetVariant::sun_stand_for({1, 1, 2});
        // A sun standing high shines downwards, so the x rotation is the negative height; the turn
        // goes into y unchanged.
        QVERIFY(std::abs(f.world->sun()->rotation_degrees().x() + stand.height) < 1e-3);
        QVERIFY(std::abs(f.world->sun()->rotation_degrees().y() - stand.turn) < 1e-3);
        for (PointLight* l : f.world->ground_lights())
            if (l->color() != QVector3D(1.0f, 0.45f, 0.14f)) QCOMPARE(l->color(), tundra.crystal_light); // not the vent lamp
    }

    void a_blue_star_against_an_orange_one_on_the_lights() {
        float energy[2], blue_share[2];
        const char* stars[] = {"--stern=blau", "--stern=orange"};
        for (int i = 0; i < 2; ++i) {
            // Both runs use the same place, so the variant is the same and differences come from
            // the star alone.
            UserArgs::set({stars[i], "--ort=1:5:3"});
            WorldFixture f(false);
            QVERIFY(f.build());
            const QVector3D c = f.world->sun()->color();
            energy[i] = f.world->sun()->energy();
            // Blue over red rather than blue alone, so that a brighter sun does not count as a
            // bluer one.
            blue_share[i] = c.z() / c.x();
            QCOMPARE(f.world->look().star, i == 0 ? StarLook::BLUE : StarLook::ORANGE);
            QCOMPARE(f.world->sun()->energy(), ColonyLook::values(f.world->look()).sun_energy);
            QCOMPARE(f.world->environment()->ambient_color, ColonyLook::values(f.world->look()).ambient_color);
        }
        // The row holds the sun's energy before the star is applied. Blue has to lift it and
        // orange to lower it.
        const BiomeRow& row = PlanetVariant::biome(PlanetVariant::variant_for("class_m", {1, 5, 3}));
        QVERIFY(energy[0] > row.sun_energy && energy[1] < row.sun_energy);
        QVERIFY(blue_share[0] > blue_share[1] * 1.2f);
    }

    void a_hosted_world_ignores_the_shot_and_the_surface_option() {
        const QStringList args = {"--klasse=desert", "--shot=/tmp/colony_never.png", "--schatten=0",
                                  "--dist=150", "--lod=3.5"};
        UserArgs::set(args);
        WorldFixture hosted(true);
        QVERIFY(hosted.build());
        QVERIFY(hosted.world->options().shot.isEmpty());
        QCOMPARE(hosted.world->biome(), QStringLiteral("class_m"));
        QVERIFY(!hosted.world->sun()->shadow_enabled()); // the other options hold when hosted
        QCOMPARE(hosted.world->camera_distance(), 150.0);
        QCOMPARE(hosted.viewport.mesh_lod_threshold(), 3.5f);

        // The same options once more for a standalone world, which does take the shot path and the
        // surface class.
        UserArgs::set(args);
        WorldFixture alone(false);
        QVERIFY(alone.build());
        QCOMPARE(alone.world->options().shot, QStringLiteral("/tmp/colony_never.png"));
        QCOMPARE(alone.world->biome(), QStringLiteral("desert"));
        QVERIFY(!alone.world->rig().auto_orbit()); // a shot holds the camera still
    }

    void only_a_standalone_probe_follows_the_construction_focus() {
        // A part without jobs or clock that reports one fixed point of interest. Whatever moves
        // the view to it must come from the world.
        struct Focus : ColonyConstructionPart {
            void set_jobs(const ColonyJobs&, const QHash<QString, int>&) override {}
            void set_quality(int) override {}
            void advance(double) override {}
            double clock() const override { return 0; }
            void frame(double) override {}
            QString debug_text() const override { return {}; }
            QVector3D debug_focus() const override { return QVector3D(30, 0, 10); }
        };
        for (const bool embedded : {true, false}) {
            Focus fake;
            UserArgs::set({"--bau=metal_mine", "--bau-kran", "--shot=/tmp/colony_never.png"});
            WorldFixture f(embedded);
            f.world->set_construction(&fake);
            QVERIFY(f.build());
            f.steps(3);
            const QVector3D at = f.world->rig().look_at();
            // x and z are compared, since the focus is a place on the ground plan. Hosted, the
            // view stays on the centre; standalone it goes to (30, 10).
            QCOMPARE(QVector2D(at.x(), at.z()), embedded ? QVector2D(0, 0) : QVector2D(30, 10));
        }
    }
};

ORBANEL_TEST_MAIN(TestColonyWorld)
#include "test_colony_world.moc"
