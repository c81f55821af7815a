// One run of the program under the offscreen platform against the local game server: every sheet
// name of the probes in one go, then the screenshot, which ends the run. Beside it, probe sheets
// in this process's own window, saved as pictures in portrait and landscape.
#include "api.h"
#include "frame_loop.h"
#include "frame_timer.h"
#include "game_screen.h"
#include "game_state.h"
#include "node_groups.h"
#include "root_screen.h"
#include "shell_test_support.h"
#include "test_support.h"
#include "ui.h"
#include "user_args.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

// Tests the probes against a real server process in two ways. The first slot prepares an account
// and a claimable story step through this process's own Api, hands the session to a client process
// in a file, and judges that client by its exit code, output and picture. The second opens probe
// sheets in windows of this process and saves them. Both use the shared Api and UserArgs, so the
// second clears up after each run.
class TestProbesEndToEnd : public QObject {
    Q_OBJECT
private slots:
    // No slot here steps the frames by hand, so the loop has to run on its own before anything
    // waits on the frame clock.
    void initTestCase() {
        FrameLoop::instance().start_real();
        create_services();
    }

    void every_sheet_name_then_the_shot() {
        ServerProcess server(ORBANEL_SERVER, {"--time-scale=60"});
        QVERIFY(!server.host().isEmpty());
        Api::instance().host = server.host();
        // The process number keeps the account names of test processes running side by side apart.
        const QString user = "sonde" + QString::number(QCoreApplication::applicationPid());
        bool registered = false;
        // The lambda takes its data as parameters instead of captures. Parameters are copied into
        // the coroutine's frame, while captures would go with the temporary lambda at the first
        // suspension. The flag is passed as a pointer and has to outlive the coroutine, which the
        // wait below sees to.
        [](bool* out, QString user) -> QCoro::Task<> {
            const RequestResult r = co_await Api::instance().register_account(user, "geheim123");
            *out = r.ok;
        }(&registered, user);
        QVERIFY(QTest::qWaitFor([&] { return registered; }, 10000));
        QVERIFY(!Api::instance().token.isEmpty());

        // The story's first step (the solar plant) becomes claimable, so that the probe's claim is real.
        bool refreshed = false;
        // The planet's id comes from the game state, so the state has to be loaded before the
        // build order can name a planet.
        [](bool* out) -> QCoro::Task<> {
            co_await GameState::instance().refresh();
            *out = true;
        }(&refreshed);
        QVERIFY(QTest::qWaitFor([&] { return refreshed; }, 10000));
        QVERIFY(GameState::instance().planet_id() > 0);
        bool ordered = false;
        [](bool* out) -> QCoro::Task<> {
            const RequestResult r =
                co_await Api::instance().build(GameState::instance().planet_id(), "solar_plant");
            *out = r.ok;
        }(&ordered);
        QVERIFY(QTest::qWaitFor([&] { return ordered; }, 10000));
        // Two flags keep "finished asking" apart from "the step is claimable", so a step that
        // never gets ready fails at its own check and not as a mere timeout.
        bool claimable = false, polled = false;
        [](bool* claimable, bool* polled) -> QCoro::Task<> {
            // Up to 120 requests with 0.25 s between them are at least 30 s of polling; the 60 s
            // of the wait below leave as much again for the answers.
            for (int i = 0; i < 120 && !*claimable; ++i) {
                const RequestResult r = co_await Api::instance().tasks();
                // A key missing on the way gives an empty object and in the end false, so an
                // answer without a story just leads to another round.
                const QJsonObject step = r.data.toObject().value("story").toObject().value("step").toObject();
                *claimable = step.value("claimable").toBool();
                if (!*claimable) co_await wait_seconds(0.25);
            }
            *polled = true;
        }(&claimable, &polled);
        QVERIFY(QTest::qWaitFor([&] { return polled; }, 60000));
        QVERIFY(claimable);

        // The client finds its session in the session file (no credential store here).
        QTemporaryDir data;
        // QFile creates files but no folders, so the folder has to be there before the open.
        QVERIFY(QDir(data.path()).mkpath("orbanel"));
        QFile session(data.filePath("orbanel/session.cfg"));
        QVERIFY(session.open(QIODevice::WriteOnly));
        // The client gets the account registered above: the same host, name and token, so the step
        // made claimable is the one it finds.
        session.write(QString("[server]\nhost=\"%1\"\n\n[session]\nusername=\"%2\"\ntoken=\"%3\"\n")
                          .arg(server.host(), user, Api::instance().token)
                          .toUtf8());
        // Closing writes out the buffer; the client must not start on a half-written file.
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
        // The option is repeated, once for each of the 30 names, so a single run goes through them
        // all.
        for (const QString& name : names)
            args.append("--menue=" + name);
        args << "--shot=" + shot << "--shot-nach=60";

        QProcess client;
        // The client inherits the whole environment and only two entries are replaced.
        // XDG_DATA_HOME makes the temporary folder its data folder, which is where the session
        // file was put.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_DATA_HOME", data.path());
        client.setProcessEnvironment(env);
        client.setProgram(ORBANEL_CLIENT);
        client.setArguments(args);
        client.start();
        QVERIFY(client.waitForStarted(5000));
        // qWaitFor() goes on handling events, so the client's output is taken in while it runs;
        // three minutes are the limit for all sheets.
        QVERIFY(QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 180000));
        const QString out = QString::fromUtf8(client.readAllStandardOutput());
        const QString err = QString::fromUtf8(client.readAllStandardError());
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        // On failure both output streams are printed.
        QVERIFY2(client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0,
                 qPrintable(out + err));
        QVERIFY2(out.contains("SHOT " + shot), qPrintable(out));
        // Loading the file checks more than its presence: a picture that cannot be decoded is null
        // too.
        QVERIFY2(!QImage(shot).isNull(), qPrintable(shot));
        // The real claim ran; nothing failed to load.
        QVERIFY2(out.contains("STORY abgeschlossen: "), qPrintable(out));
        QVERIFY2(!out.contains("nicht geladen"), qPrintable(out));
        // The undefined-behaviour sanitizer can report an error and let the program run on, so the
        // exit code alone would not show it.
        QVERIFY2(!err.contains("AddressSanitizer") && !err.contains("runtime error"), qPrintable(err));
    }

    void probe_sheets_in_portrait_and_landscape() {
        ServerProcess server(ORBANEL_SERVER, {});
        QVERIFY(!server.host().isEmpty());
        const struct {
            QSize size;
            QString probe;
            QString shot;
        } runs[] = {{{390, 844}, "--menue=kommandant-pve", "probes_skills_pve_390x844.png"},
                    {{1280, 800}, "--menue=story-offen", "probes_story_open_1280x800.png"}};
        int n = 0;
        for (const auto& run : runs) {
            // The probe's option has to be in place before the root screen starts.
            UserArgs::set({run.probe});
            std::unique_ptr<QWidget> window(make_window(run.size));
            RootScreen* root = start_root(window.get());
            // Both runs register at the same server, so the counter gives each its own name:
            // process 4711 makes bild4711x1 and bild4711x2.
            GameScreen* game = register_and_enter(
                root, server.host(), QString("bild%1x%2").arg(QCoreApplication::applicationPid()).arg(++n));
            QVERIFY(game);
            // The probe opens its sheet some time after the game screen stands; a member in the
            // group is the sign that it is there.
            QVERIFY(QTest::qWaitFor([] { return !NodeGroups::members("sheet_overlay").isEmpty(); }, 15000));
            // The sheet's entrance, on the frame clock.
            const double settled = FrameLoop::instance().time() + 1.5;
            QVERIFY(QTest::qWaitFor([settled] { return FrameLoop::instance().time() >= settled; }, 10000));
            QCOMPARE(save_shot(window.get(), run.shot), pixel_size(window.get()));
            // A sheet left in the group would satisfy the next run's wait before its own sheet has
            // opened.
            for (QObject* sheet : NodeGroups::members("sheet_overlay"))
                delete sheet;
            // The Api outlives the window, so the session has to end here for the next run to
            // start without one.
            Api::instance().logout();
        }
        UserArgs::set({});
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestProbesEndToEnd)
#include "test_probes_e2e.moc"
