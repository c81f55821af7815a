// Alliances on the local server: founding with the senate's member cap, applications and their
// answers, leaving, removal, the leader's hand-over and disbanding; the board and build help; the
// treasury fed by donations from the current planet, the techniques it pays for and the shop;
// treaties with the start world's rival alliances and between two player alliances; and all of
// it kept across a restart.
#include "alliances/alliance_rules.h"
#include "server_test_support.h"
#include "test_support.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace ar = AllianceRules;

namespace {
// A stored start world with the rivals and players of the given senate levels.
class World3 {
public:
    // Declared before `s` and therefore destroyed after it: the server lets go of the database
    // before the directory is removed.
    QTemporaryDir dir;
    QString file() const { return dir.filePath("welt.sqlite"); }
    // A pointer, so that the server can be closed and opened again on the same file within one
    // test. Null until start() has run.
    std::unique_ptr<TestServer> s;
    // Session tokens by player name. restart() leaves them alone, because sessions are stored with
    // the world and stay valid.
    QHash<QString, QString> tokens;

    // Seeds the rivals and signs the players up on a first server, closes it, writes the senate
    // levels into the file and opens a second server on it. The detour spares the tests from
    // building up to a senate by playing.
    void start(const QList<QPair<QString, int>>& players) {
        s = std::make_unique<TestServer>(file());
        s->world.seed_rivals();
        s->world.commit();
        for (const auto& [name, senate] : players)
            tokens[name] = s->sign_up(name);
        // The file must not be served while set_stored_building() edits it.
        s.reset();
        // The level goes to all planets of the player, the colony included. Players with level 0
        // are left as they signed up.
        for (const auto& [name, senate] : players)
            if (senate > 0) QVERIFY(set_stored_building(file(), name, "senate", senate));
        restart();
    }
    void restart() {
        // A new TestServer starts at its default time, so the old clock is carried over; otherwise
        // stored jobs and deadlines would lie further ahead than before. After start() has closed
        // the server there is no clock to read, and the same default is used.
        const qint64 now = s ? s->now : 1'800'000'000'000;
        // Released before the next one is made. Assigning the new server directly would construct
        // it while the old one still had the file open.
        s.reset();
        s = std::make_unique<TestServer>(file());
        s->now = now;
    }
    // A name that never signed up gets an empty token from the hash, and its request goes out
    // without authorization.
    Reply get(const QString& who, const QString& path) { return s->request("GET", path, {}, tokens[who]); }
    Reply post(const QString& who, const QString& path, const QJsonObject& body = {}) {
        return s->request("POST", path, body, tokens[who]);
    }
    int id_of(const QString& who) { return s->world.account_of(tokens[who]); }
    // Looks the tag up in the public directory with the token of whichever player the hash yields
    // first; at least one must have signed up. The tag has to match in case. Returns 0 when there
    // is no such alliance, which the disbanding test uses to show that one is gone.
    int alliance_id(const QString& tag) {
        for (const QJsonValue& a : s->request("GET", "/api/alliances", {}, tokens.begin().value()).body["alliances"].toArray())
            if (a["tag"].toString() == tag) return a["id"].toInt();
        return 0;
    }
};

// Empty when the reply holds no error, so comparing with an expected text also fails on a request
// that unexpectedly succeeded.
QString error_of(const Reply& r) {
    return r.body["error"].toString();
}
} // namespace

