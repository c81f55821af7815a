// The building sheet and the levels table on the base view: strands and their tabs, jobs and their
// boxes, the highest level, a full queue, the climate hint, orders kept open or closed by the
// strand rule, an unknown key, the stamp rule and the job box's one refresh. Screenshots.
#include "api.h"
#include "base_test_support.h"
#include "base_view.h"
#include "building_sheet.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "levels_table.h"
#include "ui.h"
#include "user_args.h"
#include "wall_clock.h"

#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
// A fixed world whose numbers the expected texts depend on: mine level 20, a terraformer already
// at its highest level, and a robotics factory that meets the shipyard's requirement but not the
// nanite factory's. By default it has no strand lists and one slot, the single-strand case.
QJsonObject planet(const QJsonObject& strands = {}, int strand_slots = 1) {
    QJsonObject p = json(R"({"id": 5, "name": "Nova", "galaxy": 1, "system": 42, "position": 7,
        "surface": "class_m", "temp_max": 38, "deuterium_factor": 1.276,
        "buildings": {"metal_mine": 20, "deuterium_synth": 9, "shipyard": 2, "robotics_factory": 2,
                      "terraformer": 4}})");
    p["strands"] = strands;
    p["strand_slots"] = strand_slots;
    return p;
}

// `strand` counts from 0 and the times are seconds on the test clock, turned into ISO text as the
// server would send them. A start later than now makes the job a waiting one.
QJsonObject job(const char* key, int strand, int target, double start, double finish, int id = 1) {
    return {{"id", id},
            {"kind", "building"},
            {"item_key", key},
            {"strand", strand},
            {"target_level", target},
            {"started_at", iso(start)},
            {"finish_at", iso(finish)}};
}

// Replaces the whole state as a server answer would. Stocks are set far above every cost so that a
// disabled button always has another reason than missing resources. The signal comes last because
// listeners read planet, queue and limits as soon as it fires.
void set_state(const QJsonObject& p, const QJsonArray& queue = {}, int queue_slots = 3) {
    GameState& gs = GameState::instance();
    gs.planet = p;
    gs.queue = queue;
    gs.limits = {{"queue_slots", queue_slots}};
    gs.live_metal = gs.live_crystal = gs.live_deuterium = 1e9;
    emit gs.state_updated();
}

// Returns null both when no sheet is open and when the open one holds something else, such as the
// levels table. Fetch it again after every step that can rebuild the sheet, since an old pointer
// may then dangle.
BuildingSheet* content(BaseView* view) {
    return view->sheet() ? view->sheet()->findChild<BuildingSheet*>() : nullptr;
}

// Reads the first label of that name; the marker keeps a missing label apart from one with no
// text.
QString text(QWidget* in, const char* name) {
    auto* label = in->findChild<KitLabel*>(name);
    return label ? label->text() : QString("<none>");
}

// Collects buttons first and labels after them, so the order matches the sheet only while a name
// is used for one of the two kinds.
QStringList texts(QWidget* in, const char* name) {
    QStringList out;
    for (auto* w : in->findChildren<QAbstractButton*>(name))
        out << w->text();
    for (auto* w : in->findChildren<KitLabel*>(name))
        out << w->text();
    return out;
}
} // namespace

