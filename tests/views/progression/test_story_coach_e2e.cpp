// End to end in real frame mode against the local game server: a new player answers the coach's
// welcome and follows it through its first steps by tapping what its ring points at (the resource
// display, a building on the base, its upgrade button); then plays the story's first chapter and
// completes it from the story card: the outro shows the chapter's end with its commander point, the
// server grants the packs into the inventory and counts the chapter for the skill tree.
// Screenshots of the welcome, the ring on a building and on its sheet, and the outro.
#include "api.h"
#include "bottom_sheet.h"
#include "coach_ring.h"
#include "frame_loop.h"
#include "game_screen.h"
#include "game_state.h"
#include "intro_coach.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_openers.h"
#include "overlay_layer.h"
#include "root_screen.h"
#include "service_test_support.h"
#include "shell_test_support.h"
#include "story_view.h"
#include "ui.h"
#include "ui_parts.h"
#include "user_args.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Gives the first button below root whose caption matches exactly and which is on screen, or null
// when root is null or nothing fits. The visibility check passes over buttons with the same
// caption on views that are built but hidden.
KitButton* button(QWidget* root, const QString& text) {
    if (!root) return nullptr;
    for (KitButton* b : root->findChildren<KitButton*>())
        if (b->text() == text && b->isVisible()) return b;
    return nullptr;
}
// mouseClick takes widget coordinates, so the centre of rect() hits the middle wherever the widget
// sits. The widget must not be null: its rect is read before the click is sent.
void tap(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}
// Hidden labels are collected too, so finding a text here proves that a label holds it, not that a
// player sees it. A null root gives an empty list.
QStringList texts(QWidget* root) {
    QStringList out;
    if (root)
        for (QLabel* l : root->findChildren<QLabel*>())
            out.append(l->text());
    return out;
}
// Picks the outro from the window's layers by type. An outro that is hidden but still listed
// counts as gone, which the wait for closing relies on.
StoryOutro* outro_in(QWidget* window) {
    for (QWidget* layer : OverlayLayer::of(window)->layers())
        if (auto* o = qobject_cast<StoryOutro*>(layer); o && o->isVisible()) return o;
    return nullptr;
}
} // namespace

// Both tests talk to one server process and each registers its own player, so the progress of the
// first does not count in the second. Qt Test runs the slots in the order they are declared.
class TestStoryCoachEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerProcess> server;
    QString host;

    // Asks the server anew on each call, so the result is a snapshot that must be fetched again
    // after a claim. A failed request is not reported here: without a story in the data the object
    // is empty and its fields read as 0, false or an empty string.
    static QJsonObject story() {
        const RequestResult r = await_result(Api::instance().tasks());
        return r.data.toObject().value("story").toObject();
    }
    // Sends one build order and waits for the level. The level is not part of the order, only what
    // is waited for, so the crystal mine takes two calls, first with 1 and then with 2. False
    // means the server refused the order or 20 seconds ran out.
    static bool build_and_wait(const QString& key, int level) {
        const RequestResult r = await_result(Api::instance().build(GameState::instance().planet_id(), key));
        if (!r.ok) return false;
        return QTest::qWaitFor(
            [&] {
                // Refreshing inside the condition renews the state on every poll, before the level
                // is read from it.
                GameState::instance().refresh();
                return GameState::instance().building_level(key) >= level;
            },
            20000);
    }

