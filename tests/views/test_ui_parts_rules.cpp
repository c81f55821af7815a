/*
 * Pins the arithmetic behind the shared UI parts with fixed inputs and expected numbers, without
 * opening a window. The cases run from sheet placement, scroll heights and the keyboard lift over
 * drags and sliders to number texts, rewards, flight geometry and dialog margins. Some results
 * feed later ones: the share of a sheet placement gives the scroll cap, and that cap goes into the
 * keyboard fit. The cases share no state, so their order does not matter. Many sit right beside a
 * limit, so a changed constant or comparison shows up here.
 */
#include "queue_item.h"
#include "test_support.h"
#include "ui_parts_rules.h"

#include <QJsonDocument>
#include <limits>

using namespace ui_parts_rules;

namespace {
// Malformed text yields an empty object instead of an error, so a typo in a literal would look
// like a reward or price without entries.
QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(text).object();
}
} // namespace

class TestUiPartsRules : public QObject {
    Q_OBJECT
private slots:
    void sheet_placement_table() {
        // The expected numbers fit these rules. Up to 640 wide a sheet fills the window; above
        // that it is centred at 0.62 of the width, held between 600 and 820: 1000 gives 620 and
        // left 190. A card takes 0.4 of the width, held between 460 and 600, and sits 10 from the
        // right inset: 1200 - 480 - 44 - 10 = 666. 1000x900 is still a sheet, 1000x800 already a
        // card.
        const struct {
            QSizeF window;
            QMarginsF insets; // left, top, right, bottom
            bool card;
            // rest is negative when the panel floats above the bottom edge: -10, or the bottom
            // inset if that is larger, as in -21. The bottom margin of a sheet is 24 or the inset
            // plus 12, whichever is larger: 34 + 12 = 46.
            double left, width, rest, share, bottom_radius, bottom_margin;
        } cases[] = {
            {{400, 800}, {}, false, 0, 400, 0, 0.72, 0, 24},
            {{640, 900}, {}, false, 0, 640, 0, 0.72, 0, 24},
            {{641, 900}, {}, false, 20.5, 600, 0, 0.72, 0, 24},
            {{700, 900}, {}, false, 50, 600, 0, 0.72, 0, 24},
            {{1000, 900}, {}, false, 190, 620, 0, 0.72, 0, 24},
            {{1600, 1500}, {}, false, 390, 820, 0, 0.72, 0, 24},
            {{390, 844}, {0, 47, 0, 34}, false, 0, 390, 0, 0.72, 0, 46},
            {{1200, 800}, {}, true, 710, 480, -10, 0.88, 24, 16},
            {{1200, 800}, {0, 0, 44, 21}, true, 666, 480, -21, 0.88, 24, 16},
            {{2000, 1000}, {}, true, 1390, 600, -10, 0.88, 24, 16},
            {{1000, 800}, {}, true, 530, 460, -10, 0.88, 24, 16},
        };
        for (const auto& c : cases) {
            const SheetPlacement p = sheet_placement(c.window, c.insets);
            const QString at = QString("%1x%2").arg(c.window.width()).arg(c.window.height());
            QVERIFY2(p.card == c.card, qPrintable(at));
            // qFuzzyCompare works relative to the size of its operands and is useless against 0,
            // so values that can be 0 are compared with 1 added to both sides. Width, share and
            // bottom margin are above 0 in each row and need no shift.
            QVERIFY2(qFuzzyCompare(p.left + 1, c.left + 1),
                     qPrintable(at + " left " + QString::number(p.left)));
            QVERIFY2(qFuzzyCompare(p.width, c.width), qPrintable(at + " width " + QString::number(p.width)));
            QVERIFY2(qFuzzyCompare(p.rest_offset + 1, c.rest + 1), qPrintable(at));
            QVERIFY2(qFuzzyCompare(p.share, c.share), qPrintable(at));
            QCOMPARE(p.top_radius, 24.0);
            QVERIFY2(qFuzzyCompare(p.bottom_radius + 1, c.bottom_radius + 1), qPrintable(at));
            QVERIFY2(qFuzzyCompare(p.bottom_margin, c.bottom_margin), qPrintable(at));
        }
    }

    void scroll_cap_and_height() {
        QCOMPARE(sheet_scroll_cap(800, 0.72, 44), 0.72 * 800 - 44); // 532
        QCOMPARE(sheet_scroll_cap(800, 0.88, 44), 0.88 * 800 - 44); // 660
        // The height is the content plus 4, raised to the floor of 120 and then held to the cap:
        // 50 gives 54 and so 120, 300 gives 304, 2000 gives the cap of 532.
        QCOMPARE(sheet_scroll_height(50, 532), 120.0);
        QCOMPARE(sheet_scroll_height(300, 532), 304.0);
        QCOMPARE(sheet_scroll_height(2000, 532), 532.0);
        // A cap below the floor: short content still gets the floor, tall content the cap.
        QCOMPARE(sheet_scroll_height(10, 100), 120.0);
        QCOMPARE(sheet_scroll_height(500, 100), 100.0);
    }

