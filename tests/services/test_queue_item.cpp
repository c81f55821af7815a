// The queue item reader: defaults of missing and mistyped fields, the job kinds, and the times
// parsed once, with 0 for any time that cannot be read.
#include "queue_item.h"
#include "records_test_support.h"
#include "test_support.h"

namespace {
// Reads QueueItem from JSON and checks its plain fields, its two times and the questions asked of
// it: level job, unit job, still waiting. Times become seconds since the epoch, and this constant
// is the moment that the readable start times in the tables all describe. A time that cannot be
// read becomes 0, which the waiting check then treats as long past. Each case reads its own text,
// so order does not matter.
constexpr double T0 = 1'700'000'000; // 2023-11-14T22:13:20Z
}

class TestQueueItem : public QObject {
    Q_OBJECT
private slots:
    // Strings holding digits are not converted, and true does not count as 1: each falls back to
    // 0. A kind or key that is not a string becomes empty.
    void fields() {
        const struct {
            const char* name;
            const char* json;
            qint64 id;
            const char* kind;
            const char* item_key;
            // Cut toward zero but not limited: 9.99 gives 9, and -1.5 gives -1 rather than 0.
            qint64 target_level, amount, done;
            double unit_seconds;
        } cases[] = {
            {"empty", "{}", 0, "", "", 0, 0, 0, 0},
            {"building", R"({"id": 11, "kind": "building", "item_key": "metal_mine", "target_level": 4,
                             "unit_seconds": 1200.5})",
             11, "building", "metal_mine", 4, 0, 0, 1200.5},
            {"ships", R"({"id": 12, "kind": "ship", "item_key": "light_fighter", "amount": 10, "done": 3,
                          "unit_seconds": 60})",
             12, "ship", "light_fighter", 0, 10, 3, 60},
            {"wrong types", R"({"id": "11", "kind": 1, "item_key": null, "target_level": "4", "amount": [10],
                                "done": true, "unit_seconds": "60"})",
             0, "", "", 0, 0, 0, 0},
            {"fractions cut toward zero", R"({"id": 5.8, "amount": 9.99, "done": -1.5})", 5, "", "", 0, 9, -1,
             0},
        };
        for (const auto& c : cases) {
            const QueueItem q = QueueItem::read(json(c.json));
            QVERIFY2(q.id == c.id, c.name);
            QVERIFY2(q.kind == QString(c.kind), c.name);
            QVERIFY2(q.item_key == QString(c.item_key), c.name);
            QVERIFY2(q.target_level == c.target_level, c.name);
            QVERIFY2(q.amount == c.amount && q.done == c.done, c.name);
            QVERIFY2(q.unit_seconds == c.unit_seconds, c.name);
        }
    }

    // The offset is subtracted to reach UTC: 23:43:20 at +01:30 is 22:13:20. A time without a zone
    // is taken as UTC, not as local time, so the result does not depend on the machine's settings.
    // Fractions of a second are dropped.
    void times() {
        const struct {
            const char* name;
            const char* json; // inserted as the value of `started_at`
            double seconds;
        } cases[] = {
            {"utc", R"("2023-11-14T22:13:20Z")", T0},
            {"fraction ignored", R"("2023-11-14T22:13:20.750Z")", T0},
            {"positive offset", R"("2023-11-14T23:43:20+01:30")", T0},
            {"negative offset", R"("2023-11-14T17:13:20-05:00")", T0},
            {"offset of hours only", R"("2023-11-15T00:13:20+02")", T0},
            {"no zone", R"("2023-11-14T22:13:20")", T0},
            {"absent", "", 0},
            {"empty text", R"("")", 0},
            {"a number", "1700000000", 0},
            {"blank instead of T", R"("2023-11-14 22:13:20Z")", 0},
            {"two T", R"("2023-11-14T22:13:20ZT")", 0},
            {"time without seconds", R"("2023-11-14T22:13Z")", 0},
            {"date of two parts", R"("2023-11T22:13:20Z")", 0},
            {"letters", R"("2023-11-xxT22:13:20Z")", 0},
            {"bad offset", R"("2023-11-14T22:13:20+zz:00")", 0},
            {"words", R"("morgen")", 0},
        };
        for (const auto& c : cases) {
            // An empty entry leaves the key out altogether. The "empty text" row differs, since
            // its entry is a pair of quotes and so sends an empty string.
            const QByteArray text = *c.json ? QByteArray(R"({"started_at": )") + c.json + "}" : "{}";
            const QueueItem q = QueueItem::read(json(text.constData()));
            QVERIFY2(q.started_at == c.seconds,
                     c.name + QByteArray(": ") + QByteArray::number(q.started_at, 'f', 0));
            // Reading the start must not touch the finish, which stays 0 when its key is missing.
            QCOMPARE(q.finish_at, 0.0);
        }
        const QueueItem both = QueueItem::read(
            json(R"({"started_at": "2023-11-14T22:13:20Z", "finish_at": "2023-11-14T22:33:20Z"})"));
        QCOMPARE(both.started_at, T0);
        // 22:33:20 is twenty minutes after the start, hence 1200 seconds. With both times present,
        // this also shows that each key fills its own field.
        QCOMPARE(both.finish_at, T0 + 1200);
    }

    // Kinds are compared exactly, so "Building" with a capital is neither a level job nor a unit
    // job. An unknown or empty kind answers no to both questions, so one answer cannot be derived
    // from the other.
    void kinds_and_waiting() {
        const struct {
            const char* kind;
            bool level_job, unit_job;
        } cases[] = {
            {"building", true, false}, {"research", true, false},  {"ship", false, true},
            {"defense", false, true},  {"Building", false, false}, {"", false, false},
        };
        for (const auto& c : cases) {
            const QueueItem q = QueueItem::read(QJsonObject{{"kind", c.kind}});
            QVERIFY2(q.is_level_job() == c.level_job, c.kind);
            QVERIFY2(q.is_unit_job() == c.unit_job, c.kind);
        }
        const QueueItem q = QueueItem::read(json(R"({"started_at": "2023-11-14T22:13:20Z"})"));
        // The limit is strict: half a second before the start the job waits, and at the start
        // itself it no longer does.
        QVERIFY(q.waiting(T0 - 0.5));
        QVERIFY(!q.waiting(T0));
        // An unreadable start is the epoch: the job counts as started.
        QVERIFY(!QueueItem::read(json(R"({"started_at": "bald"})")).waiting(T0));
    }
};

ORBANEL_TEST_MAIN(TestQueueItem)
#include "test_queue_item.moc"
