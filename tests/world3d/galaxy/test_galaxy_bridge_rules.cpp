// The galaxy bridge's rules: the render size under the pixel cap, the follow glide, tag texts and
// colours, the overlap rule and the placement order, and tap detection.
#include "galaxy_bridge_rules.h"
#include "ui_colors.h"

#include <QtTest>

using namespace galaxy_bridge;

// Calls the bridge's rules directly with plain numbers and JSON objects, so no window, world or
// server is needed and the guiless main is enough. The tag tests are table driven: each _data slot
// fills rows that the slot of the same name fetches. The expected values fix exact edges, so a
// changed limit, colour or order shows up as a failing row.
class TestGalaxyBridgeRules : public QObject {
    Q_OBJECT
private slots:
    void render_size_under_the_cap() {
        const auto big = render_size(QSizeF(2000, 1500), 1.0);
        QVERIFY(big);
        // 3,000,000 pixels are too many; a scale of sqrt(0.8), about 0.8944, brings them to
        // 2,400,000. The sides 1788.85 and 1341.64 are cut, not rounded, which keeps the product
        // under the cap.
        QCOMPARE(big->pixels, QSize(1788, 1341));
        QVERIFY(qAbs(big->scale - std::sqrt(0.8)) < 1e-9);
        const auto whole = render_size(QSizeF(500, 1000), 2.0); // 1000 x 2000 physical pixels
        QCOMPARE(whole->pixels, QSize(1000, 2000));
        // Two million pixels stay below the cap, so the device ratio is used unchanged.
        QCOMPARE(whole->scale, 2.0);
        // Tiny but usable areas are raised to 16 pixels a side.
        QCOMPARE(render_size(QSizeF(4, 3), 1.0)->pixels, QSize(16, 16));
        // A side under 2 units gives no size at all, however long the other one is; callers must
        // handle the empty result.
        QVERIFY(!render_size(QSizeF(1.5, 400), 1.0));
        QVERIFY(!render_size(QSizeF(400, 1.9), 1.0));
    }

    void follow_glides_then_snaps() {
        const QRectF wanted(0, 0, 300, 500), start(0, 0, 400, 800);
        // k is the share of the gap closed in one frame, here about 0.208: the width goes from 400
        // to about 379.2 and the height from 800 to about 737.6. The exponential makes the glide
        // independent of the frame rate.
        const double dt = 1.0 / 60, k = 1 - std::exp(-14 * dt);
        const QRectF once = follow_step(start, wanted, dt);
        QVERIFY(qAbs(once.width() - (400 - 100 * k)) < 1e-9);
        QVERIFY(qAbs(once.height() - (800 - 300 * k)) < 1e-9);
        QRectF now = start;
        int frames = 0;
        // The frame limit turns a glide that never arrives into a failed check instead of an
        // endless loop.
        while (now != wanted && frames < 1000) {
            const QRectF next = follow_step(now, wanted, dt);
            // The height starts with the largest gap, 300, so it is the last to come close; at
            // this rate it needs 28 steps to get within 0.5.
            if (next == wanted) QVERIFY(qAbs(now.height() - wanted.height()) <= 0.5); // snaps only when close
            now = next;
            ++frames;
        }
        QCOMPARE(now, wanted); // exact, not only close
        QVERIFY(frames > 10 && frames < 100);
        // Gaps of 0.4 in x and 0.5 in width both snap in a single step, so 0.5 itself still counts
        // as close.
        QCOMPARE(follow_step(QRectF(0.4, 0, 300.5, 500), wanted, dt), wanted);
    }

