// The base view's 3D colony against the local game server (time scaled): an ordered level gives
// a construction site with a ghost and a countdown bubble, its end fires exactly one completion
// pulse, and a tapped slot opens its building sheet (tags hidden). Pictures in portrait and
// landscape of the running job and of the open sheet.
#include "colony_bridge.h"
#include "colony_construction_layer.h"
#include "colony_world.h"

#include "api.h"
#include "base_view.h"
#include "game_screen.h"
#include "game_state.h"
#include "kit_panel.h"
#include "resources.h"
#include "shell_test_support.h"
#include "synthetic_pointer.h"
#include "ui.h"
#include "user_args.h"

#include <QSignalSpy>
#include <QTest>

namespace {
const QString KEY = "metal_mine";

bool has_bubble(ColonyBridge* bridge, const QString& key) {
    for (const auto& t : bridge->shown_tags())
        if (t.key == key && !t.bubble.isEmpty()) return true;
    return false;
}
} // namespace

class TestColonyBridgeEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerProcess> server;
    QString host;

private slots:
    void initTestCase() {
        UserArgs::set({"--3d"});
        Resources::set_root(QStringLiteral(ORBANEL_SOURCE_DIR) + "/res");
        // A first metal mine level takes 60 s of game time: a few seconds here.
        server = std::make_unique<ServerProcess>(ORBANEL_SERVER, QStringList{"--time-scale=12"});
        host = server->host();
        QVERIFY(!host.isEmpty());
        start_live_services();
    }
    void cleanupTestCase() { server.reset(); }

    void an_ordered_level_builds_and_pulses_once() {
        Api::instance().host = host;
        QWidget* window = make_window({390, 844});
        GameScreen* game = register_and_enter(
            start_root(window), host, "kolonie" + QString::number(QCoreApplication::applicationPid()));
        QVERIFY(game);
        QVERIFY(UI::instance().use_3d());
        auto* base = qobject_cast<BaseView*>(game->place_view("base"));
        QVERIFY(base);
        auto* bridge = qobject_cast<ColonyBridge*>(base->_colony3d());
        QVERIFY(bridge);
        ColonyWorld* world = bridge->_world();
        QVERIFY(QTest::qWaitFor([&] { return world->is_built(); }, 60000));
        const ColonySites& sites = bridge->construction()->sites();

        // Pulses started from now on (a frame longer than a pulse, on a loaded machine, would
        // hide one from a per-frame look).
        const int pulses_before = sites.pulses_started();
        const auto pulses = [&] { return sites.pulses_started() - pulses_before; };

        const int planet = GameState::instance().planet_id();
        const int before = GameState::instance().building_level(KEY);
        const RequestResult order =
            await_request([&] { return Api::instance().build(planet, KEY); }, 10000);
        QVERIFY2(order.ok, qPrintable(order.error));
        QVERIFY(await_refresh(10000));
        QVERIFY(QTest::qWaitFor(
            [&] { return !sites.sites().empty() && sites.sites().front().key == KEY; }, 30000));
        QVERIFY(sites.sites().front().ghost); // nothing stands on the pad yet
        QVERIFY(bridge->construction()->ghost(KEY));
        bridge->focus_slot(KEY); // the portrait start view may leave the mine outside
        QVERIFY(QTest::qWaitFor([&] { return has_bubble(bridge, KEY); }, 30000));
        QTest::qWait(1000);
        QCOMPARE(pulses(), 0);
        QCOMPARE(save_shot(window, "e2e_colony3d_job_390x844.png"), pixel_size(window));
        window->resize(1280, 800);
        QTest::qWait(600);
        QCOMPARE(save_shot(window, "e2e_colony3d_job_1280x800.png"), pixel_size(window));

        // The server finishes the level; the site packs up with one pulse and fires no more.
        QVERIFY(QTest::qWaitFor(
            [&] {
                await_refresh(5000);
                return GameState::instance().building_level(KEY) > before;
            },
            30000));
        // Packing up runs on the frame clock, which a loaded machine drives slowly.
        QVERIFY(QTest::qWaitFor([&] { return sites.sites().empty() && pulses() > 0; }, 120000));
        QTest::qWait(2500);
        QVERIFY(await_refresh(5000));
        QTest::qWait(500);
        QCOMPARE(pulses(), 1);
        QVERIFY(sites.sites().empty());

        // A tap on the mine opens its sheet: the tags go, the camera flies to the slot.
        window->resize(390, 844);
        bridge->focus_slot(KEY);
        QTest::qWait(1500);
        const auto [anchor, front] = world->slot_screen_pos(KEY);
        QVERIFY(front);
        // Below the anchor over the slot's top lies the building itself, somewhere not covered
        // by the game screen's bars.
        const double unit = UI::instance().unit_points();
        QPointF on;
        for (int dy = 10; dy < 300 && on.isNull(); dy += 10) {
            const QPointF p = anchor / bridge->_scale() + QPointF(0, dy / unit);
            const QWidget* under = window->childAt(bridge->mapTo(window, p * unit).toPoint());
            if (world->pick_slot(p * bridge->_scale()) == KEY && (under == bridge || bridge->isAncestorOf(under)))
                on = p * unit;
        }
        QVERIFY(!on.isNull());
        const auto panels_on_screen = [&] {
            int n = 0;
            for (const QWidget* w : bridge->findChildren<KitPanel*>())
                n += w->isVisible();
            return n;
        };
        QVERIFY(panels_on_screen() > 0);
        QSignalSpy tapped(bridge, &ColonyBridgeView::slot_tapped);
        synthetic_pointer::touch_press(window, bridge->mapTo(window, on));
        synthetic_pointer::touch_release(window, bridge->mapTo(window, on));
        QCOMPARE(tapped.size(), 1);
        QVERIFY(QTest::qWaitFor([&] { return base->sheet() && base->sheet_key() == KEY; }, 30000));
        QVERIFY(QTest::qWaitFor([&] { return panels_on_screen() == 0; }, 15000));
        QTest::qWait(1500);
        QCOMPARE(save_shot(window, "e2e_colony3d_sheet_390x844.png"), pixel_size(window));
        window->resize(1280, 800);
        QTest::qWait(1500);
        QCOMPARE(save_shot(window, "e2e_colony3d_sheet_1280x800.png"), pixel_size(window));
        delete window;
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestColonyBridgeEndToEnd)
#include "test_colony_bridge_e2e.moc"
