// Planets and production: where they are, what they hold and yield, the overview, the
// technology tree, and the stock keeping the other domains pay and refund through.
#include "route_binder.h"
#include "routes.h"
#include "world.h"

#include <QRandomGenerator>
#include <cmath>

using namespace GameRules;

namespace {
// The order metal, crystal, deuterium is shared by index: invested() fills spent[] in it, accrue()
// builds its caps in it, and grow() lists rates and stocks the same way. Change one and all have
// to follow.
const char* const RESOURCES[] = {"metal", "crystal", "deuterium"};
// These keys name both the strands that production_of() reads and the entries of a planet's power
// map. Only these three can be throttled through planet_power().
const char* const MINES[] = {"metal_mine", "crystal_mine", "deuterium_synth"};
constexpr qint64 HOUR_MS = 3600 * 1000;
// 7 days make 604,800,000 ms, counted from the account's creation; overview() reports the end as
// shield_until.
constexpr qint64 NEWCOMER_SHIELD_MS = 7 * 24 * HOUR_MS;
// Mines yield this share while their owner is on vacation.
constexpr double VACATION_YIELD = 0.5;
// Of what a colony's buildings cost, this share comes home when it is given up; each level of the
// home's recycling plant adds ABANDON_RATE_STEP, up to ABANDON_RATE_MAX.
constexpr double ABANDON_RATE = 0.1;
constexpr double ABANDON_RATE_STEP = 0.02;
constexpr double ABANDON_RATE_MAX = 0.3;
constexpr int PLANET_NAME_MAX = 30;

QJsonObject levels_object(const QHash<QString, int>& levels) {
    QJsonObject o;
    for (auto i = levels.begin(); i != levels.end(); ++i)
        o[i.key()] = i.value();
    return o;
}

// Deuterium breaks the naming pattern: metal gives "metal_storage", but deuterium gives
// "deuterium_tank".
QString storage_key(const QString& resource) {
    return resource == "deuterium" ? "deuterium_tank" : resource + "_storage";
}
} // namespace

// Finds a planet only if the account owns it. An id of 0 or less stands for the home planet, which
// is what the routes' default of 0 relies on, so no real planet may carry such an id. The pointer
// leads into _state.planets and should not be used after an entry is removed.
World::Planet* World::own_planet(int account, int planet_id) {
    if (planet_id <= 0) {
        for (Planet& p : _state.planets)
            if (p.owner == account && p.home) return &p;
        return nullptr;
    }
    // An unknown id and another player's planet both give nullptr, so callers answer both with the
    // same 404.
    auto i = _state.planets.find(planet_id);
    return i != _state.planets.end() && i->owner == account ? &*i : nullptr;
}

// Creates a planet on a free position and returns a reference to the stored entry, not to the
// local p. The draw repeats until planet_at() finds nobody there, so it does not end while every
// position it can draw is taken.
World::Planet& World::found_planet(int owner, const QString& name, bool home, const Coords* near) {
    Planet p;
    p.id = _state.next_id++;
    p.owner = owner;
    p.name = name;
    p.home = home;
    QRandomGenerator* random = QRandomGenerator::global();
    // Planets are founded no further out than position 12, even if the catalogue allows more. The
    // upper bound of bounded() is exclusive, hence last + 1 below.
    const int last = std::min(12, _catalogue.positions());
    // With last at 12, the first 48 draws stay in the system of near. After that, or without near,
    // the draw covers the whole universe but only positions 4 to last.
    int tries = 0;
    do {
        // Near: another position of the same system while one is free.
        if (near && tries++ < 4 * last)
            p.coords = {near->galaxy, near->system, random->bounded(1, last + 1)};
        else
            p.coords = {random->bounded(1, _catalogue.galaxies() + 1), random->bounded(1, _catalogue.systems() + 1),
                        random->bounded(4, last + 1)};
    } while (planet_at(p.coords));
    // Further out is colder, with 0 to 9 degrees of chance: position 4 gives 92 to 101, position
    // 12 gives -4 to 5. The value is fixed here and later decides climate and deuterium yield.
    p.temp_max = 140 - 12 * p.coords.position + random->bounded(0, 10);
    p.metal = 500;
    p.crystal = 500;
    // Production counts from this moment. Left at 0, the first accrue() would credit all the time
    // since the epoch.
    p.updated_ms = now();
    // Every building gets an entry at level 0, and those built in strands also start with one
    // strand at level 0, so that reading the first strand finds a value.
    for (const QJsonValue& b : _catalogue.list("buildings")) {
        const QString key = b["key"].toString();
        p.buildings[key] = 0;
        if (has_strands(key)) p.strands[key] = {0};
    }
    return *_state.planets.insert(p.id, p);
}

