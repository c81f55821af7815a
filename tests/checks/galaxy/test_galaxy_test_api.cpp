// The canned galaxy server and the galaxy check scene's options and timetable: the routing table
// on the demo universe, no answer before the delay, the cache of the first request; each timed
// step once, and nothing that taps or ends without a shot.
#include "galaxy_demo.h"
#include "galaxy_test_api.h"
#include "galaxy_test_rules.h"

#include "api.h"
#include "frame_loop.h"
#include "game_state.h"
#include "test_support.h"

#include <QtTest>

using galaxy_test::Step;

// Api and GameState are shared by the slots, and Qt Test runs the slots in the order they are
// declared, so state left in either object is still there for the next one.
class TestGalaxyTestApi : public QObject {
    Q_OBJECT
private slots:
    // Runs once, ahead of the other slots, which reach both objects through instance().
    void initTestCase() {
        Api::create();
        GameState::create();
    }

    void routing_table() {
        GalaxyTestApi server;
        // A new server holds nothing; the first answer fills its cache, as the second cached()
        // check shows.
        QVERIFY(!server.cached());
        const RequestResult map = server.answer("GET", "/api/galaxy/map?galaxy=1");
        QVERIFY(server.cached());
        QVERIFY(map.ok);
        QCOMPARE(map.status, 200);
        QCOMPARE(map.error, QString());
        QCOMPARE(map.data["systems"].toArray(), GalaxyDemo::systems());

        const RequestResult scan = server.answer("GET", "/api/galaxy/scan?galaxy=1");
        QCOMPARE(scan.data["revealed"].toArray(), GalaxyDemo::revealed());
        QCOMPARE(scan.data["radius"].toInt(), 9);
        QCOMPARE(scan.data["total"].toInt(), 10000);
        QCOMPARE(scan.data["espionage"].toInt(), 6);

        const RequestResult colony = server.answer("GET", "/api/galaxy?galaxy=1&system=5144");
        QVERIFY(colony.ok);
        QCOMPARE(colony.data["positions"].toInt(), 8);
        // System 5144 has 8 positions but 1 + 2 = 3 planets, so the empty slots have to be left
        // out of the count.
        int own = 0, foreign = 0;
        for (const QJsonValue& v : colony.data["slots"].toArray()) {
            const QJsonObject slot = v.toObject();
            // toInt() gives 0 for a missing or null planet_id, so an empty position counts for
            // neither side.
            if (slot["planet_id"].toInt() <= 0) continue;
            (slot["is_self"].toBool() ? own : foreign)++;
        }
        QCOMPARE(own, 1);
        QCOMPARE(foreign, 2);
        const RequestResult home = server.answer("GET", "/api/galaxy?galaxy=1&system=5638");
        QCOMPARE(home.data["slots"].toArray().size(), 12);

        // Has to be set before the overview is requested, which is then expected to name system
        // 5638.
        GameState::instance().planet = QJsonObject{{"id", 1}, {"system", 5638}};
        const RequestResult overview = server.answer("GET", "/api/overview");
        QCOMPARE(overview.data["planet"].toObject()["system"].toInt(), 5638);
        QCOMPARE(overview.data["fleets"].toArray().size(), GalaxyDemo::fleets().size());
        QCOMPARE(overview.data["unread"].toInt(), 0);
        QVERIFY(overview.data["incoming"].toArray().isEmpty());

        // "/api/galaxyx" begins like the real route "/api/galaxy", so a match on the prefix alone
        // would wrongly answer it. An unknown path gives status 0 and null data, not an HTTP
        // error.
        for (const QString& path :
             {QString("/api/gamedata"), QString("/api/galaxyx"), QString("/api/messages")}) {
            const RequestResult other = server.answer("GET", path);
            QVERIFY(!other.ok);
            QCOMPARE(other.status, 0);
            QVERIFY(other.data.isNull());
            QCOMPARE(other.error, QString("Probe ohne Server"));
        }
    }

