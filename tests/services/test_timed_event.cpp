// The timed event reader: defaults, times that cannot be read, and the event list of a reply.
#include "records_test_support.h"
#include "test_support.h"
#include "timed_event.h"

#include <QJsonArray>

namespace {
constexpr double T0 = 1'700'000'000; // 2023-11-14T22:13:20Z
}

class TestTimedEvent : public QObject {
    Q_OBJECT
private slots:
    // A title that is absent or not text reads as "Event", while one that is present but empty is
    // kept as it is. The text "true" does not count as a running flag, and the number 1700000000
    // reads as time 0 although it equals T0, because only text is taken as a time. The end in the
    // "full" row carries an offset: 00:13:20+01:00 is 23:13:20Z, one hour after T0.
    void fields() {
        const struct {
            const char* name;
            const char* json;
            const char* title;
            const char* description;
            bool running;
            double starts_at, ends_at;
        } cases[] = {
            {"empty", "{}", "Event", "", false, 0, 0},
            {"full",
             R"({"title": "Meteorschauer", "description": "Doppelte Ausbeute", "running": true,
                 "starts_at": "2023-11-14T22:13:20Z", "ends_at": "2023-11-15T00:13:20+01:00"})",
             "Meteorschauer", "Doppelte Ausbeute", true, T0, T0 + 3600},
            {"wrong types", R"({"title": 5, "description": ["x"], "running": "true", "starts_at": 1700000000,
                                "ends_at": {"at": 1}})",
             "Event", "", false, 0, 0},
            {"empty title stays empty", R"({"title": ""})", "", "", false, 0, 0},
            {"malformed times", R"({"starts_at": "2023-11-14 22:13:20", "ends_at": "2023-11-14T22:13"})",
             "Event", "", false, 0, 0},
            {"running flag off", R"({"running": false, "starts_at": "2023-11-14T22:13:20.5Z"})", "Event", "",
             false, T0, 0},
        };
        for (const auto& c : cases) {
            const TimedEvent e = TimedEvent::read(json(c.json));
            QVERIFY2(e.title == QString(c.title), c.name);
            QVERIFY2(e.description == QString(c.description), c.name);
            QVERIFY2(e.running == c.running, c.name);
            // Exact comparison of doubles works here because whole seconds of this size have an
            // exact double value. It also pins down that the half second in the last row is
            // dropped, giving T0 and not T0 + 0.5.
            QVERIFY2(e.starts_at == c.starts_at && e.ends_at == c.ends_at, c.name);
        }
    }

    // `raw` is the length of the list taken from the reply, `events` the number of entries that
    // survive reading. In the last row four entries come through `list_of`, then 1 and "x" are
    // dropped; the two empty objects still count as events with default fields.
    void lists() {
        const struct {
            const char* name;
            QJsonValue body;
            qsizetype raw, events;
        } cases[] = {
            {"no body", QJsonValue(), 0, 0},
            {"body not an object", QJsonArray{QJsonObject{{"title", "A"}}}, 0, 0},
            {"events not a list", QJsonObject{{"events", QJsonObject{{"title", "A"}}}}, 0, 0},
            {"entries that are not objects",
             QJsonObject{{"events", QJsonArray{1, QJsonObject{}, "x", QJsonObject{}}}}, 4, 2},
        };
        for (const auto& c : cases) {
            const QJsonArray list = TimedEvent::list_of(c.body);
            QVERIFY2(list.size() == c.raw, c.name);
            QVERIFY2(TimedEvent::read_list(list).size() == c.events, c.name);
        }
        // Order is kept.
        const QList<TimedEvent> two =
            TimedEvent::read_list({QJsonObject{{"title", "B"}}, 7, QJsonObject{{"title", "A"}}});
        // A failed QCOMPARE leaves the test function, so the size check also guards the indexing
        // below. The 7 between the objects leaves no gap: A moves up to index 1.
        QCOMPARE(two.size(), 2);
        QCOMPARE(two[0].title, QString("B"));
        QCOMPARE(two[1].title, QString("A"));
    }
};

ORBANEL_TEST_MAIN(TestTimedEvent)
#include "test_timed_event.moc"
