// The research, technology tree and shipyard rules without a window: the time formulas, the
// derived research values, the texts that depend on counts, the limits, signatures, stamps and
// the layout thresholds.
#include "json_read.h"
#include "research_rules.h"
#include "shipyard_rules.h"
#include "test_support.h"
#include "ui_format.h"

#include <QJsonArray>
#include <QTest>

using namespace research_rules;
using namespace shipyard_rules;

namespace {
// Serves as a cost and as a stock, so the affordability rows can compare two objects of the same
// shape.
QJsonObject triple(double m, double c, double d) {
    return {{"metal", m}, {"crystal", c}, {"deuterium", d}};
}

// The name is the key in capitals, so a test can tell whether a rule returned keys or names: key
// "b" comes back as "B". Without `needs` the node has an empty requirements list.
QJsonObject node(const QString& key, int tier, int have, bool unlocked, QJsonArray needs = {},
                 const QString& kind = "research") {
    return {{"key", key},   {"name", key.toUpper()}, {"kind", kind},     {"tier", tier},
            {"have", have}, {"unlocked", unlocked},  {"requires", needs}};
}

// Both times are fixed, which lets the signature test compare against a literal text. They are ISO
// strings, as in the queue objects the signature is built from.
QJsonObject job(int id, const QString& kind, const QString& key, int amount = 1) {
    return {{"id", id},
            {"kind", kind},
            {"item_key", key},
            {"amount", amount},
            {"started_at", "2030-01-01T00:00:00Z"},
            {"finish_at", "2030-01-01T01:00:00Z"}};
}
} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in `_data`
// fills the table for the slot named before that ending. The class has no fields, so no test
// depends on another having run.
class TestConsoleRules : public QObject {
    Q_OBJECT
private slots:
    // Each row must stream its values in the order of these columns and with exactly their types,
    // and the `QFETCH` names below must match the column names; otherwise the test aborts at run
    // time.
    void research_time_data() {
        QTest::addColumn<QJsonObject>("cost");
        QTest::addColumn<int>("lab");
        QTest::addColumn<int>("university");
        QTest::addColumn<double>("universe");
        QTest::addColumn<double>("fast");
        QTest::addColumn<double>("seconds");
        // The energy technology's fourth level: 6,400 crystal and 3,200 deuterium.
        const QJsonObject energy = triple(0, 6400, 3200);
        // The base row the next five are measured against: 4,608 seconds. Each of them changes one
        // input, so a wrong factor shows up in its own row.
        QTest::newRow("lab 4") << energy << 4 << 0 << 1.0 << 1.0 << 4608.0;
        QTest::newRow("university 1 halves") << energy << 4 << 1 << 1.0 << 1.0 << 2304.0;
        // 4,608 / 10 = 460.8. The result keeps its fraction, so the rule must not round to whole
        // seconds.
        QTest::newRow("university 5 is a tenth") << energy << 4 << 5 << 1.0 << 1.0 << 460.8;
        // Four more university levels change nothing against the row above, so the discount has
        // reached its end by level 5.
        QTest::newRow("university 9 stays a tenth") << energy << 4 << 9 << 1.0 << 1.0 << 460.8;
        QTest::newRow("fast research") << energy << 4 << 0 << 1.0 << 0.5 << 2304.0;
        QTest::newRow("universe speed 2") << energy << 4 << 0 << 2.0 << 1.0 << 2304.0;
        // Deuterium does not enter the time, and a time of nothing is raised to one second. The
        // lab level makes no difference here.
        QTest::newRow("deuterium alone costs no time") << triple(0, 0, 5000) << 1 << 0 << 1.0 << 1.0 << 1.0;
        // An empty object stands for a cost with no resources at all; the missing keys count as 0
        // and the one-second minimum applies, even with lab 0.
        QTest::newRow("zero cost") << QJsonObject{} << 0 << 0 << 1.0 << 1.0 << 1.0;
    }
    void research_time() {
        QFETCH(QJsonObject, cost);
        QFETCH(int, lab);
        QFETCH(int, university);
        QFETCH(double, universe);
        QFETCH(double, fast);
        QFETCH(double, seconds);
        // The braces take universe speed, lab, university, fast factor, which is not the order of
        // the columns. `QCOMPARE` compares doubles with a small relative tolerance, so 460.8 needs
        // no exact binary match.
        QCOMPARE(research_seconds(cost, {universe, lab, university, fast}), seconds);
    }
    void research_time_text() {
        // 4,608 s = 3,600 + 16 × 60 + 48. The research sheet's test expects the same text, so the
        // two change together.
        QCOMPARE(ui_format::fmt_duration(research_seconds(triple(0, 6400, 3200), {1, 4, 0, 1})),
                 QString("1h 16m 48s"));
    }