// Adds up what the buildings cost by replaying the price of each level from 1 to the present one.
// Ships, defenses and stocks are not counted. Sums are doubles, as costs that grow by a factor per
// level get large.
QJsonObject World::invested(const Planet& p) const {
    double spent[3] = {0, 0, 0};
    const auto add = [&](const QString& key, int levels) {
        const QJsonObject d = _catalogue.entry(key);
        for (int n = 1; n <= levels; ++n) {
            const QJsonObject cost = level_cost(d["base"].toObject(), d["factor"].toDouble(1.5), n);
            for (int i = 0; i < 3; ++i)
                spent[i] += cost[RESOURCES[i]].toDouble();
        }
    };
    // Buildings with strands are left out here and counted strand by strand below, so nothing is
    // counted twice. Strands at levels 3 and 2 cost levels 1 to 3 plus levels 1 to 2.
    for (auto i = p.buildings.begin(); i != p.buildings.end(); ++i)
        if (!has_strands(i.key())) add(i.key(), i.value());
    for (auto i = p.strands.begin(); i != p.strands.end(); ++i)
        for (const int levels : i.value())
            add(i.key(), levels);
    return {{"metal", spent[0]}, {"crystal", spent[1]}, {"deuterium", spent[2]}};
}

// Compares all three coordinates over all planets of all owners and returns nullptr for a free
// position. found_planet() depends on it to keep two planets off the same spot.
World::Planet* World::planet_at(const Coords& c) {
    for (Planet& p : _state.planets)
        if (p.coords.galaxy == c.galaxy && p.coords.system == c.system && p.coords.position == c.position)
            return &p;
    return nullptr;
}

// One lookup for researches and buildings. Researches belong to the owner, not the planet; a
// building with strands is represented by its first strand alone, whatever the others have
// reached. Unknown keys read as 0.
int World::level(const Planet& p, const QString& key) const {
    if (_catalogue.is("researches", key)) return research_level(p.owner, key);
    if (has_strands(key)) return p.strands.value(key, {0}).value(0);
    return p.buildings.value(key);
}

int World::research_level(int account, const QString& key) const {
    return _state.accounts[account].research.value(key);
}

// Lists the unmet requirements as display text, such as "Name Stufe 3"; an empty list means
// everything is met. Researches are checked against the given account, buildings against the
// planet.
QStringList World::missing(const Planet& p, int account, const QJsonObject& definition) const {
    QStringList missing;
    for (const QJsonValue& r : definition["requires"].toArray()) {
        const QString key = r["key"].toString();
        const int have = _catalogue.is("researches", key) ? research_level(account, key) : level(p, key);
        if (have < r["level"].toInt())
            missing.append(
                QString("%1 Stufe %2").arg(_catalogue.entry(key)["name"].toString()).arg(r["level"].toInt()));
    }
    return missing;
}

