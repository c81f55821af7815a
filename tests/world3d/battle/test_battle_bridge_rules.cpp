// The battle bridge's rules: viewport size under the pixel cap, title and names from a body,
// round label and pips, verdicts, loss lines, loot and debris gates, playback labels, and the
// unit tag texts and placement.
#include "battle_bridge_rules.h"
#include "battle_demo.h"
#include "render_size.h"
#include "ui_colors.h"

#include <QtTest>

using namespace battle_bridge;
using Battle::BattlePlan;
using Battle::GroupMarker;

namespace {
GroupMarker marker(int side, qint64 start, qint64 count, QPointF pos, double dist) {
    GroupMarker m;
    m.side = side;
    m.key = "light_fighter";
    m.start = start;
    m.count = count;
    m.pos = pos;
    m.visible = true;
    m.dist = dist;
    return m;
}
// The numbers are chosen to be worked out by hand. The scale of 2 halves marker positions, so
// (200, 400) lands at (100, 200), and 8 per character by 16 high makes "×12" 24 by 16.
TagFrame frame(double width, bool names) {
    TagFrame f;
    f.free = QRectF(4, 60, width - 8, 600);
    f.width = width;
    f.scale = 2.0;
    f.with_names = names;
    f.name = [](const QString&) { return QString("Jäger"); };
    f.measure = [](const QString& text) { return QSizeF(8.0 * text.size(), 16); };
    return f;
}
} // namespace

class TestBattleBridgeRules : public QObject {
    Q_OBJECT
private slots:
    void viewport_size_rule() {
        // At the full ratio of 3 this view would take 1170 by 2532, about 2.96 million pixels,
        // which is over the cap. The ratio drops for both sides alike to about 2.7002, which gives
        // 1053 and 2279, so the picture keeps its shape.
        const auto phone = render_size(QSizeF(390, 844), 3.0, MAX_PIXELS);
        QVERIFY(phone);
        QCOMPARE(phone->pixels, QSize(1053, 2279));
        QVERIFY(qAbs(phone->scale - 2.7002) < 1e-4);
        const auto small = render_size(QSizeF(400, 300), 1.0, MAX_PIXELS);
        QCOMPARE(small->pixels, QSize(400, 300));
        QCOMPARE(small->scale, 1.0);
        // A side this short yields no size, so a caller has to test the result before reading it.
        QVERIFY(!render_size(QSizeF(1.5, 300), 1.0, MAX_PIXELS));
    }

    void title_and_names_from_the_body() {
        const QJsonObject coords{{"galaxy", 1}, {"system", 3857}, {"position", 4}};
        // Coordinates appear when coords is an object, with 0 for a missing part, so a lone system
        // 7 reads 0:7:0. The wave is added from 2 on, and a value of the wrong type is passed
        // over.
        const struct {
            QJsonObject body;
            QString title;
        } rows[] = {
            {{}, "Kampf"},
            {{{"coords", coords}, {"report", QJsonObject{{"wave", 2}}}}, "Kampf · 1:3857:4 · 2. Welle"},
            {{{"coords", coords}, {"report", QJsonObject{{"wave", 1}}}}, "Kampf · 1:3857:4"},
            {{{"coords", QJsonObject{{"system", 7}}}}, "Kampf · 0:7:0"},
            {{{"coords", "1:2:3"}, {"report", 5}}, "Kampf"},
            // Reals are cut to whole numbers.
            {{{"coords", QJsonObject{{"galaxy", 1.0}, {"system", 3857.6}, {"position", 4.2}}},
              {"report", QJsonObject{{"wave", 2.5}}}},
             "Kampf · 1:3857:4 · 2. Welle"},
        };
        for (const auto& row : rows)
            QCOMPARE(title(row.body), row.title);
        QCOMPARE(side_names({}), (std::array<QString, 2>{"Angreifer", "Verteidiger"}));
        QCOMPARE(side_names({{"attacker", "Vega"}, {"defender", "Orion"}}),
                 (std::array<QString, 2>{"Vega", "Orion"}));
    }

    void round_labels_and_pips() {
        const QStringList six{"Anflug",      "Runde 1 / 6", "Runde 2 / 6", "Runde 3 / 6",
                              "Runde 4 / 6", "Runde 5 / 6", "Runde 6 / 6", "Ergebnis"};
        // Round 0 is the approach and one past the last round is the outcome, so six rounds give
        // eight labels.
        for (int r = 0; r <= 7; ++r)
            QCOMPARE(round_label(r, 6, false), six[r]);
        QCOMPARE(round_label(7, 6, true), QString("Kapitulation"));
        QCOMPARE(round_label(0, 0, false), QString("Anflug"));
        // With no rounds, 1 is already past the last one, and it gets its own text in place of the
        // usual result.
        QCOMPARE(round_label(1, 0, false), QString("Kein Kampf"));
        QCOMPARE(pip_state(2, 3), Pip::Done);
        QCOMPARE(pip_state(3, 3), Pip::Now);
        QCOMPARE(pip_state(4, 3), Pip::Ahead);
        // Round 7 lies past the last of six, so no pip is left as the current one.
        for (int pip = 1; pip <= 6; ++pip)
            QCOMPARE(pip_state(pip, 7), Pip::Done);
    }

