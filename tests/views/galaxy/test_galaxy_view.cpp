// The galaxy place view against a canned server: its two modes and two layouts, overlapping map,
// scan and system loads (the newest request wins, whatever order the replies come in), fog mode,
// browsing across galaxies, the row buttons' presets, and the forwarding to a 3D bridge.
#include "api.h"
#include "frame_loop.h"
#include "frame_timer.h"
#include "galaxy_map.h"
#include "galaxy_test_support.h"
#include "galaxy_view.h"
#include "galaxy_view_rules.h"
#include "game_state.h"
#include "json_read.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "orbit_strip.h"
#include "resources.h"
#include "ui.h"
#include "view_registry.h"
#include "wall_clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QScrollBar>
#include <QScrollArea>
#include <QTemporaryDir>

namespace {
// Replies by "METHOD /path?query" after a delay of frame time per path (0 when not listed).
struct SlowServer {
    // Keyed by method, a space and the path with its query, compared as plain text, so the
    // parameters must stand in the order the view sends them. A key that is not listed gets a 404
    // failure.
    QHash<QString, RequestResult> answers;
    // In seconds of frame time, so a delay passes only while a test steps the frame loop.
    QHash<QString, double> delays;
    QStringList calls;
};
// Null outside the span from initTestCase to cleanupTestCase. A reply that finds it null ends as a
// failure instead of reading the test's server.
SlowServer* g_slow = nullptr;

// The parameters are taken by value so that they survive the wait. The call is recorded before the
// delay, which lets a test see that a request was sent even when its reply is dropped later. The
// answer is looked up after the delay.
QCoro::Task<RequestResult> slow_reply(QString method, QString path, QJsonValue) {
    const QString key = method + " " + path;
    if (g_slow) g_slow->calls << key;
    const double delay = g_slow ? g_slow->delays.value(key) : 0;
    if (delay > 0) co_await wait_seconds(delay);
    // The pointer is tested again because it may have been cleared while the coroutine waited.
    if (!g_slow) co_return RequestResult::failure("Probe ohne Server");
    co_return g_slow->answers.value(key, RequestResult::failure("Nicht gefunden", 404));
}

// Places one planet in every third system: entries(2) settles systems 3 and 6. As init passes the
// galaxy number, the length of the list tells which galaxy a map reply belongs to.
QJsonObject entries(int settled) {
    QJsonArray list;
    for (int s = 1; s <= settled; ++s)
        list.append(QJsonObject{{"system", s * 3}, {"planets", 1}});
    return {{"systems", list}};
}

// The espionage level is derived from the radius, so one argument changes both numbers of the
// status line: radius 5 gives level 2.
QJsonObject scan(QJsonArray revealed, int radius) {
    return {{"revealed", revealed}, {"total", 400}, {"radius", radius}, {"espionage", radius - 3}};
}

// Only position 4 is settled, by a foreign pvp player. The owner's name is the mark by which a
// test recognises which reply the list shows.
QJsonObject system_view(const QString& owner) {
    QJsonArray slot_list;
    for (int p = 1; p <= 15; ++p)
        slot_list.append(p == 4 ? QJsonObject{{"position", 4}, {"planet_id", 90}, {"owner", owner}, {"mode", "pvp"}}
                                : QJsonObject{{"position", p}, {"planet_id", 0}});
    return {{"positions", 15}, {"slots", slot_list}, {"revealed", true}};
}

// One of every kind of row, for the pictures.
QJsonObject rich_system() {
    // Positions 1 to 6 hold a federation post, an alien nest with loot and threat, a pve planet,
    // an inactive pvp planet, the player's own planet and a debris field. The loop below fills 7
    // to 15 with empty positions.
    QJsonArray slot_list{
        QJsonObject{{"position", 1}, {"planet_id", 501}, {"is_federation", true}, {"planet_name", "Außenposten Kethis"},
                    {"owner", "Galaktische Föderation"}},
        QJsonObject{{"position", 2}, {"planet_id", 502}, {"is_alien", true}, {"alien_level", 8},
                    {"loot_preview", QJsonObject{{"metal", 9600}, {"crystal", 6400}, {"deuterium", 2000}}},
                    {"threat", QJsonObject{{"power", 96000}, {"recommended", 134400},
                                           {"bounty", QJsonObject{{"metal", 16000}, {"crystal", 8000}}},
                                           {"bounty_daily", 3}}}},
        QJsonObject{{"position", 3}, {"planet_id", 503}, {"planet_name", "Velmar 4"}, {"owner", "Mira Solvik"}, {"mode", "pve"}},
        QJsonObject{{"position", 4}, {"planet_id", 504}, {"planet_name", "Osko 2"}, {"owner", "Dax Herrow"}, {"mode", "pvp"},
                    {"inactive", true}},
        QJsonObject{{"position", 5}, {"planet_id", 7}, {"planet_name", "Heimatwelt"}, {"owner", "ich"}, {"is_self", true},
                    {"mode", "pvp"}},
        QJsonObject{{"position", 6}, {"planet_id", 0}, {"debris_metal", 12000}, {"debris_crystal", 4800}}};
    for (int p = 7; p <= 15; ++p)
        slot_list.append(QJsonObject{{"position", p}, {"planet_id", 0}});
    return {{"positions", 15}, {"slots", slot_list}, {"revealed", true}};
}

// Grows by one entry for each dialog that gets a preset, and init empties it, so index 0 is the
// first dialog opened in the running test.
QList<FleetDialogPreset> g_presets;

// Stands in the registry under the fleet dialog's name, so a click on a row button ends in a
// recorded preset and no real dialog is built.
class FakeDialog : public FleetDialogView {
public:
    void set_preset(const FleetDialogPreset& preset) override { g_presets.append(preset); }
};

// Records every call the view makes on the 3D galaxy.
class FakeBridge : public GalaxyBridgeView {
public:
    // Static because the view creates the bridge itself through the registry and calls it before a
    // test can hold a pointer to it. The list outlives the bridge, so a test clears it before each
    // sequence it compares.
    static inline QStringList calls;
    // These turn null when the widget they point to is deleted, which is why the tests check them
    // before reading a geometry.
    static inline QPointer<QWidget> followed, hint_area;
    void follow(QWidget* target) override {
        followed = target;
        calls << "follow";
    }
    // Leaves no entry in calls, so the expected sequences do not contain it.
    void set_hint_area(QWidget* area) override { hint_area = area; }
    // Writes down sizes instead of contents: "set_data 400 2 21" means 400 systems, two settled
    // entries and own system 21.
    void set_data(int count, const QJsonArray& systems, int own) override {
        calls << QString("set_data %1 %2 %3").arg(count).arg(systems.size()).arg(own);
    }
    void set_revealed(const QList<int>& systems) override { calls << QString("set_revealed %1").arg(systems.size()); }
    void set_fleets(const QJsonArray& fleets) override { calls << QString("set_fleets %1").arg(fleets.size()); }
    void center_on(int system) override { calls << QString("center_on %1").arg(system); }
    void zoom_step(double f) override { calls << QString("zoom_step %1").arg(f, 0, 'f', 3); }
    void open_system(int system) override { calls << QString("open_system %1").arg(system); }
    // The flag is written as 1 or 0, so "set_system 30 0 15 0 0" is system 30 with no slots, 15
    // positions, not revealed and no fleets.
    void set_system(int system, const QJsonArray& slot_list, int positions, bool revealed, const QJsonArray& fleets) override {
        calls << QString("set_system %1 %2 %3 %4 %5").arg(system).arg(slot_list.size()).arg(positions).arg(revealed).arg(fleets.size());
    }
    void open_map() override { calls << "open_map"; }
    // Raises the signal a tap in the 3D scene would raise, so a test can drive the view from the
    // bridge's side.
    void tap_system(int s) { emit system_tapped(s); }
    void tap_planet(int p) { emit planet_tapped(p); }
};

} // namespace

