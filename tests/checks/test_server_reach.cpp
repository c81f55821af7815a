// The server reach check on a canned server: the throw-away session stays in memory (session file
// and credential store keep what they held), the password comes from the settings and is never
// printed, failures end as the check says.
#include "api.h"
#include "credential_store.h"
#include "frame_loop.h"
#include "server_reach_check.h"
#include "services.h"
#include "settings_file.h"
#include "shell_test_support.h"
#include "stdout_capture.h"

#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace server_reach_rules;

namespace {
// A file that cannot be opened reads as empty, so comparing two results compares contents and does
// not tell a missing file from an empty one.
QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The cast is unchecked: it is valid only while the current store is the one held in memory.
MemoryCredentialStore& store() {
    return static_cast<MemoryCredentialStore&>(CredentialStore::current());
}

// Runs the check to its end; returns the exit code (-1 when it did not end).
int run_check() {
    ServerReachCheck check;
    // The spy is attached after construction, so the check has to finish in a later frame to be
    // noticed; a signal sent from its constructor would be missed and give -1.
    QSignalSpy finished(&check, &CheckScene::finished);
    step_until_done([&] { return !finished.isEmpty(); });
    return finished.isEmpty() ? -1 : finished.first().at(0).toInt();
}
} // namespace

class TestServerReach : public QObject {
    Q_OBJECT
    std::unique_ptr<Services> _services;

    // Loads before it sets, so that saving the whole file keeps the other settings. A failing
    // QVERIFY leaves only this helper: the failure is recorded, but the calling slot goes on.
    void put_password(const QString& password) {
        SettingsFile file(SETTINGS_FILE);
        file.load();
        file.set_value(SETTINGS_SECTION, SETTINGS_KEY, password);
        QVERIFY(file.save_whole());
    }

private slots:
    void initTestCase() {
        _services = std::make_unique<Services>();
        // With two servers there are two health requests ahead of the registration, which the call
        // positions checked below rely on.
        Api::set_servers({{"Eins", "http://eins.test", "a"}, {"Zwei", "http://zwei.test", "b"}});
    }
    void cleanupTestCase() {
        Api::set_servers({});
        _services.reset();
    }

    void password_from_settings_or_random() {
        // Without a settings file there is no password to read, so two calls give two different
        // random ones of PASSWORD_LENGTH characters.
        QFile::remove(SettingsFile(SETTINGS_FILE).path());
        const QString a = test_password(), b = test_password();
        QCOMPARE(a.size(), PASSWORD_LENGTH);
        QVERIFY(a != b);
        put_password("Pruef-0815");
        QCOMPARE(test_password(), QStringLiteral("Pruef-0815"));
        // The name takes the last five digits of the number: 1234567890123 gives 90123.
        QCOMPARE(throwaway_name(1234567890123), QStringLiteral("reach90123"));
    }

    // The whole pass on canned answers: health of both servers, the account on the first one,
    // no socket (nothing listens), the account deleted with the same password, exit 1.
    void pass_keeps_the_player_session() {
        put_password("Pruef-0815");
        Api& api = Api::instance();
        api.username = "spieler";
        api.host = "http://eins.test";
        api.token = "alt";
        QVERIFY(QCoro::waitFor(store().write(Api::TOKEN_KEY, "alt")));
        SettingsFile session(Api::SETTINGS_PATH);
        session.set_value("session", "username", "spieler");
        // Differs from the host set in Api above, so writing the live session to the file would
        // change its bytes.
        session.set_value("server", "host", "http://spiel.test");
        QVERIFY(session.save_whole());
        const QByteArray session_before = file_bytes(session.path());

        CannedServer server;
        server.on("GET /api/health", RequestResult::success(QJsonObject{{"ok", true}}));
        // Sends back the name it was given, so the account in the answer is the one the check
        // asked for.
        server.on("POST /api/register", [](const QJsonValue& body) {
            return RequestResult::success(QJsonObject{
                {"token", "wegwerf"}, {"user", QJsonObject{{"username", body["username"].toString()}}}});
        });
        server.on("POST /api/account/delete", RequestResult::success(QJsonObject{{"ok", true}}));
        StdoutCapture out;
        QCOMPARE(run_check(), EXIT_FAILURE);

        const QStringList lines = out.lines();
        QVERIFY(lines.contains("Eins (http://eins.test): erreichbar, Antwort {\"ok\":true}"));
        QVERIFY(lines.contains("Zwei (http://zwei.test): erreichbar, Antwort {\"ok\":true}"));
        QVERIFY(lines.contains("WebSocket (wss): KEINE VERBINDUNG"));
        QVERIFY(lines.contains("Testkonto aufgeräumt: ja"));
        QVERIFY(!out.text().contains("Pruef-0815"));
        QCOMPARE(server.count("POST /api/register"), 1);
        // Calls 0 and 1 are the health requests of the two servers, so the registration is call 2.
        const CannedCall& reg = server.calls[2];
        QCOMPARE(reg.host, QStringLiteral("http://eins.test"));
        QVERIFY(reg.body["username"].toString().startsWith("reach"));
        QCOMPARE(reg.body["password"].toString(), QStringLiteral("Pruef-0815"));
        // The last call is the deletion, which has to carry the password used to register.
        QCOMPARE(server.calls.last().body["password"].toString(), QStringLiteral("Pruef-0815"));

        QCOMPARE(file_bytes(session.path()), session_before);
        // The throw-away token "wegwerf" must not have replaced the player's.
        QCOMPARE(store().contents().value(Api::TOKEN_KEY), QStringLiteral("alt"));
        // Api outlives the check, so its switch to a session in memory has to be off again.
        QVERIFY(!api.session_in_memory);
    }

    void failures_are_printed() {
        CannedServer server;
        server.on("GET /api/health", RequestResult::failure("Verbindung abgelehnt"));
        // The registration is still tried after both health requests failed, so both kinds of
        // failure line are expected.
        server.on("POST /api/register", RequestResult::failure("Name vergeben", 409));
        StdoutCapture out;
        QCOMPARE(run_check(), EXIT_FAILURE);
        const QStringList lines = out.lines();
        QVERIFY(lines.contains("Eins (http://eins.test): NICHT erreichbar — Verbindung abgelehnt"));
        QVERIFY(lines.contains("Konto ließ sich nicht anlegen: Name vergeben"));
        // Without an account the check ends before the socket, and there is nothing to delete.
        QVERIFY(!out.text().contains("WebSocket"));
        QCOMPARE(server.count("POST /api/account/delete"), 0);
        QVERIFY(!Api::instance().session_in_memory);
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestServerReach)
#include "test_server_reach.moc"
