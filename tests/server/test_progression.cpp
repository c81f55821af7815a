// Progression on the local server: achievements that real play advances (their pushes, rewards
// and the unseen list), commander points from rank and achievements, rank promotions, and
// learning and resetting skills with their costs and the protected-mode lock.
#include "server_test_support.h"
#include "test_support.h"

#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// Changes a world's file from outside through a connection of its own name, so other connections
// stay untouched. A failure is logged and returned as false.
bool run_on_file(const QString& file, const QString& statement) {
    bool ok = false;
    {
        // The database handle and the query live in this block because both must be gone before
        // removeDatabase; Qt otherwise warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "progression-side");
        db.setDatabaseName(file);
        QSqlQuery query(db);
        ok = db.open() && query.exec(statement);
        if (!ok) qWarning() << query.lastError().text();
    }
    QSqlDatabase::removeDatabase("progression-side");
    return ok;
}

// Flattens the achievement pushes into one list in the order they were sent, since a single push
// can carry several unlocks. It covers the server's whole life and all accounts, so counts taken
// from it are running totals.
QList<QJsonObject> unlocked(const TestServer& s) {
    QList<QJsonObject> out;
    for (const Pushed& p : s.pushed)
        if (p.type == "achievement")
            for (const QJsonValue& a : p.payload["unlocked"].toArray()) out.append(a.toObject());
    return out;
}

// Works on any reply that carries "nodes": the skills view as well as the answer to a learn
// request. An unknown key gives an empty object.
QJsonObject node_of(const Reply& view, const QString& key) {
    for (const QJsonValue& n : view.body["nodes"].toArray())
        if (n["key"].toString() == key) return n.toObject();
    return {};
}
} // namespace

// The directory is shared by the tests, so each call of world_with needs a name of its own to get
// a fresh file.
class TestProgression : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // A world in a file whose account "held" has `points` of score and plays in `mode`.
    std::unique_ptr<TestServer> world_with(const QString& name, double points, const QString& mode, QString* token) {
        const QString file = dir.filePath(name + ".db");
        {
            // This first server exists only to create the account; it closes at the end of the
            // block, before the file is changed from outside.
            TestServer s(file);
            *token = s.sign_up("held");
            // The commit puts the new account into the file, where the separate connection can
            // find it. On failure the null pointer makes the caller's QVERIFY(s) stop the test.
            if (!s.world.commit()) return nullptr;
        }
        // Without a WHERE clause the change applies to every account in the file, which suits a
        // world with a single sign-up. Score and mode are set directly because playing up to them
        // would take too long for a test.
        if (!run_on_file(file, QString("UPDATE accounts SET points = %1, mode = '%2'").arg(points).arg(mode))) return nullptr;
        // The reopened world reads the altered row, and its list of pushes starts empty. The token
        // handed out before is still valid here.
        return std::make_unique<TestServer>(file);
    }

