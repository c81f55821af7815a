// The intro coach on the stepped frame clock against a fake game screen and a fake state: the
// welcome and its two answers, the steps with card, hint, bar and ring, the action button's ways
// (the building sheet, the consoles), a sheet without an anchor, the ring's fade and its blockers,
// the card's move under the top bar, ending from the card, the finale and `--einweisung=` with
// "neu" and "ende", `restart`, and the stored flags per server and account.
#include "api.h"
#include "coach_ring.h"
#include "frame_loop.h"
#include "game_state.h"
#include "intro_coach.h"
#include "kit_button.h"
#include "kit_label.h"
#include "node_groups.h"
#include "overlay_layer.h"
#include "settings_file.h"
#include "shell_test_support.h"
#include "thin_bar.h"
#include "ui.h"
#include "ui_parts.h"
#include "user_args.h"
#include "view_registry.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

namespace cr = coach_rules;

namespace {
// Stands in for the player's state. What a test wants to vary is a field it writes directly; the
// rest is constant and generous (stock of a million, everything affordable, no missing
// requirements), so no step is held up by shortage. The coach does not hear of a change; it shows
// at its next check, which is why tests step frames after writing a field.
class FakeFacts : public cr::CoachFacts {
public:
    // QHash::value returns 0 for a key that was not written, so fresh facts describe a planet
    // without buildings or research. Setting solar_plant to 1 is enough to complete that step.
    QHash<QString, int> buildings, research;
    bool ships = false;
    QList<QJsonObject> ship_queue;
    bool has_planet() const override { return true; }
    int building_level(const QString& key) const override { return buildings.value(key); }
    int research_level(const QString& key) const override { return research.value(key); }
    double energy_balance() const override { return 0; }
    bool has_ship() const override { return ships; }
    QList<QJsonObject> queue(const QString& kind) const override {
        return kind == "ship" ? ship_queue : QList<QJsonObject>{};
    }
    int queue_slots() const override { return 2; }
    QJsonObject definition(const QString&, const QString&) const override { return {}; }
    bool can_afford(const QJsonObject&) const override { return true; }
    QStringList missing_requirements(const QJsonValue&) const override { return {}; }
    // One key has a readable name, because the hint "Tippe in deiner Kolonie auf Solarkraftwerk."
    // is checked literally. Other keys come back unchanged.
    QString display_name(const QString& key) const override {
        return key == "solar_plant" ? "Solarkraftwerk" : key;
    }
    double stock(const QString&) const override { return 1e6; }
    double now() const override { return 0; }
};

// The colony as the coach sees it: one tappable building tag, plus records of what the coach asked
// for. Opening a building makes a real bottom sheet, so the coach meets the same overlay and
// anchor lookup as with any other sheet.
class FakeBase : public BasePlaceView {
public:
    FakeBase() {
        tag = new QWidget(this);
        tag->setGeometry(150, 400, 90, 30);
        UiParts::coach_anchor(tag, "building:solar_plant");
    }
    QWidget* tag;
    QStringList opened, focused;
    int quests = 0;
    // A guarded pointer, because the test deletes the sheet itself to close it; the pointer then
    // reads null instead of dangling.
    QPointer<QWidget> sheet;
    // Notes the key and puts an anchored button into the sheet. For solar_plant the anchor is
    // "upgrade:solar_plant", the id the coach must move its ring to once the sheet is open. The
    // button is a plain QPushButton, so the button() helper, which looks for KitButton, does not
    // find it.
    void _open_sheet(const QString& key, int) override {
        opened.append(key);
        auto* column = new QWidget;
        auto* b = new QPushButton("Ausbauen", column);
        b->setMinimumSize(200, 44);
        UiParts::coach_anchor(b, "upgrade:" + key);
        sheet = UiParts::open_sheet(this, column);
    }
    void _open_quests() override { ++quests; }
    void _on_story_claimed() override {}
    QJsonObject _tasks_cache() const override { return {}; }
    int _claimable_count(const QJsonObject&) const override { return 0; }
    void _bind_sheet_focus(const QString&) override {}
    ColonyBridgeView* _colony3d() const override { return nullptr; }
    void focus_building(const QString& key) override { focused.append(key); }
};

// The game screen reduced to a colony, a resource display and a dock. Place, console and the
// "beside" flag are plain fields, so a test can change the situation without going through
// _switch_tab; the coach has to notice it by checking.
class FakeHost : public GameHost {
public:
    explicit FakeHost(QWidget* parent) : GameHost(parent) {
        base = new FakeBase;
        base->setParent(this);
        base->show();
        hud = new QWidget(this);
        hud->setGeometry(100, 20, 200, 40);
        UiParts::coach_anchor(hud, "hud:resources");
        _dock = new QWidget(this);
        // The ids double as hash keys and anchor names, giving "tab:base", "tab:research" and
        // "tab:shipyard". There is no galaxy tab, although the place can be set to "galaxy".
        for (const char* id : {"base", "research", "shipyard"}) {
            auto* tab = new QWidget(_dock);
            tabs.insert(id, tab);
            UiParts::coach_anchor(tab, QString("tab:") + id);
        }
    }
    FakeBase* base;
    QWidget* hud;
    QWidget* _dock;
    QHash<QString, QWidget*> tabs;
    QString _place = "base", _console;
    bool beside = false;
    QStringList switched;

