/*
 * Tries the servers over the real network in one coroutine that frame 1 starts. The health round
 * only prints; the exit code hangs on the account and the socket. The Api singleton carries host,
 * session and socket from step to step, so the steps must keep their order: host, memory session,
 * account, socket, deletion, logout.
 */
#include "server_reach_check.h"

#include "api.h"
#include "console.h"
#include "frame_timer.h"
#include "settings_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QWebSocket>
#include <chrono>

namespace server_reach_rules {

QString test_password() {
    SettingsFile file(SETTINGS_FILE);
    file.load();
    const QString stored = file.value(SETTINGS_SECTION, SETTINGS_KEY, QString()).toString();
    if (!stored.isEmpty()) return stored;
    // Leaves out l, o, I, O, 0 and 1, which are easily confused; 56 characters remain. bounded()
    // excludes its upper limit, so the index stays within the string.
    static const QString ALPHABET = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString made;
    for (int i = 0; i < PASSWORD_LENGTH; ++i)
        made += ALPHABET[int(QRandomGenerator::system()->bounded(ALPHABET.size()))];
    return made;
}

// 1234567890 gives "reach67890". Small remainders are not padded: 300005 gives "reach5".
QString throwaway_name(qint64 microseconds) {
    return QString("reach%1").arg(microseconds % 100000);
}

} // namespace server_reach_rules

using namespace server_reach_rules;

namespace {
QString json_text(const QJsonValue& v) {
    if (v.isObject()) return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray()) return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    // A bare value: wrapped and unwrapped again, so strings keep their quotes.
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    // Cuts off the array's brackets: ["ok"] becomes "ok" with its quotes, [5] becomes 5.
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

bool socket_open() {
    const QWebSocket* s = Api::instance().socket();
    return s && s->state() == QAbstractSocket::ConnectedState;
}
} // namespace

ServerReachCheck::ServerReachCheck(QWidget* parent) : CheckScene(parent) {}

void ServerReachCheck::check_frame(int frame) {
    if (frame == 1) _run();
}

QCoro::Task<> ServerReachCheck::_run() {
    // The scene can be destroyed while the coroutine waits, so self is tested after each co_await
    // before members are used.
    QPointer<ServerReachCheck> self(this);
    Api& api = Api::instance();
    const QList<Api::Server> servers = Api::servers();
    for (const Api::Server& server : servers) {
        api.host = server.host;
        const RequestResult health = co_await api.get_json("/api/health");
        if (!self) co_return;
        if (health.ok)
            console_line(QString("%1 (%2): erreichbar, Antwort %3").arg(server.name, server.host, json_text(health.data)));
        else
            console_line(QString("%1 (%2): NICHT erreichbar — %3").arg(server.name, server.host, health.error));
    }
    // The loop left the host at the last server; the account belongs on the first.
    if (!servers.isEmpty()) api.host = servers.first().host;

    api.session_in_memory = true;
    const QString password = test_password();
    const QString user = throwaway_name(std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count());
    const RequestResult made = co_await api.register_account(user, password);
    if (!self) co_return;
    if (!made.ok) {
        console_line("Konto ließ sich nicht anlegen: " + made.error);
        api.session_in_memory = false;
        finish(EXIT_FAILURE);
        co_return;
    }

    api.open_socket();
    // Ends early once the socket is open; a failed connection uses up all SOCKET_FRAMES frames.
    for (int i = 0; i < SOCKET_FRAMES && !socket_open(); ++i) {
        co_await next_frame();
        if (!self) co_return;
    }
    const bool connected = socket_open();
    console_line(QString("WebSocket (wss): %1").arg(connected ? "verbunden" : "KEINE VERBINDUNG"));

    // Runs whether or not the socket opened. A failed deletion is printed but leaves the exit code
    // alone.
    const RequestResult deleted = co_await api.account_delete(password);
    if (!self) co_return;
    console_line("Testkonto aufgeräumt: " + (deleted.ok ? QString("ja") : deleted.error));
    api.logout();
    api.session_in_memory = false;
    finish(connected ? EXIT_SUCCESS : EXIT_FAILURE);
}
