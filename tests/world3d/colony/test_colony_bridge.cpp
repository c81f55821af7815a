// The colony bridge on a canned planet: a focus asked before the world is built flies there once
// built; the state feed reaches the world (levels, running keys, work flags, the bay's ship) and
// the tags (countdown and "wartet" bubbles, marks, the job record without the waiting item); a
// short single-finger tap names the slot hit, also from the left mouse button, while a long drag,
// a second finger and empty ground name nothing; hidden it does no frame work; the probe lowers
// the level from 3 to 0 at the governor's counts without a file.
#include "colony_bridge.h"
#include "colony_construction_layer.h"
#include "colony_sites.h"
#include "colony_world.h"

#include "api.h"
#include "device_facts.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_panel.h"
#include "mouse_finger.h"
#include "node_groups.h"
#include "resources.h"
#include "synthetic_pointer.h"
#include "test_support.h"
#include "ui.h"
#include "user_args.h"
#include "viewport.h"
#include "wall_clock.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

namespace {
constexpr double NOW = 1.8e9;

QString at(double offset) {
    return QDateTime::fromSecsSinceEpoch(qint64(NOW + offset), Qt::UTC).toString("yyyy-MM-ddTHH:mm:ssZ");
}

QJsonObject item(int id, const QString& kind, const QString& key, double start, double finish) {
    return {{"id", id}, {"kind", kind}, {"item_key", key}, {"started_at", at(start)}, {"finish_at", at(finish)}};
}

void frames(int n) {
    FrameLoop::instance().step(n);
}
} // namespace

