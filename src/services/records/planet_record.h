#pragma once
// Reader of the planet record: the current planet as the overview, a planet switch and the power
// setting deliver it. The state keeps the record as JSON; readers take what they show from here.
// Plain values; any thread. Only the fields read so far are here.
#include "coords.h"
#include "resource_triple.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The planet's `production`: per-hour rates and the energy balance, each 0 when absent or not a
// number.
struct PlanetProduction {
    double metal_per_hour = 0;
    double crystal_per_hour = 0;
    double deuterium_per_hour = 0;
    double energy_balance = 0;

    static PlanetProduction read(const QJsonObject& o);
};

// The planet's `storage` caps. A resource whose key is absent has no cap; a key whose value is not
// a number caps at 0.
struct StorageCaps {
    std::optional<double> metal;
    std::optional<double> crystal;
    std::optional<double> deuterium;

    static StorageCaps read(const QJsonObject& o);
    // The cap of "metal", "crystal" or "deuterium"; none for any other key.
    std::optional<double> cap(const QString& key) const;
};

struct PlanetRecord {
    qint64 id = 0;           // 0 when absent: no planet
    QString name = "Planet"; // when absent or not a text
    Coords coords;           // the flat `galaxy`, `system`, `position`; each 0 when absent
    ResourceTriple resources;
    StorageCaps storage;
    PlanetProduction production;
    int strand_slots = 1; // 1 to COUNT_MAX; 1 when absent
    double temp_max = 40;        // when absent or not a number
    double deuterium_factor = 0; // the climate factor of the synthesizer; 0 when absent
    double energy_factor = 0;    // the sunlight factor of the solar plant; 0 when absent

    static PlanetRecord read(const QJsonObject& o);

    // Levels and counts by catalogue key; 0 when the key (or its object) is absent, and never
    // below 0 or above COUNT_MAX.
    int building_level(const QString& key) const;
    int ship_count(const QString& key) const;
    int defense_count(const QString& key) const;
    // The levels of a building's parallel strands as listed (an entry that is not a number counts
    // 0); empty when the key is absent or its value is not a list.
    QList<int> strand_levels(const QString& key) const;
    // Whether `strands` names the building at all, whatever its value.
    bool has_strands(const QString& key) const { return _strands.contains(key); }

private:
    QJsonObject _buildings;
    QJsonObject _ships;
    QJsonObject _defenses;
    QJsonObject _strands;
};
