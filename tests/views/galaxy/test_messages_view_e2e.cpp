// End to end in real frame mode against the local game server (its clock sped up): a player signed
// up through the login screen attacks and spies on another; the message centre of the game screen
// shows the real combat report as a won battle with its loot, its sheet reads it, and "Beute
// nehmen" claims the loot pack into the inventory, a tenth of the loot, after which the list holds
// the pack's notice and nothing to claim. Screenshots of the centre and the report.
#include "api.h"
#include "frame_loop.h"
#include "galaxy_test_support.h"
#include "game_screen.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "messages_view.h"
#include "test_support.h"
#include "ui.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace {
constexpr int DEADLINE_MS = 60000;


QJsonObject first_of(const QJsonArray& list, const QString& type) {
    for (const QJsonValue& m : list)
        if (m["type"].toString() == type) return m.toObject();
    return {};
}

} // namespace

class TestMessagesViewEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerProcess> server;
    QString host;
    QWidget* window = nullptr;

private slots:
    void initTestCase() {
        server = std::make_unique<ServerProcess>(ORBANEL_SERVER, QStringList{"--time-scale=5000"});
        QVERIFY(!server->host().isEmpty());
        start_live_services();
        Api::instance().host = server->host();
        host = server->host();
        window = make_window({390, 844});
    }
    void cleanupTestCase() {
        delete window;
        server.reset();
    }

    void a_real_battle_report_opens_and_its_loot_claims() {
        const QString pid = QString::number(QCoreApplication::applicationPid());
        const QString victim = "ziel" + pid, raider = "pirat" + pid;
        QVERIFY(await_request([&] { return Api::instance().register_account(victim, "geheim123"); }).ok);
        QVERIFY(await_gamedata());
        QVERIFY(await_refresh());
        GameState& gs = GameState::instance();
        const QJsonObject theirs = gs.planet;
        const QJsonObject target{
            {"galaxy", theirs["galaxy"]}, {"system", theirs["system"]}, {"position", theirs["position"]}};

        Api::instance().logout();
        GameScreen* game = register_and_enter(start_root(window), host, raider);
        QVERIFY(game);
        QVERIFY(gs.planet["id"] != theirs["id"]);
        // The welcome gifts: two more transporters outweigh the victim's two, and the resource pack's
        // deuterium pays the fuel to a target in another galaxy.
        const QJsonArray gifts =
            await_request([] { return Api::instance().inventory(); }).data["items"].toArray();
        for (const QJsonValue& gift : gifts)
            if (gift["kind"] == "fleet_gift" || gift["kind"] == "resource_pack") {
                const int id = gift["id"].toInt();
                QVERIFY(
                    await_request([&] { return Api::instance().inventory_redeem(id, gs.planet_id()); }).ok);
            }
        for (const auto& [mission, ship, count] :
             {std::tuple{"attack", "small_cargo", 4}, std::tuple{"spy", "espionage_probe", 2}}) {
            const RequestResult sent = await_request([&] {
                return Api::instance().fleet_send({{"planet_id", gs.planet_id()},
                                                   {"target", target},
                                                   {"mission", mission},
                                                   {"ships", QJsonObject{{ship, count}}},
                                                   {"speed_percent", 100}});
            });
            QVERIFY2(sent.ok, qPrintable(sent.error));
        }
        QJsonArray mail;
        QVERIFY(QTest::qWaitFor(
            [&] {
                mail = await_request([] { return Api::instance().messages(100); }).data.toArray();
                return !first_of(mail, "combat").isEmpty() && !first_of(mail, "spy").isEmpty();
            },
            DEADLINE_MS));
        game->_switch_tab("messages");
        QPointer<MessagesView> view = qobject_cast<MessagesView*>(game->console_view());
        QVERIFY(view);
        const auto card_of = [&](const QString& subject_start) -> QWidget* {
            for (QWidget* c : view->box()->findChildren<QWidget*>("message_card"))
                if (c->findChild<KitLabel*>("subject")->text().startsWith(subject_start)) return c;
            return nullptr;
        };
        QVERIFY(QTest::qWaitFor([&] { return card_of("Kampfbericht") != nullptr; }, DEADLINE_MS));
        QWidget* card = card_of("Kampfbericht");
        QVERIFY(kit_label_texts(card).contains("Sieg"));
        QVERIFY2(kit_label_texts(card).contains("Beute: Beutepaket"),
                 QJsonDocument(first_of(view->_msgs(), "combat")).toJson(QJsonDocument::Compact).constData());
        QCOMPARE(view->claim_all_button()->text(), QString("Beute nehmen (1)"));

        for (const QSize size : {QSize(1280, 800), QSize(390, 844)}) {
            window->resize(size);
            QTest::qWait(400);
            QCOMPARE(
                save_shot(window, QString("messages_e2e_%1x%2.png").arg(size.width()).arg(size.height())),
                pixel_size(window));
        }
        view->_open_message(first_of(view->_msgs(), "combat"));
        QVERIFY(view->sheet());
        QTest::qWait(800); // the sheet slides in
        QCOMPARE(save_shot(window, "combat_report_e2e_390x844.png"), pixel_size(window));
        window->resize(1280, 800);
        QTest::qWait(800);
        QCOMPARE(save_shot(window, "combat_report_e2e_1280x800.png"), pixel_size(window));
        window->resize(390, 844);
        const QStringList sheet = kit_label_texts(view->sheet());
        QVERIFY(sheet.contains(QString("%1 gegen %2 · 1 Runden").arg(raider, victim)));
        QVERIFY(sheet.contains("Ergebnis: Der Angreifer siegt"));
        QVERIFY(sheet.contains("Beute:"));
        const QJsonObject combat = first_of(view->_msgs(), "combat");
        const QJsonObject loot = combat["body"]["report"]["loot"].toObject();
        const double plundered =
            loot["metal"].toDouble() + loot["crystal"].toDouble() + loot["deuterium"].toDouble();
        QVERIFY(plundered > 0);
        QVERIFY(card_of("Kampfbericht")
                    ->findChild<KitLabel*>("preview")
                    ->property("full_text")
                    .toString()
                    .endsWith("Beute " + UI::fmt_number(plundered)));
        // Opening it read it on the server.
        QVERIFY(
            QTest::qWaitFor([&] { return first_of(view->_msgs(), "combat")["read"].toBool(); }, DEADLINE_MS));

        view->_open_message(first_of(view->_msgs(), "spy"));
        QVERIFY(kit_label_texts(view->sheet()).contains("Besitzer: " + victim));
        QVERIFY(view->sheet()->findChild<KitButton*>("Angriff planen"));
        delete view->sheet();

        const int items =
            await_request([] { return Api::instance().inventory(); }).data["items"].toArray().size();
        view->claim_all_button()->click();
        QVERIFY(QTest::qWaitFor([&] { return !view->claim_all_button()->isVisible(); }, DEADLINE_MS));
        const QJsonArray inventory =
            await_request([] { return Api::instance().inventory(); }).data["items"].toArray();
        QCOMPARE(inventory.size(), items + 1);
        // The pack holds a tenth of each plundered resource, as the report's loot says.
        QJsonObject pack;
        for (const QJsonValue& i : inventory)
            if (i["name"].toString() == "Beutepaket") pack = i["amount"].toObject();
        for (const char* key : {"metal", "crystal", "deuterium"})
            QCOMPARE(pack[key].toDouble(), std::floor(loot[key].toDouble() / 10));
        QVERIFY(QTest::qWaitFor(
            [&] { return view->box()->findChild<QWidget*>("message_card") && card_of("Beutepaket"); },
            DEADLINE_MS));
        // Both reports were read; the pack's notice is quiet and never counts as unread.
        QVERIFY(QTest::qWaitFor([&] { return view->status()->text() == "1 neuer Hinweis"; }, DEADLINE_MS));
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestMessagesViewEndToEnd)
#include "test_messages_view_e2e.moc"
