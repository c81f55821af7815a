// The galaxy map's arithmetic: the wrapped shortest way, the hit test, the offset bounds (also
// when they cross), the over-zoom accumulator, the finger and mouse gestures and the marker rules.
#include "galaxy_map_rules.h"
#include "test_support.h"
#include "ui_colors.h"

#include <cmath>

using namespace galaxy_map_rules;

class TestGalaxyMapRules : public QObject {
    Q_OBJECT
private slots:
    void wrapping_takes_the_shorter_way_on_ten_thousand_systems() {
        const Grid g = Grid::of(10000, CELL);
        QCOMPARE(g.cols, 100);
        struct Case {
            int from, to;
            double columns, rows;
        };
        for (const Case& c : {Case{1, 9901, 0, 1}, Case{1, 100, 1, 0}, Case{1, 2, 1, 0}, Case{5000, 5100, 0, 1},
                              Case{1, 5051, 50, 50}, Case{50, 9950, 0, 1}}) {
            const QPointF d = g.torus_delta(g.cell_center(c.to) - g.cell_center(c.from));
            QCOMPARE(std::abs(d.x()) / CELL, c.columns);
            QCOMPARE(std::abs(d.y()) / CELL, c.rows);
        }
    }

    void the_grid_of_a_count_and_its_hit_test() {
        QCOMPARE(Grid::of(0, CELL).count, 1);
        QCOMPARE(Grid::of(0, CELL).cols, 1);
        QCOMPARE(Grid::of(200, CELL).cols, 15);
        const Grid g = Grid::of(200, CELL); // 14 rows, the last holds 5 systems
        QCOMPARE(g.rows(), 14);
        QCOMPARE(g.system_at(g.cell_center(1)), 1);
        QCOMPARE(g.system_at(g.cell_center(200)), 200);
        QCOMPARE(g.system_at(g.cell_center(200) + QPointF(CELL, 0)), 0); // empty tail of the last row
        QCOMPARE(g.system_at({-1, 5}), 0);
        QCOMPARE(g.system_at({15 * CELL + 1, 5}), 0);
        QCOMPARE(g.system_at({5, 14 * CELL + 1}), 0);
    }

    void the_offset_keeps_one_cell_in_view() {
        const Grid g = Grid::of(200, CELL); // map 390 x 364
        const QSizeF widget(300, 500);
        QCOMPARE(clamp_offset({-1000, -1000}, widget, g), QPointF(CELL - 300, CELL - 500));
        QCOMPARE(clamp_offset({1000, 1000}, widget, g), QPointF(390 - CELL, 364 - CELL));
        QCOMPARE(clamp_offset({10, 20}, widget, g), QPointF(10, 20));
    }

    void crossed_bounds_keep_the_first_cell_in_view() {
        // A one-system map (one cell) in a widget narrower than a cell: low = cell - width is above
        // high = map - cell = 0.
        const Grid g = Grid::of(1, CELL);
        const QSizeF widget(10, 12);
        for (const QPointF offset : {QPointF(-50, -50), QPointF(0, 0), QPointF(50, 50)})
            QCOMPARE(clamp_offset(offset, widget, g), QPointF(CELL - 10, CELL - 12));
    }

    void over_zoom_counts_only_from_the_maximum() {
        // "+" at the maximum opens at once.
        ZoomOutcome o = zoom_request(ZOOM_MAX, ZOOM_MAX * 1.6, 1.0, 7);
        QVERIFY(o.open_centre);
        QCOMPARE(o.zoom, ZOOM_AFTER_OPEN);
        QCOMPARE(o.overzoom, 1.0);
        // The wheel needs three notches.
        double acc = 1.0;
        for (int notch = 1; notch <= 3; ++notch) {
            o = zoom_request(ZOOM_MAX, ZOOM_MAX * WHEEL_STEP, acc, 7);
            acc = o.overzoom;
            QCOMPARE(o.open_centre, notch == 3);
        }
        // A zoom out in between starts the count anew.
        o = zoom_request(ZOOM_MAX, ZOOM_MAX * WHEEL_STEP, 1.0, 7);
        o = zoom_request(ZOOM_MAX, ZOOM_MAX / WHEEL_STEP, o.overzoom, 7);
        QCOMPARE(o.overzoom, 1.0);
        o = zoom_request(o.zoom, o.zoom * WHEEL_STEP, o.overzoom, 7);
        QCOMPARE(o.zoom, ZOOM_MAX);
        QVERIFY(!o.open_centre);
        QCOMPARE(o.overzoom, 1.0); // passing the maximum from below does not count
        // No system under the centre: nothing opens and the zoom stays at the maximum.
        o = zoom_request(ZOOM_MAX, ZOOM_MAX * 1.6, 1.0, 0);
        QVERIFY(!o.open_centre);
        QCOMPARE(o.zoom, ZOOM_MAX);
        QCOMPARE(o.overzoom, 1.0);
        QCOMPARE(zoom_request(1.0, 0.01, 1.0, 7).zoom, ZOOM_MIN);
    }

