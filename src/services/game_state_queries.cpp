// The queries of `GameState`: pure reads of the state and the catalogue, scanned linearly on every
// call.
#include "api.h"
#include "game_state.h"
#include "json_read.h"
#include "me_reply.h"
#include "planet_record.h"
#include "queue_item.h"
#include "unit_definition.h"

#include <cmath>

namespace {
// The order counts: `display_name` takes the first category that knows the key.
const char* const CATEGORIES[] = {"buildings", "researches", "ships", "defenses"};
}

QString GameState::display_name(const QString& key) const {
    for (const char* category : CATEGORIES) {
        const QJsonObject entry = definition(category, key);
        if (entry.isEmpty()) continue;
        const QString name = UnitDefinition::read(entry).name;
        // An entry without a name shows its key, and the later categories are not searched.
        return name.isEmpty() ? key : name;
    }
    return key;
}

// Returns the whole catalogue record; an empty object means that no entry matched.
QJsonObject GameState::definition(const QString& category, const QString& key) const {
    for (const QJsonValue& entry : jarr(Api::instance().gamedata, category))
        if (UnitDefinition::read(entry.toObject()).key == key) return entry.toObject();
    return {};
}

int GameState::building_level(const QString& key) const {
    return PlanetRecord::read(planet).building_level(key);
}
int GameState::research_level(const QString& key) const {
    return jcount(research, key);
}
int GameState::ship_count(const QString& key) const {
    return PlanetRecord::read(planet).ship_count(key);
}
int GameState::defense_count(const QString& key) const {
    return PlanetRecord::read(planet).defense_count(key);
}

QJsonObject GameState::level_cost(const QJsonObject& base, double factor, int level) {
    // Level 1 costs the base and lower levels count as level 1. A base of 60 with factor 1.5 at
    // level 4 gives 60 * 3.375 = 202.5, rounded down to 202.
    const double m = std::pow(factor, level > 1 ? level - 1 : 0);
    const ResourceTriple b = ResourceTriple::read(base);
    return {{"metal", std::floor(b.metal * m)},
            {"crystal", std::floor(b.crystal * m)},
            {"deuterium", std::floor(b.deuterium * m)}};
}

// Compares with the live stocks, so the answer can change from one frame to the next without a
// `state_updated`. A stock exactly equal to the cost is enough.
bool GameState::can_afford(const QJsonObject& cost) const {
    const ResourceTriple c = ResourceTriple::read(cost);
    return live_metal >= c.metal && live_crystal >= c.crystal && live_deuterium >= c.deuterium;
}

QStringList GameState::missing_requirements(const QJsonValue& requirements) const {
    QStringList missing;
    for (const Requirement& r : Requirement::read_list(requirements)) {
        const qint64 need = r.level;
        // A requirement does not say whether it means a building or a research, so the higher of
        // the two levels counts. With building level 3, research level 0 and a need of 5, the text
        // names level 5, not the two levels lacking.
        if (std::max(building_level(r.key), research_level(r.key)) < need)
            missing.append(QString("%1 Stufe %2").arg(display_name(r.key)).arg(need));
    }
    return missing;
}

QList<QJsonObject> GameState::active_queue(const QString& kind) const {
    QList<QJsonObject> items;
    // Keeps the order of the queue and skips entries that are not objects.
    for (const QJsonValue& item : queue)
        if (item.isObject() && QueueItem::read(item.toObject()).kind == kind) items.append(item.toObject());
    return items;
}

QList<int> GameState::strand_levels(const QString& key) const {
    const PlanetRecord p = PlanetRecord::read(planet);
    // A building without strand data counts as a single strand: level 7 gives {7}, and level 0
    // gives an empty list.
    if (QList<int> levels = p.strand_levels(key); !levels.isEmpty()) return levels;
    if (const int level = p.building_level(key); level > 0) return {level};
    return {};
}

int GameState::strand_slots() const {
    return PlanetRecord::read(planet).strand_slots;
}

// Needs both strand data for this building and more than one slot on the planet.
bool GameState::multi_strand(const QString& key) const {
    const PlanetRecord p = PlanetRecord::read(planet);
    return p.has_strands(key) && p.strand_slots > 1;
}

int GameState::queue_slots() const {
    return Limits::read(limits).queue_slots;
}

// A feature that is on halves whatever the caller multiplies by this: 600 becomes 300.
double GameState::speed_factor(const QString& feature) const {
    return Features::read(features).on(feature) ? 0.5 : 1.0;
}