    // Rows with two flags show which one wins: own before alien, alien before federation, settled
    // before debris. Only alien and federation put a word before the coordinates.
    void system_tag_texts_and_colours_data() {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::newRow("empty") << QJsonObject{} << "1:42" << UiColors::TEXT_DIM;
        QTest::newRow("own alien") << QJsonObject{{"own", true}, {"alien", true}} << "1:42" << COL_OWN;
        // The flag arrives here as the number 1, which must count as true like a JSON true.
        QTest::newRow("alien") << QJsonObject{{"alien", 1}, {"federation", true}} << "Xarr 1:42" << COL_ALIEN;
        QTest::newRow("federation") << QJsonObject{{"federation", true}, {"planets", 3}} << "Föderation 1:42"
                                    << COL_FED;
        QTest::newRow("settled") << QJsonObject{{"planets", 2}, {"debris", true}} << "1:42" << COL_SETTLED;
        QTest::newRow("debris") << QJsonObject{{"debris", true}} << "1:42" << COL_DEBRIS;
    }
    void system_tag_texts_and_colours() {
        QFETCH(QJsonObject, entry);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        const TextTag tag = system_tag(entry, "1:42");
        QCOMPARE(tag.text, text);
        QCOMPARE(tag.color, color);
    }

    // All rows use position 4. The selected column holds a position too, so 4 means this planet
    // and 0 means none.
    void planet_tag_texts_data() {
        QTest::addColumn<QJsonObject>("slot");
        QTest::addColumn<bool>("revealed");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("owner"); // empty: owner line hidden
        QTest::addColumn<QColor>("owner_color");
        QTest::addColumn<int>("prio");
        const QJsonObject settled{{"planet_id", 9}, {"planet_name", "Kora"}, {"owner", "Tam"}};
        // Takes the object by value, so the shared settled slot stays unchanged for the following
        // rows.
        const auto with = [](QJsonObject o, const char* k, QJsonValue v) {
            o.insert(k, v);
            return o;
        };
        // Fog wins over the data: the slot has a name and an owner, yet neither may show.
        QTest::newRow("fogged") << settled << false << 0 << "4 · ?"
                                << "" << UiColors::TEXT_DIM << 0;
        QTest::newRow("free") << QJsonObject{} << true << 0 << "4"
                              << "" << UiColors::TEXT_DIM << 0;
        // Debris without a planet takes the owner line and lifts the priority from 0 to 1.
        QTest::newRow("free debris") << QJsonObject{{"debris_metal", 10}, {"owner", ""}} << true << 0 << "4"
                                     << "Trümmerfeld" << COL_DEBRIS << 1;
        QTest::newRow("settled") << settled << true << 0 << "4 · Kora"
                                 << "Tam" << UiColors::TEXT_DIM << 2;
        // Crystal alone is enough, and a fractional amount counts. The line turns to the debris
        // colour while the priority stays that of a settled planet.
        QTest::newRow("settled debris") << with(settled, "debris_crystal", 5.5) << true << 0 << "4 · Kora"
                                        << "Tam · Trümmer" << COL_DEBRIS << 2;
        QTest::newRow("own") << with(settled, "is_self", true) << true << 0 << "4 · Kora"
                             << "Tam (du)" << UiColors::TEXT_DIM << 3;
        QTest::newRow("own selected") << with(settled, "is_self", true) << true << 4 << "4 · Kora"
                                      << "Tam (du)" << UiColors::TEXT_DIM << 4;
        // The faction text replaces the owner "Tam", and a missing level reads as 1.
        QTest::newRow("alien default level") << with(settled, "is_alien", true) << true << 0 << "4 · Kora"
                                             << "Xarr · Stufe 1" << UiColors::TEXT_DIM << 2;
        QTest::newRow("alien level") << with(with(settled, "is_alien", true), "alien_level", 3) << true << 0
                                     << "4 · Kora"
                                     << "Xarr · Stufe 3" << UiColors::TEXT_DIM << 2;
        // The level must survive beyond 32 bits and print as plain digits, without an exponent.
        QTest::newRow("alien level beyond an int")
            << with(with(settled, "is_alien", true), "alien_level", 1e12) << true << 0 << "4 · Kora"
            << "Xarr · Stufe 1000000000000" << UiColors::TEXT_DIM << 2;
        QTest::newRow("federation") << with(settled, "is_federation", true) << true << 0 << "4 · Kora"
                                    << "Föderation" << UiColors::TEXT_DIM << 2;
        QTest::newRow("inactive") << with(settled, "inactive", true) << true << 0 << "4 · Kora"
                                  << "Tam · inaktiv" << UiColors::WARN << 2;
        QTest::newRow("no name") << QJsonObject{{"planet_id", 2}, {"owner", "Tam"}} << true << 0
                                 << "4 · Planet"
                                 << "Tam" << UiColors::TEXT_DIM << 2;
        // The name passes through untouched, neither stripped nor escaped, so whatever shows the
        // tag has to treat it as plain text.
        QTest::newRow("markup") << with(settled, "planet_name", "<b>X</b>") << true << 0 << "4 · <b>X</b>"
                                << "Tam" << UiColors::TEXT_DIM << 2;
        // Selection gives priority 4 even to an empty slot, so its tag is placed among the first.
        QTest::newRow("free selected") << QJsonObject{} << true << 4 << "4"
                                       << "" << UiColors::TEXT_DIM << 4;
    }
    void planet_tag_texts() {
        QFETCH(QJsonObject, slot);
        QFETCH(bool, revealed);
        QFETCH(int, selected);
        QFETCH(QString, name);
        QFETCH(QString, owner);
        QFETCH(QColor, owner_color);
        QFETCH(int, prio);
        const PlanetTag tag = planet_tag(4, slot, revealed, selected);
        QCOMPARE(tag.name, name);
        QCOMPARE(tag.owner_shown, !owner.isEmpty());
        // With a hidden owner line its text and colour carry no meaning and are not compared.
        if (tag.owner_shown) {
            QCOMPARE(tag.owner, owner);
            QCOMPARE(tag.owner_color, owner_color);
        }
        QCOMPARE(tag.prio, prio);
        // Selection beats ownership: an own planet that is selected has priority 4 and the accent
        // border, not the own colour.
        QCOMPARE(tag.border, selected == 4 ? UiColors::ACCENT : prio == 3 ? COL_OWN : UiColors::BORDER);
    }