// Yields per game hour at the present levels, throttles and vacation state. It looks at the planet
// as it is now, so anything that changes these inputs has to call accrue() first, or the new rate
// is applied to time already past.
Production World::production_of(const Planet& p) const {
    Levels l;
    l.metal_mine = p.strands.value("metal_mine");
    l.crystal_mine = p.strands.value("crystal_mine");
    l.deuterium_synth = p.strands.value("deuterium_synth");
    l.solar_plant = p.strands.value("solar_plant");
    l.geo_power = p.strands.value("geo_power");
    l.wind_power = p.strands.value("wind_power");
    l.energy_tech = research_level(p.owner, "energy_tech");
    l.temp_max = p.temp_max;
    // A mine without an entry runs at 100 percent; planet_record() reports the same default.
    l.metal_power = p.power.value("metal_mine", 100);
    l.crystal_power = p.power.value("crystal_mine", 100);
    l.deuterium_power = p.power.value("deuterium_synth", 100);
    Production rate = production(l, _catalogue.universe_speed());
    // Only the three resources are cut on vacation; the energy figures stay as computed.
    if (on_vacation(p.owner)) {
        rate.metal *= VACATION_YIELD;
        rate.crystal *= VACATION_YIELD;
        rate.deuterium *= VACATION_YIELD;
    }
    return rate;
}

double World::cap(const Planet& p, const QString& resource) const {
    return storage(p.buildings.value(storage_key(resource)), _catalogue.universe_speed());
}

namespace {
// Adds the yield of a time span to each stock, up to its cap. A stock already at or above its cap,
// which a refund can cause, is left alone rather than cut: with a cap of 10,000, 9,900 plus 300
// ends at 10,000, while 12,000 stays 12,000.
void grow(World::Planet& p, const Production& rate, double factor, double game_hours, const double caps[3]) {
    const double rates[] = {rate.metal, rate.crystal, rate.deuterium};
    double* stocks[] = {&p.metal, &p.crystal, &p.deuterium};
    for (int i = 0; i < 3; ++i)
        if (*stocks[i] < caps[i]) *stocks[i] = std::min(*stocks[i] + rates[i] * factor * game_hours, caps[i]);
}
} // namespace

// Brings the stocks up to a moment, by default now, which a negative until stands for. Stocks are
// not ticked in the background here; they are only right after this call, so read or change them
// after it.
void World::accrue(Planet& p, qint64 until) {
    const qint64 t = until < 0 ? now() : until;
    // A moment at or before the last update changes nothing, so no time span is credited twice and
    // updated_ms never moves back.
    if (t <= p.updated_ms) return;
    const double caps[] = {cap(p, RESOURCES[0]), cap(p, RESOURCES[1]), cap(p, RESOURCES[2])};
    const Production rate = production_of(p);
    // A vacation that ended in between: the halved rate up to its end, then the full one.
    const qint64 vacation_end = _state.accounts.value(p.owner).vacation_until_ms;
    // The rate from production_of() is the full one here, since the owner is no longer on
    // vacation; while the vacation still runs it is already halved and must not be halved again.
    // Last update at hour 0, vacation end at 2 and t at 5 give 2 × 0.5 + 3 = 4 hours' yield.
    if (p.updated_ms < vacation_end && vacation_end < t && !on_vacation(p.owner)) {
        grow(p, rate, VACATION_YIELD, double(vacation_end - p.updated_ms) / HOUR_MS * _time_scale, caps);
        p.updated_ms = vacation_end;
    }
    // Real milliseconds become hours and then game hours through _time_scale. After a split,
    // updated_ms already stands at the vacation's end, so only the rest is counted.
    grow(p, rate, 1.0, double(t - p.updated_ms) / HOUR_MS * _time_scale, caps);
    p.updated_ms = t;
}

// All or nothing: if one resource falls short, false is returned and none is taken, though the
// stocks have still been brought up to date. A resource absent from the cost counts as 0.
bool World::pay(Planet& p, const QJsonObject& cost) {
    accrue(p);
    if (p.metal < cost["metal"].toDouble() || p.crystal < cost["crystal"].toDouble() ||
        p.deuterium < cost["deuterium"].toDouble())
        return false;
    p.metal -= cost["metal"].toDouble();
    p.crystal -= cost["crystal"].toDouble();
    p.deuterium -= cost["deuterium"].toDouble();
    return true;
}