    // The facts are filled by hand, level and jobs apart, to show how running jobs shift the level
    // that would be ordered next.
    void next_level_running_and_maxed() {
        ResearchFacts f;
        f.level = 3;
        f.queue_slots = 2;
        QCOMPARE(next_level(f), 4);
        QVERIFY(!running(f));
        QCOMPARE(stamp(f), QString("3/0"));
        // A job is id, target level, start and finish. With jobs to 4 and 5 on top of level 3, the
        // next one to order is 6, not 4.
        f.jobs = {{11, 4, 0, 0}, {12, 5, 0, 0}};
        f.queue_count = 2;
        QCOMPARE(next_level(f), 6);
        QCOMPARE(running_job(f).id, qint64(12)); // the latest stands for the key
        // Two jobs counted against two slots: the queue is full as soon as the count reaches the
        // slots.
        QVERIFY(queue_full(f));
        QCOMPARE(stamp(f), QString("3/2"));
        // max_level 10 at level 9 with one job to 10: maxed while running.
        ResearchFacts top;
        // The job's target counts as reached: level 9 with a job to 10 is maxed, and without that
        // job level 9 is below 10 again.
        top.level = 9;
        top.max_level = 10;
        top.jobs = {{5, 10, 0, 0}};
        QVERIFY(maxed(top));
        top.jobs.clear();
        QVERIFY(!maxed(top));
        top.max_level = 0;
        top.level = 99;
        QVERIFY(!maxed(top)); // no highest level
    }

    // The limit is 54 characters without the ellipsis. A longer text is cut at its last space if
    // that lies far enough in, otherwise hard at 54.
    void shorten_cuts_at_a_word() {
        const QString sixty = QString(50, 'a') + " bbbbbbbbb"; // last space within 54 at 50
        QCOMPARE(sixty.size(), 60);
        QCOMPARE(shorten(sixty), QString(50, 'a') + "…");
        // Exactly 54 characters is still short enough and comes back without an ellipsis.
        QCOMPARE(shorten(QString(54, 'x')), QString(54, 'x'));
        // With no space to cut at, the text is cut inside the word; the result is 54 characters
        // and the ellipsis, 55 in all.
        QCOMPARE(shorten(QString(60, 'x')), QString(54, 'x') + "…");
        // A space at position 20 or before does not count.
        const QString early = QString(20, 'a') + " " + QString(40, 'b');
        QCOMPARE(shorten(early), early.left(54) + "…");
        const QString at21 = QString(21, 'a') + " " + QString(40, 'b');
        // One position further than the case above and the space is used, so 21 characters remain
        // instead of 54.
        QCOMPARE(shorten(at21), QString(21, 'a') + "…");
    }

    // Zero must give an empty text rather than a sentence about 0 items. From one to several, both
    // the noun and the verb change, so the sentence cannot be built by swapping the number alone.
    void counted_notes() {
        QCOMPARE(hidden_note(0), QString());
        QCOMPARE(hidden_note(1), QString("1 weitere Technologie wartet auf Freischaltung — den Weg dorthin "
                                         "zeigt der Reiter „Technik“."));
        QCOMPARE(hidden_note(3), QString("3 weitere Technologien warten auf Freischaltung — den Weg dorthin "
                                         "zeigt der Reiter „Technik“."));
        QCOMPARE(waiting_note(0), QString());
        QCOMPARE(waiting_note(1),
                 QString("1 weiterer Bauplan wartet auf Freischaltung — die Voraussetzungen zeigt "
                         "der Technikbaum im Labor."));
        QCOMPARE(waiting_note(3),
                 QString("3 weitere Baupläne warten auf Freischaltung — die Voraussetzungen zeigt "
                         "der Technikbaum im Labor."));
    }

