// Profiles and bounties on the local server: every account's and rival's card, lookups by id and
// by name (an id wins), the non-player parties, saving avatar and motto with its limits, and
// bounties placed from the home planet's stock, summed per target, with their refusals; both kept
// across a restart.
#include "server_test_support.h"

#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Runs one SQL statement on a database file over a connection of its own and returns true only if
// both the open and the statement succeeded. The bounty test uses it to set stocks directly in the
// file, in the gap between one server closing and the next one loading it.
bool run_on_file(const QString& file, const QString& statement) {
    bool ok = false;
    {
        // The inner block is needed: db and query hold the connection, and Qt warns that it is
        // still in use if removeDatabase() runs while either of them lives. Only ok outlives the
        // block.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "community-side");
        db.setDatabaseName(file);
        QSqlQuery query(db);
        ok = db.open() && query.exec(statement);
        if (!ok) qWarning() << query.lastError().text();
    }
    // Frees the connection name, so that a further call can register it again.
    QSqlDatabase::removeDatabase("community-side");
    return ok;
}
// Amounts left out are sent as an explicit 0, so the body always carries all four keys.
QJsonObject bounty_body(const QString& target, int metal, int crystal = 0, int deuterium = 0) {
    return {{"target", target}, {"metal", metal}, {"crystal", crystal}, {"deuterium", deuterium}};
}
} // namespace

// The slots share only dir, and each one that needs a file picks its own name in it, so no test
// sees another's accounts. The other slots use a TestServer without a file.
class TestCommunity : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void profiles_of_players_rivals_and_parties() {
        TestServer s;
        QVERIFY(s.world.seed_rivals());
        const QString token = s.sign_up("Juergen");
        const QString other = s.sign_up("Mira");
        const int me = s.world.account_of(token), mira = s.world.account_of(other);

        const QJsonObject own = s.request("GET", "/api/profile", {}, token).body.toObject();
        QVERIFY(own["me"].toBool() && own["online"].toBool() && !own["is_npc"].toBool());
        QCOMPARE(own["username"].toString(), QString("Juergen"));
        QCOMPARE(own["avatar_id"].toInt(), 0);
        // Compared with the world's own count instead of a fixed number, so a change to the
        // starting planets does not break the test.
        QCOMPARE(own["planets"].toInt(), s.world.me(me).body["colonisation"]["owned"].toInt());
        // Rank 1 is expected although rivals are seeded and a second player exists; the rival
        // checked below must rank behind.
        QCOMPARE(own["rank"].toInt(), 1);
        QVERIFY(own.contains("achievement_points") && !own["title"].toString().isEmpty());
        // Holds because s.now has not been moved since the sign-up. ISODate carries whole seconds,
        // so milliseconds play no part in the comparison.
        QCOMPARE(own["joined_at"].toString(),
                 QDateTime::fromMSecsSinceEpoch(s.now, Qt::UTC).toString(Qt::ISODate));
        // Without an alliance the key is missing altogether, not present with an empty value.
        QVERIFY(!own.contains("alliance"));

        // By name in any case; an id wins over a name.
        const QJsonObject by_name = s.request("GET", "/api/profile?name=JUERGEN", {}, other).body.toObject();
        // The request is made with Mira's token, so "me" has to be false here: it describes the
        // caller's relation to the profile, not the profile itself.
        QCOMPARE(by_name["user_id"].toInt(), me);
        QVERIFY(!by_name["me"].toBool());
        // The id is Juergen's, while both the name and the caller are Mira's. Getting Juergen back
        // therefore rules out that the name won and also that the route fell back to the caller.
        const QJsonObject by_id =
            s.request("GET", QString("/api/profile?user_id=%1&name=Mira").arg(me), {}, other).body.toObject();
        QCOMPARE(by_id["username"].toString(), QString("Juergen"));
        QCOMPARE(s.request("GET", "/api/profile?name=Niemand", {}, token).status, 404);
        QCOMPARE(s.request("GET", "/api/profile?user_id=99999", {}, token).status, 404);
        Q_UNUSED(mira);

        // A rival: its alliance and role, its figures and a picture of its own.
        const QJsonObject rival = s.request("GET", "/api/profile?name=Kaelen_Vor", {}, token).body.toObject();
        QCOMPARE(rival["alliance"].toString(), QString("Sternenwacht"));
        QCOMPARE(rival["alliance_tag"].toString(), QString("SW"));
        QCOMPARE(rival["alliance_role"].toString(), QString("leader"));
        QCOMPARE(
            s.request("GET", "/api/profile?name=Mira_Solenne", {}, token).body["alliance_role"].toString(),
            QString("member"));
        QCOMPARE(rival["nests_cleared"].toInt(), 6);
        QCOMPARE(rival["achievement_points"].toInt(), 340);
        // 0 is what a new player's profile shows, so a rival has to have a real choice from 1 to
        // 24. The upper end matches the refusal of 25 in the next test.
        QVERIFY(rival["avatar_id"].toInt() >= 1 && rival["avatar_id"].toInt() <= 24);
        QVERIFY(!rival["motto"].toString().isEmpty());
        QVERIFY(!rival["online"].toBool());
        QVERIFY(rival["rank"].toInt() > 1);