// Each resource is rounded down on its own, so half of 25 gives 12. The storage cap is not
// applied: a refund may overfill, and the mines then add nothing until the stock is below the cap
// again.
void World::refund(Planet& p, const QJsonObject& cost, double share) {
    accrue(p);
    p.metal += std::floor(cost["metal"].toDouble() * share);
    p.crystal += std::floor(cost["crystal"].toDouble() * share);
    p.deuterium += std::floor(cost["deuterium"].toDouble() * share);
}

// Turns resources spent into score: 6,000 metal and 3,000 crystal at a divisor of 1,000 earn 9
// points. An unknown account is ignored.
void World::earn_points(int account, const QJsonObject& cost) {
    auto a = _state.accounts.find(account);
    if (a == _state.accounts.end()) return;
    // Has to be read before the points are added, or a rise in rank could not be noticed.
    const int before = rank_for(a->points).rank;
    // The lower bound of 1 keeps a divisor of 0 in the game data from causing a division by zero.
    const double divisor = std::max(_catalogue.gamedata()["score_divisor"].toDouble(1000), 1.0);
    a->points +=
        (cost["metal"].toDouble() + cost["crystal"].toDouble() + cost["deuterium"].toDouble()) / divisor;
    // push is a callback that may be unset, in which case the rise goes unannounced. Several ranks
    // gained at once give one message, with the old rank in "from".
    if (rank_for(a->points).rank > before && push)
        push(account, "rank_up", QJsonObject{{"rank", rank_record(*a)}, {"from", before}});
    progress(account);
}

// Builds the full planet view for the client. It updates the stocks first, which is why it takes a
// non-const planet and why even a GET request changes state.
QJsonObject World::planet_record(Planet& p) {
    accrue(p);
    const Production rate = production_of(p);
    QJsonObject strands, power, buildings = levels_object(p.buildings);
    // The sum covers p.buildings alone; strand levels are written into the reply's buildings
    // object only afterwards and do not enter it.
    int fields_used = 0;
    for (auto i = p.buildings.begin(); i != p.buildings.end(); ++i)
        fields_used += i.value();
    for (auto i = p.strands.begin(); i != p.strands.end(); ++i) {
        QJsonArray levels;
        for (const int n : i.value())
            levels.append(n);
        strands[i.key()] = levels;
        // Clients that read plain building levels get the first strand, the same figure level()
        // returns.
        buildings[i.key()] = i.value().value(0);
    }
    for (const char* mine : MINES)
        power[mine] = p.power.value(mine, 100);
    // Above 60 is hot, below 0 is cold, and 0 to 60 inclusive is temperate. At position 7 the
    // chance in found_planet() gives 56 to 65, so both hot and temperate occur there.
    const QString climate = p.temp_max > 60 ? "hot" : p.temp_max < 0 ? "cold" : "temperate";
    const QString climate_name = climate == "hot" ? "Heiß" : climate == "cold" ? "Kalt" : "Gemäßigt";
    const QString surface = climate == "hot" ? "volcanic" : climate == "cold" ? "ice" : "class_m";
    const QString surface_name = climate == "hot"    ? "Vulkanwelt"
                                 : climate == "cold" ? "Eiswelt"
                                                     : "Erdähnlich";
    // Stocks are rounded down for display only; the planet keeps the fractions. Energy is rounded
    // against the player, and the balance uses the rounded figures so that it adds up on screen:
    // 100.7 produced and 95.2 consumed show as 100, 96 and 4.
    return {{"id", p.id},
            {"name", p.name},
            {"galaxy", p.coords.galaxy},
            {"system", p.coords.system},
            {"position", p.coords.position},
            {"is_home", p.home},
            {"resources", QJsonObject{{"metal", std::floor(p.metal)},
                                      {"crystal", std::floor(p.crystal)},
                                      {"deuterium", std::floor(p.deuterium)}}},
            {"storage", QJsonObject{{"metal", cap(p, "metal")},
                                    {"crystal", cap(p, "crystal")},
                                    {"deuterium", cap(p, "deuterium")}}},
            // Per real hour, so that ticking between two fetches matches the stocks here.
            {"production", QJsonObject{{"metal_per_hour", rate.metal * _time_scale},
                                       {"crystal_per_hour", rate.crystal * _time_scale},
                                       {"deuterium_per_hour", rate.deuterium * _time_scale},
                                       {"energy_produced", std::floor(rate.energy_produced)},
                                       {"energy_consumed", std::ceil(rate.energy_consumed)},
                                       {"energy_balance",
                                        std::floor(rate.energy_produced) - std::ceil(rate.energy_consumed)},
                                       {"efficiency_factor", rate.efficiency}}},
            {"buildings", buildings},
            {"ships", levels_object(p.ships)},
            {"defenses", levels_object(p.defenses)},
            {"strands", strands},
            {"strand_slots", strand_slots(p.buildings.value("industrial_complex"))},
            {"power_factors", power},
            {"fields_used", fields_used},
            {"fields_max", fields_max(p.buildings.value("terraformer"))},
            {"temp_min", p.temp_max - 40},
            {"temp_max", p.temp_max},
            {"class", climate},
            {"class_name", climate_name},
            {"surface", surface},
            {"surface_name", surface_name},
            {"deuterium_factor", deuterium_factor(p.temp_max)},
            {"energy_factor", 1.0}};
}

