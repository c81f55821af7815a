// The local game server: the client's peer for development and end-to-end tests. Binds 127.0.0.1
// only.
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    quint16 port = 0;
    for (const QString& a : app.arguments().mid(1))
        if (a.startsWith("--port=")) port = quint16(a.mid(7).toUInt());

    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, port)) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    QObject::connect(&server, &QTcpServer::newConnection, [&server] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                const QByteArray head = socket->peek(8192);
                if (!head.contains("\r\n\r\n")) return;
                socket->readAll();
                const bool health = head.startsWith("GET /api/health ");
                const QByteArray body = QJsonDocument(health ? QJsonObject{{"ok", true}}
                                                             : QJsonObject{{"error", "Nicht gefunden"}})
                                            .toJson(QJsonDocument::Compact);
                socket->write((health ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                              QByteArray("Content-Type: application/json\r\nContent-Length: ") +
                              QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    std::printf("orbanel-server listening on http://127.0.0.1:%u\n", unsigned(server.serverPort()));
    std::fflush(stdout);
    return app.exec();
}