    void planet_name_colours() {
        const QJsonObject s{{"planet_id", 1}};
        // Sets one flag on a copy of the settled slot, so each colour is tested by itself.
        const auto colour = [&](const char* key) {
            QJsonObject o = s;
            o.insert(key, true);
            return planet_tag(1, o, true, 0).name_color;
        };
        QCOMPARE(planet_tag(1, s, true, 0).name_color, UiColors::TEXT);
        QCOMPARE(colour("is_self"), COL_OWN);
        QCOMPARE(colour("is_alien"), COL_ALIEN);
        QCOMPARE(colour("is_federation"), COL_FED);
        QCOMPARE(planet_tag(1, s, false, 0).name_color, UiColors::TEXT_DIM);
    }

    void overlap_rule() {
        // The margin of 1 is added on each side both to stored and to new rectangles, so two tags
        // need a gap of 2. Touching edges do not count as overlap.
        Placement taken(1.0);
        QVERIFY(taken.place(QRectF(0, 0, 10, 10)));   // stored as (-1,-1)..(11,11)
        QVERIFY(!taken.place(QRectF(11, 0, 10, 10))); // 1 unit gap: the grown rectangles overlap
        QVERIFY(taken.place(QRectF(12, 0, 10, 10)));  // 2 units: they touch
        QVERIFY(!taken.place(QRectF(5, 5, 2, 2)));    // inside
        QVERIFY(taken.place(QRectF(0, 12, 22, 4)));   // below, touching
        Placement focus(1.0);
        // take() reserves the area as it is, so only the newcomer's margin counts: a tag at 11
        // grows to 10 and touches, one at 9.5 grows to 8.5 and overlaps.
        focus.take(QRectF(0, 0, 10, 10)); // not grown
        QVERIFY(focus.place(QRectF(11, 0, 5, 5)));
        QVERIFY(!focus.place(QRectF(9.5, 0, 5, 5)));
    }

