// End to end against the local game server: a research, a batch of ships and a melt-down through the
// consoles, and what the consoles showed (time, cost) compared with what the server charged and
// when it finished. The world is grown in process to a lab and a shipyard and saved, then served
// by the built server at a fast clock. The job records carry their durations in real milliseconds
// (`unit_seconds`), so times agree within one real millisecond of game time; the finish is checked
// against the time the console showed, measured on the test's own clock.
#include "api.h"
#include "bottom_sheet.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_button.h"
#include "queue_item.h"
#include "research_view.h"
#include "server_test_support.h"
#include "shell_test_support.h"
#include "shipyard_view.h"
#include "test_support.h"
#include "ui.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {
constexpr double TIME_SCALE = 900;
// One real millisecond in game seconds: the server keeps its times in real milliseconds.
constexpr double TOLERANCE = TIME_SCALE / 1000.0;

QJsonObject queued(const QString& kind, const QString& key) {
    for (const QJsonObject& item : GameState::instance().active_queue(kind))
        if (QueueItem::read(item).item_key == key) return item;
    return {};
}
} // namespace

class TestConsolesEndToEnd : public QObject {
    Q_OBJECT
    QTemporaryDir data;
    std::unique_ptr<ServerProcess> server;
    QWidget* window = nullptr;
    QList<QString> notices;

