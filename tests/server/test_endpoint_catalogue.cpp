// Every endpoint operation of the client's `Api`, sent to the server in this process over
// loopback HTTP: each is answered with JSON of the shape the client reads (or, where the game
// state needed for success is not built here, with the refusal named in the table). Fixture
// replies are checked like real ones, and every fixture reply must still belong to an operation.
#include "api.h"
#include "credentials.h"
#include "json_read.h"
#include "server_test_support.h"
#include "service_test_support.h"
#include "test_support.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {
using Operation = std::function<QCoro::Task<RequestResult>()>;

// Turns a JSON value into the word that the shape strings use for its type. A missing key and a
// JSON null both come out as "none". No shape asks for "none", so in misfit() either one fails the
// field instead of passing unnoticed.
QString type_of(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Bool:
        return "bool";
    case QJsonValue::Double:
        return "number";
    case QJsonValue::String:
        return "string";
    case QJsonValue::Array:
        return "array";
    case QJsonValue::Object:
        return "object";
    // Null and Undefined both land here. o.value(key) gives Undefined for a key that is absent, so
    // a lost field is reported as "key is none, not number" or the like.
    default:
        return "none";
    }
}

// What is wrong with `r` against `shape`: "key:type ..." for an object, "[]" for an array,
// "!status" for a refusal with an error text. Empty when it fits.
QString misfit(const RequestResult& r, const QString& shape) {
    // Refusals are settled first, because the r.ok test further down would report every refused
    // reply as a misfit. For "!404", mid(1) is "404" and toInt() gives the status to compare.
    if (shape.startsWith('!')) {
        // Both parts must hold: the exact status and a non-empty error text. A bare 400 without an
        // explanation fails a "!400" row.
        if (r.status != shape.mid(1).toInt() || r.error.isEmpty())
            return QString("expected refusal %1, got %2 %3").arg(shape.mid(1)).arg(r.status).arg(r.error);
        // A fitting refusal ends here; its data is not looked at.
        return {};
    }
    // From here on the shape describes a success, so any refusal is a misfit, whatever its body
    // holds.
    if (!r.ok) return QString("refused: %1 %2").arg(r.status).arg(r.error);
    // For "[]" just the outer type counts. The elements are not inspected, and an empty list
    // passes.
    if (shape == "[]") return r.data.isArray() ? QString() : "not an array";
    // An empty shape string also reaches this test, so rows such as mark_read still have to answer
    // with a JSON object, although none of its keys are checked.
    if (!r.data.isObject()) return "not an object";
    const QJsonObject o = r.data.toObject();
    // Splitting an empty shape gives no fields, so the loop is skipped and any object fits. Keys
    // that the shape does not name are ignored, which lets the server add fields without breaking
    // a row.
    for (const QString& field : shape.split(' ', Qt::SkipEmptyParts)) {
        // "id:number" is split into the key "id" and the type "number". The second section() runs
        // from the first colon to the end of the field, so a mistyped field with two colons yields
        // a type that matches nothing.
        const QString key = field.section(':', 0, 0), type = field.section(':', 1);
        // The first field that differs ends the check, so one report names one key even when
        // several are wrong.
        if (type_of(o.value(key)) != type)
            return QString("%1 is %2, not %3").arg(key, type_of(o.value(key)), type);
    }
    return {};
}

// Shared by the planet and planet_power rows, which must both return a whole planet. The literals
// are joined without a separator, so each one but the last needs its trailing space; without it
// "resources:object" and "storage:object" would run together into one field with an impossible
// type.
const char* const PLANET =
    "id:number name:string galaxy:number system:number position:number is_home:bool resources:object "
    "storage:object production:object buildings:object ships:object defenses:object strands:object "
    "strand_slots:number power_factors:object fields_used:number fields_max:number temp_min:number "
    "temp_max:number";
const char* const SKILLS = "free_points:number spent:number skills:array";
const char* const CLAIM = "ok:bool reward:object";
} // namespace

