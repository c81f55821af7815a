// What comes to a player's planets from outside: rivals' spies and attacks and deliveries, sent
// through the development routes or now and then by the world itself, listed with the fields the
// arrivals bar reads, and landing on the server's clock.
#include "server_test_support.h"
#include "test_support.h"

#include <QDateTime>

namespace {
qint64 ms_of(const QJsonValue& iso) {
    return QDateTime::fromString(iso.toString(), Qt::ISODate).toMSecsSinceEpoch();
}
} // namespace

class TestServerArrivals : public QObject {
    Q_OBJECT
private slots:
    void development_routes_send_and_land_on_the_clock() {
        TestServer server;
        const QString token = server.sign_up("ares");
        QCOMPARE(server.request("POST", "/api/dev/incoming", {{"mission", "raid"}}, token).status, 400);
        QCOMPARE(
            server.request("POST", "/api/dev/incoming", {{"mission", "spy"}, {"seconds", 0}}, token).status,
            400);
        QCOMPARE(server.request("POST", "/api/dev/delivery", {{"kind", "route"}}).status, 401);
        QCOMPARE(server.request("POST", "/api/dev/incoming", {{"mission", "attack"}, {"seconds", 120}}, token)
                     .status,
                 200);
        QCOMPARE(
            server.request("POST", "/api/dev/incoming", {{"mission", "spy"}, {"seconds", 60}}, token).status,
            200);
        QCOMPARE(
            server.request("POST", "/api/dev/delivery", {{"kind", "route"}, {"seconds", 90}}, token).status,
            200);
        QCOMPARE(server.request("POST", "/api/dev/delivery", {{"kind", "federation"}, {"seconds", 30}}, token)
                     .status,
                 200);

        const QJsonObject overview = server.request("GET", "/api/overview", {}, token).body.toObject();
        const QJsonArray incoming = overview["incoming"].toArray();
        QCOMPARE(incoming.size(), 2);
        const QJsonObject attack = incoming[0].toObject();
        QCOMPARE(attack["mission"].toString(), QString("attack"));
        // Catalogue keys and counts only, as the fleet view lists them.
        QCOMPARE(attack["ships"].toObject(),
                 (QJsonObject{{"light_fighter", 30}, {"heavy_fighter", 12}, {"cruiser", 4}}));
        QVERIFY(attack["origin"]["system"].toInt() >= 1);
        QVERIFY(attack["origin"]["position"].toInt() >= 1);
        QCOMPARE(ms_of(attack["arrive_at"]), server.now + 120'000);
        QCOMPARE(incoming[1]["mission"].toString(), QString("spy"));
        QCOMPARE(incoming[1]["ships"].toObject(), (QJsonObject{{"espionage_probe", 3}}));

        const QJsonArray arrivals = server.request("GET", "/api/me", {}, token).body["arrivals"].toArray();
        QCOMPARE(arrivals.size(), 2);
        const int home = overview["planet"]["id"].toInt();
        QCOMPARE(arrivals[0]["kind"].toString(), QString("route"));
        QCOMPARE(arrivals[0]["planet_id"].toInt(), home);
        QCOMPARE(arrivals[0]["metal"].toDouble(), 8000.0);
        QCOMPARE(arrivals[0]["crystal"].toDouble(), 3000.0);
        QVERIFY(!arrivals[0].toObject().contains("amount"));
        QCOMPARE(arrivals[1]["get_kind"].toString(), QString("deuterium"));
        QCOMPARE(arrivals[1]["amount"].toDouble(), 5000.0);

        // A minute on: the spy and the federation delivery are in, the rest still flies.
        const double deuterium = overview["planet"]["resources"]["deuterium"].toDouble();
        server.now += 61'000;
        server.world.advance();
        const QJsonObject later = server.request("GET", "/api/overview", {}, token).body.toObject();
        QCOMPARE(later["incoming"].toArray().size(), 1);
        QVERIFY(later["planet"]["resources"]["deuterium"].toDouble() >= deuterium + 5000);
        QCOMPARE(server.request("GET", "/api/me", {}, token).body["arrivals"].toArray().size(), 1);
        int trades = 0, messages = 0;
        for (const Pushed& p : server.pushed) {
            trades += p.type == "trade";
            messages += p.type == "message";
        }
        QCOMPARE(trades, 1);
        QCOMPARE(messages, 1);
        server.now += 120'000;
        server.world.advance();
        QVERIFY(server.request("GET", "/api/overview", {}, token).body["incoming"].toArray().isEmpty());
        const QJsonArray mail = server.request("GET", "/api/messages", {}, token).body.toArray();
        QStringList subjects;
        for (const QJsonValue& m : mail)
            subjects << m["subject"].toString();
        QVERIFY(subjects.contains("Angriff abgewehrt"));
        QVERIFY(subjects.contains("Fremde Sonden gesichtet"));
        // The report names what each side brought, so a replay has fleets to show.
        for (const QJsonValue& m : mail) {
            if (m["subject"].toString() != "Angriff abgewehrt") continue;
            const QJsonObject report = m["body"]["report"].toObject();
            const QJsonObject brought = report["attacker_start"]["ships"].toObject();
            QVERIFY(!brought.isEmpty());
            QCOMPARE(brought, report["attacker_losses"]["ships"].toObject());
            QVERIFY(report["defender_start"]["ships"].isObject());
            QVERIFY(report["defender_start"]["defenses"].isObject());
            QCOMPARE(report["rounds"][0]["attacker_units_left"].toInt(-1), 0); // beaten off: none left
        }
    }

    void rivals_and_deliveries_come_now_and_then_while_visitors_are_on() {
        TestServer server;
        const QString token = server.sign_up("hera");
        auto count = [&] {
            return server.request("GET", "/api/overview", {}, token).body["incoming"].toArray().size() +
                   server.request("GET", "/api/me", {}, token).body["arrivals"].toArray().size();
        };
        server.wait(2);
        server.wait(2);
        QCOMPARE(count(), 0); // off by default: tests see only what they send
        server.world.visitors = true;
        server.wait(0.01); // sets the first departures
        server.wait(1.0);
        QCOMPARE(count(), 2); // one rival fleet and one delivery on their way
    }
};

ORBANEL_TEST_MAIN(TestServerArrivals)
#include "test_server_arrivals.moc"
