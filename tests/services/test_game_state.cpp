// The client state: live stocks, queries, and the rules of the refresh.
#include "api.h"
#include "frame_loop.h"
#include "game_state.h"
#include "service_test_support.h"
#include "test_support.h"
#include "ui_colors.h"

#include <limits>

#include <QSignalSpy>

namespace {
FrameLoop& loop() {
    return FrameLoop::instance();
}
GameState& state() {
    return GameState::instance();
}

// Stocks start at 500, 400 and 100, far below the caps of 10000, and the metal rate is 0. The
// frames stepped while replies are under way therefore add nothing, and the tests can compare
// live_metal with exactly 500.0 after a refresh.
QJsonObject planet_record(int id, const QString& name, int metal_mine = 0) {
    return {{"id", id},
            {"name", name},
            {"resources", QJsonObject{{"metal", 500}, {"crystal", 400}, {"deuterium", 100}}},
            {"storage", QJsonObject{{"metal", 10000}, {"crystal", 10000}, {"deuterium", 10000}}},
            {"production", QJsonObject{{"metal_per_hour", 0}}},
            {"buildings", QJsonObject{{"metal_mine", metal_mine}}}};
}

int jint_of(const QJsonObject& planet) {
    return planet.value("id").toInt();
}

// Wraps one planet record in the reply shape of /api/overview. Research level 2, unread 3 and
// inventory 1 differ from the empty state, so a refresh test that reads them back sees that they
// came from the reply. Queue and fleets are empty here; a test that needs entries sets them
// itself.
QJsonObject overview_of(const QJsonObject& planet) {
    return {{"planet", planet},
            {"planets", QJsonArray{QJsonObject{{"id", jint_of(planet)}, {"name", planet.value("name")}}}},
            {"queue", QJsonArray{}},
            {"account", QJsonObject{{"shield_until", "2030-01-01T00:00:00Z"}}},
            {"fleets", QJsonArray{}},
            {"incoming", QJsonArray{}},
            {"research", QJsonObject{{"energy_tech", 2}}},
            {"unread", 3},
            {"inventory", 1}};
}

// The planet id a request path asks for, 0 without one.
int asked_planet(const QString& path) {
    // The marker "planet_id=" is 10 characters long, so mid(at + 10) is the rest of the path:
    // "/api/overview?planet_id=2" leaves "2". The id has to be the last parameter, since toInt()
    // returns 0 for text that goes on after the digits.
    const qsizetype at = path.indexOf("planet_id=");
    return at < 0 ? 0 : path.mid(at + 10).toInt();
}

// A server of several planets: the overview of the planet asked for (the first without one), and a
// me reply naming the current rank.
struct Universe {
    QHash<int, QJsonObject> planets;
    QString rank_title = "Kadett";
    // The switches are read on each request, so a test can flip them between two replies. A
    // failure switch is checked before its not_json partner and wins when both are set.
    bool overview_fails = false;
    bool overview_not_json = false;
    bool me_fails = false;
    // The envelope's result of a 200 reply whose body is no JSON (an HTML page of a proxy).
    bool me_not_json = false;

    // Verb and body are ignored. The overview path is matched by its start because it may carry a
    // planet id, the me path as a whole. Any other path gets a failure.
    RequestResult answer(const QString&, const QString& path, const QJsonValue&) const {
        if (path.startsWith("/api/overview")) {
            if (overview_fails) return RequestResult::failure("Keine Verbindung zum Server");
            // Succeeds as a request but carries null instead of an object, so the client sees a
            // good reply with nothing to take from it. That is a different case from the failure
            // above, which has an error text to show.
            if (overview_not_json) return RequestResult::success(QJsonValue::Null);
            const int id = asked_planet(path);
            // Without an id the first key is taken, so planets must hold at least one record by
            // the time an overview succeeds. QHash keeps no order: a test with several planets has
            // to have its id in the path to know which one it gets. An unknown id yields an
            // overview with an empty planet.
            return RequestResult::success(overview_of(planets.value(id ? id : planets.keys().first())));
        }
        if (path == "/api/me") {
            if (me_fails) return RequestResult::failure("Fehler 500", 500);
            if (me_not_json) return RequestResult::success(QJsonValue::Null);
            return RequestResult::success(
                QJsonObject{{"limits", QJsonObject{{"queue_slots", 3}}},
                            {"rank", QJsonObject{{"rank", 2}, {"title", rank_title}}},
                            {"arrivals", QJsonArray{QJsonObject{{"planet_id", 1}}}}});
        }
        return RequestResult::failure("Probe ohne Server");
    }
};

// The returned function holds a reference, not a copy: changes a test makes to its Universe later
// reach the following requests. The Universe must outlive the server using it, which is why the
// tests declare it first.
ScriptedServer::Answer answers(const Universe& universe) {
    return [&universe](const QString& m, const QString& p, const QJsonValue& b) {
        return universe.answer(m, p, b);
    };
}
} // namespace