    void verdicts() {
        // The surrender flag outranks the winner: the first row has an attacker win and still
        // reads as a surrender. An empty winner is shown like a draw.
        const struct {
            bool surrendered;
            QString winner;
            QString text;
            QColor color;
        } rows[] = {
            {true, "attacker", "Kampflose Kapitulation", UiColors::WARN},
            {false, "attacker", "Vega siegt", COL_ATT},
            {false, "defender", "Die Verteidigung hält stand", COL_DEF},
            {false, "draw", "Unentschieden: Der Angreifer zieht ab", UiColors::WARN},
            {false, "", "Unentschieden: Der Angreifer zieht ab", UiColors::WARN},
        };
        for (const auto& row : rows) {
            BattlePlan plan;
            plan.attacker = "Vega";
            plan.surrendered = row.surrendered;
            plan.winner = row.winner;
            const Line v = verdict(plan);
            QCOMPARE(v.text, row.text);
            QCOMPARE(v.color, row.color);
        }
    }

    void loss_lines_with_and_without_rounds() {
        // The last entry of left decides the loss: 12000 − 7000 is 5000. With the opening entry
        // alone it comes from the second argument, 50 − 20 = 30; the attacker's 1 there goes
        // unused because that side has rounds.
        BattlePlan plan;
        plan.sides[0].name = "Vega";
        plan.sides[0].start = 12000;
        plan.sides[0].left = {12000, 9000, 7000};
        plan.sides[1].name = "Orion";
        plan.sides[1].start = 50;
        plan.sides[1].left = {50}; // no rounds: the world's count stands
        const auto lines = loss_lines(plan, {1, 20});
        QCOMPARE(lines[0].text, QString("Vega: 5000 von 12.0k Einheiten verloren"));
        QCOMPARE(lines[0].color, COL_ATT);
        QCOMPARE(lines[1].text, QString("Orion: 30 von 50 Einheiten verloren"));
        QCOMPARE(lines[1].color, COL_DEF);
    }

    void loot_and_debris_gates() {
        QVERIFY(!has_loot({{"metal", 0}, {"crystal", 0}, {"deuterium", 0}}));
        QVERIFY(!has_loot({}));
        // One resource above zero is enough, and missing ones count as zero. Deuterium is loot but
        // not debris: 5 opens the first gate while 900 leaves the second shut.
        QVERIFY(has_loot({{"deuterium", 5}}));
        QVERIFY(!has_debris({{"deuterium", 900}}));
        QVERIFY(has_debris({{"crystal", 1}}));
        const BattlePlan sample = Battle::Plan::build(Battle::Demo::body("gross"));
        QVERIFY(has_loot(sample.loot) || has_debris(sample.debris));
    }

    void playback_labels() {
        int speed = 0;
        QStringList seen;
        for (int i = 0; i < 4; ++i, speed = next_speed(speed))
            seen << speed_label(speed);
        QCOMPARE(seen, (QStringList{"Tempo 1×", "Tempo 2×", "Tempo 4×", "Tempo 1×"}));
        QCOMPARE(pause_label(true), QString("Weiter"));
        QCOMPARE(pause_label(false), QString("Pause"));
        QCOMPARE(camera_label(false), QString("Freie Kamera"));
        QCOMPARE(camera_label(true), QString("Regie"));
        BattlePlan plan;
        plan.battle_end = 30;
        // Without a plan the time does not count and skipping stays on. With one it ends exactly
        // at battle_end, so 30 is already too late.
        QVERIFY(skip_enabled(nullptr, 99));
        QVERIFY(skip_enabled(&plan, 29.95)); // where a skip lands
        QVERIFY(!skip_enabled(&plan, 30));
        // The banner waits half a second after the battle's end, and the last argument holds it
        // back even when that time is long past.
        QVERIFY(!banner_due(plan, 30.4, false));
        QVERIFY(banner_due(plan, 30.5, false));
        QVERIFY(!banner_due(plan, 40, true));
        // At 1280 the margins leave 620 in the middle, (1280 − 620) / 2 = 330. At 390 that sum
        // would be negative, and the margin stays at 8.
        QCOMPARE(row_margin(390), 8.0);
        QCOMPARE(row_margin(1280), 330.0);
    }

