// The pushed-event stream: its address, its frames, and its reconnects on the stepped frame clock.
#include "api.h"
#include "frame_loop.h"
#include "service_test_support.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {
FrameLoop& loop() {
    return FrameLoop::instance();
}

// A stream server on a free loopback port that keeps the clients it accepted.
struct StreamServer {
    QWebSocketServer server{"test", QWebSocketServer::NonSecureMode};
    // In order of acceptance, with urls running in parallel. A reconnect appends instead of
    // replacing, so clients.size() is the number of connections made so far.
    QList<QWebSocket*> clients;
    QList<QUrl> urls;

    StreamServer() {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QWebSocketServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so the queue is drained until
            // it gives null.
            while (QWebSocket* s = server.nextPendingConnection()) {
                clients.append(s);
                urls.append(s->requestUrl());
            }
        });
    }
    // The sockets are children of server and are deleted while it still exists. Each one leaves
    // its parent as it goes, so server does not delete it a second time.
    ~StreamServer() { qDeleteAll(clients); }
    QString host() const { return QString("http://127.0.0.1:%1").arg(server.serverPort()); }
};

// A plain TCP server that answers every request head with `answer` (nothing when empty) and never
// closes a connection itself, like a proxy that holds on to a refused upgrade.
struct HoldingServer {
    QTcpServer server;
    QByteArray answer;
    QList<QTcpSocket*> connections;
    // Counts the replies written. With an empty answer it stays 0, and a slot has to look at
    // connections instead.
    int answered = 0;

    explicit HoldingServer(QByteArray answer_with) : answer(std::move(answer_with)) {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                connections.append(s);
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                    // peek() leaves the bytes in the buffer, so a head that arrives in pieces is
                    // looked at again as a whole on the next readyRead. The blank line marks its
                    // end; readAll() then clears it so that one head gets one answer.
                    if (!s->peek(1 << 16).contains("\r\n\r\n") || answer.isEmpty()) return;
                    s->readAll();
                    s->write(answer);
                    ++answered;
                });
            }
        });
    }
    ~HoldingServer() { qDeleteAll(connections); }
    QString host() const { return QString("http://127.0.0.1:%1").arg(server.serverPort()); }
};

// A socket exists from the start of an attempt, but is in ConnectedState only after the handshake,
// so both are asked.
bool stream_open() {
    const QWebSocket* s = Api::instance().socket();
    return s && s->state() == QAbstractSocket::ConnectedState;
}

// Frames until the socket is gone or (with `present`) exists; -1 when that takes over `max`.
int frames_until(bool present, int max) {
    // The condition is checked before each step, so the result is the number of frames stepped: 0
    // if it already holds, 180 if the socket appears on the 180th step.
    for (int n = 0; n <= max; ++n) {
        if ((Api::instance().socket() != nullptr) == present) return n;
        loop().step();
    }
    return -1;
}

// The stream opened on `server` with a token, and the server's first client connected.
bool open_stream_on(const StreamServer& server) {
    Api& api = Api::instance();
    api.host = server.host();
    api.token = "tok";
    api.open_socket();
    // The client can be connected before the server has handed out its end, so both are awaited;
    // callers may then use clients[0] directly. The server must not have had a client before, as
    // exactly one is expected.
    return loop().step_until(stream_open, 600) &&
           loop().step_until([&] { return server.clients.size() == 1; }, 600);
}

// A Qt message handler is a plain function pointer and cannot capture anything, so the texts are
// collected in a global.
QStringList g_messages;
void keep_message(QtMsgType, const QMessageLogContext&, const QString& text) {
    g_messages.append(text);
}
} // namespace

