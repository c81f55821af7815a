// The game screen with stand-in views from the view registry and a canned server: start-up,
// places and consoles, the dock look, the back key, the stage frame and focus, badges, the live
// stocks, the events banner and sheet, unlocks, and screenshots in portrait and landscape.
#include "api.h"
#include "badge.h"
#include "console_panel.h"
#include "dock.h"
#include "frame_loop.h"
#include "game_screen.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_openers.h"
#include "kit_panel.h"
#include "node_groups.h"
#include "shell_test_support.h"
#include "test_support.h"
#include "top_bar.h"
#include "ui.h"
#include "user_args.h"
#include "view_registry.h"
#include "wall_clock.h"

#include <QSignalSpy>
#include <QVBoxLayout>

namespace {
// The base view as its library makes it.
class StandInView : public PlaceView {
    Q_OBJECT
public:
    // The parameter hides the member of the same name and has been moved from before the body
    // runs, so the count has to read this->kind.
    explicit StandInView(QString kind) : kind(std::move(kind)) { ++made[this->kind]; }
    QString kind;
    QRectF frame;
    bool compact = false;
    int frames = 0;
    QStringList focused;
    // Constructions per view name, counted by all the fakes here. init() clears it before the
    // screen is built, so the base view of start-up counts as 1 and a higher number means the
    // screen built a view again.
    static inline QHash<QString, int> made;
    // Only the latest call is kept, so compact tells a test how the screen last asked the view to
    // lay itself out.
    void set_stage_frame(const QRectF& f, bool c) override {
        frame = f;
        compact = c;
        ++frames;
    }
    // Empty keys are recorded too: when fleet replaces research, the last entry turns from
    // "research_lab" into an empty string, and that is how a test sees the focus given up.
    void focus_building(const QString& key) override { focused.append(key); }
};

// A galaxy view keeps the default focus.
class StandInGalaxy : public PlaceView {
    Q_OBJECT
public:
    // Without a kind of its own, this view counts itself in StandInView's table under a fixed key.
    StandInGalaxy() { ++StandInView::made["galaxy"]; }
    QRectF frame;
    bool compact = false;
    void set_stage_frame(const QRectF& f, bool c) override {
        frame = f;
        compact = c;
    }
};

class StandInConsole : public ConsoleView {
    Q_OBJECT
public:
    explicit StandInConsole(const QString& kind) { ++StandInView::made[kind]; }
};

// Serves both as the planet in the overview reply and as the argument of apply_planet(). Only
// metal and its storage vary; the other two stocks stay far below their 10000. The hourly rate of
// 0 keeps metal at the number the caller passed, and the balance of -120 gives the energy label a
// negative value to show.
QJsonObject planet(double metal, double storage) {
    return {{"id", 7},
            {"name", "Kepler Prime"},
            {"system", 21},
            {"position", 4},
            {"resources", QJsonObject{{"metal", metal}, {"crystal", 300}, {"deuterium", 100}}},
            {"storage", QJsonObject{{"metal", storage}, {"crystal", 10000}, {"deuterium", 10000}}},
            {"production", QJsonObject{{"metal_per_hour", 0}, {"energy_balance", -120}}}};
}
} // namespace

// One window serves all tests, while init() builds a fresh server and screen for each. The
// window's size therefore carries over: a test that resizes it has to return to 390 x 844 before
// it ends.
class TestGameScreen : public QObject {
    Q_OBJECT
    QWidget* window = nullptr;
    // Becomes null by itself when the screen is deleted, so make_screen() and cleanup() can both
    // delete it without checking whether one exists.
    QPointer<GameScreen> screen;
    std::unique_ptr<CannedServer> server;
    // One entry per call of the fake opener, each holding the whole list it was given. The number
    // of entries is thus the number of times the screen announced something.
    QList<QJsonArray> achievements_shown;
    QList<int> ranks_shown;

