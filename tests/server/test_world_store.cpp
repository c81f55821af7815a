// The world kept in a database file: a reopened world holds every account, session and piece of
// progress that was committed, and a change whose writing fails leaves the last committed state,
// in the file and in the running world.
#include "server_test_support.h"
#include "test_support.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
// Runs one statement on the file through a connection of the test's own.
bool run_on_file(const QString& file, const QString& statement) {
    bool ok = false;
    {
        // The connection has a name of its own because addDatabase() replaces an existing
        // connection of the same name. The default connection and those of a running TestServer
        // under other names stay untouched.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test-side");
        db.setDatabaseName(file);
        QSqlQuery query(db);
        ok = db.open() && query.exec(statement);
        if (!ok) qWarning() << query.lastError().text();
    }
    // Comes after the inner block on purpose: db and query must be destroyed first, otherwise Qt
    // warns that the connection is still in use. Removing it also frees the name for the next
    // call.
    QSqlDatabase::removeDatabase("test-side");
    return ok;
}
} // namespace

// The tests share one temporary folder, but each uses its own file name in it, so none depends on
// what another left behind. The folder goes away with the object.
class TestWorldStore : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;

    QString file(const char* name) const { return _dir.filePath(name); }

    // Everything a player sees of the world.
    static QJsonObject seen(TestServer& s, const QString& token) {
        // Goes through the request path instead of reading the world's members, so a snapshot also
        // proves that the token is still accepted. Stocks and some times in the replies depend on
        // the clock, so two snapshots can only be compared when both servers stand at the same
        // time.
        const auto get = [&](const char* path) { return s.request("GET", path, {}, token).body; };
        return {{"overview", get("/api/overview")},
                {"me", get("/api/me")},
                {"messages", get("/api/messages?limit=50")},
                {"vacation", get("/api/vacation")},
                {"tree", get("/api/tree")}};
    }