class TestAllianceDomain : public QObject {
    Q_OBJECT

private slots:
    // Checks the pure rules without a server. The later tests meet the same numbers again through
    // the routes.
    void rules_as_tables() {
        // Five seats without a senate and five more for each level: level 3 gives 5 + 3 * 5 = 20.
        const QList<QPair<int, int>> caps = {{0, 5}, {1, 10}, {3, 20}};
        for (const auto& [level, cap] : caps)
            QCOMPARE(ar::member_cap(level), cap);
        // Metal counts once, crystal one and a half times and deuterium three times: 100 + 150 +
        // 300 = 550.
        QCOMPARE(ar::donation_points(100, 100, 100), 550.0);
        QCOMPARE(ar::donation_points(0, 1, 0), 1.0); // 1.5 rounds down
        QCOMPARE(ar::tech_cost("yield", 0)["metal"].toDouble(), 4000.0);
        // The price doubles with each level: 4000 * 2 * 2 * 2 = 32000 from level 3 to 4.
        QCOMPARE(ar::tech_cost("yield", 3)["metal"].toDouble(), 32000.0);
        // Level 10 is the top. No further level and an unknown technique both answer with an empty
        // price, so a caller has to test for that before reading amounts.
        QVERIFY(ar::tech_cost("yield", 10).isEmpty());
        QVERIFY(ar::tech_cost("gold", 0).isEmpty());
        // Seconds left against seconds saved. Help takes 5 percent but at least 30 seconds, and
        // never more than is left: of 10000 it saves 500, of 100 the minimum of 30 instead of 5,
        // and of 20 just 20.
        const QList<QPair<double, double>> help = {{0, 0}, {20, 20}, {100, 30}, {10000, 500}};
        for (const auto& [remaining, saved] : help)
            QCOMPARE(ar::help_saving(remaining), saved);
        // The refusal functions return the reason as text, and empty text means accepted. One
        // character is too few and six are too many.
        QVERIFY(!ar::tag_refusal("A").isEmpty());
        QVERIFY(!ar::tag_refusal("ABCDEF").isEmpty());
        QVERIFY(!ar::tag_refusal("A B").isEmpty());
        // Four letters, though eight bytes in UTF-8: the length is counted in characters, and
        // letters outside ASCII are allowed.
        QVERIFY(ar::tag_refusal(QString::fromUtf8("ÄÖÜß")).isEmpty());
        // Five characters with the spaces, but only two without them.
        QVERIFY(!ar::name_refusal("  ab ").isEmpty());
    }

    void founding_follows_the_senate_and_the_rivals_take_part() {
        World3 w;
        // Level 0 and level 3 side by side: one player may not found at all, the other gets 20
        // seats.
        w.start({{"ohne", 0}, {"gruender", 3}});
        // Without a senate: the seeker form says so and founding is refused.
        Reply view = w.get("ohne", "/api/alliance");
        QVERIFY(view.body["alliance"].isNull());
        QCOMPARE(view.body["senate_level"].toInt(), 0);
        QVERIFY(!view.body["can_found"].toBool());
        QCOMPARE(w.post("ohne", "/api/alliance/found", {{"name", "Leere"}, {"tag", "LE"}}).status, 400);

        view = w.get("gruender", "/api/alliance");
        QCOMPARE(view.body["senate_level"].toInt(), 3);
        QVERIFY(view.body["can_found"].toBool());
        // Names and tags of others are taken whatever their case.
        QCOMPARE(error_of(w.post("gruender", "/api/alliance/found", {{"name", "sternenwacht"}, {"tag", "NEU"}})),
                 QString("Diesen Namen trägt schon eine Allianz"));
        QCOMPARE(error_of(w.post("gruender", "/api/alliance/found", {{"name", "Neue Ordnung"}, {"tag", "kk"}})),
                 QString("Dieses Kürzel trägt schon eine Allianz"));
        QCOMPARE(w.post("gruender", "/api/alliance/found",
                        {{"name", "Neue Ordnung"}, {"tag", "NO"}, {"description", "Wir bauen."}})
                     .status,
                 200);
        view = w.get("gruender", "/api/alliance");
        const QJsonObject a = view.body["alliance"].toObject();
        QCOMPARE(a["tag"].toString(), QString("NO"));
        QCOMPARE(a["leader"].toString(), QString("gruender"));
        QCOMPARE(a["member_cap"].toInt(), 20);
        QCOMPARE(a["members"].toInt(), 1);
        QCOMPARE(a["description"].toString(), QString("Wir bauen."));
        QCOMPARE(view.body["role"].toString(), QString("leader"));
        QCOMPARE(view.body["members"].toArray().size(), 1);
        // Belonging to an alliance takes the right to found away, even with the senate still
        // standing; the next request confirms it.
        QVERIFY(!view.body["can_found"].toBool());
        QCOMPARE(w.post("gruender", "/api/alliance/found", {{"name", "Zweite"}, {"tag", "ZW"}}).status, 400);

        // The directory: the two rival alliances with their members and cap 5, and the new one.
        const QJsonArray all = w.get("ohne", "/api/alliances").body["alliances"].toArray();
        // Two seeded alliances and the one just founded. The player asking belongs to none of
        // them, so the directory is open to outsiders.
        QCOMPARE(all.size(), 3);
        QStringList tags;
        for (const QJsonValue& e : all) {
            tags << e["tag"].toString();
            if (e["tag"] == "SW") {
                QCOMPARE(e["members"].toInt(), 3);
                QCOMPARE(e["member_cap"].toInt(), 5);
                QCOMPARE(e["leader"].toString(), QString("Kaelen_Vor"));
                QVERIFY(e["points"].toDouble() > 0);
            }
        }
        // The order counts: the seeded alliances come first, the newly founded one last. Later
        // tests take the first entry as SW.
        QCOMPARE(tags, (QStringList{"SW", "KK", "NO"}));
        // The rivals' alliances keep one founding time.
        w.s->now += TestServer::HOUR;
        // Only the clock was moved, without advancing the world. A founding time derived from the
        // current time would show up here as a difference.
        QCOMPARE(w.get("ohne", "/api/alliances").body["alliances"].toArray().at(0)["created_at"],
                 all.at(0)["created_at"]);

        // The Kupferkrone proposes a pact to the new alliance.
        const QJsonArray treaties = w.get("gruender", "/api/alliance/treaties").body["treaties"].toArray();
        // Founding alone brought this proposal; nobody asked for it. It is open and not ours, so
        // it waits for the founder's answer.
        QCOMPARE(treaties.size(), 1);
        QCOMPARE(treaties.at(0)["other_tag"].toString(), QString("KK"));
        QCOMPARE(treaties.at(0)["kind"].toString(), QString("nap"));
        QCOMPARE(treaties.at(0)["state"].toString(), QString("open"));
        QVERIFY(!treaties.at(0)["proposed_by_us"].toBool());
    }

