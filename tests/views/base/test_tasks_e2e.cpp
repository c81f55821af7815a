// The tasks sheet against the local game server: a new player builds the first metal mine and a
// colony's mine, and the guide and colony claims in the sheet grant the inventory items the
// server's tasks view promised, with the crate flying and no second toast for the pushed grant.
// Screenshots in portrait and landscape.
#include "api.h"
#include "base_test_support.h"
#include "base_view.h"
#include "frame_loop.h"
#include "game_state.h"
#include "json_read.h"
#include "kit_button.h"
#include "overlay_layer.h"
#include "reward_fly.h"
#include "tasks_sheet.h"
#include "ui.h"

#include <QSignalSpy>
#include <QTest>

namespace {
QJsonArray items() {
    return jarr(await_request([] { return Api::instance().inventory(); }, 10000).data.toObject(), "items");
}

bool flying(QWidget* window) {
    for (QWidget* layer : OverlayLayer::of(window)->layers())
        if (qobject_cast<RewardFlight*>(layer) && layer->isVisible()) return true;
    return false;
}

TasksSheet* tasks_of(BaseView* base) {
    return base->sheet() ? base->sheet()->findChild<TasksSheet*>() : nullptr;
}
} // namespace

class TestTasksEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerProcess> server;
    QString host;

    // Orders the next level of `key` on `planet` and waits until `done` holds.
    bool build_until(int planet, const QString& key, std::function<bool()> done) {
        const RequestResult r = await_request([&] { return Api::instance().build(planet, key, 0); }, 10000);
        if (!r.ok) {
            qWarning() << r.error;
            return false;
        }
        return QTest::qWaitFor([&] { return await_refresh(10000) && done(); }, 30000);
    }

    // Presses the claim button of the open sheet's `card` and waits for the crate and the new
    // item; the item's kind and amount are returned.
    QJsonObject claim_in_sheet(QWidget* window, BaseView* base, const char* card, int items_before) {
        TasksSheet* sheet = tasks_of(base);
        QWidget* holder = sheet ? sheet->findChild<QWidget*>(card) : nullptr;
        auto* button = holder ? holder->findChild<QAbstractButton*>("claim_button") : nullptr;
        if (!button) return {};
        QSignalSpy pushes(&Api::instance(), &Api::event_received);
        button->click();
        if (!QTest::qWaitFor([&] { return flying(window); }, 10000)) return {};
        // The pushed grant arrives in the grant window.
        const bool pushed = QTest::qWaitFor(
            [&] {
                for (const QList<QVariant>& p : pushes)
                    if (p[0].toString() == "inventory") return true;
                return false;
            },
            10000);
        if (!pushed) return {};
        const QJsonArray now = items();
        if (now.size() != items_before + 1) return {};
        return now.last().toObject();
    }

private slots:
    void initTestCase() {
        server = std::make_unique<ServerProcess>(ORBANEL_SERVER, QStringList{"--time-scale=60"});
        host = server->host();
        QVERIFY(!host.isEmpty());
        start_live_services();
    }

    void cleanupTestCase() { server.reset(); }

    void claims_in_the_sheet_grant_what_the_server_promised() {
        Api::instance().host = host;
        QWidget* window = make_window({390, 844});
        BaseView* base =
            enter_base(window, host, "aufgaben" + QString::number(QCoreApplication::applicationPid()));
        QVERIFY(base);
        GameState& gs = GameState::instance();
        const int home = gs.planet_id();
        int colony = 0;
        for (const QJsonValue& p : gs.planets)
            if (jint(p.toObject(), "id") != home) colony = int(jint(p.toObject(), "id"));
        QVERIFY(colony > 0);

        QVERIFY(build_until(home, "metal_mine", [&] { return gs.building_level("metal_mine") >= 1; }));
        QVERIFY(build_until(colony, "metal_mine", [&] {
            for (const QJsonValue& c :
                 jarr(await_request([] { return Api::instance().tasks(); }, 10000).data.toObject(),
                      "colonies"))
                if (jint(c.toObject(), "planet_id") == colony) return jbool(c.toObject(), "done");
            return false;
        }));

        QSignalSpy notices(&gs, &GameState::notice);
        base->_open_quests();
        QVERIFY(QTest::qWaitFor([&] { return tasks_of(base) != nullptr; }, 10000));
        const QJsonObject promised = base->_tasks_cache();
        const QJsonObject guide = jobj(promised, "guide");
        QVERIFY(jbool(guide, "done"));
        QVERIFY(base->quest_chip()->text().startsWith("Aufgaben ("));

        // The guide claim: the item the step promised, then the sheet comes again with step 2.
        int before = int(items().size());
        QPointer<TasksSheet> first = tasks_of(base);
        const QJsonObject guide_item = claim_in_sheet(window, base, "guide_card", before);
        QCOMPARE(jtext(guide_item, "kind"), jtext(guide, "reward_kind"));
        QCOMPARE(jobj(guide_item, "amount"), jobj(guide, "reward"));
        QVERIFY(QTest::qWaitFor([&] { return !first && tasks_of(base); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return jint(jobj(base->_tasks_cache(), "guide"), "of") == 2; }, 10000));

        // The colony claim: a resource pack of the step's reward.
        QJsonObject colony_step;
        for (const QJsonValue& c : jarr(base->_tasks_cache(), "colonies"))
            if (jint(c.toObject(), "planet_id") == colony) colony_step = c.toObject();
        QVERIFY(jbool(colony_step, "done"));
        before = int(items().size());
        const QJsonObject colony_item = claim_in_sheet(window, base, "colony_step", before);
        QCOMPARE(jtext(colony_item, "kind"), QString("resource_pack"));
        QCOMPARE(jobj(colony_item, "amount"), jobj(colony_step, "reward"));
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const QJsonValue& c : jarr(base->_tasks_cache(), "colonies"))
                    if (jint(c.toObject(), "planet_id") == colony) return jint(c.toObject(), "of") == 2;
                return false;
            },
            10000));

        // The grants made no toasts of their own.
        for (const QList<QVariant>& n : notices)
            QVERIFY2(n[0].toString() != "Neuer Gegenstand im Inventar", qPrintable(n[0].toString()));

        QVERIFY(QTest::qWaitFor([&] { return !flying(window); }, 10000));
        QTest::qWait(400);
        QCOMPARE(save_shot(window, "tasks_e2e_390x844.png"), pixel_size(window));
        window->resize(1280, 800);
        QTest::qWait(400);
        QCOMPARE(save_shot(window, "tasks_e2e_1280x800.png"), pixel_size(window));
        delete window;
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestTasksEndToEnd)
#include "test_tasks_e2e.moc"
