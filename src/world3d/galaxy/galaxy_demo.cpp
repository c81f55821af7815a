/*
 * Builds the JSON records of an invented galaxy from fixed seeds and a few hand-placed systems.
 * The map entries start as random clusters of planets, gain nests, outposts and debris, and
 * finally have the systems around the home overwritten so that the start area does not depend on
 * the draws. One such entry, passed on to `system`, supplies the planet count and flags that
 * become a row of slots. Random values come from one sequential stream per call, so adding,
 * dropping or reordering a draw changes what is drawn after it.
 */
#include "galaxy_demo.h"

#include "json_read.h"
#include "seeded_random.h"

#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {
// The demo's draws over the engine generator, so every build sees the same universe.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : _rng(seed) {}
    double real(double a, double b) { return _rng.u(a, b); }
    double unit() { return _rng.u(); }
    // Both ends are included: whole(1, 3) has a span of 3, and a uniform of 0.5 gives 1 +
    // floor(1.5) = 2. The cap at b catches a product that reaches the full span.
    int whole(int a, int b) {
        const double span = double(b) - double(a) + 1.0;
        return std::min(a + int(std::floor(_rng.u() * span)), b);
    }
    // Box-Muller, one draw of two uniforms per value.
    double normal(double mean, double deviation) {
        // Flipping the uniform keeps zero out of the logarithm, which would otherwise give an
        // infinite value. Two separate statements also fix which draw comes first.
        const double u1 = 1.0 - _rng.u(); // (0, 1]
        const double u2 = _rng.u();
        return mean + deviation * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    }

private:
    SeededRandom _rng;
};

struct Entry {
    int planets = 0;
    bool own = false, debris = false, alien = false, federation = false;
};

// Entries by system, remembering the order in which systems first got one.
class Entries {
public:
    // Creates the entry when the system has none, so even a read through here adds it to the map;
    // `has` asks without that effect.
    Entry& at(int s) {
        if (!_by.contains(s)) _order.push_back(s);
        return _by[s];
    }
    bool has(int s) const { return _by.contains(s); }
    // Replaces the whole entry, but a system already known keeps its place in the order.
    void put(int s, const Entry& e) { at(s) = e; }
    const std::vector<int>& order() const { return _order; }
    const QMap<int, Entry>& sorted() const { return _by; }

private:
    QMap<int, Entry> _by;
    std::vector<int> _order;
};

// Converts to UTC before the literal Z is appended, so a local time is not mislabelled; fractions
// of a second are dropped.
QString utc_text(const QDateTime& t) {
    return t.toUTC().toString("yyyy-MM-ddTHH:mm:ss") + "Z";
}

QJsonObject place(int system, int position) {
    return {{"galaxy", GalaxyDemo::GALAXY}, {"system", system}, {"position", position}};
}

// The base of the other slot builders, so that each slot carries the same basic keys; a planet_id
// of 0 marks a slot without a planet.
QJsonObject free_slot(int position) {
    return {{"position", position}, {"planet_id", 0},    {"planet_name", ""}, {"owner", ""},
            {"owner_id", 0},        {"is_self", false},  {"debris_metal", 0}, {"debris_crystal", 0},
            {"inactive", false},    {"is_alien", false}, {"alien_level", 0},  {"is_federation", false}};
}

QJsonObject planet_slot(int position, int planet_id, const QString& name, const QString& owner,
                        bool is_self) {
    QJsonObject s = free_slot(position);
    s["planet_id"] = planet_id;
    s["planet_name"] = name;
    s["owner"] = owner;
    // The player is owner 1. Others get a number derived from the planet id: 9002 % 50 = 2 gives
    // 102.
    s["owner_id"] = is_self ? 1 : 100 + planet_id % 50;
    s["is_self"] = is_self;
    return s;
}

QJsonObject nest_slot(int position, int planet_id, int level, const QJsonObject& loot,
                      const QJsonObject& threat) {
    QJsonObject s = planet_slot(position, planet_id, GalaxyDemo::ALIEN_NEST, GalaxyDemo::ALIEN_OWNER, false);
    s["is_alien"] = true;
    s["alien_level"] = level;
    s["loot_preview"] = loot;
    s["threat"] = threat;
    return s;
}

QJsonObject outpost_slot(int position, int planet_id) {
    QJsonObject s = planet_slot(position, planet_id, GalaxyDemo::FED_OUTPOST, GalaxyDemo::FED_OWNER, false);
    s["is_federation"] = true;
    return s;
}

