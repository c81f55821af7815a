// The dispatcher of pushed events, one table row per case: sound, toast, signal and refresh.
#include "api.h"
#include "frame_loop.h"
#include "game_state.h"
#include "service_test_support.h"
#include "test_support.h"
#include "ui_colors.h"

#include <QJsonDocument>
#include <QSignalSpy>

namespace {
// Pushes events into the GameState singleton through Api's event_received signal and checks what
// comes out: sounds, notices, one typed signal and the number of overview requests. The table slot
// checks what happens directly on the emit, while the later slots step the frame loop by hand for
// effects that need time. Both singletons outlive the cases, so an open grant window or a changed
// rank would leak into the next one; logout closes the window and the table seeds the rank again.
// A ScriptedServer that answers with failure is set up before any event is sent.
FrameLoop& loop() {
    return FrameLoop::instance();
}
GameState& state() {
    return GameState::instance();
}

// Text that is not valid JSON, or whose top level is not an object, gives an empty object here. A
// typo in a payload therefore behaves like "{}" instead of failing at the parse.
QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

// One captured notice. Text and colour are compared together, so a right message in the wrong
// colour fails its row.
struct Toast {
    QString text;
    QColor colour;
    // QList's == compares element by element and needs this operator to compare the whole list in
    // one step.
    bool operator==(const Toast&) const = default;
};
} // namespace