    // Follows one alliance from founding to disbanding. Refusals differ by cause: 400 for a player
    // without an alliance, 403 for a member who lacks the rank, 404 for an application that no
    // longer exists.
    void applications_membership_and_leadership() {
        World3 w;
        w.start({{"chefin", 0}, {"anna", 0}, {"bert", 0}, {"carl", 0}, {"dora", 0}, {"emil", 0}});
        // The same steps as in start(): close, edit the file, open again. The clock has not moved
        // yet, so restarting from the default time changes nothing.
        w.s.reset();
        QVERIFY(set_stored_building(w.file(), "chefin", "senate", 1)); // cap 10
        w.restart();
        QCOMPARE(w.post("chefin", "/api/alliance/found", {{"name", "Kleine Runde"}, {"tag", "KR"}}).status, 200);
        const int kr = w.alliance_id("KR");

        // Apply, see it, withdraw, apply again; twice is refused.
        QCOMPARE(w.post("anna", "/api/alliance/apply", {{"alliance_id", kr}, {"message", "Hallo"}}).status, 200);
        // One application per player and alliance. Withdrawing clears the way for a new one.
        QCOMPARE(w.post("anna", "/api/alliance/apply", {{"alliance_id", kr}}).status, 400);
        QJsonArray mine = w.get("anna", "/api/alliance").body["my_applications"].toArray();
        QCOMPARE(mine.size(), 1);
        QCOMPARE(mine.at(0)["alliance_tag"].toString(), QString("KR"));
        QCOMPARE(w.post("anna", "/api/alliance/withdraw", {{"alliance_id", kr}}).status, 200);
        QVERIFY(w.get("anna", "/api/alliance").body["my_applications"].toArray().isEmpty());
        // The application is already gone, so there is nothing left to withdraw.
        QCOMPARE(w.post("anna", "/api/alliance/withdraw", {{"alliance_id", kr}}).status, 404);
        for (const char* who : {"anna", "bert", "carl"})
            QCOMPARE(w.post(who, "/api/alliance/apply", {{"alliance_id", kr}}).status, 200);
        // Anna also applied to the Sternenwacht; joining one drops the other.
        QCOMPARE(w.post("anna", "/api/alliance/apply", {{"alliance_id", w.alliance_id("SW")}}).status, 200);

        // Only the leader sees and answers applications.
        QJsonArray apps = w.get("chefin", "/api/alliance").body["applications"].toArray();
        // Anna's withdrawn application does not count. The list follows the order of applying,
        // which is why the first entry is hers and the second is Bert's.
        QCOMPARE(apps.size(), 3);
        QCOMPARE(apps.at(0)["username"].toString(), QString("anna"));
        const int anna_app = apps.at(0)["id"].toInt();
        const int bert_app = apps.at(1)["id"].toInt();
        // Anna is still an applicant without an alliance, hence 400 and not 403.
        QCOMPARE(w.post("anna", "/api/alliance/handle", {{"application_id", anna_app}, {"accept", true}}).status, 400);
        QCOMPARE(w.post("chefin", "/api/alliance/handle", {{"application_id", anna_app}, {"accept", true}}).status, 200);
        QCOMPARE(w.post("chefin", "/api/alliance/handle", {{"application_id", bert_app}, {"accept", false}}).status, 200);
        // An answered application is used up, so a refusal cannot be turned into an acceptance
        // later. Bert has to apply again, as he does below.
        QCOMPARE(w.post("chefin", "/api/alliance/handle", {{"application_id", bert_app}, {"accept", true}}).status, 404);
        QVERIFY(w.get("anna", "/api/alliance").body["alliance"].isObject());
        QVERIFY(w.get("anna", "/api/alliance").body["applications"].toArray().isEmpty()); // not for members
        QVERIFY(w.get("bert", "/api/alliance").body["alliance"].isNull());
        QCOMPARE(w.get("chefin", "/api/alliance").body["alliance"]["members"].toInt(), 2);
        // The first entry is SW. It still has its three seeded members, so Anna's second
        // application did not make her one there.
        QCOMPARE(w.get("dora", "/api/alliances").body["alliances"].toArray().at(0)["members"].toInt(), 3); // SW unchanged

        // Leader hands over, the old leader may then leave; the new one removes a member.
        QCOMPARE(error_of(w.post("chefin", "/api/alliance/leave")),
                 QString("Die Führung kann nicht austreten: übergib sie oder löse die Allianz auf"));
        // Anna is a member now but not the leader, so this is a matter of rank.
        QCOMPARE(w.post("anna", "/api/alliance/transfer", {{"user_id", w.id_of("chefin")}}).status, 403);
        QCOMPARE(w.post("chefin", "/api/alliance/transfer", {{"user_id", w.id_of("anna")}}).status, 200);
        QCOMPARE(w.get("anna", "/api/alliance").body["role"].toString(), QString("leader"));
        // The rank moved at once: the former leader is refused what the new one may do in the next
        // request.
        QCOMPARE(w.post("chefin", "/api/alliance/description", {{"description", "x"}}).status, 403);
        QCOMPARE(w.post("anna", "/api/alliance/description", {{"description", "Neu"}}).status, 200);
        QCOMPARE(w.get("chefin", "/api/alliance").body["alliance"]["description"].toString(), QString("Neu"));
        // A leader cannot remove herself; leaving takes a hand-over or disbanding.
        QCOMPARE(w.post("anna", "/api/alliance/kick", {{"user_id", w.id_of("anna")}}).status, 400);
        QCOMPARE(w.post("anna", "/api/alliance/kick", {{"user_id", w.id_of("chefin")}}).status, 200);
        QVERIFY(w.get("chefin", "/api/alliance").body["alliance"].isNull());
        QCOMPARE(w.post("chefin", "/api/alliance/leave").status, 400);
        // The cap follows the new leader's senate: anna has none.
        QCOMPARE(w.get("anna", "/api/alliance").body["alliance"]["member_cap"].toInt(), 5);

        // Filled up to anna's cap of 5, the alliance takes no further application or member.
        for (const char* who : {"dora", "emil", "bert"})
            QCOMPARE(w.post(who, "/api/alliance/apply", {{"alliance_id", kr}}).status, 200);
        // Four applications are waiting, since Carl's from the beginning was never answered. With
        // Anna that makes exactly five members, so the last acceptance still fits.
        for (const QJsonValue& app : w.get("anna", "/api/alliance").body["applications"].toArray())
            QCOMPARE(w.post("anna", "/api/alliance/handle", {{"application_id", app["id"]}, {"accept", true}}).status, 200);
        const QJsonObject full = w.get("anna", "/api/alliance").body["alliance"].toObject();
        QCOMPARE(full["members"].toInt(), 5);
        QCOMPARE(full["member_cap"].toInt(), 5);
        // A full alliance refuses the application itself, not just its acceptance.
        QCOMPARE(error_of(w.post("chefin", "/api/alliance/apply", {{"alliance_id", kr}})), QString("Die Allianz ist voll"));
        QCOMPARE(w.post("carl", "/api/alliance/leave").status, 200);
        // Carl's seat is free again.
        QCOMPARE(w.get("anna", "/api/alliance").body["members"].toArray().size(), 4);

        // Disbanding ends the alliance and its treaties.
        QCOMPARE(w.post("anna", "/api/alliance/disband").status, 200);
        QVERIFY(w.get("anna", "/api/alliance").body["alliance"].isNull());
        QCOMPARE(w.alliance_id("KR"), 0);
        // Without an alliance there is nothing to disband, and the former leader counts as a
        // player without one.
        QCOMPARE(w.post("anna", "/api/alliance/disband").status, 400);
    }

