// The local game server through the real client envelope: its access rules, accounts, routes and
// the formulas it shares with the client's display.
#include "api.h"
#include "credentials.h"
#include "game_rules.h"
#include "json_read.h"
#include "login_rules.h"
#include "service_test_support.h"
#include "test_support.h"

#include <QDateTime>

namespace {
// One client object serves the whole test program, so host, token and catalogue are shared by all
// slots. A test that registers or logs in changes the token for the calls after it.
Api& api() {
    return Api::instance();
}

// Searches the catalogue the client has already loaded, so load_gamedata must have finished first.
// An unknown key gives an empty string, which then fails the comparison with the expected name.
QString catalogue_name(const QString& category, const QString& key) {
    for (const QJsonValue& e : jarr(api().gamedata, category))
        if (jtext(e.toObject(), "key") == key) return jtext(e.toObject(), "name");
    return {};
}
} // namespace

// One server process serves all slots, so accounts made in one test still exist in the next. Each
// test therefore registers names of its own; a new test must not reuse "routes", "vesta", "sechs"
// or "orders".
class TestLocalServer : public QObject {
    Q_OBJECT
    std::unique_ptr<LocalServer> _server;

private slots:
    void initTestCase() {
        // The client object has to be created before the first call of api(), which fetches the
        // instance.
        Api::create();
        _server = std::make_unique<LocalServer>(ORBANEL_SERVER_BINARY);
        // The other slots use the server's address without a further check, so a failed start has
        // to stop the run here.
        QVERIFY(_server->started());
    }

    // Runs before each test. A failed check leaves its test at once and skips the logout at the
    // end, so the token is cleared here to keep that session out of the next test.
    void init() {
        api().host = _server->host();
        api().token.clear();
    }

    void cleanupTestCase() {
        api().logout();
        // The server printed its address and nothing else: no password, no token.
        const QList<QByteArray> lines = _server->output().trimmed().split('\n');
        QCOMPARE(lines.size(), 1);
        // Only the beginning is compared, because the port after the colon can differ from run to
        // run.
        QVERIFY(lines[0].startsWith("orbanel-server listening on http://127.0.0.1:"));
    }

