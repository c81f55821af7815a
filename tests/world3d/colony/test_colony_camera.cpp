/*
 * Checks the colony camera by its numbers: field of view, pitch, look-at point, flights to a slot
 * and back, slot picking, and touch and wheel input. Each test builds a camera with a slot lookup
 * and a viewport, drives it by direct calls or by Qt events sent to a small widget, then compares
 * what it reports or projects. Flights advance in simulated time, one fixed step after another, so
 * they never wait on a real clock. Where a test sets the look-at point or zooms directly, update()
 * comes before the results are read.
 */
#include "colony_camera.h"
#include "colony_input.h"
#include "colony_layout.h"
#include "colony_picking.h"
#include "test_support.h"

#include <QWidget>
#include <cmath>
#include <memory>

namespace {
constexpr double STEP = 1.0 / 60.0;

// The lookup's lambda captures nothing, so it stays valid inside the returned camera. An unknown
// key has a negative index and gives no frame; a known one lays the slot's 2D position on the
// ground, its y becoming z.
ColonyCamera made_camera(QSizeF viewport = {1280, 720}, ColonyCamera::Start start = {}) {
    ColonyCamera camera(start);
    camera.set_slot_lookup([](const QString& key) -> std::optional<ColonyCamera::SlotFrame> {
        const int i = Colony::slot_index(key);
        if (i < 0) return std::nullopt;
        const QVector2D p = Colony::SLOTS[i].pos;
        return ColonyCamera::SlotFrame{
            {p.x(), 0, p.y()}, Colony::SLOTS[i].size, Colony::SLOTS[i].size * 0.45};
    });
    camera.make(viewport);
    return camera;
}
// Pitch stays unset in this start, which leaves the camera to derive it from the distance.
ColonyCamera::Start at_distance(double distance) {
    ColonyCamera::Start start;
    start.distance = distance;
    return start;
}
// Whole steps only, so the time covered is rounded up to the next step, and rounding in the sum of
// t can add one more. Tests should leave slack and not count on an exact frame.
void run(ColonyCamera& camera, double seconds) {
    for (double t = 0; t < seconds; t += STEP)
        camera.step(STEP);
}

// Hands every event it gets to the camera, as a standalone world does.
class InputSink : public QWidget {
public:
    // The camera is held by reference and must outlive the widget. Without the attribute Qt sends
    // a widget no touch events. The size equals the viewport of the touch test, so widget
    // positions are camera screen positions.
    explicit InputSink(ColonyCamera& camera) : _camera(camera) {
        setAttribute(Qt::WA_AcceptTouchEvents);
        resize(800, 600);
    }
    bool event(QEvent* e) override {
        if (handle_colony_input(_camera, e)) return true;
        return QWidget::event(e);
    }

private:
    ColonyCamera& _camera;
};
} // namespace

