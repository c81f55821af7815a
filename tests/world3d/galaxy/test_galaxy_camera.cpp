// The camera as plain maths: the lens at the portrait/landscape edge, target bounds, the
// over-zoom that opens the focus system, fling and the finger that rested, finger changes,
// picking in projection, the systems offered for name tags, and the system half: limits, pitch,
// the bound of the target, the follow and a lock.
#include "galaxy_camera.h"
#include "test_support.h"

#include <QtTest>
#include <cmath>

namespace {
// A camera on a clock that the test moves by hand, with a viewport and the grid of 10000 systems
// already set. Speeds and rest times thus depend on the numbers in the test, not on how fast it
// runs.
struct Clocked {
    double now = 10;
    // The lambda holds this object's address, so a Clocked is built in place and not copied. The
    // time is declared before the camera and is therefore initialised first.
    GalaxyCamera cam{[this] { return now; }};
    explicit Clocked(QSize size = {800, 600}) {
        cam.set_viewport(size);
        cam.set_grid(galaxy_map::grid_for(10000));
    }
};
} // namespace

// Drives the camera without a window: a test calls setters, zooms or touches, then update() to
// apply the limits or motion() to advance time, and reads the state back. Tests of fixed limits
// compare exactly, since the camera must land on them and not merely near them.
class TestGalaxyCamera : public QObject {
    Q_OBJECT
private slots:
    void lens_at_aspect_one() {
        const auto square = GalaxyCamera::lens_for({1000, 1000});
        // An aspect of exactly 1 counts as landscape, where the 38 degrees span the height.
        QVERIFY(!square.across_width);
        QCOMPARE(square.fov_degrees, 38.0);
        QVERIFY(std::abs(square.tan_v - std::tan(19.0 * M_PI / 180)) < 1e-12);
        const auto tall = GalaxyCamera::lens_for({999, 1000});
        QVERIFY(tall.across_width);
        // Just below 1 the angle spans the width and is almost 50 degrees; the vertical tangent
        // then follows from the horizontal one divided by the aspect.
        QVERIFY(tall.fov_degrees > 49.9 && tall.fov_degrees < 50.0);
        QVERIFY(std::abs(tall.tan_v - tall.tan_h / 0.999) < 1e-12);
        const auto phone = GalaxyCamera::lens_for({300, 844});
        QCOMPARE(phone.fov_degrees, 40.0); // aspect below 0.45
        // Between aspect 0.45 and 1 the angle runs from 40 to 50: 390 / 844 is 0.4621, so 40 + 10
        // * 0.0121 / 0.55 = 40.22.
        QVERIFY(std::abs(GalaxyCamera::lens_for({390, 844}).fov_degrees - 40.22) < 0.01);
        // An empty viewport has no aspect and gets the landscape angle.
        QCOMPARE(GalaxyCamera::lens_for({0, 0}).fov_degrees, 38.0);
    }

    void target_bounds() {
        Clocked c;
        const double top = c.cam.max_distance();
        c.cam.set_target(QVector3D(80, 0, -80));
        c.cam.set_distance(top * 5);
        c.cam.update();
        QCOMPARE(c.cam.distance(), top);
        QVERIFY(c.cam.target().length() < 1e-6f); // fully out: centred
        c.cam.set_target(QVector3D(80, 0, -80));
        c.cam.set_distance(top * 0.55);
        c.cam.update();
        QCOMPARE(c.cam.target(), QVector3D(52, 0, -52)); // two cells beyond the edge
        const double r = 100 / 2.0 + 4;
        // The radius is half the 100 cells plus 4, so 54. At 800 x 600 the width needs about 117.6
        // and the height 48.6 / 0.3443, about 141.1; the larger one decides.
        QVERIFY(std::abs(top - std::max(r / c.cam.lens().tan_h, r * 0.9 / c.cam.lens().tan_v)) < 1e-9);
    }