    QString place() const override { return _place; }
    QString console_id() const override { return _console; }
    PlaceView* place_view(const QString& id) const override { return id == "base" ? base : nullptr; }
    QWidget* dock() const override { return _dock; }
    QString bar_side() const override { return "unten"; }
    double hud_bottom() const override { return 70; }
    bool _console_beside() const override { return beside; }
    // Converts from widget pixels to UI units, the measure in which the card test compares
    // positions. A 844 high host puts the dock at y 754, so with a unit of 1 this returns 754.
    double _dock_top() const override { return _dock->y() / UI::instance().unit_points(); }
    // "base" and "galaxy" are places and close any open console. Other ids are consoles that
    // toggle over the current place: "research" opens it, "research" again closes it, and _place
    // stays as it was.
    void _switch_tab(const QString& id) override {
        switched.append(id);
        if (id == "base" || id == "galaxy") {
            _console.clear();
            _place = id;
        } else {
            _console = _console == id ? QString() : id;
        }
    }
    IntroCoachView* coach() const override { return nullptr; }
    QWidget* account_sheet() const override { return nullptr; }
    void set_account_sheet(QWidget*) override {}

protected:
    // Lays out the colony and the dock from the current size. The tabs come from a QHash, so their
    // order from left to right is not fixed; tests must name a tab by id, not by position. The
    // resource display is left alone, which lets one test move it into a scroll area.
    void resizeEvent(QResizeEvent*) override {
        base->setGeometry(rect());
        _dock->setGeometry(20, height() - 90, width() - 40, 70);
        int x = 0;
        for (QWidget* tab : tabs) {
            tab->setGeometry(x, 10, 60, 50);
            x += 70;
        }
    }
};

// Finds a button by its exact text, hidden ones included, and returns null if there is none.
// Callers that click the result at once depend on the button existing at that moment.
KitButton* button(QWidget* root, const QString& text) {
    if (!root) return nullptr;
    for (KitButton* b : root->findChildren<KitButton*>())
        if (b->text() == text) return b;
    return nullptr;
}
QStringList texts(QWidget* root) {
    QStringList out;
    if (root)
        for (QLabel* l : root->findChildren<QLabel*>())
            out.append(l->text());
    return out;
}
} // namespace

