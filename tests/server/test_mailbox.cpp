// The mailbox of the local server: a won attack writes a structured combat report to both sides
// with a loot pack for the attacker only; claiming takes every pack once into the inventory and
// notes each arrival quietly; "seen" acknowledges notices only; read all, delete and clear; loot
// and notices survive a reopened world.
#include "server_test_support.h"
#include "test_support.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTemporaryDir>

namespace {
qint64 ms_of(const QJsonValue& iso) {
    return QDateTime::fromString(iso.toString(), Qt::ISODate).toMSecsSinceEpoch();
}
// Goes through the route, so the token alone decides whose mailbox is read; a list holds at most
// 100 messages.
QJsonArray mail(TestServer& s, const QString& token) {
    return s.request("GET", "/api/messages?limit=100", {}, token).body.toArray();
}
// Takes the first match in the order the server sent. Without a match it gives an empty object,
// whose fields read as false, 0 or an empty string.
QJsonObject first_of(const QJsonArray& list, const QString& type) {
    for (const QJsonValue& m : list)
        if (m["type"].toString() == type) return m.toObject();
    return {};
}
// Counts inventory entries, not the amounts inside them, and asks the world directly instead of
// going through a route.
int item_count(TestServer& s, int account) {
    return s.world.inventory(account).body["items"].toArray().size();
}
} // namespace

// Each test starts its own TestServer, so accounts and mail do not carry over between them; only
// the reopening test needs the temporary directory.
class TestMailbox : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;

    // Signs up an attacker and a defender and flies one won attack; the attacker's and the
    // defender's tokens.
    QPair<QString, QString> won_attack(TestServer& s) {
        const QString a_token = s.sign_up("pirat"), b_token = s.sign_up("opfer");
        const int a = s.world.account_of(a_token), b = s.world.account_of(b_token);
        // A base of 0 counts as a failure here, as the check below shows.
        const int home = s.grow_fleet_base(a, 2);
        const int theirs = s.grow_fleet_base(b, 1);
        // QVERIFY would only leave this helper, not the test, so failure is reported as a pair of
        // empty tokens; the callers test the attacker's token before going on.
        if (!home || !theirs) return {};
        // Two rounds of two make four fighters, but the order below sends six. The other two have
        // to come from grow_fleet_base, or the fleet order is refused and the helper returns empty
        // tokens.
        for (int i = 0; i < 2; ++i) // two at a time, within the storage
            if (!s.order_and_wait(s.world.shipyard(a, home, "ship", "light_fighter", 2))) return {};
        s.wait(48); // stocks to plunder
        const QJsonObject p = s.world.overview(b, theirs).body["planet"].toObject();
        // The defender's own overview supplies the coordinates, so the target fits wherever the
        // world placed that planet.
        const QJsonObject target{
            {"galaxy", p["galaxy"]}, {"system", p["system"]}, {"position", p["position"]}};
        // The final true really launches the fleet; with false the same call is only a preview.
        const Reply sent = s.world.fleet_order(a,
                                               QJsonObject{{"planet_id", home},
                                                           {"target", target},
                                                           {"mission", "attack"},
                                                           {"ships", QJsonObject{{"light_fighter", 6}}},
                                                           {"speed_percent", 100}},
                                               true);
        if (sent.status != 200) return {};
        // Arrival is read back from ISO text, which may have lost its milliseconds, so the clock
        // goes one second further to be surely past it. The battle is then worked out by
        // advance().
        s.now = ms_of(sent.body["fleet"]["arrive_at"]) + 1000;
        s.world.advance();
        return {a_token, b_token};
    }

