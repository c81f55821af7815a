// The galaxy: the map of a galaxy, the sensor scan and the view of one system, with the planets
// of every account and the computer-run residents (rivals, Xarr nests, federation outposts,
// debris). Sensors reveal the systems within range of the player's planets and those where the
// player's fleets stand; the rest lies in the fog.
#include "residents.h"
#include "route_binder.h"
#include "routes.h"
#include "world.h"

#include <QJsonArray>
#include <QSet>
#include <cmath>

namespace {
// Makes the grid nearly square: 499 systems give 23 columns, and wrapped_distance2 then uses 22
// rows. There is always at least one column, so the divisions by it hold.
int cols_of(int systems) {
    return std::max(int(std::ceil(std::sqrt(double(std::max(systems, 1))))), 1);
}

// Squared distance on the wrapped grid, in cells.
int wrapped_distance2(int a, int b, int systems) {
    const int cols = cols_of(systems);
    const int rows = (systems + cols - 1) / cols;
    // System numbers start at 1 and fill the grid row by row. On each axis the shorter way round
    // counts: with 100 systems, 1 and 100 lie 9 columns and 9 rows apart, wrap to 1 and 1, and
    // give 2.
    int dx = std::abs((a - 1) % cols - (b - 1) % cols);
    int dy = std::abs((a - 1) / cols - (b - 1) / cols);
    dx = std::min(dx, cols - dx);
    dy = std::min(dy, rows - dy);
    return dx * dx + dy * dy;
}
} // namespace

// Each espionage level widens the sight by one cell: level 2 gives radius 5.
int World::sensor_radius(int account) const {
    return 3 + research_level(account, "espionage_tech");
}

// galaxy, galaxy_map and galaxy_scan all take their fog from this set, so a change to visibility
// made here reaches the three of them alike.
QSet<int> World::revealed_systems(int account, int galaxy) const {
    const int systems = _catalogue.systems();
    const int radius = sensor_radius(account);
    QSet<int> centres;
    for (const Planet& p : _state.planets)
        if (p.owner == account && p.coords.galaxy == galaxy) centres.insert(p.coords.system);
    QSet<int> out;
    // Both sides stay squared, which avoids roots. With radius 3 the limit is 9: a system 2
    // columns and 2 rows away (8) shows, one 3 and 1 away (10) does not. One centre in range is
    // enough, hence the break.
    for (int s = 1; s <= systems; ++s)
        for (int c : centres)
            if (wrapped_distance2(s, c, systems) <= radius * radius) {
                out.insert(s);
                break;
            }
    // An arrived fleet reveals its target system alone, with no radius around it; fleets still
    // under way add nothing.
    for (const Fleet& f : _state.fleets)
        if (f.account == account && f.arrived && f.target.galaxy == galaxy) out.insert(f.target.system);
    return out;
}

Reply World::galaxy(int account, int galaxy, int system) {
    if (galaxy < 1 || galaxy > _catalogue.galaxies() || system < 1 || system > _catalogue.systems())
        return Reply::error(400, "Kein solches System");
    const int positions = _catalogue.positions();
    // Fog is a normal reply without slots, so the client can tell a hidden system from coordinates
    // that do not exist, which get 400 above.
    if (!revealed_systems(account, galaxy).contains(system))
        return Reply::ok(QJsonObject{{"galaxy", galaxy}, {"system", system}, {"positions", positions}, {"revealed", false}});

    // One object per position, with planet_id 0 for an empty slot. They stay in a QList until the
    // end because the loops below fill them in place by reference, which QJsonArray does not offer
    // for nested objects.
    QList<QJsonObject> slot_list;
    for (int p = 1; p <= positions; ++p)
        slot_list.append(QJsonObject{{"position", p}, {"planet_id", 0}});
    QSet<int> taken;
    for (const Planet& p : _state.planets) {
        if (p.coords.galaxy != galaxy || p.coords.system != system) continue;
        // The position becomes an index into slot_list, so values outside the list must be dropped
        // first.
        if (p.coords.position < 1 || p.coords.position > positions) continue;
        const Account& owner = _state.accounts[p.owner];
        QJsonObject& s = slot_list[p.coords.position - 1];
        s["planet_id"] = p.id;
        s["planet_name"] = p.name;
        s["owner"] = owner.username;
        s["is_self"] = p.owner == account;
        s["mode"] = owner.mode;
        taken.insert(p.coords.position);
    }
    for (const residents::Resident& r : residents::in_system(galaxy, system, positions)) {
        // An account's planet wins over the resident laid out for the same position.
        if (taken.contains(r.position)) continue;
        QJsonObject& s = slot_list[r.position - 1];
        s["planet_id"] = r.planet_id;
        s["planet_name"] = r.name;
        s["owner"] = r.owner;
        s["is_self"] = false;
        if (r.kind == residents::Resident::federation) {
            s["is_federation"] = true;
        } else if (r.kind == residents::Resident::nest) {
            s["is_alien"] = true;
            s["alien_level"] = r.level;
            s["threat"] = residents::nest_threat(r.level);
            s["loot_preview"] = residents::nest_loot(r.level);
        } else {
            s["mode"] = r.mode;
            s["inactive"] = r.inactive;
        }
    }
    // Debris has no such check: it adds two fields to whatever the slot holds, be it a planet, a
    // resident or nothing.
    for (const residents::Debris& d : residents::debris_in(galaxy, system, positions)) {
        slot_list[d.position - 1]["debris_metal"] = d.metal;
        slot_list[d.position - 1]["debris_crystal"] = d.crystal;
    }
    QJsonArray list;
    for (const QJsonObject& s : slot_list)
        list.append(s);
    return Reply::ok(QJsonObject{
        {"galaxy", galaxy}, {"system", system}, {"positions", positions}, {"slots", list}, {"revealed", true}});
}

