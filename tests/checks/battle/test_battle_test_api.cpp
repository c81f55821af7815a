// The canned combat-message server and the battle check scene's options: the routing table on the
// sample reports, read marks, no answer before the delay; the defaults that depend on other
// options, the sound state as the sound check reads it, the steps that run once, the message
// picked for a report name, and the median of the bench's HUD and tag line.
#include "battle_demo.h"
#include "battle_test_api.h"
#include "battle_test_rules.h"

#include "api.h"
#include "frame_loop.h"
#include "game_state.h"
#include "test_support.h"

#include <QtTest>
#include <vector>

// Makes the vector type known to QVariant, in which QTest keeps the cells of the `ms` column.
Q_DECLARE_METATYPE(std::vector<double>)

class TestBattleTestApi : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this slot before all tests; they reach both objects through `instance()`.
    void initTestCase() {
        Api::create();
        GameState::create();
    }

    // Calls `answer` directly, so no frame loop or delay is involved. The checks build on each
    // other: the read marks set midway are still there in the later list.
    void routing_and_read_marks() {
        BattleTestApi server;
        const RequestResult list = server.answer("GET", "/api/messages?limit=100", {});
        QVERIFY(list.ok);
        QCOMPARE(list.status, 200);
        const QJsonArray messages = list.data.toArray();
        QCOMPARE(messages.size(), int(Battle::Demo::NAMES.size()));
        for (int i = 0; i < messages.size(); ++i) {
            // Ids count from 1 in the order of `NAMES`, so index 0 holds id 1.
            QCOMPARE(messages[i].toObject()["id"].toInt(), i + 1);
            QCOMPARE(messages[i].toObject()["subject"],
                     Battle::Demo::message(Battle::Demo::NAMES[i], i + 1)["subject"]);
        }
        // Asks the server afresh on each call, so the same helper shows the state before and after
        // a post.
        auto read_ids = [&] {
            QList<int> ids;
            for (const QJsonValue& v : server.messages())
                if (v.toObject()["read"].toBool()) ids << v.toObject()["id"].toInt();
            return ids;
        };
        QVERIFY(read_ids().isEmpty());

        // read_all takes the read branch; it names no message, so nothing is marked.
        const RequestResult all = server.answer("POST", "/api/messages/read_all", QJsonObject{});
        QVERIFY(all.ok);
        QCOMPARE(all.data.toObject(), QJsonObject{});
        QVERIFY(read_ids().isEmpty());
        QVERIFY(server.answer("POST", "/api/messages/read", QJsonObject{{"message_id", 3}}).ok);
        QCOMPARE(read_ids(), QList<int>{3});
        // The answer is the server's whole current list with limit 5 too, including the mark just
        // set on message 3.
        QCOMPARE(server.answer("GET", "/api/messages?limit=5", {}).data.toArray(), server.messages());

        // The overview's planet comes from the game state, so it has to be set before the request.
        GameState::instance().planet = QJsonObject{{"id", 1}, {"system", 3857}};
        const RequestResult overview = server.answer("GET", "/api/overview", {});
        QCOMPARE(overview.data["planet"].toObject()["system"].toInt(), 3857);
        QVERIFY(overview.data["fleets"].toArray().isEmpty());
        QCOMPARE(overview.data["unread"].toInt(), 0);

        // A path outside the routing table fails with status 0, a fixed error text and null data.
        const RequestResult unknown = server.answer("GET", "/api/fleets", {});
        QVERIFY(!unknown.ok);
        QCOMPARE(unknown.status, 0);
        QCOMPARE(unknown.error, QString("Probe ohne Server"));
        QVERIFY(unknown.data.isNull());
    }

    void answers_after_the_delay() {
        // Held until the end of the test, while the installed substitute answers the requests.
        auto server = BattleTestApi::install();
        std::optional<RequestResult> got;
        // The coroutine gets `got` as a parameter, not as a capture: the lambda object is gone
        // after this statement, while parameters are copied into the coroutine's frame and survive
        // the `co_await`.
        [](std::optional<RequestResult>* out) -> QCoro::Task<> {
            *out = co_await Api::instance().request_async("GET", "/api/messages?limit=100");
        }(&got);
        // Five frames at 60 a second are too short for the delay, so the answer must still be
        // missing.
        FrameLoop::instance().step(5); // 0.083 s
        QVERIFY(!got);
        QVERIFY(step_until_done([&] { return got.has_value(); }, 2000));
        QVERIFY(got->ok);
        QCOMPARE(got->data.toArray().size(), int(Battle::Demo::NAMES.size()));
        // Takes the substitute out again, so that requests in later tests do not reach this
        // server.
        Api::instance().set_substitute({});
    }

    // A time of -1 means none is set. A shot alone brings the default 10, an explicit time wins
    // over it, and `--end` or the post view leave none. The sound option changes the default
    // report from "klein" to "gross", but a report given by name stays.
    void option_defaults_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<double>("time");
        QTest::addColumn<QString>("report");
        QTest::newRow("shot alone") << QStringList{"--shot=a.png"} << 10.0 << "klein";
        QTest::newRow("no shot") << QStringList{} << -1.0 << "klein";
        QTest::newRow("time kept") << QStringList{"--shot=a.png", "--time=3.5"} << 3.5 << "klein";
        QTest::newRow("end drops time") << QStringList{"--shot=a.png", "--time=3", "--end"} << -1.0 << "klein";
        QTest::newRow("post keeps none") << QStringList{"--shot=a.png", "--view=post"} << -1.0 << "klein";
        QTest::newRow("sound big") << QStringList{"--ton=stumm"} << -1.0 << "gross";
        QTest::newRow("sound keeps small") << QStringList{"--ton", "--report=klein"} << -1.0 << "klein";
    }
    void option_defaults() {
        QFETCH(QStringList, args);
        QFETCH(double, time);
        QFETCH(QString, report);
        const battle_test::Options o = battle_test::read_options(args);
        QCOMPARE(o.time, time);
        QCOMPARE(o.report, report);
    }

    // The bare option reads as "an", a given value is kept as it is, and without the option the
    // mode is empty.
    void sound_modes() {
        QCOMPARE(battle_test::read_options({"--ton"}).sound, QString("an"));
        QCOMPARE(battle_test::read_options({"--ton=lauf"}).sound, QString("lauf"));
        QVERIFY(battle_test::read_options({}).sound.isEmpty());
    }

    // `played` is the sum over the kinds, 3 + 4 = 7. The text lists them in key order because
    // QVariantMap is sorted. An empty map reads "keine", and the missing loop and sting entries
    // count as false.
    void sound_reading_sums_the_kinds() {
        const battle_test::SoundReading r(QVariantMap{
            {"muted", true},
            {"voices", 2},
            {"played", QVariantMap{{"hit", 3}, {"shot", 4}}},
            {"dropped", QVariantMap{}},
            {"sting_name", "battle_victory"},
        });
        QVERIFY(r.muted && !r.loop && !r.sting);
        QCOMPARE(r.voices, 2);
        QCOMPARE(r.played, 7);
        QCOMPARE(r.played_text, QString("hit 3, shot 4"));
        QCOMPARE(r.dropped_text, QString("keine"));
        QCOMPARE(r.sting_name, QString("battle_victory"));
    }

    // The step is set for 1.0: at 0.9 it is early, at exactly 1.0 it is due, and at 1.5 it has
    // already run. Asking with `due` is what marks it as run; a name never asked for has not run.
    void steps_run_once() {
        battle_test::Steps steps;
        QVERIFY(!steps.due("open", 1.0, 0.9));
        QVERIFY(steps.due("open", 1.0, 1.0));
        QVERIFY(!steps.due("open", 1.0, 1.5));
        QVERIFY(steps.ran("open"));
        QVERIFY(!steps.ran("press"));
    }

    // Sorted, the odd row is 0.1, 0.4, 0.9 with 0.4 in the middle. The even row averages its
    // middle two, (0.2 + 0.5) / 2 = 0.35, so the outlier 9.0 has no weight. No pictures give 0
    // instead of a division or an index into nothing.
    void overlay_bench_median_data() {
        QTest::addColumn<std::vector<double>>("ms");
        QTest::addColumn<QString>("line");
        QTest::newRow("odd, unsorted") << std::vector<double>{0.9, 0.1, 0.4} << "3 Bilder, Median 0.400";
        QTest::newRow("even: middle two") << std::vector<double>{0.5, 0.2, 0.1, 9.0} << "4 Bilder, Median 0.350";
        QTest::newRow("none") << std::vector<double>{} << "0 Bilder, Median 0.000";
    }
    void overlay_bench_median() {
        QFETCH(std::vector<double>, ms);
        QFETCH(QString, line);
        QCOMPARE(battle_test::overlay_bench_line(ms), "BENCH HUD und Marken: " + line + " ms je Bild");
    }

    void message_for_report() {
        BattleTestApi server;
        const QJsonArray messages = server.answer("GET", "/api/messages?limit=100", {}).data.toArray();
        // "patt" belongs to message 4.
        QCOMPARE(battle_test::message_for(messages, "patt")["id"].toInt(), 4);
        // An unknown name falls back to the first message, and so does a known one whose message
        // is not in the list, as in the two-message array below. Only an empty list gives an empty
        // object.
        QCOMPARE(battle_test::message_for(messages, "unbekannt")["id"].toInt(), 1);
        QCOMPARE(battle_test::message_for(QJsonArray{messages[0], messages[1]}, "patt")["id"].toInt(), 1);
        QVERIFY(battle_test::message_for({}, "patt").isEmpty());
    }
};

// The moc include has to follow because the Q_OBJECT class is defined in this source file.
ORBANEL_TEST_MAIN(TestBattleTestApi)
#include "test_battle_test_api.moc"