    void grid_columns_and_split() {
        // `grid_columns` exists in both namespaces opened above, so a call without the prefix
        // would be ambiguous and not compile.
        QCOMPARE(research_rules::grid_columns(400), 2);
        QCOMPARE(research_rules::grid_columns(700), 2);
        QCOMPARE(research_rules::grid_columns(1000), 3);
        QCOMPARE(research_rules::grid_columns(5000), 3);
        QCOMPARE(tree_columns(200), 1);
        QCOMPARE(tree_columns(660), 2);
        QCOMPARE(tree_columns(5000), 3);
        // Widths on each side of a change are checked in pairs: 959 still gives three columns and
        // 960 gives four, so the bound itself belongs to the wider layout.
        QCOMPARE(shipyard_rules::grid_columns(479), 2);
        QCOMPARE(shipyard_rules::grid_columns(959), 3);
        QCOMPARE(shipyard_rules::grid_columns(960), 4);
        QCOMPARE(shipyard_rules::grid_columns(3000), 4);
        QVERIFY(!split_beside(819));
        // The bound is inclusive: at 820 the parts stand side by side, one pixel less and they do
        // not.
        QVERIFY(split_beside(820));
    }

    void countdown() {
        // Starts at 1000 and ends at 1100. At 999 it has not begun and waits; at 1040 the rest is
        // 1100 − 1040 = 60 seconds.
        const ResearchJob j{1, 2, 1000, 1100};
        QCOMPARE(countdown_text(j, 999), QString("wartet"));
        QCOMPARE(countdown_text(j, 1040), ui_format::fmt_duration(60));
    }

    // The rows share one cost, set in the test below, and vary only the yard's facts.
    void unit_time_data() {
        QTest::addColumn<int>("shipyard");
        QTest::addColumn<int>("nanite");
        QTest::addColumn<double>("universe");
        QTest::addColumn<double>("fast");
        QTest::addColumn<double>("seconds");
        QTest::newRow("yard 4") << 4 << 0 << 1.0 << 1.0 << 1152.0;
        QTest::newRow("fast ships") << 4 << 0 << 1.0 << 0.5 << 576.0;
        // Two effects multiply: one nanite level and doubled speed each halve the time, 1,152 / 4
        // = 288.
        QTest::newRow("nanite 1, speed 2") << 4 << 1 << 2.0 << 1.0 << 288.0;
    }
    void unit_time() {
        QFETCH(int, shipyard);
        QFETCH(int, nanite);
        QFETCH(double, universe);
        QFETCH(double, fast);
        QFETCH(double, seconds);
        QCOMPARE(unit_seconds(triple(3000, 1000, 500), {universe, shipyard, nanite, fast}), seconds);
    }
    void unit_time_texts() {
        // This cost has no deuterium while the table's test has 500, yet both give 1,152 s: 19 ×
        // 60 + 12. Five units take 5,760 s, which is 1h 36m.
        const double one = unit_seconds(triple(3000, 1000, 0), {1, 4, 0, 1});
        QCOMPARE(ui_format::fmt_duration(one), QString("19m 12s"));
        QCOMPARE(ui_format::fmt_duration(one * 5), QString("1h 36m 00s"));
        // As with research, a unit that costs only deuterium takes the minimum of one second.
        QCOMPARE(unit_seconds(triple(0, 0, 900), {1, 4, 0, 1}), 1.0);
    }

    // For each resource with a price, the stock is divided by it and rounded down; the smallest
    // result counts, up to a cap of 10,000.
    void affordable_data() {
        QTest::addColumn<QJsonObject>("cost");
        QTest::addColumn<QJsonObject>("stock");
        QTest::addColumn<int>("count");
        QTest::newRow("crystal limits") << triple(3000, 1000, 0) << triple(900000, 900000, 400000) << 300;
        // 1,000,000 / 10 would pay for 100,000 units, and the cap holds it at 10,000.
        QTest::newRow("capped") << triple(10, 0, 0) << triple(1000000, 0, 0) << 10000;
        // With nothing to pay there is no quotient to take, so the cap itself is the answer, even
        // with empty stocks.
        QTest::newRow("free") << QJsonObject{} << triple(0, 0, 0) << 10000;
        // One metal is missing for the first unit, so the answer is 0 although the crystal would
        // pay for five.
        QTest::newRow("short of one") << triple(3000, 1000, 0) << triple(2999, 5000, 0) << 0;
        // 175 / 50 = 3.5 is rounded down to 3. Deuterium adds no build time but does limit the
        // amount.
        QTest::newRow("deuterium counts") << triple(0, 0, 50) << triple(0, 0, 175) << 3;
    }
    void affordable() {
        QFETCH(QJsonObject, cost);
        QFETCH(QJsonObject, stock);
        QFETCH(int, count);
        QCOMPARE(affordable_amount(cost, stock["metal"].toDouble(), stock["crystal"].toDouble(),
                                   stock["deuterium"].toDouble()),
                 count);
    }

