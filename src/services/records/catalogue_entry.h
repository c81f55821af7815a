#pragma once
// Reader of the production fields of a catalogue entry (the cost, its growth and the limits of a
// building, research, ship or defence, and a unit's combat and cargo values) and of the
// catalogue's universe speed. Plain values; any thread.
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

struct CatalogueEntry {
    QString desc;         // empty when absent
    QJsonObject base;     // cost of the first level or of one unit; empty when absent
    double factor = 1.5;  // cost growth per level; 1.5 when absent
    qint64 max_level = 0; // 0: no highest level
    qint64 max_count = 0; // units allowed per planet; 0: no limit
    qint64 attack = 0;
    qint64 shield = 0;
    bool has_speed = false; // ships only, and only when the entry names one
    double speed = 0;
    double capacity = 0;
    QJsonValue requirements; // the raw `requires` value (read with Requirement::read_list)

    static CatalogueEntry read(const QJsonObject& o);
};

// The game data's `speed.universe` as a real number; 1 when absent.
double universe_speed(const QJsonObject& gamedata);
