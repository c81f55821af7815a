// The server reach check against orbanel-server on a loopback port: health, a throw-away account,
// the push socket and the account deleted again; the player's session file and stored token stay
// as they were and the password is not printed.
#include "api.h"
#include "credential_store.h"
#include "server_reach_check.h"
#include "settings_file.h"
#include "shell_test_support.h"
#include "stdout_capture.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace server_reach_rules;

namespace {
QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestServerReachE2e : public QObject {
    Q_OBJECT
private slots:
    void reaches_the_local_server() {
        start_live_services();
        ServerProcess server(ORBANEL_SERVER, {});
        // An empty host means that the server did not come up, and the rest would have nothing to
        // talk to.
        QVERIFY(!server.host().isEmpty());
        Api::set_servers({{"Lokal", server.host(), "Entwicklung"}});

        SettingsFile settings(SETTINGS_FILE);
        // A fixed password, so that the output can be searched for it below.
        settings.set_value(SETTINGS_SECTION, SETTINGS_KEY, "Reichweit1");
        QVERIFY(settings.save_whole());
        SettingsFile session(Api::SETTINGS_PATH);
        session.set_value("server", "host", "http://spiel.test");
        session.set_value("session", "username", "spieler");
        QVERIFY(session.save_whole());
        // Taken before the check starts, as the state the file must still have afterwards.
        const QByteArray session_before = file_bytes(session.path());
        QVERIFY(QCoro::waitFor(CredentialStore::current().write(Api::TOKEN_KEY, "alt")));

        StdoutCapture out;
        auto* check = new ServerReachCheck;
        QSignalSpy finished(check, &CheckScene::finished);
        // A real server answers in real time, so this runs the event loop for up to 20 s instead
        // of stepping frames.
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().at(0).toInt(), EXIT_SUCCESS);
        const QStringList lines = out.lines();
        // One server gives exactly three lines. The size is tested first, so a shorter output
        // fails here, with the whole text shown, before any line is read by index.
        QVERIFY2(lines.size() == 3 && lines[0].startsWith("Lokal (" + server.host() + "): erreichbar, Antwort {"),
                 qPrintable(out.text()));
        QCOMPARE(lines[1], QStringLiteral("WebSocket (wss): verbunden"));
        QCOMPARE(lines[2], QStringLiteral("Testkonto aufgeräumt: ja"));
        QVERIFY(!out.text().contains("Reichweit1"));
        QCOMPARE(file_bytes(session.path()), session_before);
        // An empty optional becomes an empty string, so a lost token shows up as a failed
        // comparison.
        QCOMPARE(QCoro::waitFor(CredentialStore::current().read(Api::TOKEN_KEY)).value_or(QString()),
                 QStringLiteral("alt"));
        // The check has no parent that would delete it.
        delete check;
        Api::set_servers({});
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestServerReachE2e)
#include "test_server_reach_e2e.moc"