    void build_limit() {
        // The arguments are the affordable amount, the limit and the units that count against it.
        // A limit of 0 means none, so the 4 existing units do not matter.
        AmountRange r = amount_range(300, 0, 4);
        QVERIFY(!r.limited);
        QCOMPARE(r.slider_max, 300);
        r = amount_range(0, 0, 0);
        QCOMPARE(r.slider_max, 1); // at least 1
        r = amount_range(300, 1, 1);
        QVERIFY(r.limited && r.at_limit);
        QCOMPARE(limit_line(1, 1), QString("Baulimit: 1 je Planet — 1/1 gebaut"));
        r = amount_range(300, 5, 2);
        QVERIFY(r.limited && !r.at_limit);
        // Of 5 allowed, 2 are taken: 3 remain, and that is less than the 300 that could be paid
        // for.
        QCOMPARE(r.slider_max, 3);
        // The amount is held between 1 and the slider's maximum, so an order of zero cannot come
        // out.
        QCOMPARE(clamp_amount(7, 3), 3);
        QCOMPARE(clamp_amount(0, 3), 1);
    }

    void queue_signature_and_stamp() {
        // An empty queue has an empty signature, so it differs from any queue with a job in it.
        QCOMPARE(queue_signature({}), QString());
        const QList<QJsonObject> items = {job(4, "ship", "light_fighter", 5),
                                          job(9, "defense", "rocket_launcher")};
        QCOMPARE(queue_signature(items), QString("4|5|2030-01-01T00:00:00Z|2030-01-01T01:00:00Z;"
                                                 "9|1|2030-01-01T00:00:00Z|2030-01-01T01:00:00Z;"));
        // Missing fields read as 0 or empty text, and an object without fields still adds its own
        // entry.
        QCOMPARE(queue_signature({QJsonObject{}}), QString("0|0||;"));
        QList<QJsonObject> changed = items;
        // A moved finish time alone must change the signature, since id and amount stay the same.
        changed[0]["finish_at"] = "2030-01-01T02:00:00Z";
        QVERIFY(queue_signature(changed) != queue_signature(items));
        // Jobs are counted, not units: one order of five fighters gives 1.
        QCOMPARE(yard_stamp(items, "light_fighter"), QString("1"));
        QCOMPARE(yard_stamp(items + QList<QJsonObject>{job(10, "ship", "light_fighter")}, "light_fighter"),
                 QString("2"));
        QCOMPARE(yard_stamp(items, "cruiser"), QString("0"));
        // A research job of the same key is no yard job.
        QCOMPARE(yard_stamp({job(3, "research", "cruiser")}, "cruiser"), QString("0"));
    }

    void picture_paths_and_hull() {
        QCOMPARE(picture_path("ship", "cruiser"), QString("ships/ship_cruiser.png"));
        QCOMPARE(picture_path("defense", "emp"), QString("defense/def_emp.png"));
        // (3000 + 1005) / 10 = 400.5, cut to 400. The 900 deuterium stays out; with it the result
        // would be 490.
        QCOMPARE(hull(triple(3000, 1005, 900)), qint64(400));
    }

