#pragma once
// The server's game world: accounts and their sessions, planets with stocks that grow with
// production, the build, research and shipyard queues, fleets and messages. The operations live
// with their domain (accounts/, planets/, queues/, galaxy/, fleets/, messages/); each checks its arguments
// and answers with a `Reply`. `advance` finishes what is due and reports it through `push`.
//
// The state is worked on in memory and kept in a `WorldStore`: `commit` writes it in one
// transaction, and a commit that fails puts the last committed state back. The route binder
// commits after every request that may change the world, `advance` after each step that finished
// something.
//
// Owned by main; lives as long as the server. Single thread. Times are real milliseconds since
// the epoch; the game's durations run `time_scale` times faster.
#include "catalogue.h"
#include "credentials.h"
#include "game_rules.h"
#include "http_message.h"
#include "world_state.h"
#include "world_store.h"

namespace StoryRules {
struct Step;
}

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <functional>
#include <optional>

class World {
public:
    using Account = WorldState::Account;
    using Planet = WorldState::Planet;
    using Job = WorldState::Job;
    using Fleet = WorldState::Fleet;
    using Message = WorldState::Message;
    using Item = WorldState::Item;
    using Alliance = WorldState::Alliance;
    using Bounty = WorldState::Bounty;

    static constexpr int QUEUE_SLOTS = 2;
    static constexpr int PLANET_LIMIT = 9;

    // `database_file` empty: the world lives in an in-memory database and ends with the object.
    World(double time_scale, std::function<qint64()> clock, const QString& database_file = {});
    // Empty when the database opened and loaded; else why not.
    QString store_error() const { return _store.error(); }
    // Writes the whole state in one transaction; false (and the last committed state back in
    // memory) when that failed.
    bool commit();
    // Sends a pushed event to the account's streams.
    std::function<void(int account, const QString& type, const QJsonObject& payload)> push;
    // Closes the account's streams (its sessions ended).
    std::function<void(int account)> end_streams;

    const Catalogue& catalogue() const { return _catalogue; }
    int account_of(const QString& token) const { return _state.sessions.value(token_digest(token)); }

    // Accounts and sign-in (accounts/accounts.cpp)
    Reply register_account(const QString& username, const QString& password);
    Reply login(const QString& username, const QString& password, const QString& code);
    Reply me(int account);
    Reply change_password(int account, const QString& token, const QString& old_password,
                          const QString& new_password);
    Reply delete_account(int account, const QString& password);
    Reply totp_setup(int account);
    Reply totp_enable(int account, const QString& code);
    Reply totp_disable(int account, const QString& code);
    Reply set_mode(int account, const QString& mode);
    Reply vacation(int account, bool start);

    // State and planets (planets/planets.cpp)
    Reply overview(int account, int planet_id);
    Reply planet(int account, int planet_id);
    Reply planet_power(int account, int planet_id, const QString& key, int percent, bool preview);
    Reply planet_abandon(int account, int planet_id);
    Reply rename_planet(int account, int planet_id, const QString& name);
    Reply tree(int account, int planet_id);

    // Production and queues (queues/queues.cpp)
    Reply build(int account, int planet_id, const QString& key, int strand);
    Reply research(int account, int planet_id, const QString& key);
    Reply shipyard(int account, int planet_id, const QString& kind, const QString& key, int amount);
    Reply cancel_queue(int account, int item_id);
    Reply queue_move(int account, int item_id, const QString& direction);
    Reply recycle(int account, int planet_id, const QString& kind, const QString& key, int amount);

    // Galaxy (galaxy/galaxy.cpp)
    Reply galaxy(int account, int galaxy, int system);
    Reply galaxy_map(int account, int galaxy);
    Reply galaxy_scan(int account, int galaxy);

    // Fleets (fleets/fleets.cpp)
    Reply fleet_order(int account, const QJsonObject& order, bool send);
    Reply fleet_recall(int account, int fleet_id);

