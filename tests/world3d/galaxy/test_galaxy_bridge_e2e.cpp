// The galaxy tab in 3D against the local game server: the bridge shows the server's galaxy, a
// tapped star opens its system, the planet tags carry the server's names and a tapped planet is
// selected; pictures of the map and the system in portrait and landscape.
#include "galaxy_bridge.h"
#include "galaxy_view.h"
#include "galaxy_world.h"

#include "api.h"
#include "frame_loop.h"
#include "game_screen.h"
#include "game_state.h"
#include "resources.h"
#include "shell_test_support.h"
#include "synthetic_pointer.h"
#include "ui.h"
#include "user_args.h"

// One server process serves the whole class: initTestCase starts it and cleanupTestCase stops it.
// The single test walks one window through map, home system and own planet, and each stage needs
// the state the stage before left behind. World and tags change over later frames, so the test
// polls with a time limit instead of checking at once.
class TestGalaxyBridgeEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerProcess> server;
    // Filled once the server runs; the same value goes to Api and to the registration, so both
    // talk to this process.
    QString host;

    // The kind must match exactly but the text only as a substring, so callers can look for a
    // fragment such as ":" or " (du)" without knowing the rest of the tag.
    static bool has_tag(GalaxyBridge* bridge, const QString& kind, const QString& text) {
        for (const auto& t : bridge->shown_tags())
            if (t.kind == kind && t.text.contains(text)) return true;
        return false;
    }

private slots:
    void initTestCase() {
        // Set before a window exists; the test later checks through use_3d() that the switch took
        // effect.
        UserArgs::set({"--3d"});
        Resources::set_root(QStringLiteral(ORBANEL_SOURCE_DIR) + "/res");
        server = std::make_unique<ServerProcess>(ORBANEL_SERVER, QStringList{});
        host = server->host();
        // A failed check in initTestCase makes Qt Test skip the test functions, so nothing runs
        // against an empty host.
        QVERIFY(!host.isEmpty());
        start_live_services();
    }
    void cleanupTestCase() { server.reset(); }

    void the_galaxy_tab_in_3d() {
        Api::instance().host = host;
        QWidget* window = make_window({390, 844});
        // The process id keeps the account names of test processes running side by side apart.
        GameScreen* game = register_and_enter(
            start_root(window), host, "sternkarte" + QString::number(QCoreApplication::applicationPid()));
        QVERIFY(game);
        QVERIFY(UI::instance().use_3d());
        const int home = GameState::instance().planet["system"].toInt();
        // The server's names of the own planets in the home system (a tag may yield to another's).
        QStringList own_names;
        // The added line break pins the match to the end of the name line: "Kora\n" is not found
        // in a tag that reads "Kora II".
        for (const QJsonValue& v : GameState::instance().planets)
            if (v["system"].toInt() == home) own_names << v["name"].toString() + "\n";
        // A nameless planet would give a bare "\n", which matches any tag with two lines and would
        // make the later search meaningless.
        QVERIFY(!own_names.isEmpty() && !own_names.contains("\n"));

        game->_switch_tab("galaxy");
        auto* view = qobject_cast<GalaxyView*>(game->place_view("galaxy"));
        QVERIFY(view);
        QVERIFY(QTest::qWaitFor([view] { return view->_g3d() != nullptr; }, 10000));
        auto* bridge = qobject_cast<GalaxyBridge*>(view->_g3d());
        QVERIFY(bridge);
        GalaxyWorld* world = bridge->world();
        // Both must hold before the first picture: the world knows the player's home, and its
        // noise is ready.
        QVERIFY(QTest::qWaitFor([&] { return world->own_system() == home && world->noise_ready(); }, 20000));
        QVERIFY(
            QTest::qWaitFor([&] { return has_tag(bridge, "own", UI::instance().coord_text(home)); }, 10000));
        QCOMPARE(save_shot(window, "e2e_galaxy3d_map_390x844.png"), pixel_size(window));
        window->resize(1280, 800);
        QTest::qWait(500);
        QCOMPARE(save_shot(window, "e2e_galaxy3d_map_1280x800.png"), pixel_size(window));
        window->resize(390, 844);
        QTest::qWait(300);

        // A tap on the home star, close enough to open it.
        world->rig().set_distance(20);
        world->rig().set_target(world->system_pos(home));
        // Ends a running glide, so the camera stays at the distance and target just set.
        world->rig().set_gliding(false);
        QVERIFY(QTest::qWaitFor([&] { return has_tag(bridge, "system", ":"); }, 5000));
        QCOMPARE(save_shot(window, "e2e_galaxy3d_map_close_390x844.png"), pixel_size(window));
        const auto [pixel, front] = world->system_screen_pos(home);
        QVERIFY(front);
        // The world answers in render pixels while the pointer needs window coordinates: at a
        // scale of 2, pixel 780 is 390 in the bridge, which mapTo then shifts into the window.
        const QPointF at = bridge->mapTo(window, pixel / bridge->_scale());
        synthetic_pointer::touch_press(window, at);
        synthetic_pointer::touch_release(window, at);
        // View and world each keep a mode of their own; the step is done only when both have
        // changed.
        QVERIFY(QTest::qWaitFor([&] { return view->in_system_mode() && world->mode() == "system"; }, 10000));
        QCOMPARE(view->_system(), home);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::any_of(own_names.begin(), own_names.end(),
                                   [&](const QString& n) { return has_tag(bridge, "planet", n); });
            },
            30000));
        QVERIFY(has_tag(bridge, "planet", " (du)"));

        // A tap on the own planet, through the view's system layer, selects it.
        const int position = GameState::instance().planet["position"].toInt();
        QVERIFY(QTest::qWaitFor([&] { return world->planet_screen_pos(position).front; }, 5000));
        // The position is asked for again after the wait, so the tap uses the current one.
        const QPointF planet =
            bridge->mapTo(window, world->planet_screen_pos(position).pos / bridge->_scale());
        // Without this the wait after the tap could pass on a selection that was there before.
        QVERIFY(world->selected_planet() != position);
        synthetic_pointer::touch_press(window, planet);
        synthetic_pointer::touch_release(window, planet);
        QVERIFY(QTest::qWaitFor([&] { return world->selected_planet() == position; }, 5000));
        QTest::qWait(300);
        QCOMPARE(save_shot(window, "e2e_galaxy3d_system_390x844.png"), pixel_size(window));
        window->resize(1280, 800);
        QTest::qWait(800);
        QCOMPARE(save_shot(window, "e2e_galaxy3d_system_1280x800.png"), pixel_size(window));
        // The window goes while the server still runs; cleanupTestCase stops that later.
        delete window;
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestGalaxyBridgeEndToEnd)
#include "test_galaxy_bridge_e2e.moc"
