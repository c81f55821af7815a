// The exchange and the missions board on the local server: office limits, the federation's
// yield and delivery, the band of public offers and direct offers within the alliance, accepts in
// full and in part with their deliveries, withdrawals, the history and price board, trade routes
// that deliver or miss on their interval, the board's nests, chests and claims, and the
// simulation by the flights' combat rule.
#include "fleets/combat_rule.h"
#include "missions/mission_rules.h"
#include "server_test_support.h"
#include "test_support.h"
#include "trade/trade_rules.h"

#include <QJsonArray>
#include <QTest>

namespace {
// The token is for requests that go through the API; the account and home ids are for calls made
// directly on s.world.
struct Player {
    QString token;
    int account = 0;
    int home = 0;
};

// Sets the trade office level directly, so no test has to build one first. Level 1 is the default;
// 0 gives a player who may not post offers.
Player player(TestServer& s, const QString& name, int office = 1) {
    Player p;
    p.token = s.sign_up(name);
    p.account = s.world.account_of(p.token);
    p.home = s.world.overview(p.account, 0).body["planet"]["id"].toInt();
    s.world.dev_trade_office(p.account, office);
    return p;
}

// Reads the home planet only. Stocks can grow while the clock runs, so the tests compare exactly
// when no time has passed and with >= after a wait.
double stock(TestServer& s, const Player& p, const QString& kind) {
    return s.world.planet(p.account, p.home).body["resources"][kind].toDouble();
}

// Without `to` the offer is public and must keep within the price band; with a player's name it is
// a direct offer.
QJsonObject offer(const QString& give, int amount, const QString& want, int want_amount,
                  const QString& to = {}) {
    return {{"offer_kind", give},
            {"offer_amount", amount},
            {"want_kind", want},
            {"want_amount", want_amount},
            {"recipient", to}};
}
} // namespace

// The first two slots call the rules directly and need no server. The others each start their own,
// so no offers, routes or missions carry over.
class TestTradeMissions : public QObject {
    Q_OBJECT

private slots:
    // Pins the exchange's arithmetic at its edges, where a change in rounding or in a limit would
    // show first.
    void rules_of_the_exchange() {
        namespace tr = trade_rules;
        // The anchor value of 1000 metal is 666.67 crystal, and the federation pays 80 % of it:
        // 533.33, rounded down to 533.
        QCOMPARE(tr::federation_yield(1000, "metal", "crystal"), 533.0);
        // With -1 or -2 as the fourth argument the yield is 0 and does not turn negative.
        QCOMPARE(tr::federation_yield(1000, "metal", "crystal", -1), 0.0);
        QCOMPARE(tr::federation_yield(1000, "metal", "crystal", -2), 0.0);
        // The upper limit is 130 % of 666.67, which is 866.67, so 866 is just inside and 867 just
        // outside. Asking 333 is about 50 % and falls below the lower limit of 70 %.
        QVERIFY(tr::in_band(tr::band_quotient("metal", 1000, "crystal", 866)));
        QVERIFY(!tr::in_band(tr::band_quotient("metal", 1000, "crystal", 867)));
        QVERIFY(!tr::in_band(tr::band_quotient("metal", 1000, "crystal", 333)));
        // Paying 3000 of the 5000 wanted buys the same share of the goods: 10000 * 3000 / 5000 =
        // 6000.
        QCOMPARE(tr::partial_get(10000, 5000, 3000), 6000.0);
        // No office means no offers, and level 2 allows four. With level 1, used in the offers
        // test, the limit is two.
        QCOMPARE(tr::max_offers(0), 0);
        QCOMPARE(tr::max_offers(2), 4);
        const qint64 now = 1'800'000'000'000;
        // All four deals trade the same pair, so they can only differ in whether they count. Both
        // excluded ones have prices far from the others and would shift the result clearly.
        const QJsonArray deals{QJsonObject{{"offer_kind", "metal"},
                                           {"want_kind", "crystal"},
                                           {"offer_amount", 2000},
                                           {"want_amount", 1000},
                                           {"executed_ms", double(now)}},
                               QJsonObject{{"offer_kind", "metal"},
                                           {"want_kind", "crystal"},
                                           {"offer_amount", 6000},
                                           {"want_amount", 5000},
                                           {"executed_ms", double(now)}},
                               // Too small, and too old: not counted.
                               QJsonObject{{"offer_kind", "metal"},
                                           {"want_kind", "crystal"},
                                           {"offer_amount", 500},
                                           {"want_amount", 5000},
                                           {"executed_ms", double(now)}},
                               QJsonObject{{"offer_kind", "metal"},
                                           {"want_kind", "crystal"},
                                           {"offer_amount", 9000},
                                           {"want_amount", 90000},
                                           {"executed_ms", double(now - 8LL * 24 * 3600 * 1000)}}};
        const QJsonArray board = tr::price_board(deals, now);
        QCOMPARE(board.size(), 1);
        // The price is weighted by volume: (1000 + 5000) / (2000 + 6000) = 0.75. A plain mean of
        // the two prices, 0.5 and 0.83, would give about 0.67.
        QCOMPARE(board[0]["price"].toDouble(), 0.75);
        QCOMPARE(board[0]["trades"].toInt(), 2);
        QCOMPARE(board[0]["volume"].toDouble(), 8000.0);
    }

