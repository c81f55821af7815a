#pragma once
// Readers of the galaxy's records: a position of a system view (slot record), one entry of the
// galaxy map (system entry) and the sensor scan. Plain values; any thread.
#include "resource_triple.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

struct SlotThreat {
    double power = 0;
    double recommended = 0;
    std::optional<ResourceTriple> bounty; // absent when not an object
    qint64 bounty_daily = 1;
};

struct SlotRecord {
    qint64 position = 0;
    qint64 planet_id = 0;
    QString planet_name; // the default by kind when the key is missing
    QString owner;
    bool has_owner = false; // the key was present
    bool is_self = false;
    bool inactive = false;
    QString mode; // "pve" protected; empty when the server did not tell
    bool is_federation = false;
    bool is_alien = false;
    qint64 alien_level = 1;
    std::optional<ResourceTriple> loot_preview;
    std::optional<SlotThreat> threat;
    double debris_metal = 0;
    double debris_crystal = 0;

    static SlotRecord read(const QJsonObject& o);
    bool has_planet() const { return planet_id > 0; }
    bool has_debris() const { return debris_metal > 0 || debris_crystal > 0; }
};

struct SystemEntry {
    qint64 system = 0;
    qint64 planets = 0;
    bool own = false;
    bool alien = false;
    bool federation = false;
    bool debris = false;

    static SystemEntry read(const QJsonObject& o);
};

struct ScanResult {
    QList<int> revealed; // systems held to 0..COUNT_MAX; empty also when the value is not a list
    qint64 total = 0;
    qint64 radius = 0;
    qint64 espionage = 0;

    static ScanResult read(const QJsonObject& o);
};
