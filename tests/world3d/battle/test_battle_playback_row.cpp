// The playback row on a real world: each button forwards to the world and relabels, before and
// after the build; the skip button turns off at the end of the fighting.
#include "battle_tree.h"

#include "battle_demo.h"
#include "battle_playback_row.h"
#include "battle_world.h"

#include "kit_button.h"
#include "ui.h"
#include "viewport.h"

#include <QtTest>

using namespace Battle;

class TestBattlePlaybackRow : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the UI exists before any button is made.
    void initTestCase() { UI::create(); }

    void buttons_drive_the_world() {
        BattleTree tree;
        Viewport viewport;
        viewport.set_size({640, 360});
        auto* world = new BattleWorld();
        world->set_embedded(true);
        viewport.root()->add_child(world);
        world->set_pretend_missing({"*"});
        // The host is declared before the row, so at the end of the test the row is destroyed
        // first, while its host still exists.
        QWidget host;
        BattlePlaybackRow row(world, &host);
        world->setup(Demo::body("klein"));

        row.pause_button()->click(); // before the build: forwarded and relabelled
        QVERIFY(world->is_paused());
        QCOMPARE(row.pause_button()->text(), QString("Weiter"));
        row.pause_button()->click();
        QVERIFY(!world->is_paused());
        QCOMPARE(row.pause_button()->text(), QString("Pause"));

        // The build advances with the steps. The limit of 500, about 8.3 s of world time, turns a
        // build that never finishes into a failure instead of a hang.
        for (int i = 0; i < 500 && !world->is_built(); ++i)
            world->step(1.0 / 60);
        QVERIFY(world->is_built());

        QStringList speeds;
        // Three clicks go once round, from 1x over 2x and 4x back to 1x, so the index ends at 0
        // again.
        for (int i = 0; i < 3; ++i) {
            row.speed_button()->click();
            speeds << row.speed_button()->text();
        }
        QCOMPARE(speeds, (QStringList{"Tempo 2×", "Tempo 4×", "Tempo 1×"}));
        QCOMPARE(row.speed_index(), 0);

        row.camera_button()->click();
        QVERIFY(!world->is_auto_camera());
        QCOMPARE(row.camera_button()->text(), QString("Freie Kamera"));
        row.camera_button()->click();
        QCOMPARE(row.camera_button()->text(), QString("Regie"));

        QVERIFY(row.skip_button()->isEnabled());
        row.skip_button()->click();
        QVERIFY(world->time() < world->plan()->battle_end); // lands just before the end
        // Ten steps add about 0.17 s, enough to carry the time from just before battle_end past
        // it.
        for (int i = 0; i < 10; ++i)
            world->step(1.0 / 60);
        row.refresh();
        QVERIFY(world->time() >= world->plan()->battle_end);
        QVERIFY(!row.skip_button()->isEnabled());
        world->restart();
        // Restarting takes the time back before the end; refresh then has to enable the button
        // again.
        row.refresh();
        QVERIFY(row.skip_button()->isEnabled());
    }
};

QTEST_MAIN(TestBattlePlaybackRow)
#include "test_battle_playback_row.moc"
