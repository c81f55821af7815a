// The flash transitions: the pose table by kind and fraction around the cut, and the world's
// runs: the mode stays old until the cut, a hop takes 0.7 s, a call during a run finishes it,
// finishing at once, the way back over the left star at the saved distance and yaw, a frozen
// run, and everything the camera offers standing still meanwhile.
#include "galaxy_demo.h"
#include "galaxy_system.h"
#include "galaxy_transition.h"
#include "galaxy_world.h"
#include "mesh_node.h"
#include "resources.h"
#include "test_support.h"
#include "viewport.h"

#include <QSignalSpy>
#include <QtTest>

using namespace galaxy_transition;

namespace {
struct WorldFixture {
    Viewport viewport;
    GalaxyWorld* world = new GalaxyWorld();
    WorldFixture() {
        world->set_embedded(true);
        viewport.set_size(QSize(800, 600));
        viewport.root()->add_child(world);
        world->set_systems(GalaxyDemo::COUNT, GalaxyDemo::systems(), GalaxyDemo::OWN_SYSTEM);
        world->set_fleets(GalaxyDemo::fleets());
        world->step(1.0 / 60);
    }
    int run_until_idle(int limit = 1000) {
        int frames = 0;
        while (world->in_transition() && frames < limit) {
            world->step(1.0 / 60);
            ++frames;
        }
        return frames;
    }
};
} // namespace