private slots:
    void a_reopened_world_holds_everything_committed() {
        QVERIFY(_dir.isValid());
        const QString path = file("world.sqlite");
        QString token, other;
        QJsonObject before;
        // These outlive the inner block. They are the only things carried from the first server to
        // the second besides the file.
        qint64 now = 0;
        {
            // The first server lives only in this block. It is gone before the path is opened
            // again, so whatever the second one knows has to come from the file.
            TestServer s(path);
            token = s.sign_up("bleibend");
            other = s.sign_up("zweiter", "sechs6");
            const int account = s.world.account_of(token);
            const int home = s.grow_fleet_base(account, 3);
            QVERIFY(home > 0);
            // Queues, a fleet under way, a message, a renamed planet, play mode and vacation.
            const QJsonObject planet = s.world.overview(account, home).body["planet"].toObject();
            const QJsonObject order{
                {"planet_id", home},
                {"target",
                 QJsonObject{{"galaxy", planet["galaxy"]}, {"system", planet["system"]}, {"position", 15}}},
                {"mission", "explore"},
                {"ships", QJsonObject{{"light_fighter", 1}}},
                {"speed_percent", 100}};
            const Reply first = s.request("POST", "/api/fleet/send", order, token);
            QCOMPARE(first.status, 200);
            QCOMPARE(s.request("POST", "/api/fleet/send", order, token).status, 200);
            // A time written in whole seconds can lie up to 999 ms before the moment it stands
            // for. The extra 1000 ms puts the clock past the first arrival in any case.
            s.now = QDateTime::fromString(first.body["fleet"]["arrive_at"].toString(), Qt::ISODate)
                        .toMSecsSinceEpoch() +
                    1000;
            s.world.advance();
            QCOMPARE(
                s.request("POST", "/api/build", {{"planet_id", home}, {"key", "metal_mine"}}, token).status,
                200);
            QCOMPARE(
                s.request(
                     "POST", "/api/shipyard",
                     {{"planet_id", home}, {"kind", "defense"}, {"key", "rocket_launcher"}, {"amount", 1}},
                     token)
                    .status,
                200);
            QCOMPARE(s.request("POST", "/api/planet/rename", {{"planet_id", home}, {"name", "Anker"}}, token)
                         .status,
                     200);
            QCOMPARE(s.request("POST", "/api/mode", {{"mode", "pve"}}, token).status, 200);
            QCOMPARE(s.request("POST", "/api/vacation", {}, token).status, 200);
            // The second account gets a changed password, so the later login shows that the new
            // hash was stored. Its token must survive as well, since change_password() keeps the
            // session that made the change.
            QCOMPARE(s.request("POST", "/api/password",
                               {{"old_password", "sechs6"}, {"new_password", "anderes7"}}, other)
                         .status,
                     200);
            before = seen(s, token);
            // These counts keep the later comparison from passing on empty lists: two messages,
            // two fleets and two queue entries must really be there.
            QCOMPARE(before["messages"].toArray().size(), 2);
            QCOMPARE(before.value("overview")["fleets"].toArray().size(), 2);
            QCOMPARE(before.value("overview")["queue"].toArray().size(), 2);
            now = s.now;
        }
        TestServer again(path);
        // Set before the first request. With another time, accrue() would credit a different span
        // and the stocks would no longer equal the snapshot.
        again.now = now;
        // The sessions still hold, and so does every password.
        QCOMPARE(seen(again, token), before);
        QCOMPARE(again.request("GET", "/api/me", {}, other).status, 200);
        QCOMPARE(
            again.request("POST", "/api/login", {{"username", "zweiter"}, {"password", "anderes7"}}).status,
            200);
        QCOMPARE(
            again.request("POST", "/api/login", {{"username", "bleibend"}, {"password", "geheim123"}}).status,
            200);
        // The name check runs over the accounts in memory, so this refusal shows that the loaded
        // accounts take part in it.
        QCOMPARE(again.request("POST", "/api/register", {{"username", "bleibend"}, {"password", "geheim123"}})
                     .body["error"]
                     .toString(),
                 QString("Benutzername vergeben"));
        // The clock goes on where it stopped: the fleets come home, the queue finishes.
        again.wait(500);
        const QJsonObject later = again.request("GET", "/api/overview", {}, token).body.toObject();
        QCOMPARE(later["fleets"].toArray().size(), 0);
        QCOMPARE(later["queue"].toArray().size(), 0);
        // Each of the two orders took one light fighter away, so the count reaches 3 only once
        // both fleets have landed.
        QCOMPARE(later["planet"]["ships"]["light_fighter"].toInt(), 3);
        QCOMPARE(later["planet"]["defenses"]["rocket_launcher"].toInt(), 1);
        // Ids keep counting past the ones in the file.
        const QString third = again.sign_up("dritter");
        // Accounts are inserted by id. A counter starting over could hand out an id already in
        // use, and the insert would then replace the stored account.
        QVERIFY(again.world.account_of(third) > again.world.account_of(other));

        // The file keeps no bearer token as it was handed out.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("SELECT token_digest FROM sessions"));
        // Counted because the checks in the loop would pass on an empty table. The three sign-ups
        // alone (bleibend, zweiter, dritter) give three sessions.
        int sessions = 0;
        while (q.next()) {
            ++sessions;
            QVERIFY(q.value(0).toByteArray() != token.toUtf8());
            QVERIFY(!q.value(0).toByteArray().contains(token.toUtf8()));
        }
        QVERIFY(sessions >= 3);
        // The query and the handle are emptied before removeDatabase(), for the same reason as in
        // run_on_file().
        q = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("peek");
    }

    void a_change_that_fails_while_writing_leaves_the_last_committed_state() {
        const QString path = file("failing.sqlite");
        TestServer s(path);
        const QString token = s.sign_up("sicher");
        // A planet_id of 0 means the home planet, so the test needs no id from the sign-up.
        QCOMPARE(
            s.request("POST", "/api/planet/rename", {{"planet_id", 0}, {"name", "Erster"}}, token).status,
            200);
        const QJsonObject committed = seen(s, token);

        // The writing breaks after the accounts and sessions are written, at the planets.
        QVERIFY(run_on_file(
            path, "CREATE TRIGGER refuse BEFORE INSERT ON planets BEGIN SELECT RAISE(ABORT, 'voll'); END"));
        // Apart from the name this is the request that succeeded above, so the 500 comes from the
        // writing and not from the rename rules.
        const Reply refused =
            s.request("POST", "/api/planet/rename", {{"planet_id", 0}, {"name", "Zweiter"}}, token);
        QCOMPARE(refused.status, 500);
        QCOMPARE(refused.body["error"].toString(), QString("Die Änderung ließ sich nicht speichern"));
        // A registration adds an account, a session and a planet in memory, so here new entries
        // have to vanish, not just a changed field.
        const Reply signed_up =
            s.request("POST", "/api/register", {{"username", "verloren"}, {"password", "geheim123"}});
        QCOMPARE(signed_up.status, 500);
        // The running world went back to what the file holds.
        QCOMPARE(seen(s, token), committed);
        QCOMPARE(
            s.request("POST", "/api/login", {{"username", "verloren"}, {"password", "geheim123"}}).status,
            401);

        // Dropped before reopening, because the trigger would otherwise still refuse the last
        // rename of this test.
        QVERIFY(run_on_file(path, "DROP TRIGGER refuse"));
        TestServer reopened(path);
        reopened.now = s.now;
        QCOMPARE(seen(reopened, token), committed);
        QCOMPARE(reopened.request("POST", "/api/login", {{"username", "verloren"}, {"password", "geheim123"}})
                     .status,
                 401);
        // Shows that the failed writes left the file writable and the old session usable.
        QCOMPARE(
            reopened.request("POST", "/api/planet/rename", {{"planet_id", 0}, {"name", "Dritter"}}, token)
                .status,
            200);
    }

    void without_a_file_the_world_lives_in_memory() {
        QString token;
        {
            TestServer s;
            QVERIFY(s.world.store_error().isEmpty());
            token = s.sign_up("fluechtig");
            QCOMPARE(s.request("GET", "/api/me", {}, token).status, 200);
        }
        TestServer fresh;
        // The token comes from a world that is gone. A 401 shows that nothing was kept between the
        // two servers.
        QCOMPARE(fresh.request("GET", "/api/me", {}, token).status, 401);
        // A path that cannot hold a database says so.
        TestServer broken(file("no/such/folder/world.sqlite"));
        // SQLite creates a missing file but not missing folders, so opening fails. The server
        // object is still built, and the failure is read from store_error().
        QVERIFY(!broken.world.store_error().isEmpty());
    }
};

ORBANEL_TEST_MAIN(TestWorldStore)
#include "test_world_store.moc"
