// The fleets console's rules: mission labels, unit power and tech factor, the grouping of stationed
// units, the countdowns of own and incoming fleets, the intel of an incoming fleet and the hold.
#include "fleet_console_rules.h"
#include "test_support.h"
#include "ui_format.h"

#include <QDateTime>
#include <QTimeZone>

using namespace fleet_console_rules;

namespace {
// Passed to the functions as the present moment, so no result depends on the machine's clock.
const double NOW = 1'700'000'000;
QString iso(double unix_seconds) {
    return QDateTime::fromSecsSinceEpoch(qint64(unix_seconds), Qt::UTC).toString(Qt::ISODate);
}
} // namespace

class TestFleetConsoleRules : public QObject {
    Q_OBJECT
private slots:
    void mission_labels_differ_from_the_dialog_chips() {
        QCOMPARE(mission_label("recycle"), QString("Trümmerabbau"));
        QCOMPARE(mission_label("trade"), QString("Handelslieferung"));
        QCOMPARE(mission_label("colonise"), QString("Besiedlung"));
        QCOMPARE(mission_label("raid_base"), QString("Raidkolonie"));
        // A mission without a label of its own, the empty one included, comes back as its key.
        QCOMPARE(mission_label("wormhole"), QString("wormhole"));
        QCOMPARE(mission_label(""), QString(""));
    }

    // Shield and hull count half: (100 + 400) / 2 gives the 250 that joins the attack of 150. The
    // hull is a tenth of metal plus crystal, and the 900 deuterium stays out of it.
    void power_counts_hull_and_research() {
        QCOMPARE(unit_power({{"attack", 50}}), 50.0);
        // Hull 400 from a base of 3000 metal and 1000 crystal; shield 100: 150 + 250.
        QCOMPARE(unit_power({{"attack", 150}, {"shield", 100},
                             {"base", QJsonObject{{"metal", 3000}, {"crystal", 1000}, {"deuterium", 900}}}}),
                 400.0);
        // A base that is text instead of an object adds no hull, which leaves the bare attack.
        QCOMPARE(unit_power({{"attack", 1}, {"base", "free"}}), 1.0);
        QCOMPARE(tech_factor(0, 0, 0), 1.0);
        // The values fit one plus a thirtieth for each level: thirty levels in all give 2.0, and
        // three in a single field give 1.1.
        QCOMPARE(tech_factor(10, 10, 10), 2.0);
        QCOMPARE(tech_factor(3, 0, 0), 1.1);
    }