    // Messages (messages/messages.cpp)
    Reply messages(int account, int limit);
    Reply message_read(int account, int message_id);
    Reply message_delete(int account, int message_id);
    Reply messages_read_all(int account);
    Reply messages_clear(int account);
    Reply messages_seen(int account);
    Reply messages_claim(int account);

    // Hostile fleets and deliveries (arrivals/arrivals.cpp). While `visitors` is on, rivals send
    // a spy or an attack now and then and deliveries come; the development routes send one at
    // once either way.
    bool visitors = false;
    Reply dev_incoming(int account, const QString& mission, int seconds);
    Reply dev_delivery(int account, const QString& kind, int seconds);
    QJsonArray incoming_records(int account) const;
    QJsonArray arrival_records(int account) const;

    // New accounts start with a first fleet on their home planet.
    bool starter_fleet = true;

    // Inventory (inventory/inventory.cpp)
    Reply inventory(int account);
    Reply inventory_boost_targets(int account, int item_id);
    Reply inventory_redeem(int account, int item_id, int planet_id, int queue_id);
    void grant_item(int account, const QString& kind, const QString& name, const QJsonObject& amount,
                    const QString& note = {});
    // The starter items of a new account.
    void grant_welcome_items(int account);
    // The reward a finished building or research job earns, if any.
    void grant_job_reward(const Job& job);
    int inventory_count(int account) const;

    // Rankings and the server's own rival accounts (rankings/rankings.cpp, rankings/rivals.cpp)
    Reply highscore(int account, const QString& by, int limit);
    Reply highscore_me(int account, const QString& by);
    Reply highscore_alliances(int account, int limit);
    // Adds the rival accounts and their two alliances once; false when the world has them already.
    bool seed_rivals();
    // Achievements, commander points and skills (progression/progression.cpp)
    Reply achievements(int account);
    Reply achievements_unseen(int account);
    Reply skills(int account);
    Reply skill_learn(int account, const QString& key);
    Reply skill_reset(int account, int planet_id);
    // The achievement points an account has earned.
    int achievement_points_of(int account) const;
    // Counts `amount` deeds of a counted kind ("fleet_total", "defense_total", "raids"; none for
    // kinds read from the state) and pushes the achievements this unlocks.
    void progress(int account, const QString& counter = {}, int amount = 0);

    // Tasks: the guide, colony steps and daily tasks, and their claims (tasks/tasks.cpp); the
    // view carries the story record.
    Reply tasks(int account);
    Reply guide_claim(int account);
    Reply colony_claim(int account, int planet_id);
    Reply daily_claim(int account, int daily_id);
    // Profiles and bounties (community/profiles.cpp, community/bounties.cpp). A user id above 0
    // wins over a name; neither asks for the caller's own profile.
    Reply profile(int account, int user_id, const QString& name);
    Reply profile_set(int account, int avatar_id, const QString& motto);
    Reply bounties(int account);
    Reply bounty_place(int account, const QString& target, int metal, int crystal, int deuterium);
    // The story (story/story.cpp): the record the tasks view carries, and completing its step.
    QJsonObject story_record(int account) const;
    Reply story_claim(int account);

    // The exchange: board, federation swaps, offers, accepts, withdrawals, history and trade
    // routes (trade/trade.cpp).
    Reply trade_board(int account);
    Reply federation_trade(int account, int planet_id, const QString& give, const QString& get, int amount);
    Reply trade_offer(int account, int planet_id, const QString& offer_kind, int offer_amount,
                      const QString& want_kind, int want_amount, const QString& recipient);
    Reply trade_accept(int account, int offer_id, int planet_id, int pay_amount);
    Reply trade_cancel(int account, int offer_id);
    Reply trade_history(int account, int limit);
    Reply trade_routes(int account);
    Reply trade_route_create(int account, int from_planet, int to_planet, int metal, int crystal, int deuterium,
                             int interval_hours);
    // Toggles a route to `active`, or deletes it without one.
    Reply trade_route_change(int account, int route_id, std::optional<bool> active);
    // Development: sets the trade office of every planet of the account to `level`.
    Reply dev_trade_office(int account, int level);

