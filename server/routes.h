#pragma once
// Binds every route of the server: its own (health, game data) and each domain's.
class RouteBinder;

void bind_routes(RouteBinder& binder);

// One per domain, beside the domain's operations.
void bind_account_routes(RouteBinder& binder);
void bind_planet_routes(RouteBinder& binder);
void bind_queue_routes(RouteBinder& binder);
void bind_galaxy_routes(RouteBinder& binder);
void bind_fleet_routes(RouteBinder& binder);
void bind_message_routes(RouteBinder& binder);
void bind_arrival_routes(RouteBinder& binder);

// Development only (server/dev/), bound after the others when the server is asked for them.
void bind_dev_routes(RouteBinder& binder);
void bind_inventory_routes(RouteBinder& binder);
void bind_ranking_routes(RouteBinder& binder);
void bind_progression_routes(RouteBinder& binder);
void bind_alliance_routes(RouteBinder& binder);
void bind_task_routes(RouteBinder& binder);
void bind_trade_routes(RouteBinder& binder);
void bind_mission_routes(RouteBinder& binder);
void bind_trade_dev_routes(RouteBinder& binder);
void bind_profile_routes(RouteBinder& binder);
void bind_bounty_routes(RouteBinder& binder);
void bind_story_routes(RouteBinder& binder);
