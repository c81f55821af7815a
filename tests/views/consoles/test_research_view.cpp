// The research console against a canned server: the hints without a lab and for hidden
// researches, the research sheet's texts and its stamp, start and cancel, the levels table, the
// options, and the technology tree's drawing, loading and failures.
#include "api.h"
#include "console_test_support.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_button.h"
#include "node_groups.h"
#include "reflow_grid.h"
#include "research_view.h"
#include "tech_tree_view.h"
#include "test_support.h"
#include "ui.h"
#include "user_args.h"

#include <QGraphicsEffect>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>

namespace {
// The times are offsets in seconds from now: −60 and 600 describe a job that began a minute ago
// and has ten minutes left.
QJsonObject research_job(int id, const QString& key, int target, double start_in, double end_in) {
    return {{"id", id},
            {"kind", "research"},
            {"item_key", key},
            {"target_level", target},
            {"started_at", iso_from_now(start_in)},
            {"finish_at", iso_from_now(end_in)}};
}

// `unlocks` is written only when it is given. A node without that field makes the view derive its
// "Öffnet" line from the other nodes' requirements, which the drawing test relies on.
QJsonObject tree_node(const QString& key, const QString& name, int tier, int have, bool unlocked,
                      QJsonArray needs = {}, QJsonArray unlocks = {}) {
    QJsonObject n{
        {"key", key},   {"name", name},         {"kind", "research"}, {"tier", tier},
        {"have", have}, {"unlocked", unlocked}, {"requires", needs},  {"cost", QJsonObject{{"metal", 100}}},
        {"points", 2}};
    if (!unlocks.isEmpty()) n["unlocks"] = unlocks;
    return n;
}
} // namespace

// The services are created once and outlive the tests, while each test gets its own fixture and
// view. Tests therefore set the fixture's state first and then call `open_view`, which refreshes
// before it builds the view.
class TestResearchView : public QObject {
    Q_OBJECT
    std::unique_ptr<ConsoleFixture> f;
    // Clears itself when the view is deleted. One test deletes the view on its own, and `cleanup`
    // must not be left with a dangling pointer.
    QPointer<ResearchView> view;
    // Filled by the connection made in `initTestCase`, which holds this field's address; the list
    // is cleared between tests but must not be replaced by another object.
    Notices notices;

    void open_view() { view = f->open_view<ResearchView>(); }
    // Reads the catalogue held by GameState, so it is called after `open_view` has refreshed.
    QJsonObject def(const QString& key) { return GameState::instance().definition("researches", key); }
    // Null while no sheet is open. The sheet may be rebuilt by a refresh, so the tests look the
    // content up again instead of keeping it.
    QWidget* sheet_content() {
        return view->sheet() ? view->sheet()->findChild<QWidget*>("research_sheet") : nullptr;
    }
    // Null means that the sheet lacks the button, but also that there is no sheet; a check for a
    // missing button says more next to one that proves the sheet is open.
    KitButton* sheet_button(const QString& name) {
        return view->sheet() ? view->sheet()->findChild<KitButton*>(name) : nullptr;
    }

private slots:
    void initTestCase() { create_console_services(this, &notices); }
    void init() {
        // The options are global and would carry over from the test that sets them, opening the
        // tree or a sheet in later tests.
        UserArgs::set({});
        notices.clear();
        f = std::make_unique<ConsoleFixture>();
    }
    // The view and its sheets go first, while the fixture with the canned server and the window
    // still exists.
    void cleanup() {
        close_console_view(view);
        f.reset();
    }

    void without_a_lab_only_the_hint_shows() {
        open_view();
        QCOMPARE(view->grid()->count(), 0);
        QCOMPARE(
            label_texts(view->hint_box()),
            QStringList{"Ohne Forschungslabor lässt sich nichts erforschen.\nBau es auf der Basis-Seite."});
    }

