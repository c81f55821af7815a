/*
 * Checks the built-in demo battles first as raw JSON and then as built plans. The rows of a data
 * slot pair a canonical name with an alias and the expected facts; the slot they feed compares the
 * two bodies, balances losses against the start and looks at the message wrapped around the body.
 * The last slot turns three of the bodies into plans and reads the outcome from them, so it relies
 * on the same JSON layout that the earlier slot checks.
 */
#include "battle_demo.h"
#include "battle_plan.h"
#include "test_support.h"

#include <QJsonArray>

using namespace Battle;

class TestBattleDemo : public QObject {
    Q_OBJECT
private slots:
    void samples_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<QString>("winner");
        // JSON numbers are doubles, so the seed is compared as one; these whole values are held
        // exactly.
        QTest::addColumn<double>("seed");
        QTest::addColumn<QString>("attacker");
        QTest::addColumn<QString>("defender");
        QTest::addColumn<QString>("subject");
        QTest::newRow("klein") << "klein"
                               << "klein" << 4 << "attacker" << 48151623.0 << "Velmar"
                               << "Quinto42"
                               << QString::fromUtf8("Kampfbericht [1:5638:6] — Velmar gegen Quinto42");
        QTest::newRow("gross") << "gross" << QString::fromUtf8("groß") << 6 << "attacker" << 918273645.0
                               << "Velmar"
                               << "Solvena"
                               << QString::fromUtf8("Kampfbericht [1:3857:4] — Velmar gegen Solvena");
        QTest::newRow("big") << "gross"
                             << "big" << 6 << "attacker" << 918273645.0 << "Velmar"
                             << "Solvena"
                             << QString::fromUtf8("Kampfbericht [1:3857:4] — Velmar gegen Solvena");
        QTest::newRow("bollwerk") << "bollwerk"
                                  << "bollwerk" << 3 << "defender" << 20261118.0 << "Brandolin"
                                  << "Solvena"
                                  << QString::fromUtf8("Kampfbericht [1:4412:9] — Brandolin gegen Solvena");
        QTest::newRow("patt") << "patt"
                              << "draw" << 6 << "draw" << 777001.0 << "Solvena"
                              << "Ysolt"
                              << QString::fromUtf8("Kampfbericht [1:5712:3] — Solvena gegen Ysolt");
        // A surrender has no rounds and still a winner.
        QTest::newRow("kapitulation")
            << "kapitulation"
            << "surrender" << 0 << "attacker" << 424242.0 << "Solvena"
            << "Marek" << QString::fromUtf8("Kampfbericht [1:5639:5] — Solvena gegen Marek");
        // An unknown name must fall back to klein, so the expected values repeat that row.
        QTest::newRow("unknown") << "klein"
                                 << "nebel" << 4 << "attacker" << 48151623.0 << "Velmar"
                                 << "Quinto42"
                                 << QString::fromUtf8("Kampfbericht [1:5638:6] — Velmar gegen Quinto42");
    }
    void samples() {
        QFETCH(QString, name);
        QFETCH(QString, alias);
        QFETCH(int, rounds);
        QFETCH(QString, winner);
        QFETCH(double, seed);
        QFETCH(QString, attacker);
        QFETCH(QString, defender);
        QFETCH(QString, subject);
        const QJsonObject body = Demo::body(alias);
        // The alias must yield the very same body as the canonical name; the checks below then
        // hold for both.
        QCOMPARE(body, Demo::body(name));
        QCOMPARE(body["attacker"].toString(), attacker);
        QCOMPARE(body["defender"].toString(), defender);
        const QJsonObject report = body["report"].toObject();
        QCOMPARE(report["rounds"].toArray().size(), rounds);
        QCOMPARE(report["winner"].toString(), winner);
        QCOMPARE(report["seed"].toDouble(), seed);
        QCOMPARE(report["wave"].toDouble(), 1.0);
        QCOMPARE(report["surrendered"].toBool(), name == "kapitulation");
        // Remain plus losses is the start for every key of both sides and categories.
        for (const char* side : {"attacker", "defender"}) {
            const QString p(side);
            const QJsonObject start = report[p + "_start"].toObject();
            const QJsonObject remain = report[p + "_remain"].toObject();
            const QJsonObject losses = report[p + "_losses"].toObject();
            for (const char* category : {"ships", "defenses"}) {
                const QJsonValue s = start[category];
                // An attacker brings no defences, and the key must be there with a null: a missing
                // key reads as undefined, for which isNull is false.
                if (p == "attacker" && QString(category) == "defenses") {
                    QVERIFY(s.isNull() && remain[category].isNull() && losses[category].isNull());
                    continue;
                }
                QVERIFY(s.isObject());
                const QJsonObject st = s.toObject(), re = remain[category].toObject(),
                                  lo = losses[category].toObject();
                for (const QString& key : st.keys()) {
                    // A missing key reads as 0, so a kind that was wiped out adds up through its
                    // losses alone.
                    QCOMPARE(re[key].toDouble() + lo[key].toDouble(), st[key].toDouble());
                    // A kind with nothing left is dropped from the remains, not kept with a 0.
                    QVERIFY(!re.contains(key) || re[key].toDouble() > 0);
                }
                // The loop above walks the starting kinds only, so this catches a kind that turns
                // up just in the remains or losses.
                for (const QString& key : re.keys() + lo.keys())
                    QVERIFY(st.contains(key));
            }
        }
        const QJsonObject message = Demo::message(alias, 3);
        QCOMPARE(message["id"].toInt(), 3);
        QCOMPARE(message["type"].toString(), QString("combat"));
        // The default of true makes a missing flag fail.
        QCOMPARE(message["read"].toBool(true), false);
        QCOMPARE(message["created_at"].toString(), QString("2026-11-18T03:12:00Z"));
        QCOMPARE(message["subject"].toString(), subject);
        QCOMPARE(message["body"].toObject(), body);
    }

    void samples_play_as_described() {
        const BattlePlan bulwark = Plan::build(Demo::body("bollwerk"));
        QVERIFY(bulwark.sides[DEF].start > 0);
        for (const Group& g : bulwark.sides[DEF].groups)
            QCOMPARE(g.category, QString("defenses"));
        // The battle lasts three rounds, and each attacking model has to fall in one of them.
        for (const PlanUnit& u : bulwark.units)
            if (u.side == ATT) QVERIFY(u.death_round >= 1 && u.death_round <= 3);
        QCOMPARE(bulwark.sides[ATT].left.back(), qint64(0));

        const BattlePlan draw = Plan::build(Demo::body("patt"));
        QCOMPARE(draw.winner, QString("draw"));
        // Both sides end with units left, 50 against 48, so this draw is not a mutual wipe-out.
        QCOMPARE(draw.sides[ATT].left.back(), qint64(50));
        QCOMPARE(draw.sides[DEF].left.back(), qint64(48));

        const BattlePlan big = Plan::build(Demo::body("gross"));
        QVERIFY(big.sides[ATT].start > 1000);
        QCOMPARE(big.sides[DEF].start, qint64(869));

        const QJsonObject small = Demo::body("klein")["report"].toObject();
        QCOMPARE(small["repaired_defense"].toObject()["rocket_launcher"].toDouble(), 9.0);
        QCOMPARE(small["loot"].toObject()["metal"].toDouble(), 48200.0);
        QCOMPARE(small["debris"].toObject()["deuterium"].toDouble(), 0.0);
        // The defending ships are all gone; toObject also turns a null into an empty object, so
        // either form passes.
        QCOMPARE(small["defender_remain"].toObject()["ships"].toObject().size(), 0);
    }
};

ORBANEL_TEST_MAIN(TestBattleDemo)
#include "test_battle_demo.moc"
