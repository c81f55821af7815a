// The alliance sheets against the local game server: a player with a senate founds an alliance
// in the seeker view, donates from the upgrades sheet and sees the treasury and points the server
// keeps, and finds the Kupferkrone's pact in the diplomacy sheet.
#include "api.h"
#include "bottom_sheet.h"
#include "community_test_support.h"
#include "frame_loop.h"
#include "game_screen.h"
#include "game_state.h"
#include "json_read.h"
#include "kit_button.h"
#include "kit_openers.h"
#include "server_test_support.h"
#include "step_slider.h"
#include "ui.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The newest visible sheet holding a child of that name.
BottomSheet* sheet_with(QWidget* window, const char* child) {
    // A later match overwrites an earlier one, so the last sheet in tree order wins. The result
    // stays null while no sheet holds the child, which lets the tests poll with this function.
    BottomSheet* found = nullptr;
    for (BottomSheet* s : visible_sheets(window))
        if (s->findChild<QWidget*>(child)) found = s;
    return found;
}
// Reads the second label found in the tile, the one that carries the figure. A missing sheet or
// tile gives an empty string; a tile that exists must hold at least two labels.
QString tile_text(QWidget* sheet, const QString& tile) {
    QWidget* t = sheet ? sheet->findChild<QWidget*>(tile) : nullptr;
    return t ? t->findChildren<QLabel*>().value(1)->text() : QString();
}
} // namespace

class TestAllianceEndToEnd : public QObject {
    Q_OBJECT
    QTemporaryDir data;
    // Declared after `data`, so it is destroyed first and the process is dropped before its
    // directory is removed.
    std::unique_ptr<ServerProcess> server;

    // Starts a process on the same data directory, so the accounts outlive a restart, and points
    // the Api at the host this process reports. An empty host counts as a failed start. The
    // assignment builds the new process before it drops the old one, so a restart needs
    // server.reset() first.
    bool start_server() {
        server = std::make_unique<ServerProcess>(ORBANEL_SERVER, QStringList{"--data=" + data.path()});
        Api::instance().host = server->host();
        return !server->host().isEmpty();
    }

private slots:
    void initTestCase() {
        QVERIFY(data.isValid());
        FrameLoop::instance().start_real();
        create_services();
        QVERIFY(start_server());
    }

    void cleanupTestCase() { server.reset(); }

    void found_donate_and_see_the_treasury() {
        QWidget* window = make_window({390, 844});
        const QString user = "bund" + QString::number(QCoreApplication::applicationPid());
        GameScreen* game = register_and_enter(start_root(window), server->host(), user);
        QVERIFY(game);
        // The new player gets a senate while the server is down.
        server.reset();
        // Written straight into the database file between two server runs; the next process then
        // loads the senate with the account.
        QVERIFY(set_stored_building(QDir(data.path()).filePath("orbanel-server.sqlite"), user, "senate", 1));
        QVERIFY(start_server());

        // The seeker view: the senate's cap, the rivals in the directory; found.
        kit_openers().open_alliance(game);
        QVERIFY(QTest::qWaitFor([&] { return sheet_with(window, "found_card"); }, 10000));
        BottomSheet* seeker = sheet_with(window, "found_card");
        QCOMPARE(seeker->findChild<QWidget*>("founding_cap")->findChild<QLabel*>()->text(), QString("bis 10 Mitglieder"));
        QCOMPARE(seeker->findChildren<QWidget*>("directory_card").size(), 2);
        seeker->findChild<QLineEdit*>("found_name")->setText("Bund der Tester");
        seeker->findChild<QLineEdit*>("found_tag")->setText("BdT");
        // The spy must exist before the click, or the founding notice could pass unseen.
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        seeker->findChild<KitButton*>("found")->click();
        QVERIFY(QTest::qWaitFor([&] { return sheet_with(window, "members_tile"); }, 10000));
        BottomSheet* member = sheet_with(window, "members_tile");
        QCOMPARE(member->findChild<QLabel*>("alliance_name")->text(), QString("Bund der Tester"));
        QCOMPARE(tile_text(member, "members_tile"), QString("1/10"));
        QVERIFY(notices.count() >= 1);
        QCOMPARE(notices.first()[0].toString(), QString("Allianz gegründet"));
        QTest::qWait(500);
        QCOMPARE(save_shot(window, "alliance_e2e_member_390x844.png"), pixel_size(window));

        // Upgrades: donate 200 metal from the current planet.
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Asks the server itself, not the sheet, until it names the player as leader. One
                // answer may take up to 10 s, while the surrounding wait gives up after 5 s of
                // polling.
                return await_request([] { return Api::instance().alliance(); }, 10000)
                           .data.toObject()["role"]
                           .toString() == "leader";
            },
            5000));
        kit_openers().open_alliance_perks(game);
        QVERIFY(QTest::qWaitFor([&] { return sheet_with(window, "donation_card"); }, 10000));
        BottomSheet* perks = sheet_with(window, "donation_card");
        // Kept from before the donation as the reference for the stock check further down.
        const double metal_before = GameState::instance().live_metal;
        QVERIFY(metal_before >= 200);
        perks->findChild<StepSlider*>("donate_metal")->set_amount(200);
        notices.clear();
        perks->findChild<KitButton*>("donate")->click();
        QVERIFY(QTest::qWaitFor([&] { return !notices.isEmpty(); }, 10000));
        QCOMPARE(notices.first()[0].toString(), QString::fromUtf8("Gespendet — +200 Allianz-Punkte"));
        // A donation replaces the sheet, so the wait needs a sheet at another address than
        // `perks`. The old pointer is compared but no longer dereferenced, and the next line moves
        // it to the new sheet.
        QVERIFY(QTest::qWaitFor([&] { return sheet_with(window, "donation_card") && sheet_with(window, "donation_card") != perks; }, 10000));
        perks = sheet_with(window, "donation_card");
        // The sheet shows what the server keeps.
        const QJsonObject kept =
            await_request([] { return Api::instance().alliance_perks(); }, 10000).data.toObject();
        QCOMPARE(jobj(kept, "treasury").value("metal").toDouble(), 200.0);
        QCOMPARE(tile_text(perks, "treasury_metal"), UI::fmt_number(200));
        QCOMPARE(perks->findChild<QLabel*>("my_points")->text(), UI::fmt_number(kept.value("my_points").toDouble()));
        // Asks for a drop of more than 150 although 200 were given, which leaves room for metal
        // that comes in meanwhile: from 500 the stock must fall below 350, not to exactly 300.
        QVERIFY(QTest::qWaitFor([&] { return GameState::instance().live_metal < metal_before - 150; }, 10000));

        // Diplomacy: the Kupferkrone's pact waits for the leader's answer.
        kit_openers().open_treaties(game, true);
        QVERIFY(QTest::qWaitFor([&] { return sheet_with(window, "count_open"); }, 10000));
        BottomSheet* treaties = sheet_with(window, "count_open");
        // The newly founded alliance has sent no proposal, so the one open entry comes from the
        // other side and its chip reads "Vorschlag" rather than "Wartet".
        QCOMPARE(tile_text(treaties, "count_open"), QString("1"));
        QList<QWidget*> cards = treaties->findChildren<QWidget*>("treaty_card");
        QCOMPARE(cards.size(), 1);
        QVERIFY(cards[0]->findChild<QWidget*>("treaty_chip")->findChild<QLabel*>()->text() == "Vorschlag");
        delete window;
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestAllianceEndToEnd)
#include "test_alliance_e2e.moc"
