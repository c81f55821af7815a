#pragma once
// Reader of the overview reply (GET "/api/overview"): the current planet with its neighbours,
// the queue, the fleets and the counters. The records stay JSON, as the state holds them. Plain
// values; any thread.
#include <QJsonArray>
#include <QJsonObject>

struct Overview {
    QJsonObject planet;      // planet record; empty when absent or not an object
    QJsonArray planets;      // planet summaries; empty when absent or not a list
    QJsonArray queue;        // queue items; likewise
    QJsonObject account;     // account record; empty unless an object
    QJsonArray fleets;       // the player's fleets under way; empty unless a list
    QJsonArray incoming;     // foreign fleets heading for the player; empty unless a list
    QJsonObject research;    // research key -> level; empty unless an object
    int unread = 0;          // unread messages, 0 to COUNT_MAX; 0 when absent or not a number
    int inventory_count = 0; // items in the inventory (`inventory`); likewise

    static Overview read(const QJsonObject& o);
};