// One window serves all tests, while the view is built anew by make_view and deleted by cleanup.
// Between the two, a test first changes the canned answers, then builds the view, then steps
// frames, because the view starts loading the map as soon as those frames run.
class TestGalaxyView : public QObject {
    Q_OBJECT
    QWidget* window = nullptr;
    // Turns null when the view is deleted, so make_view and cleanup can delete it without knowing
    // whether a test already did.
    QPointer<GalaxyView> view;
    SlowServer server;
    QTemporaryDir tree;

    // Stops as soon as the condition holds and gives up after the given frames. At the 60 frames a
    // second that settle reckons with, 600 frames are ten seconds.
    bool step_until(const std::function<bool()>& done, int frames = 600) {
        return FrameLoop::instance().step_until(done, frames);
    }
    // Any earlier view is deleted first, so a test may call this again to get a second layout from
    // a fresh view.
    void make_view(QSize size = {390, 844}) {
        delete view.data();
        window->resize(size);
        view = new GalaxyView(window);
        view->setGeometry(window->rect());
        view->show();
        const double u = UI::instance().unit_points();
        // The stage frame is in units, not pixels, hence the division by u. It starts 60 units
        // from the top and is 140 shorter than the view, which leaves 80 units at the bottom.
        view->set_stage_frame(QRectF(0, 60, size.width() / u, size.height() / u - 140), false);
    }
    // Counts layout items from 0, including the hint, caption and message rows, so an index equals
    // position minus 1 only when no rows lead the list.
    QWidget* row(int index) const { return view->list()->layout()->itemAt(index)->widget(); }
    int rows() const { return view->list()->layout()->count(); }
    // Turns seconds into frames and adds four as a margin for work that follows the last reply:
    // 0.5 gives 30 + 4 = 34 frames.
    void settle(double seconds) { FrameLoop::instance().step(int(seconds * 60) + 4); }

private slots:
    void initTestCase() {
        create_galaxy_services();
        // The resource root is an empty temporary folder, so a test sees only the scenes and
        // pictures it puts there. Without scene files the view falls back to its flat map.
        Resources::set_root(tree.path());
        ViewRegistry::add("scripts/views/fleet_dialog", [] { return new FakeDialog; });
        window = make_window({390, 844});
        g_slow = &server;
        Api::instance().set_substitute(slow_reply);
    }
    void init() {
        // A fixed clock keeps the fleet positions, and with them the saved pictures, independent
        // of the time of the run.
        WallClock::set(1'700'000'000);
        g_presets.clear();
        server = SlowServer{};
        Api::instance().gamedata = QJsonObject{{"universe", QJsonObject{{"systems", 400}, {"galaxies", 5}}}};
        GameState::instance().planet = QJsonObject{{"id", 7}, {"galaxy", 2}, {"system", 21}, {"position", 4}};
        GameState::instance().play_mode = QJsonObject{{"mode", "pvp"}};
        GameState::instance().fleets = {};
        // Each galaxy answers differently: galaxy 3 has three settled systems, reveals 3 and 21
        // and reports radius 6. A reply shown for the wrong galaxy therefore gives itself away.
        for (int g = 1; g <= 5; ++g) {
            server.answers.insert(QString("GET /api/galaxy/map?galaxy=%1").arg(g), RequestResult::success(entries(g)));
            server.answers.insert(QString("GET /api/galaxy/scan?galaxy=%1").arg(g),
                                  RequestResult::success(scan(QJsonArray{g, 21}, 3 + g)));
        }
    }
    void cleanup() {
        delete view.data();
        // The dialog holders the row buttons opened.
        for (QWidget* holder : window->findChildren<QWidget*>("fleet_dialog_holder"))
            delete holder;
        // Lets what is still pending run with the view gone, before the next test installs new
        // answers.
        FrameLoop::instance().step(2);
        WallClock::reset();
    }
    void cleanupTestCase() {
        // Cleared before the rest is taken down, so a reply that resumes late finds no server to
        // read.
        g_slow = nullptr;
        Api::instance().set_substitute({});
        delete window;
        Resources::set_root({});
    }

    void map_mode_shows_the_galaxy_of_the_current_planet() {
        make_view();
        QVERIFY(step_until([&] { return view->status_text().contains("aufgeklärt"); }));
        QVERIFY(!view->in_system_mode());
        QVERIFY(!view->_g3d());
        QCOMPARE(view->title_text(), QString("GALAXIE 2"));
        QCOMPARE(view->map()->count(), 400);
        QCOMPARE(view->map()->cols(), 20);
        // Follows from init for galaxy 2: systems 2 and 21 are revealed, the radius is 3 + 2 = 5
        // and the level 5 - 3 = 2.
        QCOMPARE(view->status_text(), QString("2 von 400 Systemen aufgeklärt · Sensorreichweite 5 (Spionagetechnik 2)"));
        QVERIFY(view->map()->is_revealed(21));
        QVERIFY(!view->map()->is_revealed(22));
        // The map is centred on the own system.
        const QPointF centre = view->map()->_cell_center(21) - view->map()->offset();
        // The widget's size is in pixels while cell centres and the offset are in map units, so it
        // is divided by the unit size before halving.
        const QSizeF half = QSizeF(view->map()->size()) / UI::instance().unit_points() / 2;
        QVERIFY(std::abs(centre.x() - half.width()) < 0.01 && std::abs(centre.y() - half.height()) < 0.01);
        QCOMPARE(save_shot(window, "galaxy_map_390x844.png"), pixel_size(window));
    }

    // Galaxy 2's map is due after 1 second, galaxy 3's map at once and its scan after 0.5. The old
    // map reply thus arrives when the newer galaxy is already complete, and 1.6 seconds cover them
    // all.
    void a_slow_map_reply_for_an_earlier_galaxy_is_dropped() {
        server.delays.insert("GET /api/galaxy/map?galaxy=2", 1.0);
        server.delays.insert("GET /api/galaxy/scan?galaxy=3", 0.5);
        make_view();
        FrameLoop::instance().step(2);
        view->_jump(3, 10);
        view->_back_to_map(); // galaxy 3's map answers first, galaxy 2's a second later
        settle(1.6);
        QVERIFY(server.calls.contains("GET /api/galaxy/map?galaxy=2"));
        QVERIFY(!server.calls.contains("GET /api/galaxy/scan?galaxy=2")); // the stale load ends
        QCOMPARE(view->title_text(), QString("GALAXIE 3"));
        QCOMPARE(view->status_text(), QString("2 von 400 Systemen aufgeklärt · Sensorreichweite 6 (Spionagetechnik 3)"));
        // System 21 is in every galaxy's scan and would prove nothing, so the check uses the
        // system that only one galaxy reveals.
        QVERIFY(view->map()->is_revealed(3));
        QVERIFY(!view->map()->is_revealed(2));
    }

    // Here the first galaxy's map reply has been accepted and only its scan is late. A load must
    // therefore check that it is still the newest after each wait, not just after the first.
    void a_slow_scan_of_an_earlier_load_is_dropped() {
        server.delays.insert("GET /api/galaxy/scan?galaxy=2", 1.0);
        make_view();
        FrameLoop::instance().step(3); // galaxy 2's map came, its scan waits
        view->_jump(4, 1);
        view->_back_to_map();
        settle(1.6);
        QVERIFY(server.calls.contains("GET /api/galaxy/scan?galaxy=2"));
        QCOMPARE(view->status_text(), QString("2 von 400 Systemen aufgeklärt · Sensorreichweite 7 (Spionagetechnik 4)"));
        QVERIFY(view->map()->is_revealed(4));
        QVERIFY(!view->map()->is_revealed(2));
    }

    // System 21's reply is held back for a second while system 22 answers at once, so the older
    // list arrives last and must not overwrite the newer one.
    void a_slow_system_reply_never_replaces_the_newer_system() {
        server.answers.insert("GET /api/galaxy?galaxy=2&system=21", RequestResult::success(system_view("Alt")));
        server.answers.insert("GET /api/galaxy?galaxy=2&system=22", RequestResult::success(system_view("Neu")));
        server.delays.insert("GET /api/galaxy?galaxy=2&system=21", 1.0);
        make_view();
        settle(0.1);
        view->_open_system(21);
        FrameLoop::instance().step(2);
        view->_jump(2, 22);
        settle(1.6);
        QCOMPARE(view->_system(), 22);
        QCOMPARE(view->coord_text(), "System " + UI::instance().coord_text(22));
        QCOMPARE(rows(), 15);
        QVERIFY(kit_label_texts(view->list()).contains("Neu"));
        QVERIFY(!kit_label_texts(view->list()).contains("Alt"));
        // The row's button targets the shown system.
        KitButton* send = button_with(row(3), "Flotte");
        QVERIFY(send);
        send->click();
        QCOMPARE(g_presets.size(), 1);
        // Row 3 is position 4, while the galaxy and system come from what the view shows now, so a
        // stale system would send the fleet to 21.
        QCOMPARE(g_presets[0].target, (QJsonObject{{"galaxy", 2}, {"system", 22}, {"position", 4}}));
        QCOMPARE(g_presets[0].preset_mission, QString("attack"));
        QCOMPARE(g_presets[0].target_owner, QString("Neu"));
        // Row 0 has planet_id 0, which makes it an empty position with a colonise button instead
        // of a fleet button.
        KitButton* colonise = button_with(row(0), "Besiedeln");
        QVERIFY(colonise);
        colonise->click();
        QCOMPARE(g_presets.last().preset_mission, QString("colonise"));
    }

    // Both the map and the system request are under way when the view is deleted. Stepping past
    // their delays makes the waiting coroutines resume without a view, and the test holds when
    // they end without touching it.
    void a_view_freed_while_loads_wait_is_left_alone() {
        server.delays.insert("GET /api/galaxy/map?galaxy=2", 0.5);
        server.delays.insert("GET /api/galaxy?galaxy=2&system=5", 0.5);
        make_view();
        view->_open_system(5);
        FrameLoop::instance().step(2);
        delete view.data();
        settle(1.0);
        QVERIFY(!view);
    }

    void fog_mode_lists_unknown_positions() {
        server.answers.insert("GET /api/galaxy?galaxy=2&system=30", RequestResult::success(QJsonObject{{"revealed", false}}));
        make_view();
        settle(0.1);
        view->_open_system(30);
        settle(0.1);
        QVERIFY(view->in_system_mode());
        // A hint and a caption come before the positions in the fog, so position p stands in row p
        // + 1.
        QCOMPARE(view->row_offset(), 2);
        // The reply names no number of positions, so 15 are assumed: 2 + 15 rows, and row 16 is
        // position 15.
        QCOMPARE(rows(), 17);
        QVERIFY(kit_label_texts(row(0)).join(' ').startsWith("Dieses System liegt im Nebel"));
        QCOMPARE(kit_label_texts(row(16)).first(), QString("Position 15 — unbekannt"));
        QCOMPARE(view->orbit()->slot_count(), 1);
        button_with(row(5), "Hinfliegen")->click();
        // Row 5 is position 5 - 2 + 1 = 4. Forgetting the two leading rows would send the fleet to
        // position 6.
        QCOMPARE(g_presets.last().target["position"].toInt(), 4);
        QCOMPARE(g_presets.last().preset_mission, QString("explore"));

        // A count of positions beyond any system's lists no more rows than the 3D view draws.
        server.answers.insert("GET /api/galaxy?galaxy=2&system=31",
                              RequestResult::success(QJsonObject{{"revealed", false}, {"positions", 3e9}}));
        // 3e9 is also above 2147483647, the largest 32-bit int, so it has to be limited before it
        // is narrowed.
        view->_open_system(31);
        settle(0.1);
        QCOMPARE(rows(), 2 + galaxy_view_rules::MAX_POSITIONS);
    }

    // Cut to 32 bits, 2^32 + 5 becomes 5. The number must be range-checked while it is still wide,
    // or system 5 would appear revealed.
    void a_revealed_system_beyond_an_int_reveals_none_of_the_map() {
        server.answers.insert("GET /api/galaxy/scan?galaxy=2",
                              RequestResult::success(scan(QJsonArray{4294967301.0}, 5))); // 2^32 + 5
        make_view();
        QVERIFY(step_until([&] { return view->status_text().contains("aufgeklärt"); }));
        QVERIFY(!view->map()->is_revealed(5));
    }

    void a_map_entry_beyond_the_count_takes_no_cell() {
        server.answers.insert("GET /api/galaxy/map?galaxy=2",
                              RequestResult::success(QJsonObject{{"systems", QJsonArray{
                                  QJsonObject{{"system", 4294967301.0}, {"planets", 3}, {"own", true}}, // 2^32 + 5
                                  QJsonObject{{"system", 401}, {"planets", 1}},
                                  QJsonObject{{"system", 6}, {"planets", 2}}}}}));
        make_view();
        // System 6 is the valid entry of the reply, so its presence shows that the list was taken
        // in before the absence of the others is checked.
        QVERIFY(step_until([&] { return view->map()->_has_entry(6); }));
        QVERIFY(!view->map()->_has_entry(5));
        // 401 is just one past the 400 systems, the nearest number that must be refused.
        QVERIFY(!view->map()->_has_entry(401));
    }

    void a_system_count_beyond_any_galaxy_counts_as_the_largest() {
        Api::instance().gamedata = QJsonObject{{"universe", QJsonObject{{"systems", 3e9}, {"galaxies", 5}}}};
        make_view();
        settle(0.1);
        QCOMPARE(view->map()->count(), COUNT_MAX);
        // The columns are the square root of the count rounded up, as with 20 for 400 systems and
        // 15 for 200.
        QCOMPARE(view->map()->cols(), 31623);
    }

    void an_empty_system_says_nobody_is_home_and_a_failure_shows_its_text() {
        QJsonArray empty;
        // These slots carry a position and no planet_id, which must count as empty just like
        // planet_id 0.
        for (int p = 1; p <= 3; ++p)
            empty.append(QJsonObject{{"position", p}});
        server.answers.insert("GET /api/galaxy?galaxy=2&system=8", RequestResult::success(QJsonObject{{"slots", empty}}));
        server.answers.insert("GET /api/galaxy?galaxy=2&system=9", RequestResult::failure("Kein solches System", 400));
        make_view();
        settle(0.1);
        view->_open_system(8);
        settle(0.1);
        // Three position rows and the message after them.
        QCOMPARE(rows(), 4);
        QCOMPARE(kit_label_texts(row(3)), QStringList{"In diesem System ist niemand zu Hause"});
        view->_jump(2, 9);
        settle(0.1);
        // A failure replaces the earlier four rows with its text alone, so no rows of system 8
        // stay behind under system 9.
        QCOMPARE(rows(), 1);
        QCOMPARE(kit_label_texts(row(0)), QStringList{"Kein solches System"});
    }

    void browsing_wraps_into_the_neighbouring_galaxy() {
        Api::instance().gamedata = {}; // no universe: 200 systems, 5 galaxies
        make_view();
        settle(0.1);
        QCOMPARE(view->map()->count(), 200);
        QCOMPARE(view->map()->cols(), 15);
        view->_open_system(200);
        // One past the last system leads to system 1 of the next galaxy. The checks follow without
        // a frame between, so the numbers must change at once and not with the reply.
        view->_jump(2, 201);
        QCOMPARE(view->_galaxy(), 3);
        QCOMPARE(view->_system(), 1);
        // Below the first galaxy there is none, so the galaxy stays 1 while the system still wraps
        // from 0 to 200.
        view->_jump(1, 0);
        QCOMPARE(view->_galaxy(), 1);
        QCOMPARE(view->_system(), 200);
        // The same at the upper end: galaxy 5 is kept and only the system wraps to 1.
        view->_jump(5, 201);
        QCOMPARE(view->_galaxy(), 5);
        QCOMPARE(view->_system(), 1);
        view->_back_to_map();
        settle(0.1);
        QVERIFY(!view->in_system_mode());
        QCOMPARE(view->title_text(), QString("GALAXIE 5"));
    }

    void over_zoom_opens_the_centred_system_and_the_map_comes_back_at_zoom_two() {
        server.answers.insert("GET /api/galaxy?galaxy=2&system=21", RequestResult::success(system_view("X")));
        make_view();
        settle(0.1);
        // From zoom 1.0 four steps reach about 6.55 and the fifth would be 10.49, which is cut to
        // 8. The bound of 12 keeps the loop from running on if the zoom stops short.
        for (int i = 0; i < 12 && view->map()->zoom() < 8.0; ++i)
            view->_zoom_map(1.6);
        QCOMPARE(view->map()->zoom(), 8.0);
        // Arriving at the maximum from below must not open a system; only a further request at the
        // maximum does.
        QVERIFY(!view->in_system_mode());
        // Over-zoom opens whatever lies under the middle of the map, so system 21 is put there
        // first.
        view->_center_map(21);
        view->_zoom_map(1.6);
        QVERIFY(view->in_system_mode());
        QCOMPARE(view->_system(), 21);
        view->_back_to_map();
        settle(0.1);
        // The map returns below its maximum, so the next zoom step does not open the system again.
        QCOMPARE(view->map()->zoom(), 2.0);
    }

    void narrow_and_wide_system_layouts() {
        server.answers.insert("GET /api/galaxy?galaxy=2&system=21", RequestResult::success(rich_system()));
        // The flight stays inside the system, from position 5 to 2. The fixed clock is 800 seconds
        // into its 3600, so the fleet is drawn about 22 % along the way.
        GameState::instance().fleets = QJsonArray{QJsonObject{
            {"state", "outbound"}, {"origin", QJsonObject{{"galaxy", 2}, {"system", 21}, {"position", 5}}},
            {"target", QJsonObject{{"galaxy", 2}, {"system", 21}, {"position", 2}}},
            {"depart_at", "2023-11-14T22:00:00Z"}, {"arrive_at", "2023-11-14T23:00:00Z"}, {"return_at", "2023-11-15T00:00:00Z"}}};
        make_view({390, 844});
        settle(0.1);
        view->_open_system(21);
        settle(0.2);
        const double u = UI::instance().unit_points();
        QVERIFY(view->strip_widget()->isVisible());
        QCOMPARE(view->strip_widget()->height(), int(118 * u));
        QVERIFY(view->list_panel()->y() >= view->strip_widget()->geometry().bottom());
        QCOMPARE(view->list_panel()->width(), view->width());
        const StyleBox look = static_cast<KitPanel*>(view->list_panel())->style_box();
        QCOMPARE(look.bg, UI::GLASS);
        QCOMPARE(look.shadow_size, 18.0);
        // The narrow list fills the width down to the lower edge, so its top corners are rounded
        // and its bottom ones square.
        QCOMPARE(look.radius_top_left, 24.0);
        QCOMPARE(look.radius_bottom_left, 0.0);
        QCOMPARE(save_shot(window, "galaxy_system_390x844.png"), pixel_size(window));
        view->_scroll_to_slot(9);
        // Slot 9 is row 8 in a revealed system. Near the end of the list the scroll bar cannot
        // bring a row to the top, so its maximum limits the expected value.
        QCOMPARE(view->list_scroll()->verticalScrollBar()->value(), std::min(row(8)->y(), view->list_scroll()->verticalScrollBar()->maximum()));

        make_view({1280, 800});
        settle(0.1);
        view->_open_system(21);
        settle(0.2);
        // The list takes the right-hand part from 56 % of the width: 716.8, cut to 716.
        QCOMPARE(view->list_panel()->x(), int(0.56 * 1280));
        QVERIFY(view->navigation()->geometry().right() < view->list_panel()->x());
        // The strip stands under the navigation bar, as wide as the bar.
        QVERIFY(view->strip_widget()->isVisible());
        QVERIFY(view->strip_widget()->y() > view->navigation()->geometry().bottom());
        QCOMPARE(view->strip_widget()->x(), view->navigation()->x());
        QCOMPARE(save_shot(window, "galaxy_system_1280x800.png"), pixel_size(window));
        view->_back_to_map();
        settle(0.1);
        QCOMPARE(save_shot(window, "galaxy_map_1280x800.png"), pixel_size(window));
        // Compact: the map column steps aside.
        const double u1 = UI::instance().unit_points();
        // The same view gets two frames in turn, so the column must come back as well as hide.
        view->set_stage_frame(QRectF(0, 60, 1280 / u1, 400), true);
        QVERIFY(view->map_column()->isHidden());
        view->set_stage_frame(QRectF(0, 60, 1280 / u1, 600), false);
        QVERIFY(!view->map_column()->isHidden());
    }

    void the_nest_picture_is_rasterised_at_the_device_pixel_ratio() {
        const QString rel = "assets/game/map/map_nest.svg";
        QVERIFY(QDir().mkpath(tree.filePath("assets/game/map")));
        // QFile::copy refuses to overwrite, so a leftover copy has to go first.
        QFile::remove(tree.filePath(rel));
        QVERIFY(QFile::copy(QString(ORBANEL_SOURCE_DIR) + "/res/" + rel, tree.filePath(rel)));
        OrbitStrip strip(window);
        strip.resize(400, 118);
        strip.show();
        // 1.8 * 17.8 = 32.04 units, then turned into pixels.
        const double side = 1.8 * (9 + 1.1 * 8) * UI::instance().unit_points();
        const QImage picture = strip._nest_picture(side);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.devicePixelRatio(), strip.devicePixelRatioF());
        // The image holds device pixels: a side of 32.04 at a ratio of 2 makes it 64 wide.
        QCOMPARE(picture.width(), int(std::lround(side * strip.devicePixelRatioF())));
        // An image of the right size could still be blank, so the middle must have some opacity.
        QVERIFY(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)) > 0);
        QFile::remove(tree.filePath(rel));
        // A new strip is asked, because the first one has already loaded the picture and the file
        // is now gone.
        QVERIFY(OrbitStrip(window)._nest_picture(side).isNull());
    }

    void a_3d_bridge_gets_every_data_call() {
        const QString bridge = "world3d/galaxy_bridge", world = "world3d/galaxy_world";
        // The gate is given the bridge and the world scene, so a file is written for both before
        // it is asked.
        for (const QString& scene : {bridge, world}) {
            QFile file(tree.filePath(scene + ".scene"));
            QVERIFY(QDir().mkpath(QFileInfo(file).path()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("root=FakeBridge\n");
        }
        ViewRegistry::add(bridge, [] { return new FakeBridge; });
        QVERIFY(ViewRegistry::three_d_gate(bridge, world));
        server.answers.insert("GET /api/galaxy?galaxy=2&system=21", RequestResult::success(system_view("Nachbar")));
        server.answers.insert("GET /api/galaxy?galaxy=2&system=30", RequestResult::success(QJsonObject{{"revealed", false}}));
        FakeBridge::calls.clear();
        make_view();
        settle(0.1);
        auto* fake = static_cast<FakeBridge*>(view->_g3d());
        QVERIFY(fake);
        QCOMPARE(fake->parentWidget(), view.data());
        QVERIFY(view->map()->isHidden());
        QVERIFY(view->orbit()->isHidden());
        // The order is part of the check: the view first tells the bridge where to draw, the map
        // reply brings the systems and fleets, and the later scan reply brings the revealed ones.
        QCOMPARE(FakeBridge::calls, (QStringList{"follow", "set_data 400 2 21", "set_fleets 0", "set_revealed 2"}));
        QVERIFY(FakeBridge::followed && FakeBridge::followed->geometry() == view->rect());
        // The focus hint's area lies inside the stage frame, below the top bar and above the legend.
        QVERIFY(FakeBridge::hint_area);
        const double u = UI::instance().unit_points();
        const QRect hint(FakeBridge::hint_area->mapTo(view.data(), QPoint(0, 0)), FakeBridge::hint_area->size());
        // In the portrait view the stage runs from 60 units below the top to 80 above the bottom.
        // The extra pixels demand room for the bar and the legend, and 200 is the least useful
        // height asked for.
        QVERIFY2(hint.top() > 60 * u + 40 && hint.bottom() < 844 - 80 * u - 20 && hint.height() > 200,
                 qPrintable(QString("%1,%2 %3x%4").arg(hint.x()).arg(hint.y()).arg(hint.width()).arg(hint.height())));

        FakeBridge::calls.clear();
        view->_zoom_map(1.6);
        view->_center_map(21);
        QCOMPARE(FakeBridge::calls, (QStringList{"zoom_step 1.600", "center_on 21"}));
        // With a bridge the zoom goes to the 3D scene alone, and the hidden flat map keeps its
        // own.
        QCOMPARE(view->map()->zoom(), 1.0);

        FakeBridge::calls.clear();
        fake->tap_system(21);
        settle(0.1);
        QVERIFY(view->in_system_mode());
        // The bridge moves to the system area and opens the system before the reply is there;
        // set_system follows with the 15 slots once it arrives.
        QCOMPARE(FakeBridge::calls, (QStringList{"follow", "open_system 21", "set_system 21 15 15 1 0"}));
        QCOMPARE(FakeBridge::followed.data(), view->system_area());

        FakeBridge::calls.clear();
        view->_jump(2, 30);
        settle(0.1);
        // No "follow" this time, since the view was already in system mode and the drawing area
        // stays the same.
        QCOMPARE(FakeBridge::calls, (QStringList{"open_system 30", "set_system 30 0 15 0 0"}));
        const auto row_bg = [this] { return static_cast<KitPanel*>(row(5))->style_box().bg; };
        const QColor normal = row_bg();
        fake->tap_planet(4); // the sixth list row: after the hint and the caption
        fake->tap_planet(0); // a cleared selection is ignored
        // Checked after both taps, so it also shows that the cleared selection did not take the
        // highlight away.
        QVERIFY(row_bg().lightnessF() > normal.lightnessF());
        // The list scrolls to the row over several frames, so its final value is read only after
        // half a second.
        settle(0.5);
        QCOMPARE(view->list_scroll()->verticalScrollBar()->value(),
                 std::min(row(5)->y(), view->list_scroll()->verticalScrollBar()->maximum()));

        settle(1.0);
        // The highlight has faded by now. Comparing rgba values ignores the finer colour steps
        // that a blended QColor may still carry.
        QCOMPARE(row_bg().rgba(), normal.rgba());

        FakeBridge::calls.clear();
        view->_back_to_map();
        settle(0.1);
        // Only the first two calls have a fixed place; the data calls depend on the map load that
        // follows and are looked for anywhere in the list.
        QCOMPARE(FakeBridge::calls.mid(0, 2), (QStringList{"follow", "open_map"}));
        QVERIFY(FakeBridge::calls.contains("set_data 400 2 21"));
        QVERIFY(FakeBridge::followed && FakeBridge::followed->geometry() == view->rect());
        // Without the factory and the scene files the gate closes again, so a view built after
        // this test gets the flat map.
        ViewRegistry::remove(bridge);
        for (const QString& scene : {bridge, world})
            QFile::remove(tree.filePath(scene + ".scene"));
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestGalaxyView)
#include "test_galaxy_view.moc"