        // Asked for in lower case, the party comes back in its stored spelling.
        const QJsonObject party = s.request("GET", "/api/profile?name=xarr", {}, token).body.toObject();
        QVERIFY(party["is_npc"].toBool());
        QCOMPARE(party["username"].toString(), QString("Xarr"));
        // %C3%B6 is the percent-encoded UTF-8 form of "ö"; the name is found only if the query is
        // decoded as UTF-8.
        QCOMPARE(s.request("GET", "/api/profile?name=F%C3%B6deration", {}, token).body["username"].toString(),
                 QString::fromUtf8("Föderation"));
    }

    void saving_avatar_and_motto_with_limits() {
        const QString file = dir.filePath("profiles.db");
        QString token;
        {
            TestServer s(file);
            token = s.sign_up("Schreiber");
            const QString motto = QString::fromUtf8("ä").repeated(140); // 140 characters, 280 bytes
            // This accepted save comes before the refusals on purpose: the values 7 and 140 times
            // "ä" read after the restart then also show that no refused request overwrote
            // anything.
            QCOMPARE(s.request("POST", "/api/profile", {{"avatar_id", 7}, {"motto", motto}}, token).status,
                     200);
            struct Refusal {
                QJsonObject body;
                int status;
            };
            // Each body breaks one rule: an avatar above 24, one below 0, a motto of 141
            // characters, and a missing avatar_id. The last shows that the motto cannot be saved
            // alone.
            const QList<Refusal> refusals = {{{{"avatar_id", 25}, {"motto", ""}}, 400},
                                             {{{"avatar_id", -1}, {"motto", ""}}, 400},
                                             {{{"avatar_id", 3}, {"motto", motto + "x"}}, 400},
                                             {{{"motto", "ohne Bild"}}, 400}};
            for (const Refusal& r : refusals)
                QCOMPARE(s.request("POST", "/api/profile", r.body, token).status, r.status);
            // Has to come before the block ends, since the next server knows only what is in the
            // file.
            QVERIFY(s.world.commit());
        }
        // The token from the first server is used again without a new login, so the session has to
        // survive the restart as well.
        TestServer again(file);
        const QJsonObject p = again.request("GET", "/api/profile", {}, token).body.toObject();
        QCOMPARE(p["avatar_id"].toInt(), 7);
        QCOMPARE(p["motto"].toString(), QString::fromUtf8("ä").repeated(140));
        // Avatar 0 is a valid choice, and spaces at the edges of a motto are kept, unlike those
        // around a bounty target.
        QCOMPARE(again.request("POST", "/api/profile", {{"avatar_id", 0}, {"motto", "  mit Rand  "}}, token)
                     .status,
                 200);
        QCOMPARE(again.request("GET", "/api/profile", {}, token).body["motto"].toString(),
                 QString("  mit Rand  "));
    }

    void bounties_are_paid_summed_and_refused() {
        const QString file = dir.filePath("bounties.db");
        QString hunter, second, prey;
        {
            TestServer s(file);
            hunter = s.sign_up("Jaeger");
            second = s.sign_up("Helfer");
            prey = s.sign_up("Beute");
            QVERIFY(s.world.commit());
        }
        // Gives every planet the same known stock, on which the amounts below are built. No server
        // is open on the file at this point; the one created next loads the changed values.
        QVERIFY(run_on_file(file, "UPDATE planets SET metal = 9000, crystal = 9000, deuterium = 2000"));
        TestServer s(file);
        struct Refusal {
            QJsonObject body;
            QString error;
        };
        // The first three bodies total exactly 10,000, so only the target can be at fault. 9000 +
        // 999 = 9999 misses the minimum by one. -100 + 11000 = 10900 passes the minimum, and its
        // crystal exceeds the stock of 9000, so the sign has to be checked before the stock. The
        // last asks for one deuterium more than the 2000 available.
        const QList<Refusal> refusals = {
            {bounty_body("  ", 9000, 1000), "Gib den Namen des Ziels an"},
            {bounty_body("Niemand", 9000, 1000), "Spieler nicht gefunden"},
            {bounty_body("Jaeger", 9000, 1000), "Auf dich selbst kannst du kein Kopfgeld aussetzen"},
            {bounty_body("Beute", 9000, 999), "Mindestens 10.000 Rohstoffe gesamt"},
            {bounty_body("Beute", -100, 11000), QString::fromUtf8("Ungültige Menge")},
            {bounty_body("Beute", 9000, 9000, 2001), "Nicht genug Rohstoffe auf dem Heimatplaneten"}};
        for (const Refusal& r : refusals) {
            const Reply reply = s.request("POST", "/api/bounties", r.body, hunter);
            // Any error status will do; the message compared next tells the refusals apart.
            QCOMPARE(reply.status >= 400, true);
            QCOMPARE(reply.body["error"].toString(), r.error);
        }
        QCOMPARE(s.request("GET", "/api/bounties", {}, hunter).body["bounties"].toArray().size(), 0);
        const auto metal_of = [&](const QString& token) {
            return s.request("GET", "/api/overview", {}, token)
                .body["planet"]["resources"]["metal"]
                .toDouble();
        };
        const double before = metal_of(hunter);
        QCOMPARE(s.request("POST", "/api/bounties", bounty_body("  beute ", 6000, 4000), hunter).status, 200);
        // Exact equality is possible because s.now stands still between the two readings. The
        // target was sent as "  beute ", so surrounding spaces and case must not matter.
        QCOMPARE(metal_of(hunter), before - 6000);
        // Sets the two bounties on Beute an hour apart, so that oldest_at can be told from the
        // time of the newer one.
        s.now += TestServer::HOUR;
        QCOMPARE(s.request("POST", "/api/bounties", bounty_body("Beute", 9000, 1000, 500), second).status,
                 200);
        // 1000 + 7000 + 2000 = 10,000, so a total exactly at the minimum is accepted.
        QCOMPARE(s.request("POST", "/api/bounties", bounty_body("Helfer", 1000, 7000, 2000), prey).status,
                 200);

        const QJsonArray seen = s.request("GET", "/api/bounties", {}, hunter).body["bounties"].toArray();
        // Three bounties were placed on two targets, and the list has one entry per target.
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0]["target"].toString(), QString("Beute"));
        QCOMPARE(seen[0]["count"].toInt(), 2);
        // Sums over both payers: 6000 + 9000 metal, 4000 + 1000 crystal, 0 + 500 deuterium.
        QCOMPARE(seen[0]["reward"]["metal"].toDouble(), 15000.0);
        QCOMPARE(seen[0]["reward"]["crystal"].toDouble(), 5000.0);
        QCOMPARE(seen[0]["reward"]["deuterium"].toDouble(), 500.0);
        // placed_by_me is true as soon as one of the summed bounties is the caller's; here it is
        // one of two.
        QVERIFY(seen[0]["placed_by_me"].toBool() && !seen[0]["on_me"].toBool());
        QCOMPARE(seen[0]["oldest_at"].toString(),
                 QDateTime::fromMSecsSinceEpoch(s.now - TestServer::HOUR, Qt::UTC).toString(Qt::ISODate));
        QVERIFY(!seen[1]["placed_by_me"].toBool());
        // The same list seen by the target: the entries keep their order, while both flags follow
        // the caller.
        const QJsonArray theirs = s.request("GET", "/api/bounties", {}, prey).body["bounties"].toArray();
        QVERIFY(theirs[0]["on_me"].toBool() && !theirs[0]["placed_by_me"].toBool());
        QVERIFY(theirs[1]["placed_by_me"].toBool());
        QVERIFY(s.world.commit());
        // The first server is still open here, so the second depends on the commit just made.
        TestServer again(file);
        QCOMPARE(again.request("GET", "/api/bounties", {}, hunter).body["bounties"].toArray().size(), 2);
    }

    void achievements_carry_groups_titles_and_commander_figures() {
        TestServer s;
        const QString token = s.sign_up("bauer");
        const int account = s.world.account_of(token);
        const int home = s.world.overview(account, 0).body["planet"]["id"].toInt();
        QVERIFY(s.order_and_wait(s.world.build(account, home, "metal_mine", 0)));
        const QJsonObject view = s.request("GET", "/api/achievements", {}, token).body.toObject();
        QCOMPARE(view["new"].toArray(), QJsonArray{"Metallmine Stufe 1"});
        QCOMPARE(view["points_per_skill_point"].toInt(), 100);
        QCOMPARE(view["skill_points_max"].toInt(), 10);
        // One achievement worth 10 points is short of the 100 needed for a skill point, so the
        // count stays 0 and the next one is due at 100.
        QCOMPARE(view["skill_points"].toInt(), 0);
        QCOMPARE(view["next_skill_point_at"].toInt(), 100);
        const QJsonArray groups = view["groups"].toArray();
        QCOMPARE(groups[0]["key"].toString(), QString("build"));
        QCOMPARE(groups[0]["name"].toString(), QString("Aufbau"));
        QCOMPARE(groups[0]["earned"].toInt(), 1);
        QCOMPARE(groups[0]["points"].toInt(), 10);
        // The group totals have to add up to the length of the full list; an achievement left out
        // of the groups, or counted in two, would upset the sum.
        int total = 0;
        for (const QJsonValue& g : groups)
            total += g["total"].toInt();
        QCOMPARE(total, view["achievements"].toArray().size());
    }
};

QTEST_GUILESS_MAIN(TestCommunity)
#include "test_community.moc"