class TestIntroCoach : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // Both are borrowed: the window owns the host, and the coach owns the facts. They are valid
    // until the window is replaced, so a test must use them only after its own start().
    FakeHost* host = nullptr;
    FakeFacts* facts = nullptr;
    QPointer<IntroCoach> coach;

    // Builds a whole new game screen and coach. The arguments are set before the coach exists, and
    // it gets facts and host before it is shown, so its first frames already see the complete
    // situation. Calling this twice in one test keeps the settings file, which is how stored flags
    // are carried into a "new" screen.
    void start(const QStringList& args = {}, QSize size = {390, 844}) {
        UserArgs::set(args);
        window.reset(make_window(size));
        host = new FakeHost(window.get());
        host->setGeometry(QRect(QPoint(0, 0), size));
        host->show();
        auto* made = ViewRegistry::create<IntroCoachView>("scripts/views/intro_coach");
        QVERIFY(made);
        coach = qobject_cast<IntroCoach*>(made);
        QVERIFY(coach);
        auto f = std::make_unique<FakeFacts>();
        facts = f.get();
        coach->set_facts(std::move(f));
        coach->set_host(host);
        coach->setParent(host);
        coach->show();
        FrameLoop::instance().step(2);
    }
    QWidget* card_layer() const { return coach->card()->parentWidget(); }
    // The card is asked for first because it may not exist yet, for example while the welcome is
    // still open. Visibility is read from the layer that holds the card, not from the card itself.
    bool card_shown() const { return coach->card() && card_layer()->isVisible(); }
    // The label has a typographic apostrophe, so the text must be decoded from UTF-8 to match. The
    // 0.3 s afterwards cover the closing of the dialog and the coach's next check; callers can
    // expect card and ring right after this.
    void greet() {
        QVERIFY(coach->dialog());
        button(coach->dialog(), QString::fromUtf8("Los geht’s"))->click();
        step_seconds(0.3);
    }

