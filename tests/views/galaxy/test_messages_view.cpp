// The message centre against a canned server: the rendered groups and the item stack's open state,
// notices acknowledged once (and the fallback of single reads), the bar's claim, read-all and
// two-tap clear, a failed load, the options; the message sheet's reading, its delete button while
// the request is out and when it fails, each body builder, the send-fleet host, and the battle
// replay host with a registered stand-in bridge and its scene files; screenshots.
#include "api.h"
#include "fleet_dialog_holder.h"
#include "frame_loop.h"
#include "galaxy_test_support.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "messages_view.h"
#include "node_groups.h"
#include "overlay_layer.h"
#include "resources.h"
#include "stdout_capture.h"
#include "test_support.h"
#include "ui.h"
#include "user_args.h"
#include "view_contract.h"
#include "view_registry.h"
#include "wall_clock.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
// Messages are dated 120 seconds before the clock the tests set, which is why a card shows "2
// Min". The extra fields replace defaults of the same name.
QJsonObject msg(int id, const QString& type, bool read, const QJsonObject& extra = {}) {
    QJsonObject m{{"id", id},
                  {"type", type},
                  {"read", read},
                  {"subject", QString("Betreff %1").arg(id)},
                  {"created_at", iso(NOW - 120)}};
    for (auto i = extra.begin(); i != extra.end(); ++i)
        m[i.key()] = i.value();
    return m;
}
// The kind appears in the subject and in the body; the body's copy is the one the item's texts are
// asked for by.
QJsonObject item(int id, const QString& kind, bool read) {
    return msg(id, "system", read,
               {{"subject", "Neuer Gegenstand im Inventar: " + kind}, {"body", QJsonObject{{"kind", kind}}}});
}
// Builds a won attack of "ich" on "Zed". The first argument changes fields of the report, the
// second those of the body around it. A field is replaced whole: passing loot with crystal alone
// would drop the 800 metal.
QJsonObject combat_body(const QJsonObject& report_extra = {}, const QJsonObject& extra = {}) {
    QJsonObject report{{"winner", "attacker"},
                       {"rounds", QJsonArray{1, 2}},
                       {"loot", QJsonObject{{"metal", 800}}},
                       {"attacker_losses", QJsonObject{{"ships", QJsonObject{{"light_fighter", 2}}}}}};
    // The report has to be complete before it goes into the body, since a QJsonObject is stored by
    // value and later changes would not reach the stored copy.
    for (auto i = report_extra.begin(); i != report_extra.end(); ++i)
        report[i.key()] = i.value();
    QJsonObject body{{"attacker", "ich"},
                     {"defender", "Zed"},
                     {"coords", QJsonObject{{"galaxy", 1}, {"system", 40}, {"position", 9}}},
                     {"report", report}};
    for (auto i = extra.begin(); i != extra.end(); ++i)
        body[i.key()] = i.value();
    return body;
}

// The presets are kept outside the dialogs because the registry makes the dialogs and the tests
// delete them before reading the list. init empties it.
QList<FleetDialogPreset> g_presets;
class PresetDialog : public FleetDialogView {
public:
    void set_preset(const FleetDialogPreset& p) override { g_presets << p; }
};

// Stands in for the battle replay: it records the report it was given and whether that came
// before it entered the tree, and joins the back handlers as the real one does.
class FakeBattle : public BattleBridgeView {
public:
    // These are static because the view makes the bridge through the registry, so a test has no
    // instance at hand beforehand. They carry over between tests, hence the reset of made before
    // it is counted.
    static inline QJsonObject opened;
    static inline bool opened_before_tree = false;
    static inline int made = 0;
    FakeBattle() { ++made; }
    void open(const QJsonObject& report) override {
        opened = report;
        // Having no parent widget at this moment shows that the report was handed over before the
        // bridge was placed in the window.
        opened_before_tree = !parentWidget();
    }
    // Plays the part of the replay ending by itself: the signal is all the host gets to know.
    void finish() { emit closed(); }

protected:
    // Joins when it is shown and not in the constructor, so membership also proves that the host
    // made the bridge visible.
    void showEvent(QShowEvent*) override { NodeGroups::add(this, "back_handler"); }
};
} // namespace

// The tests share one window and one resource folder, while the server and the view are made anew
// for each. A test that resizes the window, registers a view or writes scene files has to undo
// that itself.
class TestMessagesView : public QObject {
    Q_OBJECT
    QWidget* window = nullptr;
    std::unique_ptr<CannedServer> server;
    // The pointer becomes null when the view is deleted, so a test may delete it early and cleanup
    // can still delete it without harm.
    QPointer<MessagesView> view;
    // Serves as the resource root. It starts empty, so a scene file exists only once a test has
    // written it.
    QTemporaryDir tree;