// Waiting times are counted in stepped frames, 60 to the second: 180 before a dropped stream
// reopens, 300 after an attempt that could not start, 600 for an attempt without answer. Network
// traffic runs in real time beside them, so the slots first wait for the traffic and then count
// frames. The checks for an exact 180 start from the frame on which the socket went away.
class TestApiStream : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Api::create(); }

    // logout() ends the wish for a stream, so a pending reconnect does not run on into the next
    // slot.
    void cleanup() { Api::instance().logout(); }

    // Compares text only and opens nothing. https turns into wss and http into ws. Letters, digits
    // and - . _ ~ stay as they are in the token and the rest is percent-encoded: a+b/c= becomes
    // a%2Bb%2Fc%3D. A bare & would end the token parameter early.
    void stream_address() {
        Api& api = Api::instance();
        const struct {
            QString host;
            QString token;
            QString address;
        } cases[] = {
            {"https://play.example.org:8443", "abc", "wss://play.example.org:8443/api/ws?token=abc"},
            {"http://127.0.0.1:9000", "abc", "ws://127.0.0.1:9000/api/ws?token=abc"},
            {"http://127.0.0.1:9000", "a+b/c=", "ws://127.0.0.1:9000/api/ws?token=a%2Bb%2Fc%3D"},
            {"http://127.0.0.1:9000", "Az09-._~ ?&", "ws://127.0.0.1:9000/api/ws?token=Az09-._~%20%3F%26"},
        };
        for (const auto& c : cases) {
            api.host = c.host;
            api.token = c.token;
            QCOMPARE(api.stream_address(), c.address);
        }
    }

    // Six messages go out and three become events. An event needs a JSON object with a type; a
    // payload that is missing or not an object arrives as an empty object, as with "message" and
    // "combat".
    void frames_become_events_in_arrival_order() {
        StreamServer server;
        Api& api = Api::instance();
        api.host = server.host();
        api.token = "a+b/c=";
        api.open_socket();
        QVERIFY(loop().step_until(stream_open, 600));
        QVERIFY(loop().step_until([&] { return !server.clients.isEmpty(); }, 600));
        // FullyEncoded keeps the percent signs, so the check sees the escapes as they were sent.
        QCOMPARE(server.urls[0].query(QUrl::FullyEncoded), QString("token=a%2Bb%2Fc%3D"));
        QCOMPARE(server.urls[0].path(), QString("/api/ws"));

        QList<std::pair<QString, QJsonObject>> events;
        QList<qint64> frames;
        QObject listener; // the connection ends with the locals it writes to
        connect(&api, &Api::event_received, &listener, [&](const QString& type, const QJsonObject& payload) {
            events.append({type, payload});
            frames.append(loop().frame_number());
        });
        QWebSocket* client = server.clients[0];
        client->sendTextMessage(
            R"({"type":"queue_completed","payload":{"item_key":"metal_mine","finished":true}})");
        client->sendTextMessage(R"({"type":"message"})");
        client->sendTextMessage(R"([{"type":"list"}])");
        client->sendTextMessage(R"({"payload":{"no":"type"}})");
        client->sendTextMessage("not json");
        client->sendTextMessage(R"({"type":"combat","payload":[1,2]})");
        client->flush();
        QVERIFY(loop().step_until([&] { return events.size() >= 3; }, 600));
        // Gives a wrongly accepted message five more frames to show up before the events are
        // counted.
        loop().step(5);
        QCOMPARE(events.size(), 3);
        QCOMPARE(events[0].first, QString("queue_completed"));
        QCOMPARE(events[0].second, (QJsonObject{{"item_key", "metal_mine"}, {"finished", true}}));
        QCOMPARE(events[1], (std::pair<QString, QJsonObject>{"message", {}}));
        QCOMPARE(events[2], (std::pair<QString, QJsonObject>{"combat", {}}));
        QCOMPARE(frames[0], frames[2]); // all that waited are read in one poll
    }

    void a_frame_far_beyond_any_event_ends_the_stream_unread() {
        // Holding such a frame would cost several times its size in memory.
        StreamServer server;
        Api& api = Api::instance();
        QVERIFY(open_stream_on(server));
        QList<QString> types;
        QObject listener;
        connect(&api, &Api::event_received, &listener, [&](const QString& type) { types.append(type); });
        // The padding alone is MAX_STREAM_FRAME characters long, so the JSON around it takes the
        // frame over the limit.
        const QString huge = QString(R"({"type":"message","payload":{"x":"%1"}})").arg(QString(Api::MAX_STREAM_FRAME, 'a'));
        server.clients[0]->sendTextMessage(huge);
        server.clients[0]->flush();
        // frames_until() gives -1 on a timeout, so this means that the socket went away. The count
        // on the next line then starts at the drop.
        QVERIFY(frames_until(false, 600) >= 0);
        QCOMPARE(frames_until(true, 400), 180);
        QVERIFY(loop().step_until(stream_open, 600));
        QVERIFY(loop().step_until([&] { return server.clients.size() == 2; }, 600));
        server.clients[1]->sendTextMessage(R"({"type":"message"})");
        QVERIFY(loop().step_until([&] { return !types.isEmpty(); }, 600));
        // The huge frame had the type "message" as well, so had it been read, the list would hold
        // two entries.
        QCOMPARE(types, QList<QString>{"message"});
    }

    void a_dropped_stream_reopens_three_seconds_later() {
        StreamServer server;
        Api& api = Api::instance();
        QVERIFY(open_stream_on(server));
        server.clients[0]->close();
        QVERIFY(frames_until(false, 600) >= 0);
        QCOMPARE(frames_until(true, 400), 180);
        QVERIFY(loop().step_until(stream_open, 600));
        QVERIFY(loop().step_until([&] { return server.clients.size() == 2; }, 600));

        // A refused connection counts as a drop as well.
        api.host = "http://127.0.0.1:1";
        // The host is read again for each attempt, so this drop leads to the address that refuses.
        // The wait is 180 frames after the close and 180 again after the refusal: it does not grow
        // with repeated failures.
        server.clients[1]->close();
        QVERIFY(frames_until(false, 600) >= 0);
        QCOMPARE(frames_until(true, 400), 180);
        QVERIFY(frames_until(false, 600) >= 0);
        QCOMPARE(frames_until(true, 400), 180);
    }

    // The TCP connection stays open after the 502, so no disconnect reports the end. The failed
    // handshake itself has to count as the drop.
    void a_refused_handshake_is_a_drop_even_while_the_connection_stays() {
        HoldingServer proxy("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
        Api& api = Api::instance();
        api.host = proxy.host();
        api.token = "tok";
        api.open_socket();
        bool refused = false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        // Connected before the event loop turns again, so the refusal cannot be missed. Before Qt
        // 6.5 the signal shares its name with the getter error(), hence the qOverload in the other
        // branch.
        connect(api.socket(), &QWebSocket::errorOccurred, this, [&] { refused = true; });
#else
        connect(api.socket(), qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                [&] { refused = true; });
#endif
        // No frame passes until the client has read the refusal: then the next poll drops it.
        QVERIFY(QTest::qWaitFor([&] { return refused; }, 5000));
        QCOMPARE(proxy.answered, 1);
        loop().step();
        QVERIFY(!api.socket());
        QCOMPARE(frames_until(true, 400), 180);
        QVERIFY(QTest::qWaitFor([&] { return proxy.answered == 2; }, 5000));
    }

    // The connection is accepted but the handshake gets no reply, so the deadline has to end the
    // attempt: the socket is still there after 599 frames and gone after the 600th.
    void an_attempt_without_answer_runs_into_the_deadline() {
        HoldingServer silent({});
        Api& api = Api::instance();
        api.host = silent.host();
        api.token = "tok";
        api.open_socket();
        QVERIFY(QTest::qWaitFor([&] { return !silent.connections.isEmpty(); }, 5000));
        loop().step(599);
        QVERIFY(api.socket());
        loop().step();
        QVERIFY(!api.socket()); // 10 s after the attempt began
        QCOMPARE(frames_until(true, 400), 180);
        // This server answers nothing, so the second attempt shows as a second connection and not
        // in answered.
        QVERIFY(QTest::qWaitFor([&] { return silent.connections.size() == 2; }, 5000));
    }

    // With an empty host no socket is created, so there is no drop to react to. The retry comes
    // 300 frames after the attempt, not 180.
    void an_attempt_that_cannot_start_is_repeated_after_five_seconds() {
        StreamServer server;
        Api& api = Api::instance();
        api.host = ""; // no address to open
        api.token = "tok";
        api.open_socket();
        QVERIFY(!api.socket());
        loop().step(240);
        QVERIFY(!api.socket());
        api.host = server.host();
        // 240 frames have passed since the attempt, and 60 more make the 300 of five seconds. The
        // retry uses the host set in the meantime.
        QCOMPARE(frames_until(true, 400), 60);
        QVERIFY(loop().step_until(stream_open, 600));
    }

    // Without a token open_socket() creates no socket but the wish for a stream remains; logout()
    // ends that wish. The 400 frames stepped first are longer than either retry wait, so the
    // missing token is what holds the stream back.
    void no_stream_without_token_and_none_after_logout() {
        StreamServer server;
        Api& api = Api::instance();
        api.host = server.host();
        api.token.clear();
        api.open_socket();
        loop().step(400);
        QVERIFY(!api.socket());

        // Wanted all along: a token held again resumes the attempts.
        api.token = "tok";
        // One step is enough: no retry wait is left to run once a token is held.
        loop().step();
        QVERIFY(api.socket());
        QVERIFY(loop().step_until([&] { return server.clients.size() == 1; }, 600));

        api.logout();
        QVERIFY(!api.socket());
        api.token = "tok"; // even a token set again without a sign-in opens nothing
        // 20 s of frames, well past the waits of 180 and 300, so a retry still pending would have
        // shown itself.
        loop().step(1200);
        QVERIFY(!api.socket());
        QCOMPARE(server.clients.size(), 1);
    }

    // For each host the first attempt fails, the stream reopens after its wait and fails again, so
    // the messages of a reconnect are captured too. Each round ends with the socket gone, which
    // lets the next host start afresh.
    void the_address_with_its_token_is_never_printed() {
        // A refused connection and a refused handshake, with every message of Qt captured.
        LoopbackHttp refusing(
            [](const SeenRequest&) { return LoopbackHttp::response(404, R"({"error":"nein"})"); });
        Api& api = Api::instance();
        api.token = "SECRET-token-4711";
        g_messages.clear();
        // The handler applies to the whole process and swallows what it collects. The previous one
        // is put back before the messages are checked, so a failure there is printed as usual.
        const QtMessageHandler previous = qInstallMessageHandler(keep_message);
        for (const QString& host : {QString("http://127.0.0.1:1"), refusing.host()}) {
            api.host = host;
            api.open_socket();
            QVERIFY(frames_until(false, 600) >= 0);
            QVERIFY(frames_until(true, 400) >= 0);
            QVERIFY(frames_until(false, 600) >= 0);
        }
        qInstallMessageHandler(previous);
        // Shows that a handshake did reach the refusing server; otherwise the search below would
        // say nothing about that case.
        QVERIFY(!refusing.seen().isEmpty());
        // The token has only letters, digits and hyphens, which percent-encoding leaves alone, so
        // a plain search also finds it inside an address.
        for (const QString& m : g_messages)
            QVERIFY2(!m.contains("SECRET"), qPrintable(m));
    }
};

ORBANEL_TEST_MAIN(TestApiStream)
#include "test_api_stream.moc"
