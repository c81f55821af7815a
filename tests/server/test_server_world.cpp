// The local game server's world on a clock of the test's own: jobs finish on time and push their
// completion, stocks grow up to storage, fleets arrive and come home with their pushes.
#include "test_support.h"
#include "world.h"

#include <QDateTime>

namespace {
// An hour in milliseconds, the unit of the clock handed to the world.
constexpr qint64 HOUR = 3600 * 1000;

// One recorded push. The account it was meant for is not kept, so the tests cannot tell receivers
// apart.
struct Pushed {
    QString type;
    QJsonObject payload;
};

qint64 ms_of(const QJsonValue& iso) {
    return QDateTime::fromString(iso.toString(), Qt::ISODate).toMSecsSinceEpoch();
}
} // namespace

// The clock and the recorded pushes belong to the test object and carry over from one test to the
// next. Tests therefore reckon from the current _now and clear _pushed before counting.
class TestServerWorld : public QObject {
    Q_OBJECT
    qint64 _now = 1'800'000'000'000;
    QList<Pushed> _pushed;

    std::unique_ptr<World> make_world(double time_scale) {
        // The world asks for the time through this function on each use, so changing _now moves
        // all worlds made here at once. It captures this object, which has to outlive them.
        auto world = std::make_unique<World>(time_scale, [this] { return _now; });
        world->push = [this](int, const QString& type, const QJsonObject& payload) {
            _pushed.append({type, payload});
        };
        return world;
    }

    int sign_up(World& world, const QString& name) {
        // Registers as a player would and looks the account up by its token; a refused
        // registration leaves an empty token.
        const Reply reply = world.register_account(name, "geheim123");
        return world.account_of(reply.body["token"].toString());
    }

    int pushes_of(const QString& type) const {
        int n = 0;
        for (const Pushed& p : _pushed)
            n += p.type == type;
        return n;
    }

    // Orders, lets `hours` pass and finishes what is due.
    bool order_then_wait(World& world, const Reply& reply, double hours = 500) {
        // The order has already been placed when this runs, since the reply is its argument. A
        // refusal is logged with the server's own text and the clock stays put.
        if (reply.status != 200) {
            qWarning() << reply.body["error"].toString();
            return false;
        }
        // The default of 500 hours is far longer than the jobs ordered here; advance() then
        // completes what has fallen due.
        _now += qint64(hours * HOUR);
        world.advance();
        return true;
    }

private slots:
    void a_job_finishes_on_time_and_pushes_its_completion() {
        // The second round runs at ten times the speed in a new world, but on the clock the first
        // one left behind.
        for (const double scale : {1.0, 10.0}) {
            auto world = make_world(scale);
            const int account = sign_up(*world, "zeit");
            // Drops what the previous round recorded, so the counts below start from 0.
            _pushed.clear();
            const qint64 start = _now;
            const Reply build = world->build(account, 0, "solar_plant", 0);
            QCOMPARE(build.status, 200);
            // 105 metal and crystal: 151.2 s of game time.
            const qint64 length = std::llround(151200 / scale);
            // The reported time is cut to whole seconds, which the integer division imitates: an
            // end at 151200 ms after a full second is reported as 151000.
            QCOMPARE(ms_of(build.body["item"]["finish_at"]), (start + length) / 1000 * 1000);
            // One millisecond early nothing may happen, although the reported finish has already
            // passed. The job must therefore keep its exact end internally.
            _now = start + length - 1;
            world->advance();
            QCOMPARE(_pushed.size(), 0);
            // Due means reached, not passed: at exactly this millisecond the job completes.
            _now = start + length;
            world->advance();
            QCOMPARE(_pushed.size(), 1);
            QCOMPARE(_pushed[0].type, QString("queue_completed"));
            QCOMPARE(_pushed[0].payload["item_key"].toString(), QString("solar_plant"));
            QCOMPARE(_pushed[0].payload["kind"].toString(), QString("building"));
            QCOMPARE(_pushed[0].payload["finished"].toBool(), true);
            const QJsonObject planet = world->overview(account, 0).body["planet"].toObject();
            QCOMPARE(planet.value("buildings")["solar_plant"].toInt(), 1);
            QCOMPARE(planet.value("strands")["solar_plant"].toArray(), QJsonArray{1});
        }
    }

