// The server's --fail-once option: the named path is refused once with 502 and a JSON error, then
// served again; for the event stream the next upgrade gets a plain 502 instead of a WebSocket.
#include "service_test_support.h"
#include "test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QWebSocket>

namespace {
// The status stays 0 when no HTTP answer arrived, and the body is an empty object when the answer
// was not a JSON object, so a failed exchange shows up in the caller's comparisons.
struct Answer {
    int status = 0;
    QJsonObject body;
};

// Sends one request and runs the event loop until the reply has finished or ten seconds have
// passed. Anything other than "POST" is sent as a GET, and then the body is ignored.
Answer exchange(QNetworkAccessManager& net, const QString& host, const QByteArray& method,
                const QString& path, const QJsonObject& body = {}) {
    QNetworkRequest request(QUrl(host + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply =
        method == "POST" ? net.post(request, QJsonDocument(body).toJson()) : net.get(request);
    (void)QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000);
    // After a timeout there is no status attribute, so toInt() gives 0 and the caller's check
    // fails instead of hanging.
    Answer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
             QJsonDocument::fromJson(reply->readAll()).object()};
    // The caller of get() or post() owns the reply. It is released through the event loop, after
    // its contents have been copied into the answer.
    reply->deleteLater();
    return a;
}

// True when the stream opened, false when the server refused or closed the upgrade.
bool stream_opens(const QString& host, const QString& token) {
    QWebSocket socket;
    // Only connected decides the result; ended just cuts the wait short when the server turns the
    // upgrade down.
    bool connected = false, ended = false;
    QObject::connect(&socket, &QWebSocket::connected, [&] { connected = true; });
    QObject::connect(&socket, &QWebSocket::disconnected, [&] { ended = true; });
    QString url = host;
    url.replace("http://", "ws://");
    socket.open(QUrl(url + "/api/ws?token=" + token));
    (void)QTest::qWaitFor([&] { return connected || ended; }, 10000);
    // Locals are destroyed in reverse order, the two flags before the socket. Closing the
    // connection here lets a late disconnected signal arrive while the lambdas still have flags to
    // write to.
    socket.abort();
    return connected;
}
} // namespace

class TestFailOnce : public QObject {
    Q_OBJECT

private slots:
    void a_marked_path_fails_once_then_works() {
        // Each option stands for one refusal. /api/register is listed twice and is therefore
        // refused twice, while the other two paths are refused once.
        LocalServer server(ORBANEL_SERVER_BINARY, {"--fail-once=/api/health", "--fail-once=/api/register",
                                                   "--fail-once=/api/register", "--fail-once=/api/ws"});
        QVERIFY(server.started());
        QNetworkAccessManager net;

        const Answer refused = exchange(net, server.host(), "GET", "/api/health");
        QCOMPARE(refused.status, 502);
        QVERIFY(!refused.body.value("error").toString().isEmpty());
        // Two successes in a row show that the mark is used up and does not return with every
        // second request.
        QCOMPARE(exchange(net, server.host(), "GET", "/api/health").status, 200);
        QCOMPARE(exchange(net, server.host(), "GET", "/api/health").status, 200);

        // Marked twice, refused twice, and the refused requests changed nothing.
        const QJsonObject account{{"username", "einmal"}, {"password", "geheim123"}};
        QCOMPARE(exchange(net, server.host(), "POST", "/api/register", account).status, 502);
        QCOMPARE(exchange(net, server.host(), "POST", "/api/register", account).status, 502);
        const Answer registered = exchange(net, server.host(), "POST", "/api/register", account);
        QCOMPARE(registered.status, 200);
        // The stream checks below need the token of a real account, so they come after the
        // registration that finally succeeds.
        const QString token = registered.body.value("token").toString();

        // Other paths were never touched; the stream is refused once, then opens.
        QVERIFY(!stream_opens(server.host(), token));
        QVERIFY(stream_opens(server.host(), token));
        QVERIFY(stream_opens(server.host(), token));

        // The server printed its address and nothing else.
        const QList<QByteArray> lines = server.output().trimmed().split('\n');
        // The output is trimmed before the split; otherwise the newline at its end would add an
        // empty second entry. The check also guards lines[0] below, because a failed QCOMPARE
        // leaves the slot.
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].startsWith("orbanel-server listening on http://127.0.0.1:"));
    }

    void the_refused_upgrade_is_a_plain_http_answer() {
        LocalServer server(ORBANEL_SERVER_BINARY, {"--fail-once=/api/ws"});
        QVERIFY(server.started());
        // A plain TCP socket shows the answer byte by byte, whereas QWebSocket in stream_opens()
        // only tells whether the upgrade worked.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, QUrl(server.host()).port());
        QVERIFY(socket.waitForConnected(5000));
        // A complete upgrade request, closed by the empty line that ends HTTP headers. No account
        // was registered on this server, so the token x is unknown to it; a 502 is still expected,
        // which means that the mark is applied before the token matters.
        socket.write(
            "GET /api/ws?token=x HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        QByteArray answer;
        (void)QTest::qWaitFor(
            [&] {
                // TCP may deliver the answer in pieces, so they are collected until the server
                // closes the connection or five seconds are over.
                answer += socket.readAll();
                return socket.state() == QAbstractSocket::UnconnectedState;
            },
            5000);
        // Picks up bytes that came in after the last read inside the wait.
        answer += socket.readAll();
        QVERIFY2(answer.startsWith("HTTP/1.1 502 "), answer.constData());
        // 101 is the HTTP status that accepts an upgrade. The whole answer is searched, not just
        // its first line.
        QVERIFY(!answer.contains("101"));
    }
};

ORBANEL_TEST_MAIN(TestFailOnce)
#include "test_fail_once.moc"
