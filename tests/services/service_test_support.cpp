/*
 * Drives requests of the client from a test and plays the other side of them: a substitute inside
 * `Api`, a raw HTTP responder on a loopback socket, or a separate server process. await_result
 * turns the Qt event loop and takes the result from a shared slot. The socket and process helpers
 * rely on that same loop, whereas ScriptedServer delays its answers with wait_seconds and steps
 * FrameLoop in its destructor, so its answers depend on frames advancing.
 */
#include "service_test_support.h"

#include "api.h"
#include "frame_loop.h"
#include "frame_timer.h"

#include <QTest>

RequestResult await_result(QCoro::Task<RequestResult> task, int ms) {
    // The coroutine shares ownership of the slot, so it can still write its result after the wait
    // has timed out and this function has returned.
    auto slot = start_task(std::move(task));
    (void)QTest::qWaitFor([&] { return slot->has_value(); }, ms);
    return slot->value_or(RequestResult::failure("test: no result in time", -1));
}

LoopbackHttp::LoopbackHttp(Answer answer) : _answer(std::move(answer)) {
    _server.listen(QHostAddress::LocalHost, 0);
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { on_ready(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LoopbackHttp::host() const {
    return QString("http://127.0.0.1:%1").arg(port());
}

QByteArray LoopbackHttp::response(int status, const QByteArray& body, const QByteArray& extra_headers) {
    return "HTTP/1.1 " + QByteArray::number(status) +
           " X\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" +
           extra_headers + "\r\n" + body;
}

void LoopbackHttp::on_ready(QTcpSocket* socket) {
    // Peeking leaves the bytes in the socket, so a request that arrives in pieces is parsed afresh
    // from its start at the next readyRead.
    const QByteArray buffered = socket->peek(1 << 20);
    const qsizetype head_end = buffered.indexOf("\r\n\r\n");
    if (head_end < 0) return;
    SeenRequest request;
    const QList<QByteArray> lines = buffered.left(head_end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // With the blank line at offset 40 and a length of 5, 49 bytes must be there before the
    // request is recorded and answered.
    if (buffered.size() < head_end + 4 + length) return;
    socket->read(head_end + 4 + length);
    request.body = buffered.mid(head_end + 4, length);
    _seen.append(request);
    if (const std::optional<QByteArray> answer = _answer(request)) {
        socket->write(*answer);
        socket->disconnectFromHost();
    }
}

ScriptedServer::ScriptedServer(Answer answer, double delay) : delay(delay), _answer(std::move(answer)) {
    // A coroutine lambda reads its captures from the function object, so that object must outlive
    // the suspended requests; the destructor therefore drains them before it clears the
    // substitute.
    Api::instance().set_substitute(
        [this](QString method, QString path, QJsonValue body) -> QCoro::Task<RequestResult> {
            // Answered as things stand when the request arrives, delivered after the delay.
            requests.append(method + " " + path);
            RequestResult result = _answer(method, path, body);
            ++in_flight;
            co_await wait_seconds(delay_for ? delay_for(path) : this->delay);
            --in_flight;
            co_return result;
        });
}

ScriptedServer::~ScriptedServer() {
    FrameLoop::instance().step_until([this] { return in_flight == 0; }, 6000);
    Api::instance().set_substitute({});
}

int ScriptedServer::count(const QString& prefix) const {
    int n = 0;
    for (const QString& r : requests)
        n += r.startsWith(prefix);
    return n;
}

LocalServer::LocalServer(const QString& binary, const QStringList& args) {
    _process.setProcessChannelMode(QProcess::MergedChannels);
    _process.start(binary, QStringList{"--port=0"} + args);
    const QByteArray prefix = "orbanel-server listening on ";
    (void)QTest::qWaitFor(
        [&] {
            _printed += _process.readAll();
            const qsizetype at = _printed.indexOf(prefix);
            const qsizetype end = _printed.indexOf('\n', at);
            // False keeps the wait going until the whole line is there; a process that has stopped
            // ends it early with `_host` still empty, which started() reports as false.
            if (at < 0 || end < 0) return _process.state() == QProcess::NotRunning;
            _host = QString::fromUtf8(_printed.mid(at + prefix.size(), end - at - prefix.size())).trimmed();
            return true;
        },
        10000);
}

LocalServer::~LocalServer() {
    _process.terminate();
    if (!_process.waitForFinished(5000)) _process.kill();
}

QByteArray LocalServer::output() {
    _printed += _process.readAll();
    return _printed;
}