    void hidden_researches_are_counted() {
        // Level 1 is enough for two of the five researches; the other three are only counted in
        // the hint.
        f->set_building("research_lab", 1);
        open_view();
        QCOMPARE(view->grid()->count(), 2); // energy and computer technology
        QCOMPARE(label_texts(view->hint_box()).join("|"),
                 QString("3 weitere Technologien warten auf Freischaltung — den Weg dorthin zeigt der Reiter "
                         "„Technik“."));
        f->set_research("energy_tech", 2);
        f->set_research("laser_tech", 5);
        // The view stays open: the refresh alone must add the two tiles and bring the hint from 3
        // down to 1, in the singular form.
        f->refresh();
        QCOMPARE(view->grid()->count(), 4);
        QVERIFY(label_texts(view->hint_box()).join("|").startsWith("1 weitere Technologie wartet auf"));
        // Tiles are coach anchors.
        QStringList ids;
        // The group may hold anchors from other widgets as well, so the test collects all ids and
        // looks for one tile's.
        for (QObject* o : NodeGroups::members("coach_anchor"))
            ids.append(o->property("coach_id").toString());
        QVERIFY(ids.contains("tech:energy_tech"));
    }

    void the_sheet_shows_cost_time_and_start() {
        f->set_building("research_lab", 4);
        // Level 3 makes the sheet offer level 4, which costs 6,400 crystal and 3,200 deuterium.
        // The stock below covers both, so the button is enabled.
        f->set_research("energy_tech", 3);
        f->set_stock(0, 10000, 5000);
        open_view();
        view->_open_sheet(def("energy_tech"));
        const QString texts = label_texts(sheet_content()).join("|");
        QVERIFY2(texts.contains("Kosten für Stufe 4:"), qPrintable(texts));
        QVERIFY(texts.contains("Forschungszeit: 1h 16m 48s"));
        QVERIFY(texts.contains("Stufe 3"));
        QCOMPARE(sheet_button("start_button")->text(), QString("Forschen (Stufe 4)"));
        QVERIFY(sheet_button("start_button")->isEnabled());
        QVERIFY(!sheet_button("cancel_button"));

        // Level and jobs are the same, so the open sheet keeps its old time. Opened again it is
        // built anew with the halved time: 4,608 / 2 = 2,304 s = 38m 24s.
        f->set_building("university", 1);
        f->refresh(); // the stamp is unchanged: the sheet stays as built
        QVERIFY(label_texts(sheet_content()).join("|").contains("Forschungszeit: 1h 16m 48s"));
        view->_open_sheet(def("energy_tech"));
        QVERIFY(label_texts(sheet_content()).join("|").contains("Forschungszeit: 38m 24s"));

        // 100 crystal against 6,400. The sheet is opened again because a change in stock does not
        // rebuild it.
        f->set_stock(0, 100, 0);
        f->refresh();
        view->_open_sheet(def("energy_tech"));
        QVERIFY(!sheet_button("start_button")->isEnabled()); // cannot pay
    }

    void a_running_research_queues_the_next_level_and_the_sheet_follows() {
        f->set_building("research_lab", 4);
        f->set_research("energy_tech", 3);
        f->set_stock(0, 100000, 100000);
        // The job leads to level 4, so the sheet offers level 5 and queues it behind the running
        // one.
        f->set_queue({research_job(31, "energy_tech", 4, -60, 600)});
        open_view();
        view->_open_sheet(def("energy_tech"));
        QString texts = label_texts(sheet_content()).join("|");
        QVERIFY(texts.contains("Danach einreihen: Kosten für Stufe 5:"));
        QVERIFY(texts.contains("Forschung läuft — noch"));
        QCOMPARE(sheet_button("start_button")->text(), QString("Einreihen (Stufe 5)"));
        QVERIFY(sheet_button("cancel_button"));
        QCOMPARE(view->sheet_stamp(), QString("3/1"));

        // Guarded, because the sheet may be deleted when the view replaces it further down; the
        // check there accepts a deleted sheet or one that is only hidden.
        QPointer<BottomSheet> before = view->sheet();
        // The new stock still pays for the next level, and the stamp stays 3/1, so the very same
        // sheet must remain.
        f->set_stock(0, 90000, 100000); // stocks alone leave the sheet
        f->refresh();
        QCOMPARE(view->sheet(), before.data());

        // The job is done: the level rises and the queue empties, which moves the stamp from 3/1
        // to 4/0. The view must then replace the sheet by itself, without another call to open it.
        f->set_research("energy_tech", 4);
        f->set_queue({});
        f->refresh();
        QVERIFY(before.isNull() || before->isHidden());
        QVERIFY(view->sheet());
        QCOMPARE(sheet_button("start_button")->text(), QString("Forschen (Stufe 5)"));
        QCOMPARE(view->sheet_stamp(), QString("4/0"));
    }