// Rows stand in position order, 1 to 12, matching the count that `system` reports for the home
// system. The player's planets at 4 and 8 are also the ends of fleet routes in `fleets`, so moving
// them means changing both.
QJsonArray home_slots() {
    const QStringList& players = GalaxyDemo::player_names();
    const QStringList& planets = GalaxyDemo::planet_names();
    QJsonArray rows;
    rows.append(free_slot(1));
    rows.append(planet_slot(2, 9002, planets[1], players[4], false));
    QJsonObject debris = free_slot(3);
    debris["debris_metal"] = 64000;
    debris["debris_crystal"] = 23000;
    rows.append(debris);
    rows.append(planet_slot(4, 1, GalaxyDemo::HOME_PLANET, GalaxyDemo::OWN_PLAYER, true));
    rows.append(planet_slot(5, 9005, planets[0], players[0], false));
    rows.append(outpost_slot(6, 9006));
    rows.append(free_slot(7));
    rows.append(planet_slot(8, 2, GalaxyDemo::OWN_COLONY, GalaxyDemo::OWN_PLAYER, true));
    rows.append(nest_slot(9, 9009, 4, {{"metal", 180000}, {"crystal", 90000}, {"deuterium", 20000}},
                          {{"power", 36000}, {"recommended", 60000}}));
    QJsonObject inactive = planet_slot(10, 9010, planets[9], players[6], false);
    inactive["inactive"] = true;
    rows.append(inactive);
    rows.append(free_slot(11));
    QJsonObject wreck = planet_slot(12, 9012, planets[2], players[5], false);
    wreck["debris_metal"] = 12000;
    wreck["debris_crystal"] = 8000;
    rows.append(wreck);
    return rows;
}
} // namespace

const QStringList& GalaxyDemo::player_names() {
    static const QStringList names = {"Vorak", "Ilsen",   "Trumbo", "Maelis",  "Gorrin", "Skarra",
                                      "Pell",  "Quendra", "Nox7",   "Tiberan", "Ruvo",   "Halvardine"};
    return names;
}

const QStringList& GalaxyDemo::planet_names() {
    static const QStringList names = {"Kel Tamar", "Orvis",   "Dunmere", "Achernis", "Solvat",   "Brisk",
                                      "Mireth",    "Quorra",  "Talvik",  "Ysolde",   "Varnholm", "Cendri",
                                      "Ostrava",   "Pelagon", "Zirnis",  "Umbrel"};
    return names;
}

// Coordinates count from 1, so system_at(38, 57) is 56 * 100 + 37 + 1 = 5638, the home system. The
// second modulo is needed because a C++ remainder can be negative: x = 0 wraps to the last column.
int GalaxyDemo::system_at(int x, int y) {
    const auto wrap = [](int v) { return ((v - 1) % COLS + COLS) % COLS; };
    return wrap(y) * COLS + wrap(x) + 1;
}