    // The winner loses the share that the weaker side's strength is of its own: 1500 / 3000 = 0.5
    // for the attacker, and 1000 / 4000 = 0.25 for the defender in the second case.
    void combat_rule_shared_by_flights_and_simulation() {
        const combat_rule::Outcome win = combat_rule::resolve(3000, 1500);
        QVERIFY(win.attacker_wins);
        QCOMPARE(win.attacker_loss_share, 0.5);
        const combat_rule::Outcome loss = combat_rule::resolve(1000, 4000);
        QVERIFY(!loss.attacker_wins);
        QCOMPARE(loss.defender_loss_share, 0.25);
        QHash<QString, int> units{{"light_fighter", 7}, {"cruiser", 1}};
        // thin() takes the losses out of `units` itself and returns them. Each kind is rounded
        // down: 7 * 0.5 = 3.5 loses 3 and leaves 4, while 1 * 0.5 loses none, so the cruiser does
        // not appear among the losses.
        const QHash<QString, int> lost = combat_rule::thin(units, 0.5);
        QCOMPARE(lost.value("light_fighter"), 3);
        QVERIFY(!lost.contains("cruiser"));
        QCOMPARE(units.value("light_fighter"), 4);
    }

    // Follows one swap through its two halves: the metal leaves at once, and the crystal waits in
    // an order until the delivery.
    void federation_swap_pays_at_once_and_delivers_later() {
        TestServer s;
        const Player p = player(s, "tauscher");
        // Both stocks are read before the swap, as the later checks are differences from them.
        const double metal = stock(s, p, "metal"), crystal = stock(s, p, "crystal");
        const Reply r = s.request(
            "POST", "/api/trade/federation",
            {{"planet_id", p.home}, {"give", "metal"}, {"get", "crystal"}, {"amount", 300}}, p.token);
        QCOMPARE(r.status, 200);
        // 300 metal have an anchor value of 200 crystal, and 80 % of that is 160.
        QCOMPARE(r.body["gained"].toDouble(), 160.0);
        QVERIFY(r.body["outpost"].isObject());
        QCOMPARE(stock(s, p, "metal"), metal - 300);
        const QJsonArray orders =
            s.request("GET", "/api/trade", {}, p.token).body["federation"]["orders"].toArray();
        QCOMPARE(orders.size(), 1);
        QCOMPARE(orders[0]["gained"].toDouble(), 160.0);
        // Until delivery the gain exists only in the order; no time has passed, so the crystal
        // stock must be exactly the same.
        QCOMPARE(stock(s, p, "crystal"), crystal);
        // Waits in game hours, just past the hour the delivery takes. Afterwards the goods are in
        // stock and the order is gone from the list.
        s.wait(1.01);
        QVERIFY(stock(s, p, "crystal") >= crystal + 160);
        QVERIFY(s.request("GET", "/api/trade", {}, p.token).body["federation"]["orders"].toArray().isEmpty());
        // Refusals change nothing.
        QCOMPARE(s.request("POST", "/api/trade/federation",
                           {{"give", "metal"}, {"get", "metal"}, {"amount", 300}}, p.token)
                     .status,
                 400);
        QCOMPARE(s.request("POST", "/api/trade/federation",
                           {{"give", "metal"}, {"get", "crystal"}, {"amount", 99}}, p.token)
                     .status,
                 400);
    }