private slots:
    void initTestCase() {
        create_services();
        Api::instance().host = "http://127.0.0.1:9100";
        Api::instance().username = "vesta";
    }
    // Without stored flags every test begins as a first visit. This runs once per test function,
    // so several starts inside one function still share the file.
    void init() { QFile::remove(SettingsFile(CoachProgress::FILE).path()); }
    void cleanup() {
        window.reset();
        FrameLoop::instance().step(2);
        UserArgs::set({});
    }

    void welcome_then_the_first_steps_with_card_and_ring() {
        start();
        // A guarded pointer, so that the later check on it proves the dialog was really deleted
        // and not merely forgotten by the coach.
        QPointer<QWidget> dialog = coach->dialog();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(OverlayLayer::z_of(dialog), IntroCoach::DIALOG_Z);
        QVERIFY(NodeGroups::contains(dialog, "coach_block"));
        QVERIFY(texts(dialog).contains("Willkommen, Kommandant"));
        QVERIFY(!card_shown());
        step_seconds(1); // the welcome stays until answered
        QCOMPARE(coach->dialog(), dialog);

        greet();
        QVERIFY(!coach->dialog());
        QVERIFY(!dialog);
        // The first flag is set by answering the welcome, the last by ending the coach. The middle
        // one, resources_seen, stays false until "Verstanden" is tapped on step 1. Both the flags
        // in memory and those in the file are compared, so a missing save shows up here.
        QCOMPARE(coach->flags(), (CoachFlags{true, false, false}));
        QCOMPARE(CoachProgress::load(coach->section()), (CoachFlags{true, false, false}));
        QVERIFY(card_shown());
        QCOMPARE(OverlayLayer::z_of(card_layer()), IntroCoach::CARD_Z);
        QCOMPARE(coach->card_caption()->text(), QString::fromUtf8("DARAV  ·  SCHRITT 1 VON 12"));
        QCOMPARE(coach->card_title()->text(), QString("Deine Rohstoffe"));
        // The bar divides by 13 although the caption counts 12 steps, so step 1 fills 1/13 and not
        // 1/12.
        QCOMPARE(coach->card_bar()->value(), 1.0 / 13);
        QCOMPARE(coach->action_button()->text(), QString("Verstanden"));
        QCOMPARE(coach->ring()->target(), host->hud);
        QCOMPARE(OverlayLayer::z_of(coach->ring()), IntroCoach::RING_Z);

        // No frames are stepped between this click and the checks below: saving the flag, moving
        // to the next step, aiming the ring and focusing the building must all happen within the
        // click itself.
        coach->action_button()->click();
        QCOMPARE(CoachProgress::load(coach->section()).resources_seen, true);
        QCOMPARE(coach->current().step.id, QString("solar_plant"));
        QCOMPARE(coach->card_hint()->text(), QString("Tippe in deiner Kolonie auf Solarkraftwerk."));
        QCOMPARE(coach->ring()->target(), host->base->tag);
        QCOMPARE(host->base->focused, QStringList{"solar_plant"});
        QVERIFY(coach->action_button()->isVisible());
        QCOMPARE(coach->action_button()->text(), QString("Zeig es mir"));

        // "Zeig es mir" opens the building's sheet; the ring moves to its upgrade button.
        coach->action_button()->click();
        QCOMPARE(host->base->opened, QStringList{"solar_plant"});
        step_seconds(0.3);
        QVERIFY(host->base->sheet);
        QCOMPARE(coach->target_id(), QString("upgrade:solar_plant"));
        QVERIFY(!coach->action_button()->isVisible());
        QCOMPARE(coach->card_hint()->text(), QString::fromUtf8("Tippe unten auf „Ausbauen“."));
        QVERIFY(coach->card_at_top()); // a sheet covers the bottom
        // The focus happens once per step.
        QCOMPARE(host->base->focused.size(), 1);

        // A sheet without an anchor of the step hides card and ring; closing it brings them back.
        delete host->base->sheet.data();
        QPointer<BottomSheet> other = UiParts::open_sheet(host, new QLabel("Produktion"));
        step_seconds(0.3);
        QVERIFY(!card_shown());
        QVERIFY(!coach->ring()->target());
        delete other.data();
        step_seconds(0.3);
        QVERIFY(card_shown());
        QCOMPARE(coach->ring()->target(), host->base->tag);

        // The building done: step 3.
        facts->buildings["solar_plant"] = 1;
        step_seconds(0.3);
        QCOMPARE(coach->card_caption()->text(), QString::fromUtf8("DARAV  ·  SCHRITT 3 VON 12"));
    }

    void the_ring_fades_lets_go_and_gives_way_to_blockers() {
        start();
        auto* ring = new CoachRing(window.get());
        ring->setGeometry(window->rect());
        auto* spot = new QWidget(window.get());
        spot->setGeometry(10, 300, 40, 40);
        spot->show();
        QVERIFY(!ring->working());
        ring->aim(spot);
        QVERIFY(ring->working());
        // Twelve frames are 0.2 s, the full length of the fade. Six frames of fading out therefore
        // leave about 0.5, which the range from 0.4 to 0.6 below allows for.
        FrameLoop::instance().step(12);
        QCOMPARE(ring->fade(), 1.0);
        // Aiming at the same control again does not restart the fade.
        ring->aim(spot);
        QCOMPARE(ring->fade(), 1.0);
        // A hidden target fades out over 0.2 s, then the ring is idle.
        spot->hide();
        FrameLoop::instance().step(6);
        QVERIFY(ring->fade() > 0.4 && ring->fade() < 0.6);
        FrameLoop::instance().step(6);
        QCOMPARE(ring->fade(), 0.0);
        QVERIFY(!ring->target());
        QVERIFY(!ring->working());
        // A freed target is let go in the same frame; aiming at nothing removes it at once.
        spot->show();
        ring->aim(spot);
        FrameLoop::instance().step(3);
        delete spot;
        FrameLoop::instance().step(1);
        QVERIFY(!ring->target());
        QVERIFY(!ring->working());
        ring->aim(window.get());
        FrameLoop::instance().step(3);
        ring->aim(nullptr);
        QCOMPARE(ring->fade(), 0.0);
        QVERIFY(!ring->working());
        delete ring;

        greet();
        QCOMPARE(coach->ring()->target(), host->hud);
        // With a blocker on screen the card stays but the ring points at nothing.
        auto* popup = new QWidget(window.get());
        popup->setGeometry(0, 0, 10, 10);
        popup->show();
        NodeGroups::add(popup, "coach_block");
        step_seconds(0.3);
        QVERIFY(card_shown());
        QVERIFY(!coach->ring()->target());
        delete popup;
        step_seconds(0.3);
        QCOMPARE(coach->ring()->target(), host->hud);
    }

    void the_card_moves_under_the_top_bar_for_a_console_and_back() {
        start();
        greet();
        coach->action_button()->click(); // step 2
        step_seconds(0.3);
        const double unit = UI::instance().unit_points();
        const int bottom_y = coach->card()->y();
        QVERIFY(!coach->card_at_top());
        // Above the dock: the box's lower edge 12 above the dock's top.
        const double box_bottom = (coach->card()->geometry().bottom() + 1) / unit -
                                  static_cast<KitPanel*>(coach->card())->style_box().shadow_extent().bottom();
        QVERIFY(std::abs(box_bottom - (host->_dock_top() - 12)) < 1.0);

        host->_console = "research";
        step_seconds(0.25); // one check: the move starts
        QVERIFY(coach->card_at_top());
        QVERIFY(coach->card_tween());
        step_seconds(0.3);
        QVERIFY(!coach->card_tween());
        // At the top the shadow extent is added instead, because the box starts below the widget's
        // upper edge. The expected place is 70 + 6 = 76 units.
        const double box_top = coach->card()->y() / unit +
                               static_cast<KitPanel*>(coach->card())->style_box().shadow_extent().top();
        QVERIFY(std::abs(box_top - (host->hud_bottom() + 6)) < 1.0);

        host->_console.clear();
        step_seconds(0.6);
        QCOMPARE(coach->card()->y(), bottom_y);

        // A console beside: the card stays at the bottom, at the band's left end.
        host->_console = "research";
        host->beside = true;
        step_seconds(0.6);
        QVERIFY(!coach->card_at_top());
        const double box_left = coach->card()->x() / unit +
                                static_cast<KitPanel*>(coach->card())->style_box().shadow_extent().left();
        QVERIFY(std::abs(box_left - UI::instance().edge()) < 1.0);
    }

    void ending_from_the_card_and_skipping_the_welcome() {
        start();
        greet();
        // The first tap on the close button ends nothing. It swaps hint and action button for a
        // row with two answers, and "Weiter zeigen" swaps them back.
        coach->close_button()->click();
        QVERIFY(coach->close_row()->isVisible());
        QVERIFY(!coach->card_hint()->isVisible());
        QVERIFY(!coach->action_button()->isVisible());
        button(coach->card(), "Weiter zeigen")->click();
        QVERIFY(!coach->close_row()->isVisible());
        coach->close_button()->click();
        button(coach->card(), "Beenden")->click();
        QVERIFY(!card_shown());
        QVERIFY(!coach->ring()->target());
        QCOMPARE(CoachProgress::load(coach->section()), (CoachFlags{true, false, true}));
        // One second spans several checks; none of them may bring the card back after the end was
        // stored.
        step_seconds(1);
        QVERIFY(!card_shown());

        // A new coach (a new game screen) for another account starts with the welcome; skipping it
        // never shows a card.
        Api::instance().username = "juno";
        start();
        button(coach->dialog(), "Ohne Einweisung spielen")->click();
        step_seconds(1);
        QVERIFY(!card_shown());
        QCOMPARE(CoachProgress::load(coach->section()), (CoachFlags{true, false, true}));
        Api::instance().username = "vesta";
        QCOMPARE(CoachProgress::load(coach->section()), (CoachFlags{true, false, true}));
    }

    void the_finale_restart_and_the_command_line() {
        // A greeted player who gets a ship sees the finale, which stores the end.
        start();
        greet();
        // A ship in the queue is enough: `ships` stays false, and the steps in between are
        // skipped. The end is stored when the finale opens, before it is answered, so leaving the
        // game at this point does not show it again.
        facts->ship_queue = {QJsonObject{{"item_key", "light_fighter"}}};
        step_seconds(0.3);
        QVERIFY(coach->dialog());
        QVERIFY(texts(coach->dialog()).contains("Dein erstes Schiff ist im Bau"));
        QVERIFY(!card_shown());
        QCOMPARE(CoachProgress::load(coach->section()), (CoachFlags{true, false, true}));
        QVERIFY(!coach->restart()); // all done
        button(coach->dialog(), "Verstanden")->click();
        step_seconds(0.5);
        QVERIFY(!coach->dialog());
        QVERIFY(!card_shown());

        // "neu" ignores the stored end for this run; the file changes only with the next save.
        Api::instance().username = "vesta";
        start({"--einweisung=neu"});
        QVERIFY(coach->dialog());
        QCOMPARE(CoachProgress::load(coach->section()), (CoachFlags{true, false, true}));
        // Succeeds here, while it was refused after the finale above, because this run ignores the
        // stored end. It is also the save that clears the file.
        QVERIFY(coach->restart());
        QCOMPARE(CoachProgress::load(coach->section()), CoachFlags{});

        // "ende" opens the finale at once and stores the account as greeted and ended.
        Api::instance().username = "pallas";
        start({"--einweisung=ende"});
        QVERIFY(coach->dialog());
        QVERIFY(texts(coach->dialog()).contains("Dein erstes Schiff ist im Bau"));
        QCOMPARE(CoachProgress::load(coach->section()), (CoachFlags{true, false, true}));
        Api::instance().username = "vesta";
    }

    void a_player_with_ships_who_was_never_greeted_sees_nothing() {
        Api::instance().username = "hebe";
        UserArgs::set({});
        window.reset(make_window({390, 844}));
        host = new FakeHost(window.get());
        host->setGeometry(0, 0, 390, 844);
        host->show();
        // Built by hand and not with start(), because start() shows the coach with facts that have
        // no ships, and the welcome would open before the test could change them. The result is an
        // end without a greeting: first flag false, last flag true.
        coach = new IntroCoach;
        auto f = std::make_unique<FakeFacts>();
        f->ships = true;
        coach->set_facts(std::move(f));
        coach->set_host(host);
        coach->setParent(host);
        coach->show();
        step_seconds(0.5);
        QVERIFY(!coach->dialog());
        QVERIFY(!card_shown());
        QCOMPARE(CoachProgress::load(coach->section()), (CoachFlags{false, false, true}));
        Api::instance().username = "vesta";
    }

    void an_anchor_scrolled_away_is_brought_into_view_first() {
        start();
        auto* scroll = new QScrollArea(host);
        scroll->setGeometry(0, 100, 390, 200);
        auto* content = new QWidget;
        content->resize(390, 1200);
        // Moving the display keeps its anchor. At y 1000 in a viewport 200 high it exists but
        // cannot be seen, which is the case the coach must solve by scrolling.
        host->hud->setParent(content);
        host->hud->setGeometry(20, 1000, 200, 40);
        scroll->setWidget(content);
        scroll->show();
        greet();
        step_seconds(0.3);
        // The first check finds the display out of view and scrolls; the next one points at it.
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
        QCOMPARE(coach->ring()->target(), host->hud);
        // Scrolled away again, it stops counting, and the coach does not scroll a second time.
        scroll->verticalScrollBar()->setValue(0);
        step_seconds(0.3);
        QVERIFY(!coach->ring()->target());
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        QCOMPARE(coach->card_hint()->text(), cr::NO_ANCHOR_HINT);
    }

    void shots_of_welcome_and_card_with_ring() {
        for (const QSize size : {QSize(390, 844), QSize(1280, 800)}) {
            const QString tag = QString("%1x%2").arg(size.width()).arg(size.height());
            // init() ran once for both sizes. Without this the second round would find the account
            // already greeted and there would be no welcome to photograph.
            QFile::remove(SettingsFile(CoachProgress::FILE).path());
            start({}, size);
            step_seconds(0.5);
            QCOMPARE(save_shot(window.get(), "coach_welcome_" + tag + ".png"), pixel_size(window.get()));
            greet();
            coach->action_button()->click();
            step_seconds(0.5);
            QCOMPARE(coach->ring()->target(), host->base->tag);
            QCOMPARE(save_shot(window.get(), "coach_ring_building_" + tag + ".png"),
                     pixel_size(window.get()));
            // The step is still the solar plant, but its tag belongs to the colony. Away from
            // there the target falls back to the dock tab that leads to it.
            host->_place = "galaxy";
            step_seconds(0.5);
            QCOMPARE(coach->target_id(), QString("tab:base"));
            QCOMPARE(save_shot(window.get(), "coach_ring_dock_" + tag + ".png"), pixel_size(window.get()));
        }
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestIntroCoach)
#include "test_intro_coach.moc"
