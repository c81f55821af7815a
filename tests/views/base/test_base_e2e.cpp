// The base view against the local game server: a new player orders buildings, rivals and a
// delivery are sent through the development routes, and the base shows the grown buildings, the
// server's job times in the queue bar and the arrivals with their server times. Screenshots in
// portrait and landscape.
#include "api.h"
#include "base_test_support.h"
#include "base_view.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_panel.h"
#include "login_screen.h"
#include "root_screen.h"
#include "ui.h"
#include "ui_format.h"
#include "wall_clock.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Posts one request and waits for its answer.
RequestResult post(const QString& path, const QJsonObject& body) {
    return await_request([=] { return Api::instance().post_json(path, body); }, 10000);
}
} // namespace

class TestBaseEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerProcess> server;
    QString host;

private slots:
    void initTestCase() {
        server = std::make_unique<ServerProcess>(ORBANEL_SERVER, QStringList{"--time-scale=60"});
        host = server->host();
        QVERIFY(!host.isEmpty());
        start_live_services();
    }

    void cleanupTestCase() { server.reset(); }

    void a_growing_colony_with_jobs_and_arrivals() {
        Api::instance().host = host;
        QWidget* window = make_window({390, 844});
        BaseView* base =
            enter_base(window, host, "builder" + QString::number(QCoreApplication::applicationPid()));
        QVERIFY(base);
        const int planet = GameState::instance().planet_id();

        // Grow a few buildings, one order after the other finishing on the server's clock.
        for (const char* key : {"metal_mine", "solar_plant", "crystal_mine"}) {
            const int before = GameState::instance().building_level(key);
            const RequestResult r = post("/api/build", {{"planet_id", planet}, {"key", key}});
            QVERIFY2(r.ok, qPrintable(r.error));
            QVERIFY(QTest::qWaitFor(
                [&] { return await_refresh(10000) && GameState::instance().building_level(key) > before; },
                20000));
        }
        QCOMPARE(GameState::instance().building_level("metal_mine"), 1);
        QVERIFY(await_refresh(10000));
        QCOMPARE(base->slot_element("metal_mine")->level, GameState::instance().building_level("metal_mine"));
        QVERIFY(!base->slot_element("metal_mine")->picture.isNull());

        // Two running or waiting jobs: the queue bar reads the server's times.
        for (const char* key : {"metal_mine", "crystal_mine"}) {
            const RequestResult r = post("/api/build", {{"planet_id", planet}, {"key", key}});
            QVERIFY2(r.ok, qPrintable(r.error));
        }
        // Rivals and a delivery, sent through the development routes.
        QVERIFY(post("/api/dev/incoming", {{"mission", "attack"}, {"seconds", 600}}).ok);
        QVERIFY(post("/api/dev/incoming", {{"mission", "spy"}, {"seconds", 240}}).ok);
        QVERIFY(post("/api/dev/delivery", {{"kind", "route"}, {"seconds", 900}}).ok);
        QVERIFY(await_refresh(10000));
        const QList<QJsonObject> jobs = GameState::instance().active_queue("building");
        QCOMPARE(jobs.size(), 2);
        const double finish = ui_format::parse_time(jobs[0]["finish_at"].toString());
        QVERIFY(finish > WallClock::now());
        const QStringList rows = base->queue_texts();
        QCOMPARE(rows.size(), 2);
        QVERIFY2(rows[1].endsWith("Bau · wartet"), qPrintable(rows[1]));
        const QStringList arrivals = base->arrival_texts();
        QCOMPARE(arrivals.size(), 3);
        QVERIFY2(arrivals[0].startsWith("Spionage aus ") && arrivals[0].contains("| in 3m") &&
                     arrivals[0].endsWith("· 3 Schiffe"),
                 qPrintable(arrivals[0]));
        QVERIFY2(arrivals[1].startsWith("Angriff aus ") && arrivals[1].contains("| in 9m") &&
                     arrivals[1].endsWith("· 46 Schiffe"),
                 qPrintable(arrivals[1]));
        QVERIFY2(arrivals[2].startsWith("Handelsroute → ") && arrivals[2].contains("| in 14m") &&
                     arrivals[2].endsWith("· 8000 Metall 3000 Kristall"),
                 qPrintable(arrivals[2]));
        QVERIFY(base->slot_element("metal_mine")->cd->isVisibleTo(base));

        QTest::qWait(300);
        QCOMPARE(save_shot(window, "base_e2e_390x844.png"), pixel_size(window));
        window->resize(1280, 800);
        QTest::qWait(400);
        QCOMPARE(save_shot(window, "base_e2e_1280x800.png"), pixel_size(window));
        delete window;
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestBaseEndToEnd)
#include "test_base_e2e.moc"
