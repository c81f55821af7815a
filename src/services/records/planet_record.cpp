/*
 * Splits the planet JSON into typed parts. Stock, caps and rates are parsed at once, while
 * buildings, ships, defences and strands are kept as JSON objects and converted only when one is
 * asked for by key.
 */
#include "planet_record.h"

#include "json_read.h"

#include <algorithm>

PlanetProduction PlanetProduction::read(const QJsonObject& o) {
    return {jnum(o, "metal_per_hour"), jnum(o, "crystal_per_hour"), jnum(o, "deuterium_per_hour"),
            jnum(o, "energy_balance")};
}

namespace {
std::optional<double> cap_of(const QJsonObject& storage, const QString& key) {
    // Presence is tested before the number because no cap and a cap of 0 differ: `{}` gives
    // nullopt, while `{"metal": "x"}` gives 0.
    if (!storage.contains(key)) return std::nullopt;
    return jnum(storage, key);
}
} // namespace

StorageCaps StorageCaps::read(const QJsonObject& o) {
    return {cap_of(o, "metal"), cap_of(o, "crystal"), cap_of(o, "deuterium")};
}

std::optional<double> StorageCaps::cap(const QString& key) const {
    if (key == "metal") return metal;
    if (key == "crystal") return crystal;
    if (key == "deuterium") return deuterium;
    return std::nullopt;
}

PlanetRecord PlanetRecord::read(const QJsonObject& o) {
    PlanetRecord p;
    p.id = jint(o, "id");
    p.name = jtext(o, "name", p.name);
    // The coordinates lie flat in the planet object, so the whole record is passed rather than a
    // nested one.
    p.coords = Coords::read(o);
    p.resources = ResourceTriple::read(jobj(o, "resources"));
    p.storage = StorageCaps::read(jobj(o, "storage"));
    p.production = PlanetProduction::read(jobj(o, "production"));
    p.strand_slots = std::max(1, jcount(o, "strand_slots", 1));
    p.temp_max = jnum(o, "temp_max", p.temp_max);
    p.deuterium_factor = jnum(o, "deuterium_factor");
    p.energy_factor = jnum(o, "energy_factor");
    p._buildings = jobj(o, "buildings");
    p._ships = jobj(o, "ships");
    p._defenses = jobj(o, "defenses");
    p._strands = jobj(o, "strands");
    return p;
}

int PlanetRecord::building_level(const QString& key) const {
    return jcount(_buildings, key);
}
int PlanetRecord::ship_count(const QString& key) const {
    return jcount(_ships, key);
}
int PlanetRecord::defense_count(const QString& key) const {
    return jcount(_defenses, key);
}

// Each entry keeps its place: `[3, "x", 5]` gives 3, 0, 5, so an index still names the same
// strand.
QList<int> PlanetRecord::strand_levels(const QString& key) const {
    QList<int> levels;
    for (const QJsonValue& level : jarr(_strands, key))
        levels.append(as_count(level));
    return levels;
}