    // The missions board, its claims and the battle simulation (missions/missions.cpp).
    Reply missions(int account);
    Reply milestone_claim(int account, int at);
    Reply mission_claim(int account, int mission_id);
    Reply simulate(const QJsonObject& body);
    // Alliances: membership, board, build help, treasury, techniques, shop and treaties
    // (alliances/alliances.cpp)
    Reply alliance_view(int account);
    Reply alliance_directory();
    Reply alliance_found(int account, const QString& name, const QString& tag, const QString& description);
    Reply alliance_apply(int account, int alliance_id, const QString& message);
    Reply alliance_withdraw(int account, int alliance_id);
    Reply alliance_handle(int account, int application_id, bool accept);
    Reply alliance_leave(int account);
    Reply alliance_kick(int account, int user_id);
    Reply alliance_transfer(int account, int user_id);
    Reply alliance_disband(int account);
    Reply alliance_description(int account, const QString& description);
    Reply alliance_board(int account);
    Reply alliance_board_post(int account, const QString& body);
    Reply alliance_board_delete(int account, int entry_id);
    Reply alliance_help_targets(int account);
    Reply alliance_help(int account, int queue_id);
    Reply alliance_perks(int account);
    Reply alliance_donate(int account, int metal, int crystal, int deuterium);
    Reply alliance_tech(int account, const QString& tech);
    Reply alliance_shop(int account, const QString& item);
    Reply alliance_treaties(int account);
    Reply treaty_propose(int account, const QString& tag, const QString& kind);
    Reply treaty_answer(int account, int treaty_id, bool accept);
    Reply treaty_peace(int account, int treaty_id);

    // Finishes the jobs and flights that are due and commits when something finished.
    void advance();

private:
    qint64 now() const { return _clock(); }
    double story_goal_value(int account, const StoryRules::Step& step) const;
    QJsonObject story_step(int account, int chapter, int index) const;
    // A game duration in seconds as real milliseconds.
    qint64 real_ms(double game_seconds) const;
    Planet* own_planet(int account, int planet_id);
    Planet* planet_at(const GameRules::Coords& c);
    int level(const Planet& p, const QString& key) const;
    int research_level(int account, const QString& key) const;
    // Systems of a galaxy the account's sensors reveal, and their range in cells.
    QSet<int> revealed_systems(int account, int galaxy) const;
    int sensor_radius(int account) const;
    QStringList missing(const Planet& p, int account, const QJsonObject& definition) const;
    GameRules::Production production_of(const Planet& p) const;
    double cap(const Planet& p, const QString& resource) const;
    // Brings the stocks up to `until` (now by default), at the levels the planet has.
    void accrue(Planet& p, qint64 until = -1);
    bool pay(Planet& p, const QJsonObject& cost);
    void refund(Planet& p, const QJsonObject& cost, double share = 1.0);
    void earn_points(int account, const QJsonObject& cost);
    QList<Job*> queue_of(const Job& like);
    void schedule(QList<Job*> queue);
    Reply queue_job(Job job, const QJsonObject& definition, Planet& p);
    void finish_job(Job& job, int units);
    void arrive(Fleet& f);
    void come_home(Fleet& f);
    // The mission side of fleets (fleets/fleet_missions.cpp).
    double fleet_power(const QHash<QString, int>& units) const;
    double defence_power(const Planet& p) const;
    QJsonObject fleet_outlook(double power, const Planet* target, int account) const;
    QJsonObject terraform_preview(const Planet* target) const;
    // Why the order may not go; empty when it may.
    QString mission_refusal(int account, const QString& mission, const QHash<QString, int>& ships,
                            const Planet* target, bool send) const;
    void found_colony(Fleet& f, const QString& name, const QString& consumed);
    void fight(Fleet& f, Planet& target, const QString& place);
    // What the fleet's probes see of the planet: stocks with one, ships and defences from two,
    // buildings from three.
    QJsonObject spy_report(const Fleet& f, Planet& target);
    // Does what the mission does at the target; false leaves it to the plain arrival.
    bool settle_mission(Fleet& f, Planet* target, const QString& place);
    void add_message(int account, const QString& kind, const QString& subject, const QString& body);
    // A report with a structured body, optional loot to claim, and whether it is a quiet notice.
    void add_message(int account, const QString& kind, const QString& subject, const QJsonObject& body,
                     const QJsonObject& reward = {}, bool quiet = false);
    // Sends the rivals' fleets and the deliveries that are due, lands those that arrived; true
    // when something changed.
    bool advance_arrivals();