    void keyboard_lift() {
        // 300 units of keyboard over a bottom inset of 34 lift the panel to 266 above the bottom.
        KeyboardFit fit = keyboard_fit(300, 34, 800, 44, 532, 1000, 0);
        QCOMPARE(fit.bottom_offset, -266.0);
        QCOMPARE(fit.scroll_height, 800.0 - 300 - 26 - 44); // 430: what is left above the keyboard
        // No keyboard: back to the rest offset and the cap.
        fit = keyboard_fit(0, 34, 800, 44, 532, 1000, 0);
        QCOMPARE(fit.bottom_offset, 0.0);
        QCOMPARE(fit.scroll_height, 532.0);
        // A floating card already higher than the lift stays where it is.
        fit = keyboard_fit(15, 0, 800, 44, 660, 100, -10);
        QCOMPARE(fit.bottom_offset, -15.0);
        fit = keyboard_fit(5, 0, 800, 44, 660, 100, -10);
        QCOMPARE(fit.bottom_offset, -10.0);
        // A keyboard that covers nearly everything leaves at least 140 (then capped by the content).
        fit = keyboard_fit(780, 0, 800, 44, 532, 1000, 0);
        QCOMPARE(fit.scroll_height, 140.0);
        fit = keyboard_fit(780, 0, 800, 44, 532, 20, 0);
        QCOMPARE(fit.scroll_height, 120.0);
    }

    void drag_thresholds() {
        // The guard measures the straight distance in any direction, and 12 itself is already
        // outside.
        QVERIFY(within_drag_guard({0, 0}, {0, 11}));
        QVERIFY(within_drag_guard({0, 0}, {8, 8})); // 11.3
        QVERIFY(!within_drag_guard({0, 0}, {0, 12}));
        QVERIFY(!within_drag_guard({0, 0}, {-9, -8.5})); // 12.4
        QCOMPARE(decide_axis({0, 10}), DragAxis::Undecided);
        QCOMPARE(decide_axis({7, 7}), DragAxis::Undecided);
        QCOMPARE(decide_axis({0, 11}), DragAxis::Vertical);
        QCOMPARE(decide_axis({11, 0}), DragAxis::Horizontal);
        // Neither part exceeds 10 here, yet the axis is decided: the length of the move counts
        // (11.3), not its larger part. {7, 7} is only 9.9 long and stays open.
        QCOMPARE(decide_axis({8, 8}), DragAxis::Vertical); // a tie is no horizontal drag
        QCOMPARE(decide_axis({-9, 8}), DragAxis::Horizontal);
    }

    void slider_drag_arithmetic() {
        // Half the width moves half the range.
        QCOMPARE(slider_drag_value(0, 100, 200, 0, 100, 1), 50.0);
        // A drag to the left subtracts: 40 + (-50 / 200) * 100 = 15.
        QCOMPARE(slider_drag_value(40, -50, 200, 0, 100, 1), 15.0);
        // Snapped to the step, clamped to the range.
        QCOMPARE(slider_drag_value(0, 33, 200, 0, 100, 5), 15.0); // 16.5 -> 15
        // 90 + 50 would be 140 and is held at the upper end; the next case would reach -40 and is
        // held at the lower.
        QCOMPARE(slider_drag_value(90, 100, 200, 0, 100, 1), 100.0);
        QCOMPARE(slider_drag_value(10, -100, 200, 0, 100, 1), 0.0);
        // No step: the exact value; a zero width counts as 1.
        QCOMPARE(slider_drag_value(0, 1, 200, 0, 1, 0), 0.005);
        QCOMPARE(slider_drag_value(0, 1, 0, 0, 10, 0), 10.0);
    }

    void fmt_exact_groups_digits() {
        // The negative rows check that the sign is not counted as a digit, which would put a dot
        // right after the minus. The smallest qint64 has no positive counterpart in 64 bits, so
        // simply negating it would overflow.
        const struct {
            qint64 value;
            const char* text;
        } cases[] = {{0, "0"},
                     {999, "999"},
                     {1000, "1.000"},
                     {1000000, "1.000.000"},
                     {-2500, "-2.500"},
                     {-1000000, "-1.000.000"},
                     {123456789, "123.456.789"},
                     {std::numeric_limits<qint64>::min(), "-9.223.372.036.854.775.808"}};
        for (const auto& c : cases)
            QCOMPARE(fmt_exact(c.value), QString::fromUtf8(c.text));
    }