    void board_and_build_help() {
        World3 w;
        w.start({{"chefin", 1}, {"anna", 0}, {"fremd", 0}});
        QCOMPARE(w.post("chefin", "/api/alliance/found", {{"name", "Bauhof"}, {"tag", "BH"}}).status, 200);
        QCOMPARE(w.post("anna", "/api/alliance/apply", {{"alliance_id", w.alliance_id("BH")}}).status, 200);
        // Application ids come from the leader's view, so accepting always starts with reading it.
        const int app = w.get("chefin", "/api/alliance").body["applications"].toArray().at(0)["id"].toInt();
        QCOMPARE(w.post("chefin", "/api/alliance/handle", {{"application_id", app}, {"accept", true}}).status, 200);

        // Board: blank notes are refused, newest first, own or the leader's deletion.
        QCOMPARE(w.post("anna", "/api/alliance/board", {{"body", "   "}}).status, 400);
        // The outer spaces are cut off, but the markup is stored as plain text, unchanged; the
        // entry is compared in that form below.
        QCOMPARE(w.post("anna", "/api/alliance/board", {{"body", " <b>Erste</b> "}}).status, 200);
        QCOMPARE(w.post("chefin", "/api/alliance/board", {{"body", "Zweite"}}).status, 200);
        QCOMPARE(w.post("fremd", "/api/alliance/board", {{"body", "Hallo"}}).status, 400);
        QJsonArray entries = w.get("anna", "/api/alliance/board").body["entries"].toArray();
        QCOMPARE(entries.size(), 2);
        // Both notes were written at the same clock time, so newest first cannot rest on the
        // timestamp alone.
        QCOMPARE(entries.at(0)["body"].toString(), QString("Zweite"));
        QCOMPARE(entries.at(1)["body"].toString(), QString("<b>Erste</b>"));
        QVERIFY(entries.at(1)["is_self"].toBool());
        QVERIFY(!entries.at(0)["is_self"].toBool());
        // This entry is the leader's, so a member may not delete it. The next request shows the
        // reverse: the leader deletes a member's.
        QCOMPARE(w.post("anna", "/api/alliance/board/delete", {{"entry_id", entries.at(0)["id"]}}).status, 403);
        QCOMPARE(w.post("chefin", "/api/alliance/board/delete", {{"entry_id", entries.at(1)["id"]}}).status, 200);
        QCOMPARE(w.get("anna", "/api/alliance/board").body["entries"].toArray().size(), 1);

        // Build help: anna's running building job is the leader's target, once.
        const int anna = w.id_of("anna");
        // Ordered through the world itself, without a route. The clock then stands still, so the
        // job keeps running for the rest of the test.
        QCOMPARE(w.s->world.build(anna, 0, "metal_mine", 0).status, 200);
        QVERIFY(w.get("anna", "/api/alliance/help").body["targets"].toArray().isEmpty()); // not one's own
        QJsonArray targets = w.get("chefin", "/api/alliance/help").body["targets"].toArray();
        QCOMPARE(targets.size(), 1);
        QCOMPARE(targets.at(0)["username"].toString(), QString("anna"));
        QCOMPARE(targets.at(0)["item_key"].toString(), QString("metal_mine"));
        QVERIFY(!targets.at(0)["helped"].toBool());
        // Help names the building job, not the player or the planet.
        const int job = targets.at(0)["queue_id"].toInt();
        const qint64 before = qint64(QDateTime::fromString(targets.at(0)["finish_at"].toString(), Qt::ISODate).toMSecsSinceEpoch());
        const Reply helped = w.post("chefin", "/api/alliance/help", {{"queue_id", job}});
        QCOMPARE(helped.status, 200);
        const double saved = helped.body["saved"].toDouble();
        // The minimum saving of 30 seconds applies only while at least that much is left, so this
        // also shows that the job was long enough.
        QVERIFY(saved >= 30);
        targets = w.get("chefin", "/api/alliance/help").body["targets"].toArray();
        QVERIFY(targets.at(0)["helped"].toBool());
        QCOMPARE(targets.at(0)["helpers"].toInt(), 1);
        const qint64 after = qint64(QDateTime::fromString(targets.at(0)["finish_at"].toString(), Qt::ISODate).toMSecsSinceEpoch());
        // Milliseconds become seconds before comparing. The finish time moved forward by exactly
        // the saving that was reported.
        QCOMPARE((before - after) / 1000, qint64(saved));
        // Each helper counts once per job; a second attempt saves nothing more.
        QCOMPARE(error_of(w.post("chefin", "/api/alliance/help", {{"queue_id", job}})),
                 QString("Hier hast du schon geholfen"));
        QCOMPARE(error_of(w.post("anna", "/api/alliance/help", {{"queue_id", job}})),
                 QString("Beim eigenen Bau kannst du nicht helfen"));
        // A player outside the alliance cannot help, even when the job's id is known.
        QCOMPARE(w.post("fremd", "/api/alliance/help", {{"queue_id", job}}).status, 400);
    }

