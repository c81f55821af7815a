#pragma once
// Reader of a reward bundle: what daily tasks, guide and story steps, achievements and unlocks
// grant. Plain values; any thread.
#include "resource_triple.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct RewardBundle {
    // A granted ship type and its count.
    struct Ships {
        QString key;
        qint64 count = 0; // 0 when not a number
    };

    ResourceTriple resources; // `metal`, `crystal`, `deuterium`; each 0 when absent
    double percent = 0;       // a time boost in percent; 0 when absent or not a number
    double hours = 0;         // how long the granted effect lasts; 0 when absent or not a number
    // `ships` by key in the object's order; empty unless it is an object.
    QList<Ships> ships;

    static RewardBundle read(const QJsonObject& o);
};