    void public_routes_and_refusals() {
        QVERIFY(await_result(api().get_json("/api/health")).ok);
        // The task runs on the event loop, so the test must keep that loop turning until the
        // result is there. In the line that follows the wait, the first star reaches the optional
        // and the second its value, which is why it may not come earlier.
        auto loaded = start_task(api().load_gamedata());
        QTRY_VERIFY(loaded->has_value());
        QVERIFY(**loaded);
        QCOMPARE(catalogue_name("buildings", "metal_mine"), QString("Metallmine"));
        // The umlaut also proves that names survive the trip through the server and the client's
        // decoding unchanged.
        QCOMPARE(catalogue_name("ships", "light_fighter"), QString("Leichter Jäger"));
        QCOMPARE(catalogue_name("defenses", "rocket_launcher"), QString("Raketenwerfer"));
        QCOMPARE(catalogue_name("researches", "energy_tech"), QString("Energietechnik"));
        QCOMPARE(jarr(api().gamedata, "buildings").size(), 19);

        // Each row pins the status and the exact text shown to the player. The rows also fix the
        // order of checks: without a session an empty build order gets 401 before its fields are
        // looked at, while an unknown path gets 404 rather than 401. A wrong login does not say
        // whether the name or the password was at fault.
        const struct {
            const char* method;
            const char* path;
            QJsonValue body;
            int status;
            const char* error;
        } cases[] = {
            {"GET", "/api/overview", {}, 401, "Nicht angemeldet"},
            {"GET", "/api/alliance", {}, 401, "Nicht angemeldet"},
            {"POST", "/api/build", QJsonObject{}, 401, "Nicht angemeldet"},
            {"GET", "/api/nowhere", {}, 404, "Unbekannte Anfrage"},
            {"POST", "/api/login", QJsonArray{1, 2}, 400, "Ungültige Anfrage: erwartet wird ein JSON-Objekt"},
            {"POST", "/api/login", QJsonObject{{"username", 5}}, 400, "Ungültiges Feld: username"},
            {"POST", "/api/login", QJsonObject{{"username", "nobody"}, {"password", "whatever1"}}, 401,
             "Benutzername oder Passwort falsch"},
            {"POST", "/api/register", QJsonObject{{"username", "ab"}, {"password", "geheim123"}}, 400,
             "Benutzername: 3 bis 20 Zeichen aus Buchstaben, Ziffern, - und _"},
            {"POST", "/api/register", QJsonObject{{"username", "kurzpass"}, {"password", "fuenf"}}, 400,
             "Passwort zu kurz (mindestens 6 Zeichen)"},
            {"POST", "/api/login/apple", QJsonObject{{"identity_token", "x"}, {"username", ""}}, 400,
             "Diese Plattform-Anmeldung kann der Server nicht prüfen"},
            {"POST", "/api/login/gamecenter", QJsonObject{{"player_id", "G:1"}}, 400,
             "Diese Plattform-Anmeldung kann der Server nicht prüfen"},
        };
        for (const auto& c : cases) {
            const RequestResult r = await_result(api().request_async(c.method, c.path, c.body));
            // The message names the failing row, which a plain comparison inside a loop would not.
            QVERIFY2(r.status == c.status,
                     qPrintable(QString("%1 %2: %3").arg(c.method, c.path).arg(r.status)));
            QVERIFY2(r.error == c.error, qPrintable(QString("%1: %2").arg(c.path, r.error)));
        }
        // A token the server never issued must be treated like no token at all.
        api().token = "not-a-session";
        QCOMPARE(await_result(api().overview()).status, 401);
    }