    void fingers_tap_drag_and_pinch() {
        {   // A still finger taps where it lifts.
            Gesture g;
            g.finger_down(0, {50, 50});
            g.finger_move(0, {55, 50}, {5, 0});
            const Gesture::Action a = g.finger_up(0, {55, 50});
            QVERIFY(a.tap);
            QCOMPARE(a.tap_at, QPointF(55, 50));
        }
        {   // Past 10 units the press is a drag; the motion before the threshold is not applied.
            Gesture g;
            g.finger_down(0, {50, 50});
            QVERIFY(!g.finger_move(0, {58, 50}, {8, 0}).drag);
            const Gesture::Action a = g.finger_move(0, {62, 50}, {4, 0});
            QVERIFY(a.drag);
            QCOMPARE(a.drag_by, QPointF(4, 0));
            QVERIFY(!g.finger_up(0, {62, 50}).tap);
        }
        {   // A second finger: no tap, and spreading pinches around the midpoint.
            Gesture g;
            g.finger_down(0, {100, 100});
            g.finger_down(1, {200, 100});
            QCOMPARE(g.pinch_distance(), 100.0);
            const Gesture::Action a = g.finger_move(1, {250, 100}, {50, 0});
            QVERIFY(a.pinch);
            QCOMPARE(a.pinch_factor, 1.5);
            QCOMPARE(a.pinch_pivot, QPointF(175, 100));
            QVERIFY(!g.finger_up(1, {250, 100}).tap);
            QCOMPARE(g.pinch_distance(), 0.0);
            QVERIFY(!g.finger_up(0, {100, 100}).tap);
            QVERIFY(!g.pressed());
        }
        {   // After an over-zoom opening the pinch under way ends.
            Gesture g;
            g.finger_down(0, {100, 100});
            g.finger_down(1, {200, 100});
            g.forget_pinch();
            QVERIFY(!g.finger_move(1, {260, 100}, {60, 0}).pinch);
        }
        {   // Mouse: a release without drag taps; fingers down block the mouse.
            Gesture g;
            g.mouse_down({10, 10});
            QVERIFY(g.mouse_up({12, 10}).tap);
            g.finger_down(3, {10, 10});
            g.mouse_down({10, 10});
            QVERIFY(!g.mouse_up({10, 10}).tap);
        }
    }

    void taps_within_300_ms_count_once() {
        TapDebounce d;
        QVERIFY(d.accept(10.0));
        QVERIFY(!d.accept(10.2));
        QVERIFY(!d.accept(10.29));
        QVERIFY(d.accept(10.5));
    }

    void markers_fog_runs_and_routes() {
        QCOMPARE(marker_diameter(0, 1.0), 8.0);   // 5 at least 8
        QCOMPARE(marker_diameter(3, 1.0), 11.6);  // 5 + 6.6
        QCOMPARE(marker_diameter(3, 4.0), 17.4);  // zoom factor stops at 1.5
        QCOMPARE(marker_diameter(20, 1.0), 18.0);
        SystemEntry e;
        e.planets = 2;
        QCOMPARE(marker_colour(e), QColor("#6ea8fe"));
        e.federation = true;
        QCOMPARE(marker_colour(e), QColor("#6fd8ff"));
        e.alien = true;
        QCOMPARE(marker_colour(e), QColor("#c85ce0"));
        e.own = true;
        QCOMPARE(marker_colour(e), UiColors::OK);
        QCOMPARE(marker_colour(SystemEntry{}), UiColors::METAL);
        QCOMPARE(cloud_lit(22), 15);
        const QList<QPair<int, int>> runs = fog_runs(0, 9, [](int c) { return c < 2 || (c > 4 && c != 7); });
        QCOMPARE(runs, (QList<QPair<int, int>>{{0, 1}, {5, 6}, {8, 9}}));
        QCOMPARE(route_progress(100, 200, 150), 0.5);
        QCOMPARE(route_progress(100, 200, 900), 1.0);
        QCOMPARE(route_progress(100, 100, 100.5), 0.5); // at least one second long
    }
};

ORBANEL_TEST_MAIN(TestGalaxyMapRules)
#include "test_galaxy_map_rules.moc"
