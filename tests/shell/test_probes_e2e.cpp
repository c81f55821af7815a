// One run of the program under the offscreen platform against the local game server: every sheet
// name of the probes in one go, then the screenshot, which ends the run.
#include "api.h"
#include "shell_test_support.h"
#include "test_support.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

class TestProbesEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void every_sheet_name_then_the_shot() {
        ServerProcess server(ORBANEL_SERVER, {});
        QVERIFY(!server.host().isEmpty());
        Api::create();
        Api::instance().host = server.host();
        const QString user = "sonde" + QString::number(QCoreApplication::applicationPid());
        bool registered = false;
        [](bool* out, QString user) -> QCoro::Task<> {
            const RequestResult r = co_await Api::instance().register_account(user, "geheim123");
            *out = r.ok;
        }(&registered, user);
        QVERIFY(QTest::qWaitFor([&] { return registered; }, 10000));
        QVERIFY(!Api::instance().token.isEmpty());

        // The client finds its session in the session file (no credential store here).
        QTemporaryDir data;
        QVERIFY(QDir(data.path()).mkpath("orbanel"));
        QFile session(data.filePath("orbanel/session.cfg"));
        QVERIFY(session.open(QIODevice::WriteOnly));
        session.write(QString("[server]\nhost=\"%1\"\n\n[session]\nusername=\"%2\"\ntoken=\"%3\"\n")
                          .arg(server.host(), user, Api::instance().token)
                          .toUtf8());
        session.close();

        const QStringList names{"konto",
                                "planet",
                                "foerderung",
                                "inventar",
                                "flotte",
                                "allianz",
                                "allianzen",
                                "boerse",
                                "routen",
                                "historie",
                                "kopfgelder",
                                "einsaetze",
                                "profil",
                                "erfolge",
                                "bestenliste",
                                "bestenliste-nester",
                                "bestenliste-erfolge",
                                "einstellungen",
                                "ton",
                                "ereignisse",
                                "kommandant",
                                "kommandant-pve",
                                "aufgaben",
                                "story",
                                "chronik",
                                "story-dialog",
                                "story-abschluss",
                                "story-offen",
                                "story-ende",
                                "rang"};
        const QString shot = data.filePath("probes.png");
        QStringList args;
        for (const QString& name : names)
            args.append("--menue=" + name);
        args << "--shot=" + shot << "--shot-nach=60";

        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_DATA_HOME", data.path());
        client.setProcessEnvironment(env);
        client.setProgram(ORBANEL_CLIENT);
        client.setArguments(args);
        client.start();
        QVERIFY(client.waitForStarted(5000));
        QVERIFY(QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 180000));
        const QString out = QString::fromUtf8(client.readAllStandardOutput());
        const QString err = QString::fromUtf8(client.readAllStandardError());
        QVERIFY2(client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0,
                 qPrintable(out + err));
        QVERIFY2(out.contains("SHOT " + shot), qPrintable(out));
        QVERIFY2(!QImage(shot).isNull(), qPrintable(shot));
        // The real claim ran; nothing failed to load.
        QVERIFY2(out.contains("STORY abgeschlossen: "), qPrintable(out));
        QVERIFY2(!out.contains("nicht geladen"), qPrintable(out));
        QVERIFY2(!err.contains("AddressSanitizer") && !err.contains("runtime error"), qPrintable(err));
    }
};

ORBANEL_TEST_MAIN(TestProbesEndToEnd)
#include "test_probes_e2e.moc"