// Collects what the main screen needs in one reply. Only the selected planet gets a full record
// and updated stocks; the others are listed by name and position.
Reply World::overview(int account, int planet_id) {
    Planet* current = own_planet(account, planet_id);
    if (!current) return Reply::error(404, "Planet nicht gefunden");
    // Remembers the selection per account, and only after the ownership check has passed.
    _current_planet[account] = current->id;
    QJsonArray planets, queue, fleets;
    for (const Planet& p : _state.planets)
        if (p.owner == account)
            planets.append(QJsonObject{{"id", p.id},
                                       {"name", p.name},
                                       {"galaxy", p.coords.galaxy},
                                       {"system", p.coords.system},
                                       {"position", p.coords.position},
                                       {"is_home", p.home}});
    // Jobs of the selected planet, plus the account's research wherever it was started, since
    // research counts for all planets.
    for (const Job& j : _state.jobs)
        if (j.planet == current->id || (j.kind == "research" && j.account == account))
            queue.append(job_record(j));
    for (const Fleet& f : _state.fleets)
        if (f.account == account) fleets.append(fleet_record(f));
    int unread = 0;
    // The condition is a bool that adds 1 for each unread message of this account.
    for (const Message& m : _state.messages)
        unread += m.account == account && !m.read;
    const Account& a = _state.accounts[account];
    return Reply::ok(
        QJsonObject{{"planet", planet_record(*current)},
                    {"planets", planets},
                    {"queue", queue},
                    {"account", QJsonObject{{"shield_until", iso(a.created_ms + NEWCOMER_SHIELD_MS)},
                                            {"features", QJsonObject{}}}},
                    {"fleets", fleets},
                    {"incoming", incoming_records(account)},
                    {"research", levels_object(a.research)},
                    {"unread", unread},
                    {"inventory", inventory_count(account)}});
}

Reply World::planet(int account, int planet_id) {
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    return Reply::ok(planet_record(*p));
}

// Sets the throttle of one mine, or with preview shows what the planet would yield without storing
// it. Both answer with a full planet record.
Reply World::planet_power(int account, int planet_id, const QString& key, int percent, bool preview) {
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    if (!QStringList{MINES[0], MINES[1], MINES[2]}.contains(key))
        return Reply::error(400, "Keine regelbare Mine");
    if (percent < 0 || percent > 100) return Reply::error(400, "Leistung zwischen 0 und 100 %");
    // Credits the time so far at the old throttle before the new one applies.
    accrue(*p);
    if (preview) {
        // The throttle is set on a copy that is dropped after the reply, so the stored planet
        // keeps its setting.
        Planet copy = *p;
        copy.power[key] = percent;
        return Reply::ok(planet_record(copy));
    }
    p->power[key] = percent;
    return Reply::ok(planet_record(*p));
}