private slots:
    void building_unlocks_the_first_stage_once_with_a_push() {
        TestServer s;
        const QString token = s.sign_up("bauer");
        const int account = s.world.account_of(token);
        // Planet id 0 stands for no particular planet; the reply names the account's own one,
        // whose real id the orders then use.
        const int home = s.world.overview(account, 0).body["planet"]["id"].toInt();
        QVERIFY(s.order_and_wait(s.world.build(account, home, "metal_mine", 0)));
        const QList<QJsonObject> first = unlocked(s);
        QCOMPARE(first.size(), 1);
        QCOMPARE(first[0]["title"].toString(), QString("Metallmine Stufe 1"));
        QCOMPARE(first[0]["group"].toString(), QString("build"));
        // Stages count from 0, so the first of three is stage 0.
        QCOMPARE(first[0]["stage"].toInt(), 0);
        QCOMPARE(first[0]["stages"].toInt(), 3);
        QVERIFY(first[0]["earned"].toBool());
        QVERIFY(!first[0]["earned_at"].toString().isEmpty());

        const Reply unseen = s.request("GET", "/api/achievements/unseen", {}, token);
        // Fetching the unseen list also marks it as seen: the first request returns the unlock,
        // the second is already empty.
        QCOMPARE(unseen.body["unlocked"].toArray().size(), 1);
        QCOMPARE(s.request("GET", "/api/achievements/unseen", {}, token).body["unlocked"].toArray().size(), 0);

        const QJsonArray all = s.request("GET", "/api/achievements", {}, token).body["achievements"].toArray();
        int earned = 0;
        for (const QJsonValue& a : all) {
            earned += a["earned"].toBool();
            // Later stages of the same series report progress while still locked: after one level,
            // the stage with threshold 5 stands at 1.
            if (a["target_key"] == "metal_mine" && a["threshold"].toDouble() == 5) QCOMPARE(a["progress"].toDouble(), 1.0);
        }
        QCOMPARE(earned, 1);
        // Another level of the same mine unlocks nothing new.
        QVERIFY(s.order_and_wait(s.world.build(account, home, "metal_mine", 0)));
        // The list is a running total, so a size still at 1 means that the second level pushed no
        // unlock.
        QCOMPARE(unlocked(s).size(), 1);
    }

    void the_last_stage_of_a_series_pays_an_inventory_item() {
        TestServer s;
        const QString token = s.sign_up("sammler");
        const int account = s.world.account_of(token);
        // Counts only entries that match both kind and name, so other items in the inventory do
        // not disturb the comparison.
        const auto gifts = [&] {
            int n = 0;
            for (const QJsonValue& i : s.world.inventory(account).body["items"].toArray())
                n += i["kind"].toString() == "fleet_gift" && i["name"].toString() == "Schiffspaket";
            return n;
        };
        // Everything below is measured against this count instead of assuming an empty inventory.
        const int before = gifts();
        // Progress is fed in directly, which reaches the end of the series without building that
        // many ships.
        s.world.progress(account, "fleet_total", 25);
        QCOMPARE(gifts(), before); // a middle stage pays nothing
        s.world.progress(account, "fleet_total", 75);
        QCOMPARE(gifts(), before + 1);
        s.world.progress(account, "fleet_total", 1);
        QCOMPARE(gifts(), before + 1); // once only
    }

    // Complements the test above: here the progress has to come from real orders, not from a
    // direct call.
    void ships_built_count_toward_the_fleet_series() {
        TestServer s;
        const QString token = s.sign_up("werft");
        const int account = s.world.account_of(token);
        // Growing the base runs through research and shipyard, so it must unlock the first stage
        // of both series.
        s.grow_fleet_base(account, 2);
        QStringList titles;
        for (const QJsonObject& a : unlocked(s)) titles.append(a["title"].toString());
        // The joined titles are printed on failure, showing what was unlocked instead.
        QVERIFY2(titles.contains("Flottenbau 1"), qPrintable(titles.join(", ")));
        QVERIFY(titles.contains("Forscher 1"));
        QVERIFY(!titles.contains("Flottenbau 25"));
    }

    void commander_points_and_promotion_pushes() {
        QString token;
        // The score starts 0.05 short of 100, so a single cheap building is enough to cross it.
        auto s = world_with("rank", 99.95, "pvp", &token);
        QVERIFY(s);
        const int account = s->world.account_of(token);
        Reply view = s->request("GET", "/api/skills", {}, token);
        // Rank 1 gives no commander points; each further rank adds one.
        QCOMPARE(view.body["earned"].toInt(), 0);
        QCOMPARE(view.body["reset_free"].toBool(), true);
        // One building crosses 100 points of score: rank 2, one commander point.
        const int home = s->world.overview(account, 0).body["planet"]["id"].toInt();
        // There is no waiting here: the score rises when the order is accepted, so the promotion
        // is pushed before the mine is finished.
        QCOMPARE(s->world.build(account, home, "metal_mine", 0).status, 200);
        const auto promotion = std::find_if(s->pushed.begin(), s->pushed.end(), [](const Pushed& p) { return p.type == "rank_up"; });
        QVERIFY(promotion != s->pushed.end());
        // The iterator is used up before the next request, because another push appended to the
        // list could invalidate it.
        QCOMPARE(promotion->payload["from"].toInt(), 1);
        QCOMPARE(promotion->payload["rank"].toObject()["rank"].toInt(), 2);
        QCOMPARE(promotion->payload["rank"].toObject()["skill_points"].toObject()["rank"].toInt(), 1);
        QCOMPARE(promotion->payload["rank"].toObject()["free_points"].toInt(), 1);
        view = s->request("GET", "/api/skills", {}, token);
        QCOMPARE(view.body["sources"]["rank"].toInt(), 1);
        QCOMPARE(view.body["available"].toInt(), 1);
        // The promotion itself advances an achievement series, and with the mine still under
        // construction that unlock is the latest one.
        QCOMPARE(unlocked(*s).last()["title"].toString(), QString("Aufsteiger 2"));
    }

    void learning_needs_points_branch_depth_and_respects_the_protected_mode() {
        QString token;
        auto s = world_with("learn", 250000, "pve", &token); // rank 7: six points
        QVERIFY(s);
        Reply view = s->request("GET", "/api/skills", {}, token);
        QCOMPARE(view.body["available"].toInt(), 6);
        QVERIFY(view.body["pve_mode"].toBool());
        // Six points are available, so the refusal can only come from the branch, where nothing
        // has been spent yet.
        QCOMPARE(node_of(view, "armour")["blocked"].toString(), QString("erst ab 3 Punkten im Ast"));
        // A known skill that may not be learned yet answers 400, an unknown key 404. Neither may
        // cost a point, which the final count of 0 would reveal.
        QCOMPARE(s->request("POST", "/api/skills/learn", {{"key", "armour"}}, token).status, 400);
        QCOMPARE(s->request("POST", "/api/skills/learn", {{"key", "nonsense"}}, token).status, 404);
        // The protected mode does not close the whole branch: all five levels of weapons are
        // accepted.
        for (int i = 0; i < 5; ++i) QCOMPARE(s->request("POST", "/api/skills/learn", {{"key", "weapons"}}, token).status, 200);
        view = s->request("GET", "/api/skills", {}, token);
        QCOMPARE(view.body["spent_per_branch"]["war"].toInt(), 5);
        QCOMPARE(node_of(view, "weapons")["level"].toInt(), 5);
        // With five points in the branch, depth is no longer a reason to block, so the mode is
        // what remains.
        QVERIFY(node_of(view, "shields")["blocked"].toString().startsWith(QString::fromUtf8("im geschützten Modus")));
        // The request must be refused on the server too, not just shown as blocked. The two texts
        // differ in their first letter, hence the separate comparison.
        const Reply locked = s->request("POST", "/api/skills/learn", {{"key", "shields"}}, token);
        QCOMPARE(locked.status, 400);
        QVERIFY(locked.body["error"].toString().startsWith(QString::fromUtf8("Im geschützten Modus")));
        // Six points less five for weapons and one here leave 0; the refused attempts in between
        // took nothing.
        const Reply last = s->request("POST", "/api/skills/learn", {{"key", "build_speed"}}, token);
        QCOMPARE(last.status, 200);
        QCOMPARE(last.body["available"].toInt(), 0);
        QCOMPARE(node_of(last, "cargo")["blocked"].toString(), QString("nicht genug Kommandantenpunkte"));
        QCOMPARE(s->request("POST", "/api/skills/learn", {{"key", "cargo"}}, token).status, 400);
    }

    void the_first_reset_is_free_and_later_ones_cost_the_planet() {
        QString token;
        auto s = world_with("reset", 250000, "pvp", &token);
        QVERIFY(s);
        const int account = s->world.account_of(token);
        const int home = s->world.overview(account, 0).body["planet"]["id"].toInt();
        // This refused reset must not use up the free one, which is still needed below.
        QCOMPARE(s->request("POST", "/api/skills/reset", {{"planet_id", home}}, token).status, 400); // nothing placed
        // The sixth attempt runs into the limit of five levels and is refused, so one point stays
        // free for shields. The replies are left unchecked; the following lines check the outcome.
        for (int i = 0; i < 6; ++i) s->request("POST", "/api/skills/learn", {{"key", "weapons"}}, token);
        QVERIFY(s->request("GET", "/api/skills", {}, token).body["pvp_locked"].toBool() == false); // 5 levels at most
        // The sixth point goes into a skill that the protected mode excludes, and this is what
        // locks the change of mode.
        s->request("POST", "/api/skills/learn", {{"key", "shields"}}, token);
        Reply view = s->request("GET", "/api/skills", {}, token);
        QVERIFY(view.body["pvp_locked"].toBool());
        const Reply mode = s->request("POST", "/api/mode", {{"mode", "pve"}}, token);
        QCOMPARE(mode.status, 400);
        QVERIFY(mode.body["error"].toString().startsWith(QString::fromUtf8("Der geschützte Modus ist gesperrt")));
        // The price is 1000 metal times rank 7 times 6 spent points, 42000 in all. It is quoted
        // even though the first reset does not charge it.
        QCOMPARE(view.body["reset_cost"]["metal"].toDouble(), 1000.0 * 7 * 6);
        Reply reset = s->request("POST", "/api/skills/reset", {{"planet_id", home}}, token);
        QCOMPARE(reset.status, 200);
        // The points come back in full: 0 spent and all 6 available again.
        QCOMPARE(reset.body["spent"].toInt(), 0);
        QCOMPARE(reset.body["available"].toInt(), 6);
        QVERIFY(!reset.body["reset_free"].toBool());
        // One placed point makes the next reset cost 1000 * 7 * 1 = 7000 metal.
        s->request("POST", "/api/skills/learn", {{"key", "cargo"}}, token);
        reset = s->request("POST", "/api/skills/reset", {{"planet_id", home}}, token);
        QCOMPARE(reset.status, 400); // 7000 metal is more than a new planet holds
        // A reset that cannot be paid leaves the skills as they were, so the point in cargo is
        // still spent.
        QCOMPARE(s->request("GET", "/api/skills", {}, token).body["spent"].toInt(), 1);
    }
};

ORBANEL_TEST_MAIN(TestProgression)
#include "test_progression.moc"