    bool refresh() {
        QSignalSpy updated(&GameState::instance(), &GameState::state_updated);
        GameState::instance().refresh();
        return QTest::qWaitFor([&] { return updated.count() > 0; }, 10000);
    }

private slots:
    void initTestCase() {
        {
            // A lab, energy and combustion technology, a shipyard and two fighters, grown in
            // game hours that end before now, so the served world starts with nothing due.
            TestServer grown(data.filePath("orbanel-server.sqlite"));
            grown.now = QDateTime::currentMSecsSinceEpoch() - 9000 * TestServer::HOUR;
            const QString token = grown.sign_up("forscherin");
            QVERIFY(!token.isEmpty());
            const int account = grown.world.account_of(token);
            const int home = grown.grow_fleet_base(account);
            QVERIFY(home > 0);
            // A recycling plant needs the shipyard at level 4.
            for (const char* key : {"shipyard", "shipyard", "shipyard", "recycling_plant"})
                QVERIFY(grown.order_and_wait(grown.world.build(account, home, key, 0)));
            QVERIFY(grown.now < QDateTime::currentMSecsSinceEpoch());
            QVERIFY(grown.world.commit());
        }
        server = std::make_unique<ServerProcess>(
            ORBANEL_SERVER, QStringList{"--data=" + data.path(), QString("--time-scale=%1").arg(TIME_SCALE)});
        QVERIFY(!server->host().isEmpty());

        start_live_services();
        connect(&GameState::instance(), &GameState::notice, this,
                [this](const QString& text, const QColor&) { notices.append(text); });
        Api::instance().host = server->host();
        QVERIFY(await_request([] { return Api::instance().login("forscherin", "geheim123"); }, 10000).ok);
        QVERIFY(await_gamedata(10000));
        QVERIFY(refresh());
        QCOMPARE(GameState::instance().building_level("shipyard"), 4);
        QCOMPARE(GameState::instance().building_level("recycling_plant"), 1);
        QVERIFY(GameState::instance().building_level("research_lab") >= 1);

        window = make_window({390, 844});
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    void cleanupTestCase() {
        delete window;
        server.reset();
    }

    void research_time_and_cost_agree_with_the_server() {
        GameState& gs = GameState::instance();
        auto* view = new ResearchView;
        window->layout()->addWidget(view);
        const QJsonObject def = gs.definition("researches", "energy_tech");
        const int level = gs.research_level("energy_tech");
        view->_open_sheet(def);
        QVERIFY(view->sheet());
        const QJsonObject shown_cost =
            GameState::level_cost(def["base"].toObject(), def["factor"].toDouble(), level + 1);
        const double shown = research_rules::research_seconds(shown_cost, ResearchView::infrastructure());
        QCOMPARE(view->sheet()->findChild<QLabel*>("research_time")->text(),
                 "Forschungszeit: " + UI::fmt_duration(shown));
        auto* start = view->sheet()->findChild<KitButton*>("start_button");
        QVERIFY(start->isEnabled());
        QElapsedTimer since_order;
        since_order.start();
        start->click();
        QVERIFY(
            QTest::qWaitFor([&] { return notices.contains("Forschung gestartet: Energietechnik"); }, 10000));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !queued("research", "energy_tech").isEmpty() ||
                       gs.research_level("energy_tech") > level;
            },
            10000));

        const QJsonObject job = queued("research", "energy_tech");
        QVERIFY2(!job.isEmpty(), "the job finished before the state showed it");
        const QueueItem item = QueueItem::read(job);
        QCOMPARE(item.target_level, qint64(level + 1));
        QCOMPARE(job["cost"].toObject(), shown_cost);
        const double charged = item.unit_seconds * TIME_SCALE;
        QVERIFY2(std::abs(charged - shown) <= TOLERANCE,
                 qPrintable(QString("%1 vs %2").arg(charged).arg(shown)));

        QVERIFY(QTest::qWaitFor([&] { return gs.research_level("energy_tech") == level + 1; }, 20000));
        QVERIFY(since_order.elapsed() >= shown / TIME_SCALE * 1000 - 1);
        delete view;
    }

    void unit_time_and_cost_agree_with_the_server() {
        GameState& gs = GameState::instance();
        auto* view = new ShipyardView;
        window->layout()->addWidget(view);
        const QJsonObject def = gs.definition("ships", "light_fighter");
        const int owned = gs.ship_count("light_fighter");
        view->_open_sheet(def);
        QVERIFY(view->sheet());
        auto* slider = view->sheet()->findChild<QSlider*>("amount_slider");
        QVERIFY(slider->maximum() >= 3);
        slider->setValue(3);
        const QJsonObject unit_cost = GameState::level_cost(def["base"].toObject(), 1.0, 1);
        const double shown = shipyard_rules::unit_seconds(unit_cost, ShipyardView::yard());
        QCOMPARE(view->sheet()->findChild<QLabel*>("stat_Bauzeit/Stück")->text(), UI::fmt_duration(shown));
        QCOMPARE(view->sheet()->findChild<QLabel*>("total")->text(),
                 QString("Gesamt: %1 Bauzeit für 3 Stück").arg(UI::fmt_duration(shown * 3)));
        QElapsedTimer since_order;
        since_order.start();
        view->sheet()->findChild<KitButton*>("build_button")->click();
        QVERIFY(QTest::qWaitFor([&] { return notices.contains("3 × Leichter Jäger in Auftrag"); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return !queued("ship", "light_fighter").isEmpty(); }, 10000));

        const QJsonObject job = queued("ship", "light_fighter");
        const QueueItem item = QueueItem::read(job);
        QCOMPARE(item.amount, qint64(3));
        const QJsonObject charged_cost = job["cost"].toObject();
        for (const char* r : {"metal", "crystal", "deuterium"})
            QCOMPARE(charged_cost[r].toDouble(), unit_cost[r].toDouble() * 3);
        QVERIFY(std::abs(item.unit_seconds * TIME_SCALE - shown) <= TOLERANCE);

        // Units arrive one by one; the last after three unit times.
        QVERIFY(QTest::qWaitFor([&] { return gs.ship_count("light_fighter") == owned + 3; }, 20000));
        QVERIFY(since_order.elapsed() >= 3 * shown / TIME_SCALE * 1000 - 3);
        delete view;
    }

    void melting_down_shows_the_refund_the_server_paid() {
        GameState& gs = GameState::instance();
        auto* view = new ShipyardView;
        window->layout()->addWidget(view);
        const int owned = gs.ship_count("light_fighter");
        QVERIFY(owned >= 2);
        view->_open_sheet(gs.definition("ships", "light_fighter"));
        view->sheet()->findChild<QSlider*>("melt_slider")->setValue(2);
        auto* melt = view->sheet()->findChild<KitButton*>("melt_button");
        melt->click();
        melt->click();
        QVERIFY(QTest::qWaitFor([&] { return notices.last().startsWith("Eingeschmolzen"); }, 10000));
        // Two fighters of 3000 metal and 1000 crystal at the plant's 72 %.
        QCOMPARE(notices.last(), QString("Eingeschmolzen — zurück: %1 Me, %2 Kr, 0 De")
                                     .arg(UI::fmt_number(4320), UI::fmt_number(1440)));
        QVERIFY(QTest::qWaitFor([&] { return gs.ship_count("light_fighter") == owned - 2; }, 10000));
        delete view;
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestConsolesEndToEnd)
#include "test_consoles_e2e.moc"