    void units_join_groups_by_the_first_rule_that_applies_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("attack");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("group");
        // The key decides before the values do: an attack of 500 does not make the probe a combat
        // unit, nor does 900 the small cargo below.
        QTest::newRow("probe with attack") << "espionage_probe" << 500 << 0 << int(Group::spezial);
        QTest::newRow("small cargo strong") << "small_cargo" << 900 << 0 << int(Group::fracht);
        QTest::newRow("big hold weak gun") << "heavy_cargo" << 5 << 5000 << int(Group::fracht);
        // 5000 is far over four times 300, yet the strong gun keeps the unit in combat; with an
        // attack of 5 the same hold makes a freighter.
        QTest::newRow("big hold strong gun") << "carrier" << 300 << 5000 << int(Group::kampf);
        // Sits right on the edge: 40 is exactly four times 10 and does not yet count as freight.
        QTest::newRow("hold at four times") << "x" << 10 << 40 << int(Group::kampf);
        QTest::newRow("nothing") << "shield_dome" << 0 << 0 << int(Group::spezial);
        QTest::newRow("fighter") << "light_fighter" << 50 << 50 << int(Group::kampf);
    }
    void units_join_groups_by_the_first_rule_that_applies() {
        QFETCH(QString, key);
        QFETCH(int, attack);
        QFETCH(int, capacity);
        QFETCH(int, group);
        QCOMPARE(int(group_of(key, {{"attack", attack}, {"capacity", capacity}})), group);
    }

    // 1e300 does not fit a 64-bit integer, and converting it would be undefined in C++, so attack
    // and hold have to be compared as doubles.
    void catalogue_values_beyond_64_bits_group_by_their_size() {
        const struct {
            double attack, capacity;
            Group group;
        } cases[] = {{1e300, 0, Group::kampf}, {5, 1e300, Group::fracht}};
        for (const auto& c : cases)
            QCOMPARE(group_of("x", {{"attack", c.attack}, {"capacity", c.capacity}}), c.group);
    }

    void headings_and_abilities() {
        QCOMPARE(group_heading(Group::spezial, true), QString("Schilde"));
        QCOMPARE(group_heading(Group::fracht, false), QString("Frachter"));
        QCOMPARE(ship_abilities("voyager").size(), 2);
        QVERIFY(ship_abilities("unknown").isEmpty());
    }

    void countdowns_switch_to_the_way_home_data() {
        QTest::addColumn<QJsonObject>("fleet");
        QTest::addColumn<QString>("text");
        // The offsets differ, so the text also tells which time was counted down: 65 s reads 1m
        // 05s and 125 s reads 2m 05s.
        const QString arrive = iso(NOW + 65), back = iso(NOW + 125);
        QTest::newRow("outbound") << QJsonObject{{"arrive_at", arrive}, {"return_at", back}} << "Ankunft in 1m 05s";
        // An arrival exactly at the present moment counts as arrived.
        QTest::newRow("arrived") << QJsonObject{{"arrive_at", iso(NOW)}, {"return_at", back}} << "Rückkehr in 2m 05s";
        // The state outranks the times: the arrival still lies 65 s ahead, yet the way home is
        // shown.
        QTest::newRow("returning")
            << QJsonObject{{"state", "returning"}, {"arrive_at", arrive}, {"return_at", back}} << "Rückkehr in 2m 05s";
        // A missing return time reads as over instead of failing.
        QTest::newRow("no times") << QJsonObject{} << "Rückkehr in fertig";
        QTest::newRow("malformed arrival") << QJsonObject{{"arrive_at", "soon"}, {"return_at", back}}
                                           << "Rückkehr in 2m 05s";
    }
    void countdowns_switch_to_the_way_home() {
        QFETCH(QJsonObject, fleet);
        QFETCH(QString, text);
        QCOMPARE(fleet_countdown(fleet, NOW), text);
    }

    void incoming_countdowns_by_mission() {
        QCOMPARE(incoming_countdown({{"mission", "spy"}, {"arrive_at", iso(NOW + 59)}}, NOW), QString("Aufklärung in 59s"));
        // Five seconds past arrival still gives "fertig", not a negative time.
        QCOMPARE(incoming_countdown({{"mission", "raid"}, {"arrive_at", iso(NOW - 5)}}, NOW), QString("Einschlag in fertig"));
    }

    void intel_of_incoming_fleets() {
        const QHash<QString, QJsonObject> defs{{"heavy_fighter", {{"attack", 150}}},
                                               {"cruiser", {{"attack", 400}}},
                                               {"espionage_probe", {{"attack", 0}}}};
        const QHash<QString, QString> names{
            {"heavy_fighter", "Schwerer Jäger"}, {"cruiser", "Kreuzer"}, {"espionage_probe", "Spionagesonde"}};
        auto def = [&](const QString& k) { return defs.value(k); };
        auto name = [&](const QString& k) { return names.value(k, k); };

        Intel unknown = incoming_intel({{"ships", QJsonObject{}}}, def, name);
        QCOMPARE(unknown.kind, Intel::unknown);
        QVERIFY(unknown.text.startsWith("Zusammensetzung unbekannt"));
        // Text in place of the object is treated like an empty list of ships.
        QCOMPARE(incoming_intel({{"ships", "many"}}, def, name).kind, Intel::unknown);

        Intel total = incoming_intel({{"ships", QJsonObject{{"total", 42}}}}, def, name);
        QCOMPARE(total.text, QString("Etwa 42 Schiffe · Zusammensetzung verborgen"));

        // The bomber with a count of 0 is left out of the text. The firepower is 30 × 150 + 5 ×
        // 400 = 4500 + 2000 = 6500.
        Intel known =
            incoming_intel({{"ships", QJsonObject{{"heavy_fighter", 30}, {"cruiser", 5}, {"bomber", 0}}}}, def, name);
        QCOMPARE(known.kind, Intel::known);
        QCOMPARE(known.text, QString("5× Kreuzer, 30× Schwerer Jäger"));
        QCOMPARE(known.firepower, 6500.0);

        Intel probe = incoming_intel({{"ships", QJsonObject{{"espionage_probe", 1}}}}, def, name);
        QCOMPARE(probe.text, QString("1× Spionagesonde"));
        QCOMPARE(probe.firepower, 0.0);
        // Attack values beyond 64 bits sum by their size.
        const auto huge = [](const QString&) { return QJsonObject{{"attack", 1e300}}; };
        QCOMPARE(incoming_intel({{"ships", QJsonObject{{"cruiser", 2}}}}, huge, name).firepower, 2e300);
    }

    void hold_fill() {
        QCOMPARE(capacity_fill(950, 1000).text, QString("950 / 1000 (95 %)"));
        // The warning covers 95 % and leaves out 94 %.
        QVERIFY(capacity_fill(950, 1000).warn);
        QVERIFY(!capacity_fill(940, 1000).warn);
        // A hold of size zero has to read 0 % without being divided by.
        QCOMPARE(capacity_fill(0, 0).text, QString("0 / 0 (0 %)"));
        // A hold near zero gives a share beyond an int: held at the largest, still a warning.
        const Fill over = capacity_fill(950, 1e-300);
        QVERIFY(over.text.endsWith("(2147483647 %)"));
        QVERIFY(over.warn);
    }
};

ORBANEL_TEST_MAIN(TestFleetConsoleRules)
#include "test_fleet_console_rules.moc"
