// The game screen's probes against a canned server: sheets by name through the kit's openers, the
// sheet slot between two of them, the awaited skill and story probes, and a tap by text.
#include "api.h"
#include "bottom_sheet.h"
#include "frame_loop.h"
#include "game_screen.h"
#include "game_state.h"
#include "gesture_taming.h"
#include "kit_label.h"
#include "kit_openers.h"
#include "node_groups.h"
#include "shell_test_support.h"
#include "test_support.h"
#include "ui.h"
#include "ui_parts.h"
#include "user_args.h"
#include "view_registry.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Derives from BasePlaceView, not just PlaceView, because the screen passes quests and claims to
// that type and the outro check casts its host to it. Two calls are counted; the other overrides
// do nothing or return empty results.
class StandInBase : public BasePlaceView {
    Q_OBJECT
public:
    // Static because the screen creates the view itself through the registry; init() sets both
    // counters back to 0.
    static inline int quests = 0;
    static inline int claimed = 0;
    void _open_sheet(const QString&, int) override {}
    void _open_quests() override { ++quests; }
    void _on_story_claimed() override { ++claimed; }
    QJsonObject _tasks_cache() const override { return {}; }
    int _claimable_count(const QJsonObject&) const override { return 0; }
    void _bind_sheet_focus(const QString&) override {}
    ColonyBridgeView* _colony3d() const override { return nullptr; }
};

// Collects the text of every label below the widget at any depth, hidden ones included. A null
// widget gives an empty list, so a contains() check then simply fails.
QStringList label_texts(QWidget* w) {
    QStringList out;
    if (w)
        for (QLabel* label : w->findChildren<QLabel*>())
            out.append(label->text());
    return out;
}
} // namespace

// Each test passes its probes as arguments to start() and then lets time run. Probes run one after
// another, the first 1.5 seconds after the start, so the checks sit just before or just after a
// multiple of that step.
class TestGameScreenProbes : public QObject {
    Q_OBJECT
    QWidget* window = nullptr;
    QPointer<GameScreen> screen;
    std::unique_ptr<CannedServer> server;
    // A copy of the openers from before any test. cleanup() assigns it back, so a test may replace
    // whichever entries it likes.
    KitOpeners saved;

    bool step_until(const std::function<bool()>& done, int frames = 600) {
        return FrameLoop::instance().step_until(done, frames);
    }
    // The arguments have to be set before the screen is built. No extra frames follow started(),
    // unlike in other helpers of this kind, because the tests count their seconds from this
    // moment.
    void start(const QStringList& args) {
        UserArgs::set(args);
        screen = new GameScreen(window);
        window->layout()->addWidget(screen);
        screen->show();
        QVERIFY(step_until([this] { return screen->started(); }));
    }
    // Adding 0.5 before the cut rounds to the nearest frame, so a product that lands just under a
    // whole number does not lose one: 1.4 seconds give 84 frames, 0.2 seconds give 12.
    static void seconds(double s) { FrameLoop::instance().step(int(s * 60 + 0.5)); }

private slots:
    void initTestCase() {
        create_services();
        GestureTaming::install();
        ViewRegistry::add("scripts/views/base_view", [] { return new StandInBase; });
        // A factory that yields null leaves the screen without a coach, so nothing but the probes
        // opens anything over it.
        ViewRegistry::add("scripts/views/intro_coach", [] { return nullptr; });
        window = make_window({390, 844});
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        saved = kit_openers();
    }
    // No screen is made here, since each test needs its own arguments first.
    void init() {
        // The rank probe reads this: with rank 5 it announces "rank 5 from 4".
        GameState::instance().rank = QJsonObject{{"rank", 5}};
        StandInBase::quests = StandInBase::claimed = 0;
        server = std::make_unique<CannedServer>();
        server->on(
            "GET /api/overview",
            RequestResult::success(QJsonObject{
                {"planet",
                 QJsonObject{
                     {"id", 7}, {"name", "Kepler"}, {"galaxy", 2}, {"system", 21}, {"position", 4}}}}));
        server->on("GET /api/me", RequestResult::success(QJsonObject{}));
    }
    // The screen is deleted first because the fake openers still refer to locals of the test that
    // has just ended, and the screen is what would call them. The saved openers return after that.
    void cleanup() {
        delete screen.data();
        server.reset();
        for (QObject* sheet : NodeGroups::members("sheet_overlay"))
            delete sheet;
        FrameLoop::instance().step(2);
        kit_openers() = saved;
        UserArgs::set({});
    }
    void cleanupTestCase() { delete window; }

