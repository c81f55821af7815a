// The queries of `GameState`: pure reads of the state and the catalogue, scanned linearly on every
// call.
#include "api.h"
#include "game_state.h"
#include "json_read.h"

#include <cmath>

namespace {
const char* const CATEGORIES[] = {"buildings", "researches", "ships", "defenses"};
}

QString GameState::display_name(const QString& key) const {
    for (const char* category : CATEGORIES) {
        const QJsonObject entry = definition(category, key);
        if (entry.isEmpty()) continue;
        const QString name = jtext(entry, "name");
        return name.isEmpty() ? key : name;
    }
    return key;
}

QJsonObject GameState::definition(const QString& category, const QString& key) const {
    for (const QJsonValue& entry : jarr(Api::instance().gamedata, category))
        if (jtext(entry.toObject(), "key") == key) return entry.toObject();
    return {};
}

int GameState::building_level(const QString& key) const {
    return int(jint(jobj(planet, "buildings"), key));
}
int GameState::research_level(const QString& key) const {
    return int(jint(research, key));
}
int GameState::ship_count(const QString& key) const {
    return int(jint(jobj(planet, "ships"), key));
}
int GameState::defense_count(const QString& key) const {
    return int(jint(jobj(planet, "defenses"), key));
}

QJsonObject GameState::level_cost(const QJsonObject& base, double factor, int level) {
    const double m = std::pow(factor, std::max(level - 1, 0));
    QJsonObject cost;
    for (const char* resource : {"metal", "crystal", "deuterium"})
        cost[resource] = std::floor(jnum(base, resource) * m);
    return cost;
}

bool GameState::can_afford(const QJsonObject& cost) const {
    return live_metal >= jnum(cost, "metal") && live_crystal >= jnum(cost, "crystal") &&
           live_deuterium >= jnum(cost, "deuterium");
}

QStringList GameState::missing_requirements(const QJsonValue& requirements) const {
    QStringList missing;
    for (const QJsonValue& entry : as_arr(requirements)) {
        if (!entry.isObject()) continue;
        const QString key = jtext(entry.toObject(), "key");
        const int need = int(jint(entry.toObject(), "level"));
        if (std::max(building_level(key), research_level(key)) < need)
            missing.append(QString("%1 Stufe %2").arg(display_name(key)).arg(need));
    }
    return missing;
}

QList<QJsonObject> GameState::active_queue(const QString& kind) const {
    QList<QJsonObject> items;
    for (const QJsonValue& item : queue)
        if (item.isObject() && jtext(item.toObject(), "kind") == kind) items.append(item.toObject());
    return items;
}

QList<int> GameState::strand_levels(const QString& key) const {
    QList<int> levels;
    for (const QJsonValue& level : jarr(jobj(planet, "strands"), key))
        levels.append(int(as_int(level)));
    if (!levels.isEmpty()) return levels;
    if (const int level = building_level(key); level > 0) return {level};
    return {};
}

int GameState::strand_slots() const {
    return std::max(1, int(jint(planet, "strand_slots", 1)));
}

bool GameState::multi_strand(const QString& key) const {
    return jobj(planet, "strands").contains(key) && strand_slots() > 1;
}

int GameState::queue_slots() const {
    return std::max(1, int(jint(limits, "queue_slots", 1)));
}

double GameState::speed_factor(const QString& feature) const {
    return jbool(features, feature) ? 0.5 : 1.0;
}
