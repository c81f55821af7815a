/*
 * Serves JSON requests and WebSocket streams on one port. _tcp accepts each connection, and
 * on_ready peeks at the head to choose the path: an upgrade is handed to _ws and comes back
 * through on_stream, while a plain request goes to the handler and is answered by respond, which
 * closes the connection. Open streams are kept in _streams by account, where push and
 * close_streams find them.
 */
#include "http_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrl>
#include <QWebSocket>

namespace {
// Together with the 4 bytes of the blank line, these bound how much on_ready peeks at.
constexpr qsizetype MAX_HEAD = 16 * 1024;
constexpr qsizetype MAX_BODY = 1024 * 1024;

const char* reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 413:
        return "Payload Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    default:
        return "Status";
    }
}
} // namespace

HttpServer::HttpServer(Handler handler, StreamOwner stream_owner, QObject* parent)
    : QObject(parent), _handler(std::move(handler)), _stream_owner(std::move(stream_owner)) {
    connect(&_tcp, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = _tcp.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { on_ready(socket); });
            // The context is the socket, not this, so the disconnect(this) calls in on_ready leave
            // the clean-up in place.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    connect(&_ws, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket* socket = _ws.nextPendingConnection())
            on_stream(socket);
    });
}

bool HttpServer::listen(quint16 port) {
    // Bound to the loopback address, so only programs on the same machine can connect. Returns
    // false if the port cannot be opened.
    return _tcp.listen(QHostAddress::LocalHost, port);
}

void HttpServer::on_ready(QTcpSocket* socket) {
    // Peek, never read, until the head is complete: an upgrade must reach the WebSocket server
    // with its head still in the socket.
    const QByteArray buffered = socket->peek(MAX_HEAD + MAX_BODY + 4);
    const qsizetype head_end = buffered.indexOf("\r\n\r\n");
    // An incomplete head stays in the socket, and the next readyRead parses again from the start.
    if (head_end < 0) {
        if (buffered.size() > MAX_HEAD) respond(socket, Reply::error(400, "Anfragekopf zu groß"));
        return;
    }
    HttpRequest request;
    const QList<QByteArray> lines = buffered.left(head_end).split('\n');
    // value() gives an empty array for a missing part, so a malformed request line yields an empty
    // method or path instead of an index out of range.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    const QUrl target(QString::fromUtf8(first.value(1)));
    request.path = target.path();
    request.query = QUrlQuery(target);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Only the first colon splits, so "Host: localhost:8080" keeps its port. A repeated header
        // keeps its last value.
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    if (request.headers.value("upgrade").toLower() == "websocket") {
        // Must come before the handover, or on_ready would run again on bytes that now belong to
        // the WebSocket server.
        socket->disconnect(this);
        if (take_failure(request.path)) {
            socket->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        _ws.handleConnection(socket);
        return;
    }
    bool length_ok = true;
    // A missing length counts as 0; one that is not a number clears length_ok and is refused with
    // 413, like one that is too large.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong(&length_ok);
    if (!length_ok || length < 0 || length > MAX_BODY) {
        socket->disconnect(this);
        respond(socket, Reply::error(413, "Anfrage zu groß"));
        return;
    }
    // With the head ending at 100 and a length of 20, 124 bytes must be there. Until then nothing
    // is consumed.
    if (buffered.size() < head_end + 4 + length) return;
    // One request per connection: later bytes must not start a second reply.
    socket->disconnect(this);
    socket->read(head_end + 4 + length);
    request.body = buffered.mid(head_end + 4, length);
    // Stands before the handler, so a forced failure changes nothing in the world.
    if (take_failure(request.path)) {
        respond(socket, Reply::error(502, "Absichtlicher Fehler für " + request.path + " (--fail-once)"));
        return;
    }
    respond(socket, _handler(request));
}

void HttpServer::respond(QTcpSocket* socket, const Reply& reply) {
    // A body that is neither object nor array is sent empty, with length 0. The length counts
    // UTF-8 bytes, not characters.
    QByteArray body;
    if (reply.body.isObject())
        body = QJsonDocument(reply.body.toObject()).toJson(QJsonDocument::Compact);
    else if (reply.body.isArray())
        body = QJsonDocument(reply.body.toArray()).toJson(QJsonDocument::Compact);
    socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " " + reason(reply.status) +
                  "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
                  "\r\nConnection: close\r\n\r\n" + body);
    // Qt closes only after the pending bytes are written, so the reply is not cut off.
    socket->disconnectFromHost();
}

void HttpServer::on_stream(QWebSocket* socket) {
    const int account =
        _stream_owner(QUrlQuery(socket->requestUrl()).queryItemValue("token", QUrl::FullyDecoded));
    // Account 0 means the token has no owner.
    if (!account) {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, "Nicht angemeldet");
        socket->deleteLater();
        return;
    }
    // An account may hold several streams at once; the removal below names the socket too, so the
    // others stay.
    _streams.insert(account, socket);
    connect(socket, &QWebSocket::disconnected, this, [this, account, socket] {
        _streams.remove(account, socket);
        socket->deleteLater();
    });
}

void HttpServer::push(int account, const QString& type, const QJsonObject& payload) {
    const QString frame = QString::fromUtf8(
        QJsonDocument(QJsonObject{{"type", type}, {"payload", payload}}).toJson(QJsonDocument::Compact));
    // An account without an open stream gets nothing, and the message is not kept for later.
    for (QWebSocket* socket : _streams.values(account))
        socket->sendTextMessage(frame);
}

void HttpServer::close_streams(int account) {
    // values() returns a copy, so the disconnected handler can remove entries from _streams while
    // this loop runs.
    for (QWebSocket* socket : _streams.values(account))
        socket->close();
}
