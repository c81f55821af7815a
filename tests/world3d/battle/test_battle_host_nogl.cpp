// Without OpenGL the standalone battle world says 3D cannot run and ends with a failure status,
// even with a shot asked for; no picture is written.
#include "battle_world_host.h"

#include "test_support.h"
#include "user_args.h"
#include "viewport.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestBattleHostNoGl : public QObject {
    Q_OBJECT
private slots:
    void fails_without_gl() {
        QVERIFY(!Viewport().available());
        QTemporaryDir folder;
        const QString shot = folder.filePath("battle.png");
        UserArgs::set({"--shot=" + shot});
        StderrCapture errors;
        BattleWorldHost host;
        QVERIFY(!host.world());
        QSignalSpy finished(&host, &BattleWorldHost::finished);
        QVERIFY(step_until_done([&] { return finished.size() > 0; }, 2000));
        QCOMPARE(finished.first().at(0).toInt(), EXIT_FAILURE);
        QVERIFY(errors.text().contains("3D kann hier nicht laufen"));
        QVERIFY(!QFileInfo::exists(shot));
        UserArgs::set({});
    }
};

ORBANEL_TEST_MAIN(TestBattleHostNoGl)
#include "test_battle_host_nogl.moc"
