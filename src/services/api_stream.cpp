// The pushed-event stream of `Api`: wanted after a sign-in, polled every frame, re-opened after a
// drop. Receive only.
#include "api.h"

#include <QJsonDocument>
#include <QUrl>
#include <QWebSocket>

namespace {
// Seconds until the next attempt after a dropped stream, and after an attempt that could not start.
constexpr double RETRY_AFTER_CLOSE = 3.0;
constexpr double RETRY_AFTER_FAILED_START = 5.0;
// Seconds of frame time an attempt may take until the stream is open; then it counts as dropped.
constexpr double CONNECT_DEADLINE = 10.0;
// Keeps a wait of N frames from slipping to frame N+1 through rounding of the summed deltas.
constexpr double DELAY_TOLERANCE = 1e-9;
} // namespace

QString Api::stream_address() const {
    QString base = host;
    base.replace("https://", "wss://");
    base.replace("http://", "ws://");
    return base + "/api/ws?token=" + QString::fromLatin1(QUrl::toPercentEncoding(token));
}

void Api::open_socket() {
    _socket_wanted = true;
    open_stream();
}

void Api::open_stream() {
    if (token.isEmpty()) return;
    drop_socket();
    const QUrl url(stream_address(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != "ws" && url.scheme() != "wss") || url.host().isEmpty()) {
        _reconnect_delay = RETRY_AFTER_FAILED_START;
        return;
    }
    _socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Qt's own bound is near 2 GB, and a frame costs several times its size until it is parsed.
    _socket->setMaxAllowedIncomingFrameSize(MAX_STREAM_FRAME);
    _socket->setMaxAllowedIncomingMessageSize(MAX_STREAM_FRAME);
    // Connected before opening: frames that follow the handshake at once are not lost.
    connect(_socket, &QWebSocket::textMessageReceived, this,
            [this](const QString& text) { _stream_frames.append(text); });
    connect(_socket, &QWebSocket::binaryMessageReceived, this,
            [this](const QByteArray& bytes) { _stream_frames.append(QString::fromUtf8(bytes)); });
    connect(_socket, &QWebSocket::connected, this, [this] { _socket_connected = true; });
    // Qt 6.4 keeps the connection of a refused handshake (any answer but 101) open until the peer
    // closes it: any error counts as a drop, noticed on the next poll.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(_socket, &QWebSocket::errorOccurred, this, [this] { _socket_failed = true; });
#else
    connect(_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this] { _socket_failed = true; });
#endif
    _connect_time_left = CONNECT_DEADLINE;
    _socket->open(url);
}

void Api::drop_socket() {
    _stream_frames.clear();
    _socket_connected = false;
    _socket_failed = false;
    if (!_socket) return;
    QWebSocket* socket = _socket;
    _socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void Api::on_frame(double delta) {
    if (!_socket) {
        if (_socket_wanted && !token.isEmpty()) {
            _reconnect_delay -= delta;
            if (_reconnect_delay <= DELAY_TOLERANCE) open_stream();
        }
        return;
    }
    deliver_frames();
    if (!_socket) return;
    if (!_socket_connected) _connect_time_left -= delta;
    const bool too_slow = !_socket_connected && _connect_time_left <= DELAY_TOLERANCE;
    if (_socket_failed || too_slow || _socket->state() == QAbstractSocket::UnconnectedState) {
        drop_socket();
        _reconnect_delay = RETRY_AFTER_CLOSE;
    }
}

void Api::deliver_frames() {
    // A listener may log out while an event is handled; the frames after it are dropped then.
    while (_socket && !_stream_frames.isEmpty()) {
        const QString text = _stream_frames.takeFirst();
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        if (!doc.isObject()) continue;
        const QJsonObject frame = doc.object();
        if (!frame.contains("type")) continue;
        const QJsonValue type = frame.value("type");
        emit event_received(type.isString() ? type.toString() : type.toVariant().toString(),
                            frame.value("payload").toObject());
    }
}
