// The tasks sheet on the base view: the chip's count, the sections built from one tasks view (story
// card, guide with its headings, colony steps with the finished one hidden, dailies, reset line),
// the empty view, a failed fetch, the daily destinations, and the guide and daily claims with
// their flights. Screenshots.
#include "api.h"
#include "base_test_support.h"
#include "base_view.h"
#include "building_sheet.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_openers.h"
#include "overlay_layer.h"
#include "reward_fly.h"
#include "tasks_sheet.h"
#include "tasks_sheet_rules.h"
#include "thin_bar.h"
#include "ui.h"
#include "user_args.h"
#include "wall_clock.h"

#include <QJsonDocument>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace tsr = tasks_sheet_rules;

namespace {
// Everything at once: a claimable story step, guide step 3 of 12 done, a colony step done and a
// finished one, four dailies (done, claimed, a spy task under way, an alliance task under way).
QJsonObject full_view() {
    // Four things are ready to take here: the story step, the guide step, Nova II's step and daily
    // 11. The chip tests still expect 3, falling to 2 once daily 11 is claimed, so changing a done
    // or claimed flag shifts those numbers. The bare 7 among the colonies stands for an entry that
    // is no object, and daily 13's target of 0 must show as 0/1.
    QJsonObject v = json(R"({
        "story": {"speaker": "DARAV", "step": {"title": "Licht an", "claimable": true}},
        "guide": {"title": "Mehr Metall", "descr": "Bringe die Metallmine auf Stufe 3.",
                  "hint": "Tippe auf die Mine.", "progress": 3, "target": 3, "done": true,
                  "reward": {"metal": 800, "crystal": 400}, "reward_kind": "build_boost", "of": 3, "total": 12},
        "next": {"title": "Das Netz verstärken"},
        "colonies": [
            {"planet_id": 8, "planet_name": "Nova II", "of": 1, "total": 3, "title": "Die Mine der Kolonie",
             "descr": "Bringe die Metallmine der Kolonie auf Stufe 3.", "progress": 3, "target": 3, "done": true},
            {"planet_id": 9, "planet_name": "Ferne", "of": 3, "total": 3, "title": "Kristall der Kolonie",
             "progress": 2, "target": 2, "finished": true},
            7],
        "dailies": [
            {"id": 11, "kind": "buildings", "title": "Bauherr des Tages", "descr": "Schließe 2 Stufen ab.",
             "progress": 2, "target": 2, "done": true, "reward_name": "Rohstoffpaket",
             "reward": {"metal": 2400, "crystal": 1200}, "reward_hours": 2, "points": 10},
            {"id": 12, "kind": "research", "title": "Forschergeist", "progress": 1, "target": 1,
             "done": true, "claimed": true, "reward_name": "Forschungsschub", "reward": {"percent": 25}},
            {"id": 13, "kind": "spy", "title": "Späher", "descr": "Spioniere einen Nachbarn aus.",
             "progress": 0, "target": 0, "reward": {"metal": 500}},
            {"id": 14, "kind": "alliance", "title": "Gemeinsam", "progress": 1, "target": 4,
             "reward": {"crystal": 300}, "points": 5}]})");
    // Set relative to NOW, the time init gives the clock, so the time left is a fixed 3 * 3600 +
    // 125 = 10925 seconds whenever the test runs.
    v["reset_at"] = iso(NOW + 3 * 3600 + 125);
    return v;
}

// Texts come in the order findChildren yields them. The empty-view test compares the whole list,
// so an extra label or a changed order in the sheet fails it, not just a missing one.
QStringList label_texts(QWidget* in) {
    QStringList out;
    for (auto* l : in->findChildren<KitLabel*>())
        out << l->text();
    return out;
}

// Searches by QAbstractButton, so each button class counts. Comparing the result with a one-entry
// list also proves that the card has no second button.
QStringList button_texts(QWidget* in) {
    QStringList out;
    for (auto* b : in->findChildren<QAbstractButton*>())
        out << b->text();
    return out;
}

// Null when no sheet is open and also when the open one holds something else, such as a building
// sheet. Look the sheet up again after a reopen, since the old pointer may be dead by then.
TasksSheet* tasks_of(BaseView* view) {
    return view->sheet() ? view->sheet()->findChild<TasksSheet*>() : nullptr;
}

