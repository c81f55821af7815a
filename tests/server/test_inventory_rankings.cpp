// The server's inventory and rankings: what each redeem does to the world, the boost targets,
// the rankings with the rivals and the caller's standing, and that all of it outlasts a restart.
#include "server_test_support.h"
#include "test_support.h"

#include <QJsonArray>
#include <QTemporaryDir>

namespace {
// Asks the server afresh on each call and returns the first item of that kind. Without a match the
// result is 0, which then goes out as the item_id, so a test must pick a kind the player really
// holds.
int item_of(TestServer& s, const QString& token, const QString& kind) {
    for (const QJsonValue& i : s.request("GET", "/api/inventory", {}, token).body["items"].toArray())
        if (i["kind"] == kind) return i["id"].toInt();
    return 0;
}
// Without a planet_id the overview shows the player's planet; for a fresh account that is the home
// planet. A missing field reads as 0.
int home_of(TestServer& s, const QString& token) {
    return s.request("GET", "/api/overview", {}, token).body["planet"]["id"].toInt();
}
} // namespace

// Each slot builds its own TestServer, so items, jobs and names do not carry over from one test to
// the next. Only the rankings test opens the same world twice, and it passes a file for that.
class TestInventoryRankings : public QObject {
    Q_OBJECT
private slots:
    void welcome_items_count_in_the_overview() {
        TestServer s;
        const QString token = s.sign_up("vorrat");
        const QJsonArray items = s.request("GET", "/api/inventory", {}, token).body["items"].toArray();
        QCOMPARE(items.size(), 8);
        // The overview only carries a number, so it must agree with the length of the list from
        // the inventory route.
        QCOMPARE(s.request("GET", "/api/overview", {}, token).body["inventory"].toInt(), 8);
    }

    void every_fifth_building_level_pays_a_pack() {
        TestServer s;
        const QString token = s.sign_up("bauherr");
        const int home = home_of(s, token);
        for (int level = 1; level <= 5; ++level) {
            s.wait(3);
            // The count is read straight after this, so the level has to be finished and its
            // reward booked by the time order_and_wait returns.
            QVERIFY(s.order_and_wait(
                s.request("POST", "/api/build", {{"planet_id", home}, {"key", "metal_mine"}}, token)));
            const int count = s.request("GET", "/api/overview", {}, token).body["inventory"].toInt();
            // Levels 1 to 4 leave the eight welcome items as they are; level 5 adds the ninth.
            QCOMPARE(count, level < 5 ? 8 : 9);
        }
        const QJsonArray items = s.request("GET", "/api/inventory", {}, token).body["items"].toArray();
        // A new item goes to the end of the list, which is why last() finds the reward and not a
        // welcome pack. Its note ends with the level that earned it.
        QCOMPARE(items.last()["kind"].toString(), QString("resource_pack"));
        QCOMPARE(items.last()["amount"]["metal"].toInt(), 2000);
        QVERIFY(items.last()["note"].toString().endsWith("Stufe 5"));
    }

