/*
 * Fills the binder with the server's two own routes, which answer without a session, and then with
 * those of each domain. A later binding of the same method and path would replace an earlier one,
 * so order matters only if two domains claim the same path. The development routes are not bound
 * here.
 */
#include "routes.h"

#include "route_binder.h"
#include "world.h"

#include <QDateTime>

void bind_routes(RouteBinder& binder) {
    binder.bind({"GET", "/api/health", Session::open, {}, [](World&, const Call&) {
                     return Reply::ok(QJsonObject{
                         {"ok", true}, {"time", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}});
                 }});
    binder.bind({"GET", "/api/gamedata", Session::open, {}, [](World& w, const Call&) {
                     return Reply::ok(w.catalogue().gamedata());
                 }});
    bind_account_routes(binder);
    bind_planet_routes(binder);
    bind_queue_routes(binder);
    bind_galaxy_routes(binder);
    bind_fleet_routes(binder);
    bind_message_routes(binder);
    bind_arrival_routes(binder);
    bind_inventory_routes(binder);
    bind_ranking_routes(binder);
    bind_progression_routes(binder);
    bind_task_routes(binder);
    bind_trade_routes(binder);
    bind_mission_routes(binder);
    bind_alliance_routes(binder);
    bind_profile_routes(binder);
    bind_bounty_routes(binder);
    bind_story_routes(binder);
}
