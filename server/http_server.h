#pragma once
// HTTP and the event stream on one loopback port. A connection whose request head asks for a
// WebSocket upgrade is handed to a QWebSocketServer unread; every other request is read whole,
// answered as JSON and the connection closed. A path marked with `fail_once` gets one HTTP 502
// instead (an upgrade a plain 502 response) before it is served again.
//
// Owned by main; lives as long as the server. Single thread.
#include "http_message.h"

#include <QMultiHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QWebSocketServer>
#include <functional>

class QTcpSocket;
class QWebSocket;

class HttpServer : public QObject {
public:
    using Handler = std::function<Reply(const HttpRequest&)>;
    // The account a stream token belongs to, 0 when none.
    using StreamOwner = std::function<int(const QString& token)>;

    HttpServer(Handler handler, StreamOwner stream_owner, QObject* parent = nullptr);
    bool listen(quint16 port);
    quint16 port() const { return _tcp.serverPort(); }
    QString error_text() const { return _tcp.errorString(); }

    // Sends {type, payload} to every open stream of the account.
    void push(int account, const QString& type, const QJsonObject& payload);
    void close_streams(int account);
    // The next request for `path` (without the query) is refused with 502; marking a path n times
    // refuses its next n requests.
    void fail_once(const QString& path) { _fail_once.append(path); }

private:
    void on_ready(QTcpSocket* socket);
    void on_stream(QWebSocket* socket);
    static void respond(QTcpSocket* socket, const Reply& reply);
    bool take_failure(const QString& path) { return _fail_once.removeOne(path); }

    Handler _handler;
    StreamOwner _stream_owner;
    QTcpServer _tcp;
    QWebSocketServer _ws{"orbanel-server", QWebSocketServer::NonSecureMode};
    QMultiHash<int, QWebSocket*> _streams;
    QStringList _fail_once;
};