    // The first menu opens at 1.5 seconds: absent at 1.4, present at 1.6. The second is due at 3.0
    // and takes over the slot, so by 3.1, plus at most ten frames for the freeing, the first sheet
    // is gone and another one is in its place.
    void two_menus_replace_each_other_through_the_slot() {
        start({"--menue=konto", "--menue=ton"});
        QVERIFY(!screen->account_sheet());
        seconds(1.4);
        QVERIFY(!screen->account_sheet());
        seconds(0.2);
        QPointer<QWidget> menu = screen->account_sheet();
        QVERIFY(menu);
        QVERIFY(label_texts(menu).contains(QString::fromUtf8("Menü")));
        seconds(1.5);
        step_until([&] { return menu.isNull(); }, 10);
        QVERIFY(menu.isNull());
        QVERIFY(screen->account_sheet());
        QVERIFY(label_texts(screen->account_sheet()).contains(QString::fromUtf8("Klänge im Einzelnen")));
    }

    void names_reach_their_openers_in_order() {
        // Every opener is a fake that records its name; the alliance, trade and mission entries
        // are the ones other libraries fill.
        QStringList calls;
        KitOpeners& k = kit_openers();
        // Builds an opener that notes its name and adds "?" if it was given any host but the
        // screen, so a wrong host shows up as a difference in the list at the end.
        const auto record = [&calls, this](const QString& name) {
            return [&calls, name, this](QWidget* host) { calls.append(host == screen ? name : name + "?"); };
        };
        k.open_alliance = record("alliance");
        k.open_alliance_directory = record("directory");
        k.open_trade = record("trade");
        k.open_trade_routes = record("routes");
        k.open_trade_history = record("history");
        k.open_bounties = record("bounties");
        k.open_missions = record("missions");
        k.open_achievements = record("achievements");
        k.open_skill_tree = record("skills");
        k.open_profile = [&calls](QWidget*, int id, const QString& name) {
            calls.append(QString("profile %1 '%2'").arg(id).arg(name));
        };
        // The same check for openers that take a GameHost instead of a QWidget.
        const auto shell = [&calls, this](const QString& name) {
            return [&calls, name, this](GameHost* host) { calls.append(host == screen ? name : name + "?"); };
        };
        k.menu_sheet = shell("menu");
        k.planet_switcher = shell("planets");
        k.production_sheet = shell("production");
        k.inventory_sheet = shell("inventory");
        k.account_settings = shell("settings");
        k.sound_details = shell("sound");
        k.rankings_sheet = [&calls](GameHost*, const QString& category) {
            calls.append("rankings " + category);
        };
        // The previous rank is not in the canned data; the probe passes one less than the current
        // rank.
        k.show_rank = [&calls](QWidget*, const QJsonObject& rank, int previous) {
            calls.append(QString("rank %1 from %2").arg(rank.value("rank").toInt()).arg(previous));
        };
        // 23 names lead to 20 recorded calls. "unbekannt" opens nothing, and "aufgaben" and
        // "story" go to the base view, where they raise quests to 2.
        const QStringList names{"konto",
                                "planet",
                                "foerderung",
                                "inventar",
                                "einstellungen",
                                "ton",
                                "allianz",
                                "allianzen",
                                "boerse",
                                "routen",
                                "historie",
                                "kopfgelder",
                                "einsaetze",
                                "profil",
                                "erfolge",
                                "unbekannt",
                                "bestenliste",
                                "bestenliste-nester",
                                "bestenliste-erfolge",
                                "kommandant",
                                "aufgaben",
                                "story",
                                "rang"};
        QStringList args;
        for (const QString& n : names)
            args.append("--menue=" + n);
        start(args);
        // The 23rd probe is due at 1.5 x 23 = 34.5 seconds; the extra tenth carries the run just
        // past it.
        seconds(1.5 * names.size() + 0.1);
        QCOMPARE(calls, (QStringList{"menu",           "planets",
                                     "production",     "inventory",
                                     "settings",       "sound",
                                     "alliance",       "directory",
                                     "trade",          "routes",
                                     "history",        "bounties",
                                     "missions",       "profile 0 ''",
                                     "achievements",   "rankings points",
                                     "rankings nests", "rankings achievements",
                                     "skills",         "rank 5 from 4"}));
        QCOMPARE(StandInBase::quests, 2);
    }