    // Sets what the next load will receive. A view that is already open keeps its list until it
    // loads again.
    void serve(const QJsonArray& list) { server->on("GET /api/messages", RequestResult::success(list)); }
    // Creates the view through the registry, as the program would, and returns once the list has
    // been asked for and drawn.
    void open_view() {
        view = ViewRegistry::create<MessagesView>("scripts/views/messages_view");
        QVERIFY(view);
        view->setParent(window);
        view->setGeometry(window->rect());
        view->show();
        QVERIFY(
            FrameLoop::instance().step_until([this] { return server->count("GET /api/messages") > 0; }, 60));
        // The wait above ends with the request; these frames let the answer arrive and the cards
        // be built.
        FrameLoop::instance().step(4);
    }
    // Searches the whole depth of the box, so the cards inside an opened stack are counted along
    // with the others.
    QList<QWidget*> cards() const { return view->box()->findChildren<QWidget*>("message_card"); }
    QStringList heads() const {
        QStringList out;
        for (QWidget* h : view->box()->findChildren<QWidget*>("day_head"))
            out << h->findChild<KitLabel*>("head_title")->text();
        return out;
    }
    // Sends a real mouse click near the corner, so the event passes through the widget's own
    // handling, then runs a few frames for what follows from it.
    void tap(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
        FrameLoop::instance().step(6);
    }
    // Counts 60 frames to the second and adds 4 to spare. settle(2.9) is therefore 178 frames,
    // just under the 180 of three seconds, and settle(0.2) is 16.
    void settle(double seconds) { FrameLoop::instance().step(int(seconds * 60) + 4); }
    // Both scenes have to be present before the view offers a replay. The constant that names the
    // bridge in the registry is also its path below the resource root, so the folders are made
    // first.
    void add_battle_files() {
        for (const char* scene : {MessagesView::BATTLE_BRIDGE, MessagesView::BATTLE_WORLD}) {
            QFile file(tree.filePath(QString(scene) + ".scene"));
            QVERIFY(QDir().mkpath(QFileInfo(file).path()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("root=FakeBattle\n");
        }
    }
    // Picks notices by colour, as the first argument of the signal is the text and the second the
    // colour. A test can so look at errors without the messages of success.
    QList<QString> notices_in(const QSignalSpy& spy, const QColor& colour) {
        QList<QString> out;
        for (const QList<QVariant>& n : spy)
            if (n[1].value<QColor>() == colour) out << n[0].toString();
        return out;
    }

private slots:
    // "ich" is the player's own name, so the bodies from combat_body are read as own attacks. The
    // game data names one ship, which is where "Leichter Jäger" in the expected texts comes from.
    void initTestCase() {
        create_galaxy_services();
        Api::instance().username = "ich";
        Api::instance().gamedata = {
            {"ships", QJsonArray{QJsonObject{{"key", "light_fighter"}, {"name", "Leichter Jäger"}}}}};
        Resources::set_root(tree.path());
        // Registers the recording dialog in place of the real one, so a send-fleet button ends in
        // g_presets.
        ViewRegistry::add(FleetDialogHolder::DIALOG_CLASS, [] { return new PresetDialog; });
        window = make_window({390, 844});
    }
    void init() {
        // Holds the clock still, so the ages and day titles do not depend on when the tests run.
        WallClock::set(NOW);
        g_presets.clear();
        // A new server for every test means that the request counts start at 0.
        server = std::make_unique<CannedServer>();
        // By default these requests succeed with an empty object. A test that needs a failure sets
        // the same path again.
        for (const char* path :
             {"POST /api/messages/read", "POST /api/messages/seen", "POST /api/messages/delete",
              "POST /api/messages/read_all", "POST /api/messages/clear"})
            server->on(path, RequestResult::success(QJsonObject{}));
        server->on("POST /api/messages/claim", RequestResult::success(QJsonObject{{"claimed", 2}}));
    }
    // The view goes first, while its server still exists. The dialog holders hang on the window
    // and not on the view, so they are removed separately, or the next test would find them.
    void cleanup() {
        delete view.data();
        for (FleetDialogHolder* h : window->findChildren<FleetDialogHolder*>())
            delete h;
        FrameLoop::instance().step(2);
        server.reset();
        UserArgs::set({});
        WallClock::reset();
    }
    void cleanupTestCase() {
        delete window;
        // The root is taken back before the temporary folder is removed together with this object.
        Resources::set_root({});
    }

    // The list holds one unread battle, three item notices in two kinds, a read fleet message, one
    // from the day before, and a plain number that is no message and has to be skipped.
    void the_list_groups_new_messages_days_and_item_stacks() {
        // 26 hours back, so that the message falls on the day before.
        QJsonObject yesterday = msg(6, "fleet", true);
        yesterday["created_at"] = iso(NOW - 86400 - 3600 * 2);
        serve({msg(1, "combat", false, {{"body", combat_body()}}), item(2, "build_boost", false),
               msg(3, "fleet", true), item(4, "storage_refill", true), item(5, "build_boost", true),
               yesterday, 7});
        open_view();
        // Item 2 is unread too, but as a notice it is not new mail: the head counts the battle
        // alone, and the item goes into the stack of its day.
        QCOMPARE(heads().first(), QString("Neu · 1"));
        QCOMPARE(heads().size(), 3); // Neu, today, yesterday
        QCOMPARE(heads()[2], QString("Gestern"));
        QCOMPARE(view->box()->findChildren<QWidget*>("stack_card").size(), 1);
        QWidget* stack = view->box()->findChildren<QWidget*>("stack_card").first();
        // The stack holds items 2, 4 and 5: build_boost twice and storage_refill once, which gives
        // the ×2 and ×1 below.
        QCOMPARE(stack->findChild<KitLabel*>("stack_title")->text(), QString("3 neue Gegenstände"));
        QVERIFY(kit_texts(stack).contains("×2") && kit_texts(stack).contains("×1"));
        QCOMPARE(cards().size(), 3); // the stack's members are not built yet
        QCOMPARE(view->status()->text(), QString("1 ungelesen"));
        // There is something to mark as read, but no message carries a reward, so the claim button
        // stays hidden.
        QVERIFY(view->read_all_button()->isVisibleTo(view) && !view->claim_all_button()->isVisibleTo(view));
        // The buttons stand in the order of the categories, with all messages first. The last one
        // shows no number even though an unread item notice belongs to it.
        const QList<KitButton*> segments = view->segment_root()->findChildren<KitButton*>();
        QCOMPARE(segments[0]->text(), QString("Alle 1"));
        QCOMPARE(segments[1]->text(), QString("Kampf 1"));
        QCOMPARE(segments[4]->text(), QString("System"));
        const QList<QWidget*> first = cards();
        QCOMPARE(first[0]->findChild<KitLabel*>("subject")->text(), QString("Betreff 1"));
        QCOMPARE(first[0]->findChild<KitLabel*>("time")->text(), QString("2 Min"));
        QVERIFY(first[0]->findChild<QWidget*>("tag"));

        // The stack opens, keeps its state across a reload and closes with a category change.
        tap(stack->findChild<QWidget*>("stack_head"));
        // The three cards from before plus the three members of the stack.
        QCOMPARE(cards().size(), 6);
        // The same stack widget is used after the tap, so opening it must change it in place and
        // not replace it.
        QCOMPARE(stack->findChild<KitLabel*>("stack_arrow")->text(), QString("▾"));
        // The open state has to outlive a load: six cards again mean the stack was not folded by
        // it.
        view->_load();
        FrameLoop::instance().step(4);
        QCOMPARE(cards().size(), 6);
        // Going to another category and back folds the stack, so three cards are left.
        view->pick_category(4);
        view->pick_category(0);
        QCOMPARE(cards().size(), 3);

        // No message belongs to this category, while the mailbox itself is not empty. The text
        // therefore points to "Alle" instead of the "Funkstille" of an empty mailbox.
        view->pick_category(2);
        QVERIFY(view->box()->findChild<QWidget*>("empty_state"));
        QVERIFY(kit_texts(view->box()).contains("Nichts in dieser Sparte"));
        QVERIFY(kit_texts(view->box()).contains("Unter „Alle“ steht der Rest der Post."));
        // One request from opening and one from the explicit load; the four category changes added
        // none.
        QCOMPARE(server->count("GET /api/messages"), 2); // categories render without a request
    }

    // Covers the two cases without cards: a mailbox with nothing in it, and a load that fails.
    void an_empty_mailbox_and_a_failed_load() {
        serve({});
        open_view();
        QCOMPARE(view->status()->text(), QString());
        QVERIFY(!view->read_all_button()->isVisibleTo(view) && !view->claim_all_button()->isVisibleTo(view));
        QVERIFY(kit_texts(view->box()).contains("Funkstille"));
        // With no notice to acknowledge, the request is not sent at all.
        QCOMPARE(server->count("POST /api/messages/seen"), 0);
        server->on("GET /api/messages", RequestResult::failure("Keine Verbindung zum Server", 0));
        view->_load();
        FrameLoop::instance().step(4);
        // The list compares whole, so the error has replaced the empty state and does not stand
        // beside it.
        QCOMPARE(kit_texts(view->box()), QStringList{"Keine Verbindung zum Server"});
    }

    // The view first acknowledges all notices with one request. Here that request fails, and it
    // falls back to reading them one by one, up to 40.
    void notices_are_acknowledged_once_with_single_reads_as_fallback() {
        QJsonArray list;
        // 45 notices are five more than the fallback sends, so the limit shows up in the count.
        for (int i = 1; i <= 45; ++i)
            list << item(i, "build_boost", false);
        list << msg(46, "fleet", false);
        serve(list);
        server->on("POST /api/messages/seen", RequestResult::failure("kaputt", 500));
        open_view();
        QVERIFY(FrameLoop::instance().step_until(
            [this] { return server->count("POST /api/messages/read") == 40; }, 200));
        // Ten more frames give a 41st request the time to appear; the exact counts afterwards
        // prove that it does not.
        FrameLoop::instance().step(10);
        QCOMPARE(server->count("POST /api/messages/seen"), 1);
        QCOMPARE(server->count("POST /api/messages/read"), 40);
        QStringList ids;
        // The calls are in the order they were sent, so the first and last ids show that the
        // notices are taken from the top of the list.
        for (const CannedCall& c : server->calls)
            if (c.path == "/api/messages/read") ids << QString::number(c.body["message_id"].toInt());
        QCOMPARE(ids.first(), QString("1"));
        QCOMPARE(ids.last(), QString("40"));
        // Notices never count as unread; later loads acknowledge nothing.
        QCOMPARE(view->status()->text(), QString("1 ungelesen"));
        // The server still reports all 45 as not read, among them the five that were never sent.
        // The view remembers that it has acknowledged once and does not begin again with each
        // load.
        view->_load();
        FrameLoop::instance().step(10);
        QCOMPARE(server->count("POST /api/messages/seen"), 1);
        QCOMPARE(server->count("POST /api/messages/read"), 40);
    }

    // Follows the three bar buttons in turn. The count of list requests tells after each one
    // whether the view loaded again.
    void the_bar_claims_reads_all_and_clears_on_the_second_tap() {
        serve({msg(1, "combat", false, {{"reward_kind", "resource_pack"}, {"reward_name", "Beutepaket"}}),
               msg(2, "combat", true, {{"reward_kind", "resource_pack"}})});
        open_view();
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        // The second message is already read, but its reward is still open, so both count.
        QCOMPARE(view->claim_all_button()->text(), QString("Beute nehmen (2)"));
        QVERIFY(kit_texts(cards()[0]).contains("Beute: Beutepaket"));
        // This reward has a kind but no name, so the general word fills the place of the name as
        // well.
        QVERIFY(kit_texts(cards()[1]).contains("Beute: Beute"));
        view->claim_all_button()->click();
        // Checked before any frame has run: the window for the grant is opened by the click and
        // does not wait for the answer.
        QVERIFY(GameState::instance().grant_window_open());
        FrameLoop::instance().step(6);
        QCOMPARE(server->count("POST /api/messages/claim"), 1);
        // A claim that succeeds loads the list again.
        QCOMPARE(server->count("GET /api/messages"), 2);
        QVERIFY(view->claim_all_button()->isEnabled());
        server->on("POST /api/messages/claim", RequestResult::failure("Beute weg", 500));
        view->claim_all_button()->click();
        FrameLoop::instance().step(6);
        // The whole list is compared, so the failure is reported exactly once.
        QCOMPARE(notices_in(notices, UiColors::DANGER), QList<QString>{"Beute weg"});
        QVERIFY(view->claim_all_button()->isEnabled());
        // After a failure nothing has changed on the server, so there is no new load and the
        // button can be pressed again.
        QCOMPARE(server->count("GET /api/messages"), 2);

        view->read_all_button()->click();
        FrameLoop::instance().step(6);
        QCOMPARE(server->count("POST /api/messages/read_all"), 1);
        QVERIFY(notices_in(notices, UiColors::OK).contains("Alle Nachrichten als gelesen markiert"));
        // Marking all as read brings the third load.
        QCOMPARE(server->count("GET /api/messages"), 3);

        // One tap arms for three seconds and sends nothing; two taps empty the mailbox.
        view->clear_button()->click();
        QCOMPARE(view->clear_button()->text(), QString("Sicher?"));
        // 178 frames are still inside the three seconds; the 16 that follow take it past them, and
        // the label goes back.
        settle(2.9);
        QCOMPARE(view->clear_button()->text(), QString("Sicher?"));
        settle(0.2);
        QCOMPARE(view->clear_button()->text(), QString("Leeren"));
        QCOMPARE(server->count("POST /api/messages/clear"), 0);
        // Two clicks with no frame between them: the second one confirms, and a single request is
        // sent.
        view->clear_button()->click();
        view->clear_button()->click();
        FrameLoop::instance().step(6);
        QCOMPARE(server->count("POST /api/messages/clear"), 1);
        QCOMPARE(view->clear_button()->text(), QString("Leeren"));
        // After the answer the button is back in its first state, ready to be armed again.
        QVERIFY(view->clear_button()->isEnabled());
        QVERIFY(notices_in(notices, UiColors::OK).contains("Postfach geleert"));
        QCOMPARE(server->count("GET /api/messages"), 4);
        // The armed state's timer of the first tap is gone and does not disarm a later arming.
        view->clear_button()->click();
        settle(1);
        QCOMPARE(view->clear_button()->text(), QString("Sicher?"));
    }

    // Opening a message marks it as read and loads the list again. The sheet must survive that
    // load, which draws the list anew under it.
    void opening_an_unread_message_reads_it_once_and_the_sheet_stays() {
        serve({msg(1, "combat", false, {{"body", combat_body()}})});
        open_view();
        tap(cards().first());
        QVERIFY(view->sheet());
        QCOMPARE(view->sheet()->findChild<KitLabel*>("sheet_subject")->text(), QString("Betreff 1"));
        FrameLoop::instance().step(10);
        QCOMPARE(server->count("POST /api/messages/read"), 1);
        // The second load follows the read request, so that the card and the counts catch up.
        QCOMPARE(server->count("GET /api/messages"), 2);
        QVERIFY(view->sheet());
        // The list now holds it as read: a second opening sends nothing.
        serve({msg(1, "combat", true, {{"body", combat_body()}})});
        view->_load();
        FrameLoop::instance().step(4);
        // Takes the message from the list the view holds now, where it is read, and opens it
        // without going through a card.
        view->_open_message(view->_msgs()[0].toObject());
        FrameLoop::instance().step(10);
        QCOMPARE(server->count("POST /api/messages/read"), 1);
    }

    // Marking as read happens on the side, so its failure must neither raise an error notice nor
    // close the sheet the player is reading.
    void a_failed_read_stays_quiet() {
        serve({msg(1, "fleet", false)});
        server->on("POST /api/messages/read", RequestResult::failure("nicht gelesen", 500));
        open_view();
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        view->_open_message(view->_msgs()[0].toObject());
        FrameLoop::instance().step(10);
        QCOMPARE(server->count("POST /api/messages/read"), 1);
        QVERIFY(!notices_in(notices, UiColors::DANGER).contains("nicht gelesen"));
        QVERIFY(view->sheet());
    }

    // First a delete that fails, then one that succeeds, on the same sheet.
    void delete_waits_for_its_answer_and_a_failure_keeps_the_sheet() {
        serve({msg(1, "fleet", true), msg(2, "fleet", true)});
        open_view();
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        // Set after the list has arrived, so that only the requests from here on are slow and the
        // state of the button in between can be seen.
        server->delay = 0.5;
        server->on("POST /api/messages/delete", RequestResult::failure("Löschen fehlgeschlagen", 500));
        view->_open_message(view->_msgs()[0].toObject());
        QPointer<BottomSheet> sheet = view->sheet();
        KitButton* remove = sheet->findChild<KitButton*>("delete_message");
        QCOMPARE(remove->text(), QString("Nachricht löschen"));
        remove->click();
        // The button is locked as soon as it is pressed, while the request is still out.
        QVERIFY(!remove->isEnabled());
        remove->click(); // a disabled button sends nothing more
        // 40 frames are about 0.67 seconds, more than the delay of 0.5.
        settle(0.6);
        QCOMPARE(server->count("POST /api/messages/delete"), 1);
        QCOMPARE(notices_in(notices, UiColors::DANGER), QList<QString>{"Löschen fehlgeschlagen"});
        // Both the pointer and the view must still name the same sheet, so it was kept and not
        // closed and opened anew.
        QVERIFY(sheet && view->sheet() == sheet);
        QVERIFY(remove->isEnabled());
        // The failed delete left the list as it was, so nothing was loaded again.
        QCOMPARE(server->count("GET /api/messages"), 1);

        server->on("POST /api/messages/delete", RequestResult::success(QJsonObject{}));
        // The shorter list has to be in place before the delete, because the load follows as soon
        // as the delete is answered.
        serve({msg(2, "fleet", true)});
        remove->click();
        // Two answers come one after the other, the delete and the list, each 0.5 seconds late. 76
        // frames are about 1.27 seconds and cover both.
        settle(1.2);
        QCOMPARE(server->count("POST /api/messages/delete"), 2);
        QVERIFY(!sheet);
        QCOMPARE(server->count("GET /api/messages"), 2);
        QCOMPARE(cards().size(), 1);
    }

    // Calls the body builder directly with made-up reports, so the mailbox can stay empty. The
    // returned widget has no parent, and the unique_ptr frees it.
    void the_combat_body_shows_what_the_report_holds() {
        serve({});
        open_view();
        std::unique_ptr<QWidget> body(view->_combat_body(
            combat_body({{"wave", 3}, {"surrendered", true}, {"debris", QJsonObject{{"metal", 300}}}},
                        {{"mission_points", 4}})));
        // Two rounds come from the length of the array in combat_body, and the wave is named
        // because it is above 1.
        QCOMPARE(body->findChild<KitLabel*>("combat_head")->text(),
                 QString("ich gegen Zed · 2 Runden · 3. Welle"));
        QCOMPARE(body->findChild<KitButton*>("profile_attacker")->text(), QString("Angreifer: ich"));
        QCOMPARE(body->findChild<KitButton*>("profile_defender")->text(), QString("Verteidiger: Zed"));
        const QStringList all = kit_texts(body.get());
        QVERIFY(all.filter("Kampflose Kapitulation").size() == 1);
        QVERIFY(all.contains("Verluste Angreifer: 2 × Leichter Jäger"));
        // The report holds no losses for the defender at all, which reads as none.
        QVERIFY(all.contains("Verluste Verteidiger: keine"));
        QVERIFY(all.contains("Beute:"));
        QVERIFY(all.contains("Einsatz erledigt: +4 Tagespunkte"));
        QVERIFY(all.contains("Trümmerfeld:"));
        // The salvage button needs debris as well as a place to send the fleet to; this body has
        // both.
        QVERIFY(body->findChild<KitButton*>("salvage"));
        QCOMPARE(body->findChild<KitLabel*>("verdict")->text(), QString("Ergebnis: Der Angreifer siegt"));
        QVERIFY(!body->findChild<KitButton*>("watch_battle")); // no bridge registered

        // Each case changes one thing that makes a section disappear: a first wave, loot below one
        // whole unit, debris of deuterium alone, and mission points that were capped.
        const struct {
            QJsonObject report, extra;
            const char* absent;
        } cases[] = {
            {{{"wave", 1}}, {}, "Welle"},
            {{{"loot", QJsonObject{{"metal", 0.4}, {"crystal", 0.4}}}}, {}, "Beute:"},
            {{{"debris", QJsonObject{{"deuterium", 900}}}}, {}, "Trümmerfeld:"},
            {{}, {{"mission_capped", true}, {"mission_points", 9}}, "Einsatz erledigt"},
        };
        for (const auto& c : cases) {
            std::unique_ptr<QWidget> b(view->_combat_body(combat_body(c.report, c.extra)));
            QVERIFY2(kit_texts(b.get()).filter(c.absent).isEmpty(), c.absent);
        }
        // "?" and an empty name both count as no name, so neither side gets a profile button.
        // Empty coordinates take the place button away as well.
        std::unique_ptr<QWidget> nameless(view->_combat_body(
            combat_body({}, {{"attacker", "?"}, {"defender", ""}, {"coords", QJsonObject{}}})));
        QVERIFY(nameless->findChildren<KitButton*>().isEmpty()); // no profile buttons, no place
        QVERIFY(kit_texts(nameless.get()).contains("? gegen ? · 2 Runden"));
        // When the mission is capped, a sentence explains why there are no points, in place of the
        // points themselves.
        std::unique_ptr<QWidget> capped(view->_combat_body(combat_body({}, {{"mission_capped", true}})));
        QVERIFY(kit_texts(capped.get()).filter("keine Tagespunkte und keine Einsatzbelohnung.").size() == 1);
        // The debris is still listed without coordinates, but there is no target for a fleet and
        // so no button.
        std::unique_ptr<QWidget> no_place(view->_combat_body(
            combat_body({{"debris", QJsonObject{{"metal", 300}}}}, {{"coords", QJsonObject{}}})));
        QVERIFY(kit_texts(no_place.get()).contains("Trümmerfeld:") &&
                !no_place->findChild<KitButton*>("salvage"));
        // The player is the defender who held, and the verdict is still DANGER: the colour goes by
        // the winner and not by the player's side.
        std::unique_ptr<QWidget> held(
            view->_combat_body(combat_body({{"winner", "defender"}}, {{"defender", "ich"}})));
        KitLabel* verdict = held->findChild<KitLabel*>("verdict");
        QCOMPARE(verdict->text(), QString("Ergebnis: Die Verteidigung hält stand"));
        QCOMPARE(verdict->palette().color(QPalette::WindowText), UiColors::DANGER);
        std::unique_ptr<QWidget> draw(view->_combat_body(combat_body({{"winner", "draw"}})));
        QCOMPARE(draw->findChild<KitLabel*>("verdict")->palette().color(QPalette::WindowText),
                 UiColors::WARN);
        // A report that is not an object gives one line of text and no half-filled sheet.
        std::unique_ptr<QWidget> unreadable(view->_combat_body({{"report", "kaputt"}}));
        QCOMPARE(kit_texts(unreadable.get()), QStringList{"Bericht nicht lesbar"});
    }

    // Checks the texts of a spy message first, then what its two kinds of fleet button hand to the
    // dialog.
    void the_spy_body_and_its_fleet_buttons() {
        serve({msg(
            1, "spy", true,
            {{"body", QJsonObject{{"owner", "Zed"},
                                  {"resources", QJsonObject{{"metal", 100}}},
                                  {"target", QJsonObject{{"galaxy", 1}, {"system", 40}, {"position", 9}}},
                                  {"ships", QJsonObject{{"light_fighter", 3}}}}}})});
        open_view();
        // "by" decides: with it the message tells of being spied on, and the owner given beside it
        // is ignored.
        std::unique_ptr<QWidget> found(view->_spy_body({{"by", "Zed"}, {"owner", "x"}}));
        QCOMPARE(kit_texts(found.get()), QStringList{"Zed hat deinen Planeten ausgespäht."});
        // A report with nothing but the owner brings the advice to send more probes. With no
        // target there is no attack to plan.
        std::unique_ptr<QWidget> shallow(view->_spy_body({{"owner", "Zed"}}));
        QVERIFY(kit_texts(shallow.get())
                    .contains("Mehr Sonden oder bessere Spionagetechnik liefern tiefere Berichte."));
        QVERIFY(!button_with(shallow.get(), "Angriff planen"));

        view->_open_message(view->_msgs()[0].toObject());
        QPointer<BottomSheet> sheet = view->sheet();
        QVERIFY(kit_texts(sheet).contains("Flotte: Leichter Jäger 3"));
        // The ships are in this report, so the advice is left out.
        QVERIFY(kit_texts(sheet).filter("Mehr Sonden").isEmpty());
        // The coordinate button leaves the sheet open and sends no owner.
        for (KitButton* b : sheet->findChildren<KitButton*>())
            if (b->text().startsWith('[')) {
                b->click();
                break;
            }
        FrameLoop::instance().step(2);
        QVERIFY(sheet);
        QCOMPARE(g_presets.size(), 1);
        // No owner is passed on, since the coordinates stand for a place and not for an attack on
        // somebody.
        QCOMPARE(g_presets[0].target_owner, QString());
        // Clears away the first dialog, so that the holder counted further down is the one of the
        // attack button.
        for (FleetDialogHolder* h : window->findChildren<FleetDialogHolder*>())
            delete h;
        button_with(sheet, "Angriff planen")->click();
        FrameLoop::instance().step(2);
        // Unlike the coordinate button, planning an attack closes the sheet and passes on the
        // owner and the mission.
        QVERIFY(!sheet);
        QCOMPARE(g_presets.size(), 2);
        QCOMPARE(g_presets[1].target_owner, QString("Zed"));
        QCOMPARE(g_presets[1].preset_mission, QString("attack"));
        QCOMPARE(g_presets[1].target["system"].toInt(), 40);
        QVERIFY(g_presets[1].attack_block.isEmpty());
        // The view's own host gives the dialog a fixed 600 units, where the kit's grows with the window.
        window->resize(1280, 800);
        FrameLoop::instance().step(4);
        QList<FleetDialogHolder*> holders = window->findChildren<FleetDialogHolder*>();
        QCOMPARE(holders.size(), 1);
        // The width is divided by the points in a unit, so the check holds at whatever scale the
        // larger window brings.
        QCOMPARE(qRound(holders[0]->dialogs().first()->width() / UI::instance().unit_points()), 600);
        // The window is shared, so the phone size is restored for the tests that follow.
        window->resize(390, 844);
        FrameLoop::instance().step(4);
    }

    // The same builder serves two forms: a body with a kind is an item, and one without is a
    // general notice.
    void the_notice_body_in_item_and_general_form() {
        serve({});
        open_view();
        // An empty kind still selects the item form and its hint on how to redeem. An unknown kind
        // without an amount is drawn as a cost of nothing, "kostenlos". In the general form 500
        // metal is credited, while 0 metal becomes the plain line "Metal: 0", and a note alone
        // counts as no details.
        const struct {
            QJsonObject body;
            QStringList has;
        } cases[] = {
            {{{"kind", "build_boost"}, {"amount", QJsonObject{{"percent", 25}}}, {"note", "Startgeschenk"}},
             {"Verkürzt den laufenden Bauauftrag um 25 %", "Startgeschenk",
              "Einlösen über das Paket-Symbol oben im Spiel."}},
            {{{"kind", "mystery"}}, {"kostenlos"}},
            {{{"kind", ""}}, {"Einlösen über das Paket-Symbol oben im Spiel."}},
            {{{"metal", 500}, {"level", 5}}, {"Gutgeschrieben:", "Stufe: 5"}},
            {{{"metal", 0}}, {"Metal: 0"}},
            {{{"note", "nur eine Notiz"}}, {"Keine weiteren Details."}},
            {{{"returned", QJsonObject{}}, {"inflow_limit", 12000}, {"inflow_hours", 6}},
             {"Kommt zurück:",
              "Empfangsgrenze im geschützten Modus: je Tag der Wert von 6 Stunden eigener Förderung "
              "(12.0k Metalleinheiten)."}},
            {{{"inflow_limit", 1}, {"inflow_hours", 1e12}}, // beyond an int
             {"Empfangsgrenze im geschützten Modus: je Tag der Wert von 1000000000000 Stunden eigener Förderung "
              "(1 Metalleinheiten)."}},
        };
        for (const auto& c : cases) {
            std::unique_ptr<QWidget> body(view->_system_body(c.body));
            const QStringList all = kit_texts(body.get());
            // The expected strings are compared with whole texts, not parts of them, so a changed
            // unit or number fails. The message prints all texts that were found.
            for (const QString& t : c.has)
                QVERIFY2(all.contains(t), qPrintable(t + " in " + all.join("|")));
        }
        // The 500 metal stands under the credited amounts and must not appear a second time as a
        // field.
        std::unique_ptr<QWidget> paid(view->_system_body({{"metal", 500}}));
        QVERIFY(kit_texts(paid.get()).filter("Metal:").isEmpty());
        // In the item form the other fields of the body are left out, here the level.
        std::unique_ptr<QWidget> item_only(view->_system_body({{"kind", "x"}, {"level", 3}}));
        QVERIFY(kit_texts(item_only.get()).filter("Stufe").isEmpty());
    }

    // A QLabel left on its automatic format would draw such text as markup. With PlainText the
    // signs appear as they were typed.
    void text_from_other_players_is_plain() {
        serve({msg(1, "fleet", false,
                   {{"subject", "<b>fett</b>"}, {"body", QJsonObject{{"text", "<img src=x>"}}}})});
        open_view();
        KitLabel* subject = cards().first()->findChild<KitLabel*>("subject");
        QCOMPARE(subject->textFormat(), Qt::PlainText);
        QCOMPARE(cards().first()->findChild<KitLabel*>("preview")->textFormat(), Qt::PlainText);
        view->_open_message(view->_msgs()[0].toObject());
        QCOMPARE(view->sheet()->findChild<KitLabel*>("sheet_subject")->textFormat(), Qt::PlainText);
        // Goes through every label of the sheet that shows a "<", so the body text is covered
        // without naming its label.
        for (KitLabel* l : view->sheet()->findChildren<KitLabel*>())
            if (l->text().contains('<')) QCOMPARE(l->textFormat(), Qt::PlainText);
    }

    // The label holds the broken and shortened text itself, so the test can read the lines instead
    // of measuring a picture.
    void a_long_subject_takes_two_lines_and_ends_in_an_ellipsis() {
        QString words;
        for (int i = 0; i < 40; ++i)
            words += QString("Wort%1 ").arg(i);
        // The prefix of item subjects is taken off, which is why the first line begins with
        // "Wort0".
        serve({msg(1, "fleet", false, {{"subject", "Neuer Gegenstand im Inventar: " + words.trimmed()}}),
               msg(2, "fleet", false, {{"subject", "Kurz"}})});
        open_view();
        FrameLoop::instance().step(3);
        KitLabel* subject = cards().first()->findChild<KitLabel*>("subject");
        const QStringList lines = subject->text().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith("Wort0 "));
        QVERIFY(lines[1].endsWith(QChar(0x2026)));
        // Every shown line fits, so the label draws exactly those two lines, from the first word on.
        const QFontMetrics fm(subject->font());
        for (const QString& line : lines)
            QVERIFY(fm.horizontalAdvance(line) <= subject->contentsRect().width());
        // The height has room for two lines and not for a third, so the card does not keep space
        // for the lines that were cut.
        QVERIFY(subject->height() >= 2 * fm.height() && subject->height() < 3 * fm.height());
        // The uncut subject stays available beside the shortened one, already without its prefix.
        QCOMPARE(subject->property("full_text").toString(), words.trimmed());
        QCOMPARE(cards()[1]->findChild<KitLabel*>("subject")->text(), QString("Kurz"));
    }

    // Needs a registered bridge and both scene files. The test takes them one after the other to
    // show that the first alone is not enough.
    void the_battle_replay_is_hosted_over_the_sheet_until_closed() {
        const QJsonObject body = combat_body();
        serve({msg(1, "combat", true, {{"body", body}})});
        ViewRegistry::add(MessagesView::BATTLE_BRIDGE, [] { return new FakeBattle; });
        open_view();
        QVERIFY(!view->_can_watch_battle()); // registered, but the scene files are missing
        add_battle_files();
        QVERIFY(view->_can_watch_battle());
        // Opened after both conditions hold, so this sheet has the watch button.
        view->_open_message(view->_msgs()[0].toObject());
        QPointer<BottomSheet> sheet = view->sheet();
        KitButton* watch = sheet->findChild<KitButton*>("watch_battle");
        QVERIFY(watch && watch->text() == "Kampf ansehen");
        // Earlier instances must not count, because the number is compared with 1 after the second
        // click.
        FakeBattle::made = 0;
        watch->click();
        FrameLoop::instance().step(2);
        QPointer<QWidget> holder = view->battle();
        QVERIFY(holder);
        QCOMPARE(OverlayLayer::z_of(holder), 3300);
        // The holder covers the whole window, not just the view's list, and lies on a high layer
        // so that the sheet stays beneath it.
        QCOMPARE(holder->geometry(), window->rect());
        auto* bridge = holder->findChild<FakeBattle*>();
        QVERIFY(bridge && bridge->isVisible());
        QCOMPARE(bridge->geometry(), holder->rect());
        // The bridge receives the whole message body, not the inner report.
        QCOMPARE(FakeBattle::opened, body);
        QVERIFY(FakeBattle::opened_before_tree);
        QVERIFY(NodeGroups::contains(bridge, "back_handler"));
        watch->click(); // one replay at a time
        QCOMPARE(FakeBattle::made, 1);

        // When the bridge says it is closed, the host frees the holder with it. The sheet was
        // never closed, so the player is back where the replay was started.
        bridge->finish();
        FrameLoop::instance().step(2);
        QVERIFY(!holder);
        QVERIFY(sheet && sheet->findChild<KitButton*>("delete_message")->isVisible());

        // The view frees an open replay when it goes.
        view->_watch_battle(body);
        holder = view->battle();
        QVERIFY(holder);
        delete view.data();
        QVERIFY(!holder);
        // The registry and the folder are shared, so both are put back; otherwise later sheets
        // would offer a replay too.
        ViewRegistry::remove(MessagesView::BATTLE_BRIDGE);
        for (const char* scene : {MessagesView::BATTLE_BRIDGE, MessagesView::BATTLE_WORLD})
            QFile::remove(tree.filePath(QString(scene) + ".scene"));
    }

    // A command line option opens one message as soon as the list has arrived and prints a line
    // about it.
    void options_open_the_first_message_once() {
        serve({msg(1, "fleet", true,
                   {{"title", "Flottenmeldung mit einem recht langen Titel über vierzig Zeichen"}}),
               msg(2, "combat", true, {{"body", combat_body()}})});
        // Set before the view is opened, since the option is handled with the first load. It picks
        // the battle although that is second in the list.
        UserArgs::set({"--kampf"});
        StdoutCapture console;
        open_view();
        QVERIFY(view->sheet());
        QVERIFY(view->sheet()->findChild<QWidget*>("combat_body"));
        QVERIFY(console.text().contains("PROBE nachricht combat Betreff 2"));
        delete view.data();
        UserArgs::set({"--nachricht=all"});
        StdoutCapture second;
        open_view();
        // The title is printed in preference to the subject and cut at 40 characters, which ends
        // inside the word "Titel".
        QVERIFY(second.text().contains("PROBE nachricht fleet Flottenmeldung mit einem recht langen Ti\n"));
        QPointer<BottomSheet> first = view->sheet();
        // The sheet is removed so that a second opening would be noticed after the next load.
        delete first.data();
        view->_load();
        FrameLoop::instance().step(4);
        QVERIFY(!view->sheet()); // a later load handles no option
    }

    // Draws the list and an opened battle report in a phone size and a desktop size. Apart from
    // the size of the pictures nothing about them is compared.
    void screenshots() {
        QJsonObject yesterday = msg(6, "fleet", true,
                                    {{"subject", "Flotte angekommen: Die Transporter haben ihre ganze Ladung auf der Kolonie im Nachbarsystem abgeliefert und sind auf dem Rückweg"},
                                     {"body", QJsonObject{{"text", "Die Flotte hat [1:40:9] erreicht."}}}});
        // Again 26 hours back, so the list shows a second day; the long subject above fills both
        // lines of its card.
        yesterday["created_at"] = iso(NOW - 86400 - 7200);
        const QJsonArray list{
            msg(1, "combat", false,
                {{"subject", "Kampfbericht [1:40:9]"},
                 {"body", combat_body()},
                 {"reward_kind", "resource_pack"},
                 {"reward_name", "Beutepaket"}}),
            msg(2, "spy", false,
                {{"subject", "Fremde Sonden gesichtet"}, {"body", QJsonObject{{"by", "Zed"}}}}),
            item(3, "build_boost", false),
            item(4, "storage_refill", false),
            item(5, "build_boost", true),
            msg(7, "trade", true,
                {{"subject", "Lieferung angekommen"},
                 {"body", QJsonObject{{"cargo", QJsonObject{{"metal", 5000}}}}}}),
            yesterday};
        for (const QSize size : {QSize(390, 844), QSize(1280, 800)}) {
            // The window gets its size first, because open_view lays the view out from the
            // window's rectangle.
            window->resize(size);
            serve(list);
            open_view();
            view->setGeometry(window->rect());
            FrameLoop::instance().step(10);
            const QString tag = QString("%1x%2").arg(size.width()).arg(size.height());
            QCOMPARE(save_shot(window, "messages_" + tag + ".png"), pixel_size(window));
            view->_open_message(list[0].toObject());
            // 52 frames pass between opening the sheet and taking its picture.
            settle(0.8);
            QCOMPARE(save_shot(window, "combat_report_" + tag + ".png"), pixel_size(window));
            // The view goes before the next size, so that the second round builds it from the
            // start.
            delete view.data();
            FrameLoop::instance().step(4);
        }
        window->resize(390, 844);
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestMessagesView)
#include "test_messages_view.moc"