    // Runs frames until the condition holds and returns false if it never does. At 60 frames a
    // second the default of 600 allows ten seconds of game time, and a limit of 30 allows half a
    // second.
    bool step_until(const std::function<bool()>& done, int frames = 600) {
        return FrameLoop::instance().step_until(done, frames);
    }
    // Replies and options must be in place before this runs, because start-up already fetches from
    // the server and reads the arguments. Tests call it a second time to start again under other
    // conditions; the old screen is deleted first, so two never share the layout.
    void make_screen() {
        delete screen.data();
        screen = new GameScreen(window);
        window->layout()->addWidget(screen);
        screen->show();
        QVERIFY(step_until([this] { return screen->started(); }));
        FrameLoop::instance().step(2);
    }
    // Looked up again on each call instead of being stored; null means that there is no base view
    // or that it is of another type.
    StandInView* base() const { return qobject_cast<StandInView*>(screen->place_view("base")); }

private slots:
    void initTestCase() {
        create_services();
        ViewRegistry::add("scripts/views/base_view", [] { return new StandInView("base"); });
        ViewRegistry::add("scripts/views/galaxy_view", [] { return new StandInGalaxy; });
        // The factory outlives the loop, so it captures id by value. Copying the pointer is
        // enough, as it points to a string literal.
        for (const char* id : {"research", "shipyard", "fleet", "messages"})
            ViewRegistry::add(QString("scripts/views/%1_view").arg(id), [id] { return new StandInConsole(id); });
        // Recording instead of opening keeps these two announcements from adding sheets, which
        // would upset the tests that expect exactly one member in "sheet_overlay".
        kit_openers().show_achievements = [this](QWidget*, const QJsonArray& list) { achievements_shown.append(list); };
        kit_openers().show_rank = [this](QWidget*, const QJsonObject&, int previous) { ranks_shown.append(previous); };
        window = make_window({390, 844});
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // The screen comes last: clock, options and replies all have to stand before start-up uses
    // them.
    void init() {
        // Clears options left by the test before, such as "--konsole=voll" or a start tab.
        UserArgs::set({});
        // The fixed time lies exactly 7200 seconds before the event's ends_at below, which gives
        // the banner its "2h 00m 00s". The clock has to be set for that text to be the same on
        // every run.
        WallClock::set(1'700'000'000);
        StandInView::made.clear();
        achievements_shown.clear();
        server = std::make_unique<CannedServer>();
        server->on("GET /api/overview", RequestResult::success(QJsonObject{{"planet", planet(500, 10000)},
                                                                            {"unread", 3},
                                                                            {"inventory", 120}}));
        server->on("GET /api/me", RequestResult::success(QJsonObject{}));
        server->on("GET /api/events",
                   RequestResult::success(QJsonObject{
                       {"events", QJsonArray{QJsonObject{{"title", "Meteorschauer"},
                                                         {"running", true},
                                                         {"description", "Doppelte Kristallausbeute."},
                                                         {"ends_at", "2023-11-15T00:13:20Z"}}}}}));
        server->on("GET /api/achievements/unseen",
                   RequestResult::success(QJsonObject{{"unlocked", QJsonArray{QJsonObject{{"title", "Erster Bau"}}}}}));
        make_screen();
    }
    // The screen goes while its server still exists. Sheets are deleted by hand because the node
    // group is global, and one left over would be counted by the next test.
    void cleanup() {
        delete screen.data();
        server.reset();
        for (QObject* sheet : NodeGroups::members("sheet_overlay")) delete sheet;
        FrameLoop::instance().step(2);
        WallClock::reset();
    }
    void cleanupTestCase() { delete window; }

    void start_up_shows_the_base_and_the_state() {
        QCOMPARE(screen->place(), QString("base"));
        QVERIFY(base());
        // Start-up may ask for the overview once only; a second request would show here as 2.
        QCOMPARE(server->count("GET /api/overview"), 1);
        QCOMPARE(screen->top_bar()->label_text("planet_name"), QString("Kepler Prime"));
        QCOMPARE(screen->top_bar()->label("planet_name")->text(), QString("Kepler Prime")); // the chip grew
        QCOMPARE(screen->top_bar()->label_text("coords"), UI::instance().coord_text(21, 4));
        QCOMPARE(screen->top_bar()->label_text("energy"), QString("-120"));
        // A balance below zero takes the danger colour.
        QCOMPARE(screen->top_bar()->label("energy")->palette().color(QPalette::WindowText), UI::DANGER);
        QCOMPARE(screen->top_bar()->label_text("metal"), QString("500"));
        QCOMPARE(screen->top_bar()->label("metal")->palette().color(QPalette::WindowText), UI::METAL);
        // The canned inventory of 120 is beyond what the badge spells out, while the 3 unread
        // messages below are shown as they are.
        QCOMPARE(screen->top_bar()->item_badge()->text(), QString("99+"));
        QCOMPARE(screen->dock_panel()->unread_badge()->text(), QString("3"));
        QCOMPARE(screen->dock_panel()->cell("base")->look(), game_rules::DockLook::Lit);
        // What the coach reads of its host.
        const GameHost* host = screen.data();
        // The same screen read through its GameHost interface, so these calls check what an
        // outside user of the host gets.
        QCOMPARE(host->place(), QString("base"));
        QCOMPARE(host->bar_side(), QString("unten"));
        QVERIFY(host->hud_bottom() > 0);
        QVERIFY(host->place_view("base") == base());
        QCOMPARE(achievements_shown.size(), 1); // the unseen achievements, once
        QCOMPARE(achievements_shown.first().first().toObject().value("title").toString(), QString("Erster Bau"));
    }

    // The warning starts when the stock equals its storage: 10000 of 10000 is coloured as a
    // warning, 9999 of 10000 has the normal metal colour again. Each change is given one frame
    // before the label is read.
    void stocks_warn_at_storage() {
        GameState::instance().apply_planet(planet(10000, 10000));
        FrameLoop::instance().step(1);
        QCOMPARE(screen->top_bar()->label("metal")->palette().color(QPalette::WindowText), UI::WARN);
        QCOMPARE(screen->top_bar()->label_text("metal"), QString("10.0k"));
        GameState::instance().apply_planet(planet(9999, 10000));
        FrameLoop::instance().step(1);
        QCOMPARE(screen->top_bar()->label("metal")->palette().color(QPalette::WindowText), UI::METAL);
    }

    // The base view is hidden and kept when another place opens, whereas the galaxy view is freed
    // on leaving and built anew on the next visit.
    void places_come_and_go() {
        screen->_switch_tab("galaxy");
        QPointer<QWidget> first_galaxy = screen->place_view("galaxy");
        QVERIFY(first_galaxy);
        QVERIFY(base()->isHidden());
        // No frame has run since the switch, so the screen must hand a new view its frame while
        // opening it.
        QVERIFY(!qobject_cast<StandInGalaxy*>(first_galaxy.data())->frame.isEmpty());
        screen->_switch_tab("base");
        FrameLoop::instance().step(1);
        QVERIFY(!first_galaxy);
        screen->_switch_tab("galaxy");
        screen->_switch_tab("galaxy"); // on the current place without a console: nothing
        // Two visits make two galaxy views; the repeated switch in between must not make a third.
        // An unknown name, tried next, leaves the current place alone.
        QCOMPARE(StandInView::made.value("galaxy"), 2);
        QCOMPARE(StandInView::made.value("base"), 1);
        screen->_switch_tab("nirgends");
        QCOMPARE(screen->place(), QString("galaxy"));
    }

    // Follows one panel through opening, two swaps and closing. The id changes at once on each
    // switch, while the slide and the freeing of old views need frames, which is why some checks
    // step first and others do not.
    void consoles_open_swap_and_close() {
        screen->_switch_tab("research");
        QCOMPARE(screen->console_id(), QString("research"));
        QCOMPARE(screen->console()->title(), QString("Labor"));
        QCOMPARE(base()->focused.last(), QString("research_lab"));
        QVERIFY(step_until([this] { return screen->console_progress() >= 1.0; }, 30));
        QPointer<QWidget> research = screen->console_view();
        QVERIFY(base()->compact);
        // Another console replaces the view in place, detent kept.
        screen->_switch_tab("fleet");
        // One frame is enough for the replaced view to be freed. Progress is still 1.0 afterwards,
        // so the panel did not slide out and in again.
        FrameLoop::instance().step(1);
        QVERIFY(!research);
        QCOMPARE(screen->console_progress(), 1.0);
        QCOMPARE(screen->dock_panel()->cell("fleet")->look(), game_rules::DockLook::Lit);
        QCOMPARE(screen->dock_panel()->cell("base")->look(), game_rules::DockLook::PlaceUnderConsole);
        QVERIFY(screen->dock_panel()->cell("base")->dot_shown());
        // Fleet has no building to focus, so the base view receives an empty key in place of
        // "research_lab".
        QCOMPARE(base()->focused.last(), QString());
        // A fleets view asking for the shipyard opens it.
        emit screen->console_view()->request_tab("shipyard");
        QCOMPARE(screen->console_id(), QString("shipyard"));
        // The messages console hides the unread badge.
        screen->_switch_tab("messages");
        // Three messages are still unread here; the badge is only hidden and is expected back once
        // the console has closed.
        QVERIFY(screen->dock_panel()->unread_badge()->isHidden());
        // Tapping the open console closes it; its view goes after the slide.
        QPointer<QWidget> messages = screen->console_view();
        screen->_switch_tab("messages");
        QCOMPARE(screen->console_id(), QString());
        QVERIFY(!base()->compact); // the frame is whole again at once
        QVERIFY(messages);
        QVERIFY(step_until([&] { return !messages; }, 30));
        QVERIFY(screen->console()->isHidden());
        QVERIFY(!screen->dock_panel()->unread_badge()->isHidden());
    }

    // The option is set after the screen was built, so it has to be read when a console opens. The
    // detent is the height the panel is heading for and is 1.0 at once; progress follows over the
    // next frames.
    void console_full_option_and_head_drag() {
        UserArgs::set({"--konsole=voll"});
        screen->_switch_tab("shipyard");
        QCOMPARE(screen->console_detent(), 1.0);
        screen->_switch_tab("research");
        QCOMPARE(screen->console_detent(), 1.0);
        QVERIFY(step_until([this] { return screen->console_progress() >= 1.0; }, 30));
        // Drag the head far down: the console closes.
        ConsolePanel* console = screen->console();
        const double top = screen->hud_bottom() + 8;
        emit console->head_pressed(top);
        emit console->head_dragged(top + 2000);
        // A drag of 2000 is more than twice the window's height, and the detent stops at -1.2
        // however far the finger goes on.
        QCOMPARE(screen->console_detent(), -1.2);
        emit console->head_released(top + 2000);
        QCOMPARE(screen->console_id(), QString());
        // The overshoot must not survive the closing, or the next console would start from -1.2.
        QCOMPARE(screen->console_detent(), 0.0);
    }

    // Back undoes one thing per call, in this order: a visible back handler, the newest sheet, the
    // console, the place. With nothing left it returns false, which tells the caller that the key
    // was not used.
    void back_key_order() {
        // A bare widget will do: being visible and in the group is what makes go_back() answer
        // true and leave the console open.
        auto* handler = new QWidget(window);
        handler->show();
        NodeGroups::add(handler, "back_handler");
        screen->_switch_tab("fleet");
        QVERIFY(screen->go_back()); // the replay answers by itself: nothing else closes
        QCOMPARE(screen->console_id(), QString("fleet"));
        handler->hide();

        auto* older = new QWidget(window);
        auto* newer = new QWidget(window);
        auto* freeing = new QWidget(window); // closing: hidden until it is freed
        // The order of adding decides which sheet counts as the newest, so freeing is last and
        // would be taken first if it were not hidden.
        for (QWidget* sheet : {older, newer, freeing}) {
            sheet->show();
            NodeGroups::add(sheet, "sheet_overlay");
        }
        freeing->hide();
        QPointer<QWidget> o(older), n(newer);
        QVERIFY(screen->go_back());
        FrameLoop::instance().step(1);
        QVERIFY(o && !n); // only the newest that is not already going
        QVERIFY(screen->go_back());
        FrameLoop::instance().step(1);
        QVERIFY(!o);
        delete freeing;
        QVERIFY(screen->go_back()); // the console
        QCOMPARE(screen->console_id(), QString());
        screen->_switch_tab("galaxy");
        QVERIFY(screen->go_back()); // back to the base
        QCOMPARE(screen->place(), QString("base"));
        QVERIFY(!screen->go_back());
        // A child of the shared window that cleanup() does not look for, so it has to be deleted
        // here to stay out of later tests.
        delete handler;
    }

    // Uses real mouse clicks on the widgets, so the wiring from button to screen or opener is
    // covered as well as the action itself.
    void taps_reach_the_dock_and_the_top_bar() {
        QStringList opened;
        KitOpeners& openers = kit_openers();
        // Makes an opener that only notes its name. It refers to the local list, so it may not be
        // called after this test has returned.
        const auto opens = [&opened](const char* name) {
            return [&opened, name](GameHost*) { opened.append(name); };
        };
        openers.planet_switcher = opens("planet_switcher");
        openers.production_sheet = opens("production_sheet");
        openers.inventory_sheet = opens("inventory_sheet");
        openers.menu_sheet = opens("menu_sheet");
        QTest::mouseClick(screen->dock_panel()->cell("galaxy"), Qt::LeftButton);
        QCOMPARE(screen->place(), QString("galaxy"));
        // Six frames are 100 ms, comfortably past the limit.
        FrameLoop::instance().step(6); // taps closer than 60 ms count once
        QTest::mouseClick(screen->dock_panel()->cell("messages"), Qt::LeftButton);
        QCOMPARE(screen->console_id(), QString("messages"));
        FrameLoop::instance().step(6);
        QTest::mouseClick(screen->top_bar()->chip(), Qt::LeftButton);
        FrameLoop::instance().step(6);
        QTest::mouseClick(screen->top_bar()->capsule(), Qt::LeftButton);
        QTest::mouseClick(screen->top_bar()->backpack(), Qt::LeftButton);
        QTest::mouseClick(screen->top_bar()->menu_button(), Qt::LeftButton);
        QCOMPARE(opened, (QStringList{"planet_switcher", "production_sheet", "inventory_sheet", "menu_sheet"}));
        QTest::mouseClick(screen->top_bar()->banner(), Qt::LeftButton);
        QCOMPARE(NodeGroups::members("sheet_overlay").size(), 1); // the events sheet
        // The four openers still refer to the local list, and kit_openers() outlives this test, so
        // they are emptied before the list goes.
        openers.planet_switcher = openers.production_sheet = openers.inventory_sheet = openers.menu_sheet = {};
    }

    // The first "--tab" names nothing known and is passed over in favour of the second. A console
    // name opens over the base; a place name replaces the base.
    void start_tab_option() {
        UserArgs::set({"--tab=nirgends", "--tab=fleet"});
        make_screen();
        QCOMPARE(screen->place(), QString("base"));
        QCOMPARE(screen->console_id(), QString("fleet"));
        UserArgs::set({"--tab=galaxy"});
        make_screen();
        QCOMPARE(screen->place(), QString("galaxy"));
    }

    void events_banner_and_sheet() {
        QVERIFY(!screen->top_bar()->banner()->isHidden());
        QCOMPARE(screen->top_bar()->banner_text(), QString("Meteorschauer — noch 2h 00m 00s"));
        // Measured while the banner is visible, to show later that the top area shrinks when the
        // banner goes.
        const double with_banner = screen->hud_bottom();
        // A failed fetch keeps the banner; an empty list hides it.
        server->on("GET /api/events", RequestResult::failure("Fehler 500", 500));
        screen->_refresh_events();
        FrameLoop::instance().step(2);
        QVERIFY(!screen->top_bar()->banner()->isHidden());
        server->on("GET /api/events", RequestResult::success(QJsonObject{{"events", QJsonArray{}}}));
        // 60 x 300 + 2 makes 18002 frames. Nothing calls _refresh_events() this time, so only the
        // timer can bring in the empty list.
        FrameLoop::instance().step(int(60 * GameScreen::EVENTS_INTERVAL) + 2); // the 300 s timer
        QVERIFY(screen->top_bar()->banner()->isHidden());
        QVERIFY(screen->hud_bottom() < with_banner);
        // Opening works without any running event, so the sheet must cope with an empty list.
        screen->_open_events();
        QCOMPARE(NodeGroups::members("sheet_overlay").size(), 1);
    }

    void unlock_hooks() {
        emit GameState::instance().achievement_unlocked(QJsonArray{QJsonObject{{"title", "Sammler"}}});
        // One entry comes from the unseen achievements at start-up, the second from the signal
        // just emitted.
        QCOMPARE(achievements_shown.size(), 2);
        emit GameState::instance().rank_reached(QJsonObject{{"rank", 3}}, 2);
        QCOMPARE(ranks_shown.last(), 2);
        server->on("GET /api/achievements/unseen", RequestResult::success(QJsonObject{{"unlocked", QJsonArray{}}}));
        achievements_shown.clear();
        make_screen();
        QCOMPARE(achievements_shown.size(), 0); // an empty list shows nothing
    }

    // At 1280 x 800 the dock becomes a rail on the left and a console stands beside the stage, so
    // the base view keeps its full layout. Back in portrait the same open console must leave that
    // position again.
    void layout_follows_the_window() {
        window->resize(1280, 800);
        FrameLoop::instance().step(2);
        QCOMPARE(screen->bar_side(), QString("links"));
        QVERIFY(screen->dock_panel()->rail());
        const QRect chip = screen->top_bar()->chip()->geometry();
        // The chip has to begin to the right of the rail; up to 20 pixels of overlap are
        // tolerated.
        QVERIFY(chip.left() > screen->dock_panel()->geometry().right() - 20);
        screen->_switch_tab("research");
        QVERIFY(screen->_console_beside());
        QVERIFY(!base()->compact);
        window->resize(390, 844);
        FrameLoop::instance().step(2);
        QCOMPARE(screen->bar_side(), QString("unten"));
        QVERIFY(!screen->_console_beside());
    }

    // Thirty frames before each picture let a console finish its slide. The checks compare only
    // the picture's size with the window's, so the look itself is left to whoever opens the files.
    void screenshots() {
        FrameLoop::instance().step(30);
        QCOMPARE(save_shot(window, "game_portrait.png"), pixel_size(window));
        screen->_switch_tab("research");
        FrameLoop::instance().step(30);
        QCOMPARE(save_shot(window, "game_portrait_console.png"), pixel_size(window));
        // A second switch to the open console closes it, so the landscape picture starts without
        // one.
        screen->_switch_tab("research");
        window->resize(1280, 800);
        FrameLoop::instance().step(30);
        QCOMPARE(save_shot(window, "game_landscape.png"), pixel_size(window));
        screen->_switch_tab("fleet");
        FrameLoop::instance().step(30);
        QCOMPARE(save_shot(window, "game_landscape_console.png"), pixel_size(window));
        window->resize(390, 844);
    }
};

// Because classes with Q_OBJECT are declared in this .cpp, the moc output has to be included after
// them.
ORBANEL_VIEWS_TEST_MAIN(TestGameScreen)
#include "test_game_screen.moc"
