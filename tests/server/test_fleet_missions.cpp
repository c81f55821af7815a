// Fleet orders of every mission on the local server's world: refusals, the combat outlook and
// the fight by its rule, the save flight's orbit time, cargo only where a mission carries it,
// terraforming's preview and result, and a colony founded by a colony ship.
#include "server_test_support.h"
#include "test_support.h"

#include <QDateTime>
#include <QJsonArray>

namespace {
// Brings the server's ISO times into milliseconds, the unit of s.now, so that they can be compared
// with the clock or assigned to it.
qint64 ms_of(const QJsonValue& iso) {
    return QDateTime::fromString(iso.toString(), Qt::ISODate).toMSecsSinceEpoch();
}
QJsonObject coords_of(const QJsonObject& planet) {
    return {{"galaxy", planet["galaxy"]}, {"system", planet["system"]}, {"position", planet["position"]}};
}
} // namespace

// Each slot starts its own TestServer, so accounts, fleets and the clock do not carry over from
// one slot to the next.
class TestFleetMissions : public QObject {
    Q_OBJECT
    QJsonObject order(int home, const QJsonObject& target, const QString& mission, const QJsonObject& ships,
                      const QJsonObject& extra = {}) {
        QJsonObject o{{"planet_id", home},
                      {"target", target},
                      {"mission", mission},
                      {"ships", ships},
                      {"speed_percent", 100}};
        // The extra keys are written last, so they add fields such as cargo and would also replace
        // a default: {"speed_percent", 50} would win over the 100 above.
        for (auto i = extra.begin(); i != extra.end(); ++i)
            o[i.key()] = i.value();
        return o;
    }

private slots:
    void recall_turns_a_fleet_once_and_reports_reach_the_mailbox_as_records() {
        TestServer s;
        const int a = s.world.account_of(s.sign_up("rufer"));
        const int home = s.grow_fleet_base(a, 1);
        QVERIFY(home);
        World& w = s.world;
        // Adds two fighters to the base, enough for both exploration flights whether or not the
        // recalled one is home again.
        QVERIFY(s.order_and_wait(w.shipyard(a, home, "ship", "light_fighter", 2)));
        const QJsonObject mine = w.overview(a, home).body["planet"].toObject();
        const QJsonObject empty{{"galaxy", mine["galaxy"]}, {"system", mine["system"]}, {"position", 15}};
        const QJsonObject one{{"light_fighter", 1}};

        const Reply first = w.fleet_order(a, order(home, empty, "explore", one), true);
        QCOMPARE(first.status, 200);
        const int id = first.body["fleet"]["id"].toInt();
        // Lets the fleet fly for two seconds, so the way back has a known upper limit.
        s.now += 2000;
        const Reply recalled = w.fleet_recall(a, id);
        QCOMPARE(recalled.status, 200);
        QCOMPARE(recalled.body["fleet"]["state"].toString(), QString("returning"));
        // Home again after the two seconds it flew out, never later than the way out.
        QVERIFY(ms_of(recalled.body["fleet"]["return_at"]) <= s.now + 2000);
        // The three refusals differ: a fleet that is already returning gives 400, an id that does
        // not exist gives 404, and another account's number gives the same 404 as an unknown id.
        QCOMPARE(w.fleet_recall(a, id).status, 400);
        QCOMPARE(w.fleet_recall(a, id + 1000).status, 404);
        QCOMPARE(w.fleet_recall(a + 1, id).status, 404);

        // A second flight is left to arrive, so the mailbox check can tell a completed flight from
        // the recalled one.
        const Reply second = w.fleet_order(a, order(home, empty, "explore", one), true);
        QCOMPARE(second.status, 200);
        // One second past the arrival, so that advance() finds it due.
        s.now = ms_of(second.body["fleet"]["arrive_at"]) + 1000;
        w.advance();
        const QJsonArray mail = w.messages(a, 50).body.toArray();
        QCOMPARE(mail.size(), 1); // the recalled flight reports nothing
        QCOMPARE(mail[0]["type"].toString(), QString("fleet"));
        // The body must be a JSON object with its own text field and not a string that contains
        // JSON.
        QVERIFY(mail[0]["body"].isObject());
        QVERIFY(!mail[0]["body"]["text"].toString().isEmpty());
        const int message = mail[0]["id"].toInt();
        QCOMPARE(w.message_delete(a, message).status, 200);
        // Deleting the same message again finds nothing and must not report success a second time.
        QCOMPARE(w.message_delete(a, message).status, 404);
        QCOMPARE(w.messages(a, 50).body.toArray().size(), 0);
    }