    void empty_entries_open_nothing() {
        KitOpeners& k = kit_openers();
        // Null is what an entry looks like when no library has filled it, so the screen has to
        // check before calling.
        k.open_alliance = nullptr;
        k.open_trade = nullptr;
        k.open_missions = nullptr;
        start({"--menue=allianz", "--menue=boerse", "--menue=einsaetze", "--menue=gibtsnicht",
               "--menue=konto"});
        // Four probes with nothing to open are due by 6.0 seconds, and the check comes at 6.1. The
        // fifth follows at 7.5, which shows that an empty probe still uses up its step and does
        // not stop the rest.
        seconds(1.5 * 4 + 0.1);
        QVERIFY(!screen->account_sheet());
        QVERIFY(NodeGroups::members("sheet_overlay").isEmpty());
        // The sequence goes on past them.
        seconds(1.5);
        QVERIFY(screen->account_sheet());
    }

    void awaited_skill_and_story_probes() {
        const QJsonObject story{{"step", QJsonObject{{"title", "Erz"}, {"claimable", true}, {"target", 2}}},
                                {"chronicle", QJsonArray{}}};
        server->on("GET /api/tasks", RequestResult::success(QJsonObject{{"story", story}}));
        server->on("GET /api/skills",
                   RequestResult::success(QJsonObject{{"earned", 9}, {"nodes", QJsonArray{}}}));
        server->on("POST /api/tasks/story",
                   RequestResult::success(
                       QJsonObject{{"step", QJsonObject{{"title", "Erz"}}}, {"chapter_done", false}}));
        // With replies a second late, a probe takes 1.5 seconds of waiting plus 1 of fetching. The
        // first begins at 1.5 and shows its result at 2.5, and the next cannot begin before 4.0.
        server->delay = 1.0;
        QList<QJsonObject> skills_shown, outros, cards;
        std::function<void()> then;
        KitOpeners& k = kit_openers();
        k.show_skill_tree = [&](QWidget*, const QJsonObject& v) { skills_shown.append(v); };
        // The outro must be given the base view as its host, not the screen. Its continuation is
        // kept so that the test can decide when the outro ends.
        k.show_outro = [&](QWidget* host, const QJsonObject& claim, std::function<void()> next) {
            QVERIFY(qobject_cast<BasePlaceView*>(host));
            outros.append(claim);
            then = std::move(next);
        };
        // Notes the story it was given and returns a label only if there is no reload callback;
        // otherwise the sheet has to open without a card.
        k.story_card = [&](QWidget*, const QJsonObject& s, std::function<void()> reload) -> QWidget* {
            cards.append(s);
            return reload ? nullptr : new QLabel("Karte");
        };
        start({"--menue=kommandant-pve", "--menue=story-dialog", "--menue=story-abschluss",
               "--menue=story-ende", "--menue=story-offen"});
        // Each awaited probe holds the next one back by its reply's second.
        seconds(1.6);
        QVERIFY(skills_shown.isEmpty());
        seconds(1.0);
        QCOMPARE(skills_shown.size(), 1);
        // The canned reply holds only earned and nodes, so the screen itself must have added the 2
        // available points and the reset cost.
        QCOMPARE(skills_shown[0].value("available").toInt(), 2);
        QCOMPARE(skills_shown[0].value("reset_cost").toObject().value("metal").toInt(), 35000);
        // The dialog with an empty chronicle opens nothing.
        seconds(1.5 + 1.0);
        QVERIFY(outros.isEmpty());
        seconds(1.5 + 1.0);
        QCOMPARE(outros.size(), 1);
        QCOMPARE(outros[0].value("step").toObject().value("title").toString(), QString("Erz"));
        QVERIFY(then);
        // Ending the outro is what reports the claim to the base view, so the counter moves only
        // now.
        then();
        QCOMPARE(StandInBase::claimed, 1);
        seconds(1.5 + 1.0 + 0.1);
        QCOMPARE(cards.size(), 1);
        // The canned story has a step and no finished flag; this probe turns it into a completed
        // story by setting the flag and removing the step.
        QCOMPARE(cards[0].value("finished").toBool(), true);
        QVERIFY(!cards[0].contains("step"));
        QCOMPARE(NodeGroups::members("sheet_overlay").size(), 1);
        QVERIFY(label_texts(qobject_cast<QWidget*>(NodeGroups::members("sheet_overlay")[0]))
                    .contains("Aufgaben"));
        seconds(1.5 + 1.0 + 0.1);
        QCOMPARE(cards.size(), 2);
        // Again altered on the way: the server's target is 2 and it sends no progress, while the
        // card receives 1 of 3.
        QCOMPARE(cards[1].value("step").toObject().value("target").toInt(), 3);
        QCOMPARE(cards[1].value("step").toObject().value("progress").toInt(), 1);
        // What the server holds was fetched, never written, by the doctored views.
        int posts = 0;
        for (const CannedCall& c : server->calls)
            posts += c.method == "POST";
        // Five probes ran, yet only one of them may send a claim.
        QCOMPARE(posts, 1);
    }

