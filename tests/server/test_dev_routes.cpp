// The development routes: absent unless bound, a list of events pushed to the caller's stream as
// often as asked, the caller's overview padded (and only the caller's), refusals of bad input.
#include "routes.h"
#include "server_test_support.h"
#include "test_support.h"

#include <QJsonArray>

// Every slot builds its own TestServer, and the routes exist there only after bind_dev_routes()
// has been called on its routes, so the order of the slots does not matter.
class TestDevRoutes : public QObject {
    Q_OBJECT
private slots:
    void absent_unless_bound() {
        TestServer s;
        const QString token = s.sign_up("ohne");
        // Token and body would both be acceptable to the bound route, so the 404 can only come
        // from the route being absent.
        QCOMPARE(s.request("POST", "/api/dev/push", {{"events", QJsonArray{}}}, token).status, 404);
        QVERIFY(!s.routes.has_route("POST", "/api/dev/pad_overview"));
    }

    void pushes_events_and_pads_the_overview() {
        TestServer s;
        bind_dev_routes(s.routes);
        const QString token = s.sign_up("entwickler");
        const QString other = s.sign_up("nachbar");
        // The second event has no payload, which is allowed; a payload of the wrong type is
        // refused in the last test.
        const QJsonArray events{QJsonObject{{"type", "queue_updated"}, {"payload", QJsonObject{{"n", 1}}}},
                                QJsonObject{{"type", "message"}}};
        // Drops whatever was recorded so far, so that the counts below cover this request alone.
        s.pushed.clear();
        const Reply pushed = s.request("POST", "/api/dev/push", {{"events", events}, {"repeat", 3}}, token);
        QCOMPARE(pushed.status, 200);
        // Two events repeated three times make 6, both in the reply and in what was really pushed.
        QCOMPARE(pushed.body["sent"].toInt(), 6);
        QCOMPARE(s.pushed.size(), 6);
        QCOMPARE(s.pushed[0].type, QString("queue_updated"));
        QCOMPARE(s.pushed[0].payload["n"].toInt(), 1);
        QCOMPARE(s.pushed[5].type, QString("message"));

        // Taken before padding is switched on, as the reference for the comparison below.
        const QJsonObject plain = s.request("GET", "/api/overview", {}, token).body.toObject();
        QVERIFY(!plain.isEmpty());
        QCOMPARE(s.request("POST", "/api/dev/pad_overview", {{"bytes", 3000}}, token).status, 200);
        const Reply padded = s.request("GET", "/api/overview", {}, token);
        QCOMPARE(padded.status, 200);
        QCOMPARE(padded.body["dev_padding"].toString().size(), 3000);
        QJsonObject rest = padded.body.toObject();
        rest.remove("dev_padding");
        QCOMPARE(rest, plain); // the overview itself stays as it was
        // Padding belongs to the account that asked for it; the second player's overview must not
        // carry the key.
        QVERIFY(!s.request("GET", "/api/overview", {}, other).body.toObject().contains("dev_padding"));
        // Zero bytes switches the padding off again by removing the key, not by leaving an empty
        // string.
        s.request("POST", "/api/dev/pad_overview", {{"bytes", 0}}, token);
        QVERIFY(!s.request("GET", "/api/overview", {}, token).body.toObject().contains("dev_padding"));
    }

    void refuses_bad_input() {
        TestServer s;
        bind_dev_routes(s.routes);
        const QString token = s.sign_up("pruefer");
        // In order: events that are no array, an event without a type, a payload that is no
        // object, a negative repeat, a negative size and a size that is no number.
        const struct {
            const char* path;
            QJsonObject body;
        } cases[] = {
            {"/api/dev/push", {{"events", "queue_updated"}}},
            {"/api/dev/push", {{"events", QJsonArray{QJsonObject{{"payload", QJsonObject{}}}}}}},
            {"/api/dev/push", {{"events", QJsonArray{QJsonObject{{"type", "x"}, {"payload", 5}}}}}},
            {"/api/dev/push", {{"events", QJsonArray{}}, {"repeat", -1}}},
            {"/api/dev/pad_overview", {{"bytes", -5}}},
            {"/api/dev/pad_overview", {{"bytes", "viel"}}},
        };
        s.pushed.clear();
        for (const auto& c : cases)
            QCOMPARE(s.request("POST", c.path, c.body, token).status, 400);
        // Refused input must not reach the stream, not even in part.
        QCOMPARE(s.pushed.size(), 0);
        // The body is valid and only the token is missing, so the 401 comes from the login check.
        QCOMPARE(s.request("POST", "/api/dev/push", {{"events", QJsonArray{}}}).status, 401);
    }
};

ORBANEL_TEST_MAIN(TestDevRoutes)
#include "test_dev_routes.moc"
