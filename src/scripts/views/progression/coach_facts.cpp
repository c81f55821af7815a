/*
 * Answers the coach's questions by passing them on to the one `GameState`, with nothing cached
 * here, so an answer is as fresh as the state itself. `has_planet` has to be asked first: the
 * other getters that read the state do not test whether it exists. The time comes from `WallClock`
 * instead.
 */
#include "coach_facts.h"

#include "game_state.h"
#include "planet_record.h"
#include "wall_clock.h"

namespace {
const GameState& gs() {
    return GameState::instance();
}
} // namespace

// The order matters: `exists()` is tested before `gs()` asks for the instance. An empty planet
// record counts as no planet.
bool GameStateFacts::has_planet() const {
    return GameState::exists() && !gs().planet.isEmpty();
}
int GameStateFacts::building_level(const QString& key) const {
    return gs().building_level(key);
}
int GameStateFacts::research_level(const QString& key) const {
    return gs().research_level(key);
}
double GameStateFacts::energy_balance() const {
    return PlanetRecord::read(gs().planet).production.energy_balance;
}

// A ship type listed with count 0 does not count, and a missing "ships" object reads as empty,
// which gives false.
bool GameStateFacts::has_ship() const {
    const QJsonObject ships = gs().planet.value("ships").toObject();
    for (auto it = ships.begin(); it != ships.end(); ++it)
        if (it->toDouble(0) > 0) return true;
    return false;
}

QList<QJsonObject> GameStateFacts::queue(const QString& kind) const {
    return gs().active_queue(kind);
}
int GameStateFacts::queue_slots() const {
    return gs().queue_slots();
}
QJsonObject GameStateFacts::definition(const QString& category, const QString& key) const {
    return gs().definition(category, key);
}
bool GameStateFacts::can_afford(const QJsonObject& cost) const {
    return gs().can_afford(cost);
}
QStringList GameStateFacts::missing_requirements(const QJsonValue& requirements) const {
    return gs().missing_requirements(requirements);
}
QString GameStateFacts::display_name(const QString& key) const {
    return gs().display_name(key);
}
double GameStateFacts::stock(const QString& resource) const {
    if (resource == "metal") return gs().live_metal;
    if (resource == "crystal") return gs().live_crystal;
    return gs().live_deuterium;
}
double GameStateFacts::now() const {
    return WallClock::now();
}