    QJsonObject planet_record(Planet& p);
    QJsonObject job_record(const Job& j) const;
    QJsonObject fleet_record(const Fleet& f) const;
    QJsonObject rank_record(const Account& a) const;
    QJsonObject play_mode_record(int account);
    bool on_vacation(int account) const;
    // A new planet of `owner` at free coordinates near `near` (anywhere when none given).
    Planet& found_planet(int owner, const QString& name, bool home, const GameRules::Coords* near = nullptr);
    // What the buildings on the planet cost to build up to their levels.
    QJsonObject invested(const Planet& p) const;
    QJsonArray boost_targets(int account, const Item& item);
    double ranking_value(const Account& a, const QString& by) const;
    // Commander points: earned in all, placed, free and by source (progression/progression.cpp).
    QJsonObject commander_points(const Account& a) const;
    QString iso(qint64 ms) const;
    // Tasks (tasks/tasks.cpp): what a goal counts now (buildings on one planet, the home planet at
    // 0; ships anywhere), what a daily kind counts so far, drawing today's dailies (true when
    // drawn anew).
    double goal_value(int account, int planet_id, const QString& kind, const QString& key) const;
    double daily_count(int account, const QString& kind) const;
    bool roll_dailies(int account);

    // Trade (trade/trade.cpp): the best trade office of the account, a fresh id, the federation's
    // outpost nearest to a place, alliance membership by name, and the shipments and route runs
    // that are due (true when something changed).
    int trade_office(int account) const;
    int next_trade_id();
    GameRules::Coords federation_outpost(const GameRules::Coords& near) const;
    bool same_alliance(int account, const QString& username) const;
    bool advance_trade();
    // Missions (missions/missions.cpp): today's record of the account, the nests on its board,
    // its daily points, the value of lost units, and the fight of a fleet at a nest (false when
    // no nest lies there).
    struct NestTarget {
        int id = 0;
        int level = 0;
        GameRules::Coords coords;
        int distance = 0;
    };
    QJsonObject mission_day(int account);
    QList<NestTarget> nest_targets(int account) const;
    int mission_points(const QJsonObject& record) const;
    QJsonObject losses_value(const QHash<QString, int>& lost) const;
    bool fight_nest(Fleet& f, const QString& place);
    // Alliances (alliances/alliances.cpp): the account's alliance (0: none), an alliance's book
    // with its leader settled, the best senate level of an account, the member cap, the shared
    // record, the alliance the caller leads, leaving it, the treaty the caller's alliance is party
    // to, whether the server plays every member.
    int alliance_of(int account) const;
    QJsonObject alliance_book(int alliance_id) const;
    int senate_level(int account) const;
    int member_cap(int alliance_id) const;
    QJsonObject alliance_record(const Alliance& a) const;
    int led_alliance(int account, Reply& refusal) const;
    void remove_member(int alliance_id, int account);
    void drop_applications(int account);
    QJsonObject* own_treaty(int account, int treaty_id, int& alliance_id, Reply& refusal);
    bool rival_alliance(int alliance_id) const;

    Catalogue _catalogue;
    double _time_scale;
    std::function<qint64()> _clock;
    WorldStore _store;
    WorldState _state;
    // When each account's next rival fleet and next delivery set out (real ms).
    QHash<int, qint64> _next_raid, _next_delivery;
    // The planet of each account's last overview, the one its client shows (not stored).
    QHash<int, int> _current_planet;
};