// Cards of one kind share an object name, so the title label tells them apart. The first match
// wins and an unknown title gives null. Callers use the result directly, so their titles must
// match those in full_view() exactly.
QWidget* card_titled(QWidget* sheet, const char* name, const QString& title) {
    for (auto* card : sheet->findChildren<QWidget*>(name))
        for (auto* l : card->findChildren<KitLabel*>("step_title"))
            if (l->text() == title) return card;
    return nullptr;
}

// Only a visible flight counts, so a finished one that is hidden but still among the layers reads
// as none.
RewardFlight* flight_in(QWidget* window) {
    for (QWidget* layer : OverlayLayer::of(window)->layers())
        if (auto* f = qobject_cast<RewardFlight*>(layer); f && f->isVisible()) return f;
    return nullptr;
}
} // namespace

// One canned server serves all tests. init() puts back the full tasks view before each test, and a
// test then swaps in the replies it needs. Requests, claims and animations move on when the test
// steps the frame loop, so checks made before a step see the state right after the click.
class TestTasksSheet : public QObject {
    Q_OBJECT
    std::unique_ptr<CannedServer> server;

    // Opens the sheet on the view and lets it rise.
    TasksSheet* open(BaseView* view) {
        // Opening starts with a fetch of the tasks view, so there may be no sheet yet when this
        // returns; the frames below bring the reply and the rise. A test that wants another view
        // must set the server's reply before calling open().
        view->_open_quests();
        FrameLoop::instance().step(30);
        return tasks_of(view);
    }

private slots:
    // Runs once, before the first test. The metal mine is defined here because the empty-view test
    // opens its building sheet by this key.
    void initTestCase() {
        server = std::make_unique<CannedServer>();
        Api::instance().gamedata = json(R"({"buildings": [{"key": "metal_mine", "name": "Metallmine",
            "base": {"metal": 60, "crystal": 15}, "factor": 1.5}]})");
    }

    // Runs before each test. It restores the GET reply and empties the call log, but leaves POST
    // replies and the server's delay alone: a test sets the POST replies it needs and must put a
    // changed delay back itself.
    void init() {
        WallClock::set(NOW);
        UserArgs::set({});
        server->calls.clear();
        server->on("GET /api/tasks", RequestResult::success(full_view()));
        GameState::instance().planet = json(R"({"id": 5, "name": "Nova", "buildings": {"metal_mine": 3}})");
    }

    // The openers are global and the tests' lambdas capture local variables by reference. Left in
    // place, they would write to a dead stack frame when a later test opens a sheet. Qt Test runs
    // this after a failed test too, so the reset belongs here and not at a test's end.
    void cleanup() {
        kit_openers().story_card = nullptr;
        kit_openers().open_alliance = nullptr;
        GameState::instance().planet = {};
    }

    void destinations_progress_and_reset_rules() {
        const struct {
            const char* kind;
            tsr::Destination destination;
        } table[] = {{"research", tsr::Destination::research},
                     {"research_total", tsr::Destination::research},
                     {"ships", tsr::Destination::shipyard},
                     {"fleet_total", tsr::Destination::shipyard},
                     {"defense", tsr::Destination::shipyard},
                     {"defense_total", tsr::Destination::shipyard},
                     {"distance", tsr::Destination::galaxy},
                     {"spy", tsr::Destination::galaxy},
                     {"raids", tsr::Destination::galaxy},
                     {"nests", tsr::Destination::galaxy},
                     {"planets", tsr::Destination::galaxy},
                     {"trades", tsr::Destination::trade},
                     {"trade_volume", tsr::Destination::trade},
                     {"routes", tsr::Destination::trade},
                     {"alliance", tsr::Destination::alliance},
                     {"buildings", tsr::Destination::none},
                     {"", tsr::Destination::none},
                     {"Research", tsr::Destination::none}};
        // The kind is passed as the message, so a failure names its row. Matching is exact:
        // "Research" with a capital leads nowhere, and neither does "buildings", though it is a
        // kind the dailies use.
        for (const auto& row : table)
            QVERIFY2(tsr::quest_destination(row.kind) == row.destination, row.kind);
        QCOMPARE(tsr::destination_tab(tsr::Destination::galaxy), QString("galaxy"));
        // Trade is a real destination with an empty tab name, so having a destination does not
        // imply having a tab.
        QCOMPARE(tsr::destination_tab(tsr::Destination::trade), QString());

        // A target below 1 counts as 1; whole numbers only.
        QCOMPARE(tsr::progress_text(json(R"({"progress": 0, "target": 0})")), QString("0/1"));
        // With the target raised to 1 this is 0 / 1, so a target of 0 cannot cause a division by
        // zero.
        QCOMPARE(tsr::progress_fraction(json(R"({"progress": 0, "target": 0})")), 0.0);
        // The fraction is cut off, not rounded: 2.7 becomes 2, not 3.
        QCOMPARE(tsr::progress_text(json(R"({"progress": 2.7, "target": 5})")), QString("2/5"));
        // 1e300 is far beyond a 64-bit integer, and converting such a double directly is undefined
        // in C++. The value has to be limited first, here to 9.2e18, just under the type's maximum
        // of about 9.22e18.
        QCOMPARE(tsr::progress_text(json(R"({"progress": 1e300, "target": 1e300})")),
                 QString("9200000000000000000/9200000000000000000")); // held within 64 bits
        // 9 / 4 is 2.25 and is held at 1; below, -2 / 4 is -0.5 and is held at 0. The bar thus
        // gets a value from 0 to 1.
        QCOMPARE(tsr::progress_fraction(json(R"({"progress": 9, "target": 4})")), 1.0);
        QCOMPARE(tsr::progress_fraction(json(R"({"progress": -2, "target": 4})")), 0.0);

        // Only a reset that lies ahead makes a line.
        QCOMPARE(tsr::reset_line(NOW + 90, NOW),
                 std::optional<QString>("Neue Aufträge in " + UI::fmt_duration(90)));
        // The boundary case: a reset due this very second no longer counts as ahead.
        QCOMPARE(tsr::reset_line(NOW, NOW), std::nullopt);
        QCOMPARE(tsr::reset_line(NOW - 5, NOW), std::nullopt);
        QCOMPARE(tsr::reset_line(0, NOW), std::nullopt);
    }

    void a_full_view_counts_three_and_shows_every_section() {
        QWidget* story_host = nullptr;
        QJsonObject story_given;
        std::function<void()> story_reload;
        kit_openers().story_card = [&](QWidget* host, const QJsonObject& story,
                                       std::function<void()> reload) {
            story_host = host;
            story_given = story;
            story_reload = std::move(reload);
            return UI::instance().make_label("Geschichtskarte", 14, UI::TEXT);
        };
        BaseView* view = nullptr;
        auto window = make_base_window({390, 844}, &view);
        // The count is there before any sheet is opened, so the chip gets it from the base view's
        // own fetch.
        QCOMPARE(view->quest_chip()->text(), QString("Aufgaben (3)"));
        QCOMPARE(view->_claimable_count(view->_tasks_cache()), 3);

        // Set once more after the window is made, so that time passing during set-up cannot
        // shorten the 10925 seconds expected in the reset line.
        WallClock::set(NOW);
        TasksSheet* sheet = open(view);
        QVERIFY(sheet);
        QCOMPARE(view->sheet_key(), QString());
        // The time left when the sheet was built; it does not tick.
        const QString reset = sheet->findChild<KitLabel*>("reset_line")->text();
        QCOMPARE(reset, QString("Neue Aufträge in ") + UI::fmt_duration(3 * 3600 + 125));
        FrameLoop::instance().step(120);
        QCOMPARE(sheet->findChild<KitLabel*>("reset_line")->text(), reset);
        const QStringList labels = label_texts(sheet);
        for (const QString& text :
             {QString("Aufgaben"), QString("Story · Orbanel"), QString("Geschichtskarte"),
              QString("Leitfaden — Schritt 3 von 12"), QString("Danach: Das Netz verstärken"),
              QString("→ Tippe auf die Mine."), QString("Nova II — Schritt 1 von 3"), QString("Heute"),
              QString("Abgeholt"), QString("+10 Tagespunkte"),
              QString("Erledigte Aufträge zählen zu den Tagespunkten in der Einsatzkarte.")})
            QVERIFY2(labels.contains(text), qPrintable(text));
        // The finished colony step is not shown; an entry that is no object is left out.
        QVERIFY(!labels.contains("Ferne — Schritt 3 von 3"));
        QVERIFY(!labels.contains("Kristall der Kolonie"));
        QCOMPARE(sheet->findChildren<QWidget*>("colony_step").size(), 1);
        // All four dailies keep their cards, the claimed one included, unlike the finished colony
        // step, which disappears.
        QCOMPARE(sheet->findChildren<QWidget*>("daily_card").size(), 4);

        // The story card got the record with the view as host; its reload re-opens the sheet.
        QCOMPARE(story_host, view);
        QCOMPARE(story_given["step"].toObject()["title"].toString(), QString("Licht an"));
        // Taken before the reload. The check below asks only for more fetches, not for an exact
        // number.
        const int fetches = server->count("GET /api/tasks");
        story_reload();
        FrameLoop::instance().step(30);
        QVERIFY(server->count("GET /api/tasks") > fetches);
        // The reload builds a new sheet, so the earlier pointer must not be used from here on.
        sheet = tasks_of(view);
        QVERIFY(sheet);

        // A done guide step: its claim button and no bar; a done colony step likewise.
        QWidget* guide = sheet->findChild<QWidget*>("guide_card");
        QCOMPARE(button_texts(guide), QStringList{"Abschließen"});
        QVERIFY(!guide->findChild<ThinBar*>());
        QWidget* colony = sheet->findChild<QWidget*>("colony_step");
        QCOMPARE(button_texts(colony), QStringList{"Belohnung abholen"});
        QVERIFY(!colony->findChild<ThinBar*>());

        // Dailies: done shows its claim, claimed none, the spy task "Los" with an empty bar.
        QWidget* done = card_titled(sheet, "daily_card", "Bauherr des Tages");
        QCOMPARE(button_texts(done), QStringList{"Belohnung abholen"});
        // This daily is both done and claimed; claimed wins, so no button is offered.
        QVERIFY(button_texts(card_titled(sheet, "daily_card", "Forschergeist")).isEmpty());
        QWidget* spy = card_titled(sheet, "daily_card", "Späher");
        QCOMPARE(button_texts(spy), QStringList{"Los"});
        QCOMPARE(spy->findChild<KitLabel*>("step_count")->text(), QString("0/1"));
        // The daily's target is 0, so this passes through the same raised target as the text: 0 /
        // 1 gives an empty bar.
        QCOMPARE(spy->findChild<ThinBar*>()->value(), 0.0);

        // Compares only the size of the saved picture with the window's pixel size. What the
        // picture shows is not checked.
        QCOMPARE(save_shot(window.get(), "tasks_sheet_390x844.png"), pixel_size(window.get()));
        // Scrolled down to the dailies and the reset line.
        QScrollArea* scroll = view->sheet()->findChild<QScrollArea*>();
        QVERIFY(scroll);
        // The maximum is known only once the content is laid out, which the frames stepped earlier
        // have done.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        FrameLoop::instance().step(2);
        QCOMPARE(save_shot(window.get(), "tasks_sheet_dailies_390x844.png"), pixel_size(window.get()));
        window->resize(1280, 800);
        // The view is given the new rectangle directly, and the frames after it let the landscape
        // layout settle before the picture is taken.
        view->setGeometry(window->rect());
        FrameLoop::instance().step(30);
        QCOMPARE(save_shot(window.get(), "tasks_sheet_1280x800.png"), pixel_size(window.get()));
    }

    // No opener is set here, because cleanup() clears it after each test. The heading stays, only
    // the card is left out, and the sections after it are still built.
    void without_a_story_opener_the_story_section_has_no_card() {
        BaseView* view = nullptr;
        auto window = make_base_window({390, 844}, &view);
        TasksSheet* sheet = open(view);
        QVERIFY(sheet);
        QVERIFY(label_texts(sheet).contains("Story · Orbanel"));
        QVERIFY(!sheet->findChild<QWidget*>("story_card"));
        QVERIFY(sheet->findChild<QWidget*>("guide_card"));
    }

    void an_empty_view_and_the_guide_done() {
        BaseView* view = nullptr;
        auto window = make_base_window({390, 844}, &view);
        // Swapped in after the window was made, so the chip still holds the full view's count
        // until a later fetch.
        server->on("GET /api/tasks", RequestResult::success(QJsonObject{}));
        // The tasks sheet takes the slot from a building sheet and clears its key.
        view->_open_sheet("metal_mine");
        QCOMPARE(view->sheet_key(), QString("metal_mine"));
        TasksSheet* sheet = open(view);
        QVERIFY(sheet);
        QCOMPARE(view->sheet_key(), QString());
        QVERIFY(!view->sheet()->findChild<BuildingSheet*>());
        // The full list shows that story, guide, colonies and reset line leave no heading behind,
        // while the section for today stays with its empty text.
        QCOMPARE(label_texts(sheet), (QStringList{"Aufgaben", "Heute", "Für heute liegt nichts an."}));
        view->_refresh_quest_chip();
        FrameLoop::instance().step(2);
        // A count of zero drops the brackets instead of showing "(0)".
        QCOMPARE(view->quest_chip()->text(), QString("Aufgaben"));

        // Fields of the wrong type must act as if they were absent: a number as story, a string as
        // guide, an object as dailies. The reset 10 seconds in the past adds no line, and
        // guide_done alone brings the guide's closing text.
        QJsonObject v{{"guide_done", true},
                      {"reset_at", iso(NOW - 10)},
                      {"story", 3},
                      {"guide", "x"},
                      {"dailies", QJsonObject{}}};
        server->on("GET /api/tasks", RequestResult::success(v));
        sheet = open(view);
        QCOMPARE(label_texts(sheet), (QStringList{"Aufgaben", "Leitfaden",
                                                  "Durchgespielt — ab hier führt dich dein eigener Plan.",
                                                  "Heute", "Für heute liegt nichts an."}));
    }

    void a_failed_fetch_opens_nothing() {
        BaseView* view = nullptr;
        auto window = make_base_window({390, 844}, &view);
        // A sheet is opened first on purpose: the failed fetch must also leave this older one
        // closed, not just fail to open a new one.
        QVERIFY(open(view));
        server->on("GET /api/tasks", RequestResult::failure("Server nicht erreichbar", 0));
        // Created after the successful open, so the single notice counted below can only come from
        // the failed fetch.
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        view->_open_quests();
        FrameLoop::instance().step(5);
        QVERIFY(!view->sheet());
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0][0].toString(), QString("Server nicht erreichbar"));
        QCOMPARE(notices[0][1].value<QColor>(), UI::DANGER);
        // The chip keeps the last good view.
        QCOMPARE(view->quest_chip()->text(), QString("Aufgaben (3)"));
    }

    void los_leads_to_the_tab_or_the_sheet() {
        BaseView* view = nullptr;
        auto window = make_base_window({390, 844}, &view);
        QWidget* alliance_host = nullptr;
        kit_openers().open_alliance = [&](QWidget* host) { alliance_host = host; };
        QSignalSpy tabs(view, &GameView::request_tab);

        TasksSheet* sheet = open(view);
        // The kind "spy" maps to the galaxy, so the sheet closes and the view asks for that tab.
        card_titled(sheet, "daily_card", "Späher")->findChild<QAbstractButton*>("go_button")->click();
        FrameLoop::instance().step(2);
        QVERIFY(!view->sheet());
        QCOMPARE(tabs.size(), 1);
        QCOMPARE(tabs[0][0].toString(), QString("galaxy"));

        // The first button closed the sheet, so it has to be opened again for the second daily.
        sheet = open(view);
        card_titled(sheet, "daily_card", "Gemeinsam")->findChild<QAbstractButton*>("go_button")->click();
        FrameLoop::instance().step(2);
        QVERIFY(!view->sheet());
        QCOMPARE(alliance_host, view);
        // Still 1, the request from the spy task: the alliance goes through its opener with the
        // view as host and asks for no tab.
        QCOMPARE(tabs.size(), 1);
    }

    void a_daily_claim_lands_in_the_inventory_and_the_sheet_stays() {
        BaseView* view = nullptr;
        auto window = make_base_window({390, 844}, &view);
        TasksSheet* sheet = open(view);
        QVERIFY(sheet);
        QWidget* card = card_titled(sheet, "daily_card", "Bauherr des Tages");
        // A guarded pointer, because a claim could rebuild the sheet and delete the button. It
        // would then turn null, and the check after the claim would fail cleanly instead of
        // reading freed memory.
        QPointer<QAbstractButton> claim = card->findChild<QAbstractButton*>("claim_button");

        // Refused: the error, and the button is back.
        server->on("POST /api/tasks/daily", RequestResult::failure("Noch nicht erfüllt", 400));
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        claim->click();
        FrameLoop::instance().step(2);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0][0].toString(), QString("Noch nicht erfüllt"));
        // After a refusal the same button must work again, since it is clicked a second time
        // below.
        QVERIFY(claim->isEnabled());

        server->on("POST /api/tasks/daily", RequestResult::success(json(R"({"ok": true})")));
        // Qt's JSON containers are values, so toArray() and toObject() return copies. The changed
        // daily has to be written back into the array and the array into the view, or the reply
        // would still show it unclaimed.
        QJsonObject after = full_view();
        QJsonArray dailies = after["dailies"].toArray();
        QJsonObject first = dailies[0].toObject();
        first["claimed"] = true;
        dailies[0] = first;
        after["dailies"] = dailies;
        // Has to be in place before the click, because a successful claim fetches the tasks view
        // again for the chip.
        server->on("GET /api/tasks", RequestResult::success(after));
        claim->click();
        // Checked before any frame is stepped: the button locks on the click itself, not on the
        // reply, so a quick second click cannot send another claim.
        QVERIFY(!claim->isEnabled());
        FrameLoop::instance().step(3);
        // The last call is a GET, so the view is fetched after the claim was posted and can
        // already include its effect.
        QCOMPARE(server->calls.last().method, QString("GET"));
        bool sent = false;
        for (const CannedCall& c : server->calls)
            if (c.path == "/api/tasks/daily" && c.body.toObject()["daily_id"].toInt() == 11) sent = true;
        QVERIFY(sent);
        QVERIFY(GameState::instance().grant_window_open());
        QVERIFY(claim);
        QCOMPARE(claim->text(), QString("Im Inventar"));
        QVERIFY(!claim->isEnabled());
        // The same object as before: a daily claim changes its button in place, whereas a guide
        // claim replaces the whole sheet.
        QCOMPARE(tasks_of(view), sheet);
        // Down from 3, as daily 11 is now claimed in the fetched view.
        QCOMPARE(view->quest_chip()->text(), QString("Aufgaben (2)"));
        RewardFlight* flight = flight_in(window.get());
        QVERIFY(flight);
        // Enough frames for the crate to finish; afterwards no visible flight may remain over the
        // window.
        FrameLoop::instance().step(240);
        QVERIFY(!flight_in(window.get()));
    }

    void a_guide_claim_flies_and_reopens_the_sheet() {
        BaseView* view = nullptr;
        auto window = make_base_window({390, 844}, &view);
        TasksSheet* sheet = open(view);
        // Turns null when the old sheet is deleted, which is how the check below tells a rebuilt
        // sheet from one that stayed.
        QPointer<TasksSheet> before = sheet;
        server->on("POST /api/tasks/guide", RequestResult::success(json(R"({"ok": true})")));
        const int fetches = server->count("GET /api/tasks");
        sheet->findChild<QWidget*>("guide_card")->findChild<QAbstractButton*>("claim_button")->click();
        FrameLoop::instance().step(30);
        QVERIFY(flight_in(window.get()));
        // The chip's fetch and the sheet's.
        QCOMPARE(server->count("GET /api/tasks"), fetches + 2);
        QVERIFY(!before);
        QVERIFY(tasks_of(view));

        // A reply after the sheet was closed touches nothing.
        sheet = tasks_of(view);
        // Holds the claim's reply back so that the sheet can be closed while the request is still
        // under way. The guide step can be claimed again because the canned view never changed.
        server->delay = 0.5;
        sheet->findChild<QWidget*>("guide_card")->findChild<QAbstractButton*>("claim_button")->click();
        view->close_sheet();
        // Long enough for the delayed reply to arrive. A claim normally opens the sheet again, so
        // the check below shows that closing it cancels that.
        FrameLoop::instance().step(60);
        // The server is shared by all tests and init() does not reset the delay.
        server->delay = 0;
        QVERIFY(!view->sheet());
    }
};

// The test object owns the canned server and there is no cleanupTestCase, so the server lives
// until main returns.
int main(int argc, char** argv) {
    TestTasksSheet test;
    return run_orbanel_test(argc, argv, &test, base_test_setup(false));
}
#include "test_tasks_sheet.moc"
