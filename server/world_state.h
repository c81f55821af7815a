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

    int next_id = 1;
    QMap<int, Account> accounts;
    QHash<QByteArray, int> sessions; // digest of the bearer token -> account
    QMap<int, Planet> planets;
    QList<Job> jobs; // in queue order
    QList<Fleet> fleets;
    QList<Message> messages; // oldest first
    // Achievements, deed counters and skills of an account, as one record (progression/).
    QMap<int, QJsonObject> progression;
};
