#pragma once
// The server's game state, all in memory: accounts and their sessions, planets with stocks that
// grow with production, the build, research and shipyard queues, fleets and messages. Every
// operation checks its arguments and answers with a `Reply`; `advance` finishes what is due and
// reports it through `push`.
//
// Owned by main; lives as long as the server. Single thread. Times are real milliseconds since
// the epoch; the game's durations run `time_scale` times faster.
#include "catalogue.h"
#include "credentials.h"
#include "game_rules.h"
#include "http_message.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <functional>

class World {
public:
    struct Account {
        int id = 0;
        QString username;
        PasswordHash password;
        QString totp_secret; // set up, waiting to be confirmed or in use
        bool totp_enabled = false;
        QString mode = "pvp";
        qint64 mode_changeable_ms = 0;
        bool vacation = false;
        qint64 created_ms = 0;
        double points = 0; // resources spent, by the score divisor
        QHash<QString, int> research;
    };
    struct Planet {
        int id = 0;
        int owner = 0;
        QString name;
        GameRules::Coords coords;
        bool home = false;
        double metal = 0, crystal = 0, deuterium = 0;
        qint64 updated_ms = 0;
        QHash<QString, int> buildings;
        QHash<QString, QList<int>> strands;
        QHash<QString, int> ships, defenses;
        QHash<QString, int> power;
        int temp_max = 40;
    };
    struct Job {
        int id = 0;
        int account = 0;
        int planet = 0;
        QString kind; // building, research, ship, defense
        QString key;
        int strand = 0;
        int target_level = 0;
        int amount = 0;
        int done = 0;
        qint64 start_ms = 0, finish_ms = 0;
        double unit_ms = 0;
        QJsonObject cost;
    };
    struct Fleet {
        int id = 0;
        int account = 0;
        int origin_planet = 0;
        QString mission;
        QString state; // outbound, holding, returning
        GameRules::Coords origin, target;
        QHash<QString, int> ships;
        QJsonObject cargo;
        qint64 depart_ms = 0, arrive_ms = 0, hold_until_ms = 0, return_ms = 0;
        bool arrived = false;
    };
    struct Message {
        int id = 0;
        int account = 0;
        QString kind;
        QString subject;
        QString body;
        qint64 at_ms = 0;
        bool read = false;
    };

    static constexpr int QUEUE_SLOTS = 2;
    static constexpr int PLANET_LIMIT = 9;

    World(double time_scale, std::function<qint64()> clock);
    // Sends a pushed event to the account's streams.
    std::function<void(int account, const QString& type, const QJsonObject& payload)> push;
    // Closes the account's streams (its sessions ended).
    std::function<void(int account)> end_streams;

    const Catalogue& catalogue() const { return _catalogue; }
    int account_of(const QString& token) const { return _sessions.value(token); }

    // Accounts and sign-in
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
    Reply vacation(int account, bool toggle);

    // State and planets
    Reply overview(int account, int planet_id);
    Reply planet(int account, int planet_id);
    Reply planet_power(int account, int planet_id, const QString& key, int percent, bool preview);
    Reply planet_abandon(int account, int planet_id);
    Reply rename_planet(int account, int planet_id, const QString& name);
    Reply tree(int account, int planet_id);

    // Production and queues
    Reply build(int account, int planet_id, const QString& key, int strand);
    Reply research(int account, int planet_id, const QString& key);
    Reply shipyard(int account, int planet_id, const QString& kind, const QString& key, int amount);
    Reply cancel_queue(int account, int item_id);
    Reply queue_move(int account, int item_id, const QString& direction);
    Reply recycle(int account, int planet_id, const QString& kind, const QString& key, int amount);

    // Galaxy and fleets
    Reply galaxy(int account, int galaxy, int system);
    Reply galaxy_map(int account, int galaxy);
    Reply galaxy_scan(int account, int galaxy);
    Reply fleet_order(int account, const QJsonObject& order, bool send);
    Reply fleet_recall(int account, int fleet_id);

    // Messages
    Reply messages(int account, int limit);
    Reply message_read(int account, int message_id);
    Reply message_delete(int account, int message_id);
    Reply messages_read_all(int account);
    Reply messages_clear(int account);

    // Finishes the jobs and flights that are due.
    void advance();

private:
    qint64 now() const { return _clock(); }
    // A game duration in seconds as real milliseconds.
    qint64 real_ms(double game_seconds) const;
    Planet* own_planet(int account, int planet_id);
    Planet* planet_at(const GameRules::Coords& c);
    int level(const Planet& p, const QString& key) const;
    int research_level(int account, const QString& key) const;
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
    void add_message(int account, const QString& kind, const QString& subject, const QString& body);

    QJsonObject planet_record(Planet& p);
    QJsonObject job_record(const Job& j) const;
    QJsonObject fleet_record(const Fleet& f) const;
    QJsonObject rank_record(const Account& a) const;
    QString iso(qint64 ms) const;

    Catalogue _catalogue;
    double _time_scale;
    std::function<qint64()> _clock;
    int _next_id = 1;
    QMap<int, Account> _accounts;
    QHash<QString, int> _sessions; // token -> account
    QMap<int, Planet> _planets;
    QList<Job> _jobs;
    QList<Fleet> _fleets;
    QList<Message> _messages;
};
