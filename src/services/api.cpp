#include "api.h"

#include "console.h"
#include "credential_store.h"
#include "frame_loop.h"
#include "frame_timer.h"
#include "json_read.h"
#include "page_origin.h"
#include "settings_file.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <qcoronetworkreply.h>
#include <cstring>
#include <utility>

#ifndef ORBANEL_DEFAULT_HOST
#error "ORBANEL_DEFAULT_HOST must name the default game server"
#endif

const QString Api::DEFAULT_HOST = QStringLiteral(ORBANEL_DEFAULT_HOST);
const QList<Api::Server> Api::SERVERS = {{"Orbanel", Api::DEFAULT_HOST, "Öffentlicher Spielserver"}};

namespace {
Api* g_api = nullptr;

QList<Api::Server>& test_servers() {
    static QList<Api::Server> list;
    return list;
}

// Stored hosts that an earlier local set-up left behind; they mean the default server.
bool stale_local_host(const QString& host) {
    return host.isEmpty() || host == "http://127.0.0.1:8080" || host == "http://localhost:8080";
}

QByteArray json_text(const QJsonValue& value) {
    if (value.isObject()) return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray()) return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A lone scalar: written as the only element of a list, without the brackets.
    const QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2);
}

// Any JSON value, scalars included; null for an empty or unparsable body.
QJsonValue parse_json(const QByteArray& body) {
    if (body.trimmed().isEmpty()) return QJsonValue::Null;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return QJsonValue::Null;
    return doc.array().first();
}

// The server's `error` field as text, whatever JSON type it has.
QString error_field_text(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isDouble()) return QString::number(value.toDouble(), 'g', 15);
    if (value.isBool()) return value.toBool() ? "true" : "false";
    if (value.isNull()) return "null";
    return QString::fromUtf8(json_text(value));
}

// A request body that can be read once only. Qt 6.4 sends a request again, POSTs included, when
// the connection ends before any reply came; the server may have carried it out by then. Qt resends
// only after rewinding the body, and this one refuses, so the reply fails instead (every call stays
// one exchange).
class OnceBody : public QIODevice {
public:
    explicit OnceBody(QByteArray bytes) : _bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return _bytes.size() - _read + QIODevice::bytesAvailable(); }
    bool reset() override { return false; }

protected:
    qint64 readData(char* data, qint64 max) override {
        const qint64 n = qMin(max, qint64(_bytes.size()) - _read);
        memcpy(data, _bytes.constData() + _read, size_t(n));
        _read += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray _bytes;
    qint64 _read = 0;
};

bool startable(const QUrl& url) {
    return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
}

// Network and proxy failures (and anything without an HTTP status) mean the exchange never
// completed; content and server errors come with a status and are judged by it.
bool transport_failed(QNetworkReply::NetworkError error, int status) {
    if (error == QNetworkReply::NoError) return false;
    if (error < QNetworkReply::ContentAccessDenied) return true;
    return status == 0;
}
} // namespace

Api& Api::create() {
    Q_ASSERT(!g_api);
    g_api = new Api();
    return *g_api;
}

Api& Api::instance() {
    Q_ASSERT(g_api);
    return *g_api;
}

bool Api::exists() { return g_api != nullptr; }

Api::~Api() {
    QList<QPointer<QNetworkReply>> replies;
    for (QNetworkReply* reply : _network->findChildren<QNetworkReply*>()) replies.append(reply);
    for (const QPointer<QNetworkReply>& reply : replies)
        if (reply && reply->isRunning()) reply->abort();
    // An awaiting coroutine resumes through a queued call on its reply, also on one that finished
    // before: deliver those calls while the replies and this object still exist, or the coroutines
    // would never end.
    for (const QPointer<QNetworkReply>& reply : replies)
        if (reply) QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
    if (g_api == this) g_api = nullptr;
}

Api::Api() : _network(new QNetworkAccessManager(this)) {
    _network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &Api::on_frame);
}

QCoro::Task<> Api::restore_session() {
    CredentialStore& store = CredentialStore::current();
    const QString origin = PageOrigin::read();
    host = origin.isEmpty() ? DEFAULT_HOST : origin;
    username.clear();
    token.clear();

    SettingsFile file(SETTINGS_PATH);
    if (!file.load()) {
        token = (co_await store.read(TOKEN_KEY)).value_or(QString());
        co_return;
    }
    if (origin.isEmpty()) {
        const QString stored = file.value("server", "host", DEFAULT_HOST).toString();
        host = stale_local_host(stored) ? DEFAULT_HOST : stored;
    }
    username = file.value("session", "username", QString()).toString();
    token = (co_await store.read(TOKEN_KEY)).value_or(QString());
    const QString old_token = file.value("session", "token", QString()).toString();
    if (token.isEmpty() && !old_token.isEmpty()) {
        // A token that an earlier version kept in the file moves into the credential store. The
        // file keeps it until the store has taken it, so a store that fails loses nothing.
        token = old_token;
        const bool moved = co_await store.write(TOKEN_KEY, token);
        if (moved)
            write_session_file();
        else
            report_store_failure();
    }
}

QList<Api::Server> Api::servers() {
    return test_servers().isEmpty() ? SERVERS : test_servers();
}

void Api::set_servers(const QList<Server>& servers) {
    test_servers() = servers;
}