    void tree_fingerprint_and_tiers() {
        // The bare number among the nodes is there to be skipped: it must neither break the loop
        // nor leave an empty entry between the separators.
        const QJsonArray tree = {node("a", 0, 1, true), node("b", 1, 0, true), QJsonValue(5),
                                 node("c", 1, 0, false)};
        QCOMPARE(fingerprint({}, tree), QString("a:1:1|b:0:1|c:0:0"));
        // The filter goes in front of the nodes, so switching it changes the fingerprint even
        // where the same nodes remain.
        QCOMPARE(fingerprint("research", tree), QString("researcha:1:1|b:0:1|c:0:0"));
        QCOMPARE(fingerprint({}, {}), QString());
        QJsonArray costlier = tree;
        QJsonObject changed = costlier[0].toObject();
        changed["cost"] = triple(1, 2, 3);
        costlier[0] = changed;
        // Only key, count and unlocked state enter the fingerprint; a new cost alone leaves it as
        // it was, and the tree view then keeps its drawing.
        QCOMPARE(fingerprint({}, costlier), fingerprint({}, tree));

        const auto tiers = group_by_tier(tree, {});
        // The keys come out in ascending order, and within a tier the nodes keep their order from
        // the array.
        QCOMPARE(tiers.keys(), (QList<int>{0, 1}));
        QCOMPARE(tiers[1].size(), 2);
        QCOMPARE(tiers[1][0]["key"].toString(), QString("b"));
        // All nodes here are researches, so the filter for ships leaves no tier at all rather than
        // empty ones.
        QCOMPARE(group_by_tier(tree, "ship").size(), 0);
        const auto far = group_by_tier(QJsonArray{QJsonObject{{"key", "far"}, {"tier", 4294967296.0}}}, {});
        QCOMPARE(far.keys(), QList<int>{COUNT_MAX}); // 2^32 held, not wrapped onto tier 0
        // Tier 0 has its own wording, and the count of 4 does not appear in it.
        QCOMPARE(tier_header(0, 4), QString("Ebene 0  ·  sofort verfügbar"));
        QCOMPARE(tier_header(1, 2), QString("Ebene 1  ·  2 Einträge"));
        QCOMPARE(tier_header(2, 1), QString("Ebene 2  ·  1 Einträge"));
    }

    void tree_opens_badges_and_requirements() {
        const QJsonObject need_a{{"key", "a"}, {"name", "A"}, {"level", 5}, {"have", 2}, {"met", false}};
        // Two nodes need "a". The requirements that are no object or have an empty key must add
        // nothing to the map.
        const QJsonArray tree = {node("a", 0, 0, true), node("b", 1, 0, false, {need_a}),
                                 node("c", 1, 0, false, {need_a, QJsonValue("x"), QJsonObject{{"key", ""}}})};
        const auto opens = opens_map(tree);
        // The map turns requirements around: from the required key to the names of the nodes that
        // need it, in the order of the tree.
        QCOMPARE(opens.value("a"), (QStringList{"B", "C"}));
        QCOMPARE(opens.size(), 1);

        QCOMPARE(badge_text(node("s", 0, 1500, true, {}, "ship")),
                 QString("%1 Stück").arg(ui_format::fmt_number(1500)));
        QCOMPARE(badge_text(node("r", 0, 3, true)), QString("Stufe 3"));
        QCOMPARE(badge_text(node("r", 0, 0, true)), QString("baubereit"));
        QCOMPARE(badge_text(node("r", 0, 0, false)), QString("gesperrt"));
        // Owning something outranks the lock: with 3 levels held the tone is `held` although
        // `unlocked` is false.
        QVERIFY(badge_tone(node("r", 0, 3, false)) == BadgeTone::held);
        QVERIFY(badge_tone(node("r", 0, 0, true)) == BadgeTone::ready);
        QCOMPARE(cost_label("research"), QString("Nächste Stufe:"));
        QCOMPARE(cost_label("building"), QString("Nächste Stufe:"));
        QCOMPARE(cost_label("ship"), QString("Kosten:"));
        QJsonObject ship = node("s", 0, 0, true, {}, "defense");
        ship["points"] = 4;
        QCOMPARE(points_text(ship), QString("+4 Punkte je Einheit"));
        // Only the ending is compared, because this node carries no points.
        QCOMPARE(points_text(node("r", 0, 0, true)).endsWith("für die nächste Stufe"), true);

        QCOMPARE(requirement_mark(need_a), QString("✗"));
        // What the player has is named only while the requirement is unmet; once met, the bracket
        // goes.
        QCOMPARE(requirement_text(need_a), QString("A Stufe 5  (hast 2)"));
        QJsonObject met = need_a;
        met["met"] = true;
        QCOMPARE(requirement_mark(met), QString("✓"));
        QCOMPARE(requirement_text(met), QString("A Stufe 5"));
        QCOMPARE(kind_label("defense"), QString("Verteidigung"));
        // A kind without a label of its own is shown as it came.
        QCOMPARE(kind_label("moon"), QString("moon"));
    }
};

// A `Q_OBJECT` class defined in a .cpp file needs its generated moc code included below the class,
// or the link fails.
ORBANEL_TEST_MAIN(TestConsoleRules)
#include "test_console_rules.moc"