// Gives up a colony and pays part of its building costs to the home planet. Its stocks, ships and
// defenses vanish with it, as invested() does not count them.
Reply World::planet_abandon(int account, int planet_id) {
    Planet* p = own_planet(account, planet_id);
    // Id 0 would find the home planet, so an explicit id is demanded here.
    if (!p || planet_id <= 0) return Reply::error(404, "Planet nicht gefunden");
    if (p->home) return Reply::error(400, "Der Heimatplanet lässt sich nicht aufgeben");
    // A fleet under way still refers to its origin planet, so that planet has to stay until none
    // is left.
    for (const Fleet& f : _state.fleets)
        if (f.origin_planet == planet_id)
            return Reply::error(400, "Von diesem Planeten sind Flotten unterwegs");
    // Research does not block, because its result belongs to the account and not to the planet.
    for (const Job& j : _state.jobs)
        if (j.planet == planet_id && j.kind != "research")
            return Reply::error(400, "Auf diesem Planeten laufen noch Aufträge");
    Planet* home = own_planet(account, 0);
    // Recycling plant level 4 gives 0.1 + 4 × 0.02 = 0.18, and from level 10 the maximum of 0.3
    // holds. Without a home planet the base rate is used.
    const double rate =
        std::min(ABANDON_RATE_MAX, ABANDON_RATE + ABANDON_RATE_STEP * (home ? home->buildings.value("recycling_plant") : 0));
    // Costs, refund and home id are all worked out before the removal, since p points at the entry
    // that is about to go.
    const QJsonObject spent = invested(*p);
    QJsonObject back;
    // At a rate of 0.18, 1,234 metal spent bring back 222.
    for (const char* r : RESOURCES)
        back[r] = std::floor(spent[r].toDouble() * rate);
    const int home_id = home ? home->id : 0;
    _state.planets.remove(planet_id);
    // The home is looked up again because removing an entry may invalidate pointers taken earlier.
    // The share is 1.0, as back already contains the reduced amounts.
    if (Planet* h = own_planet(account, 0)) refund(*h, back, 1.0);
    return Reply::ok(QJsonObject{{"ok", true}, {"refund", back}, {"rate", rate}, {"home_planet", home_id}});
}

Reply World::rename_planet(int account, int planet_id, const QString& name) {
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    const QString trimmed = name.trimmed();
    // The length is checked after trimming, so a name of blanks counts as empty. size() counts
    // UTF-16 units, so a character outside the basic plane, such as most emoji, takes two of the
    // 30.
    if (trimmed.isEmpty() || trimmed.size() > PLANET_NAME_MAX)
        return Reply::error(400, QString("Name: 1 bis %1 Zeichen").arg(PLANET_NAME_MAX));
    p->name = trimmed;
    return Reply::ok(QJsonObject{{"ok", true}, {"name", trimmed}});
}