    void donations_debit_the_current_planet_and_feed_techs_and_shop() {
        World3 w;
        w.start({{"chefin", 1}, {"anna", 0}});
        QCOMPARE(w.post("chefin", "/api/alliance/found", {{"name", "Kasse"}, {"tag", "KA"}}).status, 200);
        QCOMPARE(w.post("anna", "/api/alliance/apply", {{"alliance_id", w.alliance_id("KA")}}).status, 200);
        const int app = w.get("chefin", "/api/alliance").body["applications"].toArray().at(0)["id"].toInt();
        QCOMPARE(w.post("chefin", "/api/alliance/handle", {{"application_id", app}, {"accept", true}}).status, 200);

        QJsonObject perks = w.get("anna", "/api/alliance/perks").body.toObject();
        QCOMPARE(perks.value("my_points").toInt(), 0);
        // QJsonObject keeps its keys sorted, so the list is alphabetical whatever order the server
        // filled it in.
        QCOMPARE(perks.value("techs").toObject().keys(), (QStringList{"build_speed", "defense", "yield"}));
        // The price of the first level, the same number as tech_cost("yield", 0) in the rules.
        QCOMPARE(perks.value("next_costs")["yield"]["metal"].toDouble(), 4000.0);
        QCOMPARE(perks.value("shop").toObject().size(), int(ar::shop().size()));

        // The planet of the last overview pays: the colony here, not the home planet.
        const int anna = w.id_of("anna");
        const QJsonArray planets = w.s->world.overview(anna, 0).body["planets"].toArray();
        int home = 0, colony = 0;
        // The conditional picks the variable that is assigned to, so one pass fills both ids.
        for (const QJsonValue& p : planets)
            (p["is_home"].toBool() ? home : colony) = p["id"].toInt();
        const double home_metal = w.s->world.overview(anna, home).body["planet"]["resources"]["metal"].toDouble();
        // The order of these two calls matters: an overview makes its planet the current one, and
        // the donation below is taken from there. With the home planet read last, that one would
        // pay.
        const double colony_metal = w.s->world.overview(anna, colony).body["planet"]["resources"]["metal"].toDouble();
        // A precondition for donating 200; without it the later refusals and sums would mean
        // nothing.
        QVERIFY(colony_metal >= 200);
        QCOMPARE(error_of(w.post("anna", "/api/alliance/donate", {{"metal", 0}, {"crystal", 0}, {"deuterium", 0}})),
                 QString("Wähle zuerst, was du spenden willst"));
        // A negative amount would otherwise move metal from the treasury to the planet. This and
        // the next, far too large amount are refused without touching the stores, as the exact
        // remainder below shows.
        QCOMPARE(w.post("anna", "/api/alliance/donate", {{"metal", -5}}).status, 400);
        QCOMPARE(w.post("anna", "/api/alliance/donate", {{"metal", 99999999}}).status, 400);
        const Reply donated = w.post("anna", "/api/alliance/donate", {{"metal", 200}, {"crystal", 0}, {"deuterium", 0}});
        QCOMPARE(donated.status, 200);
        QCOMPARE(donated.body["points"].toDouble(), 200.0);
        QCOMPARE(donated.body["planet_id"].toInt(), colony);
        // Exact because the clock stands still; no output comes in between the readings.
        QCOMPARE(w.s->world.planet(anna, colony).body["resources"]["metal"].toDouble(), colony_metal - 200);
        w.s->world.overview(anna, home); // the home planet is current again
        // The home planet paid nothing.
        QCOMPARE(w.s->world.planet(anna, home).body["resources"]["metal"].toDouble(), home_metal);
        perks = w.get("chefin", "/api/alliance/perks").body.toObject();
        // The treasury belongs to all members, so the leader sees what Anna gave.
        QCOMPARE(perks.value("treasury")["metal"].toDouble(), 200.0);
        QCOMPARE(perks.value("my_points").toInt(), 0); // points are the donor's
        QCOMPARE(w.get("anna", "/api/alliance/perks").body["my_points"].toInt(), 200);

        // Techniques: the leader only, paid from the treasury.
        QCOMPARE(w.post("anna", "/api/alliance/tech", {{"tech", "yield"}}).status, 403);
        // The treasury holds 200 metal, and the first level costs 4000.
        QCOMPARE(error_of(w.post("chefin", "/api/alliance/tech", {{"tech", "yield"}})), QString("Die Kasse reicht nicht"));
        QCOMPARE(w.post("chefin", "/api/alliance/tech", {{"tech", "gold"}}).status, 404);

        // Shop: points buy an inventory item; too few points are refused.
        const int items_before = int(w.get("anna", "/api/inventory").body["items"].toArray().size());
        // Anna's 200 points do not cover this item. The refusal costs nothing, so the full 200 are
        // there for the next purchase.
        QCOMPARE(error_of(w.post("anna", "/api/alliance/shop", {{"item", "shield_8h"}})), QString("Zu wenig Allianz-Punkte"));
        const Reply bought = w.post("anna", "/api/alliance/shop", {{"item", "boost_25"}});
        QCOMPARE(bought.status, 200);
        QCOMPARE(bought.body["title"].toString(), QString("Bauschub 25 %"));
        const QJsonArray items = w.get("anna", "/api/inventory").body["items"].toArray();
        QCOMPARE(items.size(), items_before + 1);
        // The item cost 150 of the 200 points. The donation's metal stays in the treasury; points
        // are a separate account.
        QCOMPARE(w.get("anna", "/api/alliance/perks").body["my_points"].toInt(), 50);
    }