// Each test opens a base view, puts a state into the shared `GameState`, opens a sheet and reads
// its widgets by object name. Renaming an object in the sheet therefore breaks tests here. Time
// moves only through the pinned clock and stepped frames, which makes countdown texts exact.
class TestBuildingSheet : public QObject {
    Q_OBJECT
    std::unique_ptr<CannedServer> server;

private slots:
    // One canned server serves all tests, so its call counts keep growing; tests compare against a
    // count taken beforehand. The definitions leave out the robotics factory on purpose of no test
    // needing its name.
    void initTestCase() {
        server = std::make_unique<CannedServer>();
        Api::instance().gamedata = json(R"({"speed": {"universe": 1},
            "buildings": [
              {"key": "metal_mine", "name": "Metallmine", "desc": "Fördert Metall.",
               "base": {"metal": 60, "crystal": 15}, "factor": 1.5},
              {"key": "deuterium_synth", "name": "Deuterium-Synthetisierer", "base": {"metal": 225, "crystal": 75}},
              {"key": "terraformer", "name": "Terraformer", "base": {"crystal": 50000, "deuterium": 100000},
               "factor": 2, "max_level": 4},
              {"key": "shipyard", "name": "Raumschiffwerft", "base": {"metal": 400, "crystal": 200},
               "factor": 2, "requires": [{"key": "robotics_factory", "level": 2}]},
              {"key": "nanite_factory", "name": "Nanitenfabrik", "base": {"metal": 1000000},
               "requires": [{"key": "robotics_factory", "level": 10}]}]})");
        server->on("GET /api/tasks", RequestResult::success(json(R"({"dailies": []})")));
        // The reply only accepts the order and changes no level or queue; a test that needs the
        // result sets the state itself.
        server->on("POST /api/build", RequestResult::success(json(R"({"id": 9})")));
        server->on("POST /api/queue/cancel", RequestResult::success(json(R"({})")));
    }

    // Stepping frames moves the clock on, so each test starts again from `NOW`.
    void init() {
        WallClock::set(NOW);
        UserArgs::set({});
    }

    // The state is a singleton and would leak into the next test. The test's window is a local and
    // is already gone here, so no open sheet reads the emptied state.
    void cleanup() {
        GameState::instance().planet = {};
        GameState::instance().queue = {};
        GameState::instance().limits = {};
    }

    // Follows one sheet through its life: opened on an unopened strand, switched by tab, left
    // alone by an unchanged state and rebuilt when the job is done.
    void strands_tabs_jobs_and_rebuild_by_stamp() {
        BaseView* view = nullptr;
        auto window = make_base_window({390, 844}, &view);
        const QJsonObject strands{{"metal_mine", QJsonArray{20, 4}}};
        // The job lies on the second strand (index 1), with 4 of its 10 seconds gone, which gives
        // the clock text 6s further down.
        set_state(planet(strands, 3), {job("metal_mine", 1, 5, NOW - 4, NOW + 6)});

        // A strand beyond the slots opens the first unopened one.
        view->_open_sheet("metal_mine", 7);
        BuildingSheet* sheet = content(view);
        QVERIFY(sheet);
        // Index 7 is clamped to 2, the first unopened strand, as two are open and there are three
        // slots.
        QCOMPARE(sheet->strand(), 2);
        QCOMPARE(text(sheet, "title"), QString("Metallmine  ·  Strang 3"));
        QCOMPARE(text(sheet, "levels"), QString("Stufe 0 → 1"));
        QCOMPARE(sheet->upgrade_button()->text(), QString("Strang 3 eröffnen (Stufe 1)"));
        QCOMPARE(texts(sheet, "strand_tab"), (QStringList{"1 · Stufe 20", "2 · Stufe 4 ⏳", "+ Strang 3"}));
        QCOMPARE(
            text(sheet, "strand_summary"),
            QString(
                "2 von 3 Strängen · Gesamtstufe 24 · der Ertrag ist die Summe, jede Stufe belegt ein Feld"));

        // The tab of strand 2 opens its sheet with the job on it.
        WallClock::set(NOW);
        // The click replaces the sheet, so `content` must be read again before anything is
        // checked.
        sheet->findChildren<QAbstractButton*>("strand_tab")[1]->click();
        sheet = content(view);
        QCOMPARE(sheet->strand(), 1);
        QCOMPARE(view->sheet_strand(), 1);
        // The next order counts the queued job: the strand is at 4, the job leads to 5, so the
        // button would order 6.
        QCOMPARE(text(sheet, "levels"), QString("Stufe 4 → 6"));
        QCOMPARE(sheet->stamp(), QString("4/1"));
        QCOMPARE(sheet->findChildren<KitPanel*>("job_box").size(), 1);
        QCOMPARE(text(sheet, "job_title"), QString("Ausbau auf Stufe 5"));
        QCOMPARE(text(sheet, "job_clock"), QString("6s"));
        QCOMPARE(texts(sheet, "job_cancel"), QStringList{"Abbrechen · volle Erstattung"});
        // The gain of the level after the queued one.
        QCOMPARE(text(sheet, "gain"), QString("Förderung: 271 → 348 Metall/Stunde"));

        // Growing stocks leave the sheet alone; the finished job rebuilds it.
        set_state(planet(strands, 3), {job("metal_mine", 1, 5, NOW - 4, NOW + 6)});
        FrameLoop::instance().step(2);
        // The same widget must survive a state signal without relevant changes; a rebuild on every
        // signal would throw away what the player is doing in it.
        QCOMPARE(content(view), sheet);
        set_state(planet({{"metal_mine", QJsonArray{20, 5}}}, 3));
        FrameLoop::instance().step(2);
        // The old pointer is only compared, never read, because the rebuild may have freed its
        // widget.
        QVERIFY(content(view) != sheet);
        QCOMPARE(text(content(view), "levels"), QString("Stufe 5 → 6"));
        QCOMPARE(content(view)->findChildren<KitPanel*>("job_box").size(), 0);

        // Lets the rebuilt sheet finish moving before the picture is taken.
        FrameLoop::instance().step(30);
        QCOMPARE(save_shot(window.get(), "building_sheet_multi_390x844.png"), pixel_size(window.get()));
        window->resize(1280, 800);
        // The view is given the new window area by hand before the frames that lay out the wide
        // form.
        view->setGeometry(window->rect());
        FrameLoop::instance().step(20);
        QCOMPARE(save_shot(window.get(), "building_sheet_multi_1280x800.png"), pixel_size(window.get()));
    }

    void strand_tabs_wrap_on_a_narrow_sheet() {
        BaseView* view = nullptr;
        auto window = make_base_window({390, 844}, &view);
        // Four open strands and five slots make five tabs, the last of which opens strand 5; index
        // 4 selects just that one.
        set_state(planet({{"metal_mine", QJsonArray{20, 4, 3, 2}}}, 5));
        view->_open_sheet("metal_mine", 4);
        FrameLoop::instance().step(30);
        BuildingSheet* sheet = content(view);
        const QList<QAbstractButton*> tabs = sheet->findChildren<QAbstractButton*>("strand_tab");
        QCOMPARE(tabs.size(), 5);
        // Five tabs of 118 units do not fit beside each other: they wrap, and all stay on screen.
        QSet<int> rows;
        for (QAbstractButton* tab : tabs) {
            // Tab positions are relative to their parent, so they are mapped to the window before
            // being compared with its area.
            const QRect r(tab->mapTo(window.get(), QPoint(0, 0)), tab->size());
            QVERIFY2(window->rect().contains(r), qPrintable(tab->text()));
            rows.insert(r.top());
        }
        // The set holds one entry per distinct top edge, so more than one entry means the tabs did
        // wrap.
        QVERIFY(rows.size() > 1);
        QVERIFY(sheet->width() <= window->width());
        QCOMPARE(save_shot(window.get(), "building_sheet_strand_tabs_390x844.png"), pixel_size(window.get()));
    }

    // Two jobs in a row on one strand: the first runs until `NOW` + 3, the second starts there and
    // ends at `NOW` + 9.
    void two_jobs_and_the_box_that_refreshes_once() {
        BaseView* view = nullptr;
        auto window = make_base_window({390, 844}, &view);
        set_state(planet(), {job("metal_mine", 0, 21, NOW - 2, NOW + 3, 1),
                             job("metal_mine", 0, 22, NOW + 3, NOW + 9, 2)});
        WallClock::set(NOW);
        view->_open_sheet("metal_mine");
        BuildingSheet* sheet = content(view);
        // Two queued levels lie between the current 20 and the next order, hence 23.
        QCOMPARE(text(sheet, "levels"), QString("Stufe 20 → 23"));
        // Cancelling the first job takes the following level with it, so its button says so; the
        // last job has nothing after it.
        QCOMPARE(texts(sheet, "job_cancel"), (QStringList{"Abbrechen inkl. Folgestufen · volle Erstattung",
                                                          "Abbrechen · volle Erstattung"}));
        QCOMPARE(texts(sheet, "job_clock"), (QStringList{"3s", "wartet"}));
        // A building with a single slot shows no strand tabs at all.
        QVERIFY(sheet->findChildren<QObject*>("strand_tabs").isEmpty());
        // The spy must be attached before the frames run, or it would miss the signal.
        QSignalSpy finished(sheet, &BuildingSheet::job_finished);
        const int overviews = server->count("GET /api/overview");
        // At 60 frames a second this is 4 seconds, past the first finish and well short of the
        // second.
        FrameLoop::instance().step(60 * 4); // past the first finish only
        QCOMPARE(finished.count(), 1);
        FrameLoop::instance().step(60 * 2);
        // Two seconds later the first job is still past its finish, yet the signal has not come
        // again. Without that guard each further frame would ask the server for a refresh.
        QCOMPARE(finished.count(), 1);
        QVERIFY(server->count("GET /api/overview") > overviews);
        QCOMPARE(save_shot(window.get(), "building_sheet_jobs_390x844.png"), pixel_size(window.get()));
    }

    // Walks through the reasons that keep an order from being placed, each with its own look:
    // highest level, full queue and missing requirement.
    void highest_level_full_queue_requirements_and_climate() {
        BaseView* view = nullptr;
        auto window = make_base_window({1280, 800}, &view);
        // With one queue slot, the shipyard's job fills the queue for every other building too.
        set_state(planet(), {job("shipyard", 0, 3, NOW, NOW + 60, 1)}, 1);
        view->_open_sheet("terraformer");
        BuildingSheet* sheet = content(view);
        // The terraformer stands at 4 of 4, so the button is absent rather than disabled, and a
        // panel takes its place. This wins over the full queue.
        QVERIFY(!sheet->upgrade_button());
        QVERIFY(sheet->findChild<KitPanel*>("full_panel"));
        view->_open_sheet("deuterium_synth");
        sheet = content(view);
        QCOMPARE(sheet->upgrade_button()->text(), QString("Warteschlange voll"));
        QVERIFY(!sheet->upgrade_button()->isEnabled());
        QCOMPARE(text(sheet, "climate"),
                 QString("Klima dieser Welt ×1,28 — kalte Planeten fördern mehr Deuterium."));
        view->_open_sheet("metal_mine");
        QVERIFY(content(view)->findChildren<KitLabel*>("climate").isEmpty());
        // Empties the queue and restores three slots. Otherwise the next button would be disabled
        // by the full queue and prove nothing about requirements.
        set_state(planet());
        view->_open_sheet("nanite_factory");
        sheet = content(view);
        // Only the start and the end are compared, since the canned definitions hold no name for
        // the required robotics factory.
        QVERIFY2(text(sheet, "missing").startsWith("Benötigt: ") &&
                     text(sheet, "missing").endsWith(" Stufe 10"),
                 qPrintable(text(sheet, "missing")));
        QVERIFY(!sheet->upgrade_button()->isEnabled());
        // A missing requirement disables the button but keeps its usual text; the reason stands in
        // the label above.
        QCOMPARE(sheet->upgrade_button()->text(), QString("Ausbauen auf Stufe 1"));
        QVERIFY(sheet->findChildren<QObject*>("jump_button").isEmpty()); // level 0
        // At level 2 the shipyard offers the jump that the unbuilt nanite factory lacks.
        view->_open_sheet("shipyard");
        QCOMPARE(texts(content(view), "jump_button"), QStringList{"Zur Werft"});
        FrameLoop::instance().step(30);
        QCOMPARE(save_shot(window.get(), "building_sheet_single_1280x800.png"), pixel_size(window.get()));

        // An unknown key opens nothing and frees the open sheet.
        view->_open_sheet("moon_base");
        // Gives the removal of the old sheet time to run before the check.
        FrameLoop::instance().step(2);
        QVERIFY(!view->sheet());
    }

    // After an order a single-strand sheet closes, while a multi-strand one stays open on its
    // strand so that the next strand can be ordered.
    void orders_close_single_and_keep_multi_strand_sheets() {
        BaseView* view = nullptr;
        auto window = make_base_window({390, 844}, &view);
        // The keep setting is turned off first; left on, it could hold the single-strand sheet
        // open and hide the rule.
        UI::instance().set_keep_sheet("building", false);
        set_state(planet());
        view->_open_sheet("metal_mine");
        const int builds = server->count("POST /api/build");
        content(view)->upgrade_button()->click();
        // The order is answered asynchronously, so frames are stepped until the sheet has gone.
        QVERIFY(step_until_done([&] { return !view->sheet(); }, 5000));
        QCOMPARE(server->count("POST /api/build"), builds + 1);

        set_state(planet({{"metal_mine", QJsonArray{20, 4}}}, 3));
        view->_open_sheet("metal_mine", 1);
        content(view)->upgrade_button()->click();
        QVERIFY(step_until_done([&] { return server->count("POST /api/build") == builds + 2; }, 5000));
        // The request count rises before the sheet has had time to react, so more frames run to
        // catch a late close.
        FrameLoop::instance().step(30);
        QVERIFY(content(view));
        QCOMPARE(content(view)->strand(), 1);
        QJsonObject body;
        // Later calls overwrite earlier ones, which leaves the body of the last order, the one for
        // the second strand.
        for (const CannedCall& call : server->calls)
            if (call.method == "POST" && call.path == "/api/build") body = call.body.toObject();
        // The server is sent the index counted from 0, not the number shown on the tab.
        QCOMPARE(body["strand"].toInt(), 1);
        QCOMPARE(body["key"].toString(), QString("metal_mine"));
    }

    void levels_table_rows_and_the_way_back() {
        BaseView* view = nullptr;
        auto window = make_base_window({390, 844}, &view);
        set_state(planet());
        view->_open_sheet("metal_mine");
        content(view)->findChild<QAbstractButton*>("levels_button")->click();
        FrameLoop::instance().step(2);
        auto* table = view->sheet()->findChild<LevelsTable*>();
        QVERIFY(table);
        // The table keeps the key of its building, which the way back relies on.
        QCOMPARE(view->sheet_key(), QString("metal_mine"));
        QCOMPARE(text(table, "title"), QString("Metallmine — alle Stufen"));
        QVERIFY(text(table, "limit").endsWith("je Stufe das 1.50-Fache."));
        const QList<KitPanel*> rows = table->findChildren<KitPanel*>("level_row");
        // Level 20 without a highest level lists 18 to 32, which is 15 rows.
        QCOMPARE(rows.size(), 15);
        QCOMPARE(rows.first()->property("level").toInt(), 18);
        QCOMPARE(rows.last()->property("level").toInt(), 32);
        int dimmed = 0;
        for (KitPanel* row : rows)
            if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(row->graphicsEffect()))
                dimmed += qFuzzyCompare(fade->opacity(), 0.55) ? 1 : 0;
        // Levels already reached are faded: 18, 19 and 20. Row 3, level 21, is thus the first one
        // still to build.
        QCOMPARE(dimmed, 3);
        QCOMPARE(texts(rows[3], "level_name"), QStringList{"Stufe 21"});
        // 30 + 30 * 18 * 1.1^18 = 3032.36, cut to 3032.
        QCOMPARE(texts(rows[0], "level_yield"), QStringList{"Förderung 3032 Metall/h"});
        FrameLoop::instance().step(30); // the sheet has risen
        QCOMPARE(save_shot(window.get(), "levels_table_390x844.png"), pixel_size(window.get()));

        // A building with a highest level lists exactly its levels.
        view->_open_building_levels("terraformer",
                                    GameState::instance().definition("buildings", "terraformer"));
        // The table was replaced, so the pointer from the metal mine must not be used any more.
        table = view->sheet()->findChild<LevelsTable*>();
        QCOMPARE(table->findChildren<KitPanel*>("level_row").size(), 4);
        QCOMPARE(text(table, "limit"), QString("Höchststufe: 4"));
        QCOMPARE(texts(table, "level_yield").first(), QString("+5 Baufelder"));
        window->resize(1280, 800);
        view->setGeometry(window->rect());
        FrameLoop::instance().step(20);
        QCOMPARE(save_shot(window.get(), "levels_table_1280x800.png"), pixel_size(window.get()));

        table->findChild<QAbstractButton*>("back_button")->click();
        FrameLoop::instance().step(2);
        QVERIFY(content(view));
        // Back leads to the building whose table is open, not to the metal mine opened first.
        QCOMPARE(content(view)->key(), QString("terraformer"));
    }
};

// The test object is built before `run_orbanel_test` gets the arguments, so its constructor must
// stay free of widgets; the canned server is made in `initTestCase` instead.
int main(int argc, char** argv) {
    TestBuildingSheet test;
    return run_orbanel_test(argc, argv, &test, base_test_setup(false));
}
#include "test_building_sheet.moc"