    void system_half() {
        Clocked c;
        c.cam.set_system(GalaxyCamera::SystemView{120, 61});
        QCOMPARE(c.cam.min_distance(), 9.0);
        QCOMPARE(c.cam.max_distance(), 162.0);
        // The pitch rises from 0.26 at distance 9 to 0.62 at 96 and stays there. Distances 1 and
        // 500 are cut to 9 and 162 first, so they give the end values.
        const struct { double dist, pitch; } cases[] = {{1, 0.26}, {9, 0.26}, {96, 0.62}, {500, 0.62}};
        for (const auto& k : cases) {
            c.cam.set_distance(k.dist);
            c.cam.update();
            QVERIFY(std::abs(c.cam.pitch() - k.pitch) < 1e-9);
        }
        QCOMPARE(c.cam.distance(), 162.0);
        c.cam.set_target(QVector3D(0, 4, 200));
        c.cam.update();
        QCOMPARE(c.cam.target(), QVector3D(0, 0, 61)); // on the plane, within the bound
        // No over-zoom in a system: the closest distance holds and nothing opens.
        c.cam.set_distance(9);
        // On the map the fourth such step would open the focus system, as over_zoom() shows.
        for (int i = 0; i < 6; ++i)
            QVERIFY(!c.cam.zoom(0.9, 77));
        QCOMPARE(c.cam.distance(), 9.0);
        // A glide aims at the followed point; a pan ends the follow.
        c.cam.follow(true);
        c.cam.set_follow_point(QVector3D(30, 0, 0));
        // While following, the given goal does not last: the next motion() replaces the origin
        // with the follow point.
        c.cam.glide_to(QVector3D(), 20);
        c.cam.motion(0.1);
        QCOMPARE(c.cam.goal_target(), QVector3D(30, 0, 0));
        c.cam.pan(QPointF(3, 0));
        QVERIFY(!c.cam.following() && !c.cam.gliding());
        // Locked (a transition runs): no operation moves it and no clamp applies.
        c.cam.set_locked(true);
        c.cam.set_distance(500);
        const QVector3D before = c.cam.target();
        c.cam.pan(QPointF(40, 40));
        c.cam.zoom_step(2);
        c.cam.rotate(1);
        c.cam.update();
        QCOMPARE(c.cam.target(), before);
        // 500 lies far above the limit of 162 and survives update(), because a lock also suspends
        // the clamping.
        QCOMPARE(c.cam.distance(), 500.0);
        QCOMPARE(c.cam.yaw(), 0.0);
        c.cam.set_locked(false);
        c.cam.set_system(std::nullopt);
        QCOMPARE(c.cam.min_distance(), GalaxyCamera::MAP_DIST_MIN);
    }

    void over_zoom() {
        // Focus 0 means no system under the pointer: the counter then keeps growing, but nothing
        // opens.
        for (int focus : {0, 77}) {
            Clocked c;
            c.cam.set_distance(GalaxyCamera::MAP_DIST_MIN);
            int opened_at = 0;
            for (int i = 1; i <= 6 && !opened_at; ++i)
                if (c.cam.zoom(0.9, focus)) opened_at = i;
            QCOMPARE(c.cam.distance(), GalaxyCamera::MAP_DIST_MIN);
            QCOMPARE(opened_at, focus ? 4 : 0); // (1 / 0.9)^4 > 1.4 > (1 / 0.9)^3
            // Opening resets the counter to 1; without a focus six steps leave (1 / 0.9)^6, about
            // 1.88.
            QCOMPARE(c.cam.overzoom(), focus ? 1.0 : std::pow(1 / 0.9, 6));
        }
        Clocked c;
        c.cam.set_distance(GalaxyCamera::MAP_DIST_MIN);
        c.cam.zoom(0.9, 0);
        c.cam.zoom(1.2, 0); // any other zoom resets the counter
        QCOMPARE(c.cam.overzoom(), 1.0);
        QCOMPARE(c.cam.wheel(true, 0), 0);
    }

    void glide_and_zoom_step() {
        Clocked c;
        c.cam.zoom_step(1.6);
        c.cam.zoom_step(1.6); // presses add up
        // The second press divides the goal, not the distance still shown: 30 / 1.6 / 1.6 is about
        // 11.72.
        QCOMPARE(c.cam.goal_distance(), 30 / 1.6 / 1.6);
        for (int i = 0; i < 240 && c.cam.gliding(); ++i)
            c.cam.motion(1.0 / 60);
        QVERIFY(!c.cam.gliding());
        // Exact equality: the glide ends on its goal, within the four seconds the loop allows.
        QCOMPARE(c.cam.distance(), 30 / 1.6 / 1.6);
        c.cam.set_locked(true);
        c.cam.zoom_step(1.6);
        c.cam.pan(QPointF(50, 0));
        QVERIFY(!c.cam.gliding());
        QCOMPARE(c.cam.target(), QVector3D());
    }

    void rested_finger_leaves_no_fling() {
        // The same drag is released after 20 ms and after 100 ms; only the short rest may leave a
        // fling.
        for (double rest : {0.02, 0.1}) {
            Clocked c;
            c.cam.touch_press(0, {400, 300});
            for (int i = 1; i <= 5; ++i) {
                c.now += 0.016;
                c.cam.touch_move(0, {400.0 - 20 * i, 300}, 0);
            }
            const QVector3D after_drag = c.cam.target();
            QVERIFY(after_drag.x() > 0.5f); // the ground follows the finger
            c.now += rest;
            c.cam.touch_release(0);
            // A fling shows only once time advances after the release, so one motion step
            // separates the two cases.
            c.cam.motion(0.1);
            if (rest > 0.09)
                QCOMPARE(c.cam.target(), after_drag);
            else
                QVERIFY(c.cam.target().x() > after_drag.x() + 0.1f);
        }
    }