    // Goes through the checks on posting an offer, then its limit, its view from another account
    // and its withdrawal.
    void offers_follow_office_band_and_alliance() {
        TestServer s;
        const Player none = player(s, "ohnekontor", 0);
        // Even at a price inside the band, a player without an office is refused.
        QCOMPARE(s.request("POST", "/api/trade/offer", offer("metal", 100, "crystal", 60), none.token).status,
                 400);
        const Player p = player(s, "haendler", 1);
        const Player other = player(s, "fremder", 1);
        // Outside the band; direct to a non-member.
        QCOMPARE(s.request("POST", "/api/trade/offer", offer("metal", 300, "crystal", 100), p.token)
                     .body["error"]
                     .toString(),
                 QString("Öffentliche Angebote brauchen 70–130 % des Ankerwerts"));
        QCOMPARE(
            s.request("POST", "/api/trade/offer", offer("metal", 300, "crystal", 100, "fremder"), p.token)
                .status,
            400);
        // Read after the refused offers, so the difference below comes from the two accepted ones
        // alone.
        const double metal = stock(s, p, "metal");
        // 150 metal for 100 crystal is exactly the anchor value, so the band plays no part in this
        // offer or the two after it, and the third can only fail on the limit.
        QCOMPARE(s.request("POST", "/api/trade/offer", offer("metal", 150, "crystal", 100), p.token).status,
                 200);
        QCOMPARE(s.request("POST", "/api/trade/offer", offer("metal", 150, "crystal", 100), p.token).status,
                 200);
        // The goods leave the stock when an offer is posted, not when it is accepted: 2 * 150 =
        // 300.
        QCOMPARE(stock(s, p, "metal"), metal - 300);
        QCOMPARE(s.request("POST", "/api/trade/offer", offer("metal", 150, "crystal", 100), p.token)
                     .body["error"]
                     .toString(),
                 QString("Angebotslimit erreicht"));
        const QJsonObject board = s.request("GET", "/api/trade", {}, p.token).body.toObject();
        QCOMPARE(board["my_offers"].toInt(), 2);
        QCOMPARE(board["max_offers"].toInt(), 2);
        // The same offers seen by another account: `mine` depends on who asks, and the seller is
        // shown by name.
        const QJsonArray seen = s.request("GET", "/api/trade", {}, other.token).body["offers"].toArray();
        QCOMPARE(seen.size(), 2);
        QVERIFY(!seen[0]["mine"].toBool());
        QCOMPARE(seen[0]["seller"].toString(), QString("haendler"));
        // Withdrawing brings the goods back.
        QCOMPARE(s.request("POST", "/api/trade/cancel", {{"offer_id", seen[0]["id"]}}, other.token).status,
                 404);
        QCOMPARE(s.request("POST", "/api/trade/cancel", {{"offer_id", seen[0]["id"]}}, p.token).status, 200);
        // Of the 300 metal set aside, 150 came back and 150 are still held by the second offer.
        QVERIFY(stock(s, p, "metal") >= metal - 150);
    }

