/*
 * Runs the game server inside the test's process. A request built by request() and one arriving
 * over HTTP end in the same routes.handle() call on the same world, so both see the same accounts
 * and planets. Time is the member `now`, which the world reads through a callback; it stands still
 * until a test moves it, usually through wait(). HTTP is optional: before listen(), pushes are
 * only recorded. set_stored_building() works beside all this, on the database file of a world that
 * is closed.
 */
#include "server_test_support.h"

#include "routes.h"

#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>

// The callback reads `now` at each call. `now` and `pushed` are declared before `world`, so they
// already exist while the world is constructed.
TestServer::TestServer(const QString& database_file, double time_scale)
    : world(
          time_scale, [this] { return now; }, database_file),
      routes(world) {
    bind_routes(routes);
    // Recording comes first and needs no HTTP server; `_http` is null until listen() has run.
    world.push = [this](int account, const QString& type, const QJsonObject& payload) {
        pushed.append({type, payload});
        if (_http) _http->push(account, type, payload);
    };
    world.end_streams = [this](int account) {
        if (_http) _http->close_streams(account);
    };
}

QString TestServer::listen() {
    _http = std::make_unique<HttpServer>(
        [this](const HttpRequest& r) {
            // Logged before the routes answer, so refused requests are listed too.
            served.append(QString::fromLatin1(r.method) + " " + r.path);
            return routes.handle(r);
        },
        [this](const QString& token) { return world.account_of(token); });
    // Port 0 lets the system pick a free port, which port() can tell only after listening. An
    // empty address means failure.
    if (!_http->listen(0)) return {};
    return QString("http://127.0.0.1:%1").arg(_http->port());
}

Reply TestServer::request(const QByteArray& method, const QString& path, const QJsonObject& body,
                          const QString& token) {
    HttpRequest r;
    r.method = method;
    // Splits "/api/planet?id=7" into the path "/api/planet" and the query id=7.
    const QUrl url(path);
    r.path = url.path();
    r.query = QUrlQuery(url);
    if (!token.isEmpty()) r.headers.insert("authorization", "Bearer " + token.toUtf8());
    // For any other method the `body` argument is dropped.
    if (method == "POST") r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return routes.handle(r);
}

QString TestServer::sign_up(const QString& username, const QString& password) {
    return request("POST", "/api/register", {{"username", username}, {"password", password}})
        .body["token"]
        .toString();
}

void TestServer::wait(double hours) {
    // The clock moves before advance(), which has to see the new time. Half an hour becomes
    // 1,800,000 ms.
    now += qint64(hours * HOUR);
    world.advance();
}

bool TestServer::order_and_wait(const Reply& reply) {
    if (reply.status != 200) {
        qWarning() << reply.body["error"].toString();
        return false;
    }
    // A fixed leap instead of the job's own duration, so stores also gather 500 hours of output.
    wait(500);
    return true;
}

int TestServer::grow_fleet_base(int account, int fighters) {
    World& w = world;
    const int home = w.overview(account, 0).body["planet"]["id"].toInt();
    const struct {
        const char* kind;
        const char* key;
    } steps[] = {
        {"building", "solar_plant"},      {"building", "solar_plant"},      {"building", "deuterium_synth"},
        {"building", "research_lab"},     {"research", "energy_tech"},      {"research", "combustion_drive"},
        {"building", "robotics_factory"}, {"building", "robotics_factory"}, {"building", "shipyard"}};
    // Each step is finished before the next is ordered; a building listed twice is ordered twice.
    // The first refusal ends the run with 0.
    for (const auto& s : steps) {
        // Wrapped in QByteArray because == on two char pointers would compare addresses, not text.
        const Reply r = QByteArray(s.kind) == "research" ? w.research(account, home, s.key)
                                                         : w.build(account, home, s.key, 0);
        if (!order_and_wait(r)) return 0;
    }
    if (!order_and_wait(w.shipyard(account, home, "ship", "light_fighter", fighters))) return 0;
    return home;
}

bool set_stored_building(const QString& database, const QString& username, const QString& key, int level) {
    bool done = false;
    {
        // The inner block destroys the connection and its queries before removeDatabase(), which
        // must not run while they are in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "edit");
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare("SELECT p.id, p.buildings FROM planets p JOIN accounts a ON a.id = p.owner WHERE "
                      "a.username = ?");
            q.addBindValue(username);
            q.exec();
            // All rows are read before the first update, so no write runs while the SELECT is
            // still being stepped through.
            QList<QPair<int, QJsonObject>> rows;
            while (q.next())
                rows.append({q.value(0).toInt(), QJsonDocument::fromJson(q.value(1).toByteArray()).object()});
            done = !rows.isEmpty();
            for (auto& [id, buildings] : rows) {
                // Only this key changes; the planet's other buildings are written back as they
                // were read.
                buildings[key] = level;
                QSqlQuery u(db);
                u.prepare("UPDATE planets SET buildings = ? WHERE id = ?");
                u.addBindValue(QString::fromUtf8(QJsonDocument(buildings).toJson(QJsonDocument::Compact)));
                u.addBindValue(id);
                // After a failed write the remaining planets are skipped, while those already
                // written keep the new level.
                done = done && u.exec();
            }
        }
    }
    QSqlDatabase::removeDatabase("edit");
    return done;
}
