// End to end against the local game server: one player posts an offer, another accepts part of
// it in the exchange sheet, the transport delivers both ways, and the history shows the deal; the
// second player then posts an offer through the own-offer form, sets up a route, and opens the
// missions board and a simulation. Screenshots of every sheet in portrait and landscape.
#include "api.h"
#include "bottom_sheet.h"
#include "frame_loop.h"
#include "game_screen.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_openers.h"
#include "shell_test_support.h"
#include "step_slider.h"
#include "test_support.h"
#include "trade_sheet_rules.h"
#include "ui.h"

#include <QJsonArray>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

namespace {
// A ceiling and not a pause: the waits that use it end as soon as their condition holds, so the
// full 20 seconds pass only when something fails.
constexpr int DEADLINE_MS = 20000;

// Reads the planet held by GameState, not the server, so a refresh has to come first wherever a
// current figure matters. A kind that is missing reads as 0.
double stock(const char* kind) {
    return GameState::instance().planet["resources"].toObject()[kind].toDouble();
}

// Returns the first visible sheet, or null when none is showing. Hidden sheets are passed over, so
// one that exists but is not shown does not count.
BottomSheet* open_sheet_of(QWidget* window) {
    for (BottomSheet* s : window->findChildren<BottomSheet*>())
        if (s->isVisible()) return s;
    return nullptr;
}

// Deletes at once and not at the next turn of the event loop, so sheet pointers a test still holds
// are dead afterwards. findChildren returns a list of its own, which the deletions do not disturb.
void close_sheets(QWidget* window) {
    for (BottomSheet* s : window->findChildren<BottomSheet*>())
        delete s;
}

// Visibility is judged relative to root, so text in a folded section does not count even though
// its label exists. Labels and KitButtons are searched separately, and any part of the text is
// enough.
bool shows_text(QWidget* root, const QString& part) {
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->isVisibleTo(root) && l->text().contains(part)) return true;
    for (KitButton* b : root->findChildren<KitButton*>())
        if (b->isVisibleTo(root) && b->text().contains(part)) return true;
    return false;
}
} // namespace