    void redeem_effects() {
        TestServer s;
        const QString token = s.sign_up("vorrat");
        const int home = home_of(s, token);
        // Looks the item up by kind just before sending, so callers need no ids. A queue_id of 0
        // stands for no chosen job, which suits the kinds that do not act on the queue.
        const auto redeem = [&](const QString& kind, int queue_id = 0) {
            return s.request(
                "POST", "/api/inventory/redeem",
                {{"item_id", item_of(s, token, kind)}, {"planet_id", home}, {"queue_id", queue_id}}, token);
        };
        // The pack fills up to the caps; the refill then finds the stores full of metal and crystal.
        const Reply pack = redeem("resource_pack");
        QCOMPARE(pack.status, 200);
        // Read once and used again after the refill, since neither of the two items changes the
        // capacity.
        const QJsonObject storage =
            s.request("GET", "/api/overview", {}, token).body["planet"]["storage"].toObject();
        const QJsonObject stocks =
            s.request("GET", "/api/overview", {}, token).body["planet"]["resources"].toObject();
        QVERIFY(stocks["metal"].toDouble() <= storage["metal"].toDouble());
        // The pack's deuterium fits below the cap, so the full 400 is reported as gained.
        QCOMPARE(pack.body["gained"]["deuterium"].toDouble(), 400.0);
        const Reply refill = redeem("storage_refill");
        QCOMPARE(refill.status, 200);
        const QJsonObject full =
            s.request("GET", "/api/overview", {}, token).body["planet"]["resources"].toObject();
        // All three stocks must end exactly at their caps, including those that had little or no
        // room left.
        for (const char* r : {"metal", "crystal", "deuterium"})
            QCOMPARE(full[r].toDouble(), storage[r].toDouble());
        // Redeemed once only.
        const Reply again =
            s.request("POST", "/api/inventory/redeem",
                      {{"item_id", pack.body["item"]["id"].toInt()}, {"planet_id", home}}, token);
        // The id is taken from the first reply because a lookup by kind could find a different
        // item.
        QCOMPARE(again.status, 400);

        // Taken before the gift, so the check measures the increase and does not depend on the
        // size of the starter fleet.
        const int cargo_before =
            s.request("GET", "/api/overview", {}, token).body["planet"]["ships"]["small_cargo"].toInt();
        const Reply ships = redeem("fleet_gift");
        QCOMPARE(ships.body["ships"]["small_cargo"].toInt(), 2);
        QCOMPARE(s.request("GET", "/api/overview", {}, token).body["planet"]["ships"]["small_cargo"].toInt(),
                 cargo_before + 2);
        QVERIFY(!redeem("peace_shield").body["shield_until"].toString().isEmpty());
        // Eight welcome items less the pack, the refill, the gift and the shield leave four. The
        // refused second try must not have used up anything.
        QCOMPARE(s.request("GET", "/api/overview", {}, token).body["inventory"].toInt(), 4);
        // Another player's item is nobody else's to redeem.
        const QString other = s.sign_up("fremd");
        // The item id is looked up with the owner's token but sent with the other player's. The
        // answer is 404, as for an item that does not exist.
        QCOMPARE(s.request("POST", "/api/inventory/redeem",
                           {{"item_id", item_of(s, token, "build_boost")}, {"planet_id", home}}, other)
                     .status,
                 404);
    }

    void boost_targets_and_a_shortened_job() {
        TestServer s;
        const QString token = s.sign_up("eilig");
        const int home = home_of(s, token);
        const int boost = item_of(s, token, "build_boost");
        QCOMPARE(s.request("GET", QString("/api/inventory/boost-targets?item_id=%1").arg(boost), {}, token)
                     .body["targets"]
                     .toArray()
                     .size(),
                 0);
        // With an empty queue there is nothing to shorten. The refusal must leave the boost in the
        // inventory, because the same item id is redeemed further down.
        QCOMPARE(s.request("POST", "/api/inventory/redeem", {{"item_id", boost}, {"planet_id", home}}, token)
                     .status,
                 400);
        const Reply built =
            s.request("POST", "/api/build", {{"planet_id", home}, {"key", "metal_mine"}}, token);
        QCOMPARE(built.status, 200);
        // This reply is not checked here; the two targets expected below prove that the order went
        // through.
        s.request("POST", "/api/build", {{"planet_id", home}, {"key", "crystal_mine"}}, token);
        const QJsonArray targets =
            s.request("GET", QString("/api/inventory/boost-targets?item_id=%1").arg(boost), {}, token)
                .body["targets"]
                .toArray();
        QCOMPARE(targets.size(), 2);
        const QJsonObject waiting = targets[1].toObject();
        // Targets come sorted with the largest saving first, so the second entry never saves more
        // than the first.
        QVERIFY(targets[0]["saves_seconds"].toDouble() >= waiting["saves_seconds"].toDouble());
        // Reads the queue anew on each call, so the same lambda gives the finish time before and
        // after the boost. A job that is not in the queue gives an empty string.
        const auto finish = [&](int id) {
            for (const QJsonValue& j : s.request("GET", "/api/overview", {}, token).body["queue"].toArray())
                if (j["id"].toInt() == id) return j["finish_at"].toString();
            return QString();
        };
        const QString before = finish(waiting["queue_id"].toInt());
        const Reply r = s.request(
            "POST", "/api/inventory/redeem",
            {{"item_id", boost}, {"planet_id", home}, {"queue_id", waiting["queue_id"].toInt()}}, token);
        QCOMPARE(r.status, 200);
        // The saving shown in the target list is a promise: redeeming must take off exactly that
        // many seconds, and from the job named by queue_id.
        QCOMPARE(r.body["boost_seconds"].toDouble(), waiting["saves_seconds"].toDouble());
        QCOMPARE(r.body["boosted_key"].toString(), waiting["item_key"].toString());
        // The times are compared as text, which matches their order in time as long as both use
        // the same fixed-width format.
        QVERIFY(finish(waiting["queue_id"].toInt()) < before);
        // A research boost looks at research jobs only.
        QCOMPARE(
            s.request(
                 "GET",
                 QString("/api/inventory/boost-targets?item_id=%1").arg(item_of(s, token, "research_boost")),
                 {}, token)
                .body["targets"]
                .toArray()
                .size(),
            0);
    }