    void techs_rise_with_a_full_treasury() {
        World3 w;
        w.start({{"chefin", 1}});
        QCOMPARE(w.post("chefin", "/api/alliance/found", {{"name", "Reich"}, {"tag", "RE"}}).status, 200);
        // The home planet's full stores go to the treasury; one level of the build technique
        // takes its price out of it.
        w.s->wait(2000);
        const QJsonObject home = w.s->world.overview(w.id_of("chefin"), 0).body["planet"]["resources"].toObject();
        // Cutting off the fraction keeps the donation within what the stores hold; rounding up
        // could ask for more than is there.
        const int metal = int(home["metal"].toDouble()), crystal = int(home["crystal"].toDouble());
        // Exactly the price of the first build_speed level. Failing here names the cause, before
        // the donation and the purchase would fail less clearly.
        QVERIFY2(metal >= 6000 && crystal >= 3000, "the stores hold too little");
        // Deuterium is left out of the body and counts as none.
        QCOMPARE(w.post("chefin", "/api/alliance/donate", {{"metal", metal}, {"crystal", crystal}}).status, 200);
        QCOMPARE(w.post("chefin", "/api/alliance/tech", {{"tech", "build_speed"}}).status, 200);
        const QJsonObject perks = w.get("chefin", "/api/alliance/perks").body.toObject();
        QCOMPARE(perks.value("techs")["build_speed"].toInt(), 1);
        QCOMPARE(perks.value("treasury")["metal"].toDouble(), double(metal - 6000));
        QCOMPARE(perks.value("treasury")["crystal"].toDouble(), double(crystal - 3000));
        // Twice the 6000 just paid, following the doubling in the rules.
        QCOMPARE(perks.value("next_costs")["build_speed"]["metal"].toDouble(), 12000.0);
        // Counted by the same rule as the donation, and not lowered by spending from the treasury.
        QCOMPARE(perks.value("my_points").toDouble(), ar::donation_points(metal, crystal, 0));
    }

