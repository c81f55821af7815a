// Pure rules of the interface kit: texts, grid, units, safe area, bar side, 3D switch.
#include "galaxy_grid.h"
#include "layout_units.h"
#include "test_support.h"
#include "three_d_switch.h"
#include "ui_format.h"

#include <cmath>
#include <limits>

using namespace ui_format;

// The functions under test take plain values and return plain values, so no slot needs a window or
// leaves state for the next.
class TestUiRules : public QObject {
    Q_OBJECT
private slots:
    void fmt_number_table() {
        // The suffix is chosen by size before rounding, so 999999 stays in thousands and reads
        // 1000.0k. Below 10000 the fraction is dropped, not rounded, and negative numbers choose
        // by their magnitude.
        const QList<QPair<double, QString>> cases = {
            {0, "0"},
            {9999, "9999"},
            {9999.9, "9999"},
            {10000, "10.0k"},
            {12345, "12.3k"},
            {999999, "1000.0k"},
            {1000000, "1.00 Mio"},
            {1234567, "1.23 Mio"},
            {999999999, "1000.00 Mio"},
            {2.5e9, "2.50 Mrd"},
            {-15000, "-15.0k"},
            {-5, "-5"},
            {-1234567, "-1.23 Mio"},
        };
        for (const auto& [v, text] : cases)
            QCOMPARE(fmt_number(v), text);
    }

    void fmt_duration_table() {
        // From one day on the seconds are left out: 1e7 s is 115 days, 17 hours, 46 minutes and 40
        // seconds, shown without the 40. Zero or less counts as done, but 0.4 is still running and
        // reads 0s.
        const QList<QPair<double, QString>> cases = {
            {0, "fertig"},         {-3, "fertig"},        {0.4, "0s"},          {59, "59s"},
            {61, "1m 01s"},        {3600, "1h 00m 00s"},  {3725, "1h 02m 05s"}, {86400, "1t 00h 00m"},
            {90061, "1t 01h 01m"}, {1e7, "115t 17h 46m"},
        };
        for (const auto& [s, text] : cases)
            QCOMPARE(fmt_duration(s), text);
    }

    void parse_time_table() {
        const double noon = 1714564800; // 2024-05-01T12:00:00Z
        QCOMPARE(parse_time("2024-05-01T12:00:00Z"), noon);
        QCOMPARE(parse_time("2024-05-01T12:00:00.999Z"), noon);
        // The offset is taken off the local time: 14:00 at +02:00 is 12:00 UTC. Minutes in the
        // offset are optional, and a time with no zone is read as UTC.
        QCOMPARE(parse_time("2024-05-01T14:00:00+02:00"), noon);
        QCOMPARE(parse_time("2024-05-01T07:00:00-05:00"), noon);
        QCOMPARE(parse_time("2024-05-01T17:30:00+05:30"), noon);
        QCOMPARE(parse_time("2024-05-01T14:00:00+02"), noon);
        QCOMPARE(parse_time("2024-05-01T12:00:00"), noon);
        // The epoch itself gives 0, the same value as unreadable text, so a caller cannot tell the
        // two apart.
        QCOMPARE(parse_time("1970-01-01T00:00:00Z"), 0.0);
        QCOMPARE(parse_time("2000-03-01T00:00:00Z"), 951868800.0); // after a leap day
        for (const QString bad :
             {"", "2024-05-01 12:00:00Z", "2024-05-01t12:00:00Z", "2024-05-01", "2024-05-01T12:00Z",
              "2024-05T12:00:00Z", "2024-05-01T12:00:00T1", "2024-05-xxT12:00:00Z", "nonsense"})
            QCOMPARE(parse_time(bad), 0.0);
    }