    void maxed_while_running_offers_only_the_cancel() {
        f->set_building("research_lab", 1);
        // Level 9 with a job to 10, the highest level, leaves nothing to order; the running job
        // can still be cancelled.
        f->set_research("computer_tech", 9);
        // 125 seconds left read as "2m" and some seconds. The five seconds above two minutes are
        // the time the steps up to the countdown check may take.
        f->set_queue({research_job(40, "computer_tech", 10, -5, 125)});
        f->server->on("POST /api/queue/cancel", RequestResult::success(QJsonObject{{"ok", true}}));
        open_view();
        view->_open_sheet(def("computer_tech"));
        QVERIFY(label_texts(sheet_content())
                    .contains("Mit dem laufenden Auftrag ist die Höchststufe 10 erreicht."));
        QVERIFY(!sheet_button("start_button"));
        // The tile counts down.
        QWidget* tile = nullptr;
        // The grid's list may hold null entries, so each tile is checked before its property is
        // read.
        for (QWidget* t : view->grid()->tiles())
            if (t && t->property("research_key") == "computer_tech") tile = t;
        QVERIFY(tile);
        FrameLoop::instance().step(20);
        QVERIFY(tile->findChild<QLabel*>("countdown")->text().startsWith("2m"));

        sheet_button("cancel_button")->click();
        // The click does not have to send the request at once, so the loop runs until the server
        // has counted it, for 60 frames at most.
        QVERIFY(FrameLoop::instance().step_until(
            [&] { return f->server->count("POST /api/queue/cancel") == 1; }, 60));
        // The request must name the job's own id, 40, not the key of the research.
        for (const CannedCall& c : f->server->calls)
            if (c.path == "/api/queue/cancel") QCOMPARE(c.body.toObject()["item_id"].toInt(), 40);
    }

    void start_success_closes_and_failure_keeps_the_sheet() {
        f->set_building("research_lab", 1);
        f->set_stock(0, 10000, 10000);
        bool refuse = true;
        // The reply reads `refuse` by reference at the time of each call, so flipping the variable
        // below changes the answer without registering the route again.
        f->server->on("POST /api/research", [&](const QJsonValue&) {
            return refuse ? RequestResult::failure("Warteschlange voll", 400)
                          : RequestResult::success(QJsonObject{{"ok", true}});
        });
        open_view();
        view->_open_sheet(def("energy_tech"));
        KitButton* start = sheet_button("start_button");
        start->click();
        // The notice marks the end of the failed request; what follows checks the state after it.
        QVERIFY(FrameLoop::instance().step_until([&] { return !notices.isEmpty(); }, 60));
        QCOMPARE(notices.last().first, QString("Warteschlange voll"));
        QCOMPARE(notices.last().second, UI::DANGER);
        // The same button, still alive and enabled again: the failure neither rebuilt the sheet
        // nor left the button locked, so the player can retry.
        QVERIFY(start->isEnabled());
        QVERIFY(view->sheet());
        // The order is still the last call, so the refusal was not followed by another request.
        const QJsonObject body = f->server->calls.last().body.toObject();
        QCOMPARE(body["key"].toString(), QString("energy_tech"));
        QCOMPARE(body["planet_id"].toInt(), 7);

        refuse = false;
        // Counted before the click, so a higher count afterwards proves that the successful start
        // led to a refresh of its own.
        const int overviews = f->server->count("GET /api/overview");
        start->click();
        QVERIFY(FrameLoop::instance().step_until(
            [&] { return f->server->count("GET /api/overview") > overviews; }, 120));
        QCOMPARE(notices.last().first, QString("Forschung gestartet: Energietechnik"));
        QCOMPARE(notices.last().second, UI::OK);
        // The sheet gets a few more frames to close before the test looks for it.
        FrameLoop::instance().step(3);
        QVERIFY(!view->sheet()); // the research keep setting is off by default
    }