    void every_route_is_known_to_a_signed_in_player() {
        // Registering also signs the player in: the requests below carry the new session without a
        // separate login.
        QVERIFY(await_result(api().register_account("routes", "geheim123")).ok);
        // The rows run in this order within one session. Deleting the account comes early and with
        // an empty body, so the server has to refuse it; otherwise the later rows that need a
        // session would fail with 401.
        const char* routes[][2] = {
            {"GET", "/api/me"},
            {"POST", "/api/link/apple"},
            {"POST", "/api/link/gamecenter"},
            {"POST", "/api/password"},
            {"POST", "/api/account/delete"},
            {"POST", "/api/2fa/setup"},
            {"POST", "/api/2fa/enable"},
            {"POST", "/api/2fa/disable"},
            {"POST", "/api/mode"},
            {"GET", "/api/vacation"},
            {"POST", "/api/vacation"},
            {"GET", "/api/gamedata"},
            {"GET", "/api/overview"},
            {"GET", "/api/overview?planet_id=1"},
            {"GET", "/api/planet"},
            {"GET", "/api/planet?id=1"},
            {"POST", "/api/planet/power"},
            {"POST", "/api/planet/abandon"},
            {"POST", "/api/planet/rename"},
            {"POST", "/api/build"},
            {"POST", "/api/research"},
            {"POST", "/api/shipyard"},
            {"POST", "/api/queue/cancel"},
            {"POST", "/api/queue/move"},
            {"POST", "/api/recycle"},
            {"GET", "/api/galaxy?galaxy=1&system=1"},
            {"GET", "/api/galaxy/map?galaxy=1"},
            {"GET", "/api/galaxy/scan?galaxy=1"},
            {"POST", "/api/fleet/preview"},
            {"POST", "/api/fleet/send"},
            {"POST", "/api/fleet/recall"},
            {"POST", "/api/simulate"},
            {"GET", "/api/messages?limit=50"},
            {"POST", "/api/messages/read"},
            {"POST", "/api/messages/delete"},
            {"POST", "/api/messages/read_all"},
            {"POST", "/api/messages/seen"},
            {"POST", "/api/messages/clear"},
            {"POST", "/api/messages/claim"},
            {"GET", "/api/inventory"},
            {"POST", "/api/inventory/redeem"},
            {"GET", "/api/inventory/boost-targets?item_id=1"},
            {"GET", "/api/tasks"},
            {"POST", "/api/tasks/guide"},
            {"POST", "/api/tasks/daily"},
            {"POST", "/api/tasks/story"},
            {"POST", "/api/tasks/colony"},
            {"GET", "/api/quests"},
            {"POST", "/api/quests/claim"},
            {"GET", "/api/missions"},
            {"POST", "/api/missions/claim"},
            {"POST", "/api/missions/milestone"},
            {"GET", "/api/events"},
            {"GET", "/api/achievements"},
            {"GET", "/api/achievements/unseen"},
            {"GET", "/api/skills"},
            {"POST", "/api/skills/learn"},
            {"POST", "/api/skills/reset"},
            {"GET", "/api/highscore?by=total&limit=50"},
            {"GET", "/api/highscore/me?by=total"},
            {"GET", "/api/highscore/alliances?limit=50"},
            {"GET", "/api/profile"},
            {"GET", "/api/profile?user_id=1"},
            {"GET", "/api/profile?name=a%20b"},
            {"POST", "/api/profile"},
            {"GET", "/api/alliance"},
            {"GET", "/api/alliances"},
            {"POST", "/api/alliance/found"},
            {"POST", "/api/alliance/apply"},
            {"POST", "/api/alliance/withdraw"},
            {"POST", "/api/alliance/handle"},
            {"POST", "/api/alliance/leave"},
            {"POST", "/api/alliance/kick"},
            {"POST", "/api/alliance/transfer"},
            {"POST", "/api/alliance/disband"},
            {"POST", "/api/alliance/description"},
            {"GET", "/api/alliance/perks"},
            {"POST", "/api/alliance/donate"},
            {"POST", "/api/alliance/tech"},
            {"POST", "/api/alliance/shop"},
            {"GET", "/api/alliance/help"},
            {"POST", "/api/alliance/help"},
            {"GET", "/api/alliance/board"},
            {"POST", "/api/alliance/board"},
            {"POST", "/api/alliance/board/delete"},
            {"GET", "/api/alliance/treaties"},
            {"POST", "/api/alliance/treaties/propose"},
            {"POST", "/api/alliance/treaties/accept"},
            {"POST", "/api/alliance/treaties/decline"},
            {"POST", "/api/alliance/treaties/peace"},
            {"GET", "/api/trade"},
            {"GET", "/api/trade/history?limit=50"},
            {"POST", "/api/trade/offer"},
            {"POST", "/api/trade/accept"},
            {"POST", "/api/trade/cancel"},
            {"GET", "/api/trade/routes"},
            {"POST", "/api/trade/routes/create"},
            {"POST", "/api/trade/routes/toggle"},
            {"POST", "/api/trade/routes/delete"},
            {"POST", "/api/trade/federation"},
            {"GET", "/api/bounties"},
            {"POST", "/api/bounties"},
            {"GET", "/api/tree?planet_id=0"},
            {"GET", "/api/health"},
        };
        for (const auto& [method, path] : routes) {
            // A POST carries an empty object, because anything else would be refused as an invalid
            // request before the route's own checks. A GET carries no body.
            const QJsonValue body = QString(method) == "POST" ? QJsonValue(QJsonObject{}) : QJsonValue();
            const RequestResult r = await_result(api().request_async(method, path, body));
            // Refusals are fine here, since the empty bodies lack their fields. The error text is
            // compared because a known route may also answer 404, for example for an item the
            // player does not have. A status of 0 is no HTTP answer.
            QVERIFY2(r.status != 401 && r.error != "Unbekannte Anfrage" && r.status != 0,
                     qPrintable(QString("%1 %2: %3 %4").arg(method, path).arg(r.status).arg(r.error)));
            // Whatever is refused must come with a text the client can show.
            QVERIFY2(r.ok || !r.error.isEmpty(), path);
        }
        api().logout();
    }