    void cancelling_a_level_takes_its_later_levels_and_refunds_them() {
        auto world = make_world(1.0);
        const int account = sign_up(*world, "storno");
        // Gives the id of the queued item, or 0 when the order was refused, which the comparisons
        // below would catch.
        const auto order = [&](const char* key) {
            return world->build(account, 0, key, 0).body["item"]["id"].toInt();
        };
        const auto state = [&] { return world->overview(account, 0).body.toObject(); };
        const auto stock = [&](const char* r) {
            return state()["planet"].toObject()["resources"].toObject()[r].toDouble();
        };
        const int first = order("solar_plant");
        // The second order is the next level of the same building and depends on the first.
        QVERIFY(order("solar_plant") > first);
        // Only the first id is cancelled, yet the queue must end up empty, because level 2 cannot
        // be built without level 1.
        QCOMPARE(world->cancel_queue(account, first).status, 200);
        QCOMPARE(state()["queue"].toArray().size(), 0);
        // Both levels are refunded in full. The clock stands still throughout this test, so no
        // production blurs the exact amounts.
        QCOMPARE(stock("metal"), 500.0);
        QCOMPARE(stock("crystal"), 500.0);
        // The id is spent: cancelling again finds nothing and cannot refund twice.
        QCOMPARE(world->cancel_queue(account, first).status, 404);
        // Another building's level stays, and so does its cost.
        QVERIFY(order("metal_mine") > 0);
        // The solar plant is queued behind the mine inside this call and cancelled at once.
        QCOMPARE(world->cancel_queue(account, order("solar_plant")).status, 200);
        const QJsonArray queue = state()["queue"].toArray();
        QCOMPARE(queue.size(), 1);
        QCOMPARE(queue[0]["item_key"].toString(), QString("metal_mine"));
        // 500 less the 60 metal for the mine; the solar plant's cost has come back.
        QCOMPARE(stock("metal"), 440.0);
    }

    void stocks_grow_with_production_up_to_storage() {
        auto world = make_world(1.0);
        const int account = sign_up(*world, "lager");
        // Unbuilt mines still yield 30 metal and 15 crystal an hour.
        _now += 10 * HOUR;
        // There is no advance() here: stocks are brought up to the current time when they are
        // read. Ten hours turn 500 into 500 + 10 * 30 = 800 metal and 500 + 10 * 15 = 650 crystal.
        QJsonObject planet = world->overview(account, 0).body["planet"].toObject();
        QCOMPARE(planet.value("resources")["metal"].toDouble(), 800.0);
        QCOMPARE(planet.value("resources")["crystal"].toDouble(), 650.0);
        QCOMPARE(planet.value("production")["metal_per_hour"].toDouble(), 30.0);
        // Without a limit this would reach 800 + 30000 = 30800 metal; storage stops it at 10000.
        _now += 1000 * HOUR;
        planet = world->overview(account, 0).body["planet"].toObject();
        QCOMPARE(planet.value("resources")["metal"].toDouble(), 10000.0);
        QCOMPARE(planet.value("storage")["metal"].toDouble(), 10000.0);

        // At ten times the speed the same hour yields ten times as much, and says so.
        auto fast = make_world(10.0);
        // The account is created after the clock has jumped, so its stocks start at 500 now and
        // owe nothing to the earlier hours.
        const int quick = sign_up(*fast, "schnell");
        _now += HOUR;
        planet = fast->overview(quick, 0).body["planet"].toObject();
        // One hour at 300 an hour gives 500 + 300 = 800, what the slow world needed ten hours for.
        QCOMPARE(planet.value("resources")["metal"].toDouble(), 800.0);
        QCOMPARE(planet.value("production")["metal_per_hour"].toDouble(), 300.0);
    }