    // The result lists indices into the input, not priorities: index 2 holds the 4 and comes
    // first, while 1 and 4 both hold a 2 and stay in that order.
    void placement_order_by_priority() {
        // selected 4, own 3, others 2, debris 1, the rest 0; equal ones keep pool order
        const std::vector<int> order = placement_order({0, 2, 4, 1, 2, 3, 0});
        QCOMPARE(order, (std::vector<int>{2, 5, 1, 4, 3, 0, 6}));
    }

    void clamping_and_screen() {
        // The point is the middle of the tag's upper edge: 50 - 40 / 2 = 30. The next two cases
        // hit the margins, 2 on the left and 200 - 2 - 40 = 158 on the right.
        QCOMPARE(clamp_below(QPointF(50, 30), QSizeF(40, 10), 200, 2), QPointF(30, 30));
        QCOMPARE(clamp_below(QPointF(1, 30), QSizeF(40, 10), 200, 2), QPointF(2, 30));
        QCOMPARE(clamp_below(QPointF(199, 30), QSizeF(40, 10), 200, 2), QPointF(158, 30));
        // The right limit would be 200 - 2 - 300 = -102; the left margin wins, so the start of the
        // text stays visible.
        QCOMPARE(clamp_below(QPointF(10, 0), QSizeF(300, 10), 200, 2),
                 QPointF(2, 0)); // wider than the bridge
        const QSizeF area(100, 50);
        // With a factor of 1 a point may lie up to 30 units outside in x and 10 in y, the limits
        // themselves excluded. The factor widens this: at 2, x = -50 is still accepted.
        QVERIFY(on_screen(QPointF(-29, 59), area, 1));
        QVERIFY(!on_screen(QPointF(-30, 10), area, 1));
        QVERIFY(!on_screen(QPointF(10, 60), area, 1));
        QVERIFY(on_screen(QPointF(-50, 10), area, 2));
        QCOMPARE(label_gap(10), 14.0);
        // The gap is 7 + 70 / distance, with the distance taken as at least 4: 10 gives 14, and 1
        // gives 24.5 instead of 77.
        QCOMPARE(label_gap(1), 7 + 70 / 4.0);
    }

    void taps() {
        TapTracker taps(12);
        taps.press(0, QPointF(10, 10));
        taps.move(QPointF(18, 10));
        // 11.9 units from the press is still under the limit of 12.
        QVERIFY(taps.release(0, QPointF(21.9, 10)));

        taps.press(0, QPointF(10, 10));
        taps.move(QPointF(22, 10)); // 12 units away
        // The tap is lost once the finger has strayed, even though it is released where it began.
        QVERIFY(!taps.release(0, QPointF(10, 10)));

        taps.press(0, QPointF(10, 10));
        // The release point is checked by itself, so a jump without a move in between is no tap
        // either.
        QVERIFY(!taps.release(0, QPointF(22, 10)));

        taps.press(0, QPointF(10, 10));
        taps.press(1, QPointF(50, 10)); // a second finger
        QVERIFY(!taps.release(1, QPointF(50, 10)));
        QVERIFY(!taps.release(0, QPointF(10, 10)));

        taps.press(0, QPointF(10, 10));
        taps.press(1, QPointF(50, 10));
        // Lifting the first finger must not promote the second to a tap.
        taps.release(0, QPointF(10, 10));
        QVERIFY(!taps.candidate()); // finger 1 began while finger 0 was down
        QVERIFY(!taps.release(1, QPointF(50, 10)));
        // With all fingers up the tracker starts afresh, whatever id the next finger has.
        taps.press(2, QPointF(5, 5));
        QVERIFY(taps.release(2, QPointF(5, 5)));
    }
};

QTEST_GUILESS_MAIN(TestGalaxyBridgeRules)
#include "test_galaxy_bridge_rules.moc"