class TestGameStateEvents : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this slot before the others, so both singletons and the name lists exist for
    // every case. The lists map item keys to the display names that the queue_completed toasts
    // show, such as metal_mine to "Metallmine".
    void initTestCase() {
        Api::create();
        GameState::create();
        Api::instance().gamedata = QJsonObject{
            {"buildings", QJsonArray{QJsonObject{{"key", "metal_mine"}, {"name", "Metallmine"}}}},
            {"researches", QJsonArray{QJsonObject{{"key", "energy_tech"}, {"name", "Energietechnik"}}}},
            {"ships", QJsonArray{QJsonObject{{"key", "light_fighter"}, {"name", "Leichter Jäger"}}}},
            {"defenses", QJsonArray{QJsonObject{{"key", "rocket_launcher"}, {"name", "Raketenwerfer"}}}}};
    }

    // Each row is one event and its complete expected outcome. Empty lists, NONE and false are
    // checked as strictly as the filled ones, so an extra sound or toast fails as well as a
    // missing one.
    void the_event_table() {
        const QColor OK = UiColors::OK, DANGER = UiColors::DANGER, ACCENT = UiColors::ACCENT;
        enum Signal { NONE, ACHIEVEMENT, RANK, STORY };
        const struct {
            const char* type;
            const char* payload;
            // An open window silences the plain inventory toast, the message sound and toast, and
            // the story toast. The battle loot toast still appears, the story signal is still
            // sent, and the refresh does not depend on the window.
            bool grant_window;
            // A queue_completed event without "finished" expects no sound and no toast, only the
            // refresh. The row for fleet_launched is empty because its sound comes later, which a
            // slot of its own covers.
            QStringList sounds;
            // Loot amounts of zero are left out and large ones shortened: 1500 stays "1500", 25000
            // becomes "25.0k". If nothing is left to list, the text falls back to "Beutefund im
            // Inventar". Missing numbers get defaults as well: a federation level of 1, and 0 for
            // each missing coordinate, so galaxy 2 and system 5 alone read [2:5:0].
            QList<Toast> toasts;
            // A row can name one signal at most; an event that should send two does not fit this
            // table.
            Signal signal;
            // Not every known event refreshes: a story event does so only in the row whose payload
            // has "chapter_done". An unknown type does nothing at all.
            bool refresh;
        } cases[] = {
            {"queue_completed",
             R"({"kind":"building","item_key":"metal_mine","finished":true})",
             false,
             {"build_done"},
             {{"Metallmine ausgebaut", OK}},
             NONE,
             true},
            {"queue_completed",
             R"({"kind":"research","item_key":"energy_tech","finished":true})",
             false,
             {"build_done"},
             {{"Energietechnik erforscht", OK}},
             NONE,
             true},
            {"queue_completed",
             R"({"kind":"ship","item_key":"light_fighter","finished":true})",
             false,
             {"build_done"},
             {{"Leichter Jäger fertiggestellt", OK}},
             NONE,
             true},
            {"queue_completed",
             R"({"kind":"defense","item_key":"rocket_launcher","finished":true})",
             false,
             {"build_done"},
             {{"Raketenwerfer fertiggestellt", OK}},
             NONE,
             true},
            {"queue_completed",
             R"({"kind":"other","item_key":"metal_mine","finished":true})",
             false,
             {"build_done"},
             {{"Auftrag abgeschlossen", OK}},
             NONE,
             true},
            {"queue_completed", R"({"kind":"ship","item_key":"light_fighter"})", false, {}, {}, NONE, true},
            {"fleet_returned", "{}", false, {"fleet_launch"}, {{"Flotte zurückgekehrt", OK}}, NONE, true},
            {"inventory",
             R"({"battle_loot":{"metal":1500,"crystal":0,"deuterium":25000}})",
             true,
             {},
             {{"Beutefund: 1500 Metall, 25.0k Deuterium", OK}},
             NONE,
             true},
            {"inventory",
             R"({"battle_loot":{"metal":0}})",
             false,
             {},
             {{"Beutefund im Inventar", OK}},
             NONE,
             true},
            {"inventory", "{}", false, {}, {{"Neuer Gegenstand im Inventar", ACCENT}}, NONE, true},
            {"inventory", "{}", true, {}, {}, NONE, true},
            {"inventory", R"({"redeemed":1})", false, {}, {}, NONE, true},
            {"inventory", R"({"achievement":"x"})", false, {}, {}, NONE, true},
            {"federation_wanted",
             R"({"level":3})",
             false,
             {},
             {{"Föderation: Fahndungsstufe 3 — Kopfgeld ausgesetzt, Vergeltungsflotte unterwegs", DANGER}},
             NONE,
             true},
            {"federation_wanted",
             "{}",
             false,
             {},
             {{"Föderation: Fahndungsstufe 1 — Kopfgeld ausgesetzt, Vergeltungsflotte unterwegs", DANGER}},
             NONE,
             true},
            {"achievement",
             R"({"unlocked":[],"new":["Erster Schritt","Bergbau"]})",
             false,
             {},
             {},
             ACHIEVEMENT,
             true},
            {"achievement", R"({"unlocked":[]})", false, {}, {}, NONE, true},
            {"story",
             R"({"claimable":true,"title":"Aufbruch","chapter_done":1})",
             false,
             {},
             {{"Story: Aufbruch – bereit zum Abschließen", UiColors::ACCENT_WARM}},
             STORY,
             true},
            {"story",
             R"({"claimable":true})",
             false,
             {},
             {{"Story:  – bereit zum Abschließen", UiColors::ACCENT_WARM}},
             STORY,
             false},
            {"story", R"({"claimable":true,"title":"Aufbruch"})", true, {}, {}, STORY, false},
            {"rank_up", R"({"rank":{"rank":3,"title":"Leutnant"},"from":2})", false, {}, {}, RANK, true},
            {"rank_up", R"({"from":2})", false, {}, {}, RANK, true},
            {"combat",
             R"({"winner":"defender","coords":{"galaxy":1,"system":42,"position":7}})",
             false,
             {"combat_alert"},
             {{"Kampf bei [1:42:7] — Sieger: Verteidiger", DANGER}},
             NONE,
             true},
            {"combat",
             R"({"winner":"attacker","coords":{"galaxy":2,"system":5}})",
             false,
             {"combat_alert"},
             {{"Kampf bei [2:5:0] — Sieger: Angreifer", OK}},
             NONE,
             true},
            {"combat",
             R"({"winner":"none"})",
             false,
             {"combat_alert"},
             {{"Kampf bei [0:0:0] — Sieger: unentschieden", DANGER}},
             NONE,
             true},
            {"fleet_launched", "{}", false, {}, {}, NONE, true},
            {"trade", "{}", false, {}, {}, NONE, true},
            {"fleet_recalled", "{}", false, {}, {}, NONE, true},
            {"queue_updated", "{}", false, {}, {}, NONE, true},
            {"fleet_arrived", "{}", false, {}, {}, NONE, true},
            {"message", "{}", false, {"message"}, {{"Neue Nachricht im Postfach", ACCENT}}, NONE, true},
            {"message", "{}", true, {}, {}, NONE, true},
            {"unknown_type", "{}", false, {}, {}, NONE, false},
        };

        GameState& s = state();
        for (const auto& c : cases) {
            const QString name = QString("%1 %2").arg(c.type, c.payload);
            Api::instance().logout(); // also closes the grant window
            // Created anew for each case, so the request count checked below starts at zero. Every
            // request fails with a fixed text that the notice handler can recognise.
            ScriptedServer server([](const QString&, const QString&, const QJsonValue&) {
                return RequestResult::failure("ohne Server");
            });
            // A rank_up case can replace this value, so it is set again each time. The case
            // without a "rank" in its payload relies on finding "Kadett" here, although the case
            // before it leaves "Leutnant".
            s.rank = QJsonObject{{"rank", 2}, {"title", "Kadett"}};
            // Has to come after the logout above, which would close the window again.
            if (c.grant_window) s.expect_inventory_grant();
            QStringList sounds;
            QList<Toast> toasts;
            QList<Signal> signals_seen;
            // Filled in step with signals_seen, so entry 0 holds the arguments of the first signal
            // seen.
            QList<QVariantList> signal_args;
            QList<QMetaObject::Connection> connections{
                connect(&s, &GameState::sfx_requested, this, [&](const QString& key) { sounds.append(key); }),
                connect(&s, &GameState::notice, this,
                        [&](const QString& t, const QColor& colour) {
                            // Drops the notice text of the scripted failure, so a failed request
                            // cannot add a toast to the comparison.
                            if (t != "ohne Server") toasts.append({t, colour});
                        }),
                connect(&s, &GameState::achievement_unlocked, this,
                        [&](const QJsonArray& list) {
                            signals_seen.append(ACHIEVEMENT);
                            signal_args.append({list});
                        }),
                connect(&s, &GameState::rank_reached, this,
                        [&](const QJsonObject& rank, int from) {
                            signals_seen.append(RANK);
                            signal_args.append({rank, from});
                        }),
                connect(&s, &GameState::story_changed, this, [&](const QJsonObject& payload) {
                    signals_seen.append(STORY);
                    signal_args.append({payload});
                })};

            // The checks follow without a step of the frame loop, so they see only what happens
            // during this emit. An effect moved to a later frame would fail its row.
            emit Api::instance().event_received(c.type, json(c.payload));

            QVERIFY2(sounds == c.sounds, qPrintable(name + ": " + sounds.join(",")));
            QVERIFY2(toasts == c.toasts, qPrintable(name + ": " + (toasts.isEmpty() ? "" : toasts[0].text)));
            // Compares the whole list, so the same signal sent twice fails too. Once this holds, a
            // row with a signal has exactly one entry in signal_args, which the index 0 below
            // depends on.
            QVERIFY2(signals_seen == (c.signal == NONE ? QList<Signal>{} : QList<Signal>{c.signal}),
                     qPrintable(name));
            // The request has to go out during the emit itself, and only once.
            QVERIFY2(server.count("GET /api/overview") == (c.refresh ? 1 : 0), qPrintable(name));
            // The plain titles under "new" arrive wrapped, each as an object with a "title".
            // Without "new" no signal is expected, as the row with only "unlocked" shows.
            if (c.signal == ACHIEVEMENT)
                QCOMPARE(signal_args[0][0].toJsonArray(),
                         (QJsonArray{QJsonObject{{"title", "Erster Schritt"}},
                                     QJsonObject{{"title", "Bergbau"}}}));
            if (c.signal == RANK) {
                // With a rank in the payload, both the signal and the stored rank must carry the
                // new title. Without one, the signal is still sent, with the stored "Kadett", and
                // the state stays as it was.
                const bool replaced = json(c.payload).contains("rank");
                QCOMPARE(signal_args[0][0].toJsonObject().value("title").toString(),
                         QString(replaced ? "Leutnant" : "Kadett"));
                // Both rank_up payloads carry "from": 2, so one fixed number serves for both rows.
                QCOMPARE(signal_args[0][1].toInt(), 2);
                QCOMPARE(s.rank.value("title").toString(), QString(replaced ? "Leutnant" : "Kadett"));
            }
            // The story payload is passed on unchanged, whether or not the toast was suppressed.
            if (c.signal == STORY) QCOMPARE(signal_args[0][0].toJsonObject(), json(c.payload));
            // The handlers hold references to lists that end with this iteration, while the sender
            // and the test object live on. Left connected, they would write into destroyed lists
            // at the next event.
            for (const auto& connection : connections)
                disconnect(connection);
        }
    }

    void the_launch_sound_follows_after_0_45_s() {
        ScriptedServer server(
            [](const QString&, const QString&, const QJsonValue&) { return RequestResult::failure("x"); });
        // A spy records only from its construction on, so it has to exist before the event is
        // sent.
        QSignalSpy sounds(&state(), &GameState::sfx_requested);
        emit Api::instance().event_received("fleet_launched", {});
        // At 60 steps per second, 26 steps are about 0.433 s, just short of the delay, and the
        // 27th reaches 0.45 s. The two checks thus pin the sound to a single step.
        loop().step(26);
        QCOMPARE(sounds.count(), 0);
        loop().step(1);
        QCOMPARE(sounds.count(), 1);
        QCOMPARE(sounds[0][0].toString(), QString("fleet_launch"));
        // Another 60 steps show that the delayed sound plays once and does not repeat.
        loop().step(60);
        QCOMPARE(sounds.count(), 1);
    }

    void the_grant_window_lasts_five_seconds() {
        ScriptedServer server(
            [](const QString&, const QString&, const QJsonValue&) { return RequestResult::failure("x"); });
        // Starts from a closed window, so the five seconds are counted from the call below.
        Api::instance().logout();
        state().expect_inventory_grant();
        // Five seconds are 300 steps at 60 per second. The window is checked after 299 and after
        // 301, which leaves the exact boundary step open.
        loop().step(299);
        QVERIFY(state().grant_window_open());
        loop().step(2);
        QVERIFY(!state().grant_window_open());
        // Beyond the flag itself, a message event must be heard again. With the window open the
        // same event makes no sound, as the table shows.
        QSignalSpy sounds(&state(), &GameState::sfx_requested);
        emit Api::instance().event_received("message", {});
        QCOMPARE(sounds.count(), 1);
    }

    void several_events_in_one_frame_share_one_overview_request() {
        ScriptedServer server(
            [](const QString&, const QString&, const QJsonValue&) { return RequestResult::failure("x"); });
        Api::instance().logout();
        // Each of these types asks for a refresh on its own. The first one starts the request, and
        // the other two arrive while it is still running.
        for (const char* type : {"trade", "fleet_arrived", "queue_updated"})
            emit Api::instance().event_received(type, {});
        QCOMPARE(server.count("GET /api/overview"), 1);
        // ... and the refresh asked for meanwhile runs once when that one ends.
        QVERIFY(loop().step_until([&] { return server.count("GET /api/overview") == 2; }, 60));
        // Waits on to show that the second request is the last: three events cost two requests,
        // not three.
        loop().step(60);
        QCOMPARE(server.count("GET /api/overview"), 2);
    }
};

ORBANEL_TEST_MAIN(TestGameStateEvents)
#include "test_game_state_events.moc"