    void finger_changes_never_jump() {
        Clocked c;
        c.cam.touch_press(0, {300, 300});
        c.cam.touch_press(1, {500, 300});
        c.cam.touch_move(1, {500, 300}, 0); // baselines
        c.cam.touch_move(1, {600, 300}, 0); // apart: closer
        // The fingers go from 200 to 300 pixels apart, so the distance shrinks from 30 to 20.
        QCOMPARE(c.cam.distance(), 30 * 200.0 / 300.0);
        const double d = c.cam.distance(), yaw = c.cam.yaw();
        c.cam.touch_press(2, {100, 100});
        c.cam.touch_move(1, {300, 600}, 0); // far away and turned: only new baselines
        QCOMPARE(c.cam.distance(), d);
        QCOMPARE(c.cam.yaw(), yaw);
        // Measured from the new baseline the gap to the first finger grows from 300 to about 412
        // pixels and its direction turns, so distance and yaw both change.
        c.cam.touch_move(1, {400, 700}, 0);
        QVERIFY(c.cam.distance() < d);
        QVERIFY(c.cam.yaw() != yaw);
        const double d3 = c.cam.distance(), yaw3 = c.cam.yaw();
        c.cam.touch_release(0); // the second and third finger now pair up afresh
        c.cam.touch_move(2, {0, 0}, 0);
        QCOMPARE(c.cam.distance(), d3);
        QCOMPARE(c.cam.yaw(), yaw3);
        QCOMPARE(c.cam.touch_count(), 2);
    }

    void picking_in_projection() {
        Clocked c({640, 480});
        const std::vector<QVector3D> stars = galaxy_map::layout(galaxy_map::grid_for(10000));
        // The list counts from 0 and systems from 1: index 5637 is system 5638.
        c.cam.set_target(stars[5637]);
        c.cam.update();
        const auto [pixel, front] = c.cam.project(stars[5637]);
        QVERIFY(front);
        QVERIFY(std::abs(pixel.x() - 320) < 1 && std::abs(pixel.y() - 240) < 1);
        // A tap a few pixels beside the star still finds it.
        QCOMPARE(c.cam.pick_system(pixel + QPointF(3, -2), stars), 5638);
        const auto [next, _] = c.cam.project(stars[5638]);
        QCOMPARE(c.cam.pick_system(next, stars), 5639);
        QCOMPARE(c.cam.pick_system(QPointF(320, -600), stars), 0); // the ray does not point down
    }

    void label_systems() {
        Clocked c;
        const auto grid = galaxy_map::grid_for(10000);
        const std::vector<QVector3D> stars = galaxy_map::layout(grid);
        const int own = 5638;
        c.cam.set_target(stars[own - 1]);
        const auto revealed = [](int s) { return s != 5639; };
        const auto entry = [](int s) { return s % 2 == 0; };
        c.cam.set_distance(20);
        const std::vector<int> far = c.cam.label_systems(26, own, revealed, entry);
        QCOMPARE(int(far.size()), 26);
        int last = -1;
        for (int s : far) {
            QVERIFY(s != own && s != 5639 && s % 2 == 0);
            // Turns the number into a column and row offset from the own system at column 37, row
            // 56. The squared distances may not fall, so the nearest systems come first.
            const int dx = (s - 1) % 100 - 37, dy = (s - 1) / 100 - 56;
            QVERIFY(dx * dx + dy * dy >= last);
            last = dx * dx + dy * dy;
        }
        QCOMPARE(far.front(), 5538); // the cell above; 5637 is odd, 5639 fogged
        c.cam.set_distance(8);
        const std::vector<int> close = c.cam.label_systems(4, own, revealed, entry);
        // Up close the entry is no longer required, so odd numbers appear, while the own and the
        // fogged system stay out. The first three are equally near and follow by number; 5537 lies
        // diagonally.
        QCOMPARE(close, (std::vector<int>{5538, 5637, 5738, 5537}));
        c.cam.set_distance(27.5);
        QVERIFY(c.cam.label_systems(26, own, revealed, entry).empty());
        c.cam.set_distance(20);
        c.cam.set_locked(true);
        // A lock gives no names even at a distance that otherwise offers 26.
        QVERIFY(c.cam.label_systems(26, own, revealed, entry).empty());
    }
};

ORBANEL_TEST_MAIN(TestGalaxyCamera)
#include "test_galaxy_camera.moc"
