// End to end in real frame mode against the local game server: a new player with two building
// jobs redeems a build boost through the inventory and the picker and sees the chosen job end
// sooner; the rankings show the server's rivals and alliances. Screenshots of the inventory, the
// picker, the popup and the rankings in portrait and landscape.
#include "api.h"
#include "bottom_sheet.h"
#include "frame_loop.h"
#include "game_screen.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_openers.h"
#include "node_groups.h"
#include "rankings_sheet.h"
#include "reward_popup.h"
#include "shell_test_support.h"
#include "test_support.h"
#include "top_bar.h"
#include "ui.h"

#include <QDateTime>
#include <QJsonArray>
#include <QVBoxLayout>
#include <optional>

namespace {
// Awaits the task and stores its result through the pointer, so that ordinary test code can poll
// for it.
QCoro::Task<> keep(QCoro::Task<RequestResult> task, std::optional<RequestResult>* out) {
    *out = co_await std::move(task);
}
// The same for a task without a result; the flag only tells that it has finished.
QCoro::Task<> keep(QCoro::Task<> task, bool* done) {
    co_await std::move(task);
    *done = true;
}
// Runs a request to its end from a plain function. qWaitFor keeps the event loop going while it
// polls, without which no reply could arrive; after 20 s the caller gets a failed result instead.
RequestResult await_result(QCoro::Task<RequestResult> task) {
    std::optional<RequestResult> out;
    keep(std::move(task), &out);
    if (!QTest::qWaitFor([&] { return out.has_value(); }, 20000)) return RequestResult::failure("keine Antwort");
    return *out;
}
// Returns false when the task has not finished within 20 s.
bool await_done(QCoro::Task<> task) {
    bool done = false;
    keep(std::move(task), &done);
    return QTest::qWaitFor([&] { return done; }, 20000);
}
// Looks only at the newest member of the group, so the result is null when something other than a
// reward popup was added last.
RewardPopup* popup() {
    const QList<QObject*> blockers = NodeGroups::members("coach_block");
    return blockers.isEmpty() ? nullptr : qobject_cast<RewardPopup*>(blockers.last());
}
// More than one sheet can be in the group, so the picker is recognised by the boost targets it
// contains.
BottomSheet* picker() {
    for (QObject* s : NodeGroups::members(BottomSheet::GROUP))
        if (!static_cast<QWidget*>(s)->findChildren<QWidget*>("boost_target").isEmpty())
            return static_cast<BottomSheet*>(s);
    return nullptr;
}
// Returns 0 for a job that is not in the queue. Callers have to check for that, or a missing job
// would pass as one that ends sooner.
double finish_of(int job_id) {
    for (const QJsonValue& j : GameState::instance().queue)
        if (j["id"].toInt() == job_id) return UI::parse_time(j["finish_at"].toString());
    return 0;
}
} // namespace

class TestInventoryEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerProcess> server;
    QString host;
    QWidget* window = nullptr;

    // Both window sizes, back to portrait afterwards.
    void shots(const QString& name) {
        // The clock is real here, so each size gets 400 ms to lay out and draw before its picture
        // is taken.
        for (const QSize size : {QSize(390, 844), QSize(1280, 800)}) {
            window->resize(size);
            QTest::qWait(400);
            QCOMPARE(save_shot(window, QString("%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height())),
                     pixel_size(window));
        }
        window->resize(390, 844);
        QTest::qWait(300);
    }

private slots:
    void initTestCase() {
        server = std::make_unique<ServerProcess>(ORBANEL_SERVER, QStringList{});
        // An empty host means that the server did not come up.
        QVERIFY(!server->host().isEmpty());
        host = server->host();
        start_live_services();
    }
    void cleanupTestCase() {
        // The window goes before the server, so the game screen never outlives the process it
        // talks to. Deleting a null window is harmless if the test stopped early.
        delete window;
        server.reset();
    }

    void boost_shortens_the_chosen_job_and_rankings_show_rivals() {
        Api& api = Api::instance();
        api.host = host;
        // The process id goes into the name so that different runs do not ask for the same
        // account.
        QVERIFY(await_result(api.register_account(
                                 "lager" + QString::number(QCoreApplication::applicationPid()), "geheim123"))
                    .ok);
        // The lambda wraps the call into a task without a result for await_done(). It captures
        // nothing, so the coroutine can outlive the temporary lambda.
        QVERIFY(await_done([]() -> QCoro::Task<> { co_await Api::instance().load_gamedata(); }()));
        QVERIFY(await_done(GameState::instance().refresh()));
        const int planet = GameState::instance().planet_id();
        QVERIFY(planet > 0);
        // The order matters: the metal mine is started first, and its job is expected on the first
        // card of the picker later on.
        const RequestResult first = await_result(api.build(planet, "metal_mine"));
        QVERIFY2(first.ok, qPrintable(first.error));
        const RequestResult second = await_result(api.build(planet, "crystal_mine"));
        QVERIFY2(second.ok, qPrintable(second.error));
        const int running = first.data["item"]["id"].toInt();
        // finish_of() reads the queue of the game state, not the replies above, so the state has
        // to be loaded again first.
        QVERIFY(await_done(GameState::instance().refresh()));
        const double before = finish_of(running);
        QVERIFY(before > 0);

        window = make_window({390, 844});
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* game = new GameScreen(window);
        layout->addWidget(game);
        window->show();
        QVERIFY(QTest::qWaitFor([game] { return game->started(); }, 15000));
        // The name reads "…" until the planet's data has arrived.
        QVERIFY(QTest::qWaitFor([game] { return game->top_bar()->label_text("planet_name") != "…"; }, 15000));

        game->top_bar()->backpack()->click();
        QVERIFY(QTest::qWaitFor([game] { return game->account_sheet() != nullptr; }, 15000));
        QWidget* sheet = game->account_sheet();
        shots("inventory");
        KitButton* boost = nullptr;
        const QList<QWidget*> rows = sheet->findChildren<QWidget*>("inventory_row");
        // Finds the button by the title of its row. The "×2" also confirms that the new player
        // holds two of these boosts.
        for (QWidget* row : rows)
            for (KitLabel* title : row->findChildren<KitLabel*>("inventory_row_title"))
                if (title->text() == "Bauschub  ×2") boost = row->findChild<KitButton*>("inventory_redeem");
        QVERIFY(boost);

        boost->click();
        QVERIFY(QTest::qWaitFor([] { return picker() != nullptr; }, 15000));
        QTest::qWait(500);
        shots("boost_picker");
        // Asks for the picker again after the pictures instead of keeping a pointer across the
        // resizing.
        QList<QWidget*> cards = picker()->findChildren<QWidget*>("boost_target");
        QCOMPARE(cards.size(), 2);
        // Confirms that the first card stands for the job whose end was noted before the click.
        QCOMPARE(cards[0]->property("queue_id").toInt(), running);
        QTest::mouseClick(cards[0], Qt::LeftButton, {}, cards[0]->rect().center());
        QVERIFY(QTest::qWaitFor([] { return popup() != nullptr; }, 15000));
        QVERIFY2(popup()->texts().join("|").contains("früher fertig"),
                 qPrintable(popup()->texts().join("|")));
        QCOMPARE(popup()->art(), RewardPopup::Art::flip_book);
        QTest::qWait(1200);
        shots("reward_popup");

        // The state refresh after the redeem shows the job ending sooner.
        QVERIFY(QTest::qWaitFor([&] { return finish_of(running) > 0 && finish_of(running) < before - 1; },
                                15000));
        // One of the two boosts is used up, so the title must lose its "×2". The titles are
        // collected anew on each poll, because the rows may change in between.
        QVERIFY(QTest::qWaitFor(
            [sheet] {
                for (KitLabel* title : sheet->findChildren<KitLabel*>("inventory_row_title"))
                    if (title->text() == "Bauschub") return true;
                return false;
            },
            15000));
        popup()->button()->click();
        QTest::qWait(100);
        QVERIFY(!popup());
        // Removes the inventory first; otherwise the wait below would be met at once by the old
        // sheet instead of the rankings.
        delete game->account_sheet();

        kit_openers().rankings_sheet(game, "points");
        QVERIFY(QTest::qWaitFor([game] { return game->account_sheet() != nullptr; }, 15000));
        auto* rankings = game->account_sheet()->findChild<RankingsSheet*>();
        QVERIFY(rankings);
        QVERIFY(rankings->body()->findChild<QWidget*>("highscore_podium"));
        QTest::qWait(400);
        shots("rankings");
        // The alliances may arrive after the press, so the wait polls the labels until both names
        // are there, and only then is the picture taken.
        rankings->press_chip("alliances");
        QVERIFY(QTest::qWaitFor(
            [rankings] {
                QStringList texts;
                for (QLabel* l : rankings->body()->findChildren<QLabel*>())
                    texts.append(l->text());
                return texts.contains("Sternenwacht") && texts.contains("Kupferkrone");
            },
            15000));
        QTest::qWait(400);
        shots("rankings_alliances");
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestInventoryEndToEnd)
#include "test_inventory_e2e.moc"