QJsonArray GalaxyDemo::systems() {
    Draws draws(20261118);
    Entries entries;
    std::vector<std::pair<double, double>> centres = {{38.0, 57.0}, {47.0, 49.0}};
    for (int i = 0; i < 14; ++i) {
        // x and y are drawn in statements of their own, since the evaluation order of function
        // arguments is not fixed and could swap them between compilers.
        const double x = draws.real(4.0, 96.0);
        const double y = draws.real(4.0, 96.0);
        centres.emplace_back(x, y);
    }
    for (const auto& [cx, cy] : centres) {
        const int n = draws.whole(22, 40);
        const double spread = draws.real(3.0, 6.5);
        for (int k = 0; k < n; ++k) {
            const int x = int(std::round(cx + draws.normal(0, spread)));
            const int y = int(std::round(cy + draws.normal(0, spread)));
            Entry& e = entries.at(system_at(x, y));
            // Clusters overlap and several draws can hit one cell, so planets add up there, to 9
            // at most.
            e.planets = std::min(e.planets + draws.whole(1, 3), 9);
        }
    }
    for (int k = 0; k < 60; ++k) {
        const int s = draws.whole(1, COUNT);
        // Strays settle only where there is no entry yet; a hit on a known system skips the second
        // draw.
        if (!entries.has(s)) entries.at(s).planets = draws.whole(1, 2);
    }
    // A system may be hit twice, so 46 is an upper limit. One without an entry gets it here, with
    // no planets.
    for (int k = 0; k < 46; ++k)
        entries.at(draws.whole(1, COUNT)).alien = true;
    for (int k = 0; k < 14; ++k)
        entries.at(draws.whole(1, COUNT)).federation = true;
    // A copy, because the loop below can append to the order while picking from it. The indices
    // refer to first-seen order, so sorting the keys would move the debris.
    const std::vector<int> keys = entries.order();
    for (int k = 0; k < 40; ++k) {
        const double u = draws.unit();
        // About 70 percent of the debris lands on systems with an entry, the rest anywhere. Either
        // branch takes one draw, which keeps the stream in step.
        const int s = u < 0.7 ? keys[size_t(draws.whole(0, int(keys.size()) - 1))] : draws.whole(1, COUNT);
        entries.at(s).debris = true;
    }
    // Comes last so that nothing drawn above survives in these systems. The values are planets,
    // own, debris, alien, federation.
    entries.put(OWN_SYSTEM, {7, true, true, true, true});
    entries.put(COLONY_SYSTEM, {3, true, false, false, false});
    entries.put(system_at(41, 55), {0, false, false, true, false});
    entries.put(system_at(35, 60), {0, false, false, false, true});
    entries.put(system_at(40, 59), {0, false, true, false, false});
    entries.put(system_at(36, 54), {4, false, true, false, false});

    QJsonArray out;
    for (auto it = entries.sorted().begin(); it != entries.sorted().end(); ++it) {
        const Entry& e = it.value();
        out.append(QJsonObject{{"system", it.key()},
                               {"planets", e.planets},
                               {"own", e.own},
                               {"debris", e.debris},
                               {"alien", e.alien},
                               {"federation", e.federation}});
    }
    return out;
}

QJsonArray GalaxyDemo::revealed() {
    struct Disc {
        int x, y;
        double radius;
    };
    // The first two discs lie around the home and the colony system; the three small ones surround
    // the far targets in `fleets`.
    static const Disc DISCS[] = {{38, 57, 9.4}, {44, 52, 6.2}, {52, 63, 2.6}, {29, 49, 2.2}, {95, 60, 1.6}};
    QSet<int> seen;
    for (const Disc& d : DISCS) {
        // The square of offsets must enclose the disc, hence the rounding up. A radius of 1.6
        // scans 5 by 5 cells and keeps the 9 whose distance is at most 1.41.
        const int r = int(std::ceil(d.radius));
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (std::sqrt(double(dx * dx + dy * dy)) <= d.radius)
                    seen.insert(system_at(d.x + dx, d.y + dy));
    }
    // A QSet has no defined iteration order, and overlapping discs have already merged in it.
    QList<int> sorted(seen.begin(), seen.end());
    std::sort(sorted.begin(), sorted.end());
    QJsonArray out;
    for (int s : sorted)
        out.append(s);
    return out;
}

QJsonArray GalaxyDemo::fleets(const QDateTime& now) {
    struct Row {
        int id;
        const char* mission;
        const char* state;
        int origin_system, origin_position, target_system, target_position;
        QJsonObject ships;
        int depart, arrive, back;
    };
    // The last three numbers are seconds relative to `now`. The way back takes as long as the way
    // out: fleet 1 flies 420 + 660 = 1080 seconds and is home at 660 + 1080 = 1740. A returning
    // fleet has its arrival in the past and keeps its original origin and target.
    const Row rows[] = {
        {1,
         "attack",
         "outbound",
         OWN_SYSTEM,
         4,
         system_at(52, 63),
         3,
         {{"cruiser", 12}, {"light_fighter", 40}},
         -420,
         660,
         1740},
        {2,
         "colonise",
         "outbound",
         OWN_SYSTEM,
         4,
         system_at(29, 49),
         6,
         {{"colony_ship", 1}},
         -900,
         310,
         1520},
        {3,
         "transport",
         "returning",
         OWN_SYSTEM,
         4,
         system_at(95, 60),
         2,
         {{"large_cargo", 8}},
         -5000,
         -1300,
         2400},
        {4, "transport", "outbound", COLONY_SYSTEM, 5, OWN_SYSTEM, 8, {{"small_cargo", 6}}, -200, 140, 480},
    };
    const QDateTime t = now.toUTC();
    QJsonArray out;
    for (const Row& r : rows)
        out.append(QJsonObject{{"id", r.id},
                               {"mission", r.mission},
                               {"state", r.state},
                               {"origin", place(r.origin_system, r.origin_position)},
                               {"target", place(r.target_system, r.target_position)},
                               {"ships", r.ships},
                               {"cargo", QJsonObject{}},
                               {"depart_at", utc_text(t.addSecs(r.depart))},
                               {"arrive_at", utc_text(t.addSecs(r.arrive))},
                               {"return_at", utc_text(t.addSecs(r.back))}});
    return out;
}

