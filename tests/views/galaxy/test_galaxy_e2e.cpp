// The galaxy view against the local game server: a new player's galaxy shows the sensor range the
// server reports, the own system lists the home planet with its switch button, and the pictures
// of both modes are saved in portrait and landscape.
#include "api.h"
#include "frame_loop.h"
#include "galaxy_map.h"
#include "galaxy_view.h"
#include "game_screen.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "login_screen.h"
#include "root_screen.h"
#include "shell_test_support.h"
#include "ui.h"

#include <QLayout>
#include <QLineEdit>

// Starts a server process, registers a fresh player through the login and follows one window from
// the map to the home system and back. The expected numbers are not canned: the test asks the same
// server for its own galaxy scan and compares the view's status line with that reply. The server
// and the live services must be up before the test reads the host, and the server object lives
// until the cleanup resets it. Replies arrive in real time, so the test polls with time limits
// instead of stepping frames.
class TestGalaxyEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerProcess> server;
    QString host;

    static QStringList texts(QWidget* root) {
        QStringList out;
        for (KitLabel* l : root->findChildren<KitLabel*>())
            out << l->text();
        return out;
    }

private slots:
    void initTestCase() {
        server = std::make_unique<ServerProcess>(ORBANEL_SERVER, QStringList{});
        host = server->host();
        QVERIFY(!host.isEmpty());
        start_live_services();
    }
    void cleanupTestCase() { server.reset(); }

    void the_galaxy_of_a_new_player() {
        Api::instance().host = host;
        // The process id in the player name keeps one run from asking for the name another run has
        // already registered.
        QWidget* window = make_window({390, 844});
        GameScreen* game = register_and_enter(
            start_root(window), host, "sterngucker" + QString::number(QCoreApplication::applicationPid()));
        QVERIFY(game);

        // What the server says the sensors see.
        const int galaxy = int(GameState::instance().planet["galaxy"].toInt());
        const int home = int(GameState::instance().planet["system"].toInt());
        QJsonObject scan;
        // The lambda captures nothing and takes its inputs as parameters, because a coroutine
        // copies parameters into its frame, while captures would die with the temporary lambda at
        // the end of the statement.
        [](int g, QJsonObject* out) -> QCoro::Task<> {
            const RequestResult r = co_await Api::instance().galaxy_scan(g);
            *out = r.data.toObject();
        }(galaxy, &scan);
        // The object stays empty until the coroutine writes the reply into it, so being non-empty
        // is the sign that the scan has arrived.
        QVERIFY(QTest::qWaitFor([&] { return !scan.isEmpty(); }, 5000));

        game->_switch_tab("galaxy");
        auto* view = qobject_cast<GalaxyView*>(game->place_view("galaxy"));
        QVERIFY(view);
        QVERIFY(QTest::qWaitFor([view] { return view->status_text().contains("aufgeklärt"); }, 10000));
        QCOMPARE(view->status_text(),
                 QString("%1 von %2 Systemen aufgeklärt · Sensorreichweite %3 (Spionagetechnik %4)")
                     .arg(scan["revealed"].toArray().size())
                     .arg(scan["total"].toInt())
                     .arg(scan["radius"].toInt())
                     .arg(scan["espionage"].toInt()));
        QCOMPARE(view->map()->count(), 400);
        QVERIFY(view->map()->is_revealed(home));
        QTest::qWait(200);
        QCOMPARE(save_shot(window, "e2e_galaxy_map_390x844.png"), pixel_size(window));

        view->_open_system(home);
        const int position = int(GameState::instance().planet["position"].toInt());
        QVERIFY(QTest::qWaitFor([view] { return view->list()->layout()->count() >= 15; }, 10000));
        // Positions count from 1 and layout items from 0. A revealed system has no leading rows,
        // so position 4 is item 3.
        QWidget* own_row = view->list()->layout()->itemAt(position - 1)->widget();
        QVERIFY(texts(own_row).join('|').contains("  (du)"));
        bool switch_button = false;
        for (KitButton* b : own_row->findChildren<KitButton*>())
            switch_button |= b->text() == "Wechseln";
        QVERIFY(switch_button);
        QTest::qWait(200);
        QCOMPARE(save_shot(window, "e2e_galaxy_system_390x844.png"), pixel_size(window));

        window->resize(1280, 800);
        QTest::qWait(300);
        QCOMPARE(save_shot(window, "e2e_galaxy_system_1280x800.png"), pixel_size(window));
        view->_back_to_map();
        // The mode and the text are both awaited, since the picture below needs the map with its
        // scan loaded.
        QVERIFY(QTest::qWaitFor(
            [view] { return !view->in_system_mode() && view->status_text().contains("aufgeklärt"); }, 10000));
        QTest::qWait(300);
        QCOMPARE(save_shot(window, "e2e_galaxy_map_1280x800.png"), pixel_size(window));
        delete window;
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestGalaxyEndToEnd)
#include "test_galaxy_e2e.moc"