    void floor_int_holds_an_int() {
        // This rounds down, not towards zero: -0.5 gives -1. Values outside the range stop at its
        // ends and NaN gives 0, since a plain cast of either is undefined. The smallest int is
        // written as a difference because 2147483648 does not fit an int.
        const QList<QPair<double, int>> cases = {{2.7, 2}, {-0.5, -1}, {0, 0}, {3e9, 2147483647},
                                                 {-3e9, -2147483647 - 1}, {std::nan(""), 0}};
        for (const auto& [value, whole] : cases)
            QCOMPARE(floor_int(value), whole);
        // The wide form stops at 9.2e18, a little inside the range. The largest qint64 turns into
        // 2^63 as a double, which no longer fits.
        const QList<QPair<double, qint64>> wide = {{2.7, 2},
                                                   {-0.5, -1},
                                                   {3e9, 3000000000},
                                                   {1e300, 9200000000000000000},
                                                   {-1e300, -9200000000000000000},
                                                   {std::nan(""), 0}};
        for (const auto& [value, whole] : wide)
            QCOMPARE(floor_int64(value), whole);
    }

    void galaxy_grid_table() {
        using namespace galaxy_grid;
        QCOMPARE(map_cols(std::nullopt), 100);
        QCOMPARE(map_cols(10000), 100);
        // Columns are the square root rounded up: 14.14 gives 15. Rows are rounded up as well, so
        // 200 systems in 15 columns need 14 rows, with 10 places left empty.
        QCOMPARE(map_cols(200), 15);
        QCOMPARE(map_cols(1), 1);
        QCOMPARE(map_cols(0), 1);
        QCOMPARE(map_cols(1e308), 31623); // no galaxy is larger than MAX_SYSTEMS
        QCOMPARE(map_rows(10000, 100), 100);
        QCOMPARE(map_rows(200, 15), 14);
        QCOMPARE(map_rows(1e308, 31623), 31623);
        QCOMPARE(map_rows(-5, 15), 0);
        const int n = 100;
        // Systems count from 1, so 1 is taken off before dividing: 4206 / 100 = 42 rest 6, and
        // adding 1 to each gives x 7, y 43.
        const QList<std::array<int, 3>> cases = {
            {1, 1, 1}, {100, 100, 1}, {101, 1, 2}, {4207, 7, 43}, {0, 0, 1}};
        for (const auto& [system, x, y] : cases) {
            QCOMPARE(sys_x(system, n), x);
            QCOMPARE(sys_y(system, n), y);
            if (system > 0) QCOMPARE(system_from_xy(x, y, n), system);
        }
        QCOMPARE(system_from_xy(1, 2, n), 101);
        QCOMPARE(coord_text(4207, 7, n), QString("7:43:7"));
        // A last number of 0 is left out of the text.
        QCOMPARE(coord_text(4207, 0, n), QString("7:43"));
        QCOMPARE(coord_text(0, 0, n), QString("0:1"));
        // Numbers far outside the galaxy (a bad reply) still give a place, cut to an int's range.
        QCOMPARE(sys_x(std::numeric_limits<int>::min(), n), -48);
        QCOMPARE(sys_y(std::numeric_limits<int>::min(), n), -21474835);
        QCOMPARE(sys_y(qint64(1) << 40, 1), std::numeric_limits<int>::max());
        QCOMPARE(system_from_xy(5, std::numeric_limits<int>::max(), n), std::numeric_limits<int>::max());
        QCOMPARE(system_from_xy(5, std::numeric_limits<int>::min(), n), std::numeric_limits<int>::min());
    }

    void units_tap_and_edge_by_window() {
        using namespace layout_units;
        struct Case {
            QSizeF window;
            double unit, tap, edge;
        };
        // The unit is the smaller of width / 520 and height / 900, held between 0.72 and 1: 1280 x
        // 800 gives 800 / 900. tap and edge are 44 and 16 points in units, rounded up: 44 / 0.75 =
        // 58.67 gives 59.
        const QList<Case> cases = {
            {{390, 844}, 0.75, 59, 22}, {{520, 900}, 1.0, 44, 16},   {{1280, 800}, 800.0 / 900, 50, 18},
            {{300, 500}, 0.72, 62, 23}, {{2000, 2000}, 1.0, 44, 16}, {{0, 900}, 0.72, 62, 23},
        };
        for (const Case& c : cases) {
            const double u = unit_points(c.window);
            QCOMPARE(u, c.unit);
            QCOMPARE(tap(u), c.tap);
            QCOMPARE(edge(u), c.edge);
        }
        // Points to canvas units: 30 / 0.75.
        QCOMPARE(pt(30, 0.75), 40.0);
        QCOMPARE(canvas_size({390, 844}, 0.75, 1), QSize(520, 1125));
        QCOMPARE(canvas_size({1280, 800}, 800.0 / 900, 1), QSize(1440, 900));
        // The window is in pixels here: 780 / 2 pixels per point / 0.75 = 520, the same canvas as
        // on a plain display.
        QCOMPARE(canvas_size({780, 1688}, 0.75, 2), QSize(520, 1125));
        // A window without width gives the invalid QSize(), which is -1 x -1 and not 0 x 0.
        QCOMPARE(canvas_size({0, 800}, 1, 1), QSize());
    }

