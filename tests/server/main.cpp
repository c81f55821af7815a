// The local game server: the client's peer for development and end-to-end tests. HTTP and the
// event stream on one port of 127.0.0.1, never another address.
//
//   orbanel-server [--port=N] [--time-scale=N]
//
// --port=0 (the default) takes a free port; --time-scale=N runs the game's clock N times faster.
#include "http_server.h"
#include "routes.h"
#include "world.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    quint16 port = 0;
    double time_scale = 1.0;
    for (const QString& a : app.arguments().mid(1)) {
        bool ok = true;
        if (a.startsWith("--port="))
            port = quint16(a.mid(7).toUInt(&ok));
        else if (a.startsWith("--time-scale="))
            time_scale = a.mid(13).toDouble(&ok);
        else
            ok = false;
        if (!ok || time_scale <= 0) {
            std::fprintf(stderr, "usage: orbanel-server [--port=N] [--time-scale=N]\n");
            return 2;
        }
    }

    World world(time_scale, [] { return QDateTime::currentMSecsSinceEpoch(); });
    Router router(world);
    HttpServer http([&router](const HttpRequest& r) { return router.handle(r); },
                    [&world](const QString& token) { return world.account_of(token); });
    world.push = [&http](int account, const QString& type, const QJsonObject& payload) {
        http.push(account, type, payload);
    };
    world.end_streams = [&http](int account) { http.close_streams(account); };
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
