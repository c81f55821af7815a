/*
 * Answers the client's requests from demo data, so the galaxy scene runs without a network. The
 * substitute installed in `Api` starts a coroutine per request, which waits out the delay and then
 * picks the answer by the path's beginning. The demo records are held in the shared server
 * instance, indexed by system number for the single-system request.
 */
#include "galaxy_test_api.h"

#include "api.h"
#include "frame_timer.h"
#include "galaxy_demo.h"
#include "game_state.h"

#include <QRegularExpression>

void GalaxyTestApi::_cache() {
    if (_cached) return;
    _cached = true;
    _systems = GalaxyDemo::systems();
    _revealed = GalaxyDemo::revealed();
    for (const QJsonValue& v : _systems) {
        const QJsonObject entry = v.toObject();
        _by_system.insert(entry.value("system").toInt(), entry);
    }
    for (const QJsonValue& v : _revealed)
        _revealed_set.insert(v.toInt());
}

// The method is ignored. The "?" in the third prefix keeps the single-system request apart from
// the map and scan paths; a path that matches nothing fails with the no-server text.
RequestResult GalaxyTestApi::answer(const QString&, const QString& path) {
    _cache();
    if (path.startsWith("/api/galaxy/map")) return RequestResult::success(QJsonObject{{"systems", _systems}});
    if (path.startsWith("/api/galaxy/scan"))
        return RequestResult::success(
            QJsonObject{{"revealed", _revealed}, {"radius", 9}, {"total", 10000}, {"espionage", 6}});
    if (path.startsWith("/api/galaxy?")) {
        static const QRegularExpression system_arg("system=(\\d+)");
        const auto match = system_arg.match(path);
        // "/api/galaxy?galaxy=1&system=42" gives 42. Without a number it is 0, and a system
        // missing from the index yields an empty entry.
        const int system = match.hasMatch() ? match.captured(1).toInt() : 0;
        // The empty set means no fog: every system is open then.
        const bool revealed = _revealed_set.isEmpty() || _revealed_set.contains(system);
        return RequestResult::success(GalaxyDemo::system(system, _by_system.value(system), revealed));
    }
    if (path.startsWith("/api/overview")) {
        const GameState* state = GameState::exists() ? &GameState::instance() : nullptr;
        return RequestResult::success(QJsonObject{
            {"planet", state ? state->planet : QJsonObject{}},
            {"planets", state ? state->planets : QJsonArray{}},
            {"queue", QJsonArray{}},
            {"account", state ? state->account : QJsonObject{}},
            {"fleets", GalaxyDemo::fleets()},
            {"incoming", QJsonArray{}},
            {"research", QJsonObject{}},
            {"unread", 0},
        });
    }
    return RequestResult::failure(NO_SERVER);
}

QCoro::Task<RequestResult> GalaxyTestApi::request_async(std::shared_ptr<GalaxyTestApi> server, QString method,
                                                        QString path) {
    // The arguments are taken by value because the coroutine outlives its caller while waiting. A
    // delay of zero or less answers without suspending.
    if (server->delay > 0) co_await wait_seconds(server->delay);
    co_return server->answer(method, path);
}

std::shared_ptr<GalaxyTestApi> GalaxyTestApi::install(double delay) {
    auto server = std::make_shared<GalaxyTestApi>();
    server->delay = delay;
    // The delay is read again for every request, so changing it on the returned server affects
    // later ones.
    Api::instance().set_substitute([server](QString method, QString path, QJsonValue) {
        return request_async(server, std::move(method), std::move(path));
    });
    return server;
}
