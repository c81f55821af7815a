// The real client classes against the local game server, on the real frame clock: register, log
// in, load the catalogue, refresh, queue a building, receive its completion push and see the level
// rise.
#include "api.h"
#include "frame_loop.h"
#include "game_state.h"
#include "service_test_support.h"
#include "test_support.h"
#include "ui_colors.h"

#include <QSignalSpy>
#include <QWebSocket>

class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        FrameLoop::instance().start_real(60);
        Api::create();
        GameState::create();
    }

    void a_building_rises_after_its_push() {
        // 200 times faster: the first metal mine takes 108 / 200 s.
        LocalServer server(ORBANEL_SERVER_BINARY, {"--time-scale=200"});
        QVERIFY(server.started());
        Api& api = Api::instance();
        GameState& state = GameState::instance();
        api.host = server.host();

        QVERIFY(await_result(api.register_account("ende", "geheim123")).ok);
        api.logout();
        const RequestResult login = await_result(api.login("ende", "geheim123"));
        QVERIFY2(login.ok, qPrintable(login.error));
        QCOMPARE(api.username, QString("ende"));
        auto loaded = start_task(api.load_gamedata());
        QVERIFY(QTest::qWaitFor([&] { return loaded->has_value(); }, 10000));
        QVERIFY(**loaded);
        QCOMPARE(state.display_name("metal_mine"), QString("Metallmine"));

        QSignalSpy updated(&state, &GameState::state_updated);
        state.refresh();
        QVERIFY(updated.wait(10000));
        QVERIFY(state.planet_id() > 0);
        QCOMPARE(state.building_level("metal_mine"), 0);
        QVERIFY(state.live_metal >= 500.0);
        QVERIFY(QTest::qWaitFor(
            [&] { return api.socket() && api.socket()->state() == QAbstractSocket::ConnectedState; }, 10000));

        QSignalSpy events(&api, &Api::event_received);
        QSignalSpy notices(&state, &GameState::notice);
        QSignalSpy sounds(&state, &GameState::sfx_requested);
        const RequestResult build = await_result(api.build(state.planet_id(), "metal_mine"));
        QVERIFY2(build.ok, qPrintable(build.error));

        QVERIFY(QTest::qWaitFor([&] { return !events.isEmpty(); }, 10000));
        QCOMPARE(events[0][0].toString(), QString("queue_completed"));
        const QJsonObject payload = events[0][1].toJsonObject();
        QCOMPARE(payload.value("item_key").toString(), QString("metal_mine"));
        QCOMPARE(payload.value("finished").toBool(), true);
        QCOMPARE(notices.value(0).value(0).toString(), QString("Metallmine ausgebaut"));
        QCOMPARE(notices.value(0).value(1).value<QColor>(), UiColors::OK);
        QCOMPARE(sounds.value(0).value(0).toString(), QString("build_done"));

        // The push started a refresh; the new level arrives with it.
        QVERIFY(QTest::qWaitFor([&] { return state.building_level("metal_mine") == 1; }, 10000));
        QVERIFY(state.active_queue("building").isEmpty());
        api.logout();
        QVERIFY(state.planet.isEmpty());
    }

    // Behind a proxy a single 502 must not leave the client without state or events: the failed
    // first overview is asked for again on the refresh cycle, and a refused stream handshake is
    // retried after 3 s instead of hanging.
    void a_failed_first_overview_and_a_refused_stream_recover() {
        LocalServer server(ORBANEL_SERVER_BINARY, {"--fail-once=/api/overview", "--fail-once=/api/ws"});
        QVERIFY(server.started());
        Api& api = Api::instance();
        GameState& state = GameState::instance();
        api.host = server.host();
        QSignalSpy notices(&state, &GameState::notice);
        QVERIFY(await_result(api.register_account("proxy", "geheim123")).ok);
        state.refresh();
        QVERIFY(QTest::qWaitFor([&] { return !notices.isEmpty(); }, 5000));
        QVERIFY(state.planet.isEmpty());
        // The stream was refused once and comes up on its retry.
        QVERIFY(QTest::qWaitFor(
            [&] { return api.socket() && api.socket()->state() == QAbstractSocket::ConnectedState; }, 8000));
        // The overview comes on the next cycle, 15 s later, without anything else asking.
        QVERIFY(QTest::qWaitFor([&] { return state.planet_id() > 0; }, 20000));
        api.logout();
    }
};

ORBANEL_TEST_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