// A single slot walks through the whole table against one server and one account, so the rows are
// steps of one session and not independent cases.
class TestEndpointCatalogue : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() before the test slots, so the Api object is created before the
    // slot below asks for instance().
    void initTestCase() { Api::create(); }

    // The starting state is built directly on s.world, without HTTP. After that each table row
    // goes through Api, its reply is checked by misfit() and then kept in got, where later rows
    // can read it.
    void every_endpoint_answers_with_its_shape() {
        TestServer s;
        Api& api = Api::instance();
        // listen() supplies the address that the client is pointed at. An empty host is treated as
        // a failed start, and the slot stops before any request is sent.
        api.host = s.listen();
        QVERIFY(!api.host.isEmpty());

        // A home planet with a shipyard and fighters, one flight back with a report.
        const QString token = s.sign_up("katalog");
        // The world calls take an account number where the client uses the token, so the same
        // player is held in both forms.
        const int account = s.world.account_of(token);
        const int home = s.grow_fleet_base(account, 3);
        QVERIFY(home > 0);
        // A snapshot taken before the flight. It supplies the coordinates for the order and for
        // the galaxy row.
        const QJsonObject planet = s.world.overview(account, home).body["planet"].toObject();
        // One fighter explores position 15 of the home system. The same order is used three times:
        // for the flight prepared here, for fleet_preview and for fleet_send, so enough ships must
        // remain at home for the later send.
        QJsonObject order{
            {"planet_id", home},
            {"target",
             QJsonObject{{"galaxy", planet["galaxy"]}, {"system", planet["system"]}, {"position", 15}}},
            {"mission", "explore"},
            {"ships", QJsonObject{{"light_fighter", 1}}},
            {"cargo", QJsonObject{{"metal", 0}, {"crystal", 0}, {"deuterium", 0}}},
            {"speed_percent", 100}};
        // The last argument decides whether the fleet really leaves; true sends it.
        const Reply flight = s.world.fleet_order(account, order, true);
        QCOMPARE(flight.status, 200);
        // Moves the server's clock to one second after the arrival instead of waiting for it.
        // s.now counts milliseconds, so the ISO time is converted and 1000 added, which leaves no
        // doubt that the arrival is due.
        s.now = QDateTime::fromString(flight.body["fleet"]["arrive_at"].toString(), Qt::ISODate)
                    .toMSecsSinceEpoch() +
                1000;
        // Changing s.now alone does not handle the arrival; advance() makes the world catch up
        // with the new time and so produces the report.
        s.world.advance();
        // Exactly one message must exist now, since mark_read and delete_message later fetch the
        // id of a real message through message_id().
        QCOMPARE(s.world.messages(account, 50).body.toArray().size(), 1);
        api.token = token;
        // home is captured by value because the Api object outlives this slot, and a reference to
        // the local variable would dangle once the slot returns.
        api.current_planet_id = [home] { return home; };

        // Replies by row name. The inventory and totp_setup replies are read again by the helpers
        // below, so those two rows must keep their names and stand before the rows that use them.
        QHash<QString, QJsonValue> got;
        // Reads the overview afresh at each call, so it sees what the preceding rows have queued
        // or sent. An empty list gives 0 rather than a call to last() on an empty array.
        const auto last_id = [&](const char* list) {
            const QJsonArray items = s.world.overview(account, home).body[list].toArray();
            return items.isEmpty() ? 0 : items.last()["id"].toInt();
        };
        // Asks the world for one message and takes its id. With an empty mailbox the result would
        // be 0, so it belongs before the rows that clear the messages.
        const auto message_id = [&] { return s.world.messages(account, 1).body[0]["id"].toInt(); };
        // Searches the reply stored by the inventory row, not the current inventory. It returns
        // the first item of that kind, or 0 when there is none, and redeeming one item does not
        // change what the next lookup sees.
        const auto item_of = [&](const QString& kind) {
            for (const QJsonValue& item : got["inventory"]["items"].toArray())
                if (item["kind"] == kind) return item["id"].toInt();
            return 0;
        };
        // The secret exists only once the totp_setup row has run, so the code is computed at the
        // moment of the call. It uses the test's clock, divided by 1000 because s.now is in
        // milliseconds and TOTP works with seconds.
        const auto code = [&] { return totp_code(got["totp_setup"]["secret"].toString(), s.now / 1000); };
        // Used by login_gamecenter and link_gamecenter, which are both expected to refuse it with
        // 400.
        const QJsonObject proof{
            {"player_id", "G:1"}, {"signature", "c2ln"}, {"salt", "c2FsdA=="}, {"timestamp", 17}};

        // The order of the rows matters. login needs the first password and so precedes
        // change_password, while account_delete at the end must give the new one. build, research
        // and shipyard fill the queue before queue_move and cancel_queue take an id from it, and
        // fleet_send comes before fleet_recall. bounty_place names the account made by the
        // register row.
        const struct {
            // Serves as the key in got and as the start of a failure message. Two rows with the
            // same name would overwrite each other's reply, hence names such as "overview here"
            // for a second call of the same operation.
            const char* name;
            // Held as a function so that nothing is sent while the table is being built. Arguments
            // such as last_id("queue") or code() are worked out when the row runs, from the state
            // that the earlier rows left.
            Operation call;
            // Read by misfit(): "!404" expects that refusal, "[]" a list, "" any JSON object, and
            // anything else a list of key:type pairs.
            const char* shape;
        } cases[] = {
            // Account and sign-in; the new account's session is left for the grown one again.
            {"register", [&] { return api.register_account("katalog2", "geheim123"); },
             "token:string user:object"},
            {"login", [&] { return api.login("katalog", "geheim123"); }, "token:string user:object"},
            {"login_apple", [&] { return api.login_apple("idt"); }, "!400"},
            {"login_gamecenter", [&] { return api.login_gamecenter(proof, "katalog"); }, "!400"},
            {"link_apple", [&] { return api.link_apple("idt"); }, "!400"},
            {"link_gamecenter", [&] { return api.link_gamecenter(proof); }, "!400"},
            {"change_password", [&] { return api.change_password("geheim123", "geheim456"); }, "ok:bool"},
            {"totp_setup", [&] { return api.totp_setup(); }, "secret:string uri:string"},
            {"totp_enable", [&] { return api.totp_enable(code()); }, "ok:bool enabled:bool"},
            {"totp_disable", [&] { return api.totp_disable(code()); }, "ok:bool enabled:bool"},
            {"set_mode", [&] { return api.set_mode("pve"); },
             "mode:string changeable_at:string inflow:object"},
            {"vacation", [&] { return api.vacation(); }, "active:bool"},
            {"vacation_set", [&] { return api.vacation_set(); }, "active:bool"},
            {"me", [&] { return api.get_json("/api/me"); },
             "limits:object features:object colonisation:object mode:object rank:object arrivals:array"},
            {"health", [&] { return api.get_json("/api/health"); }, "ok:bool time:string"},
            // State and planets.
            {"load_gamedata", [&] { return api.get_json("/api/gamedata"); },
             "buildings:array researches:array ships:array defenses:array"},
            {"overview", [&] { return api.overview(); },
             "planet:object planets:array queue:array account:object fleets:array incoming:array "
             "research:object unread:number inventory:number"},
            {"overview here", [&] { return api.overview(home); }, "planet:object planets:array"},
            {"planet", [&] { return api.planet(home); }, PLANET},
            {"planet_power", [&] { return api.planet_power(home, "metal_mine", 80, true); }, PLANET},
            {"planet_abandon", [&] { return api.planet_abandon(home); }, "!400"}, // the home planet stays
            {"rename_planet", [&] { return api.rename_planet(home, "Katalog"); }, "ok:bool name:string"},
            {"tree", [&] { return api.get_json(QString("/api/tree?planet_id=%1").arg(home)); }, "tree:array"},
            // Production and queues.
            {"build", [&] { return api.build(home, "metal_mine"); }, "ok:bool item:object"},
            {"research", [&] { return api.research(home, "energy_tech"); }, "ok:bool item:object"},
            {"shipyard", [&] { return api.shipyard(home, "defense", "rocket_launcher", 1); },
             "ok:bool item:object"},
            {"queue_move", [&] { return api.queue_move(last_id("queue"), "up"); },
             "!400"}, // one waits at most
            {"cancel_queue", [&] { return api.cancel_queue(last_id("queue")); }, "ok:bool"},
            {"recycle_units", [&] { return api.recycle_units("ship", "light_fighter", 1); },
             "!400"}, // no plant
            // Galaxy and fleets.
            {"galaxy", [&] { return api.galaxy(planet["galaxy"].toInt(), planet["system"].toInt()); },
             "galaxy:number system:number positions:number slots:array"},
            {"galaxy_map", [&] { return api.galaxy_map(1); }, "galaxy:number systems:array"},
            {"galaxy_scan", [&] { return api.galaxy_scan(1); }, "revealed:array radius:number total:number"},
            {"fleet_preview", [&] { return api.fleet_preview(order); },
             "duration_seconds:number fuel:number cargo_capacity:number distance:number outlook:object"},
            {"fleet_send", [&] { return api.fleet_send(order); }, "ok:bool fleet:object"},
            {"fleet_recall", [&] { return api.fleet_recall(last_id("fleets")); }, "ok:bool fleet:object"},
            {"simulate",
             [&] {
                 // One light fighter is given and the other three arguments stay empty; even this
                 // smallest input has to yield a report.
                 return api.simulate({{"light_fighter", 1}}, {}, {}, {});
             },
             "report:object"},
            // Messages.
            {"messages", [&] { return api.messages(); }, "[]"},
            {"mark_read", [&] { return api.mark_read(message_id()); }, ""},
            {"delete_message", [&] { return api.delete_message(message_id()); }, ""},
            {"messages_read_all", [&] { return api.messages_read_all(); }, ""},
            {"messages_seen", [&] { return api.messages_seen(); }, ""},
            {"messages_clear", [&] { return api.messages_clear(); }, ""},
            {"messages_claim", [&] { return api.messages_claim(); }, "claimed:number"},
            // Inventory, tasks, missions, events.
            {"inventory", [&] { return api.inventory(); }, "items:array"},
            {"inventory_redeem", [&] { return api.inventory_redeem(item_of("resource_pack"), home); },
             "ok:bool gained:object item:object"},
            {"inventory_boost_targets", [&] { return api.inventory_boost_targets(item_of("build_boost")); },
             "targets:array"},
            {"tasks", [&] { return api.tasks(); },
             "story:object guide:object guide_done:bool colonies:array dailies:array reset_at:string"},
            // Nothing is done yet on a new account (claims that pay are in the tasks domain's test);
            // the home planet is no colony. The story's first step, power, stands from the start.
            {"guide_claim", [&] { return api.guide_claim(); }, "!400"},
            {"daily_claim", [&] { return api.daily_claim(1); }, "!404"},
            {"story_claim", [&] { return api.story_claim(); }, "ok:bool step:object story:object chapter_done:bool"},
            {"colony_claim", [&] { return api.colony_claim(home); }, "!404"},
            {"quests", [&] { return api.quests(); }, "quests:array"},
            {"quest_claim", [&] { return api.quest_claim(1); }, CLAIM},
            {"missions", [&] { return api.missions(); }, "missions:array milestones:array points:number"},
            {"mission_claim", [&] { return api.mission_claim(1); }, "!400"}, // not cleared
            {"milestone_claim", [&] { return api.milestone_claim(1); }, "!404"}, // no such chest
            {"events", [&] { return api.events(); }, "events:array"},
            // Achievements and skills.
            {"achievements", [&] { return api.achievements(); },
             "achievements:array new:array done:number total:number"},
            {"achievements_unseen", [&] { return api.achievements_unseen(); }, "unlocked:array"},
            {"skills", [&] { return api.skills(); }, SKILLS},
            // A new player has no commander points yet and nothing to reset.
            {"skill_learn", [&] { return api.skill_learn("build_speed"); }, "!400"},
            {"skill_reset", [&] { return api.skill_reset(home); }, "!400"},
            // Rankings and profiles.
            {"highscore", [&] { return api.highscore("points"); }, "[]"},
            {"highscore_me", [&] { return api.highscore_me("points"); },
             "place:number points:number total:number next_points:number"},
            {"highscore_alliances", [&] { return api.highscore_alliances(); }, "alliances:array"},
            {"profile", [&] { return api.profile(); },
             "user_id:number username:string avatar_id:number motto:string points:number"},
            {"profile name", [&] { return api.profile(0, "katalog"); }, "user_id:number username:string"},
            {"profile_set", [&] { return api.profile_set(2, "Hallo"); }, "ok:bool"},
            // Alliance.
            {"alliance", [&] { return api.alliance(); }, "applications:array"},
            {"alliances", [&] { return api.alliances(); }, "alliances:array"},
            // A new account has no senate and no alliance: every alliance action is refused (what
            // members and leaders get is in the alliance domain's test).
            {"alliance_found", [&] { return api.alliance_found("Bund", "BND", "Wir"); }, "!400"},
            {"alliance_apply", [&] { return api.alliance_apply(1, "Hallo"); }, "!404"},
            {"alliance_withdraw", [&] { return api.alliance_withdraw(1); }, "!404"},
            {"alliance_handle", [&] { return api.alliance_handle(1, true); }, "!400"},
            {"alliance_leave", [&] { return api.alliance_leave(); }, "!400"},
            {"alliance_kick", [&] { return api.alliance_kick(2); }, "!400"},
            {"alliance_transfer", [&] { return api.alliance_transfer(2); }, "!400"},
            {"alliance_disband", [&] { return api.alliance_disband(); }, "!400"},
            {"alliance_description", [&] { return api.alliance_description("Neu"); }, "!400"},
            {"alliance_perks", [&] { return api.alliance_perks(); }, "!400"},
            {"alliance_donate", [&] { return api.alliance_donate(1, 2, 3); }, "!400"},
            {"alliance_tech", [&] { return api.alliance_tech("mining"); }, "!400"},
            {"alliance_shop", [&] { return api.alliance_shop("crate"); }, "!400"},
            {"alliance_help_targets", [&] { return api.alliance_help_targets(); }, "!400"},
            {"alliance_help", [&] { return api.alliance_help(1); }, "!400"},
            {"alliance_board", [&] { return api.alliance_board(); }, "!400"},
            {"alliance_board_post", [&] { return api.alliance_board_post("Moin"); }, "!400"},
            {"alliance_board_delete", [&] { return api.alliance_board_delete(1); }, "!400"},
            {"alliance_treaties", [&] { return api.alliance_treaties(); }, "!400"},
            {"treaty_propose", [&] { return api.treaty_propose("BND", "nap"); }, "!400"},
            {"treaty_accept", [&] { return api.treaty_accept(1); }, "!400"},
            {"treaty_decline", [&] { return api.treaty_decline(1); }, "!400"},
            {"treaty_peace", [&] { return api.treaty_peace(1); }, "!400"},
            // Trade and bounties.
            {"trade", [&] { return api.trade(); }, "offers:array prices:array office_level:number federation:object"},
            {"trade_history", [&] { return api.trade_history(); }, "trades:array"},
            {"trade_offer", [&] { return api.trade_offer(0, "metal", 100, "crystal", 50); }, "!400"}, // no office
            {"trade_accept", [&] { return api.trade_accept(1); }, "!404"},
            {"trade_cancel", [&] { return api.trade_cancel(1); }, "!404"},
            {"trade_routes", [&] { return api.trade_routes(); }, "routes:array"},
            {"trade_route_create", [&] { return api.trade_route_create(home, home, 1, 2, 3, 6); }, "!400"},
            {"trade_route_toggle", [&] { return api.trade_route_toggle(1, false); }, "!404"},
            {"trade_route_delete", [&] { return api.trade_route_delete(1); }, "!404"},
            {"federation_trade", [&] { return api.federation_trade("metal", "crystal", 100); },
             "ok:bool gained:number outpost:object deliver_at:string"},
            {"bounties", [&] { return api.bounties(); }, "bounties:array"},
            // The server refuses a prize below its minimum.
            {"bounty_place", [&] { return api.bounty_place("katalog2", 1, 2, 3); }, "!400"},
            // Last: the account goes.
            {"account_delete", [&] { return api.account_delete("geheim456"); }, "ok:bool"},
        };
        // Rows run strictly one after another, each finished before the next begins, because many
        // of them depend on the effect of an earlier one.
        for (const auto& c : cases) {
            // c.call() starts the request and returns a coroutine task; await_result() turns it
            // into a finished result, so the slot itself can stay an ordinary function.
            const RequestResult r = await_result(c.call());
            const QString wrong = misfit(r, c.shape);
            // The first misfit ends the slot, so later rows do not add follow-on failures. The
            // message reads like "build: item is none, not object" followed by the reply. The data
            // goes through a variant because it may be an object or a list; a reply that is
            // neither prints as nothing.
            QVERIFY2(wrong.isEmpty(),
                     qPrintable(QString("%1: %2 %3")
                                    .arg(c.name, wrong,
                                         QString::fromUtf8(QJsonDocument::fromVariant(r.data.toVariant())
                                                               .toJson(QJsonDocument::Compact)))));
            // Stored only after the check, so the helpers never read a reply of the wrong shape.
            got.insert(c.name, r.data);
        }
        // The same call succeeded earlier in the table. After account_delete it must be refused as
        // not signed in.
        QCOMPARE(await_result(api.overview()).status, 401);

        // A fixture reply that no operation asks for any more is dead weight.
        for (const QString& key : s.routes.fixture_keys())
            QVERIFY2(s.served.contains(key), qPrintable(key));
        api.logout();
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the .moc include after this line is
// needed for the meta-object through which Qt Test finds the slots.
ORBANEL_TEST_MAIN(TestEndpointCatalogue)
#include "test_endpoint_catalogue.moc"
