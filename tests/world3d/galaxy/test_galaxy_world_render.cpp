// The galaxy world drawn: a star lies where the camera maths projects it and a tap there picks
// it (opened close up, flown to from far away); a system shows its sun and lit planets, a flash
// at full amount covers the view; the standalone host's shot prints and ends only after a good
// save and fails when saving fails, and its system options open, select and freeze.
#include "camera_3d.h"
#include "frame_loop.h"
#include "galaxy_demo.h"
#include "galaxy_world.h"
#include "galaxy_world_host.h"
#include "render_test_util.h"
#include "resources.h"
#include "test_support.h"
#include "user_args.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Only the state after the last step is drawn. The viewport's own updates are switched off in
// add_world, so an image read before render() would not show these steps.
void run(GalaxyWorld& world, Viewport& viewport, int frames) {
    for (int i = 0; i < frames; ++i) {
        FrameLoop::instance().step(1);
        world.step(1.0 / 60);
    }
    viewport.render();
}

// An embedded world in a viewport of `size` that draws only when asked.
GalaxyWorld* add_world(Viewport& viewport, QSize size) {
    viewport.set_size(size);
    viewport.set_update_mode(Viewport::UpdateMode::Never);
    auto* world = new GalaxyWorld();
    world->set_embedded(true);
    viewport.root()->add_child(world);
    // An embedded world gets its environment into the viewport only through this call here.
    viewport.set_environment(world->environment());
    return world;
}

// Steps the world until its noise textures are in.
bool noise_in(GalaxyWorld& world) {
    // The predicate does the stepping itself, so each poll moves the world on by a sixtieth of a
    // second before it asks whether the textures are there.
    return step_until_done([&] {
        world.step(1.0 / 60);
        return world.noise_ready();
    });
}
} // namespace