    void missions_are_checked_previewed_and_flown() {
        TestServer s;
        const int a = s.world.account_of(s.sign_up("angreifer"));
        const int b = s.world.account_of(s.sign_up("verteidiger"));
        const int home = s.grow_fleet_base(a, 2);
        const int theirs = s.grow_fleet_base(b, 1);
        QVERIFY(home && theirs);
        World& w = s.world;
        // Four rounds of two add 8 to the base's 2, which makes the 10 fighters that the figures
        // below rest on.
        for (int i = 0; i < 4; ++i) // two at a time, within the storage
            QVERIFY(s.order_and_wait(w.shipyard(a, home, "ship", "light_fighter", 2)));
        const QJsonObject mine = w.overview(a, home).body["planet"].toObject();
        const QJsonObject target = coords_of(w.overview(b, theirs).body["planet"].toObject());
        const QJsonObject empty{{"galaxy", mine["galaxy"]}, {"system", mine["system"]}, {"position", 15}};
        // All ten fighters. This set is used in orders that are refused or merely previewed, so
        // none of them leave home through it.
        const QJsonObject fighters{{"light_fighter", 10}};

        // Refusals.
        const struct {
            // The orders are complete apart from the one thing under test. Neither colonise row
            // carries a colony ship, yet the occupied target is answered with the occupied
            // position, so that check comes before the one for the ship.
            QJsonObject order;
            const char* error;
        } refused[] = {
            {order(home, coords_of(mine), "attack", fighters), "Eigene Planeten lassen sich nicht angreifen"},
            {order(home, empty, "colonise", fighters), "Ein Kolonieschiff muss mitfliegen"},
            {order(home, target, "colonise", fighters), "Diese Position ist schon besetzt"},
            {order(home, empty, "raid_base", fighters), "Eine Raidbasis braucht ein Mutterschiff"},
            {order(home, empty, "recycle", fighters), "Trümmerfelder lassen sich nur mit Recyclern bergen"},
            {order(home, target, "terraform", fighters), "Eine Voyager muss mitfliegen"},
            {order(home, empty, "conquer", fighters), "Unbekannter Auftrag"},
        };
        // The orders are sent with true, as real ones, and the error text must match exactly. A
        // different text means that another rule caught the order first.
        for (const auto& r : refused)
            QCOMPARE(w.fleet_order(a, r.order, true).body["error"].toString(), QString(r.error));

        // Terraforming previews without a voyager: the result and its cost, or why not.
        const QJsonObject terraform =
            w.fleet_order(a, order(home, target, "terraform", fighters), false).body["terraform"].toObject();
        // The same order was refused above when sent for real; as a preview it shows 163 fields
        // growing by 5 to 168.
        QCOMPARE(terraform["before"].toInt(), 163);
        QCOMPARE(terraform["after"].toInt(), 168);
        QCOMPARE(terraform["cost"]["metal"].toDouble(), 25000.0);
        // Without a planet at the target the preview carries the reason inside the terraform
        // object, in place of a result.
        QCOMPARE(w.fleet_order(a, order(home, empty, "terraform", fighters), false)
                     .body["terraform"]["error"]
                     .toString(),
                 QString("An diesem Ziel liegt kein Planet"));

        // The outlook weighs the fleet against the target's ships and defences.
        const QJsonObject outlook =
            w.fleet_order(a, order(home, target, "attack", fighters), false).body["outlook"].toObject();
        // Ten fighters make 600, so each counts for 60.
        QCOMPARE(outlook["power"].toDouble(), 600.0);
        // The fighter accounts for 60 of the 90, which leaves 30 for the two cargo ships, 15 each.
        QCOMPARE(outlook["needed"].toDouble(), 90.0); // a fighter and the two starting cargo ships
        QCOMPARE(outlook["ratio"].toDouble(), 600.0 / 90.0);
        QCOMPARE(w.fleet_order(a, order(home, empty, "attack", fighters), false)
                     .body["outlook"]["needed"]
                     .toDouble(),
                 0.0);

        // Cargo only flies with missions that carry it: a spy flight is charged fuel alone.
        const double deuterium = w.overview(a, home).body["planet"]["resources"]["deuterium"].toDouble();
        // The order asks for 40 deuterium as cargo on purpose, to show that a spy flight leaves it
        // behind.
        const QJsonObject spy = order(home, empty, "spy", QJsonObject{{"light_fighter", 1}},
                                      {{"cargo", QJsonObject{{"deuterium", 40}}}});
        // The fuel comes from a preview of the very same order, so the check below also proves
        // that the preview's figure is what the real flight costs.
        const double fuel = w.fleet_order(a, spy, false).body["fuel"].toDouble();
        const Reply spied = w.fleet_order(a, spy, true);
        QCOMPARE(spied.status, 200);
        QCOMPARE(spied.body["fleet"]["cargo"]["deuterium"].toDouble(), 0.0);
        // The clock is not moved between the two readings, so production cannot blur the
        // difference. Had the cargo been loaded, the stock would be 40 lower still.
        QCOMPARE(w.overview(a, home).body["planet"]["resources"]["deuterium"].toDouble(), deuterium - fuel);

        // A save flight holds its orbit time (at least 15 minutes) before it turns home.
        const Reply saved = w.fleet_order(
            a, order(home, empty, "save", QJsonObject{{"light_fighter", 1}}, {{"duration_seconds", 60}}),
            true);
        QCOMPARE(saved.status, 200);
        const qint64 out = ms_of(saved.body["fleet"]["arrive_at"]) - ms_of(saved.body["fleet"]["depart_at"]);
        // The time from arrival to return covers both the stay in orbit and the flight home.
        const qint64 held_and_back =
            ms_of(saved.body["fleet"]["return_at"]) - ms_of(saved.body["fleet"]["arrive_at"]);
        // The order asks for 60 seconds, which is raised to 900. With a flight of 600 seconds out,
        // for example, the return would fall 900 + 600 = 1500 seconds after the arrival.
        QVERIFY(qAbs(held_and_back - (out + 900 * 1000)) <= 1000); // the times are whole seconds

        // The attack: 480 against 90 wins, loses 90/480 of its fighters and takes loot home.
        s.wait(48);
        // The wait has brought the spy and save flights home, so ten fighters are there again.
        // Eight attack and two stay behind.
        const Reply attack =
            w.fleet_order(a, order(home, target, "attack", QJsonObject{{"light_fighter", 8}}), true);
        QCOMPARE(attack.status, 200);
        s.now = ms_of(attack.body["fleet"]["arrive_at"]) + 1000;
        w.advance();
        // The defender's fighter and both cargo ships are gone. The comparison with an empty
        // object also demands that lost ship types disappear and do not remain with a count of 0.
        QCOMPARE(w.overview(b, theirs).body["planet"]["ships"].toObject(), QJsonObject());
        // The earlier flights are over by now, so the last entry is the attacking fleet on its way
        // back.
        const QJsonObject fleet = w.overview(a, home).body["fleets"].toArray().last().toObject();
        // 8 × 90/480 is 1.5 fighters; seven survive, so the loss counts as one whole ship.
        QCOMPARE(fleet["ships"]["light_fighter"].toInt(), 7);
        const double loot = fleet["cargo"]["metal"].toDouble() + fleet["cargo"]["crystal"].toDouble() +
                            fleet["cargo"]["deuterium"].toDouble();
        // The loot is limited by what the survivors can carry: seven fighters with room for 50
        // each hold at most 350.
        QVERIFY(loot > 0 && loot <= 7 * 50);
        // The subjects are joined and searched as one text, because other messages may lie in the
        // same mailbox and their order does not matter here.
        QStringList subjects_a, subjects_b;
        for (const QJsonValue& m : w.messages(a, 50).body.toArray())
            subjects_a.append(m["subject"].toString());
        for (const QJsonValue& m : w.messages(b, 50).body.toArray())
            subjects_b.append(m["subject"].toString());
        QVERIFY(subjects_a.join("|").contains("Kampfbericht"));
        QVERIFY(subjects_b.join("|").contains("Angriff auf"));
        s.wait(48);
        QCOMPARE(w.overview(a, home).body["fleets"].toArray().size(), 0);
        // Two fighters stayed at home and seven came back.
        QCOMPARE(w.overview(a, home).body["planet"]["ships"]["light_fighter"].toInt(), 9);

        // A lone fighter against a planet whose fighters came back loses and is gone.
        QVERIFY(s.order_and_wait(w.shipyard(b, theirs, "ship", "light_fighter", 3)));
        // One fighter is worth 60 against the 180 of the three just built, so the attacker is the
        // weaker side this time.
        const Reply lost =
            w.fleet_order(a, order(home, target, "attack", QJsonObject{{"light_fighter", 1}}), true);
        QCOMPARE(lost.status, 200);
        s.now = ms_of(lost.body["fleet"]["arrive_at"]) + 1000;
        w.advance();
        s.wait(48);
        // Nine less the one that was lost. The long wait beforehand makes sure that a surviving
        // fighter would have been counted.
        QCOMPARE(w.overview(a, home).body["planet"]["ships"]["light_fighter"].toInt(), 8);
        QCOMPARE(w.overview(b, theirs).body["planet"]["ships"]["light_fighter"].toInt(),
                 2); // 60/180 of 3 lost

        // A trade delivery flies like a transport.
        QCOMPARE(w.fleet_order(a, order(home, target, "trade", QJsonObject{{"small_cargo", 1}}), true).status,
                 200);
    }
};

ORBANEL_TEST_MAIN(TestFleetMissions)
#include "test_fleet_missions.moc"