void Api::report_store_failure() {
    if (std::exchange(_store_failure_reported, true)) return;
    console_warning("Schlüsselbund nicht verfügbar: die Anmeldung gilt nur bis zum Programmende");
}

void Api::write_session_file() const {
    SettingsFile file(SETTINGS_PATH);
    file.set_value("server", "host", host);
    file.set_value("session", "username", username);
    file.save_whole();
}

void Api::set_substitute(Substitute substitute) {
    _substitute = std::move(substitute);
}

QCoro::Task<RequestResult> Api::request_async(QString method, QString path, QJsonValue body) {
    if (_substitute) {
        // The copy keeps the substitute alive while it answers, even if it is replaced meanwhile.
        const Substitute substitute = _substitute;
        co_return co_await substitute(std::move(method), std::move(path), std::move(body));
    }
    co_return co_await send(std::move(method), std::move(path), std::move(body));
}

QCoro::Task<RequestResult> Api::send(QString method, QString path, QJsonValue body) {
    const QUrl url(host + path);
    if (!startable(url)) co_return RequestResult::failure("Server nicht erreichbar");

    QNetworkRequest request(url);
    // HTTP/1.1 with keep-alive: Qt 6.4's HTTP/2 fails the requests still queued on a connection
    // that the server ends (GOAWAY), and every call must stay one exchange.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    if (!token.isEmpty()) request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    const QByteArray payload = body.isNull() || body.isUndefined() ? QByteArray() : json_text(body);

    QNetworkReply* reply = nullptr;
    if (method == "GET" && payload.isEmpty()) {
        reply = _network->get(request);
    } else {
        // Streamed as it stands (not copied into a buffer that Qt could rewind).
        request.setHeader(QNetworkRequest::ContentLengthHeader, payload.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto* once = new OnceBody(payload);
        reply = method == "POST" ? _network->post(request, once)
                                 : _network->sendCustomRequest(request, method.toUtf8(), once);
        once->setParent(reply);
    }

    // Qt's transfer timeout measures silence; this deadline bounds the whole exchange. An abort
    // still finishes the reply, so the await below always resumes.
    auto* deadline = new FrameTimer(reply);
    deadline->set_single_shot(true);
    connect(deadline, &FrameTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(request_timeout);

    co_await qCoro(reply).waitForFinished();
    deadline->stop();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QJsonValue data = reply->isOpen() ? parse_json(reply->readAll()) : QJsonValue(QJsonValue::Null);
    reply->deleteLater();

    if (transport_failed(error, status))
        co_return RequestResult::failure("Keine Verbindung zum Server", status, data);
    if (status >= 400) {
        const QJsonObject object = data.toObject();
        const QString text = data.isObject() && object.contains("error")
                                 ? error_field_text(object.value("error"))
                                 : QString("Fehler %1").arg(status);
        co_return RequestResult::failure(text, status, data);
    }
    co_return RequestResult::success(data, status);
}

QCoro::Task<RequestResult> Api::get_json(QString path) {
    return request_async("GET", std::move(path));
}

QCoro::Task<RequestResult> Api::post_json(QString path, QJsonValue body) {
    return request_async("POST", std::move(path), std::move(body));
}

QCoro::Task<RequestResult> Api::sign_in(QString path, QJsonObject body) {
    RequestResult result = co_await post_json(std::move(path), std::move(body));
    if (result.ok) co_await store_session(result.data);
    co_return result;
}

QCoro::Task<RequestResult> Api::login(QString user, QString password, QString code) {
    QJsonObject body{{"username", user}, {"password", password}};
    if (!code.isEmpty()) body["code"] = code;
    return sign_in("/api/login", body);
}

QCoro::Task<RequestResult> Api::register_account(QString user, QString password) {
    return sign_in("/api/register", QJsonObject{{"username", user}, {"password", password}});
}

QCoro::Task<RequestResult> Api::login_apple(QString identity_token, QString user) {
    return sign_in("/api/login/apple", QJsonObject{{"identity_token", identity_token}, {"username", user}});
}

QCoro::Task<RequestResult> Api::login_gamecenter(QJsonObject proof, QString user) {
    proof.insert("username", user);
    return sign_in("/api/login/gamecenter", std::move(proof));
}

QCoro::Task<> Api::store_session(QJsonValue data) {
    if (!data.isObject()) co_return;
    const QJsonObject reply = data.toObject();
    token = jtext(reply, "token");
    if (reply.value("user").isObject()) username = jtext(jobj(reply, "user"), "username");
    if (session_in_memory) {
        open_socket();
        co_return;
    }
    write_session_file();
    CredentialStore& store = CredentialStore::current();
    const QString stored = token;
    if (stored.isEmpty()) {
        co_await store.remove(TOKEN_KEY);
    } else {
        const bool kept = co_await store.write(TOKEN_KEY, stored);
        if (!kept) report_store_failure();
    }
    if (token != stored) co_return; // logged out (or signed in again) meanwhile
    open_socket();
}

void Api::logout() {
    token.clear();
    username.clear();
    _socket_wanted = false;
    drop_socket();
    if (!session_in_memory) {
        write_session_file();
        CredentialStore::current().remove(TOKEN_KEY); // runs on by itself
    }
    emit logged_out();
}

QCoro::Task<bool> Api::load_gamedata() {
    const RequestResult result = co_await get_json("/api/gamedata");
    if (!result.ok || !result.data.isObject()) co_return false;
    gamedata = result.data.toObject();
    co_return true;
}