    void passwords_two_factor_codes_and_deletion_are_checked() {
        QVERIFY(await_result(api().register_account("vesta", "geheim123")).ok);
        // Names are compared without regard to case, so the same name in capitals counts as taken.
        QCOMPARE(await_result(api().register_account("VESTA", "geheim123")).error,
                 QString("Benutzername vergeben"));

        QCOMPARE(await_result(api().change_password("falsch123", "neuesgeheim")).error,
                 QString("Altes Passwort falsch"));
        // The sign-in form's rule: six characters are enough, five are not.
        QCOMPARE(await_result(api().change_password("geheim123", "fuenf")).error,
                 QString("Passwort zu kurz (mindestens 6 Zeichen)"));
        // The client's form check returns an empty text when the input is fine. Both sides have to
        // draw the line at the same length, or the form would let through what the server refuses.
        QVERIFY(login_rules::validate("sechs6", "sechs6").isEmpty());
        QVERIFY(!login_rules::validate("sechs6", "fuenf").isEmpty());
        QVERIFY(await_result(api().change_password("geheim123", "sechs6")).ok);
        // Registering a second account moves the client to its session, so the login as "vesta"
        // has to follow before the next password change.
        QVERIFY(await_result(api().register_account("sechs", "sechs6")).ok);
        QVERIFY(await_result(api().login("vesta", "sechs6")).ok);
        QVERIFY(await_result(api().change_password("sechs6", "neuesgeheim")).ok);
        // Once the password is changed, the first one must no longer open the account.
        QCOMPARE(await_result(api().login("vesta", "geheim123")).status, 401);
        QVERIFY(await_result(api().login("vesta", "neuesgeheim")).ok);

        const RequestResult setup = await_result(api().totp_setup());
        QVERIFY(setup.ok);
        const QString secret = jtext(setup.data.toObject(), "secret");
        QVERIFY(jtext(setup.data.toObject(), "uri").startsWith("otpauth://totp/"));
        // Taken once and used for enabling, logging in and disabling. The same code must therefore
        // be accepted more than once, and the calls must follow each other closely enough to stay
        // within the tolerated time.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // Ten minutes ahead is 20 steps of 30 seconds, far outside the steps the server tolerates.
        const QString wrong = totp_code(secret, now + 600);
        QCOMPARE(await_result(api().totp_enable(wrong)).error, QString("Code falsch"));
        QVERIFY(await_result(api().totp_enable(totp_code(secret, now))).ok);
        // Kept and put back after the logins below, so that two-factor is switched off from the
        // session that switched it on.
        const QString session = api().token;
        QCOMPARE(await_result(api().login("vesta", "neuesgeheim")).error,
                 QString("Zwei-Faktor-Code erforderlich"));
        // Sent as a raw request because the login call used above takes only a name and a
        // password, while this one needs the code field as well.
        const RequestResult with_code =
            await_result(api().post_json("/api/login", QJsonObject{{"username", "vesta"},
                                                                   {"password", "neuesgeheim"},
                                                                   {"code", totp_code(secret, now)}}));
        QVERIFY(with_code.ok);
        api().token = session;
        // Switching off asks for a valid code too; an open session alone is not enough.
        QCOMPARE(await_result(api().totp_disable(wrong)).error, QString("Code falsch"));
        QVERIFY(await_result(api().totp_disable(totp_code(secret, now))).ok);

        // Deletion asks for the current password, so the first one, replaced earlier in this test,
        // is refused.
        QCOMPARE(await_result(api().account_delete("geheim123")).error, QString("Passwort falsch"));
        QVERIFY(await_result(api().account_delete("neuesgeheim")).ok);
        // After the deletion both the overview and a new login answer 401, so nothing of the
        // account can be reached.
        QCOMPARE(await_result(api().overview()).status, 401);
        QCOMPARE(await_result(api().login("vesta", "neuesgeheim")).status, 401);
        api().logout();
    }