// Describes every catalogue entry as a node with its depth, requirements, dependents and next
// price, as seen from one planet.
Reply World::tree(int account, int planet_id) {
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    QHash<QString, int> tiers;
    // The tier is the longest chain of requirements below an entry: none gives 0, an entry needing
    // that one gives 1, and one needing both gives 2. Results are kept in tiers, so each key is
    // worked out once. It is a std::function because the lambda calls itself.
    std::function<int(const QString&)> tier = [&](const QString& key) {
        if (tiers.contains(key)) return tiers[key];
        tiers[key] = 0; // guards against a cycle
        int depth = 0;
        for (const QJsonValue& r : _catalogue.entry(key)["requires"].toArray())
            depth = std::max(depth, tier(r["key"].toString()) + 1);
        return tiers[key] = depth;
    };
    const QHash<QString, QString> kinds = {
        {"buildings", "building"}, {"researches", "research"}, {"ships", "ship"}, {"defenses", "defense"}};
    QJsonArray nodes;
    for (const QString& category : Catalogue::CATEGORIES) {
        for (const QJsonValue& value : _catalogue.list(category)) {
            const QJsonObject d = value.toObject();
            const QString key = d["key"].toString();
            const QString kind = kinds[category];
            // For ships and defenses this is the number on this planet, for buildings and
            // researches the level.
            const int have = kind == "ship"      ? p->ships.value(key)
                             : kind == "defense" ? p->defenses.value(key)
                                                 : level(*p, key);
            QJsonArray needs, unlocks;
            bool unlocked = true;
            for (const QJsonValue& r : d["requires"].toArray()) {
                const QString need = r["key"].toString();
                const int held = level(*p, need);
                const bool met = held >= r["level"].toInt();
                unlocked = unlocked && met;
                needs.append(QJsonObject{{"key", need},
                                         {"name", _catalogue.entry(need)["name"].toString()},
                                         {"level", r["level"].toInt()},
                                         {"have", held},
                                         {"met", met}});
            }
            // Requirements are stored only on the entry that has them, so the reverse direction is
            // found by searching the whole catalogue for each node. An entry with this key in its
            // requirements is listed even if it needs others too.
            for (const QString& other : Catalogue::CATEGORIES)
                for (const QJsonValue& o : _catalogue.list(other))
                    for (const QJsonValue& r : o["requires"].toArray())
                        if (r["key"].toString() == key) unlocks.append(o["key"].toString());
            // Units are priced per piece, whatever the number owned; buildings and researches show
            // the next level, so level 3 shows the cost of level 4.
            const bool unit = kind == "ship" || kind == "defense";
            const QJsonObject cost =
                level_cost(d["base"].toObject(), d["factor"].toDouble(1.5), unit ? 1 : have + 1);
            // Same divisor and sum as in earn_points(), so the points shown match what that cost
            // would earn. Keep the two in step.
            const double divisor = std::max(_catalogue.gamedata()["score_divisor"].toDouble(1000), 1.0);
            nodes.append(QJsonObject{{"key", key},
                                     {"name", d["name"]},
                                     {"kind", kind},
                                     {"tier", tier(key)},
                                     {"have", have},
                                     {"unlocked", unlocked},
                                     {"desc", d["desc"]},
                                     {"cost", cost},
                                     {"points", (cost["metal"].toDouble() + cost["crystal"].toDouble() +
                                                 cost["deuterium"].toDouble()) /
                                                    divisor},
                                     {"requires", needs},
                                     {"unlocks", unlocks}});
        }
    }
    return Reply::ok(QJsonObject{{"tree", nodes}});
}

// Routes

void bind_planet_routes(RouteBinder& b) {
    // The handlers pass the session's account along with the id sent by the client; own_planet()
    // then decides whether the two belong together. A missing planet_id becomes 0 and so means the
    // home planet.
    b.bind(
        {"GET", "/api/overview", Session::required, {query_int("planet_id", 0)}, [](World& w, const Call& c) {
             return w.overview(c.account, c.integer("planet_id"));
         }});
    b.bind({"GET", "/api/planet", Session::required, {query_int("id", 0)}, [](World& w, const Call& c) {
                return w.planet(c.account, c.integer("id"));
            }});
    // Without the preview flag the new throttle is stored.
    b.bind({"POST",
            "/api/planet/power",
            Session::required,
            {body_int("planet_id"), body_int("percent"), body_text("key"), body_flag("preview", false)},
            [](World& w, const Call& c) {
                return w.planet_power(c.account, c.integer("planet_id"), c.text("key"), c.integer("percent"),
                                      c.flag("preview"));
            }});
    b.bind({"POST",
            "/api/planet/abandon",
            Session::required,
            {body_int("planet_id")},
            [](World& w, const Call& c) { return w.planet_abandon(c.account, c.integer("planet_id")); }});
    b.bind({"POST",
            "/api/planet/rename",
            Session::required,
            {body_int("planet_id"), body_text("name")},
            [](World& w, const Call& c) {
                return w.rename_planet(c.account, c.integer("planet_id"), c.text("name"));
            }});
    b.bind({"GET", "/api/tree", Session::required, {query_int("planet_id", 0)}, [](World& w, const Call& c) {
                return w.tree(c.account, c.integer("planet_id"));
            }});
}