    void ships_are_built_unit_by_unit_and_fleets_come_home() {
        auto world = make_world(1.0);
        const int account = sign_up(*world, "flotte");
        World& w = *world;
        const int home = w.overview(account, 0).body["planet"]["id"].toInt();
        // Each step waits for its job to end, which also lets the stocks refill for the next
        // order. A refusal anywhere in the chain stops the test at that line.
        QVERIFY(order_then_wait(w, w.build(account, home, "solar_plant", 0)));
        QVERIFY(order_then_wait(w, w.build(account, home, "solar_plant", 0)));
        QVERIFY(order_then_wait(w, w.build(account, home, "deuterium_synth", 0)));
        QVERIFY(order_then_wait(w, w.build(account, home, "research_lab", 0)));
        QVERIFY(order_then_wait(w, w.research(account, home, "energy_tech")));
        QVERIFY(order_then_wait(w, w.research(account, home, "combustion_drive")));
        QVERIFY(order_then_wait(w, w.build(account, home, "robotics_factory", 0)));
        QVERIFY(order_then_wait(w, w.build(account, home, "robotics_factory", 0)));
        QVERIFY(order_then_wait(w, w.build(account, home, "shipyard", 0)));

        // Two fighters, one after the other: 4000 metal and crystal each at shipyard level 1.
        _pushed.clear();
        const Reply order = w.shipyard(account, home, "ship", "light_fighter", 2);
        QCOMPARE(order.status, 200);
        const double unit_seconds = order.body["item"]["unit_seconds"].toDouble();
        // 0.8 hours, or 2880 seconds for a single ship, not for the whole order of two.
        QCOMPARE(unit_seconds, 2880.0); // 4000 / (2500 * 2) hours
        _now += qint64(unit_seconds * 1000);
        w.advance();
        QCOMPARE(pushes_of("queue_completed"), 1);
        // A ship is delivered and pushed as soon as it is done; "finished" stays false while the
        // order still has units left.
        QCOMPARE(_pushed.last().payload["finished"].toBool(), false);
        QCOMPARE(w.overview(account, home).body["planet"]["ships"]["light_fighter"].toInt(), 1);
        _now += qint64(unit_seconds * 1000);
        w.advance();
        QCOMPARE(_pushed.last().payload["finished"].toBool(), true);
        QCOMPARE(w.overview(account, home).body["planet"]["ships"]["light_fighter"].toInt(), 2);

        // An exploring flight to an empty place: launched, arrived with a message, home again.
        const QJsonObject planet = w.overview(account, home).body["planet"].toObject();
        const QJsonObject target{
            {"galaxy", planet["galaxy"]}, {"system", planet["system"]}, {"position", 15}};
        const QJsonObject flight{{"planet_id", home},
                                 {"target", target},
                                 {"mission", "explore"},
                                 {"ships", QJsonObject{{"light_fighter", 2}}},
                                 {"cargo", QJsonObject{{"metal", 50}}},
                                 {"speed_percent", 100}};
        // Three ships are asked for where two stand. The refusal must leave both in place for the
        // real flight.
        QCOMPARE(w.fleet_order(account,
                               QJsonObject{{"planet_id", home},
                                           {"target", target},
                                           {"mission", "explore"},
                                           {"ships", QJsonObject{{"light_fighter", 3}}}},
                               true)
                     .body["error"]
                     .toString(),
                 QString("So viele Schiffe gibt es hier nicht"));
        // The same order with false only calculates and launches nothing, so it can be sent for
        // real afterwards.
        const Reply preview = w.fleet_order(account, flight, false);
        // Two fighters carry 50 each, which leaves room for the 50 metal on board.
        QCOMPARE(preview.body["cargo_capacity"].toDouble(), 100.0);
        _pushed.clear();
        const Reply sent = w.fleet_order(account, flight, true);
        QCOMPARE(sent.status, 200);
        // value(0) gives an empty entry if nothing was pushed, so the comparison fails cleanly
        // instead of reading outside the list.
        QCOMPARE(_pushed.value(0).type, QString("fleet_launched"));
        // The ships leave the planet's count at launch, not on arrival.
        QCOMPARE(w.overview(account, home).body["planet"]["ships"]["light_fighter"].toInt(), 0);
        const qint64 arrive = ms_of(sent.body["fleet"]["arrive_at"]),
                     back = ms_of(sent.body["fleet"]["return_at"]);
        // The times are whole seconds, the preview rounded.
        QVERIFY(qAbs((arrive - _now) / 1000.0 - preview.body["duration_seconds"].toDouble()) <= 1.5);

        // One second past the reported arrival covers any fraction lost in the text.
        _now = arrive + 1000;
        w.advance();
        QCOMPARE(pushes_of("fleet_arrived"), 1);
        QCOMPARE(pushes_of("message"), 1);
        QCOMPARE(w.messages(account, 50).body.toArray().size(), 1);
        // After arriving, the fleet is still listed, as it is now flying home.
        QCOMPARE(w.overview(account, home).body["fleets"].toArray().size(), 1);
        _now = back + 1000;
        w.advance();
        QCOMPARE(pushes_of("fleet_returned"), 1);
        const QJsonObject after = w.overview(account, home).body.toObject();
        QCOMPARE(after["fleets"].toArray().size(), 0);
        // Both ships are back in the planet's count, and the fleet has left the list.
        QCOMPARE(after["planet"]["ships"]["light_fighter"].toInt(), 2);
    }
};

ORBANEL_TEST_MAIN(TestServerWorld)
#include "test_server_world.moc"