    // Accepts one offer in two halves. The first leaves an open rest, the second takes it all, and
    // both sides must end up with the full amounts.
    void partial_and_full_accepts_deliver_both_ways() {
        TestServer s;
        const Player seller = player(s, "verkaeufer");
        const Player buyer = player(s, "kaeufer");
        QCOMPARE(
            s.request("POST", "/api/trade/offer", offer("metal", 400, "crystal", 300), seller.token).status,
            200);
        const int id = s.request("GET", "/api/trade", {}, buyer.token).body["offers"][0]["id"].toInt();
        // The stocks before the first accept are kept to the end, because the last checks cover
        // both halves together.
        const double buyer_crystal = stock(s, buyer, "crystal"), buyer_metal = stock(s, buyer, "metal");
        const double seller_crystal = stock(s, seller, "crystal");
        const Reply part =
            s.request("POST", "/api/trade/accept",
                      {{"offer_id", id}, {"planet_id", buyer.home}, {"pay_amount", 150}}, buyer.token);
        QCOMPARE(part.status, 200);
        // Half of the 300 crystal wanted is paid, so half of the goods is gained: 400 * 150 / 300
        // = 200.
        QCOMPARE(part.body["gained"].toDouble(), 200.0);
        QVERIFY(!part.body["arrive_at"].toString().isEmpty());
        // The buyer pays at once, although the goods only arrive later.
        QCOMPARE(stock(s, buyer, "crystal"), buyer_crystal - 150);
        const QJsonObject rest = s.request("GET", "/api/trade", {}, buyer.token).body["offers"][0].toObject();
        // Goods and price shrink by the same share, so the rest keeps the ratio of 0.75 and stays
        // open to buyers.
        QCOMPARE(rest["offer_amount"].toDouble(), 200.0);
        QCOMPARE(rest["want_amount"].toDouble(), 150.0);
        QVERIFY(!rest["reserved"].toBool());
        // The rest in full: reserved while the transport flies, gone once it arrived.
        QCOMPARE(
            s.request("POST", "/api/trade/accept", {{"offer_id", id}, {"planet_id", buyer.home}}, buyer.token)
                .status,
            200);
        QVERIFY(s.request("GET", "/api/trade", {}, buyer.token).body["offers"][0]["reserved"].toBool());
        // While reserved, the offer can be neither accepted again nor withdrawn by its seller.
        // Both get 409, since the offer still exists but is taken.
        QCOMPARE(
            s.request("POST", "/api/trade/accept", {{"offer_id", id}, {"planet_id", buyer.home}}, buyer.token)
                .status,
            409);
        QCOMPARE(s.request("POST", "/api/trade/cancel", {{"offer_id", id}}, seller.token).status, 409);
        // A day is long enough for the transports of both halves to arrive.
        s.wait(24);
        QVERIFY(s.request("GET", "/api/trade", {}, buyer.token).body["offers"].toArray().isEmpty());
        // 200 + 200 metal for the buyer and 150 + 150 crystal for the seller; >= leaves room for
        // what was produced meanwhile.
        QVERIFY(stock(s, buyer, "metal") >= buyer_metal + 400);
        QVERIFY(stock(s, seller, "crystal") >= seller_crystal + 300);
        const QJsonArray history =
            s.request("GET", "/api/trade/history?limit=50", {}, seller.token).body["trades"].toArray();
        // Each accept is a trade of its own. Both have the same amounts, 200 for 150, so the
        // checks on entry 1 hold in either order.
        QCOMPARE(history.size(), 2);
        QCOMPARE(history[0]["buyer"].toString(), QString("kaeufer"));
        QCOMPARE(history[1]["offer_amount"].toDouble(), 200.0);
        QCOMPARE(history[1]["ratio"].toDouble(), 0.75);
    }

    // Checks creation, one run, the pause and the deletion of a single route.
    void routes_deliver_or_miss_on_their_interval() {
        TestServer s;
        const Player p = player(s, "spediteur");
        const QJsonArray planets = s.world.overview(p.account, 0).body["planets"].toArray();
        QVERIFY(planets.size() >= 2);
        int colony = 0;
        // A route needs a second planet, so the test picks one that is not home.
        for (const QJsonValue& pl : planets)
            if (pl["id"].toInt() != p.home) colony = pl["id"].toInt();
        // A route from a planet to itself is refused and must not use up the limit, or the next
        // request would fail.
        QCOMPARE(
            s.request("POST", "/api/trade/routes/create",
                      {{"from_planet", p.home}, {"to_planet", p.home}, {"metal", 100}, {"interval_hours", 1}},
                      p.token)
                .status,
            400);
        QCOMPARE(s.request("POST", "/api/trade/routes/create",
                           {{"from_planet", p.home},
                            {"to_planet", colony},
                            {"metal", 100},
                            {"deuterium", 0},
                            {"interval_hours", 1}},
                           p.token)
                     .status,
                 200);
        // With an office of level 1 the route just created is already the last one allowed.
        QCOMPARE(
            s.request("POST", "/api/trade/routes/create",
                      {{"from_planet", p.home}, {"to_planet", colony}, {"metal", 100}, {"interval_hours", 1}},
                      p.token)
                .body["error"]
                .toString(),
            QString("Routenlimit erreicht"));
        QJsonObject route = s.request("GET", "/api/trade/routes", {}, p.token).body["routes"][0].toObject();
        QCOMPARE(route["fee"].toDouble(), 1.0);
        // Just past one interval of an hour, so exactly one run is due.
        s.wait(1.01);
        route = s.request("GET", "/api/trade/routes", {}, p.token).body["routes"][0].toObject();
        // Whether the run delivers or misses is left open; the sum shows that it took place once.
        QCOMPARE(route["delivered"].toInt() + route["missed"].toInt(), 1);
        // Paused routes do not run.
        QCOMPARE(s.request("POST", "/api/trade/routes/toggle", {{"route_id", route["id"]}, {"active", false}},
                           p.token)
                     .status,
                 200);
        // Three more intervals pass, which would raise the sum to 4 if the pause were ignored.
        s.wait(3);
        const QJsonObject paused =
            s.request("GET", "/api/trade/routes", {}, p.token).body["routes"][0].toObject();
        QCOMPARE(paused["delivered"].toInt() + paused["missed"].toInt(), 1);
        QVERIFY(!paused["active"].toBool());
        QCOMPARE(s.request("POST", "/api/trade/routes/delete", {{"route_id", route["id"]}}, p.token).status,
                 200);
        QVERIFY(s.request("GET", "/api/trade/routes", {}, p.token).body["routes"].toArray().isEmpty());
    }

