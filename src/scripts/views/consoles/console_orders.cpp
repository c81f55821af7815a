/*
 * Awaits the API call and then the refresh, checking the owner after each, because the console may
 * be destroyed while the coroutine is suspended.
 */
#include "console_orders.h"

#include "api.h"
#include "game_state.h"
#include "ui.h"

QCoro::Task<bool> cancel_order(QPointer<QObject> owner, int item_id) {
    const RequestResult r = co_await Api::instance().cancel_queue(item_id);
    if (!owner) co_return false;
    GameState& gs = GameState::instance();
    if (!r.ok) {
        emit gs.notice(r.error, UI::DANGER);
        co_return false;
    }
    co_await gs.refresh();
    co_return bool(owner);
}
