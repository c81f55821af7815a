// The typed view registry: views handed out by their class, missing or mistyped paths reported
// once, and the 3D gate opened by a registered bridge with its scene files in the resource tree.
#include "resources.h"
#include "test_support.h"
#include "ui.h"
#include "user_args.h"
#include "view_contract.h"
#include "view_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {
class StandInPlace : public PlaceView {
    Q_OBJECT
};

class StandInBridge : public ColonyBridgeView {
    Q_OBJECT
public:
    void set_view_frame(const QRectF&) override {}
    void set_compact(bool) override {}
    void focus_slot(const QString&) override {}
};

bool write_file(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("root=StandIn\n") > 0;
}
} // namespace

class TestViewRegistry : public QObject {
    Q_OBJECT
private slots:
    void views_come_typed() {
        ViewRegistry::add("scripts/views/base_view", [] { return new StandInPlace; });
        std::unique_ptr<PlaceView> place(ViewRegistry::create<PlaceView>("scripts/views/base_view"));
        QVERIFY(dynamic_cast<StandInPlace*>(place.get()));
        QVERIFY(!place->parent());
        // The defaults of a view without hooks of its own do nothing.
        place->set_stage_frame(QRectF(0, 0, 10, 10), true);
        place->focus_building("shipyard");
        Screen screen;
        QVERIFY(!screen.full_bleed());
        QVERIFY(!screen.go_back());
        ViewRegistry::remove("scripts/views/base_view");
    }

    void missing_and_mistyped_paths_are_reported_once() {
        StderrCapture capture;
        QVERIFY(!ViewRegistry::create<ConsoleView>("scripts/views/fleet_view"));
        QVERIFY(!ViewRegistry::create<ConsoleView>("scripts/views/fleet_view"));
        ViewRegistry::add("scripts/views/galaxy_view", [] { return new StandInPlace; });
        QVERIFY(!ViewRegistry::create<GalaxyPlaceView>("scripts/views/galaxy_view"));
        QVERIFY(!ViewRegistry::create<GalaxyPlaceView>("scripts/views/galaxy_view"));
        const QString text = capture.text();
        QCOMPARE(text.count("Ansicht scripts/views/fleet_view ist nicht registriert"), 1);
        QCOMPARE(text.count("Ansicht scripts/views/galaxy_view ist nicht vom erwarteten Typ"), 1);
        QCOMPARE(text.count('\n'), 2);
        // Once registered, the path is made.
        ViewRegistry::add("scripts/views/fleet_view", [] { return new ConsoleView; });
        std::unique_ptr<ConsoleView> fleet(ViewRegistry::create<ConsoleView>("scripts/views/fleet_view"));
        QVERIFY(fleet);
        ViewRegistry::remove("scripts/views/fleet_view");
        ViewRegistry::remove("scripts/views/galaxy_view");
    }

    void bridge_needs_registry_entry_and_both_scene_files() {
        QTemporaryDir tree;
        Resources::set_root(tree.path());
        const QString bridge = "world3d/colony_bridge", world = "world3d/colony_world";
        QVERIFY(write_file(tree.filePath(bridge + ".scene")));
        QVERIFY(!ViewRegistry::bridge_present(bridge, world)); // not registered, no world scene
        ViewRegistry::add(bridge, [] { return new StandInBridge; });
        QVERIFY(!ViewRegistry::bridge_present(bridge, world)); // no world scene
        QVERIFY(write_file(tree.filePath(world + ".scene")));
        QVERIFY(ViewRegistry::bridge_present(bridge, world));
        QVERIFY(QFile::remove(tree.filePath(bridge + ".scene")));
        QVERIFY(!ViewRegistry::bridge_present(bridge, world)); // the bridge's own scene is missing
        QVERIFY(write_file(tree.filePath(bridge + ".scene")));
        // Without an OpenGL context (the offscreen platform) the gate stays shut even with --3d.
        UserArgs::set({"--3d"});
        UI::create();
        QVERIFY(!ViewRegistry::three_d_gate(bridge, world));
        delete &UI::instance();
        ViewRegistry::remove(bridge);
        Resources::set_root({});
    }
};

ORBANEL_TEST_MAIN(TestViewRegistry)
#include "test_view_registry.moc"
