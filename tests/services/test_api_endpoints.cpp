// Every endpoint operation with its method, path, query and body: the wire protocol of the client.
#include "api.h"
#include "service_test_support.h"
#include "test_support.h"

#include <QJsonDocument>

namespace {
// One request as the substitute received it: the path still holds its query string, and the body
// is a JSON null when the operation sends none.
struct Sent {
    QString method;
    QString path;
    QJsonValue body;
};

// Builds an expected body from JSON text. The result is an object, or null for a null pointer, and
// those two do not compare equal.
QJsonValue json(const char* text) {
    if (!text) return QJsonValue::Null;
    // Text that does not parse to an object comes out as an empty object, so a slip in an expected
    // body shows up as a comparison with `{}` and not as a parse error.
    return QJsonDocument::fromJson(text).object();
}
} // namespace

// Checks the wire format through the real operations of `Api`, with the network replaced by a
// coroutine that notes what it was asked. The table in the slot below is the list of exchanges; an
// operation that changes its path or body needs its row changed with it.
class TestApiEndpoints : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the test slots, so the instance is created before the slot
    // below asks for it.
    void initTestCase() { Api::create(); }

    // Works through the table against one Api: empty the log, make the call, wait for its result,
    // then compare the logged request with the row. A failing check leaves the slot, so later rows
    // are not reached after the first mismatch.
    void every_operation_sends_its_exchange() {
        Api& api = Api::instance();
        QList<Sent> sent;
        // The substitute and the planet callback below hold references to locals of this slot, so
        // requests that use them have to be made before it returns.
        api.set_substitute(
            [&sent](QString method, QString path, QJsonValue body) -> QCoro::Task<RequestResult> {
                sent.append({method, path, body});
                // The answer is a success with an empty object, whatever was asked, so the rows
                // examine what is sent and not how a reply is read.
                co_return RequestResult::success(QJsonObject{});
            });
        // 9 differs from the nonzero planet ids passed as arguments in the rows, so outside the
        // fleet order, which brings its own 9, it shows that the operation filled in the current
        // planet. trade_offer does so for a planet of 0, whereas skill_reset sends its 0 as it is.
        int current_planet = 9;
        // The reference is read at the time of the call, so the assignment after the loop takes
        // effect without installing the callback again.
        api.current_planet_id = [&] { return current_planet; };

        using Call = std::function<QCoro::Task<RequestResult>()>;
        // Serves both as the argument and as the expected body of fleet_preview and fleet_send,
        // which shows that the order goes out unchanged.
        const QJsonObject order{{"planet_id", 9},
                                {"target", QJsonObject{{"galaxy", 1}, {"system", 42}, {"position", 7}}},
                                {"mission", "transport"},
                                {"ships", QJsonObject{{"small_cargo", 3}}},
                                {"cargo", QJsonObject{{"metal", 100}}},
                                {"speed_percent", 100}};
        // The username inside the proof tells two behaviours apart: login_gamecenter has to
        // replace `from-proof` with the name it is given, while link_gamecenter has to pass the
        // proof on as it is, username included.
        const QJsonObject proof{{"player_id", "G:1"},
                                {"signature", "c2ln"},
                                {"salt", "c2FsdA=="},
                                {"timestamp", 17},
                                {"public_key_url", "https://keys.example/k"},
                                {"username", "from-proof"}};
        // A row lists its label, the call, and the method, path and body expected from it. Several
        // operations have two rows, with and without an optional argument, so their defaults are
        // pinned too: build sends strand 0 when none is given, messages asks for a limit of 50,
        // and trade_accept sends pay_amount 0.
        const struct {
            const char* name;
            // Kept as a function and not as a finished task, because a QCoro task starts running
            // when its coroutine is called: a stored task would have logged its request while the
            // table was being built, before the loop clears the log.
            Call call;
            // Needed beside the path because some paths serve two operations: `/api/vacation`
            // belongs to vacation as a GET and to vacation_set as a POST. The profile, the
            // alliance board, alliance help and the bounties are split the same way.
            const char* method;
            // Holds the query as well. An id of 0 leaves it out: overview() asks for
            // `/api/overview`, overview(7) for `/api/overview?planet_id=7`. For a profile an id
            // wins over a name, so 12 with `ignored` gives `?user_id=12`. A profile name is
            // percent-encoded, `Nova Prime+1` becoming `Nova%20Prime%2B1`, since a bare plus can
            // be read as a space in a query.
            QString path;
            // A plain `{}` in a row makes a null value, as the GET rows expect, whereas json("{}")
            // is an empty object, as sent by POST operations without arguments such as totp_setup.
            // Optional values differ too: `queue_id` appears when inventory_redeem is given one
            // and `npc` when it is true, but a false `preview`, an empty `recipient` and an empty
            // `username` are written out.
            QJsonValue body; // null: none
        } cases[] = {
            {"login", [&] { return api.login("nova", "pw"); }, "POST", "/api/login",
             json(R"({"username":"nova","password":"pw"})")},
            {"register", [&] { return api.register_account("nova", "pw"); }, "POST", "/api/register",
             json(R"({"username":"nova","password":"pw"})")},
            {"login_apple", [&] { return api.login_apple("idt"); }, "POST", "/api/login/apple",
             json(R"({"identity_token":"idt","username":""})")},
            {"login_gamecenter", [&] { return api.login_gamecenter(proof, "nova"); }, "POST",
             "/api/login/gamecenter",
             [&] {
                 QJsonObject body = proof;
                 // Assigning to an existing key replaces its value, so the expected body has one
                 // username, `nova`, beside the five other fields. This is done on a copy, because
                 // the link_gamecenter row compares against the unchanged proof.
                 body["username"] = "nova";
                 return body;
             }()},
            {"link_apple", [&] { return api.link_apple("idt"); }, "POST", "/api/link/apple",
             json(R"({"identity_token":"idt"})")},
            {"link_gamecenter", [&] { return api.link_gamecenter(proof); }, "POST", "/api/link/gamecenter",
             proof},
            {"change_password", [&] { return api.change_password("a", "b"); }, "POST", "/api/password",
             json(R"({"old_password":"a","new_password":"b"})")},
            {"account_delete", [&] { return api.account_delete("pw"); }, "POST", "/api/account/delete",
             json(R"({"password":"pw"})")},
            {"totp_setup", [&] { return api.totp_setup(); }, "POST", "/api/2fa/setup", json("{}")},
            {"totp_enable", [&] { return api.totp_enable("123456"); }, "POST", "/api/2fa/enable",
             json(R"({"code":"123456"})")},
            {"totp_disable", [&] { return api.totp_disable("123456"); }, "POST", "/api/2fa/disable",
             json(R"({"code":"123456"})")},
            {"set_mode", [&] { return api.set_mode("pve"); }, "POST", "/api/mode", json(R"({"mode":"pve"})")},
            {"vacation", [&] { return api.vacation(); }, "GET", "/api/vacation", {}},
            {"vacation_set", [&] { return api.vacation_set(); }, "POST", "/api/vacation", json("{}")},
            {"overview 0", [&] { return api.overview(); }, "GET", "/api/overview", {}},
            {"overview 7", [&] { return api.overview(7); }, "GET", "/api/overview?planet_id=7", {}},
            {"planet 0", [&] { return api.planet(); }, "GET", "/api/planet", {}},
            {"planet 7", [&] { return api.planet(7); }, "GET", "/api/planet?id=7", {}},
            {"planet_power", [&] { return api.planet_power(7, "metal_mine", 80); }, "POST",
             "/api/planet/power", json(R"({"planet_id":7,"key":"metal_mine","percent":80,"preview":false})")},
            {"planet_abandon", [&] { return api.planet_abandon(7); }, "POST", "/api/planet/abandon",
             json(R"({"planet_id":7})")},
            {"rename_planet", [&] { return api.rename_planet(7, "Tarn"); }, "POST", "/api/planet/rename",
             json(R"({"planet_id":7,"name":"Tarn"})")},
            {"build", [&] { return api.build(7, "metal_mine"); }, "POST", "/api/build",
             json(R"({"planet_id":7,"key":"metal_mine","strand":0})")},
            {"build strand", [&] { return api.build(7, "metal_mine", 2); }, "POST", "/api/build",
             json(R"({"planet_id":7,"key":"metal_mine","strand":2})")},
            {"research", [&] { return api.research(7, "energy_tech"); }, "POST", "/api/research",
             json(R"({"planet_id":7,"key":"energy_tech"})")},
            {"shipyard", [&] { return api.shipyard(7, "ship", "light_fighter", 5); }, "POST", "/api/shipyard",
             json(R"({"planet_id":7,"kind":"ship","key":"light_fighter","amount":5})")},
            {"cancel_queue", [&] { return api.cancel_queue(4711); }, "POST", "/api/queue/cancel",
             json(R"({"item_id":4711})")},
            {"queue_move", [&] { return api.queue_move(4711, "up"); }, "POST", "/api/queue/move",
             json(R"({"item_id":4711,"direction":"up"})")},
            {"recycle_units here", [&] { return api.recycle_units("ship", "light_fighter", 2); }, "POST",
             "/api/recycle", json(R"({"planet_id":9,"kind":"ship","key":"light_fighter","amount":2})")},
            {"recycle_units given", [&] { return api.recycle_units("defense", "rocket_launcher", 1, 3); },
             "POST", "/api/recycle",
             json(R"({"planet_id":3,"kind":"defense","key":"rocket_launcher","amount":1})")},
            {"galaxy", [&] { return api.galaxy(1, 42); }, "GET", "/api/galaxy?galaxy=1&system=42", {}},
            {"galaxy_map", [&] { return api.galaxy_map(2); }, "GET", "/api/galaxy/map?galaxy=2", {}},
            {"galaxy_scan", [&] { return api.galaxy_scan(2); }, "GET", "/api/galaxy/scan?galaxy=2", {}},
            {"fleet_preview", [&] { return api.fleet_preview(order); }, "POST", "/api/fleet/preview", order},
            {"fleet_send", [&] { return api.fleet_send(order); }, "POST", "/api/fleet/send", order},
            {"fleet_recall", [&] { return api.fleet_recall(12); }, "POST", "/api/fleet/recall",
             json(R"({"fleet_id":12})")},
            {"simulate",
             [&] {
                 // The arguments are the attacking ships, then the ships, defenses and techs of
                 // the defender; different keys and amounts make a swapped pair visible. The next
                 // row passes them empty and still expects the four objects in the body, plus
                 // `npc`, which is absent here.
                 return api.simulate({{"cruiser", 2}}, {{"light_fighter", 5}}, {{"rocket_launcher", 3}},
                                     {{"shielding_tech", 1}});
             },
             "POST", "/api/simulate",
             json(
                 R"({"attacker":{"ships":{"cruiser":2}},"defender":{"ships":{"light_fighter":5},"defenses":{"rocket_launcher":3},"techs":{"shielding_tech":1}}})")},
            {"simulate npc", [&] { return api.simulate({}, {}, {}, {}, true); }, "POST", "/api/simulate",
             json(
                 R"({"attacker":{"ships":{}},"defender":{"ships":{},"defenses":{},"techs":{}},"npc":true})")},
            {"messages", [&] { return api.messages(); }, "GET", "/api/messages?limit=50", {}},
            {"messages 100", [&] { return api.messages(100); }, "GET", "/api/messages?limit=100", {}},
            {"mark_read", [&] { return api.mark_read(5); }, "POST", "/api/messages/read",
             json(R"({"message_id":5})")},
            {"delete_message", [&] { return api.delete_message(5); }, "POST", "/api/messages/delete",
             json(R"({"message_id":5})")},
            {"messages_read_all", [&] { return api.messages_read_all(); }, "POST", "/api/messages/read_all",
             json("{}")},
            {"messages_seen", [&] { return api.messages_seen(); }, "POST", "/api/messages/seen", json("{}")},
            {"messages_clear", [&] { return api.messages_clear(); }, "POST", "/api/messages/clear",
             json("{}")},
            {"messages_claim", [&] { return api.messages_claim(); }, "POST", "/api/messages/claim",
             json("{}")},
            {"inventory", [&] { return api.inventory(); }, "GET", "/api/inventory", {}},
            {"inventory_redeem", [&] { return api.inventory_redeem(3, 7); }, "POST", "/api/inventory/redeem",
             json(R"({"item_id":3,"planet_id":7})")},
            {"inventory_redeem queue", [&] { return api.inventory_redeem(3, 7, 4711); }, "POST",
             "/api/inventory/redeem", json(R"({"item_id":3,"planet_id":7,"queue_id":4711})")},
            {"inventory_boost_targets",
             [&] { return api.inventory_boost_targets(3); },
             "GET",
             "/api/inventory/boost-targets?item_id=3",
             {}},
            {"tasks", [&] { return api.tasks(); }, "GET", "/api/tasks", {}},
            {"guide_claim", [&] { return api.guide_claim(); }, "POST", "/api/tasks/guide", json("{}")},
            {"daily_claim", [&] { return api.daily_claim(2); }, "POST", "/api/tasks/daily",
             json(R"({"daily_id":2})")},
            {"story_claim", [&] { return api.story_claim(); }, "POST", "/api/tasks/story", json("{}")},
            {"colony_claim", [&] { return api.colony_claim(7); }, "POST", "/api/tasks/colony",
             json(R"({"planet_id":7})")},
            {"quests", [&] { return api.quests(); }, "GET", "/api/quests", {}},
            {"quest_claim", [&] { return api.quest_claim(4); }, "POST", "/api/quests/claim",
             json(R"({"quest_id":4})")},
            {"missions", [&] { return api.missions(); }, "GET", "/api/missions", {}},
            {"mission_claim", [&] { return api.mission_claim(4); }, "POST", "/api/missions/claim",
             json(R"({"mission_id":4})")},
            {"milestone_claim", [&] { return api.milestone_claim(3); }, "POST", "/api/missions/milestone",
             json(R"({"milestone":3})")},
            {"events", [&] { return api.events(); }, "GET", "/api/events", {}},
            {"achievements", [&] { return api.achievements(); }, "GET", "/api/achievements", {}},
            {"achievements_unseen",
             [&] { return api.achievements_unseen(); },
             "GET",
             "/api/achievements/unseen",
             {}},
            {"skills", [&] { return api.skills(); }, "GET", "/api/skills", {}},
            {"skill_learn", [&] { return api.skill_learn("logistics"); }, "POST", "/api/skills/learn",
             json(R"({"key":"logistics"})")},
            {"skill_reset", [&] { return api.skill_reset(0); }, "POST", "/api/skills/reset",
             json(R"({"planet_id":0})")},
            {"highscore",
             [&] { return api.highscore("fleet points"); },
             "GET",
             "/api/highscore?by=fleet points&limit=50",
             {}},
            {"highscore_me",
             [&] { return api.highscore_me("total"); },
             "GET",
             "/api/highscore/me?by=total",
             {}},
            {"highscore_alliances",
             [&] { return api.highscore_alliances(10); },
             "GET",
             "/api/highscore/alliances?limit=10",
             {}},
            {"profile own", [&] { return api.profile(); }, "GET", "/api/profile", {}},
            {"profile id", [&] { return api.profile(12, "ignored"); }, "GET", "/api/profile?user_id=12", {}},
            {"profile name",
             [&] { return api.profile(0, "Nova Prime+1"); },
             "GET",
             "/api/profile?name=Nova%20Prime%2B1",
             {}},
            {"profile_set", [&] { return api.profile_set(3, "Hallo"); }, "POST", "/api/profile",
             json(R"({"avatar_id":3,"motto":"Hallo"})")},
            {"alliance", [&] { return api.alliance(); }, "GET", "/api/alliance", {}},
            {"alliances", [&] { return api.alliances(); }, "GET", "/api/alliances", {}},
            {"alliance_found", [&] { return api.alliance_found("Bund", "BND", "Wir"); }, "POST",
             "/api/alliance/found", json(R"({"name":"Bund","tag":"BND","description":"Wir"})")},
            {"alliance_apply", [&] { return api.alliance_apply(2, "Hallo"); }, "POST", "/api/alliance/apply",
             json(R"({"alliance_id":2,"message":"Hallo"})")},
            {"alliance_withdraw", [&] { return api.alliance_withdraw(2); }, "POST", "/api/alliance/withdraw",
             json(R"({"alliance_id":2})")},
            {"alliance_handle", [&] { return api.alliance_handle(8, true); }, "POST", "/api/alliance/handle",
             json(R"({"application_id":8,"accept":true})")},
            {"alliance_leave", [&] { return api.alliance_leave(); }, "POST", "/api/alliance/leave",
             json("{}")},
            {"alliance_kick", [&] { return api.alliance_kick(5); }, "POST", "/api/alliance/kick",
             json(R"({"user_id":5})")},
            {"alliance_transfer", [&] { return api.alliance_transfer(5); }, "POST", "/api/alliance/transfer",
             json(R"({"user_id":5})")},
            {"alliance_disband", [&] { return api.alliance_disband(); }, "POST", "/api/alliance/disband",
             json("{}")},
            {"alliance_description", [&] { return api.alliance_description("Neu"); }, "POST",
             "/api/alliance/description", json(R"({"description":"Neu"})")},
            {"alliance_perks", [&] { return api.alliance_perks(); }, "GET", "/api/alliance/perks", {}},
            {"alliance_donate", [&] { return api.alliance_donate(1, 2, 3); }, "POST", "/api/alliance/donate",
             json(R"({"metal":1,"crystal":2,"deuterium":3})")},
            {"alliance_tech", [&] { return api.alliance_tech("mining"); }, "POST", "/api/alliance/tech",
             json(R"({"tech":"mining"})")},
            {"alliance_shop", [&] { return api.alliance_shop("crate"); }, "POST", "/api/alliance/shop",
             json(R"({"item":"crate"})")},
            {"alliance_help_targets",
             [&] { return api.alliance_help_targets(); },
             "GET",
             "/api/alliance/help",
             {}},
            {"alliance_help", [&] { return api.alliance_help(4711); }, "POST", "/api/alliance/help",
             json(R"({"queue_id":4711})")},
            {"alliance_board", [&] { return api.alliance_board(); }, "GET", "/api/alliance/board", {}},
            {"alliance_board_post", [&] { return api.alliance_board_post("Moin"); }, "POST",
             "/api/alliance/board", json(R"({"body":"Moin"})")},
            {"alliance_board_delete", [&] { return api.alliance_board_delete(3); }, "POST",
             "/api/alliance/board/delete", json(R"({"entry_id":3})")},
            {"alliance_treaties",
             [&] { return api.alliance_treaties(); },
             "GET",
             "/api/alliance/treaties",
             {}},
            {"treaty_propose", [&] { return api.treaty_propose("BND", "nap"); }, "POST",
             "/api/alliance/treaties/propose", json(R"({"tag":"BND","kind":"nap"})")},
            {"treaty_accept", [&] { return api.treaty_accept(6); }, "POST", "/api/alliance/treaties/accept",
             json(R"({"treaty_id":6})")},
            {"treaty_decline", [&] { return api.treaty_decline(6); }, "POST",
             "/api/alliance/treaties/decline", json(R"({"treaty_id":6})")},
            {"treaty_peace", [&] { return api.treaty_peace(6); }, "POST", "/api/alliance/treaties/peace",
             json(R"({"treaty_id":6})")},
            {"trade", [&] { return api.trade(); }, "GET", "/api/trade", {}},
            {"trade_history", [&] { return api.trade_history(); }, "GET", "/api/trade/history?limit=50", {}},
            {"trade_offer here", [&] { return api.trade_offer(0, "metal", 1000, "crystal", 500); }, "POST",
             "/api/trade/offer",
             json(
                 R"({"planet_id":9,"offer_kind":"metal","offer_amount":1000,"want_kind":"crystal","want_amount":500,"recipient":""})")},
            {"trade_accept here", [&] { return api.trade_accept(5); }, "POST", "/api/trade/accept",
             json(R"({"offer_id":5,"planet_id":9,"pay_amount":0})")},
            {"trade_accept given", [&] { return api.trade_accept(5, 2, 300); }, "POST", "/api/trade/accept",
             json(R"({"offer_id":5,"planet_id":2,"pay_amount":300})")},
            {"trade_cancel", [&] { return api.trade_cancel(5); }, "POST", "/api/trade/cancel",
             json(R"({"offer_id":5})")},
            {"trade_routes", [&] { return api.trade_routes(); }, "GET", "/api/trade/routes", {}},
            {"trade_route_create", [&] { return api.trade_route_create(1, 2, 10, 20, 30, 6); }, "POST",
             "/api/trade/routes/create",
             json(
                 R"({"from_planet":1,"to_planet":2,"metal":10,"crystal":20,"deuterium":30,"interval_hours":6})")},
            {"trade_route_toggle", [&] { return api.trade_route_toggle(3, false); }, "POST",
             "/api/trade/routes/toggle", json(R"({"route_id":3,"active":false})")},
            {"trade_route_delete", [&] { return api.trade_route_delete(3); }, "POST",
             "/api/trade/routes/delete", json(R"({"route_id":3})")},
            {"federation_trade here", [&] { return api.federation_trade("metal", "deuterium", 5000); },
             "POST", "/api/trade/federation",
             json(R"({"planet_id":9,"give":"metal","get":"deuterium","amount":5000})")},
            {"bounties", [&] { return api.bounties(); }, "GET", "/api/bounties", {}},
            {"bounty_place", [&] { return api.bounty_place("Vex", 1, 2, 3); }, "POST", "/api/bounties",
             json(R"({"target":"Vex","metal":1,"crystal":2,"deuterium":3})")},
        };
        for (const auto& c : cases) {
            // Drops the request of the previous row, which the size check and the index 0 below
            // depend on.
            sent.clear();
            // A failed or overdue result stops the test with the row's name. The substitute itself
            // does not suspend, so the ten-second default limit matters just for a call that does
            // not finish.
            QVERIFY2(await_result(c.call()).ok, c.name);
            // An operation that sent nothing or asked twice fails here, and the checks below can
            // then read `sent[0]` without going past the end.
            QVERIFY2(sent.size() == 1, c.name);
            QVERIFY2(sent[0].method == c.method, c.name);
            // Method, path and body are checked apart, so the failing check shows which part
            // differs; this message also gives the path that was sent.
            QVERIFY2(sent[0].path == c.path, qPrintable(QString("%1: %2").arg(c.name, sent[0].path)));
            // QJsonObject keeps its keys sorted, so the order in which an operation fills in its
            // body does not matter, but a missing, extra or mistyped value does: 7 and "7" are
            // unequal. The message converts through toObject(), so a null body is printed as `{}`
            // just like an empty one.
            QVERIFY2(sent[0].body == c.body,
                     qPrintable(QString("%1: %2").arg(
                         c.name, QJsonDocument(sent[0].body.toObject()).toJson(QJsonDocument::Compact))));
        }

        // With no current planet the defaulting operations send 0.
        current_planet = 0;
        // Without this the entry at index 0 would still be that of the last table row,
        // bounty_place.
        sent.clear();
        QVERIFY(await_result(api.trade_accept(5)).ok);
        // A key left out would read as undefined, which is not equal to 0, so this shows that the
        // zero is sent and not dropped.
        QCOMPARE(sent[0].body.toObject().value("planet_id"), QJsonValue(0));
        // Comes after the last check, so nothing it does can affect a comparison above.
        api.logout();
    }
};

ORBANEL_TEST_MAIN(TestApiEndpoints)
#include "test_api_endpoints.moc"
