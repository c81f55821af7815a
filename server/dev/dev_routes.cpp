// Development routes for load tests and benchmarks, bound only when the server runs with
// --dev-routes (never in play):
//   POST /api/dev/push     {"events": [{"type": ..., "payload": {...}}, ...], "repeat": N}
//                          sends the list N times (default once) to the caller's event streams
//   POST /api/dev/pad_overview {"bytes": N}
//                          from now on the caller's overview reply carries a "dev_padding" text
//   POST /api/dev/trade_office {"level": N}
//                          sets the trade office of every planet of the caller to level N
//                          of N bytes (0 ends it)
#include "route_binder.h"
#include "routes.h"
#include "world.h"

#include <QJsonArray>
#include <memory>

namespace {
constexpr int MAX_REPEAT = 1'000'000;
constexpr int MAX_PADDING = 64 * 1024 * 1024;
} // namespace

void bind_dev_routes(RouteBinder& b) {
    bind_trade_dev_routes(b);
    auto padding = std::make_shared<QHash<int, int>>(); // account -> bytes

    b.bind({"POST", "/api/dev/push", Session::required, {body_int("repeat", 1)}, [](World& w, const Call& c) {
                const QJsonValue events = c.body.value("events");
                const int repeat = c.integer("repeat");
                if (!events.isArray()) return Reply::error(400, "Ungültiges Feld: events");
                if (repeat < 0 || repeat > MAX_REPEAT) return Reply::error(400, "Ungültiges Feld: repeat");
                for (const QJsonValue& e : events.toArray())
                    if (!e.isObject() || !e["type"].isString() || !(e["payload"].isObject() || e["payload"].isUndefined()))
                        return Reply::error(400, "Ungültiges Feld: events");
                int sent = 0;
                if (w.push)
                    for (int i = 0; i < repeat; ++i)
                        for (const QJsonValue& e : events.toArray()) {
                            w.push(c.account, e["type"].toString(), e["payload"].toObject());
                            ++sent;
                        }
                return Reply::ok(QJsonObject{{"sent", sent}});
            }});
    b.bind({"POST", "/api/dev/pad_overview", Session::required, {body_int("bytes")},
            [padding](World&, const Call& c) {
                const int bytes = c.integer("bytes");
                if (bytes < 0 || bytes > MAX_PADDING) return Reply::error(400, "Ungültiges Feld: bytes");
                if (bytes == 0)
                    padding->remove(c.account);
                else
                    padding->insert(c.account, bytes);
                return Reply::ok(QJsonObject{{"bytes", bytes}});
            }});
    // The overview route again, with the padding added to what the world answers.
    b.bind({"GET", "/api/overview", Session::required, {query_int("planet_id", 0)},
            [padding](World& w, const Call& c) {
                Reply reply = w.overview(c.account, c.integer("planet_id"));
                const int bytes = padding->value(c.account);
                if (bytes > 0 && reply.status == 200 && reply.body.isObject()) {
                    QJsonObject body = reply.body.toObject();
                    body.insert("dev_padding", QString(bytes, QLatin1Char('x')));
                    reply.body = body;
                }
                return reply;
            }});
}
