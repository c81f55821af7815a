// The local game server: the client's peer for development and end-to-end tests. HTTP and the
// event stream on one port of 127.0.0.1, never another address.
//
//   orbanel-server [--port=N] [--time-scale=N] [--data=PATH] [--fail-once=PATH]... [--dev-routes]
//                  [--no-starter-fleet]
//
// --port=0 (the default) takes a free port; --time-scale=N runs the game's clock N times faster.
// --data=PATH keeps the world in PATH/orbanel-server.sqlite (the folder is made when missing), so
// that accounts, sessions and progress outlast a restart; without it the world lives in memory.
// --fail-once=PATH (development, may be given several times) answers the next request whose path
// is PATH with HTTP 502 and {"error": ...}, once, then serves the route again; for the event
// stream's path "/api/ws" the next upgrade gets a plain 502 response and is closed.
// --dev-routes (development) adds the routes of server/dev/ (event pushes, padded overviews).
// --no-starter-fleet founds new accounts without their first ships (the welcome items still hold a
// fleet gift), so the intro coach, which ends once any ship exists, meets them from the start.
// It prints its address and nothing else.
#include "http_server.h"
#include "route_binder.h"
#include "routes.h"
#include "world.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    quint16 port = 0;
    double time_scale = 1.0;
    QString data;
    QStringList fail_once;
    bool dev_routes = false;
    bool starter_fleet = true;
    for (const QString& a : app.arguments().mid(1)) {
        bool ok = true;
        if (a.startsWith("--port="))
            port = quint16(a.mid(7).toUInt(&ok));
        else if (a.startsWith("--time-scale="))
            time_scale = a.mid(13).toDouble(&ok);
        else if (a.startsWith("--data="))
            data = a.mid(7);
        else if (a.startsWith("--fail-once="))
            fail_once.append(a.mid(12));
        else if (a == "--dev-routes")
            dev_routes = true;
        else if (a == "--no-starter-fleet")
            starter_fleet = false;
        else
            ok = false;
        if (!ok || time_scale <= 0 || (a.startsWith("--data=") && data.isEmpty())) {
            std::fprintf(stderr, "usage: orbanel-server [--port=N] [--time-scale=N] [--data=PATH] "
                                 "[--fail-once=PATH]... [--dev-routes] [--no-starter-fleet]\n");
            return 2;
        }
    }
    QString database;
    if (!data.isEmpty()) {
        if (!QDir().mkpath(data)) {
            std::fprintf(stderr, "cannot make the data folder %s\n", qPrintable(data));
            return 1;
        }
        database = QDir(data).filePath("orbanel-server.sqlite");
    }

    World world(
        time_scale, [] { return QDateTime::currentMSecsSinceEpoch(); }, database);
    if (!world.store_error().isEmpty()) {
        std::fprintf(stderr, "cannot open the world's database: %s\n", qPrintable(world.store_error()));
        return 1;
    }
    // The start world's rivals, once.
    if (world.seed_rivals() && !world.commit()) {
        std::fprintf(stderr, "cannot keep the start world: %s\n", qPrintable(world.store_error()));
        return 1;
    }
    world.starter_fleet = starter_fleet;
    RouteBinder routes(world);
    bind_routes(routes);
    if (dev_routes) bind_dev_routes(routes);
    HttpServer http([&routes](const HttpRequest& r) { return routes.handle(r); },
                    [&world](const QString& token) { return world.account_of(token); });
    for (const QString& path : fail_once)
        http.fail_once(path);
    world.push = [&http](int account, const QString& type, const QJsonObject& payload) {
        http.push(account, type, payload);
    };
    world.end_streams = [&http](int account) { http.close_streams(account); };
    world.visitors = true;
    if (!http.listen(port)) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(http.error_text()));
        return 1;
    }
    // The server's own clock: finishes jobs and flights as they fall due.
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&world] { world.advance(); });
    clock.start(20);

    std::printf("orbanel-server listening on http://127.0.0.1:%u\n", unsigned(http.port()));
    std::fflush(stdout);
    return app.exec();
}