// The tests share the Api and GameState singletons and drive time by stepping the frame loop by
// hand, at 60 frames to the second: 900 frames are the 15 s refresh cycle. A typical test scripts
// a Universe, starts a refresh as a task, steps until its flag is set and then compares state,
// request list and signal counts. The frame limits passed to step_until are upper bounds for
// waiting, not expected durations.
class TestGameState : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        Api::create();
        GameState::create();
    }

    // Qt Test calls this before each test function. Logging out empties the GameState and ends its
    // refresh cycle, so planet, limits or queue left by one test do not leak into the next,
    // whatever the order.
    void init() { Api::instance().logout(); }

    void stocks_tick_up_to_the_cap() {
        Universe quiet;
        quiet.overview_fails = true; // the periodic refresh fails and keeps the state
        ScriptedServer server(answers(quiet));
        state().planet = QJsonObject{
            {"id", 1},
            {"production",
             QJsonObject{{"metal_per_hour", 3600}, {"crystal_per_hour", 3600}, {"deuterium_per_hour", -360}}},
            {"storage", QJsonObject{{"metal", 1000}, {"crystal", 1000}}}};
        state().live_metal = 900;
        state().live_crystal = 1200; // above the cap: stays
        state().live_deuterium = 50; // no cap: does not tick
        // 3600 frames are 60 s, and 3600 per hour is 1 per second: metal goes from 900 to 960.
        loop().step(3600);
        // The stock is a sum of many small fractions, so it is compared as rounded thousandths
        // instead of exactly.
        QCOMPARE(qRound(state().live_metal * 1000), 960000);
        QCOMPARE(state().live_crystal, 1200.0);
        QCOMPARE(state().live_deuterium, 50.0);
        // Another 120 s would bring metal to 1080; it stops at the cap of 1000. The cap is hit
        // exactly, so no rounding is needed in the comparison.
        loop().step(7200);
        QCOMPARE(state().live_metal, 1000.0);
        loop().step(60);
        QCOMPARE(state().live_metal, 1000.0);

        // A negative rate lowers the stock with no floor until the next refresh.
        state().planet["storage"] = QJsonObject{{"deuterium", 1000}};
        // With a storage entry the deuterium now ticks: -360 per hour is -0.1 per second, so 60
        // frames take 1 down to about 0.9.
        state().live_deuterium = 1;
        loop().step(60);
        QVERIFY(state().live_deuterium < 1);
        // Starting from exactly 0 shows that an empty stock is no stopping point either: 10 s
        // later it is at about -1.
        state().live_deuterium = 0;
        loop().step(600);
        QVERIFY(state().live_deuterium < 0);
    }

    void queries() {
        // The key metal_mine stands in both buildings and defenses, to show which name wins, and
        // research_lab has no name, to show the fallback to the key.
        Api::instance().gamedata = QJsonObject{
            {"buildings", QJsonArray{QJsonObject{{"key", "metal_mine"}, {"name", "Metallmine"}},
                                     QJsonObject{{"key", "research_lab"}}}},
            {"researches", QJsonArray{QJsonObject{{"key", "energy_tech"}, {"name", "Energietechnik"}}}},
            {"ships", QJsonArray{QJsonObject{{"key", "light_fighter"}, {"name", "Leichter Jäger"}}}},
            {"defenses", QJsonArray{QJsonObject{{"key", "metal_mine"}, {"name", "Doppelt"}}}}};
        state().planet = QJsonObject{
            {"id", 1},
            {"buildings", QJsonObject{{"metal_mine", 4}, {"shipyard", 2}}},
            {"ships", QJsonObject{{"light_fighter", 12}}},
            {"defenses", QJsonObject{{"rocket_launcher", 3}}},
            {"strands", QJsonObject{{"metal_mine", QJsonArray{4, 2}}, {"solar_plant", QJsonArray{}}}},
            {"strand_slots", 3}};
        state().research = QJsonObject{{"energy_tech", 2}};
        GameState& s = state();

        // display_name searches across the categories, and the building's name comes before the
        // "Doppelt" of the defenses. A key without a name or without any entry comes back
        // unchanged, so a caller always has something to show.
        QCOMPARE(s.display_name("metal_mine"), QString("Metallmine"));
        QCOMPARE(s.display_name("research_lab"), QString("research_lab"));
        QCOMPARE(s.display_name("light_fighter"), QString("Leichter Jäger"));
        QCOMPARE(s.display_name("unknown"), QString("unknown"));
        QCOMPARE(s.definition("ships", "light_fighter").value("name").toString(), QString("Leichter Jäger"));
        // Unlike display_name, definition looks in the named category alone: metal_mine exists,
        // but not among the ships.
        QVERIFY(s.definition("ships", "metal_mine").isEmpty());
        QCOMPARE(s.building_level("metal_mine"), 4);
        QCOMPARE(s.building_level("nanite_factory"), 0);
        QCOMPARE(s.research_level("energy_tech"), 2);
        QCOMPARE(s.ship_count("light_fighter"), 12);
        QCOMPARE(s.defense_count("rocket_launcher"), 3);

        const QJsonObject base{{"metal", 60}, {"crystal", 15}, {"energy", 10}};
        // The price is the base times factor^(level - 1), rounded down: for level 3 the factor is
        // 1.5 * 1.5 = 2.25, so 60 becomes 135 and 15 becomes 33 from 33.75. Energy is left out of
        // the result, and a missing deuterium price is filled in as 0.
        QCOMPARE(GameState::level_cost(base, 1.5, 3),
                 (QJsonObject{{"metal", 135}, {"crystal", 33}, {"deuterium", 0}}));
        QCOMPARE(GameState::level_cost(base, 1.5, 0),
                 (QJsonObject{{"metal", 60}, {"crystal", 15}, {"deuterium", 0}}));
        QCOMPARE(GameState::level_cost(base, 1.5, 1), GameState::level_cost(base, 1.5, 0));
        // Levels below 1 cost the same as level 1. The smallest int is the edge case, because
        // subtracting 1 from it would overflow.
        QCOMPARE(GameState::level_cost(base, 1.5, std::numeric_limits<int>::min()),
                 GameState::level_cost(base, 1.5, 0));

        // The stocks equal the level 3 price exactly, so this checks that a stock just large
        // enough suffices. One deuterium against a stock of 0 does not, and energy is no stock, so
        // a price in it is ignored.
        s.live_metal = 135;
        s.live_crystal = 33;
        s.live_deuterium = 0;
        QVERIFY(s.can_afford(GameState::level_cost(base, 1.5, 3)));
        QVERIFY(!s.can_afford(QJsonObject{{"deuterium", 1}}));
        QVERIFY(s.can_afford(QJsonObject{{"energy", 1000}}));

        const QJsonArray requirements{QJsonObject{{"key", "energy_tech"}, {"level", 3}},
                                      QJsonObject{{"key", "metal_mine"}, {"level", 4}}, "junk",
                                      QJsonObject{{"key", "shipyard"}, {"level", 5}}};
        // Research is held at 2 of 3 and the shipyard at 2 of 5, so both are listed in the order
        // given. The metal mine at 4 of 4 is met, and the string entry is skipped. The shipyard
        // has no catalogue entry and appears under its key.
        QCOMPARE(s.missing_requirements(requirements),
                 (QStringList{"Energietechnik Stufe 3", "shipyard Stufe 5"}));
        // An object in place of the array counts as no requirements.
        QVERIFY(s.missing_requirements(QJsonObject{{"key", "x"}}).isEmpty());
        // A level beyond an int is missing, not wrapped below the level built.
        QCOMPARE(s.missing_requirements(QJsonArray{QJsonObject{{"key", "shipyard"}, {"level", 3e9}}}),
                 QStringList{"shipyard Stufe 3000000000"});

        s.queue = QJsonArray{QJsonObject{{"id", 1}, {"kind", "building"}}, "junk",
                             QJsonObject{{"id", 2}, {"kind", "research"}},
                             QJsonObject{{"id", 3}, {"kind", "building"}}};
        const QList<QJsonObject> building = s.active_queue("building");
        QCOMPARE(building.size(), 2);
        // The research entry and the string are filtered out and the order of the rest is kept, so
        // the second building is id 3.
        QCOMPARE(building[1].value("id").toInt(), 3);

        // A building with a strand list reports that list. One without a list counts as a single
        // strand at its building level, here 2 for the shipyard, while an empty list means no
        // strand at all.
        QCOMPARE(s.strand_levels("metal_mine"), (QList<int>{4, 2}));
        QCOMPARE(s.strand_levels("shipyard"), QList<int>{2});
        QCOMPARE(s.strand_levels("solar_plant"), QList<int>{});
        QCOMPARE(s.strand_slots(), 3);
        QVERIFY(s.multi_strand("metal_mine"));
        QVERIFY(!s.multi_strand("shipyard"));
        // With a single slot a building is not multi-strand, even though metal_mine still lists
        // two levels. A planet that names no slot count has one.
        s.planet["strand_slots"] = 1;
        QVERIFY(!s.multi_strand("metal_mine"));
        s.planet.remove("strand_slots");
        QCOMPARE(s.strand_slots(), 1);

        // The slot count never drops below 1: neither missing limits nor an explicit 0 may leave
        // the player without a queue.
        QCOMPARE(s.queue_slots(), 1);
        s.limits = QJsonObject{{"queue_slots", 0}};
        QCOMPARE(s.queue_slots(), 1);
        s.limits = QJsonObject{{"queue_slots", 4}};
        QCOMPARE(s.queue_slots(), 4);
        s.features = QJsonObject{{"fast_build", true}, {"fast_ships", false}};
        // An enabled feature halves the factor; a disabled and an absent one both leave it at 1.0.
        QCOMPARE(s.speed_factor("fast_build"), 0.5);
        QCOMPARE(s.speed_factor("fast_ships"), 1.0);
        QCOMPARE(s.speed_factor("fast_research"), 1.0);
        s.planet = {};
    }

    void a_refresh_takes_the_overview_and_the_me_reply() {
        Universe universe;
        universe.planets = {{1, planet_record(1, "Tarn", 3)}};
        ScriptedServer server(answers(universe));
        QSignalSpy updated(&state(), &GameState::state_updated);
        auto done = start_void_task(state().refresh());
        QVERIFY(loop().step_until([&] { return *done; }, 600));
        // One refresh makes two requests, the overview and then the me reply, but signals once.
        // The first overview names no planet because none is held yet.
        QCOMPARE(updated.count(), 1);
        QCOMPARE(server.requests, (QStringList{"GET /api/overview", "GET /api/me"}));
        QCOMPARE(state().planet_id(), 1);
        QCOMPARE(state().building_level("metal_mine"), 3);
        QCOMPARE(state().planets.size(), 1);
        QCOMPARE(state().research_level("energy_tech"), 2);
        QCOMPARE(state().unread, 3);
        QCOMPARE(state().inventory_count, 1);
        QCOMPARE(state().live_metal, 500.0);
        QCOMPARE(state().queue_slots(), 3);
        QCOMPARE(state().rank.value("title").toString(), QString("Kadett"));
        QCOMPARE(state().arrivals.size(), 1);

        // The next one runs 15 s after the last success, for the planet now held.
        const qint64 finished = loop().frame_number();
        QVERIFY(loop().step_until([&] { return server.requests.size() > 2; }, 1200));
        QCOMPARE(loop().frame_number() - finished, 900);
        QCOMPARE(server.requests[2], QString("GET /api/overview?planet_id=1"));
    }

    void a_me_reply_without_rank_keeps_the_rank() {
        state().rank = QJsonObject{{"rank", 4}};
        state().arrivals = QJsonArray{1};
        // The two members differ when the reply leaves them out: rank keeps its old value,
        // arrivals are emptied.
        state().apply_me(QJsonObject{{"limits", QJsonObject{}}});
        QCOMPARE(state().rank, (QJsonObject{{"rank", 4}}));
        QVERIFY(state().arrivals.isEmpty());
    }

    void a_failed_refresh_keeps_the_state_and_retries_every_15_s() {
        Universe universe;
        universe.planets = {{1, planet_record(1, "Tarn", 3)}};
        ScriptedServer server(answers(universe));
        auto first = start_void_task(state().refresh());
        QVERIFY(loop().step_until([&] { return *first; }, 600));

        universe.overview_fails = true;
        QSignalSpy updated(&state(), &GameState::state_updated);
        QSignalSpy notices(&state(), &GameState::notice);
        // 46 s cover the retries at 15, 30 and 45 s and leave one more second for the last reply
        // to arrive, so that its notice is counted too.
        loop().step(60 * 46);
        // The periodic requests carry the planet id, yet they count here: the count takes in paths
        // that go on after the given text.
        QCOMPARE(server.count("GET /api/overview"), 4); // the first and three periodic ones
        QCOMPARE(notices.count(), 3);
        QCOMPARE(notices[0][0].toString(), QString("Keine Verbindung zum Server"));
        QCOMPARE(notices[0][1].value<QColor>(), UiColors::DANGER);
        QCOMPARE(updated.count(), 0);
        QCOMPARE(state().building_level("metal_mine"), 3);

        // A failed me reply keeps the me members, and the state still counts as updated.
        universe.overview_fails = false;
        universe.me_fails = true;
        universe.rank_title = "Admiral";
        auto done = start_void_task(state().refresh());
        QVERIFY(loop().step_until([&] { return *done; }, 600));
        QCOMPARE(updated.count(), 1);
        QCOMPARE(state().rank.value("title").toString(), QString("Kadett"));

        // So does a me reply with nothing to take from it.
        universe.me_fails = false;
        universe.me_not_json = true;
        auto again = start_void_task(state().refresh());
        QVERIFY(loop().step_until([&] { return *again; }, 600));
        QCOMPARE(updated.count(), 2);
        QCOMPARE(state().queue_slots(), 3);
        // Arrivals survive a null reply, whereas an object that lacks them clears them, as the
        // apply_me test shows.
        QCOMPARE(state().arrivals.size(), 1);
    }

    void a_failed_first_refresh_is_tried_again_every_15_s() {
        Universe universe;
        universe.planets = {{1, planet_record(1, "Tarn", 3)}};
        universe.overview_fails = true;
        ScriptedServer server(answers(universe));
        loop().step(60 * 20);
        // The cycle starts with the first refresh and not with the client: 20 s, longer than one
        // cycle, pass without a request.
        QCOMPARE(server.requests.size(), 0); // no refresh asked for yet: nothing runs

        QSignalSpy notices(&state(), &GameState::notice);
        auto done = start_void_task(state().refresh());
        QVERIFY(loop().step_until([&] { return *done; }, 600));
        QCOMPARE(notices.count(), 1);
        QVERIFY(state().planet.isEmpty());
        const qint64 failed = loop().frame_number();
        QVERIFY(loop().step_until([&] { return server.requests.size() == 2; }, 1200));
        QCOMPARE(loop().frame_number() - failed, 900);
        QCOMPARE(server.requests[1], QString("GET /api/overview"));
        const qint64 second_asked = loop().frame_number();
        // Waits until the second failure has landed before the server is switched back, so the
        // recovery belongs to the third request.
        QVERIFY(loop().step_until([&] { return notices.count() == 2; }, 600));

        // The second try failed as well; the third, one cycle after it, finds the server back.
        universe.overview_fails = false;
        QSignalSpy updated(&state(), &GameState::state_updated);
        QVERIFY(loop().step_until([&] { return server.requests.size() == 3; }, 1200));
        // Measured from request to request: the time the second reply took does not push the third
        // try back.
        QCOMPARE(loop().frame_number() - second_asked, 900);
        QVERIFY(loop().step_until([&] { return updated.count() == 1; }, 600));
        QCOMPARE(state().planet_id(), 1);
        QCOMPARE(state().building_level("metal_mine"), 3);
        QCOMPARE(state().live_metal, 500.0);
        QCOMPARE(notices.count(), 2);
    }

    void a_first_overview_with_nothing_to_take_is_tried_again_every_15_s() {
        // As after a failure, but without a toast: the reply said nothing that could be shown.
        Universe universe;
        universe.planets = {{1, planet_record(1, "Tarn", 3)}};
        universe.overview_not_json = true;
        ScriptedServer server(answers(universe));
        QSignalSpy notices(&state(), &GameState::notice);
        auto done = start_void_task(state().refresh());
        QVERIFY(loop().step_until([&] { return *done; }, 600));
        QVERIFY(state().planet.isEmpty());
        const qint64 answered = loop().frame_number();
        QVERIFY(loop().step_until([&] { return server.requests.size() == 2; }, 1200));
        QCOMPARE(loop().frame_number() - answered, 900);

        universe.overview_not_json = false;
        QVERIFY(loop().step_until([&] { return server.requests.size() == 3; }, 1200));
        QVERIFY(loop().step_until([&] { return state().planet_id() == 1; }, 600));
        QCOMPARE(state().building_level("metal_mine"), 3);
        QCOMPARE(notices.count(), 0);
    }

    void an_overview_without_planet_starts_no_cycle() {
        Universe universe;
        // Answers the overview itself, since this Universe has no planet to give. An object with
        // an empty planet is a valid answer, unlike the null reply above, so it is not retried: 40
        // s would have room for two more requests.
        ScriptedServer server([&](const QString&, const QString& path, const QJsonValue& body) {
            if (path.startsWith("/api/overview"))
                return RequestResult::success(QJsonObject{{"planet", QJsonObject{}}});
            return universe.answer("GET", path, body);
        });
        auto done = start_void_task(state().refresh());
        QVERIFY(loop().step_until([&] { return *done; }, 600));
        loop().step(60 * 40);
        QCOMPARE(server.count("GET /api/overview"), 1);
        QVERIFY(state().planet.isEmpty());
    }

    void refreshes_asked_for_meanwhile_run_once_more_afterwards() {
        Universe universe;
        universe.planets = {{1, planet_record(1, "Tarn", 0)}};
        ScriptedServer server(answers(universe));
        state().planet = QJsonObject{{"id", 1}};
        state().planet["name"] = "placeholder";
        QSignalSpy updated(&state(), &GameState::state_updated);

        auto first = start_void_task(state().refresh());
        // Asked for in the same frame: they return at once and send nothing now.
        auto second = start_void_task(state().refresh());
        // The flag is already set without a single frame stepped: a refresh called while another
        // one is under way leaves a mark and returns.
        QVERIFY(*second);
        // A command finishes on the server while the first overview is under way; its follow-up
        // refresh must not be lost behind the older reply.
        universe.planets[1] = planet_record(1, "Tarn", 1);
        for (int i = 0; i < 3; ++i)
            QVERIFY(*start_void_task(state().refresh()));
        QCOMPARE(server.count("GET /api/overview"), 1);

        // The first task ends after the follow-up run as well, so both overviews are counted as
        // soon as its flag is set. The four calls made meanwhile share that one extra run, which
        // brings level 1 in place of 0.
        QVERIFY(loop().step_until([&] { return *first; }, 1200));
        QCOMPARE(server.count("GET /api/overview"), 2);
        QCOMPARE(server.requests, (QStringList{"GET /api/overview?planet_id=1", "GET /api/me",
                                               "GET /api/overview?planet_id=1", "GET /api/me"}));
        QCOMPARE(updated.count(), 2);
        QCOMPARE(state().building_level("metal_mine"), 1);
    }

    void a_planet_switch_during_a_refresh_is_not_overwritten() {
        Universe universe;
        universe.planets = {{1, planet_record(1, "Tarn")}, {2, planet_record(2, "Vell")}};
        ScriptedServer server(answers(universe));
        state().planet = QJsonObject{{"id", 1}};
        QSignalSpy updated(&state(), &GameState::state_updated);
        auto running = start_void_task(state().refresh());
        auto switched = start_void_task(state().switch_planet(2));
        QVERIFY(*switched); // returned at once: a refresh was under way
        QCOMPARE(state().planet, (QJsonObject{{"id", 2}}));

        // Stops once the second request is out, before its reply is applied, to look at the state
        // in between.
        QVERIFY(loop().step_until([&] { return server.requests.size() >= 2; }, 600));
        // The reply for planet 1 was dropped: the placeholder of planet 2 stands.
        QCOMPARE(state().planet, (QJsonObject{{"id", 2}}));
        QVERIFY(loop().step_until([&] { return *running; }, 600));
        // No me request follows the dropped overview; the running refresh goes straight on to
        // planet 2 and signals once, for the data it kept.
        QCOMPARE(server.requests, (QStringList{"GET /api/overview?planet_id=1",
                                               "GET /api/overview?planet_id=2", "GET /api/me"}));
        QCOMPARE(state().planet.value("name").toString(), QString("Vell"));
        QCOMPARE(updated.count(), 1);
    }

    void an_older_me_reply_never_overwrites_a_newer_one() {
        Universe universe;
        universe.planets = {{1, planet_record(1, "Tarn")}};
        ScriptedServer server(answers(universe));
        int me_asked = 0;
        server.delay_for = [&](const QString& path) {
            // The counter moves for me requests alone, because && skips it for other paths. The
            // first me reply takes 1.0; the second refresh needs 0.1 for its overview and 0.1 for
            // its me reply, so the older answer can arrive after the newer one.
            return path == "/api/me" && ++me_asked == 1 ? 1.0 : 0.1;
        };

        universe.rank_title = "alt";
        auto older = start_void_task(state().refresh());
        QVERIFY(loop().step_until([&] { return server.count("GET /api/me") == 1; }, 600));
        universe.rank_title = "neu"; // the second refresh starts while the first waits for /api/me
        auto newer = start_void_task(state().refresh());
        QVERIFY(loop().step_until([&] { return *older && *newer; }, 1200));
        QCOMPARE(state().rank.value("title").toString(), QString("neu"));
    }

    void apply_planet() {
        QSignalSpy updated(&state(), &GameState::state_updated);
        // A record without an id is ignored as a whole, with no signal.
        state().apply_planet(QJsonObject{{"name", "ohne id"}});
        QVERIFY(state().planet.isEmpty());
        QCOMPARE(updated.count(), 0);
        // A stock unlike the record's 500 shows that apply_planet resets the live stocks too.
        state().live_metal = 1;
        state().apply_planet(planet_record(5, "Orr"));
        QCOMPARE(state().planet_id(), 5);
        QCOMPARE(state().live_metal, 500.0);
        QCOMPARE(updated.count(), 1);
    }

    void logout_clears_the_state_and_drops_replies_under_way() {
        Universe universe;
        universe.planets = {{1, planet_record(1, "Tarn", 3)}};
        ScriptedServer server(answers(universe));
        auto done = start_void_task(state().refresh());
        QVERIFY(loop().step_until([&] { return *done; }, 600));
        // The scripted overview leaves these two empty, so they are filled by hand; otherwise the
        // checks after the logout would hold without anything being cleared.
        state().fleets = QJsonArray{QJsonObject{{"id", 9}}};
        state().queue = QJsonArray{QJsonObject{{"id", 8}}};
        QVERIFY(!state().account.isEmpty());

        // A refresh is under way when the player logs out.
        QSignalSpy updated(&state(), &GameState::state_updated);
        auto stale = start_void_task(state().refresh());
        Api::instance().logout();
        // Waiting for in_flight to reach 0 makes sure the late reply has really arrived and been
        // dropped. The 20 s after it exceed one cycle, so a refresh cycle surviving the logout
        // would show up as an update.
        QVERIFY(loop().step_until([&] { return *stale && server.in_flight == 0; }, 600));
        loop().step(60 * 20);
        QCOMPARE(updated.count(), 0);
        const GameState& s = state();
        QVERIFY(s.planet.isEmpty() && s.planets.isEmpty() && s.queue.isEmpty() && s.account.isEmpty());
        QVERIFY(s.fleets.isEmpty() && s.incoming.isEmpty() && s.research.isEmpty());
        QVERIFY(s.limits.isEmpty() && s.features.isEmpty() && s.rank.isEmpty() && s.arrivals.isEmpty());
        QCOMPARE(s.unread, 0);
        QCOMPARE(s.live_metal, 0.0);

        // Logged out while the me reply was under way: it is dropped as well.
        auto again = start_void_task(state().refresh());
        // The second me request belongs to this refresh, because the stale one was dropped at its
        // overview and asked for no me reply. The overview has been taken by now, but
        // state_updated waits for the me reply, so the count stays 0.
        QVERIFY(loop().step_until([&] { return server.count("GET /api/me") == 2; }, 600));
        Api::instance().logout();
        QVERIFY(loop().step_until([&] { return *again; }, 600));
        QCOMPARE(updated.count(), 0);
        QVERIFY(state().planet.isEmpty() && state().rank.isEmpty() && state().limits.isEmpty());

        // The next sign-in's first refresh asks for no planet of the previous player.
        server.requests.clear();
        auto next = start_void_task(state().refresh());
        QVERIFY(loop().step_until([&] { return *next; }, 600));
        // A planet id left over from the previous player would show up in this path.
        QCOMPARE(server.requests.value(0), QString("GET /api/overview"));
    }
};

ORBANEL_TEST_MAIN(TestGameState)
#include "test_game_state.moc"
