#pragma once
// The local game server in the test's own process: a world on a clock the test sets, its routes,
// and optionally its HTTP server on a free loopback port. Lives on the stack of a test.
#include "http_server.h"
#include "route_binder.h"
#include "world.h"

#include <QJsonObject>
#include <QString>
#include <memory>

struct Pushed {
    QString type;
    QJsonObject payload;
};

class TestServer {
public:
    static constexpr qint64 HOUR = 3600 * 1000;

    // `database_file` empty: in memory.
    explicit TestServer(const QString& database_file = {}, double time_scale = 1.0);
    // Serves HTTP on 127.0.0.1 from now on; its address.
    QString listen();

    // One request through the routes, as HTTP would hand it over.
    Reply request(const QByteArray& method, const QString& path, const QJsonObject& body = {},
                  const QString& token = {});
    QString sign_up(const QString& username, const QString& password = "geheim123");
    // Lets the clock run `hours` and finishes what is due.
    void wait(double hours);
    // Orders through the world itself and waits for it until it is done; false when refused.
    bool order_and_wait(const Reply& reply);
    // Builds the account's home planet up to a shipyard, energy technology, combustion drive and
    // `fighters` light fighters; the home planet's id.
    int grow_fleet_base(int account, int fighters = 2);

    qint64 now = 1'800'000'000'000;
    QList<Pushed> pushed;
    // "METHOD /path" of every request that came over HTTP, in order.
    QStringList served;
    World world;
    RouteBinder routes;

private:
    std::unique_ptr<HttpServer> _http;
};

// Sets `key` to `level` on every planet of `username` in the stored world `database` (not served
// while it is edited); false when the account has no planet or a write failed.
bool set_stored_building(const QString& database, const QString& username, const QString& key, int level);