    void rankings_with_rivals_and_standing() {
        // Declared before the servers, so it is destroyed after them and the folder is not removed
        // while a world file is still open.
        QTemporaryDir dir;
        const QString file = dir.filePath("world.sqlite");
        QString token;
        {
            // The inner block ends the first server before the second one opens the same file.
            // Only the token outlives it, and the requests below prove that the session was stored
            // too.
            TestServer s(file);
            // Seeding answers true when it adds the rivals and false when they are already there,
            // so calling it at each start does not double them. It runs on the world directly
            // here, and the commit is called by hand.
            QVERIFY(s.world.seed_rivals());
            QVERIFY(!s.world.seed_rivals());
            QVERIFY(s.world.commit());
            token = s.sign_up("neuling");
        }
        TestServer s(file);
        QVERIFY(!s.world.seed_rivals());
        const QJsonArray rows =
            s.request("GET", "/api/highscore?by=points&limit=50", {}, token).body.toArray();
        QCOMPARE(rows.size(), 8);
        QCOMPARE(rows[0]["username"].toString(), QString("Kaelen_Vor"));
        QCOMPARE(rows[0]["tag"].toString(), QString("SW"));
        // Starts at 1 because each row is compared with the one before it. Equal points are
        // allowed, but ranks run on without gaps: index 1 must hold rank 2.
        for (qsizetype i = 1; i < rows.size(); ++i) {
            QVERIFY(rows[i - 1]["points"].toDouble() >= rows[i]["points"].toDouble());
            QCOMPARE(rows[i]["rank"].toInt(), int(i + 1));
        }
        int own = 0;
        for (const QJsonValue& r : rows)
            own += r["is_self"].toBool();
        QCOMPARE(own, 1);
        QCOMPARE(s.request("GET", "/api/highscore?by=points&limit=3", {}, token).body.toArray().size(), 3);
        // A new player has no place yet.
        const QJsonObject me = s.request("GET", "/api/highscore/me?by=points", {}, token).body.toObject();
        // A place of 0 means unranked, although the player is already one of the eight rows and
        // counts in the total.
        QCOMPARE(me["place"].toInt(), 0);
        QCOMPARE(me["total"].toInt(), 8);
        // The fleet category counts ships: the starter fleet's two cargo ships and two probes.
        const QJsonObject fleet = s.request("GET", "/api/highscore/me?by=fleet", {}, token).body.toObject();
        QCOMPARE(fleet["points"].toDouble(), 4.0);
        QCOMPARE(s.request("GET", "/api/highscore?by=nonsense", {}, token).status, 400);
        // The top row of each category must have more than 0 points, so a category without any
        // data fails. The third argument of the check names it in the output.
        for (const char* by :
             {"buildings", "research", "fleet", "defense", "distance", "nests", "achievements"})
            QVERIFY2(s.request("GET", QString("/api/highscore?by=%1").arg(by), {}, token)
                             .body[0]["points"]
                             .toDouble() > 0,
                     by);

        const QJsonArray alliances =
            s.request("GET", "/api/highscore/alliances?limit=50", {}, token).body["alliances"].toArray();
        QCOMPARE(alliances.size(), 2);
        QCOMPARE(alliances[0]["name"].toString(), QString("Sternenwacht"));
        QCOMPARE(alliances[0]["members"].toInt(), 3);
        // The average is rounded down to a whole number: 1000 points among 3 members would give
        // 333.
        QCOMPARE(alliances[0]["per_member"].toDouble(), std::floor(alliances[0]["points"].toDouble() / 3));
        QVERIFY(!alliances[0]["is_mine"].toBool());
        // Nobody signs in as a rival.
        QCOMPARE(s.request("POST", "/api/login", {{"username", "Kaelen_Vor"}, {"password", ""}}).status / 100,
                 4);
    }
};

ORBANEL_TEST_MAIN(TestInventoryRankings)
#include "test_inventory_rankings.moc"