    // The menu opens at 1.5 seconds and is still there at 3.5. The tap falls before 3.7, and the
    // menu then has ten more frames to be freed.
    void tap_by_text_presses_the_match() {
        // The menu sheet's link to the settings, tapped through the platform's touch input: its
        // press frees the menu from the slot.
        start({"--menue=konto", "--tipp=Konto & Einstellungen", "--tipp=gibtsnicht"});
        seconds(1.6);
        QPointer<QWidget> menu = screen->account_sheet();
        QVERIFY(menu);
        seconds(1.9);
        QVERIFY(menu);
        seconds(0.2);
        step_until([&] { return menu.isNull(); }, 10);
        QVERIFY(menu.isNull());
        // A text that nothing shows taps nothing, and the sequence ends without trouble.
        seconds(1.0 + 2.1);
        // The pointer would be null had the screen been deleted, so this shows that it outlived
        // the tap without a match.
        QVERIFY(screen);
    }

    // Sixty lines make the column taller than the sheet, which the check on the bar's maximum
    // confirms before the swipe. The sheet is put into the account slot so that the test can find
    // it through the screen.
    void swipe_scrolls_the_topmost_sheet() {
        // A sheet with a long scrolling column, swiped from 90 % to 10 % of its scroll area.
        kit_openers().menu_sheet = [](GameHost* host) {
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            for (int i = 0; i < 60; ++i)
                column->addWidget(new QLabel(QString("Zeile %1").arg(i)));
            host->set_account_sheet(UiParts::open_sheet(host, content));
        };
        start({"--menue=konto", "--wisch=0.9,0.1"});
        seconds(1.6);
        auto* sheet = qobject_cast<BottomSheet*>(screen->account_sheet());
        QVERIFY(sheet);
        QScrollBar* bar = sheet->scroll_area()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        seconds(4.0 + 0.3);
        const double area_height = sheet->scroll_area()->height();
        // The finger travels 80 % of the area's height, but 60 % is accepted because part of the
        // way may be spent before scrolling begins. For an area 500 high that is 400 of travel and
        // more than 300 of scroll. Reaching the end of the column counts as well.
        QVERIFY2(bar->value() > 0.6 * area_height || bar->value() == bar->maximum(),
                 qPrintable(QString::number(bar->value())));
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestGameScreenProbes)
#include "test_game_screen_probes.moc"