class TestColonyCamera : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds this slot by its _data suffix and runs the test below once for each row.
    void field_of_view_follows_the_aspect_data() {
        QTest::addColumn<QSizeF>("viewport");
        QTest::addColumn<double>("fov");
        QTest::addColumn<bool>("fit_width");
        QTest::newRow("0.45") << QSizeF(450, 1000) << 40.0 << true;
        // The aspect's place between 0.45 and 1 sets the share of 12 degrees: 0.25 / 0.55 of the
        // way gives 40 + 5.45 = 45.45. At exactly 1 the width is no longer fitted and the angle is
        // 36.
        QTest::newRow("0.7") << QSizeF(700, 1000) << 40.0 + 12.0 * (0.25 / 0.55) << true;
        QTest::newRow("1") << QSizeF(1000, 1000) << 36.0 << false;
        QTest::newRow("2") << QSizeF(2000, 1000) << 36.0 << false;
    }
    void field_of_view_follows_the_aspect() {
        QFETCH(QSizeF, viewport);
        QFETCH(double, fov);
        QFETCH(bool, fit_width);
        const ColonyCamera camera = made_camera(viewport);
        QVERIFY(std::abs(camera.field_of_view() - fov) < 1e-9);
        QCOMPARE(camera.fit_width(), fit_width);
    }

    // Pitch runs from 0.36 at distance 26 to 0.98 at 190, and a start at 400 is first held to 190.
    // A pitch given at the start replaces this rule, is itself limited (2.0 becomes 1.25) and has
    // to survive a zoom.
    void pitch_follows_the_distance_unless_fixed() {
        ColonyCamera near = made_camera({1280, 720}, at_distance(26));
        QVERIFY(std::abs(near.pitch() - 0.36) < 1e-9);
        ColonyCamera far = made_camera({1280, 720}, at_distance(400));
        QCOMPARE(far.distance(), 190.0);
        QVERIFY(std::abs(far.pitch() - 0.98) < 1e-9);
        ColonyCamera fixed = made_camera({1280, 720}, {.pitch = 2.0, .distance = 26});
        QCOMPARE(fixed.pitch(), 1.25);
        fixed.zoom_by(3.0);
        fixed.update();
        QCOMPARE(fixed.pitch(), 1.25);
    }

    void the_look_at_point_stays_within_the_pan_limit_on_the_ground() {
        ColonyCamera camera = made_camera();
        camera.set_height_at([](QVector2D p) { return p.x() * 0.1; });
        camera.set_look_at({80, 0, 0});
        camera.update();
        QVERIFY(std::abs(camera.look_at().x() - 58.0f) < 1e-4);
        // The ground is sampled after x is cut to 58: 58 × 0.1 = 5.8, plus the 2 that the look-at
        // point keeps above ground. Sampling at 80 would give 10.
        QVERIFY(std::abs(camera.look_at().y() - 7.8f) < 1e-4);
        // The ground follows the finger: a drag to the left moves the view to the right.
        camera.set_look_at({0, 0, 0});
        camera.update();
        const QVector3D before = camera.look_at();
        camera.pan_by({-100, 0});
        // Measured along the camera's own right axis, so the check holds whatever the yaw.
        QVERIFY(QVector3D::dotProduct(camera.look_at() - before, camera.right_axis()) > 0);
    }

    void a_shifted_view_centres_the_colony_and_focus_in_the_free_half() {
        ColonyCamera camera = made_camera({1280, 720});
        camera.set_view_shift({0.5f, 0.0f}, 1.0, 0.5);
        run(camera, 3.0);
        // A shift of 0.5 moves the centre by half of the half-width: 640 + 0.5 × 640 = 960, the
        // middle of the right half.
        const QPointF at = camera.project(camera.look_at()).first;
        QVERIFY2(std::abs(at.x() - 960.0) < 1.0 && std::abs(at.y() - 360.0) < 1.0,
                 qPrintable(QString("%1,%2").arg(at.x()).arg(at.y())));
        camera.focus_slot(QStringLiteral("shipyard"));
        run(camera, 1.0);
        QVERIFY(!camera.in_flight());
        const QPointF slot = camera.project({4, 2, 46}).first;
        QVERIFY(std::abs(slot.x() - 960.0) < 2.0);
        // The framed extent (15 × 1.4 across) just fills the free right half.
        const double width_per_metre = 2 * std::tan(M_PI / 10) * (1280.0 / 720.0) * 0.5;
        // π/10 is half of the 36 degree field, so each metre of distance shows 2 × tan 18° × 16/9
        // ≈ 1.155 across, half of it free. Framing 21 then takes a distance of about 36.4.
        QVERIFY(std::abs(camera.distance() - 21.0 / width_per_metre) < 1e-4);
        const QPointF edge = camera.project(QVector3D(4, 2, 46) + camera.right_axis() * 10.5f).first;
        QVERIFY2(std::abs(edge.x() - 1280.0) < 2.0, qPrintable(QString::number(edge.x())));
    }

    // Only the first focus saves the view. The second starts in mid-flight and must not replace
    // it, or restoring would end at a point on the way. A key the lookup doesn't know saves
    // nothing.
    void focus_twice_then_restore_returns_to_the_first_view() {
        ColonyCamera camera = made_camera();
        const QVector3D start = camera.look_at();
        camera.focus_slot(QStringLiteral("nowhere"));
        QVERIFY(!camera.has_saved_view());
        camera.focus_slot(QStringLiteral("metal_mine"));
        run(camera, 0.3);
        camera.focus_slot(QStringLiteral("shipyard"));
        run(camera, 1.0);
        QVERIFY((camera.look_at() - QVector3D(4, 2, 46)).length() < 1e-3);
        camera.restore_view();
        QVERIFY(camera.focus_key().isEmpty());
        run(camera, 1.0);
        QVERIFY((camera.look_at() - start).length() < 1e-3);
        QCOMPARE(camera.distance(), 96.0);
        QVERIFY(!camera.has_saved_view());
    }

    void a_touch_ends_a_flight_but_not_the_saved_view() {
        ColonyCamera camera = made_camera();
        camera.focus_slot(QStringLiteral("geo_power"));
        run(camera, 0.2);
        QVERIFY(camera.in_flight());
        const QVector3D stopped = camera.look_at();
        // The press drops the flight and the focus key where the camera stands, and half a second
        // of steps must not resume it. The saved view remains, so restoring after the release
        // still leads back to the start.
        camera.touch_press(0, {100, 100});
        run(camera, 0.5);
        QVERIFY(!camera.in_flight());
        QVERIFY(camera.focus_key().isEmpty());
        QVERIFY((camera.look_at() - stopped).length() < 1e-4);
        camera.touch_release(0);
        camera.restore_view();
        run(camera, 1.0);
        QVERIFY((camera.look_at() - QVector3D(0, 2, 0)).length() < 1e-3);
    }

    void picking_prefers_the_nearer_centre_and_misses_on_the_rim() {
        ColonyCamera camera = made_camera({1000, 1000}, {.yaw = 0.0, .pitch = 0.5, .distance = 60});
        const QVector3D toward_camera = (camera.position() - camera.look_at()).normalized();
        const ColonyCamera::SlotFrame far{{0, 0, 0}, 12, 8};
        const ColonyCamera::SlotFrame near{toward_camera * 10.0f, 12, 8};
        const QPointF c = camera.project(far.root + QVector3D(0, 8 * 0.4f, 0)).first;
        // The tested point is exactly the far slot's centre on screen, yet the near one has to
        // win: depth decides, not the distance on the screen. At equal depth the first in the list
        // wins.
        QCOMPARE(pick_slot(camera, {{"far", far}, {"near", near}}, c), QStringLiteral("near"));
        QCOMPARE(pick_slot(camera, {{"a", far}, {"b", far}}, c), QStringLiteral("a"));
        // Exactly on the rim of the screen circle: nothing.
        const QVector3D centre = far.root + QVector3D(0, 8 * 0.4f, 0);
        // The hit circle has a radius of 0.55 of the size, here 6.6, round a point 0.4 × 8 = 3.2
        // above the root. Projecting a point on its rim gives that radius in pixels.
        const QPointF edge = camera.project(centre + camera.right_axis() * float(12 * 0.55)).first;
        const double r = std::hypot(edge.x() - c.x(), edge.y() - c.y());
        QCOMPARE(pick_slot(camera, {{"a", far}}, c + QPointF(r, 0)), QString());
        QCOMPARE(pick_slot(camera, {{"a", far}}, c + QPointF(r * 0.99, 0)), QStringLiteral("a"));
        // Behind the camera: never.
        const ColonyCamera::SlotFrame behind{camera.position() + toward_camera * 20.0f, 12, 8};
        QCOMPARE(pick_slot(camera, {{"behind", behind}}, c), QString());
        QVERIFY(!slot_screen_pos(camera, behind).second);
        QVERIFY(slot_screen_pos(camera, far).second);
        QCOMPARE(pick_slot(ColonyCamera(), {{"a", far}}, c), QString());
    }

    void pinch_and_twist_from_real_touches() {
        ColonyCamera camera = made_camera({800, 600});
        InputSink sink(camera);
        sink.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sink));
        const std::unique_ptr<QPointingDevice> owned(QTest::createTouchDevice());
        QPointingDevice* device = owned.get();
        // Each statement sends one event, because the temporary sequence commits when it is
        // destroyed. Chaining both fingers puts them in the same event, so the camera never sees
        // half a pinch.
        QTest::touchEvent(&sink, device).press(0, {300, 300}).press(1, {400, 300});
        QCOMPARE(camera.finger_count(), 2);
        const double yaw = camera.yaw();
        QTest::touchEvent(&sink, device).move(0, {290, 300}).move(1, {410, 300}); // records pinch and twist
        QTest::touchEvent(&sink, device).move(0, {240, 300}).move(1, {480, 300}); // spread: twice as far
        // The spread counts from the previous move, not from the press: 120 to 240 pixels halves
        // the distance from 96 to 48.
        QVERIFY2(std::abs(camera.distance() - 48.0) < 1e-4, qPrintable(QString::number(camera.distance())));
        QTest::touchEvent(&sink, device).move(0, {240, 300}).move(1, {240, 540}); // b turns a quarter round a
        // The fingers stay 240 pixels apart, so the distance must hold while the yaw turns. With y
        // pointing down, going from (240, 0) to (0, 240) counts as a positive quarter.
        QVERIFY2(std::abs(camera.yaw() - (yaw + M_PI / 2)) < 1e-6, qPrintable(QString::number(camera.yaw())));
        QVERIFY(std::abs(camera.distance() - 48.0) < 1e-4);
        QTest::touchEvent(&sink, device).release(0, {240, 300}).release(1, {240, 540});
        QCOMPARE(camera.finger_count(), 0);
        QVERIFY(!camera.auto_orbit());

        // One finger pans; a wheel step up zooms in.
        const QVector3D before = camera.look_at();
        QTest::touchEvent(&sink, device).press(3, {400, 300});
        QTest::touchEvent(&sink, device).move(3, {300, 300});
        QTest::touchEvent(&sink, device).release(3, {300, 300});
        QVERIFY((camera.look_at() - before).length() > 1.0f);
        const double distance = camera.distance();
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QVERIFY(handle_colony_input(camera, &wheel));
        // A delta of 120 is one wheel notch and multiplies the distance by 0.92, so 48 becomes
        // about 44.16.
        QVERIFY(std::abs(camera.distance() - distance * 0.92) < 1e-9);
    }
};

ORBANEL_TEST_MAIN(TestColonyCamera)
#include "test_colony_camera.moc"
