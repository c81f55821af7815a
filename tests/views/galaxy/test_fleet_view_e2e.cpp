// End to end in real frame mode against the local game server: a flight sent by a new player
// shows in the fleets console with its arrival countdown, the recall turns it on the server and the
// console follows the refreshed state with the way home and no recall button.
#include "api.h"
#include "fleet_view.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "shell_test_support.h"
#include "test_support.h"
#include "ui.h"
#include "view_registry.h"

#include <QJsonArray>

namespace {
constexpr int DEADLINE_MS = 60000;

} // namespace

class TestFleetViewEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerProcess> server;
    QWidget* window = nullptr;

private slots:
    void initTestCase() {
        server = std::make_unique<ServerProcess>(ORBANEL_SERVER, QStringList{});
        QVERIFY(!server->host().isEmpty());
        start_live_services();
        Api::instance().host = server->host();
        window = make_window({390, 844});
    }
    void cleanupTestCase() {
        delete window;
        server.reset();
    }

    void a_flight_shows_is_recalled_and_comes_home() {
        const QString pid = QString::number(QCoreApplication::applicationPid());
        QVERIFY(await_request([pid] { return Api::instance().register_account("flotte" + pid, "geheim123"); }).ok);
        QVERIFY(await_gamedata());
        QVERIFY(await_refresh());
        GameState& gs = GameState::instance();
        const QJsonObject home = gs.planet;
        const QJsonObject target{{"galaxy", home["galaxy"]}, {"system", home["system"]}, {"position", 15}};
        const RequestResult sent = await_request([&] {
            return Api::instance().fleet_send({{"planet_id", gs.planet_id()},
                                               {"target", target},
                                               {"mission", "explore"},
                                               {"ships", QJsonObject{{"small_cargo", 1}}},
                                               {"speed_percent", 100}});
        });
        QVERIFY2(sent.ok, qPrintable(sent.error));
        // A refresh asked for while another is under way only marks it stale: ask until it shows.
        QVERIFY(QTest::qWaitFor([&] { return await_refresh() && gs.fleets.size() == 1; }, DEADLINE_MS));

        QPointer<FleetView> view = ViewRegistry::create<FleetView>("scripts/views/fleet_view");
        QVERIFY(view);
        view->setParent(window);
        view->setGeometry(window->rect());
        view->show();
        const auto card = [&]() -> QWidget* {
            const QList<QWidget*> cards = view->box()->findChildren<QWidget*>("fleet_card");
            return cards.size() == 1 ? cards.first() : nullptr;
        };
        QVERIFY(card());
        QVERIFY(card()->findChild<KitLabel*>("countdown")->text().startsWith("Ankunft in "));
        QCOMPARE(card()->findChild<KitLabel*>("mission")->text(), QString("Sondenflug"));
        int stationed = -1; // the one under way
        for (const QJsonValue& count : home["ships"].toObject())
            stationed += count.toInt();
        QCOMPARE(view->box()->findChild<QWidget*>("stationed_ships")->findChild<KitLabel*>("value_Schiffe")->text(),
                 QString::number(stationed));

        card()->findChild<KitButton*>("recall")->click();
        QVERIFY(QTest::qWaitFor([&] { return card() && !card()->findChild<KitButton*>("recall"); }, DEADLINE_MS));
        QCOMPARE(gs.fleets.first()["state"].toString(), QString("returning"));
        QVERIFY(card()->findChild<KitLabel*>("countdown")->text().startsWith("Rückkehr in "));
        // The server refuses a second recall.
        const RequestResult again =
            await_request([&] { return Api::instance().fleet_recall(gs.fleets.first()["id"].toInt()); });
        QVERIFY(!again.ok);
        QVERIFY(!again.error.isEmpty());
        delete view.data();
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestFleetViewEndToEnd)
#include "test_fleet_view_e2e.moc"
