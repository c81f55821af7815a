#pragma once
// Everything the world holds, as plain values: the working model that the world's operations
// change and the store writes and reads back. No behaviour here.
#include "credentials.h"
#include "game_rules.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

struct WorldState {
    struct Account {
        int id = 0;
        QString username;
        PasswordHash password;
        QString totp_secret; // set up, waiting to be confirmed or in use
        bool totp_enabled = false;
        QString mode = "pvp";
        qint64 mode_changeable_ms = 0;
        qint64 vacation_until_ms = 0; // 0: never on vacation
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
        bool quiet = false;        // a notice: never unread for the player, acknowledged by "seen"
        QJsonObject reward;        // loot to claim: kind, name, amount; empty for none
        bool reward_claimed = false;
    };
    // One item of an account's inventory; it acts only when redeemed.
    struct Item {
        int id = 0;
        int account = 0;
        QString kind;
        QString name;
        QJsonObject amount;
        QString note;
        qint64 granted_ms = 0;
        qint64 redeemed_ms = 0; // 0: not yet redeemed
    };
    // A prize one player put on another's head (community/).
    struct Bounty {
        int id = 0;
        int target = 0;
        int placer = 0;
        double metal = 0, crystal = 0, deuterium = 0;
        qint64 placed_ms = 0;
    };
    struct Alliance {
        int id = 0;
        QString name;
        QString tag;
        QList<int> members; // account ids
    };

    // A hostile fleet on its way to a planet, and a delivery from the federation or a trade route.
    // Both are transient: they are not written to the store.
    struct Incoming {
        int id = 0;
        int account = 0;
        int planet = 0;
        QString mission; // attack, spy
        GameRules::Coords origin;
        QHash<QString, int> ships;
        qint64 arrive_ms = 0;
    };
    struct Delivery {
        int id = 0;
        int account = 0;
        int planet = 0;
        QString kind;     // federation, route
        QString get_kind; // a federation delivery's resource
        double amount = 0;
        double metal = 0, crystal = 0, deuterium = 0;
        qint64 arrive_ms = 0;
    };

    int next_id = 1;
    QMap<int, Account> accounts;
    QHash<QByteArray, int> sessions; // digest of the bearer token -> account
    QMap<int, Planet> planets;
    QList<Job> jobs; // in queue order
    QList<Fleet> fleets;
    QList<Message> messages; // oldest first
    QList<Incoming> incoming;
    QList<Delivery> deliveries;
    QList<Item> items;       // oldest first
    QMap<int, Alliance> alliances;
    // What else an alliance holds (leader, board, treasury ...), per alliance id (alliances/).
    QMap<int, QJsonObject> alliance_books;
    // Treaties between alliances, by treaty id (alliances/).
    QMap<int, QJsonObject> treaties;
    // Counters that no other record holds, per account: flown distance, cleared nests, achievement
    // points ("distance", "nests", "achievements").
    QHash<int, QHash<QString, int>> tallies;
    // Lasting effects of redeemed items, per account: "shield_until_ms" and "features" (feature
    // name -> end in ms, 0 for ever).
    QHash<int, QJsonObject> perks;
    // The accounts the server plays itself.
    QList<int> rivals;
    // Achievements, deed counters and skills of an account, as one record (progression/).
    QMap<int, QJsonObject> progression;
    // Story, guide, colony and daily task progress of an account, as one record (tasks/).
    QMap<int, QJsonObject> tasks;
    // The exchange: offers, shipments under way, trade routes and executed deals (trade/).
    QJsonObject trade;
    // The missions board's day of an account, as one record (missions/).
    QMap<int, QJsonObject> missions;
    // What each account set on its public profile, as one record (community/).
    QMap<int, QJsonObject> profiles;
    QList<Bounty> bounties; // oldest first
};
