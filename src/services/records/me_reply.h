#pragma once
// Reader of the me reply (GET "/api/me"), the player's account data, and of the parts of it that
// are read field by field: the limits and the speed features. Plain values; any thread.
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <optional>

struct MeReply {
    QJsonObject limits;       // empty when absent or not an object
    QJsonObject features;     // likewise
    QJsonObject colonisation; // likewise
    QJsonObject mode;         // the play mode; likewise
    QJsonArray arrivals;      // deliveries under way; empty when absent or not a list
    // The rank record only when it is an object: a reply without one leaves the known rank.
    std::optional<QJsonObject> rank;

    static MeReply read(const QJsonObject& o);
};

// The me reply's `limits`.
struct Limits {
    int queue_slots = 1; // queue places per planet; 1 to COUNT_MAX, 1 when absent

    static Limits read(const QJsonObject& limits);
};

// The me reply's `features`: the speed features that are on (`fast_build`, `fast_research`,
// `fast_ships`, ...). A key counts only with the value true.
struct Features {
    QSet<QString> active;

    static Features read(const QJsonObject& features);
    bool on(const QString& key) const { return active.contains(key); }
};