    void unit_names() {
        // A lookup that hands the key back counts as having no name, and unit_name then falls back
        // to the built-in definition.
        const auto echo = [](const QString& key) { return key; };
        const auto named = [](const QString&) { return QString("Leichter Jäger"); };
        QCOMPARE(unit_name("light_fighter", named), QString("Leichter Jäger"));
        QCOMPARE(unit_name("light_fighter", echo), Battle::unit_def("light_fighter").name);
        QVERIFY(unit_name("light_fighter", echo) != "light_fighter");
    }

    void tags_count_and_names() {
        const std::vector<GroupMarker> ms{marker(0, 12, 12, {200, 400}, 5), marker(1, 1, 1, {600, 400}, 6)};
        const auto plain = place_tags(ms, frame(390, false));
        QCOMPARE(plain.size(), size_t(1)); // the single unit goes untagged
        QCOMPARE(plain[0].text, QString("×12"));
        // The anchor (100, 200) is the middle of the tag's width and the tag's bottom sits 4 above
        // it, so the rect starts at (88, 180).
        QCOMPARE(plain[0].rect, QRectF(100 - 12, 200 - 16 - 4, 24, 16));
        const auto named = place_tags(ms, frame(390, true));
        QCOMPARE(named.size(), size_t(2));
        QCOMPARE(named[0].text, QString("Jäger ×12"));
        QCOMPARE(named[1].text, QString("Jäger ×1"));
        QCOMPARE(named[1].side, 1);

        // In a frame of 2 lengths per unit the anchor, the gap and the edge keep their size in units.
        TagFrame wide = frame(780, false);
        wide.free = QRectF(8, 120, 764, 1200);
        wide.unit = 2;
        // Dividing by the scale and multiplying by the unit cancel out, so (200, 400) stays put.
        // The gap doubles from 4 to 8 and the tag starts at (188, 376).
        const auto doubled = place_tags({marker(0, 12, 12, {200, 400}, 5), marker(0, 12, 12, {2, 140}, 6)}, wide);
        QCOMPARE(doubled.size(), size_t(1)); // 24 units above the second lies above the free area
        QCOMPARE(doubled[0].rect, QRectF(200 - 12, 400 - 16 - 8, 24, 16));
        // The free area now reaches the left border, so an anchor at x = 2 is inside. Centred
        // there the tag would start at −10; it is pushed in to 4, which is 2 units.
        const auto edge = place_tags({marker(0, 12, 12, {2, 400}, 5)}, [&] {
            TagFrame f = wide;
            f.free = QRectF(0, 120, 780, 1200);
            return f;
        }());
        QCOMPARE(edge.size(), size_t(1));
        QCOMPARE(edge[0].rect.left(), 4.0);
    }

    void tags_skip_hidden_and_outside() {
        GroupMarker behind = marker(0, 5, 5, {200, 400}, 1);
        behind.visible = false;
        // The frame halves the positions. The second anchor lands at y = 80, and 24 above that is
        // 56, over the top at 60; the third lands at x = 2, left of the free area's 4.
        const std::vector<GroupMarker> ms{behind,
                                          marker(0, 5, 5, {200, 160}, 2), // anchor above the free area
                                          marker(0, 5, 5, {4, 400}, 3)};  // at the left edge
        QVERIFY(place_tags(ms, frame(390, false)).empty());
    }

    void tags_nearest_win() {
        std::vector<GroupMarker> ms;
        for (int i = 0; i < 50; ++i) // far ones first in the list; a grid with room for all
            ms.push_back(marker(0, 3, 3, {40.0 + 80 * (i % 10), 200.0 + 60 * (i / 10)}, 100.0 - i));
        // After halving, anchors are 40 apart across and 30 down while a tag is 16 by 16, so
        // nothing overlaps and the cap alone decides.
        const auto spots = place_tags(ms, frame(1000, false));
        QCOMPARE(int(spots.size()), TAGS);
        for (const TagSpot& s : spots)
            QVERIFY(s.marker >= 50 - TAGS); // the 44 nearest
        // Results come nearest first, and marker is the index in the input: the last one pushed
        // has the distance 51.
        QCOMPARE(spots.front().marker, 49);

        // The first two anchors end up 5 apart while their tags are 16 wide. Placement goes by
        // distance, not by list order.
        const std::vector<GroupMarker> overlap{marker(0, 3, 3, {200, 400}, 9), marker(1, 3, 3, {210, 400}, 2),
                                               marker(0, 3, 3, {400, 400}, 12)};
        const auto kept = place_tags(overlap, frame(390, false));
        QCOMPARE(kept.size(), size_t(2));
        QCOMPARE(kept[0].marker, 1); // the nearer one keeps its place
        QCOMPARE(kept[1].marker, 2); // the farther, overlapping one is left out, the next still placed
    }
};

QTEST_GUILESS_MAIN(TestBattleBridgeRules)
#include "test_battle_bridge_rules.moc"