    void answers_after_the_delay() {
        auto server = GalaxyTestApi::install(0.25);
        std::optional<RequestResult> got;
        // The lambda captures nothing and takes the target as a parameter: parameters are copied
        // into the coroutine frame, while captures would die with the temporary lambda at the end
        // of this statement, before the answer arrives.
        [](std::optional<RequestResult>* out) -> QCoro::Task<> {
            *out = co_await Api::instance().request_async("GET", "/api/galaxy/map?galaxy=1");
        }(&got);
        FrameLoop::instance().step(14); // 0.233 s
        QVERIFY(!got);
        QVERIFY(step_until_done([&] { return got.has_value(); }, 2000));
        QVERIFY(got->ok);
        // Frame 15 is the first to reach the delay: 15 / 60 = 0.25 s.
        QVERIFY(FrameLoop::instance().frame_number() >= 15);
        // Api outlives this slot, so the substitute is taken out again.
        Api::instance().set_substitute({});
    }

    void options() {
        const auto o = galaxy_test::read_options(
            {"--shot=/tmp/a.png", "--tap=12,30.5", "--open=5144", "--select=4", "--dist=25", "--center=7",
             "--wait=3", "--back", "--gesture", "--view=bridge", "--fenster=390x844"});
        QCOMPARE(o.shot, QString("/tmp/a.png"));
        // tap and dist are optionals, which keeps "not given" apart from a value of 0.
        QCOMPARE(*o.tap, QPointF(12, 30.5));
        QCOMPARE(o.open, 5144);
        QCOMPARE(o.select, 4);
        QCOMPARE(*o.dist, 25.0);
        QCOMPARE(o.center, 7);
        QCOMPARE(o.wait, 3.0);
        QVERIFY(o.back && o.gesture && o.bare_bridge && !o.next);
        QCOMPARE(o.window, QSize(390, 844));
        // Values that do not fit are dropped one by one: a tap with one coordinate, a view other
        // than bridge, a window of 10x10. An unreadable wait leaves the default of 4.5.
        const auto d = galaxy_test::read_options({"--tap=12", "--view=map", "--fenster=10x10", "--wait=x"});
        QVERIFY(!d.tap && !d.bare_bridge && !d.dist && !d.window.isValid());
        QCOMPARE(d.wait, 4.5);
    }

    void timed_steps_run_once() {
        galaxy_test::Options o;
        o.shot = "/tmp/a.png";
        o.tap = QPointF(1, 1);
        o.wait = 4.5;
        galaxy_test::Timetable table(o);
        std::vector<Step> seen;
        // Polls in frames of 1/60 s to just under 6 s, well past the wait of 4.5 s; a step handed
        // out twice would appear twice in seen.
        for (double t = 0; t < 6; t += 1.0 / 60)
            for (Step s : table.due(t))
                seen.push_back(s);
        QCOMPARE(seen, (std::vector<Step>{Step::Camera, Step::Open, Step::Tap, Step::Select, Step::Back,
                                          Step::Next, Step::Shot}));
        // One late frame runs everything due, each once.
        galaxy_test::Timetable late(o);
        QCOMPARE(late.due(10).size(), size_t(7));
        QVERIFY(late.due(11).empty());

        o.shot.clear();
        galaxy_test::Timetable no_shot(o);
        // o.tap is still set, yet without a picture path both Tap and Shot drop out: 7 - 2 = 5
        // steps.
        const std::vector<Step> steps = no_shot.due(100);
        QCOMPARE(steps, (std::vector<Step>{Step::Camera, Step::Open, Step::Select, Step::Back, Step::Next}));
    }

    void gesture_lines() {
        // Position and distance are rounded to one decimal, the rotation to two: -2.26 becomes
        // -2.3, 30.04 becomes 30.0 and 0.456 becomes 0.46.
        const QString cam = galaxy_test::camera_text(QVector3D(1, 0, -2.26), 30.04, 0.456);
        QCOMPARE(cam, QString("ziel (1.0, 0.0, -2.3) entfernung 30.0 drehung 0.46"));
        const QString a = galaxy_test::gesture_line("GESTE start", cam);
        const QString b = galaxy_test::gesture_line("GESTE gespreizt", cam);
        // The two labels differ in length, so equal positions of "ziel" mean that the label is
        // padded and the camera values line up in the log.
        QCOMPARE(a.indexOf("ziel"), b.indexOf("ziel"));
    }
};

ORBANEL_TEST_MAIN(TestGalaxyTestApi)
#include "test_galaxy_test_api.moc"