    // Checks the board of a new player, then runs the simulation with figures taken from its
    // nearest nest, so the test works with whatever level that nest has.
    void missions_board_nests_chests_claims_and_simulation() {
        TestServer s;
        const Player p = player(s, "jaeger");
        const QJsonObject board = s.request("GET", "/api/missions", {}, p.token).body.toObject();
        QCOMPARE(board["cap"].toInt(), mission_rules::DAILY_CAP);
        QCOMPARE(board["points"].toInt(), 0);
        QCOMPARE(board["milestones"].toArray().size(), mission_rules::chests().size());
        QVERIFY(!board["milestones"][0]["reached"].toBool());
        const QJsonArray targets = board["missions"].toArray();
        QVERIFY(!targets.isEmpty());
        double last = 0;
        for (const QJsonValue& t : targets) {
            // The list must be sorted by distance, nearest first; equal distances are allowed.
            QVERIFY(t["distance"].toDouble() >= last);
            last = t["distance"].toDouble();
        }
        const QJsonObject nest = targets[0].toObject();
        const QJsonObject threat = nest["threat"].toObject();
        const int level = nest["level"].toInt();
        // Power grows with the square of the level: 1500 at level 1, 6000 at level 2.
        QCOMPARE(threat["power"].toDouble(), 1500.0 * level * level);
        // A nest not yet won and a milestone not yet reached both give 400. A milestone that does
        // not exist, such as 31, gives 404.
        QCOMPARE(s.request("POST", "/api/missions/claim", {{"mission_id", nest["id"]}}, p.token).status, 400);
        QCOMPARE(s.request("POST", "/api/missions/milestone", {{"milestone", 30}}, p.token).status, 400);
        QCOMPARE(s.request("POST", "/api/missions/milestone", {{"milestone", 31}}, p.token).status, 404);

        // The nest's reported units weigh exactly its reported power.
        const QJsonObject defender{
            {"ships", threat["ships"]}, {"defenses", threat["defenses"]}, {"techs", QJsonObject{}}};
        // A light fighter weighs 60, so this builds twice the nest's power. At level 1 that is
        // 1500 / 60 * 2 = 50 fighters with 3000 against 1500.
        const int fighters = int(threat["power"].toDouble() / 60) * 2;
        const Reply win =
            s.request("POST", "/api/simulate",
                      {{"attacker", QJsonObject{{"ships", QJsonObject{{"light_fighter", fighters}}}}},
                       {"defender", defender},
                       {"npc", true}},
                      p.token);
        QCOMPARE(win.status, 200);
        const QJsonObject report = win.body["report"].toObject();
        QCOMPARE(report["winner"].toString(), QString("attacker"));
        // At twice the defender's power the loss share is 0.5, so half the fighters fall, 25 at
        // level 1. Each is worth 3000 metal, which makes 75000.
        QCOMPARE(report["attacker_losses"]["ships"]["light_fighter"].toInt(), fighters / 2);
        QCOMPARE(report["attacker_loss_value"]["metal"].toDouble(), 3000.0 * (fighters / 2));
        QCOMPARE(report["defender_losses"]["defenses"]["rocket_launcher"].toInt(), 6 * level * level);
        QVERIFY(report["debris"]["metal"].toDouble() > 0);
        // A single fighter brings 60 against at least 1500. The losing attacker loses its whole
        // fleet, so the one ship is gone.
        const Reply lose = s.request(
            "POST", "/api/simulate",
            {{"attacker", QJsonObject{{"ships", QJsonObject{{"light_fighter", 1}}}}}, {"defender", defender}},
            p.token);
        QCOMPARE(lose.body["report"]["winner"].toString(), QString("defender"));
        QCOMPARE(lose.body["report"]["attacker_losses"]["ships"]["light_fighter"].toInt(), 1);
    }