// One server, one window and one client serve the whole run, and the steps build on each other:
// the stock, the offers and the history are those the earlier steps left behind.
class TestTradeEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerProcess> server;
    QString host;
    QWidget* window = nullptr;

    // Opens a sheet through `open` and waits until it stands.
    BottomSheet* open(const std::function<void()>& open) {
        // Older sheets have to go first, or the wait below would be met by one of them.
        close_sheets(window);
        open();
        if (!QTest::qWaitFor([&] { return open_sheet_of(window) != nullptr; }, DEADLINE_MS)) return nullptr;
        // The sheet is looked up again after the pause, because it may have been replaced in the
        // meantime and the first pointer would then be stale.
        QTest::qWait(700);
        return open_sheet_of(window);
    }
    // Portrait and landscape pictures of what `open` shows; `then` runs on each sheet before the shot.
    void shoot(const QString& name, const std::function<void()>& opener,
               const std::function<void(BottomSheet*)>& then = {}) {
        // The window is resized before the sheet opens, so each picture shows a sheet built for
        // that size. The opener runs once per size, and the last sheet stays open for the caller.
        for (const QSize size : {QSize(390, 844), QSize(1280, 800)}) {
            window->resize(size);
            QTest::qWait(200);
            BottomSheet* sheet = open(opener);
            QVERIFY2(sheet, qPrintable(name));
            if (then) {
                then(sheet);
                QTest::qWait(500);
            }
            // The size becomes part of the name, as in trade_exchange_390x844.png, so the two
            // pictures do not overwrite each other. An empty result from save_shot counts as a
            // failure.
            QVERIFY(!save_shot(window, QString("%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height()))
                         .isEmpty());
        }
        window->resize(390, 844);
        QTest::qWait(200);
    }

private slots:
    void initTestCase() {
        server =
            std::make_unique<ServerProcess>(ORBANEL_SERVER, QStringList{"--time-scale=8000", "--dev-routes"});
        host = server->host();
        QVERIFY(!host.isEmpty());
        // The frame loop runs on real time here, unlike in tests that step it by hand, so the
        // waits must be QTest waits that keep the event loop turning.
        FrameLoop::instance().start_real();
        create_services();
        Api::instance().host = host;
        window = make_window({390, 844});
    }
    void cleanupTestCase() {
        // The views go while the server is still up, and only then is the server ended.
        delete window;
        server.reset();
    }

    void an_offer_is_accepted_in_part_and_delivered() {
        // The process id goes into the account names, so that two runs do not ask for the same
        // names.
        const QString pid = QString::number(QCoreApplication::applicationPid());
        // The seller posts through the server's own route.
        QVERIFY(await_request([pid] {
                    return Api::instance().register_account("anbieter" + pid, "geheim123");
                }).ok);
        QVERIFY(await_request([] {
                    return Api::instance().post_json("/api/dev/trade_office", QJsonObject{{"level", 1}});
                }).ok);
        // 400 metal for 300 crystal. The figures checked later all follow from this pair and the
        // 151 crystal paid.
        QVERIFY(await_request([] { return Api::instance().trade_offer(0, "metal", 400, "crystal", 300); }).ok);
        // Both players share the one client, so the seller has to log out before the buyer
        // registers on it.
        Api::instance().logout();

        GameScreen* game = register_and_enter(start_root(window), host, "kaeufer" + pid);
        QVERIFY(game);
        QVERIFY(await_request([] {
                    return Api::instance().post_json("/api/dev/trade_office", QJsonObject{{"level", 2}});
                }).ok);
        (void)await_refresh(DEADLINE_MS);
        // Taken after the refresh and before the deal, as the base line for the delivery check.
        const double metal_before = stock("metal");
        QVERIFY(stock("crystal") >= 151);
        const auto open_trade = [game] { kit_openers().open_trade(game); };
        shoot("trade_exchange", open_trade);

        BottomSheet* sheet = open(open_trade);
        QVERIFY(sheet);
        QVERIFY(shows_text(sheet, "anbieter" + pid));
        auto* partial = sheet->findChild<KitButton*>("partial");
        QVERIFY(partial && partial->isEnabled());
        partial->click();
        StepSlider* slider = nullptr;
        QTest::qWait(100);
        // The partial slider is told from others on the sheet by its minimum of 1.
        for (StepSlider* sl : sheet->findChildren<StepSlider*>())
            if (sl->amount_minimum() == 1) slider = sl;
        QVERIFY(slider);
        QCOMPARE(slider->amount_minimum(), 1);
        // The top is the whole price of 300, which also means that the buyer's crystal covers it;
        // a smaller stock would lower the maximum.
        QCOMPARE(slider->amount_maximum(), 300);
        QCOMPARE(slider->step(), 2);
        // 1 + 75 × 2 = 151.
        slider->set_amount(151); // on the grid from 1 in steps of 2
        QCOMPARE(slider->amount(), 151);
        QVERIFY(shows_text(sheet, "201")); // the strip promises floor(400 × 151 ÷ 300)
        // The spy has to stand before the click, or a quick answer's notice would be missed.
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        sheet->findChild<KitButton*>("partial_swap")->click();
        QVERIFY(QTest::qWaitFor([&] { return !notices.isEmpty(); }, DEADLINE_MS));
        QVERIFY2(notices.first()[0].toString().startsWith(
                     QString::fromUtf8("Transport gestartet — Lieferung in ")),
                 qPrintable(notices.first()[0].toString()));
        // The rest of the offer stands on the reopened sheet.
        QVERIFY(QTest::qWaitFor([&] { return open_sheet_of(window) && open_sheet_of(window) != sheet; },
                                DEADLINE_MS));

        // Delivered: the transport lands the metal and says so.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QJsonValue data = await_request([] { return Api::instance().messages(50); }).data;
                // Accepts the list either bare or under "messages". It is fetched anew each time
                // the wait asks, so the delivery is seen as soon as the server has written it.
                const QJsonArray list = data.isArray() ? data.toArray() : data["messages"].toArray();
                // The first message with the delivery subject decides the result, and without one
                // the wait goes on.
                for (const QJsonValue& m : list)
                    if (m["subject"].toString() == "Handelslieferung")
                        return m["body"]["text"].toString().startsWith("201 Metall");
                return false;
            },
            DEADLINE_MS));
        (void)await_refresh(DEADLINE_MS);
        // A lower bound, as the planet may gain metal in other ways between the two readings.
        QVERIFY(stock("metal") >= metal_before + 201);
        const QJsonObject board = await_request([] { return Api::instance().trade(); }).data.toObject();
        // What is left of the offer is the plain difference: 400 − 201 = 199 metal for 300 − 151 =
        // 149 crystal.
        QCOMPARE(board["offers"][0]["offer_amount"].toDouble(), 199.0);
        QCOMPARE(board["offers"][0]["want_amount"].toDouble(), 149.0);
        const QJsonArray history =
            await_request([] { return Api::instance().trade_history(50); }).data["trades"].toArray();
        QCOMPARE(history.size(), 1);
        QCOMPARE(history[0]["buyer"].toString(), "kaeufer" + pid);
        QCOMPARE(history[0]["offer_amount"].toDouble(), 201.0);
        QCOMPARE(history[0]["want_amount"].toDouble(), 151.0);

        shoot("trade_history", [game] { kit_openers().open_trade_history(game); });

        // An own offer through the form: the defaults of the model, accepted by the server.
        (void)await_refresh(DEADLINE_MS);
        shoot("trade_offer_form", open_trade, [](BottomSheet* s) {
            // Unfolds the form by clicking the panel around its heading. The loop stops right
            // after the click, so it does not go on reading labels that the click may have
            // changed.
            for (KitLabel* l : s->findChildren<KitLabel*>())
                if (l->text() == "Eigenes Angebot erstellen") {
                    QTest::mouseClick(l->parentWidget(), Qt::LeftButton);
                    break;
                }
            QTest::qWait(400);
            auto* post = s->findChild<KitButton*>("post_offer");
            auto* scroll = s->findChild<QScrollArea*>();
            if (post && scroll) scroll->ensureWidgetVisible(post, 0, 40);
        });
        // This is the landscape sheet that shoot left open, with the form already unfolded by the
        // callback, so the button can be found without opening it again.
        sheet = open_sheet_of(window);
        QVERIFY(sheet);
        auto* post = sheet->findChild<KitButton*>("post_offer");
        QVERIFY(post);
        // The spy still holds the transport notice, which would satisfy the next wait at once.
        notices.clear();
        post->click();
        QVERIFY(QTest::qWaitFor([&] { return !notices.isEmpty(); }, DEADLINE_MS));
        QCOMPARE(notices.first()[0].toString(), QString("Angebot eingestellt"));
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Asks the server and not the sheet, so the offer has to be stored there and not
                // merely announced.
                return await_request([] { return Api::instance().trade(); }).data["my_offers"].toInt() == 1;
            },
            DEADLINE_MS));

        // A route between the two colonies, then the routes sheet.
        const QJsonArray planets = GameState::instance().planets;
        // A route needs a start and a different target, so the new player must already have two
        // planets.
        QVERIFY(planets.size() >= 2);
        QVERIFY(await_request([planets] {
                    return Api::instance().trade_route_create(planets[0]["id"].toInt(),
                                                              planets[1]["id"].toInt(), 100, 0, 0, 6);
                }).ok);
        shoot("trade_routes", [game] { kit_openers().open_trade_routes(game); });

        // The missions board and a simulation of its nearest target.
        shoot("missions_board", [game] { kit_openers().open_missions(game); });
        sheet = open([game] { kit_openers().open_missions(game); });
        QVERIFY(sheet);
        QVERIFY(shows_text(sheet, "Xarr-Nest"));
        // findChild returns the first button of that name, which belongs to the first target on
        // the board.
        auto* simulate = sheet->findChild<KitButton*>("simulate");
        QVERIFY(simulate);
        simulate->click();
        // Searches the whole window, because the result need not stand inside the sheet whose
        // button was clicked.
        QVERIFY(QTest::qWaitFor([&] { return shows_text(window, "Probeschlacht"); }, DEADLINE_MS));
        // Who wins is left open, since it depends on the fleet and the target. Only the single
        // round is fixed.
        QVERIFY(shows_text(window, "Niederlage nach 1 Runden") || shows_text(window, "Sieg nach 1 Runden"));
        QTest::qWait(700);
        save_shot(window, "missions_simulation_390x844.png");
        close_sheets(window);
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestTradeEndToEnd)
#include "test_trade_e2e.moc"