    void yield_hours_texts() {
        // Values very close to a quarter hour snap to it: 0.999 and 1.005 read as 1, 3.745 as 3¾.
        // Those further off get one decimal and the plural, even when it rounds to a whole number:
        // 1.02 becomes "1,0 Stunden". Zero and negative hours give an empty text.
        const struct {
            double hours;
            bool short_form;
            const char* text;
        } cases[] = {
            {0.5, false, "≈ ½ Stunde Förderung"},
            {1.0, false, "≈ 1 Stunde Förderung"},
            {1.5, false, "≈ 1½ Stunden Förderung"},
            {1.2, false, "≈ 1,2 Stunden Förderung"},
            {0.999, false, "≈ 1 Stunde Förderung"},
            {2.96, false, "≈ 3,0 Stunden Förderung"},
            {2.25, true, "≈ 2¼ Std."},
            {0.75, true, "≈ ¾ Std."},
            {1.005, false, "≈ 1 Stunde Förderung"},
            {1.02, false, "≈ 1,0 Stunden Förderung"},
            {3.745, false, "≈ 3¾ Stunden Förderung"},
            {0, false, ""},
            {-2, true, ""},
            {1e300, true, "≈ 9200000000000000000 Std."}, // held within 64 bits
        };
        for (const auto& c : cases)
            QCOMPARE(yield_hours_text(c.hours, c.short_form), QString::fromUtf8(c.text));
    }

    void score_points_and_trade_protection() {
        // The amounts are added before dividing: 1500 + 500 gives 2 points, while dividing each
        // alone would give 1 + 0. The remainder is dropped, text counts as 0, and a divisor of 0
        // or less gives 0.
        QCOMPARE(score_points(json(R"({"metal": 1500, "crystal": 500})"), 1000), qint64(2));
        QCOMPARE(score_points(json(R"({"metal": 1999})"), 1000), qint64(1));
        QCOMPARE(score_points(json(R"({"metal": "x", "deuterium": 3000})"), 1000), qint64(3));
        QCOMPARE(score_points(json(R"({"metal": 1500, "crystal": 500})"), 0), qint64(0));
        QCOMPARE(score_points(json(R"({"metal": 1500})"), -5), qint64(0));
        QCOMPARE(score_points(json(R"({"metal": 1e300})"), 1000), qint64(9200000000000000000));

        // From level 3 on each value is the sum of the two before it, e.g. 20000 + 30000 = 50000.
        // Levels below 0 count as level 0.
        const qint64 series[] = {0,      10000,  20000,  30000,  50000, 80000,
                                 130000, 210000, 340000, 550000, 890000};
        for (int level = 0; level <= 10; ++level)
            QCOMPARE(trade_protection(level), series[level]);
        QCOMPARE(trade_protection(-1), qint64(0));
    }

    void reward_line_order() {
        const auto name = [](const QString& key) {
            return key == "light_fighter" ? QString("Leichter Jäger") : key;
        };
        auto kinds = [](const QList<RewardPart>& parts) {
            QList<int> out;
            for (const auto& p : parts)
                out.append(p.kind);
            return out;
        };
        // The parts come in a fixed order, whatever the order of the keys: resources, percent,
        // ships, hours.
        QList<RewardPart> parts =
            reward_line_parts(json(R"({"hours": 2, "ships": {"light_fighter": 3}, "percent": 25})"), name);
        QCOMPARE(kinds(parts), (QList<int>{RewardPart::Percent, RewardPart::Ship, RewardPart::Hours}));
        QCOMPARE(parts[0].text, QString("25 % Zeit-Schub"));
        QCOMPARE(parts[1].text, QString::fromUtf8("3× Leichter Jäger"));
        QCOMPARE(parts[2].text, QString("2 h Wirkdauer"));

        // Fractions are cut off, not rounded: 7.8 gives 7 and 1.9 gives 1.
        parts = reward_line_parts(json(R"({"crystal": 5, "hours": 1.9, "percent": 7.8})"), name);
        QCOMPARE(kinds(parts), (QList<int>{RewardPart::Resources, RewardPart::Percent, RewardPart::Hours}));
        QCOMPARE(parts[1].text, QString("7 % Zeit-Schub"));
        QCOMPARE(parts[2].text, QString("1 h Wirkdauer"));

        parts = reward_line_parts(json(R"({"hours": 1e300, "percent": 1e19})"), name);
        QCOMPARE(parts[0].text, QString("9200000000000000000 % Zeit-Schub"));
        QCOMPARE(parts[1].text, QString("9200000000000000000 h Wirkdauer"));

        // Zero amounts, negative hours and values of the wrong type are skipped. When nothing is
        // left, the list still holds one dash entry, so a line has something to show.
        for (const char* empty : {"{}", R"({"metal": 0, "ships": [1], "percent": "x", "hours": -1})"}) {
            parts = reward_line_parts(json(empty), name);
            QCOMPARE(parts.size(), 1);
            QCOMPARE(parts[0].kind, RewardPart::Nothing);
            QCOMPARE(parts[0].text, QString::fromUtf8("—"));
        }
    }