    void bar_side_table() {
        using layout_units::bar_side;
        QCOMPARE(bar_side({844, 390}, std::nullopt), QString("rechts"));
        QCOMPARE(bar_side({1280, 800}, std::nullopt), QString("links"));
        // Slightly taller than wide is still not upright enough for the bar at the bottom.
        QCOMPARE(bar_side({600, 650}, std::nullopt), QString("rechts"));
        QCOMPARE(bar_side({390, 844}, std::nullopt), QString("unten"));
        QCOMPARE(bar_side({0, 0}, std::nullopt), QString("unten"));
        // A given side wins over the shape of the window; 844 x 390 alone would give "rechts".
        QCOMPARE(bar_side({844, 390}, QString("links")), QString("links"));
        QCOMPARE(bar_side({390, 844}, QString("oben")), QString("oben"));
    }

    void safe_insets_from_area_option_and_ios_rule() {
        using namespace layout_units;
        InsetInput in;
        in.unit = 0.75;
        in.safe_area_points = QMargins(0, 47, 0, 0); // left, top, right, bottom
        // 47 points / 0.75 = 62.67, rounded to 63 units.
        QCOMPARE(safe_insets(in), (Insets{63, 0, 0, 0}));
        in.ios = true; // a notch: room for the home indicator
        QCOMPARE(safe_insets(in), (Insets{63, 0, 0, 45}));
        in.pixels_per_point = 2;
        in.raender = "30,0,0,15"; // pixels: top, left, right, bottom
        // The option replaces both the reported area and the iOS rule: 30 pixels / 2 / 0.75 = 20,
        // and 15 pixels give 10.
        QCOMPARE(safe_insets(in), (Insets{20, 0, 0, 10}));
        in.raender = "30,0,15"; // not four values: ignored
        in.ios = false;
        // Back to the reported area. It is in points, so the 2 pixels per point set above do not
        // change the 63.
        QCOMPARE(safe_insets(in), (Insets{63, 0, 0, 0}));
    }

    void three_d_switch_table() {
        using three_d_switch::decide;
        QVERIFY(decide(true, "AMD Radeon", false, false).on);
        QVERIFY(!decide(true, "AMD Radeon", false, true).on);
        // With both options given, the one that forces 3D on wins.
        QVERIFY(decide(true, "AMD Radeon", true, true).on);
        // A software renderer turns 3D off by itself, and the line to show names it in full.
        const auto soft = decide(true, "llvmpipe (LLVM 15.0.6, 256 bits)", false, false);
        QVERIFY(!soft.on);
        QCOMPARE(
            soft.software_line,
            QString(
                "Grafik wird in Software gerechnet (llvmpipe (LLVM 15.0.6, 256 bits)): 3D-Ansichten aus"));
        const auto forced = decide(true, "SwiftShader Device", true, false);
        QVERIFY(forced.on);
        // Forcing 3D on keeps the line about software rendering; it does not silence it.
        QVERIFY(!forced.software_line.isEmpty());
        QVERIFY(!decide(false, "", true, false).on); // no context: off whatever the options say
        QVERIFY(decide(false, "", true, false).software_line.isEmpty());
    }
};

ORBANEL_TEST_MAIN(TestUiRules)
#include "test_ui_rules.moc"