    void orders_are_checked() {
        QVERIFY(await_result(api().register_account("orders", "geheim123")).ok);
        // The calls are wrapped in lambdas because a QCoro task starts as soon as it is created;
        // plain tasks would all be sent while the table is built. The order of the rows matters:
        // the refused orders must not take up the queue, the two accepted ones fill it, and the
        // crystal mine then finds it full. Building accepts planet 0 for the player's own planet,
        // but abandoning does not.
        const struct {
            std::function<QCoro::Task<RequestResult>()> call;
            const char* error;
        } cases[] = {
            {[] { return api().build(0, "warp_gate"); }, "Unbekanntes Gebäude"},
            {[] { return api().build(0, "shipyard"); }, "Voraussetzungen fehlen: Roboterfabrik Stufe 2"},
            {[] { return api().build(0, "metal_mine", 1); }, "Diesen Strang gibt es nicht"},
            {[] { return api().build(0, "research_lab", 1); }, "Dieses Gebäude hat keine Stränge"},
            {[] { return api().build(999, "metal_mine"); }, "Planet nicht gefunden"},
            {[] { return api().research(0, "energy_tech"); },
             "Ohne Forschungslabor lässt sich nichts erforschen"},
            {[] { return api().shipyard(0, "ship", "light_fighter", 1); },
             "Ohne Raumschiffwerft lässt sich nichts bauen"},
            {[] { return api().build(0, "nanite_factory"); },
             "Voraussetzungen fehlen: Roboterfabrik Stufe 10, Computertechnik Stufe 10"},
            {[] { return api().build(0, "robotics_factory"); }, "Nicht genug Rohstoffe"},
            {[] { return api().build(0, "metal_mine"); }, ""},
            {[] { return api().build(0, "solar_plant"); }, ""},
            {[] { return api().build(0, "crystal_mine"); }, "Warteschlange voll"},
            {[] { return api().planet_abandon(0); }, "Planet nicht gefunden"},
        };
        for (const auto& c : cases) {
            const RequestResult r = await_result(c.call());
            // An empty text is the expected result of an accepted order, so one comparison covers
            // both outcomes.
            QVERIFY2(r.error == c.error, qPrintable(r.error));
        }
        const RequestResult overview = await_result(api().overview());
        // The two accepted orders are all the queue may hold; none of the refused ones may have
        // left a job behind.
        QCOMPARE(jarr(overview.data.toObject(), "queue").size(), 2);
        const int job = int(jint(jarr(overview.data.toObject(), "queue")[1].toObject(), "id"));
        QVERIFY(await_result(api().cancel_queue(job)).ok);
        // A cancelled job is gone at once, so cancelling it again must not succeed or pay back a
        // second time.
        QCOMPARE(await_result(api().cancel_queue(job)).error, QString("Auftrag nicht gefunden"));
        api().logout();
    }

