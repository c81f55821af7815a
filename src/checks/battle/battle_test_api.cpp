/*
 * Serves requests from a message list held in memory. A request enters through the substitute set
 * by `install`, waits out the delay in `request_async` and is then matched by path in `answer`,
 * which fills the list first. Read marks change that same list, so a later list request shows
 * them.
 */
#include "battle_test_api.h"

#include "api.h"
#include "battle_demo.h"
#include "frame_timer.h"
#include "game_state.h"

#include <QJsonObject>

void BattleTestApi::_cache() {
    if (_cached) return;
    _cached = true;
    // Ids follow the order of `NAMES`: the sample at index 0 gets id 1. `message_for` relies on
    // this order when it picks a message by index.
    int id = 1;
    for (const char* name : Battle::Demo::NAMES)
        _messages.append(Battle::Demo::message(QString::fromLatin1(name), id++));
}

RequestResult BattleTestApi::answer(const QString&, const QString& path, const QJsonValue& body) {
    _cache();
    if (path.startsWith("/api/messages/read")) {
        // A missing or non-numeric id becomes 0, which matches no message; the request still
        // succeeds.
        const int id = body.toObject().value("message_id").toInt(0);
        for (int i = 0; i < _messages.size(); ++i) {
            QJsonObject m = _messages.at(i).toObject();
            if (m.value("id").toInt() != id) continue;
            m.insert("read", true);
            _messages.replace(i, m);
        }
        return RequestResult::success(QJsonObject{});
    }
    if (path.startsWith("/api/messages?")) return RequestResult::success(_messages);
    if (path.startsWith("/api/overview")) {
        // Without a game state the same keys are sent with empty records.
        const GameState* state = GameState::exists() ? &GameState::instance() : nullptr;
        return RequestResult::success(QJsonObject{
            {"planet", state ? state->planet : QJsonObject{}},
            {"planets", state ? state->planets : QJsonArray{}},
            {"queue", QJsonArray{}},
            {"account", state ? state->account : QJsonObject{}},
            {"fleets", QJsonArray{}},
            {"incoming", QJsonArray{}},
            {"research", QJsonObject{}},
            {"unread", 0},
        });
    }
    return RequestResult::failure(NO_SERVER);
}

QCoro::Task<RequestResult> BattleTestApi::request_async(std::shared_ptr<BattleTestApi> server, QString method,
                                                        QString path, QJsonValue body) {
    // The parameters are taken by value so that the coroutine frame owns them across this wait.
    if (server->delay > 0) co_await wait_seconds(server->delay);
    co_return server->answer(method, path, body);
}

std::shared_ptr<BattleTestApi> BattleTestApi::install(double delay) {
    auto server = std::make_shared<BattleTestApi>();
    server->delay = delay;
    Api::instance().set_substitute([server](QString method, QString path, QJsonValue body) {
        return request_async(server, std::move(method), std::move(path), std::move(body));
    });
    return server;
}