    void the_levels_table_lists_fifteen_levels() {
        f->set_building("research_lab", 2);
        // Level 20 lies above all fifteen rows, so each of them counts as reached.
        f->set_research("energy_tech", 20);
        open_view();
        view->_open_research_levels(def("energy_tech"));
        QList<QWidget*> rows = view->sheet()->findChildren<QWidget*>("level_row");
        QCOMPARE(rows.size(), 15);
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i]->property("level").toInt(), i + 1);
            // A graphics effect marks a held level here; a row without one is not yet reached.
            QVERIFY(rows[i]->graphicsEffect()); // every level is held
        }
        QVERIFY(label_texts(view->sheet())
                    .contains("Zeiten mit deiner aktuellen Infrastruktur (Labor 2, Universität 0)."));
        // computer technology has max_level 10 and still lists fifteen, level 1 highlighted.
        view->_open_research_levels(def("computer_tech"));
        rows = view->sheet()->findChildren<QWidget*>("level_row");
        QCOMPARE(rows.size(), 15);
        // Computer technology is at level 0, so even the first row is still open and has no
        // effect. The rows are fetched again because the second call shows another table.
        QVERIFY(!rows[0]->graphicsEffect());
    }

    void options_open_the_tree_and_a_sheet_after_two_seconds() {
        f->set_building("research_lab", 1);
        // Set before the view is created, which acts on them: one option selects the tree's pane,
        // the other names the research whose sheet is to open.
        UserArgs::set({"--technik", "--forschung=energy_tech"});
        open_view();
        QCOMPARE(view->pane(), 1);
        QVERIFY(view->tree()->isVisibleTo(view));
        // With the 3 frames from `open_view` this makes 103, still without a sheet; after 30 more
        // it must be there. The delay has to end between these two points.
        FrameLoop::instance().step(100);
        QVERIFY(!view->sheet());
        FrameLoop::instance().step(30);
        QVERIFY(view->sheet());
        QCOMPARE(sheet_button("start_button")->text(), QString("Forschen (Stufe 1)"));
    }

    void the_tree_draws_tiers_cards_and_only_on_change() {
        const QJsonObject need_a{{"key", "a"}, {"name", "Alpha"}, {"level", 5}, {"have", 2}, {"met", false}};
        // Alpha sits on tier 0, and Beta and Gamma both need it on tier 1. Only Gamma brings a
        // list of its own, so both sources of the "Öffnet" line are drawn at once.
        QJsonArray tree = {tree_node("a", "Alpha", 0, 3, true), tree_node("b", "Beta", 1, 0, false, {need_a}),
                           tree_node("c", "Gamma", 1, 0, false, {need_a}, {"energy_tech"})};
        // The array is captured by reference, so the changes made to `tree` below reach the next
        // load. The route is registered without the query that the recorded path carries.
        f->server->on("GET /api/tree", [&](const QJsonValue&) {
            return RequestResult::success(QJsonObject{{"tree", tree}});
        });
        open_view();
        TechTreeView* t = view->tree();
        QCOMPARE(f->server->calls.last().path, QString("/api/tree?planet_id=7"));
        const QStringList texts = label_texts(t->list_box());
        QVERIFY(texts.contains("Ebene 0  ·  sofort verfügbar"));
        QVERIFY(texts.contains("Ebene 1  ·  2 Einträge"));
        QVERIFY(texts.contains("Stufe 3"));
        QVERIFY(texts.contains("gesperrt"));
        QVERIFY(texts.contains("Nächste Stufe:"));
        QVERIFY(texts.contains("+2 Punkte für die nächste Stufe"));
        QVERIFY(texts.contains("Alpha Stufe 5  (hast 2)"));
        QVERIFY(texts.contains("✗"));
        // Alpha has no unlocks of its own: the opens map names Beta and Gamma. Gamma's own list wins.
        QVERIFY(texts.contains("Öffnet: Beta, Gamma"));
        // Gamma's list holds the key `energy_tech`, which is in no node of this tree; the name
        // shown comes from the catalogue.
        QVERIFY(texts.contains("Öffnet: Energietechnik"));
        QCOMPARE(texts.count("Öffnet: Beta, Gamma"), 1);

        const QString drawn = t->drawn();
        // A redraw builds new labels, so the same pointer afterwards shows that the old drawing
        // was kept.
        QLabel* first_badge = t->list_box()->findChild<QLabel*>("badge");
        QJsonObject changed = tree[0].toObject();
        changed["cost"] = QJsonObject{{"metal", 999}};
        tree[0] = changed;
        // The signal alone makes the tree load again; the reply differs only in its cost, which
        // the fingerprint leaves out.
        emit GameState::instance().state_updated();
        FrameLoop::instance().step(3);
        QCOMPARE(t->list_box()->findChild<QLabel*>("badge"), first_badge); // not redrawn
        // The count is part of the fingerprint, so going from 3 to 4 must redraw the list and
        // change the badge.
        changed["have"] = 4;
        tree[0] = changed;
        emit GameState::instance().state_updated();
        FrameLoop::instance().step(3);
        QVERIFY(t->drawn() != drawn);
        QVERIFY(label_texts(t->list_box()).contains("Stufe 4"));
    }

    void the_tree_fails_first_then_draws_and_loads_once_at_a_time() {
        bool fail = true;
        f->server->on("GET /api/tree", [&](const QJsonValue&) {
            return fail ? RequestResult::failure("weg", 502)
                        : RequestResult::success(
                              QJsonObject{{"tree", QJsonArray{tree_node("a", "Alpha", 0, 0, true)}}});
        });
        open_view();
        TechTreeView* t = view->tree();
        // The whole list is compared: after a failed first load the message stands alone, with no
        // tier header beside it.
        QCOMPARE(label_texts(t->list_box()), QStringList{"Der Baum ließ sich nicht laden."});
        // From here on the replies take a while, which leaves a load in flight when the second
        // signal comes.
        f->server->delay = 0.5;
        fail = false;
        const int loads = f->server->count("GET /api/tree");
        // The first signal starts a load and the second comes while it is still running, so the
        // count may rise by one only.
        emit GameState::instance().state_updated();
        emit GameState::instance().state_updated();
        QVERIFY(t->loading());
        QCOMPARE(f->server->count("GET /api/tree"), loads + 1); // no second load in flight
        QVERIFY(FrameLoop::instance().step_until([&] { return !t->loading(); }, 120));
        QVERIFY(label_texts(t->list_box()).contains("Ebene 0  ·  sofort verfügbar"));
        // A later failure keeps the drawing.
        fail = true;
        emit GameState::instance().state_updated();
        QVERIFY(FrameLoop::instance().step_until([&] { return !t->loading(); }, 120));
        QVERIFY(label_texts(t->list_box()).contains("Ebene 0  ·  sofort verfügbar"));
        // A reply for a console that is gone touches nothing.
        emit GameState::instance().state_updated();
        // The load started by the signal is still waiting for its reply. The frames that follow
        // let the reply arrive after the view is gone; a callback that still used the view would
        // crash here.
        delete view.data();
        FrameLoop::instance().step(60);
    }

    // Each picture is compared only by size with the window's own pixel size; what it shows is
    // left to the eye.
    void shots() {
        f->set_building("research_lab", 4);
        f->set_research("energy_tech", 3);
        f->set_stock(0, 100000, 100000);
        f->set_queue({research_job(31, "computer_tech", 1, -60, 600)});
        open_view();
        QCOMPARE(save_shot(f->window, "research_console_390x844.png"), pixel_size(f->window));
        view->_open_sheet(def("energy_tech"));
        // The sheet gets 40 frames to settle before the picture is taken.
        FrameLoop::instance().step(40);
        QCOMPARE(save_shot(f->window, "research_sheet_390x844.png"), pixel_size(f->window));
        // The view stays open while the window grows, so the last picture also covers the change
        // from the narrow layout to the wide one.
        f->window->resize(1280, 800);
        view->_open_research_levels(def("energy_tech"));
        FrameLoop::instance().step(40);
        QCOMPARE(save_shot(f->window, "research_levels_1280x800.png"), pixel_size(f->window));
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestResearchView)
#include "test_research_view.moc"