Reply World::galaxy_map(int account, int galaxy) {
    if (galaxy < 1 || galaxy > _catalogue.galaxies()) return Reply::error(400, "Keine solche Galaxie");
    const int positions = _catalogue.positions();
    const QSet<int> revealed = revealed_systems(account, galaxy);
    // Ordered by system number, and so is the reply. Entries appear on first access, so a revealed
    // system with no planets, residents or debris is left out.
    QMap<int, QJsonObject> systems;
    QHash<int, QSet<int>> settled; // system -> positions held by the world's planets
    for (const Planet& p : _state.planets) {
        if (p.coords.galaxy != galaxy || !revealed.contains(p.coords.system)) continue;
        QJsonObject& s = systems[p.coords.system];
        s["system"] = p.coords.system;
        s["planets"] = s["planets"].toInt() + 1;
        if (p.owner == account) s["own"] = true;
        settled[p.coords.system].insert(p.coords.position);
    }
    for (int system : revealed) {
        for (const residents::Resident& r : residents::in_system(galaxy, system, positions)) {
            // Same precedence as in galaxy(): a settled position hides its resident, so no slot is
            // counted twice.
            if (settled.value(system).contains(r.position)) continue;
            QJsonObject& s = systems[system];
            s["system"] = system;
            s["planets"] = s["planets"].toInt() + 1;
            if (r.kind == residents::Resident::nest) s["alien"] = true;
            if (r.kind == residents::Resident::federation) s["federation"] = true;
        }
        if (!residents::debris_in(galaxy, system, positions).isEmpty()) {
            QJsonObject& s = systems[system];
            s["system"] = system;
            // Keeps the count reached so far, or writes an explicit 0 where debris is all the
            // system has.
            s["planets"] = s["planets"].toInt();
            s["debris"] = true;
        }
    }
    QJsonArray list;
    for (const QJsonObject& s : systems)
        list.append(s);
    return Reply::ok(QJsonObject{{"galaxy", galaxy}, {"systems", list}});
}

Reply World::galaxy_scan(int account, int galaxy) {
    if (galaxy < 1 || galaxy > _catalogue.galaxies()) return Reply::error(400, "Keine solche Galaxie");
    const QSet<int> revealed = revealed_systems(account, galaxy);
    QList<int> sorted(revealed.begin(), revealed.end());
    // QSet has no defined order; sorting keeps the reply stable.
    std::sort(sorted.begin(), sorted.end());
    QJsonArray list;
    for (int s : sorted)
        list.append(s);
    // An empty list would mean "no fog": a galaxy with nothing in range reveals system 0 alone.
    if (list.isEmpty()) list.append(0);
    return Reply::ok(QJsonObject{{"revealed", list},
                                 {"radius", sensor_radius(account)},
                                 {"total", _catalogue.systems()},
                                 {"espionage", research_level(account, "espionage_tech")}});
}

void bind_galaxy_routes(RouteBinder& b) {
    // Range checks are left to the World methods. The names given to query_int must match those
    // read with c.integer.
    b.bind({"GET",
            "/api/galaxy",
            Session::required,
            {query_int("galaxy"), query_int("system")},
            [](World& w, const Call& c) {
                return w.galaxy(c.account, c.integer("galaxy"), c.integer("system"));
            }});
    b.bind({"GET", "/api/galaxy/map", Session::required, {query_int("galaxy")}, [](World& w, const Call& c) {
                return w.galaxy_map(c.account, c.integer("galaxy"));
            }});
    b.bind({"GET", "/api/galaxy/scan", Session::required, {query_int("galaxy")}, [](World& w, const Call& c) {
                return w.galaxy_scan(c.account, c.integer("galaxy"));
            }});
}