class TestGalaxyTransition : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Resources::set_root(QStringLiteral(ORBANEL_SOURCE_DIR) + "/res"); }

    void pose_table() {
        const Start start{0.4, 30, {10, 0, 0}};
        const QVector3D star(0, 0, 10);
        const double fit = 100, map = 25;
        const struct {
            QString kind;
            double u, flash, dist;
        } cases[] = {
            {"in", 0, 0, 30},
            {"in", 0.46 - 1e-9, 1, 1.4},
            {"out", 0.2, 0, 30 * (1 + 1.3 * (0.2 / 0.46) * (0.2 / 0.46))}, // k below 0.45: no flash yet
            {"hop", 0.46 - 1e-9, 1, 45},
            {"in", 0.46, 1, fit * 2.4},
            {"hop", 0.46, 1, fit * 1.5},
            {"out", 0.46, 1, 2.0},
            {"in", 1, 0, fit},
            {"out", 1, 0, map},
            {"out", 1.7, 0, map}, // u is cut to 1
        };
        for (const auto& c : cases) {
            const Pose p = pose_at(c.kind, c.u, start, star, fit, map);
            const QString at = c.kind + " " + QString::number(c.u);
            QVERIFY2(std::abs(p.flash - c.flash) < 1e-6, qPrintable(at));
            QVERIFY2(std::abs(p.dist - c.dist) < 1e-5, qPrintable(at + " " + QString::number(p.dist)));
        }
        // The dive moves the target to the star by 1.6 k, eased; after the cut a swing settles.
        QVERIFY((*pose_at("in", 0.46 / 1.6, start, star, fit, map).target - star).length() < 1e-5f);
        QVERIFY(!pose_at("hop", 0.2, start, star, fit, map).target);
        QCOMPARE(*pose_at("in", 0.46, start, star, fit, map).yaw, 0.9);
        QCOMPARE(*pose_at("hop", 1, start, star, fit, map).yaw, 0.4);
        QVERIFY(!pose_at("out", 0.8, start, star, fit, map).yaw);
        QCOMPARE(duration_of("in"), TRANS_IN);
        QCOMPARE(duration_of("hop"), TRANS_HOP);
        QCOMPARE(duration_of("out"), TRANS_OUT);
    }

    void in_hop_and_out() {
        WorldFixture f;
        QSignalSpy modes(f.world, &GalaxyWorld::mode_changed);
        GalaxyCamera& rig = f.world->rig();
        rig.set_yaw(0.3);
        rig.set_distance(8); // below 12: the way back uses 12
        rig.set_target(f.world->system_pos(5144) + QVector3D(0.5f, 0, 0));
        f.world->show_system(5638);
        QCOMPARE(f.world->transition_kind(), QString("in"));
        QSignalSpy taps(f.world, &GalaxyWorld::system_tapped);
        // The mode stays "map" until the cut.
        int frames = 0;
        while (f.world->transition_t() < 0.46 - 1.0 / 60 / TRANS_IN) {
            QCOMPARE(f.world->mode(), QString("map"));
            QCOMPARE(modes.size(), 0);
            // Everything the camera offers stands still.
            QVERIFY(f.world->label_systems().empty());
            QVERIFY(f.world->fleet_markers().empty());
            f.world->zoom_step(1.6);
            f.world->center_on(5144);
            QVERIFY(!rig.gliding());
            f.world->tap_at(f.world->system_screen_pos(5638).first);
            QCOMPARE(taps.size(), 0);
            f.world->step(1.0 / 60);
            ++frames;
        }
        f.world->step(1.0 / 60);
        QCOMPARE(f.world->mode(), QString("system"));
        QCOMPARE(modes.size(), 1);
        QCOMPARE(f.world->shown_system(), 5638);
        f.run_until_idle();
        QCOMPARE(f.world->camera_distance(), f.world->system_fit());
        QVERIFY(!f.world->flash()->visible());

        // A hop takes 0.7 s.
        f.world->show_system(5638); // the shown system: nothing
        QVERIFY(!f.world->in_transition());
        f.world->show_system(5144);
        QCOMPARE(f.world->transition_kind(), QString("hop"));
        QCOMPARE(f.run_until_idle(), 42);
        QCOMPARE(f.world->shown_system(), 5144);
        QCOMPARE(modes.size(), 2);

        // Back to the map above the left star, at the saved distance (at least 12) and yaw.
        f.world->show_map();
        QCOMPARE(f.world->mode(), QString("system"));
        f.run_until_idle();
        QCOMPARE(f.world->mode(), QString("map"));
        QCOMPARE(f.world->shown_system(), 0);
        QVERIFY(f.world->planet_positions().empty());
        QCOMPARE(rig.yaw(), 0.3);
        QCOMPARE(f.world->camera_distance(), 12.0);
        QVERIFY((rig.target() - f.world->system_pos(5144)).length() < 1e-4f);
        f.world->show_map(); // on the map: nothing
        QVERIFY(!f.world->in_transition());
        QCOMPARE(modes.size(), 3);
    }

    void a_call_during_a_run_finishes_it() {
        WorldFixture f;
        f.world->show_system(5638);
        for (int i = 0; i < 10; ++i)
            f.world->step(1.0 / 60);
        QCOMPARE(f.world->mode(), QString("map"));
        f.world->show_system(5144);
        // The "in" run ended at once: system shown at the fit, then the hop started.
        QCOMPARE(f.world->transition_kind(), QString("hop"));
        QCOMPARE(f.world->mode(), QString("system"));
        QCOMPARE(f.world->camera_distance(), f.world->system_fit());
        f.run_until_idle();
        QCOMPARE(f.world->shown_system(), 5144);

        // Without animation a switch is immediate and the pop-in is done.
        f.world->set_system_slots(5638, GalaxyDemo::system(5638).value("slots").toArray(), 12);
        f.world->show_system(5638, false);
        QVERIFY(!f.world->in_transition());
        QCOMPARE(f.world->system_scene().grow(), 1.0);
        QCOMPARE(int(f.world->planet_positions().size()), 12);
        f.world->show_map(false);
        QCOMPARE(f.world->mode(), QString("map"));
    }

    void a_frozen_run_never_ends() {
        for (double freeze : {0.3, 0.6}) {
            WorldFixture f;
            f.world->show_system(5638);
            f.world->freeze_transition(freeze);
            for (int i = 0; i < 200; ++i)
                f.world->step(1.0 / 60);
            QVERIFY(f.world->in_transition());
            QCOMPARE(f.world->transition_t(), freeze);
            QCOMPARE(f.world->mode(), QString(freeze < 0.46 ? "map" : "system"));
            QVERIFY(f.world->flash()->visible());
        }
    }
};

ORBANEL_TEST_MAIN(TestGalaxyTransition)
#include "test_galaxy_transition.moc"