class TestColonyBridge : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    ColonyBridge* bridge = nullptr;

    bool build() {
        return step_until_done(
            [&] {
                frames(1);
                return bridge->_world()->is_built();
            },
            90000);
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        Resources::set_root(QStringLiteral(ORBANEL_SOURCE_DIR) + "/res");
        UserArgs::set({});
        UI::create();
        Api::create();
        GameState::create();
        MouseFinger::install();
        WallClock::set(NOW);
        Api::instance().gamedata = QJsonObject{
            {"buildings", QJsonArray{QJsonObject{{"key", "metal_mine"}, {"base", QJsonObject{{"metal", 1}}}},
                                     QJsonObject{{"key", "senate"}, {"max_level", 1}}}}};
        GameState& gs = GameState::instance();
        gs.planet = {{"id", 1},
                     {"class", "cold"},
                     {"buildings", QJsonObject{{"metal_mine", 12}, {"senate", 1}, {"shipyard", 2}}},
                     {"defenses", QJsonObject{{"rocket_launcher", 4}}},
                     {"ships", QJsonObject{{"cruiser", 3}}}};
        gs.live_metal = 1e9;
        gs.queue = QJsonArray{item(1, "building", "crystal_mine", -60, 754),
                              item(7, "building", "crystal_mine", -30, 900),
                              item(3, "ship", "../cruiser", -20, 300),
                              item(2, "building", "nanite_factory", 754, 2000)};
        window = std::make_unique<QWidget>();
        window->resize(390, 700);
        UI::instance().set_root_window(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY2(Viewport().available(), "no OpenGL context");
    }
    void init() {
        bridge = new ColonyBridge(window.get());
        bridge->setGeometry(window->rect());
        bridge->show();
    }
    void cleanup() {
        delete bridge;
        UserArgs::set({});
    }
    void cleanupTestCase() { window.reset(); }

    void focus_and_state_after_built() {
        bridge->focus_slot("senate");
        bridge->focus_slot("metal_mine"); // the later call wins
        QVERIFY(!bridge->_world()->is_built());
        QCOMPARE(bridge->_world()->biome(), QString("ice"));
        QVERIFY(build());
        ColonyWorld* world = bridge->_world();
        QCOMPARE(world->rig().focus_key(), QString("metal_mine"));

        QCOMPARE(world->levels().value("metal_mine"), 12);
        QCOMPARE(world->levels().value("nanite_factory"), 0);
        QCOMPARE(world->running(), (QSet<QString>{"crystal_mine", "nanite_factory"}));
        QCOMPARE(world->ship_key(), QString("light_fighter")); // an unchecked key has no model
        QCOMPARE(world->quality(), 3);

        // The older of the two started crystal mine items; the waiting nanite factory has no job.
        const auto& sites = bridge->construction()->sites().sites();
        QCOMPARE(int(sites.size()), 1);
        QCOMPARE(sites[0].key, QString("crystal_mine"));
        QCOMPARE(sites[0].job_id, QString("1"));

        frames(3);
        QHash<QString, ColonyBridge::ShownTag> shown;
        for (const auto& t : bridge->shown_tags())
            shown.insert(t.key, t);
        QVERIFY(shown.size() > 3);
        QVERIFY(shown.contains("senate") && shown.contains("crystal_mine"));
        QVERIFY(shown["senate"].text.endsWith(" 1"));
        QCOMPARE(shown["senate"].bubble, QString());
        // The bubble counts down the later item of the key, the job is the older one.
        QCOMPARE(shown["crystal_mine"].bubble, UI::fmt_duration(UI::parse_time(at(900)) - WallClock::now()));
        QVERIFY(shown["crystal_mine"].text.endsWith(" +"));
        if (shown.contains("nanite_factory")) QCOMPARE(shown["nanite_factory"].bubble, QString("wartet"));
        for (const auto& t : shown) {
            QVERIFY2(t.rect.left() >= 2 - 1e-6, qPrintable(t.key));
            QVERIFY2(t.rect.right() <= bridge->width() / UI::instance().unit_points() - 2 + 1, qPrintable(t.key));
        }

        // Compact hides the whole layer; the tags keep their places under it.
        const auto on_screen = [&] {
            int n = 0;
            for (const QWidget* w : bridge->findChildren<KitPanel*>())
                n += w->isVisible();
            return n;
        };
        const auto placed = [&] {
            int n = 0;
            for (const auto& t : bridge->shown_tags())
                n += t.bubble.isEmpty() ? 1 : 2;
            return n;
        };
        QCOMPARE(on_screen(), placed());
        bridge->set_compact(true);
        frames(2);
        QCOMPARE(on_screen(), 0);
        QVERIFY(placed() > 3);
        bridge->set_compact(false);
        frames(2);
        QCOMPARE(on_screen(), placed());

        // A queue changed without its state update (a refresh between its replies) leaves the
        // job record as it was fed: the site waits for the levels that come with the update.
        const QJsonArray fed = GameState::instance().queue;
        GameState::instance().queue = QJsonArray();
        frames(20);
        QCOMPARE(int(sites.size()), 1);
        GameState::instance().queue = fed;
    }

    void taps() {
        QVERIFY(build());
        ColonyWorld* world = bridge->_world();
        bridge->focus_slot("senate");
        frames(60); // the focus flight (0.7 s) has ended
        const double unit = UI::instance().unit_points();
        const auto [anchor, front] = world->slot_screen_pos("senate");
        QVERIFY(front);
        // Just below the anchor above the slot's top lies the building itself.
        QPointF on = anchor / bridge->_scale() * unit + QPointF(0, 30);
        QString hit = world->pick_slot(on / unit * bridge->_scale());
        for (int dy = 30; hit != "senate" && dy < 200; dy += 10) {
            on = anchor / bridge->_scale() * unit + QPointF(0, dy);
            hit = world->pick_slot(on / unit * bridge->_scale());
        }
        QCOMPARE(hit, QString("senate"));
        QSignalSpy tapped(bridge, &ColonyBridgeView::slot_tapped);
        const double slop = colony_bridge_rules::TAP_SLOP * unit;

        synthetic_pointer::touch_press(window.get(), on);
        synthetic_pointer::touch_move(window.get(), on + QPointF(slop + 1, 0));
        synthetic_pointer::touch_release(window.get(), on);
        QCOMPARE(tapped.size(), 0);

        synthetic_pointer::touches_press(window.get(), {on, on + QPointF(80, 0)});
        synthetic_pointer::touches_release(window.get(), {on, on + QPointF(80, 0)});
        QCOMPARE(tapped.size(), 0);

        synthetic_pointer::touch_press(window.get(), on);
        synthetic_pointer::touch_release(window.get(), on + QPointF(slop - 2, 0));
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(tapped.takeFirst().at(0).toString(), QString("senate"));

        synthetic_pointer::tap(window.get(), on);
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(tapped.takeFirst().at(0).toString(), QString("senate"));

        // The sky above the colony.
        synthetic_pointer::tap(window.get(), QPointF(10, 10));
        QCOMPARE(tapped.size(), 0);
    }

    void hidden_does_no_frame_work() {
        QVERIFY(build());
        const int before = bridge->_world()->frame();
        bridge->hide();
        frames(5);
        QCOMPARE(bridge->_world()->frame(), before);
        bridge->show();
        frames(2);
        QVERIFY(bridge->_world()->frame() > before);
    }

    void probe_steps_down_to_zero() {
        UserArgs::set({"--grafik-probe"});
        DeviceFacts facts = DeviceFacts::current();
        facts.window_focused = true;
        DeviceFacts::inject(facts);
        delete bridge;
        bridge = new ColonyBridge(window.get());
        bridge->setGeometry(0, 0, 40, 40); // small: several hundred frames are drawn
        bridge->show();
        QVERIFY(build());
        const QString file = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/grafik.cfg";
        QFile::remove(file);
        // 120 skipped, then two windows of 90; after each step 60 skipped and two windows more.
        // The world is built either inside a frame (which governs too) or between frames when
        // its noise arrives, so the first step comes on frame 300 or 299 after the build.
        const QList<int> steps = {60 + 180, 60 + 180};
        int level = 3;
        frames(120 + 180 - 2);
        QCOMPARE(bridge->quality(), level);
        frames(1);
        if (bridge->quality() == level) frames(1);
        QCOMPARE(bridge->quality(), --level);
        for (int n : steps) {
            frames(n - 1);
            QCOMPARE(bridge->quality(), level);
            frames(1);
            QCOMPARE(bridge->quality(), --level);
            QCOMPARE(bridge->_world()->quality(), level);
        }
        QCOMPARE(bridge->_viewport()->size(), QSize(24, 24)); // 0.6 of 40 units
        QVERIFY(!QFile::exists(file));
    }

    void a_replay_over_the_base_does_not_lower_the_level() {
        UserArgs::set({"--grafik-probe"});
        delete bridge;
        bridge = new ColonyBridge(window.get());
        bridge->setGeometry(0, 0, 40, 40);
        bridge->show();
        QVERIFY(build());
        auto* replay = new QWidget(window.get());
        replay->show();
        NodeGroups::add(replay, "back_handler");
        frames(120 + 2 * 180 + 10);
        QCOMPARE(bridge->quality(), 3);
        replay->hide();
        frames(2 * 180 + 10);
        QCOMPARE(bridge->quality(), 2);
        delete replay;
    }
};

int main(int argc, char** argv) {
    TestColonyBridge test;
    return run_orbanel_test(argc, argv, &test);
}

#include "test_colony_bridge.moc"
