// The accounts the server plays itself: a handful of rivals with colonies, fleets, research and
// scores, in two alliances, so that a fresh world already has rankings to climb. Nobody can sign in
// as a rival (its password is a random secret that is thrown away).
#include "world.h"

namespace {
// One row of the table below. The points are taken over as they stand and not worked out from the
// levels and counts beside them.
struct RivalSeed {
    const char* name;
    int alliance; // 0: none, else 1 or 2
    double points;
    int system;
    int position;
    int mines;   // level of the three mines
    int storage; // level of the three stores
    // Level given to the researches whose key ends in "_tech" or "_drive"; it also sets the level
    // of the research lab.
    int research;
    int fighters;
    int cargo;
    int launchers;
    int distance;
    int nests;
    int achievements;
};

// Ids are handed out in this order, so of two rivals with equal values the earlier row ranks
// first. The part of the name before the underscore also names the home planet: "Kaelen_Vor" lives
// on "Kaelen Prime".
const RivalSeed RIVALS[] = {
    {"Kaelen_Vor", 1, 48200, 12, 7, 14, 6, 5, 120, 24, 60, 18400, 6, 340},
    {"Mira_Solenne", 1, 31750, 57, 5, 12, 5, 4, 64, 18, 40, 9200, 3, 210},
    {"Drax_Hollow", 2, 27400, 140, 9, 11, 4, 3, 90, 10, 25, 12600, 9, 150},
    {"Tevi_Quarr", 2, 15900, 203, 4, 9, 3, 2, 30, 8, 80, 4100, 0, 90},
    {"Oren_Ashfall", 1, 8600, 260, 10, 7, 2, 2, 12, 6, 20, 2200, 1, 40},
    {"Lio_Strand", 0, 3100, 318, 6, 5, 1, 1, 4, 3, 8, 600, 0, 10},
    {"Nyx_Ravel", 2, 0, 377, 8, 1, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Name and tag. Row 0 is alliance 1 in the table above, so the highest alliance number there must
// not exceed the number of rows here.
const char* const ALLIANCES[][2] = {{"Sternenwacht", "SW"}, {"Kupferkrone", "KK"}};
} // namespace

// A non-empty list of rivals marks the world as seeded, so a second call changes nothing and
// returns false. True means that the state has changed; this method does not commit it.
bool World::seed_rivals() {
    if (!_state.rivals.isEmpty()) return false;
    QList<int> alliance_ids;
    for (const auto& a : ALLIANCES) {
        // Alliances, accounts and planets draw their ids from the same counter, so none of those
        // created here share a number.
        Alliance alliance{_state.next_id++, a[0], a[1], {}};
        alliance_ids.append(alliance.id);
        _state.alliances.insert(alliance.id, alliance);
    }
    for (const RivalSeed& r : RIVALS) {
        Account a;
        a.id = _state.next_id++;
        a.username = r.name;
        a.password = hash_password(new_token());
        a.created_ms = now();
        a.points = r.points;
        for (const QJsonValue& t : _catalogue.list("researches")) {
            const QString key = t["key"].toString();
            a.research[key] = key.endsWith("_tech") || key.endsWith("_drive") ? r.research : 0;
        }
        _state.accounts.insert(a.id, a);
        _state.rivals.append(a.id);
        // Alliance 1 is found at index 0 of alliance_ids; a rival with alliance 0 joins none.
        if (r.alliance > 0) _state.alliances[alliance_ids[r.alliance - 1]].members.append(a.id);
        // The keys must match the category names, since ranking_value looks them up by those.
        _state.tallies[a.id] = {
            {"distance", r.distance}, {"nests", r.nests}, {"achievements", r.achievements}};

        Planet home;
        home.id = _state.next_id++;
        home.owner = a.id;
        home.name = QString("%1 Prime").arg(QString(r.name).section('_', 0, 0));
        home.home = true;
        home.coords = {1, r.system, r.position};
        // If the position is taken, tries the next one and wraps after the last: with 15
        // positions, 14 leads to 15 and 15 to 1.
        while (planet_at(home.coords))
            home.coords.position = home.coords.position % _catalogue.positions() + 1;
        // Depends on the final position, so it has to follow the search above. Position 7 gives
        // 140 - 84 = 56.
        home.temp_max = 140 - 12 * home.coords.position;
        home.updated_ms = now();
        // Gives every building of the catalogue an entry at level 0. This must come first, as it
        // would wipe the levels set below.
        for (const QJsonValue& b : _catalogue.list("buildings"))
            home.buildings[b["key"].toString()] = 0;
        for (const char* mine : {"metal_mine", "crystal_mine", "deuterium_synth", "solar_plant"})
            home.buildings[mine] = r.mines;
        for (const char* store : {"metal_storage", "crystal_storage", "deuterium_tank"})
            home.buildings[store] = r.storage;
        // The lab stands one level above the research: 5 gives 6, while a rival without research
        // has no lab.
        home.buildings["research_lab"] = r.research > 0 ? r.research + 1 : 0;
        home.buildings["shipyard"] = r.fighters > 0 ? 4 : 0;
        home.metal = 5000;
        home.crystal = 3000;
        home.deuterium = 1000;
        if (r.fighters > 0) home.ships["light_fighter"] = r.fighters;
        if (r.cargo > 0) home.ships["small_cargo"] = r.cargo;
        if (r.launchers > 0) home.defenses["rocket_launcher"] = r.launchers;
        _state.planets.insert(home.id, home);
    }
    return true;
}