// The first three tests build an embedded world by hand and read pixels from its viewport. The
// last two build the standalone host, which they steer through the process-wide UserArgs and leave
// to run until it reports an exit code.
class TestGalaxyWorldRender : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        Resources::set_root(QStringLiteral(ORBANEL_SOURCE_DIR) + "/res");
        // A failure here makes QtTest give up the whole class, so a machine without OpenGL reports
        // one clear reason instead of many wrong pixels.
        QVERIFY2(Viewport().available(), "no OpenGL context");
    }

    void picking_a_projected_star() {
        Viewport viewport;
        auto* world = add_world(viewport, QSize(640, 480));
        QVERIFY(world->is_built());
        world->set_systems(GalaxyDemo::COUNT, GalaxyDemo::systems(), GalaxyDemo::OWN_SYSTEM);
        world->set_revealed(GalaxyDemo::revealed());
        // The brightness checks read a drawn image, so the textures have to be in before the
        // frames that count are run.
        QVERIFY(noise_in(*world));
        world->rig().set_distance(20);
        run(*world, viewport, 3);
        const QImage image = viewport.image();
        const int own = GalaxyDemo::OWN_SYSTEM;
        const auto [pixel, front] = world->system_screen_pos(own);
        QVERIFY(front);
        // The same star is projected by two routes, the world's own maths and the camera node that
        // draws. If they drifted apart, taps would miss the stars on screen.
        const QPointF by_node = world->camera()->project(world->system_pos(own));
        QVERIFY2(QLineF(pixel, by_node).length() < 0.5, "the camera maths and the camera node disagree");
        const double star = mean_luminance(image, int(pixel.x()), int(pixel.y()), 1);
        const double sky = mean_luminance(image, 20, 20, 3);
        // Both halves are needed: the star must be bright in itself and stand out from the sky. A
        // star of 0.6 on a sky of 0.4 passes the first and fails the second, which asks for more
        // than 0.7.
        QVERIFY2(star > 0.5 && star > sky + 0.3, qPrintable(QString("star %1 sky %2").arg(star).arg(sky)));
        const auto [neighbour, _] = world->system_screen_pos(own + 1); // a fogged star, dimmer but shown
        QVERIFY(mean_luminance(image, int(neighbour.x()), int(neighbour.y()), 1) > sky + 0.05);

        QSignalSpy tapped(world, &GalaxyWorld::system_tapped);
        // The tap lands 5 pixels beside the star (4 across, 3 up), so this also checks that
        // picking forgives a small miss.
        world->tap_at(pixel + QPointF(4, -3));
        QCOMPARE(tapped.size(), 1);
        // takeFirst also empties the spy, so the count of 0 expected after the next tap starts
        // afresh.
        QCOMPARE(tapped.takeFirst().at(0).toInt(), own);
        world->tap_at(QPointF(320, -2000)); // above the horizon
        QCOMPARE(tapped.size(), 0);

        // The two distances lie on either side of the switch. At 75 the tap still opens the star
        // and the camera stays put; at 80 no signal comes and the camera starts to glide instead.
        for (double dist : {75.0, 80.0}) {
            world->rig().set_distance(dist);
            run(*world, viewport, 1);
            const auto [far_pixel, in_front] = world->system_screen_pos(own);
            QVERIFY(in_front);
            world->tap_at(far_pixel);
            QCOMPARE(tapped.size(), dist > 75 ? 0 : 1);
            QCOMPARE(world->rig().gliding(), dist > 75);
            // Without this the signal from the pass at 75 would still be counted in the pass at
            // 80.
            tapped.clear();
        }
        // The last pass was the one at 80, so this is the goal of the flight that tap began.
        QCOMPARE(world->rig().goal_distance(), 30.0);
    }

    void map_rings_drawn() {
        // A lone star with debris keeps its look and gets a ring on the map plane, beyond its halo:
        // the ring is lighter than the sky just outside it.
        Viewport viewport;
        auto* world = add_world(viewport, QSize(640, 480));
        // The own system is given as 0, which is not the lone star's number, so the star is not
        // drawn as the player's own.
        world->set_systems(1, QJsonArray{QJsonObject{{"system", 1}, {"debris", true}}}, 0);
        QVERIFY(noise_in(*world));
        world->rig().set_target(world->system_pos(1));
        world->rig().set_distance(12);
        run(*world, viewport, 2);
        const QImage image = viewport.image();
        // Ring radius: 0.88 of the half square, scale 1.75 times the marker size scale at 12.
        const double radius = 0.88 * 0.5 * 1.75 * (0.5 + 12 * 0.024);
        // Mean brightness along a circle around the star. 48 points, 7.5 degrees apart, keep a
        // single odd pixel or a background star from deciding the result.
        const auto around = [&](double r) {
            constexpr int SAMPLES = 48;
            double sum = 0;
            for (int i = 0; i < SAMPLES; ++i) {
                const double a = 2 * M_PI * i / SAMPLES;
                const QVector3D at = world->system_pos(1) +
                                     QVector3D(float(std::cos(a) * r), -0.03f, float(std::sin(a) * r));
                // Each point is projected by itself, since a circle on the map plane is no circle
                // on the screen when seen at an angle.
                const auto [pixel, front] = world->rig().project(at);
                sum += mean_luminance(image, int(pixel.x()), int(pixel.y()), 0);
            }
            return sum / SAMPLES;
        };
        // At distance 12 the radius comes to 0.77 * 0.788, about 0.607, and the sky is sampled at
        // about 0.91.
        const double ring = around(radius), outside = around(radius * 1.5);
        QVERIFY2(ring > outside + 0.08, qPrintable(QString("ring %1 outside %2").arg(ring).arg(outside)));
    }

    void system_scene_drawn() {
        Viewport viewport;
        auto* world = add_world(viewport, QSize(480, 320));
        world->set_systems(GalaxyDemo::COUNT, GalaxyDemo::systems(), GalaxyDemo::OWN_SYSTEM);
        QVERIFY(noise_in(*world));
        world->set_instant_pop(true);
        world->show_system(GalaxyDemo::OWN_SYSTEM, false);
        world->set_system_slots(GalaxyDemo::OWN_SYSTEM,
                                GalaxyDemo::system(GalaxyDemo::OWN_SYSTEM).value("slots").toArray(), 12);
        // 400 steps are about 6.7 s of world time.
        run(*world, viewport, 400); // the glide to the overview settles
        const QImage image = viewport.image();
        // The sun sits at the origin of the system view, so its pixel is the projection of the
        // zero vector.
        const auto [sun, sun_front] = world->rig().project(QVector3D());
        QVERIFY(sun_front);
        const double sky = mean_luminance(image, 4, 4, 2);
        QVERIFY(mean_luminance(image, int(sun.x()), int(sun.y()), 2) > 0.8);
        // The home planet: its lit side shows against the sky.
        const auto home = world->planet_screen_pos(GalaxyDemo::OWN_POSITION);
        // The planet has to be more than a dot, or the sample on its lit side below could miss it.
        QVERIFY(home.front && home.radius > 1.5);
        const auto& planet = world->system_scene().planets().at(GalaxyDemo::OWN_POSITION);
        // With the sun at the origin, the planet's negated position points to the sun. Going 0.6
        // of the drawn radius that way stays inside the disc but well on its lit half.
        const QVector3D toward_sun =
            -planet.world.normalized() * float(planet.body.radius * planet.disp * 0.6);
        const auto [lit, _] = world->rig().project(planet.world + toward_sun);
        const double face = mean_luminance(image, int(lit.x()), int(lit.y()), 1);
        QVERIFY2(face > sky + 0.08, qPrintable(QString("planet %1 sky %2").arg(face).arg(sky)));

        // A flash at full amount covers everything.
        world->show_system(GalaxyDemo::COLONY_SYSTEM);
        // 0.46 is the cut, where the flash is at its fullest. Left to run, this hop would be over
        // after 42 steps, before the 60 below have passed.
        world->freeze_transition(0.46);
        run(*world, viewport, 60);
        QVERIFY(world->in_transition());
        const QImage flash = viewport.image();
        // Two opposite corners and the middle of the 480 by 320 image.
        for (const QPoint p : {QPoint(3, 3), QPoint(240, 160), QPoint(476, 316)})
            QVERIFY(mean_luminance(flash, p.x(), p.y(), 1) > 0.7);
    }

    void standalone_system_options() {
        QTemporaryDir folder;
        const struct {
            QStringList args;
            QString mode;
            bool transition;
            int selected;
            double dist; // 0: not given
        } cases[] = {
            {{"--mode=system", "--system=5638", "--select=4"}, "system", false, 4, 0},
            {{"--mode=system", "--system=5144", "--trans=0.3"}, "map", true, 0, 0},
            {{"--mode=system", "--nebel"}, "system", false, 0, 0},
            {{"--mode=system", "--system=5144", "--dist=60"}, "system", false, 0, 60},
        };
        for (const auto& c : cases) {
            const QString path = folder.filePath("system.png");
            // The host takes no arguments of its own, so the options must be set before it is
            // built. Each case writes to the same path, as only the exit code and the world's
            // state are checked.
            UserArgs::set(QStringList{"--shot=" + path, "--wait=0.5", "--fenster=240x160"} + c.args);
            GalaxyWorldHost host;
            QVERIFY(host.world());
            QSignalSpy finished(&host, &GalaxyWorldHost::finished);
            QVERIFY(step_until_done([&] { return finished.size() > 0; }));
            QCOMPARE(finished.first().at(0).toInt(), 0);
            GalaxyWorld& w = *host.world();
            // The case with --trans=0.3 asks for a system and still expects "map", because the run
            // is frozen before the cut at 0.46.
            QCOMPARE(w.mode(), c.mode);
            QCOMPARE(w.in_transition(), c.transition);
            QCOMPARE(w.selected_planet(), c.selected);
            if (c.selected) {
                QCOMPARE(w.followed_planet(), c.selected);
                QVERIFY(w.camera_distance() < w.system_fit() / 2); // jumped to the planet
            }
            if (c.transition) QCOMPARE(w.transition_t(), 0.3);
            if (c.dist > 0) QCOMPARE(w.camera_distance(), c.dist);
            if (c.args.contains("--nebel")) {
                // No --system is given in this case, so the host falls back to the own system.
                QCOMPARE(w.shown_system(), GalaxyDemo::OWN_SYSTEM);
                QVERIFY(!w.system_revealed());
            }
        }
        // The options belong to the whole process and would otherwise reach the next test.
        UserArgs::set({});
    }

    void shots() {
        QTemporaryDir folder;
        const struct {
            QString path;
            // The second path lies in a folder that does not exist, so saving fails and the run
            // has to end with 1.
            int code;
        } cases[] = {{folder.filePath("map.png"), 0}, {folder.filePath("missing/folder/map.png"), 1}};
        for (const auto& c : cases) {
            UserArgs::set({"--shot=" + c.path, "--wait=0.2", "--dist=40"});
            // Capturing starts before the host is built, so that messages from its construction
            // are caught as well.
            StderrCapture errors;
            GalaxyWorldHost host;
            QVERIFY(host.world());
            QSignalSpy finished(&host, &GalaxyWorldHost::finished);
            QVERIFY(step_until_done([&] { return finished.size() > 0; }));
            QCOMPARE(finished.first().at(0).toInt(), c.code);
            // QImage is null when the file cannot be read, which is how the failing case shows
            // that nothing was written.
            const QImage saved(c.path);
            if (c.code == 0) {
                QCOMPARE(saved.size(), host.viewport()->size());
                QVERIFY(!errors.text().contains("nicht gespeichert"));
                QCOMPARE(host.world()->camera_distance(), 40.0);
            } else {
                QVERIFY(saved.isNull());
                QVERIFY(errors.text().contains("Bildschirmfoto nicht gespeichert: " + c.path));
            }
        }
        UserArgs::set({});
    }
};

ORBANEL_TEST_MAIN(TestGalaxyWorldRender)
#include "test_galaxy_world_render.moc"