private slots:
    void initTestCase() {
        server = std::make_unique<ServerProcess>(ORBANEL_SERVER,
                                                 QStringList{"--time-scale=2000", "--no-starter-fleet"});
        host = server->host();
        // A failure in initTestCase makes Qt Test skip the test functions, so without a server
        // address neither test starts.
        QVERIFY(!host.isEmpty());
        start_live_services();
        UserArgs::set({});
    }
    void cleanupTestCase() { server.reset(); }

    // Runs in three parts: the coach by taps, two claims sent straight to the API, and the
    // chapter's last claim through the card. Server and frames run in real time, so each result is
    // awaited with a limit, and short fixed pauses come before the screenshots.
    void a_new_player_follows_the_coach_and_completes_a_chapter() {
        Api::instance().host = host;
        QWidget* window = make_window({390, 844});
        GameScreen* game = register_and_enter(start_root(window), host,
                                              "lotse" + QString::number(QCoreApplication::applicationPid()));
        QVERIFY(game);
        // The QPointer turns null if the coach is deleted while the test still holds it. The cast
        // also gives null for a coach of another type, so the next check covers both.
        QPointer<IntroCoach> coach = qobject_cast<IntroCoach*>(game->coach());
        QVERIFY(coach);

        QVERIFY(QTest::qWaitFor([&] { return coach->dialog() != nullptr; }, 5000));
        QTest::qWait(400);
        // Only the size of the picture is compared with the window's pixel size; its content is
        // not checked.
        QCOMPARE(save_shot(window, "e2e_coach_welcome_390x844.png"), pixel_size(window));
        // The caption contains a typographic apostrophe. A plain one would not match, since
        // button() compares the whole text.
        tap(button(coach->dialog(), QString::fromUtf8("Los geht’s")));

        // Step 1: the ring on the resource display; "Verstanden".
        QVERIFY(QTest::qWaitFor(
            [&] { return coach->ring()->target() && coach->current().step.id == "resources"; }, 5000));
        // Target ids join a kind and a name with a colon: hud:resources here, then
        // building:solar_plant and upgrade:solar_plant, and tab:base in the landscape test.
        QCOMPARE(coach->target_id(), QString("hud:resources"));
        tap(coach->action_button());

        // Steps 2 and 3: tap the building the ring points at, then the upgrade button in its sheet.
        for (const QString key : {"solar_plant", "metal_mine"}) {
            QVERIFY(QTest::qWaitFor([&] { return coach->target_id() == "building:" + key; }, 5000));
            QVERIFY(coach->ring()->target()->isVisible());
            // Pictures are taken in the first pass only; the second would write to the same file
            // names.
            if (key == "solar_plant") {
                QTest::qWait(400);
                QCOMPARE(save_shot(window, "e2e_coach_ring_building_390x844.png"), pixel_size(window));
            }
            tap(coach->ring()->target());
            // The ring now has to move from the building to the button in the sheet. Tapping
            // before the id changes could hit the building again.
            QVERIFY(QTest::qWaitFor([&] { return coach->target_id() == "upgrade:" + key; }, 5000));
            if (key == "solar_plant") {
                QTest::qWait(500);
                QCOMPARE(save_shot(window, "e2e_coach_ring_upgrade_390x844.png"), pixel_size(window));
            }
            tap(coach->ring()->target());
            // Queued: the coach moves on.
            QVERIFY(QTest::qWaitFor([&] { return coach->current().step.id != key; }, 10000));
        }
        QCOMPARE(coach->flags(), (CoachFlags{true, true, false}));

        // The first chapter: solar plant 1, metal mine 2, crystal mine 2, each claimed in turn.
        QVERIFY(QTest::qWaitFor(
            [] {
                // The tap in the loop only ordered the metal mine. The next order is meant to
                // raise it from 1 to 2, so level 1 has to stand first.
                GameState::instance().refresh();
                return GameState::instance().building_level("metal_mine") >= 1;
            },
            20000));
        QJsonObject s = story();
        QCOMPARE(s.value("done").toInt(), 0);
        QCOMPARE(s.value("step").toObject().value("title").toString(),
                 QString::fromUtf8("Strom für die Kolonie"));
        QVERIFY(s.value("step").toObject().value("claimable").toBool());
        QVERIFY(await_result(Api::instance().story_claim()).ok);
        QVERIFY(build_and_wait("metal_mine", 2));
        QVERIFY(await_result(Api::instance().story_claim()).ok);
        // Not reached yet: the server refuses.
        const RequestResult early = await_result(Api::instance().story_claim());
        QVERIFY(!early.ok);
        QCOMPARE(early.error, QString("Das Ziel ist noch nicht erreicht"));
        QVERIFY(build_and_wait("crystal_mine", 1));
        QVERIFY(build_and_wait("crystal_mine", 2));

        // Counted after the first two claims, so the difference measured later belongs to the
        // chapter's last claim alone.
        const int items_before =
            int(await_result(Api::instance().inventory()).data.toObject().value("items").toArray().size());
        s = story();
        // The refused claim changed nothing: two successes give 2, and the same step is claimable
        // now that the crystal mine stands at level 2.
        QCOMPARE(s.value("done").toInt(), 2);
        QVERIFY(s.value("step").toObject().value("claimable").toBool());
        QVERIFY(s.value("step").toObject().value("skill_point").toBool());
        bool reloaded = false;
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        QWidget* base = game->place_view("base");
        // The callback writes to a local variable by reference, so the card must not call it after
        // this function has returned.
        layout->addWidget(kit_openers().story_card(base, s, [&reloaded] { reloaded = true; }));
        QPointer<BottomSheet> sheet = UiParts::open_sheet(base, column);
        QTest::qWait(300);
        tap(button(column, QString::fromUtf8("Abschließen")));
        QVERIFY(QTest::qWaitFor([&] { return outro_in(window) != nullptr; }, 10000));
        StoryOutro* outro = outro_in(window);
        const QStringList t = texts(outro);
        QVERIFY(t.contains("Kapitel abgeschlossen"));
        QVERIFY(t.contains("Landung"));
        QVERIFY(t.contains(QString::fromUtf8("Kapitel 1 von 7 · Kristalladern")));
        QVERIFY(t.contains("Kommandantenpunkt"));
        QVERIFY(t.contains("Landegeld"));
        QCOMPARE(outro->packs().size(), 2);
        QTest::qWait(500);
        QCOMPARE(save_shot(window, "e2e_story_outro_390x844.png"), pixel_size(window));
        tap(outro->continue_button());
        QVERIFY(QTest::qWaitFor([&] { return !outro_in(window); }, 3000));
        QVERIFY(reloaded);

        // The server granted both packs and counts the chapter's commander point.
        const QJsonArray items =
            await_result(Api::instance().inventory()).data.toObject().value("items").toArray();
        // The size counts entries in the list, so each of the two packs has to arrive as an entry
        // of its own.
        QCOMPARE(items.size(), items_before + 2);
        QStringList names;
        for (const QJsonValue& i : items)
            names.append(i["name"].toString());
        QVERIFY(names.contains("Landegeld"));
        const QJsonObject skills = await_result(Api::instance().skills()).data.toObject();
        QCOMPARE(skills.value("sources").toObject().value("story").toInt(), 1);
        s = story();
        QCOMPARE(s.value("done").toInt(), 3);
        QCOMPARE(s.value("step").toObject().value("chapter").toInt(), 2);
        // The chronicle holds one entry for each claimed step, so three claims give three entries
        // while the current step is already in chapter 2.
        QCOMPARE(s.value("chronicle").toArray().size(), 3);
        // If the sheet has been freed by now, the QPointer gives null and the delete does nothing.
        delete sheet.data();
        delete window;
    }

    // Api is a single shared instance, so the first player is logged out before the second
    // registers. This test builds nothing and stays on the solar plant step: the target goes from
    // building:solar_plant to tab:base and back as the view changes.
    void the_coach_in_landscape_points_at_a_building_and_at_the_dock() {
        Api::instance().logout();
        Api::instance().host = host;
        QWidget* window = make_window({1280, 800});
        GameScreen* game = register_and_enter(start_root(window), host,
                                              "quer" + QString::number(QCoreApplication::applicationPid()));
        QVERIFY(game);
        QPointer<IntroCoach> coach = qobject_cast<IntroCoach*>(game->coach());
        QVERIFY(coach);
        QVERIFY(QTest::qWaitFor([&] { return coach->dialog() != nullptr; }, 5000));
        QTest::qWait(400);
        QCOMPARE(save_shot(window, "e2e_coach_welcome_1280x800.png"), pixel_size(window));
        tap(button(coach->dialog(), QString::fromUtf8("Los geht’s")));
        QVERIFY(QTest::qWaitFor(
            [&] { return coach->current().step.id == "resources" && coach->card()->isVisible(); }, 5000));
        tap(coach->action_button());
        QVERIFY(QTest::qWaitFor([&] { return coach->target_id() == "building:solar_plant"; }, 5000));
        QTest::qWait(400);
        QCOMPARE(save_shot(window, "e2e_coach_ring_building_1280x800.png"), pixel_size(window));
        // On the galaxy the building tags do not count: the ring goes to the dock's base tab.
        game->_switch_tab("galaxy");
        QVERIFY(QTest::qWaitFor([&] { return coach->target_id() == "tab:base"; }, 5000));
        QCOMPARE(coach->card_hint()->text(), QString::fromUtf8("Tippe unten auf „Basis“."));
        QTest::qWait(400);
        QCOMPARE(save_shot(window, "e2e_coach_ring_dock_1280x800.png"), pixel_size(window));
        tap(coach->ring()->target());
        // Both conditions are needed: the tap must bring the base back, and the ring must find the
        // building there again.
        QVERIFY(QTest::qWaitFor(
            [&] { return game->place() == "base" && coach->target_id() == "building:solar_plant"; }, 5000));
        delete window;
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestStoryCoachEndToEnd)
#include "test_story_coach_e2e.moc"