private slots:
    void a_won_attack_reports_to_both_sides_and_its_loot_claims_once() {
        TestServer s;
        const auto [attacker, defender] = won_attack(s);
        QVERIFY(!attacker.isEmpty());
        const QJsonObject report = first_of(mail(s, attacker), "combat");
        QVERIFY(!report.isEmpty());
        const QJsonObject body = report["body"].toObject();
        QCOMPARE(body["attacker"].toString(), QString("pirat"));
        QCOMPARE(body["defender"].toString(), QString("opfer"));
        QVERIFY(body["coords"]["system"].toInt() > 0);
        QCOMPARE(body["report"]["winner"].toString(), QString("attacker"));
        QCOMPARE(body["report"]["rounds"].toArray().size(), 1);
        QCOMPARE(body["report"]["defender_losses"]["ships"]["light_fighter"].toInt(), 1);
        const QJsonObject loot = body["report"]["loot"].toObject();
        // The three resources are added up because the test depends on something being taken, not
        // on which resource or how much.
        const double plundered =
            loot["metal"].toDouble() + loot["crystal"].toDouble() + loot["deuterium"].toDouble();
        QVERIFY(plundered > 0);
        QCOMPARE(report["reward_kind"].toString(), QString("resource_pack"));
        QCOMPARE(report["reward_name"].toString(), QString("Beutepaket"));
        // Listing the mailbox must not claim anything by itself; the pack is still open after the
        // report was read.
        QCOMPARE(report["reward_claimed"].toBool(), false);
        // The defender reads the same battle and has nothing to claim.
        const QJsonObject theirs = first_of(mail(s, defender), "combat");
        QCOMPARE(theirs["body"]["report"]["winner"].toString(), QString("attacker"));
        // The key itself must be missing for the defender, not merely empty.
        QVERIFY(!theirs.contains("reward_kind"));
        // Claiming with nothing open is a normal request that answers 0, not an error.
        QCOMPARE(s.request("POST", "/api/messages/claim", {}, defender).body["claimed"].toInt(), 0);

        const int account = s.world.account_of(attacker);
        // The count is taken before the claim and compared relatively, so items the account
        // already holds from playing do not disturb the check.
        const int items = item_count(s, account);
        // The request names no message: it takes all open packs at once, here exactly one.
        QCOMPARE(s.request("POST", "/api/messages/claim", {}, attacker).body["claimed"].toInt(), 1);
        QCOMPARE(item_count(s, account), items + 1);
        // Repeating the claim must change neither the answer's count of 0 nor the inventory,
        // otherwise loot could be multiplied by asking again.
        QCOMPARE(s.request("POST", "/api/messages/claim", {}, attacker).body["claimed"].toInt(), 0);
        QCOMPARE(item_count(s, account), items + 1);
        // The list is fetched anew, since the report read earlier is a copy from before the claim.
        const QJsonArray after = mail(s, attacker);
        QCOMPARE(first_of(after, "combat")["reward_claimed"].toBool(), true);
        // The pack holds a tenth of the loot and is noted as a quiet item notice.
        const QJsonObject notice = first_of(after, "system");
        QCOMPARE(notice["subject"].toString(), QString("Neuer Gegenstand im Inventar: Beutepaket"));
        QCOMPARE(notice["quiet"].toBool(), true);
        QCOMPARE(notice["body"]["kind"].toString(), QString("resource_pack"));
        // The tenth is rounded down: 1239 plundered metal would give 123 in the pack. The loot
        // figure comes from the report copied before the claim.
        QCOMPARE(notice["body"]["amount"]["metal"].toDouble(), std::floor(loot["metal"].toDouble() / 10));
    }

    // Walks one battle's messages through their whole life, so the steps build on each other and
    // cannot be reordered freely.
    void seen_acknowledges_notices_only_and_read_all_delete_clear_work() {
        TestServer s;
        const auto [attacker, defender] = won_attack(s);
        QVERIFY(!attacker.isEmpty());
        // The claim comes first because it creates the system notice that "seen" is to
        // acknowledge.
        s.request("POST", "/api/messages/claim", {}, attacker);
        QCOMPARE(s.request("POST", "/api/messages/seen", {}, attacker).status, 200);
        QJsonArray list = mail(s, attacker);
        QCOMPARE(first_of(list, "system")["read"].toBool(), true);
        // The combat report stays unread until it is read by its own id below.
        QCOMPARE(first_of(list, "combat")["read"].toBool(), false);

        const int combat = first_of(list, "combat")["id"].toInt();
        QCOMPARE(s.request("POST", "/api/messages/read", {{"message_id", combat}}, attacker).status, 200);
        QCOMPARE(first_of(mail(s, attacker), "combat")["read"].toBool(), true);
        // Another player's message can be neither read nor deleted.
        const int theirs = first_of(mail(s, defender), "combat")["id"].toInt();
        // The answer is 404, the same as for a message that no longer exists, and the defender's
        // message must remain for the steps below.
        QCOMPARE(s.request("POST", "/api/messages/delete", {{"message_id", theirs}}, attacker).status, 404);
        QCOMPARE(s.request("POST", "/api/messages/read", {{"message_id", theirs}}, attacker).status, 404);

        QCOMPARE(s.request("POST", "/api/messages/read_all", {}, defender).status, 200);
        for (const QJsonValue& m : mail(s, defender))
            QVERIFY(m["read"].toBool());
        QCOMPARE(s.request("POST", "/api/messages/delete", {{"message_id", theirs}}, defender).status, 200);
        // The second delete finds nothing, which shows that the first one really removed the
        // message.
        QCOMPARE(s.request("POST", "/api/messages/delete", {{"message_id", theirs}}, defender).status, 404);
        // Clearing also removes the combat report and the notice whose pack has been claimed.
        QCOMPARE(s.request("POST", "/api/messages/clear", {}, attacker).status, 200);
        QCOMPARE(mail(s, attacker).size(), 0);
    }

    void loot_and_notices_survive_a_reopened_world() {
        QVERIFY(_dir.isValid());
        const QString path = _dir.filePath("mailbox.sqlite");
        QString attacker;
        {
            // The inner block ends the first server before the second one opens the same file;
            // what the second knows can then only come from disk.
            TestServer s(path);
            attacker = won_attack(s).first;
            QVERIFY(!attacker.isEmpty());
            // Claimed before closing, so that both the claimed mark and the quiet notice have to
            // be stored.
            s.request("POST", "/api/messages/claim", {}, attacker);
        }
        TestServer s(path);
        // The token was issued by the first server and still opens the mailbox, so sign-ins must
        // survive in the file too.
        const QJsonArray list = mail(s, attacker);
        QCOMPARE(first_of(list, "combat")["reward_claimed"].toBool(), true);
        QCOMPARE(first_of(list, "combat")["reward_kind"].toString(), QString("resource_pack"));
        QCOMPARE(first_of(list, "system")["quiet"].toBool(), true);
        // Had the claimed mark been lost on reopening, this would answer 1 and pay the pack a
        // second time.
        QCOMPARE(s.request("POST", "/api/messages/claim", {}, attacker).body["claimed"].toInt(), 0);
    }
};

ORBANEL_TEST_MAIN(TestMailbox)
#include "test_mailbox.moc"
