// Readers of the overview and the me reply with its limits and features: what a missing or
// mistyped part becomes.
#include "json_read.h"
#include "me_reply.h"
#include "overview.h"
#include "records_test_support.h"
#include "test_support.h"

// Feeds JSON text through the readers and compares the records that come out. The loops apply the
// same checks to different input, so a row brings its own label, or its JSON text, to name it in a
// failure.
class TestAccountRecords : public QObject {
    Q_OBJECT
private slots:
    void overview() {
        const Overview full = Overview::read(json(R"({
            "planet": {"id": 3}, "planets": [{"id": 3}, {"id": 4}], "queue": [{"id": 1}],
            "account": {"shield_until": "2030-01-01T00:00:00Z"}, "fleets": [{}], "incoming": [{}, {}],
            "research": {"energy_tech": 2}, "unread": 5, "inventory": 2})"));
        QCOMPARE(full.planet, json(R"({"id": 3})"));
        QCOMPARE(full.planets.size(), 2);
        QCOMPARE(full.queue.size(), 1);
        QCOMPARE(full.account.value("shield_until").toString(), QString("2030-01-01T00:00:00Z"));
        QCOMPARE(full.fleets.size(), 1);
        // Both entries are empty objects and still count, so an entry without fields is kept
        // rather than dropped.
        QCOMPARE(full.incoming.size(), 2);
        QCOMPARE(full.research.value("energy_tech").toInt(), 2);
        QCOMPARE(full.unread, 5);
        // The reply calls this count `inventory`, while the record holds it as inventory_count.
        QCOMPARE(full.inventory_count, 2);

        // No row has a usable object or list, so the loop can expect those parts to be empty
        // throughout and the table needs columns for the two counts alone.
        const struct {
            const char* name;
            const char* json;
            int unread, inventory;
        } cases[] = {
            {"empty", "{}", 0, 0},
            {"parts of the other kind",
             R"({"planet": [1], "planets": {"id": 3}, "queue": {}, "account": [], "fleets": 3, "incoming": "x",
                 "research": [2], "unread": "5", "inventory": true})",
             0, 0},
            {"counts cut toward zero", R"({"unread": 2.9, "inventory": 1.5})", 2, 1},
            {"counts held to 0..COUNT_MAX", R"({"unread": 3e9, "inventory": -1.5})", COUNT_MAX, 0},
        };
        for (const auto& c : cases) {
            const Overview o = Overview::read(json(c.json));
            QVERIFY2(o.planet.isEmpty() && o.account.isEmpty() && o.research.isEmpty(), c.name);
            QVERIFY2(o.planets.isEmpty() && o.queue.isEmpty() && o.fleets.isEmpty() && o.incoming.isEmpty(),
                     c.name);
            // 2.9 becomes 2 and 1.5 becomes 1, cut rather than rounded; 3e9 exceeds a 32-bit int
            // and is held at COUNT_MAX, and -1.5 is held at 0. The text "5" and the value true are
            // not numbers and give 0.
            QVERIFY2(o.unread == c.unread && o.inventory_count == c.inventory, c.name);
        }
    }

    void me_reply() {
        const MeReply full = MeReply::read(json(R"({
            "limits": {"queue_slots": 3}, "features": {"fast_build": true}, "colonisation": {"max": 4},
            "mode": {"mode": "pve"}, "arrivals": [{"planet_id": 3}], "rank": {"rank": 2, "title": "Leutnant"}})"));
        QCOMPARE(full.limits, json(R"({"queue_slots": 3})"));
        QCOMPARE(full.features, json(R"({"fast_build": true})"));
        QCOMPARE(full.colonisation, json(R"({"max": 4})"));
        QCOMPARE(full.mode, json(R"({"mode": "pve"})"));
        QCOMPARE(full.arrivals.size(), 1);
        // QVERIFY leaves the slot on failure, so an absent rank is not dereferenced below.
        QVERIFY(full.rank);
        QCOMPARE(full.rank->value("title").toString(), QString("Leutnant"));

        const struct {
            const char* name;
            const char* json;
            bool has_rank;
        } cases[] = {
            {"empty", "{}", false},
            {"parts of the other kind",
             R"({"limits": [3], "features": true, "colonisation": 2, "mode": "pve", "arrivals": {}, "rank": 2})",
             false},
            // An empty rank object is still a rank: it replaces the known one.
            {"empty rank", R"({"rank": {}})", true},
            {"rank as a list", R"({"rank": [{"rank": 2}]})", false},
        };
        for (const auto& c : cases) {
            const MeReply me = MeReply::read(json(c.json));
            QVERIFY2(me.limits.isEmpty() && me.features.isEmpty() && me.colonisation.isEmpty() &&
                         me.mode.isEmpty(),
                     c.name);
            QVERIFY2(me.arrivals.isEmpty(), c.name);
            // Presence is what counts here, not content: `{}` gives a rank, while the number 2 or
            // a list gives none, as does a reply without the key.
            QVERIFY2(me.rank.has_value() == c.has_rank, c.name);
        }
    }

    void limits_and_features() {
        // The result is at least one slot: a missing value, 0, -2 and the text "4" end at 1. A
        // fraction is cut, so 2.7 gives 2.
        const struct {
            const char* json;
            int queue_slots;
        } limits[] = {
            {"{}", 1},
            {R"({"queue_slots": 4})", 4},
            {R"({"queue_slots": 0})", 1},
            {R"({"queue_slots": -2})", 1},
            {R"({"queue_slots": 2.7})", 2},
            {R"({"queue_slots": "4"})", 1},
            {R"({"queue_slots": 3e9})", COUNT_MAX}, // held, not wrapped below one
        };
        for (const auto& c : limits)
            QVERIFY2(Limits::read(json(c.json)).queue_slots == c.queue_slots, c.json);

        // Only the value true switches a feature on.
        const Features f = Features::read(json(
            R"({"fast_build": true, "fast_research": "true", "fast_ships": 1, "queue": false, "parallel": true})"));
        QVERIFY(f.on("fast_build"));
        QVERIFY(f.on("parallel"));
        // The text "true" and the number 1 are not converted to a boolean, so both features stay
        // off.
        QVERIFY(!f.on("fast_research"));
        QVERIFY(!f.on("fast_ships"));
        QVERIFY(!f.on("queue"));
        // A name that the reply does not mention reads as off rather than failing.
        QVERIFY(!f.on("missing"));
        QVERIFY(Features::read({}).active.isEmpty());
    }
};

ORBANEL_TEST_MAIN(TestAccountRecords)
#include "test_account_records.moc"
