// End to end in real frame mode against the local game server: a new player builds a metal mine,
// the server's unlock push comes over the stream and the game screen shows it in the unlock
// overlay; the skill tree sheet opens from the server's skills view. Screenshots of both.
#include "api.h"
#include "frame_loop.h"
#include "game_screen.h"
#include "game_state.h"
#include "kit_openers.h"
#include "login_screen.h"
#include "overlay_layer.h"
#include "root_screen.h"
#include "shell_test_support.h"
#include "skill_tree_view.h"
#include "ui.h"
#include "unlock_overlay.h"
#include "user_args.h"

#include <QLabel>
#include <QLineEdit>

class TestProgressionEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerProcess> server;
    QString host;

    static UnlockReveal* reveal_in(QWidget* window) {
        for (QWidget* layer : OverlayLayer::of(window)->layers())
            if (auto* r = qobject_cast<UnlockReveal*>(layer); r && r->isVisible()) return r;
        return nullptr;
    }

private slots:
    void initTestCase() {
        server = std::make_unique<ServerProcess>(ORBANEL_SERVER, QStringList{"--time-scale=600"});
        host = server->host();
        QVERIFY(!host.isEmpty());
        start_live_services();
        UserArgs::set({"--einblendung-halten"});
    }
    void cleanupTestCase() { server.reset(); }

    void an_unlock_from_play_and_the_skill_tree() {
        Api::instance().host = host;
        QWidget* window = make_window({390, 844});
        GameScreen* game = register_and_enter(
            start_root(window), host, "medaille" + QString::number(QCoreApplication::applicationPid()));
        QVERIFY(game);

        bool built = false;
        // Captureless: the coroutine outlives the lambda object; its parameter lives in the frame.
        [](bool* done) -> QCoro::Task<> {
            const RequestResult r =
                co_await Api::instance().build(GameState::instance().planet_id(), "metal_mine");
            *done = r.ok;
        }(&built);
        QVERIFY(QTest::qWaitFor([window] { return reveal_in(window) != nullptr; }, 20000));
        QVERIFY(built);
        UnlockReveal* reveal = reveal_in(window);
        QVERIFY(reveal->texts().contains("Metallmine Stufe 1"));
        QVERIFY(reveal->texts().contains("Stufe 1 von 3") || reveal->texts().contains("+10 Erfolgspunkte"));
        QVERIFY(QTest::qWaitFor([reveal] { return reveal->card_opacity() >= 1.0; }, 5000));
        QCOMPARE(save_shot(window, "e2e_unlock_390x844.png"), pixel_size(window));
        reveal->close();
        QVERIFY(QTest::qWaitFor([window] { return !reveal_in(window); }, 5000));

        QVERIFY(kit_openers().open_skill_tree);
        kit_openers().open_skill_tree(game);
        QVERIFY(QTest::qWaitFor([] { return SkillTreeView::alive(); }, 10000));
        QTest::qWait(600);
        QCOMPARE(save_shot(window, "e2e_skill_tree_390x844.png"), pixel_size(window));
        QStringList texts;
        for (QLabel* l : SkillTreeView::root()->findChildren<QLabel*>())
            texts.append(l->text());
        QVERIFY(texts.contains("Kommandantenbaum"));
        QVERIFY(texts.contains("Noch keine Punkte")); // a new player has earned nothing yet
        QVERIFY(texts.contains("ab 3 Punkten in Ausbau"));
        delete window;
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestProgressionEndToEnd)
#include "test_progression_e2e.moc"