    void the_server_rules_match_the_display_formulas() {
        using namespace GameRules;
        // Capacity by storage level, from level 0 to level 5.
        const double storages[] = {10000, 20000, 40000, 75000, 140000, 255000};
        for (int n = 0; n <= 5; ++n) {
            QCOMPARE(storage(n, 1), storages[n]);
            // The second argument takes effect at half its value but never shrinks a store: 1
            // leaves the table as it is, 4 doubles it, and 2.5 gives 1.25 x 20000 = 25000 at level
            // 1.
            QCOMPARE(storage(n, 4), 2 * storages[n]);
        }
        QCOMPARE(storage(1, 2.5), 25000.0);
        Levels levels;
        levels.metal_mine = {0};
        // A mine at level 0 still yields a basic 30 metal. At level 1 the total is 63, so the mine
        // itself adds 33.
        QCOMPARE(production(levels, 1).metal, 30.0);
        levels.metal_mine = {1};
        levels.crystal_mine = {1};
        levels.solar_plant = {2}; // enough energy for full output
        QCOMPARE(qRound(production(levels, 1).metal), 63);
        QCOMPARE(qRound(production(levels, 1).crystal), 37);
        // The factor does not carry over directly: 2.5 gives 126, which is twice the 63 at factor
        // 1.
        QCOMPARE(qRound(production(levels, 2.5).metal), 126);
        levels.solar_plant = {1};
        // One solar level gives 22 and two give 48, more than double. The results can be
        // fractions, so they are rounded before the comparison.
        QCOMPARE(qRound(production(levels, 1).energy_produced), 22);
        levels.solar_plant = {2};
        QCOMPARE(qRound(production(levels, 1).energy_produced), 48);

        const QJsonObject mine_cost{{"metal", 60}, {"crystal", 15}};
        // The cost is 60 + 15 = 75 units and takes 108 seconds, or 1.44 seconds per unit.
        QCOMPARE(build_seconds(mine_cost, 0, 0, 1), 108.0);
        // Without any cost the time is still 1 second, so no job ends in the moment it starts.
        QCOMPARE(build_seconds(QJsonObject{}, 0, 0, 1), 1.0);
        const QJsonObject fighter{{"metal", 3000}, {"crystal", 1000}};
        // At 1.44 seconds per unit 4000 units take 5760 seconds, and a fifth of that is 1152.
        // Raising each of the last two arguments by one step halves the time twice, to 288.
        QCOMPARE(qRound(unit_seconds(fighter, 4, 0, 1)), 1152);
        QCOMPARE(qRound(unit_seconds(fighter, 4, 1, 2)), 288);
        // The base cost belongs to level 1, so level 3 multiplies by 1.5 twice: 60 x 2.25 = 135,
        // and 15 x 2.25 = 33.75, cut to 33. Deuterium is filled in as 0 although the base cost
        // does not name it.
        QCOMPARE(level_cost(QJsonObject{{"metal", 60}, {"crystal", 15}}, 1.5, 3),
                 (QJsonObject{{"metal", 135}, {"crystal", 33}, {"deuterium", 0}}));
        QCOMPARE(strand_slots(0), 1);
        QCOMPARE(strand_slots(3), 4);
        // The slots are one more than the argument, with a limit of 10: 3 gives 4, but 12 gives 10
        // and not 13.
        QCOMPARE(strand_slots(12), 10);
        // The share grows by 2 points per step: 72 at 1 and 72 + 9 x 2 = 90 at 10.
        QCOMPARE(recycling_share(1), 72);
        QCOMPARE(recycling_share(10), 90);
    }

    void one_time_codes_follow_the_standard() {
        // The SHA-1 test secret "12345678901234567890" of RFC 6238, base32.
        const QString secret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
        QCOMPARE(totp_code(secret, 59), QString("287082"));
        // The leading zero belongs to the code, so codes must be handled as text; as a number this
        // one would lose a digit.
        QCOMPARE(totp_code(secret, 1111111109), QString("081804"));
        // A code is still accepted one 30-second step later, which allows for slow typing and
        // clocks that differ a little. Three steps later it has to be refused.
        QVERIFY(totp_matches(secret, "081804", 1111111109 + 30));
        QVERIFY(!totp_matches(secret, "081804", 1111111109 + 90));
        const PasswordHash stored = hash_password("geheim123");
        QVERIFY(password_matches(stored, "geheim123"));
        QVERIFY(!password_matches(stored, "geheim124"));
        // Each hash gets a fresh salt, so the same password is stored differently every time.
        // Stored hashes can't be compared with each other; a check has to go through
        // password_matches, which takes the stored record.
        QVERIFY(hash_password("geheim123").salt != stored.salt);
    }
};

ORBANEL_TEST_MAIN(TestLocalServer)
#include "test_local_server.moc"
