// End to end in real frame mode against the local game server: boot to the login screen, register
// a new player, land on the game screen, receive the first state, log out.
#include "api.h"
#include "frame_loop.h"
#include "game_screen.h"
#include "game_state.h"
#include "kit_button.h"
#include "login_screen.h"
#include "root_screen.h"
#include "shell_test_support.h"
#include "test_support.h"
#include "toast_layer.h"
#include "top_bar.h"
#include "ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QWebSocket>

// Runs the real shell in one process and a game server in another, and steers it through the
// widgets a player would use. The server is started once for the class. Each step waits on a
// condition with a time limit, and the state it proves is what the next step builds on: screen,
// session, first state, open socket, accepted order. Api and GameState are singletons, so the test
// and the screens look at the same session and planet.
class TestShellEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerProcess> server;
    QString host;

private slots:
    // Qt Test runs this once before the tests and skips them if a check here fails, so no test
    // starts without a host.
    void initTestCase() {
        server = std::make_unique<ServerProcess>(ORBANEL_SERVER, QStringList{"--time-scale=60"});
        host = server->host();
        QVERIFY(!host.isEmpty());

        start_live_services();
    }
    void cleanupTestCase() {
        server.reset();
    }

    void register_play_and_log_out() {
        Api::instance().host = host;
        QWidget* window = make_window({390, 844});
        RootScreen* root = start_root(window);

        // The cast gives null for another screen or none yet, so the wait runs until the login
        // screen is the current one.
        QVERIFY(QTest::qWaitFor([root] { return qobject_cast<LoginScreen*>(root->current_screen()); }, 15000));
        auto* login = qobject_cast<LoginScreen*>(root->current_screen());
        QCOMPARE(login->error_text(), QString());
        // The process id keeps the names of two test runs going on at once apart.
        login->user_field()->setText("pilot" + QString::number(QCoreApplication::applicationPid()));
        login->password_field()->setText("geheim123");
        login->address_field()->setText(host);
        // The spy must exist before the click, or an update that arrives early would not be
        // counted.
        QSignalSpy updated(&GameState::instance(), &GameState::state_updated);
        login->register_button()->click();

        QVERIFY(QTest::qWaitFor([root] { return qobject_cast<GameScreen*>(root->current_screen()); }, 15000));
        auto* game = qobject_cast<GameScreen*>(root->current_screen());
        QVERIFY(Api::instance().has_session());
        QVERIFY(QTest::qWaitFor([&updated] { return updated.count() > 0; }, 15000));
        QVERIFY(QTest::qWaitFor([game] { return game->started(); }, 5000));
        QVERIFY(GameState::instance().planet_id() > 0);
        QVERIFY(game->top_bar()->label_text("planet_name") != "…");
        // The stocks tick between fetches.
        const QString metal = game->top_bar()->label_text("metal");
        QVERIFY(QTest::qWaitFor([&] { return game->top_bar()->label_text("metal") != metal; }, 10000));

        // A finished job comes as a pushed event over the stream and shows as a toast.
        QVERIFY(QTest::qWaitFor(
            [] { return Api::instance().socket() && Api::instance().socket()->state() == QAbstractSocket::ConnectedState; },
            5000));
        // Collects the labels anew on each call, because toasts can appear while the test waits.
        const auto toast_texts = [root] {
            QStringList texts;
            for (QWidget* toast : root->toast_layer()->toasts())
                for (QLabel* label : toast->findChildren<QLabel*>()) texts.append(label->text());
            return texts;
        };
        bool ordered = false;
        // The flag comes in as a parameter, not a capture: the lambda is a temporary that is gone
        // after this statement, while parameters live on in the coroutine's frame.
        [](bool* out) -> QCoro::Task<> {
            const RequestResult r = co_await Api::instance().build(GameState::instance().planet_id(), "metal_mine");
            *out = r.ok;
        }(&ordered);
        QVERIFY(QTest::qWaitFor([&] { return ordered; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return toast_texts().join("|").contains("ausgebaut"); }, 20000));

        // QPointer turns null when its object is destroyed, so the later wait proves that the old
        // screen is deleted and not just replaced.
        QPointer<GameScreen> gone = game;
        Api::instance().logout();
        QVERIFY(QTest::qWaitFor([root] { return qobject_cast<LoginScreen*>(root->current_screen()); }, 5000));
        QVERIFY(QTest::qWaitFor([&gone] { return gone.isNull(); }, 5000));
        QVERIFY(!Api::instance().has_session());
        delete window;
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestShellEndToEnd)
#include "test_shell_e2e.moc"