    void treaties_with_rivals_and_between_players() {
        World3 w;
        w.start({{"nord", 1}, {"sued", 1}, {"mitglied", 0}});
        QCOMPARE(w.post("nord", "/api/alliance/found", {{"name", "Nordbund"}, {"tag", "NB"}}).status, 200);
        QCOMPARE(w.post("sued", "/api/alliance/found", {{"name", "Suedbund"}, {"tag", "SB"}}).status, 200);

        // The Kupferkrone's pact: declined by one, accepted by the other.
        auto treaties = [&](const QString& who) { return w.get(who, "/api/alliance/treaties").body["treaties"].toArray(); };
        // Both foundings brought a proposal from KK, so each of the two alliances has its own
        // treaty to answer.
        QCOMPARE(w.post("nord", "/api/alliance/treaties/accept", {{"treaty_id", treaties("nord").at(0)["id"]}}).status, 200);
        QCOMPARE(treaties("nord").at(0)["state"].toString(), QString("active"));
        QCOMPARE(w.post("sued", "/api/alliance/treaties/decline", {{"treaty_id", treaties("sued").at(0)["id"]}}).status, 200);
        // A declined proposal disappears instead of staying on as refused.
        QVERIFY(treaties("sued").isEmpty());
        // The id exists but belongs to another alliance's treaty, and is answered as if there were
        // none.
        QCOMPARE(w.post("sued", "/api/alliance/treaties/accept", {{"treaty_id", treaties("nord").at(0)["id"]}}).status, 404);

        // A rival takes up a war at once and makes peace when it is offered.
        QCOMPARE(error_of(w.post("nord", "/api/alliance/treaties/propose", {{"tag", "kk"}, {"kind", "war"}})),
                 QString("Mit dieser Allianz besteht schon ein Vertrag oder Vorschlag"));
        // Spaces and lower case in the tag do not matter: this reaches SW.
        QCOMPARE(w.post("nord", "/api/alliance/treaties/propose", {{"tag", " sw "}, {"kind", "war"}}).status, 200);
        QJsonObject war;
        // Nord now has two treaties, so the war is looked up by its partner's tag and not by
        // position.
        for (const QJsonValue& t : treaties("nord"))
            if (t["other_tag"] == "SW") war = t.toObject();
        // The proposing side need not wait for an answer, unlike with the player alliance below.
        QCOMPARE(war["state"].toString(), QString("active"));
        QCOMPARE(war["kind_name"].toString(), QString("Krieg"));
        QVERIFY(war["proposed_by_us"].toBool());
        const Reply peace = w.post("nord", "/api/alliance/treaties/peace", {{"treaty_id", war["id"]}});
        QCOMPARE(peace.body["ended"].toBool(), true);
        // The ended war is removed from the list; what remains is the pact with KK.
        QCOMPARE(treaties("nord").size(), 1);

        // Between two player alliances: a proposal waits for the other leader.
        QCOMPARE(w.post("nord", "/api/alliance/treaties/propose", {{"tag", "NB"}, {"kind", "nap"}}).status, 400);
        QCOMPARE(w.post("nord", "/api/alliance/treaties/propose", {{"tag", "XX"}, {"kind", "nap"}}).status, 404);
        QCOMPARE(w.post("nord", "/api/alliance/treaties/propose", {{"tag", "SB"}, {"kind", "gold"}}).status, 400);
        QCOMPARE(w.post("nord", "/api/alliance/treaties/propose", {{"tag", "SB"}, {"kind", "war"}}).status, 200);
        // The first entry is the right one, because the KK proposal was declined earlier and
        // nothing else is in this list.
        QJsonObject theirs = treaties("sued").at(0).toObject();
        QCOMPARE(theirs["state"].toString(), QString("open"));
        // The flags are told from the viewer's side: the same treaty is "by us" for Nord.
        QVERIFY(!theirs["proposed_by_us"].toBool());
        QCOMPARE(theirs["other_name"].toString(), QString("Nordbund"));
        const int id = theirs["id"].toInt();
        QCOMPARE(w.post("nord", "/api/alliance/treaties/accept", {{"treaty_id", id}}).status, 400); // own proposal
        QCOMPARE(w.post("sued", "/api/alliance/treaties/peace", {{"treaty_id", id}}).status, 400);  // not yet a war
        QCOMPARE(w.post("sued", "/api/alliance/treaties/accept", {{"treaty_id", id}}).status, 200);
        // Peace needs both sides.
        Reply offer = w.post("sued", "/api/alliance/treaties/peace", {{"treaty_id", id}});
        QCOMPARE(offer.body["ended"].toBool(), false);
        theirs = treaties("sued").at(0).toObject();
        // One offer, seen from both sides: "by us" for the alliance that made it and "by them" for
        // the other. The war goes on meanwhile.
        QVERIFY(theirs["peace_offered_by_us"].toBool());
        QJsonObject nords;
        for (const QJsonValue& t : treaties("nord"))
            if (t["id"].toInt() == id) nords = t.toObject();
        QVERIFY(nords["peace_offered_by_them"].toBool());

        // Kept across a restart.
        w.restart();
        // The pact with KK and the war that has not ended yet.
        QCOMPARE(treaties("nord").size(), 2);
        QCOMPARE(w.get("nord", "/api/alliance").body["alliance"]["tag"].toString(), QString("NB"));
        offer = w.post("nord", "/api/alliance/treaties/peace", {{"treaty_id", id}});
        // Nord offers only now, so the war can end only if the offer made before the restart was
        // stored too.
        QCOMPARE(offer.body["ended"].toBool(), true);
        QVERIFY(treaties("sued").isEmpty());
    }
};

ORBANEL_TEST_MAIN(TestAllianceDomain)
#include "test_alliance_domain.moc"