    // Flies a real attack and follows it to the board, the claim and the mailbox. The win itself
    // adds the points; the claim is a separate step that works once.
    void a_won_attack_on_a_nest_counts_and_pays_once() {
        TestServer s;
        const Player p = player(s, "nestjaeger");
        // The weakest nest on the board, attacked with twice its power.
        QJsonObject nest;
        // The strict comparison keeps the first of several nests with the same level.
        for (const QJsonValue& t : s.request("GET", "/api/missions", {}, p.token).body["missions"].toArray())
            if (nest.isEmpty() || t["level"].toInt() < nest["level"].toInt()) nest = t.toObject();
        const int level = nest["level"].toInt();
        // 50 fighters of weight 60 make 3000 per squared level, twice the nest's 1500.
        const int fighters = 50 * level * level;
        QVERIFY(s.grow_fleet_base(p.account, 1));
        // The rest of the fleet as a gift, redeemed at home.
        s.world.grant_item(p.account, "fleet_gift", "Flotte",
                           {{"ships", QJsonObject{{"light_fighter", fighters - 1}}}});
        // The gift's id is looked up by the name it was granted under, since redeeming needs the
        // id.
        int gift = 0;
        for (const QJsonValue& i : s.request("GET", "/api/inventory", {}, p.token).body["items"].toArray())
            if (i["name"].toString() == "Flotte") gift = i["id"].toInt();
        // Redeemed on the home planet, because the attack starts there.
        QCOMPARE(s.world.inventory_redeem(p.account, gift, p.home, 0).status, 200);
        const QJsonObject order{{"planet_id", p.home},
                                {"target", nest["coords"]},
                                {"mission", "attack"},
                                {"ships", QJsonObject{{"light_fighter", fighters}}},
                                {"speed_percent", 100}};
        // Waits until the fleet is home again, within the same day.
        QVERIFY(s.order_and_wait(s.world.fleet_order(p.account, order, true)));
        QJsonObject board = s.request("GET", "/api/missions", {}, p.token).body.toObject();
        QCOMPARE(board["done_today"].toInt(), 1);
        QCOMPARE(board["points"].toInt(), mission_rules::nest_points(level));
        // If the nest had left the board, `won` would stay empty and the check for `done` would
        // fail.
        QJsonObject won;
        for (const QJsonValue& t : board["missions"].toArray())
            if (t["id"] == nest["id"]) won = t.toObject();
        QVERIFY(won["done"].toBool());
        QVERIFY(!won["claimed"].toBool());
        QCOMPARE(s.request("POST", "/api/missions/claim", {{"mission_id", nest["id"]}}, p.token).status, 200);
        // A repeated claim gives 409, unlike the 400 for a nest that was never won.
        QCOMPARE(s.request("POST", "/api/missions/claim", {{"mission_id", nest["id"]}}, p.token).status, 409);
        QVERIFY(s.request("GET", "/api/missions", {}, p.token).body["missions"].toArray().size() > 0);
        // The battle report uses the flights' combat record.
        bool reported = false;
        const QJsonValue mailbox = s.request("GET", "/api/messages", {}, p.token).body;
        // Accepts the mailbox as a bare list or as an object with `messages`. Messages without a
        // report compare as unequal, so one report with the attacker as winner is enough.
        for (const QJsonValue& m : mailbox.isArray() ? mailbox.toArray() : mailbox["messages"].toArray())
            reported = reported || m["body"]["report"]["winner"].toString() == "attacker";
        QVERIFY(reported);
    }
};

ORBANEL_TEST_MAIN(TestTradeMissions)
#include "test_trade_missions.moc"