    void unit_job_with_a_vanishing_unit_time_counts_all_units_done() {
        // A unit time near zero makes the units done beyond 64 bits: all of them are done.
        const QueueItem item = QueueItem::read(json(R"({"kind": "ship", "amount": 10, "unit_seconds": 1e-300,
            "started_at": "2024-05-01T12:00:00Z", "finish_at": "2024-05-01T12:10:00Z"})"));
        // The time is taken from the item's own start, so the result does not depend on the clock.
        // 150 s is a quarter of the ten-minute job, yet 150 / 1e-300 units exceeds any 64-bit
        // integer and has to be held to the amount of 10 before conversion.
        const double start = item.started_at;
        QCOMPARE(queue_tick(item, start + 150, "Jäger").title, QString("Jäger  10/10"));
    }

    void reward_flight_geometry() {
        // A window 400 wide: the flat crate is 248, centred, and flies to x = 296.
        FlatFlight flat = flat_flight({400, 800}, 0);
        QCOMPARE(flat.crate, 248.0);
        QCOMPARE(flat.centre, QPointF(200, 320));
        QCOMPARE(flat.end, QPointF(296, 18));
        QCOMPARE(flat.caption, QRectF(0, 320 + 124 + 16, 400, 30));
        flat = flat_flight({1200, 800}, 30);
        QCOMPARE(flat.crate, 280.0);
        QCOMPARE(flat.end, QPointF(1096, 48));

        // The stage takes the smaller of 0.7 of the width and 0.36 of the height, at most 320. For
        // 400x800 that is 280 against 288; for 2000x2000 even the smaller value, 720, is cut to
        // 320.
        StageFlight stage = stage_flight({400, 800}, 16);
        QCOMPARE(stage.stage, 280.0); // 0.7 x 400
        stage = stage_flight({1200, 700}, 16);
        QCOMPARE(stage.stage, 252.0); // 0.36 x 700
        QCOMPARE(stage.head, QRectF(0, 280 + 126 - 2, 1200, 20));
        QCOMPARE(stage.title, QRectF(16, 280 + 126 - 2 + 22, 1168, 30));
        QCOMPARE(stage_flight({2000, 2000}, 16).stage, 320.0);

        // From a 60 x 80 rectangle: an 80 x 80 flyer on the same centre.
        QCOMPARE(inventory_flyer(QRectF(100, 200, 60, 80)), QRectF(90, 200, 80, 80));
    }

    void stepper_and_dialog_offsets() {
        QList<int> steps;
        for (int n = 1; n <= 26; ++n)
            steps.append(stepper_step(n));
        // The list starts at index 0 but the repeats at 1, so index 10 holds the 11th repeat.
        QCOMPARE(steps.mid(0, 10), QList<int>(10, 1));
        QCOMPARE(steps.mid(10, 14), QList<int>(14, 5)); // repeats 11 to 24
        QCOMPARE(steps.mid(24), QList<int>(2, 10));     // from the 25th

        // Without a fixed width the dialog follows the sheet widths: 1000 gives (1000 - 620) / 2 =
        // 190, and 1400 gives (1400 - 820) / 2 = 290. On a narrow window the margin of 8 remains.
        QCOMPARE(fleet_dialog_side(400), 8.0);
        QCOMPARE(fleet_dialog_side(1000), 190.0);
        QCOMPARE(fleet_dialog_side(1400), 290.0);
        // A fixed width of 600: half the rest, never under 8.
        QCOMPARE(fleet_dialog_side(1400, 600), 400.0);
        // Half the rest would be only 5, so the minimum of 8 applies and the dialog becomes
        // narrower than the requested 600.
        QCOMPARE(fleet_dialog_side(610, 600), 8.0);
        QCOMPARE(emblem_radius(46), 12);
        QCOMPARE(emblem_radius(40), 11);
    }
};

ORBANEL_TEST_MAIN(TestUiPartsRules)
#include "test_ui_parts_rules.moc"
