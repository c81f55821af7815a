// End to end in real frame mode against the local game server: a new player opens a rival's profile
// by name and its own, saves a motto that the next opening shows, sees the server's refusal of a
// bounty below the minimum with a fresh form, and opens the achievements sheet with the server's
// groups and commander-point figures.
#include "api.h"
#include "bottom_sheet.h"
#include "frame_loop.h"
#include "game_screen.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_openers.h"
#include "root_screen.h"
#include "shell_test_support.h"
#include "ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

// One long slot walks a single new account through the sheets in order, and the steps build on
// each other: the motto saved in the second opening is what the third one looks for. Every step
// opens a sheet through the kit openers, waits for it, reads its labels and then deletes it.
class TestCommunityEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerProcess> server;
    // Filled once in initTestCase, which fails on an empty value, so the slot can hand it to Api
    // and to the registration unchecked.
    QString host;

    // Gives the first visible sheet or null, which lets the waits below use it directly as their
    // condition. Hidden sheets still in the tree are passed over.
    static BottomSheet* sheet(QWidget* window) {
        for (BottomSheet* s : window->findChildren<BottomSheet*>())
            if (s->isVisible()) return s;
        return nullptr;
    }
    // Collects the text of every label below root, hidden ones included. Looking up a string in
    // the result matches a whole label, not a part of one.
    static QStringList texts(QWidget* root) {
        QStringList out;
        for (QLabel* l : root->findChildren<QLabel*>())
            out.append(l->text());
        return out;
    }
    // Deletes the sheets at once, hidden ones too, so that the next wait cannot be met by a sheet
    // of the previous step.
    static void close_sheets(QWidget* window) {
        for (BottomSheet* s : window->findChildren<BottomSheet*>())
            delete s;
    }

private slots:
    void initTestCase() {
        server = std::make_unique<ServerProcess>(ORBANEL_SERVER, QStringList{"--time-scale=600"});
        host = server->host();
        QVERIFY(!host.isEmpty());
        start_live_services();
    }
    void cleanupTestCase() { server.reset(); }

    void profiles_bounties_and_achievements_as_the_server_says() {
        Api::instance().host = host;
        std::unique_ptr<QWidget> window(make_window({390, 844}));
        // The process id keeps the names of test processes running at the same time apart.
        const QString name = "kopf" + QString::number(QCoreApplication::applicationPid());
        GameScreen* game = register_and_enter(start_root(window.get()), host, name);
        QVERIFY(game);
        const KitOpeners& k = kit_openers();

        k.open_profile(game, 0, "Kaelen_Vor");
        QVERIFY(QTest::qWaitFor([&] { return sheet(window.get()); }, 10000));
        // The wait above ends as soon as a sheet is visible, whatever it holds. These 600 ms keep
        // the event loop running before labels are read and the picture is taken.
        QTest::qWait(600);
        QStringList shown = texts(sheet(window.get()));
        QVERIFY(shown.contains("Kaelen_Vor"));
        QVERIFY(shown.contains(QString::fromUtf8("[SW] Sternenwacht · Anführer")));
        QVERIFY(shown.contains("Zuletzt vor einer Weile"));
        QVERIFY(shown.contains("340")); // the rival's achievement points
        QCOMPARE(save_shot(window.get(), "e2e_profile_rival_390x844.png"), pixel_size(window.get()));
        close_sheets(window.get());

        // The own profile: save a motto, open again, the card shows it.
        k.open_profile(game, 0, {});
        QVERIFY(QTest::qWaitFor([&] { return sheet(window.get()); }, 10000));
        QVERIFY(texts(sheet(window.get())).contains("Mein Profil"));
        QVERIFY(texts(sheet(window.get())).contains("Ohne Allianz"));
        // The spy records only what is emitted after its construction, so it has to exist before
        // the save button is clicked.
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        sheet(window.get())
            ->findChild<QLineEdit*>("profile_motto")
            ->setText(QString::fromUtf8("Für Ruhm und Kristall"));
        sheet(window.get())->findChild<KitButton*>("avatar_5")->click();
        sheet(window.get())->findChild<KitButton*>("profile_save")->click();
        QVERIFY(QTest::qWaitFor([&] { return !notices.isEmpty(); }, 10000));
        QCOMPARE(notices.last()[0].toString(), QString("Profil gespeichert"));
        close_sheets(window.get());
        // This time the own profile is opened by name, not with an empty one. The old sheet is
        // gone, so the motto cannot come from its input field.
        k.open_profile(game, 0, name);
        QVERIFY(QTest::qWaitFor([&] { return sheet(window.get()); }, 10000));
        QTest::qWait(600);
        QVERIFY(texts(sheet(window.get())).contains(QString::fromUtf8("„Für Ruhm und Kristall“")));
        QCOMPARE(save_shot(window.get(), "e2e_profile_own_390x844.png"), pixel_size(window.get()));
        close_sheets(window.get());

        // A bounty below the minimum: the server's refusal and a fresh, empty form.
        k.open_bounties(game);
        QVERIFY(QTest::qWaitFor([&] { return sheet(window.get()); }, 10000));
        QVERIFY(texts(sheet(window.get())).contains("Keine offenen Kopfgelder."));
        // The guarded pointer turns null when the sheet is destroyed; the check for a fresh form
        // further down relies on that.
        QPointer<BottomSheet> first = sheet(window.get());
        // The blanks around the name are deliberate: the refusal expected below is about the
        // amount, not about the target.
        first->findChild<QLineEdit*>("bounty_target")->setText(" Kaelen_Vor ");
        auto* place = first->findChild<KitButton*>("bounty_place");
        // Without this the notice about the saved profile would still be in the spy, the wait
        // would end at once and first() would return the wrong text.
        notices.clear();
        place->click();
        // A second click straight after the first, before the test waits for any answer.
        place->click();
        QVERIFY(QTest::qWaitFor([&] { return !notices.isEmpty(); }, 10000));
        QCOMPARE(notices.first()[0].toString(), QString("Mindestens 10.000 Rohstoffe gesamt"));
        // Both halves matter: the old sheet must be destroyed and another one visible. Visibility
        // alone would already be true of the old form.
        QVERIFY(QTest::qWaitFor([&] { return !first && sheet(window.get()); }, 10000));
        QVERIFY(sheet(window.get())->findChild<QLineEdit*>("bounty_target")->text().isEmpty());
        close_sheets(window.get());

        k.open_achievements(game);
        QVERIFY(QTest::qWaitFor([&] { return sheet(window.get()); }, 10000));
        QTest::qWait(600);
        shown = texts(sheet(window.get()));
        QVERIFY(
            shown.contains(QString::fromUtf8("Je 100 Erfolgspunkte ein Kommandantenpunkt, höchstens 10.")));
        QVERIFY(shown.contains("Aufbau") && shown.contains("Forschung"));
        // At 100 points for each commander point, 100 still missing means the new account has
        // nothing towards its next one.
        QVERIFY(shown.contains("noch 100 P."));
        QCOMPARE(save_shot(window.get(), "e2e_achievements_390x844.png"), pixel_size(window.get()));
        close_sheets(window.get());
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestCommunityEndToEnd)
#include "test_community_e2e.moc"