QJsonObject GalaxyDemo::system(int system_no, const QJsonObject& entry, bool is_revealed) {
    // Other systems have 8 to 15 positions, fixed by their number: 5639 gives remainder 1 and so
    // 9. Staying below 16 keeps the planet ids made by `id_of` distinct.
    const int positions = system_no == OWN_SYSTEM ? 12 : 8 + int((qint64(system_no) * 7919 % 8 + 8) % 8);
    QJsonObject view{
        {"galaxy", GALAXY}, {"system", system_no}, {"revealed", is_revealed}, {"positions", positions}};
    // An unrevealed system still tells its number of positions, but no slots.
    if (!is_revealed) {
        view["slots"] = QJsonArray();
        return view;
    }
    if (system_no == OWN_SYSTEM) {
        view["slots"] = home_slots();
        return view;
    }
    // The seed depends on the system number alone, so repeated calls with the same entry give the
    // same view.
    Draws draws(std::uint64_t(qint64(system_no) * 131 + 7));
    std::vector<int> order(static_cast<size_t>(positions));
    for (int i = 0; i < positions; ++i)
        order[size_t(i)] = i + 1;
    // A Fisher-Yates shuffle of the positions. Planets, nest and outpost then take them from the
    // front, so no two share a slot.
    for (int i = positions - 1; i >= 1; --i)
        std::swap(order[size_t(i)], order[size_t(draws.whole(0, i))]);
    // Indexed by position from 1, so element 0 stays unused.
    std::vector<QJsonObject> made(static_cast<size_t>(positions) + 1);
    // Two positions are held back for a nest and an outpost. With 8 positions at most 6 planets
    // fit, and `next` ends no further than index 7.
    const int planets = std::clamp(int(jint(entry, "planets")), 0, positions - 2);
    const auto id_of = [system_no](int position) { return system_no * 16 + position; };
    for (int i = 0; i < planets; ++i) {
        // Drawn even when the planet turns out to be the player's. The upper bounds 11 and 15 here
        // and below must match the lengths of the two name lists.
        const QString owner = player_names()[draws.whole(0, 11)];
        // Only the first planet can be the player's, so an own system with no planets shows none.
        const bool own = jbool(entry, "own") && i == 0;
        const QString name = own ? OWN_COLONY : planet_names()[draws.whole(0, 15)];
        const int pos = order[size_t(i)];
        made[size_t(pos)] = planet_slot(pos, id_of(pos), name, own ? OWN_PLAYER : owner, own);
    }
    int next = planets;
    if (jbool(entry, "alien")) {
        const int pos = order[size_t(next++)];
        // Loot and threat grow in step with the level: level 3 holds 126000 metal and has a power
        // of 27000.
        const int level = draws.whole(1, 8);
        made[size_t(pos)] =
            nest_slot(pos, id_of(pos), level, {{"metal", 42000 * level}, {"crystal", 21000 * level}},
                      {{"power", 9000 * level}, {"recommended", 14000 * level}});
    }
    if (jbool(entry, "federation")) {
        const int pos = order[size_t(next++)];
        made[size_t(pos)] = outpost_slot(pos, id_of(pos));
    }
    std::vector<QJsonObject> rows;
    // An object still empty was given to nobody and becomes a free slot.
    for (int p = 1; p <= positions; ++p)
        rows.push_back(made[size_t(p)].isEmpty() ? free_slot(p) : made[size_t(p)]);
    if (jbool(entry, "debris")) {
        // Debris may land on any slot, occupied or free, so it is added after the rows are
        // complete.
        QJsonObject& s = rows[size_t(draws.whole(0, positions - 1))];
        s["debris_metal"] = draws.whole(4, 90) * 1000;
        s["debris_crystal"] = draws.whole(2, 40) * 1000;
    }
    QJsonArray list;
    for (const QJsonObject& s : rows)
        list.append(s);
    view["slots"] = list;
    return view;
}
