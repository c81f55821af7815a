// The request envelope against real HTTP on loopback ports.
#include "api.h"
#include "frame_loop.h"
#include "service_test_support.h"
#include "test_support.h"

#include <QJsonDocument>
#include <QNetworkReply>

// Drives Api's requests through real HTTP exchanges with loopback servers and compares the fields
// ok, status, data and error of each outcome with expected values. A slot points api.host at its
// own server, sets a token or timeout where it needs one, then awaits the request task; the two
// slots that run into the deadline also step FrameLoop by hand. The Api instance is shared by all
// slots: init() resets token and request_timeout, but host stays as the last slot left it, so each
// slot sets or clears it itself.
class TestApiEnvelope : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Api::create(); }

    // Qt Test calls this before each slot. It undoes the 0.5 s timeout that two slots set and
    // drops the last token, so neither depends on the order of the slots.
    void init() {
        Api& api = Api::instance();
        api.token.clear();
        api.request_timeout = Api::REQUEST_TIMEOUT;
    }

    void outcomes_of_an_exchange() {
        // A second server stands where the redirect points: it must never be asked.
        LoopbackHttp elsewhere(
            [](const SeenRequest&) { return LoopbackHttp::response(200, R"({"stolen":true})"); });
        // An absolute address with the second server's port, so a followed redirect would show up
        // in elsewhere.seen().
        const QByteArray location = "Location: " + elsewhere.host().toUtf8() + "/api/elsewhere\r\n";
        LoopbackHttp server([&](const SeenRequest& r) -> std::optional<QByteArray> {
            if (r.path == "/api/missing")
                return LoopbackHttp::response(404, R"({"error":"Planet unbekannt"})");
            // With no body there is no error text to read, so the message is built from the
            // status: 500 gives "Fehler 500".
            if (r.path == "/api/broken") return LoopbackHttp::response(500);
            if (r.path == "/api/garbled") return LoopbackHttp::response(500, "<html>oops</html>");
            if (r.path == "/api/refused") return LoopbackHttp::response(403, R"({"error":7})");
            if (r.path == "/api/empty") return LoopbackHttp::response(204);
            if (r.path == "/api/moved") return LoopbackHttp::response(302, {}, location);
            if (r.path == "/api/list") return LoopbackHttp::response(200, "[1,2]");
            if (r.path == "/api/number") return LoopbackHttp::response(200, "42");
            return LoopbackHttp::response(200, R"({"fine":true})");
        });
        // Listening on port 0 lets the system pick a free port. Once closed, nothing listens there
        // and a connection is refused; the number has to be read before close(), as serverPort()
        // gives 0 afterwards.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        const QString refused_host = QString("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();

        struct Case {
            const char* name;
            QString host;
            const char* path;
            bool ok;
            int status;
            QJsonValue data;
            const char* error;
        };
        const QJsonValue null = QJsonValue::Null;
        // The rows pin how a result is derived. 204 and 302 count as ok, 4xx and 500 do not. A
        // JSON body is kept as data even on failure, and a missing or unparsable one gives null.
        // The error text comes from the body's error field, turned into text if needed (7 becomes
        // "7"), otherwise from the status. Status 0 means that no HTTP reply came; the last four
        // hosts give no usable http address and so report another text than a refused connection.
        const Case cases[] = {
            {"ok", server.host(), "/api/fine", true, 200, QJsonObject{{"fine", true}}, ""},
            {"404 with error", server.host(), "/api/missing", false, 404,
             QJsonObject{{"error", "Planet unbekannt"}}, "Planet unbekannt"},
            {"500 empty", server.host(), "/api/broken", false, 500, null, "Fehler 500"},
            {"500 not json", server.host(), "/api/garbled", false, 500, null, "Fehler 500"},
            {"error field not text", server.host(), "/api/refused", false, 403, QJsonObject{{"error", 7}},
             "7"},
            {"204 empty", server.host(), "/api/empty", true, 204, null, ""},
            {"redirect not followed", server.host(), "/api/moved", true, 302, null, ""},
            {"list body", server.host(), "/api/list", true, 200, QJsonArray{1, 2}, ""},
            {"scalar body", server.host(), "/api/number", true, 200, 42, ""},
            {"connection refused", refused_host, "/api/fine", false, 0, null, "Keine Verbindung zum Server"},
            {"empty host", "", "/api/fine", false, 0, null, "Server nicht erreichbar"},
            {"no scheme", "127.0.0.1:1", "/api/fine", false, 0, null, "Server nicht erreichbar"},
            {"other scheme", "ftp://127.0.0.1:21", "/api/fine", false, 0, null, "Server nicht erreichbar"},
            {"no host", "http://", "/api/fine", false, 0, null, "Server nicht erreichbar"},
        };
        Api& api = Api::instance();
        api.token = "tok";
        for (const Case& c : cases) {
            api.host = c.host;
            // Each exchange is awaited before the next row changes api.host.
            const RequestResult r = await_result(api.get_json(c.path));
            QVERIFY2(r.ok == c.ok, c.name);
            QVERIFY2(r.status == c.status, qPrintable(QString("%1: status %2").arg(c.name).arg(r.status)));
            // A JSON document needs an array or object at its root, so the value is wrapped in an
            // array; this way null and 42 can be printed too.
            QVERIFY2(
                r.data == c.data,
                qPrintable(QString("%1: data %2").arg(c.name, QJsonDocument(QJsonArray{r.data}).toJson())));
            QVERIFY2(r.error == c.error, qPrintable(QString("%1: error %2").arg(c.name, r.error)));
        }
        QVERIFY(elsewhere.seen().isEmpty());
    }

    // Sends a GET without a token and a POST with one, then checks what the server recorded. The
    // authorization header depends on a token being held, while the content type goes out even
    // with the GET's empty body.
    void headers_and_body() {
        LoopbackHttp server([](const SeenRequest&) { return LoopbackHttp::response(200, "{}"); });
        Api& api = Api::instance();
        api.host = server.host();

        api.token.clear();
        QVERIFY(await_result(api.get_json("/api/health")).ok);
        // In the header +, / and = must arrive unchanged, unlike in the stream's address, where
        // they are percent-encoded.
        api.token = "a+b/c=";
        QVERIFY(
            await_result(api.post_json("/api/build", QJsonObject{{"key", "metal_mine"}, {"strand", 0}})).ok);

        // The requests were awaited in turn, so entry 0 is the GET and entry 1 the POST. A failed
        // QCOMPARE leaves the slot, which also guards the indexing below.
        QCOMPARE(server.seen().size(), 2);
        const SeenRequest& get = server.seen()[0];
        QCOMPARE(get.method, QByteArray("GET"));
        QCOMPARE(get.path, QByteArray("/api/health"));
        QCOMPARE(get.headers.value("content-type"), QByteArray("application/json"));
        QVERIFY(!get.headers.contains("authorization"));
        QVERIFY(get.body.isEmpty());

        const SeenRequest& post = server.seen()[1];
        QCOMPARE(post.method, QByteArray("POST"));
        QCOMPARE(post.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(post.headers.value("authorization"), QByteArray("Bearer a+b/c="));
        // Compared as parsed objects, so key order and spacing of the sent text do not matter.
        QCOMPARE(QJsonDocument::fromJson(post.body).object(),
                 (QJsonObject{{"key", "metal_mine"}, {"strand", 0}}));
    }

    // An empty QByteArray from the handler ends the connection, whereas std::nullopt in the
    // deadline slots keeps it open without a reply.
    void a_post_whose_connection_drops_is_sent_once() {
        // The server takes the order and the connection ends before any reply: the order may have
        // been carried out, so it must not go out again.
        LoopbackHttp dropping([](const SeenRequest&) { return QByteArray(); });
        Api& api = Api::instance();
        api.host = dropping.host();
        const RequestResult r = await_result(api.post_json("/api/build", QJsonObject{{"key", "metal_mine"}}));
        QTest::qWait(200); // a second attempt would arrive meanwhile
        QCOMPARE(dropping.seen().size(), 1);
        QCOMPARE(r.ok, false);
        QCOMPARE(r.error, QString("Keine Verbindung zum Server"));
    }

    // The deadline counts stepped frames, not wall time: 0.5 s at 60 frames per second is 30.
    // After 25 steps the task must still be pending, and 20 more must be enough to end it.
    void a_silent_server_runs_into_the_deadline_on_the_frame_clock() {
        LoopbackHttp silent([](const SeenRequest&) { return std::nullopt; });
        Api& api = Api::instance();
        api.host = silent.host();
        api.request_timeout = 0.5; // 30 frames
        auto result = start_task(api.get_json("/api/overview"));
        // qWaitFor turns the event loop without stepping frames, so the request reaches the server
        // before the countdown moves.
        QVERIFY(QTest::qWaitFor([&] { return !silent.seen().isEmpty(); }, 5000));
        FrameLoop::instance().step(25);
        QVERIFY(!result->has_value());
        QVERIFY(FrameLoop::instance().step_until([&] { return result->has_value(); }, 20));
        // The first dereference reaches the optional that the task fills, the second its
        // RequestResult; this is valid only once has_value() holds.
        QCOMPARE((*result)->ok, false);
        QCOMPARE((*result)->status, 0);
        QCOMPARE((*result)->error, QString("Keine Verbindung zum Server"));
    }

    // The server stays silent so that both replies are still in flight, and thus still exist, when
    // their requests are inspected.
    void requests_go_out_without_http2() {
        LoopbackHttp silent([](const SeenRequest&) { return std::nullopt; });
        Api& api = Api::instance();
        api.host = silent.host();
        api.request_timeout = 0.5;
        auto get = start_task(api.get_json("/api/overview"));
        auto post = start_task(api.post_json("/api/build", QJsonObject{{"key", "metal_mine"}}));
        QVERIFY(QTest::qWaitFor([&] { return silent.seen().size() == 2; }, 5000));
        const QList<QNetworkReply*> replies = api.findChildren<QNetworkReply*>();
        QCOMPARE(replies.size(), 2);
        // An attribute that was not set reads as an invalid QVariant, so this demands an explicit
        // false.
        for (const QNetworkReply* reply : replies)
            QCOMPARE(reply->request().attribute(QNetworkRequest::Http2AllowedAttribute), QVariant(false));
        // Steps both requests past their 30-frame deadline, so the tasks end before the local
        // server does.
        QVERIFY(FrameLoop::instance().step_until([&] { return get->has_value() && post->has_value(); }, 60));
    }

    void a_substitute_answers_in_place_of_the_network() {
        Api& api = Api::instance();
        api.host.clear(); // would not even start over the network
        QList<QString> asked;
        api.set_substitute([&](QString method, QString path, QJsonValue body) -> QCoro::Task<RequestResult> {
            asked.append(method + " " + path + " " +
                         QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact));
            co_return RequestResult::success(QJsonObject{{"echo", path}});
        });
        const RequestResult r = await_result(api.post_json("/api/tasks/story", QJsonObject{}));
        // An empty function removes the substitute. This comes before the first check because a
        // failed QVERIFY leaves the slot at once, and the substitute refers to the local list
        // asked. The last check shows that requests take the network path again and fail on the
        // empty host.
        api.set_substitute({});
        QVERIFY(r.ok);
        QCOMPARE(r.data.toObject().value("echo").toString(), QString("/api/tasks/story"));
        QCOMPARE(asked, (QList<QString>{"POST /api/tasks/story {}"}));
        QCOMPARE(await_result(api.get_json("/api/health")).error, QString("Server nicht erreichbar"));
    }
};

ORBANEL_TEST_MAIN(TestApiEnvelope)
#include "test_api_envelope.moc"
