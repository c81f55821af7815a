// Accounts, planets and what the server tells about them. The orders (queues, fleets) and their
// completion are in world_orders.cpp.
#include "world.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>

using namespace GameRules;

namespace {
// The order is fixed: accrue() pairs these names by index with its lists of rates and stocks.
const char* const RESOURCES[] = {"metal", "crystal", "deuterium"};
// The buildings whose power can be set. planet_power() refuses other keys, and planet_record()
// reports a factor for these.
const char* const MINES[] = {"metal_mine", "crystal_mine", "deuterium_synth"};
constexpr qint64 HOUR_MS = 3600 * 1000;
// Real time, not divided by the time scale. It counts from the creation of the account.
constexpr qint64 NEWCOMER_SHIELD_MS = 7 * 24 * HOUR_MS;
constexpr qint64 MODE_LOCK_MS = 24 * HOUR_MS;

// Keys missing from the hash are missing from the object too. The hash has no fixed order, but
// QJsonObject sorts its keys, so equal levels give equal objects.
QJsonObject levels_object(const QHash<QString, int>& levels) {
    QJsonObject o;
    for (auto i = levels.begin(); i != levels.end(); ++i)
        o[i.key()] = i.value();
    return o;
}

// Deuterium is the exception to the naming pattern: "metal" gives "metal_storage", "deuterium"
// gives "deuterium_tank".
QString storage_key(const QString& resource) {
    return resource == "deuterium" ? "deuterium_tank" : resource + "_storage";
}
} // namespace

// The lower bound keeps the scale above zero, since real_ms() divides by it. The clock is handed
// in, so whoever builds the world decides what time it is.
World::World(double time_scale, std::function<qint64()> clock)
    : _time_scale(std::max(time_scale, 0.001)), _clock(std::move(clock)) {}

// Turns game time into waiting time. At a scale of 10, 3600 game seconds become 360000 ms, which
// is six real minutes.
qint64 World::real_ms(double game_seconds) const {
    return std::llround(game_seconds * 1000.0 / _time_scale);
}

// The text is in UTC and in whole seconds; the milliseconds are dropped.
QString World::iso(qint64 ms) const {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODate);
}

// Accounts and sign-in

Reply World::register_account(const QString& username, const QString& password) {
    static const QRegularExpression name_rule("^[A-Za-z0-9_-]{3,20}$");
    if (!name_rule.match(username).hasMatch())
        return Reply::error(400, "Benutzername: 3 bis 20 Zeichen aus Buchstaben, Ziffern, - und _");
    if (password.size() < 8) return Reply::error(400, "Passwort zu kurz (mindestens 8 Zeichen)");
    // Names are unique regardless of case: with "Anna" taken, "anna" is refused. login() compares
    // the same way and relies on at most one account matching.
    for (const Account& a : _accounts)
        if (a.username.compare(username, Qt::CaseInsensitive) == 0)
            return Reply::error(400, "Benutzername vergeben");

    Account account;
    // Accounts, planets and messages draw from the same counter, so an account and a planet never
    // get the same id here.
    account.id = _next_id++;
    account.username = username;
    account.password = hash_password(password);
    account.created_ms = now();
    _accounts.insert(account.id, account);

    Planet home;
    home.id = _next_id++;
    home.owner = account.id;
    home.name = "Heimatwelt";
    home.home = true;
    QRandomGenerator* random = QRandomGenerator::global();
    do {
        // The upper bound of bounded() is exclusive, hence each + 1. With 15 positions the home
        // planet lands on 4 to 12. The draw is repeated while planet_at() finds a planet on the
        // spot, so a new home never shares its coordinates.
        home.coords = {random->bounded(1, _catalogue.galaxies() + 1),
                       random->bounded(1, _catalogue.systems() + 1),
                       random->bounded(4, std::min(12, _catalogue.positions()) + 1)};
    } while (planet_at(home.coords));
    // Planets further out are colder. Position 4 gives 140 - 48 = 92 plus 0 to 9, so 92 to 101;
    // position 12 gives -4 to 5.
    home.temp_max = 140 - 12 * home.coords.position + random->bounded(0, 10);
    home.metal = 500;
    home.crystal = 500;
    // The starting point for accrue(). Left at zero, the first call would credit production for
    // the whole time since 1970.
    home.updated_ms = now();
    for (const QJsonValue& b : _catalogue.list("buildings")) {
        const QString key = b["key"].toString();
        // Every building starts with an entry at level 0, so the planet's record lists it before
        // it is built. Buildings with strands also get a first strand at 0, which level() reads
        // and production_of() takes as a list.
        home.buildings[key] = 0;
        if (has_strands(key)) home.strands[key] = {0};
    }
    _planets.insert(home.id, home);

    // Registering signs the player in at once, so no separate login() has to follow.
    const QString token = new_token();
    _sessions.insert(token, account.id);
    return Reply::ok(
        QJsonObject{{"token", token}, {"user", QJsonObject{{"id", account.id}, {"username", username}}}});
}

Reply World::login(const QString& username, const QString& password, const QString& code) {
    for (const Account& a : _accounts) {
        if (a.username.compare(username, Qt::CaseInsensitive) != 0) continue;
        // Leaves the loop for the common reply at the end, so a wrong password and an unknown name
        // get the same answer. No later account could match, because names are unique regardless
        // of case.
        if (!password_matches(a.password, password)) break;
        // The code is asked for only after the password has matched. An empty code gets its own
        // message, which lets a client show the code field; totp_matches() is given seconds, so
        // the milliseconds are divided by 1000.
        if (a.totp_enabled && !totp_matches(a.totp_secret, code, now() / 1000))
            return Reply::error(401,
                                code.isEmpty() ? "Zwei-Faktor-Code erforderlich" : "Zwei-Faktor-Code falsch");
        // Adds a session and leaves existing ones alone, so an account can be signed in several
        // times.
        const QString token = new_token();
        _sessions.insert(token, a.id);
        return Reply::ok(
            QJsonObject{{"token", token}, {"user", QJsonObject{{"id", a.id}, {"username", a.username}}}});
    }
    return Reply::error(401, "Benutzername oder Passwort falsch");
}

Reply World::me(int account) {
    const Account& a = _accounts[account];
    int owned = 0;
    for (const Planet& p : _planets)
        owned += p.owner == account;
    // changeable_at is never in the past: once the lock has run out, the current time is reported.
    // The feature flags, the inflow and the arrivals are fixed values here.
    return Reply::ok(QJsonObject{
        {"limits", QJsonObject{{"queue_slots", QUEUE_SLOTS}}},
        {"features", QJsonObject{{"fast_build", false}, {"fast_research", false}, {"fast_ships", false}}},
        {"colonisation",
         QJsonObject{{"can_more", owned < PLANET_LIMIT}, {"owned", owned}, {"max", PLANET_LIMIT}}},
        {"mode",
         QJsonObject{
             {"mode", a.mode},
             {"changeable_at", iso(std::max(a.mode_changeable_ms, now()))},
             {"inflow", QJsonObject{{"hours", 0}, {"limit", 0}, {"received", 0}, {"hourly_yield", 0}}}}},
        {"rank", rank_record(a)},
        {"arrivals", QJsonArray{}}});
}

// Used by me() and by the rank_up push, so both describe a rank alike. Points are rounded down
// only for display (12.7 shows as 12) while the account keeps the fraction; rank 3 gives 2 free
// points.
QJsonObject World::rank_record(const Account& a) const {
    const Rank rank = rank_for(a.points);
    return {{"rank", rank.rank},
            {"title", rank.title},
            {"points", std::floor(a.points)},
            {"from", rank.from},
            {"next", rank.next},
            {"free_points", rank.rank - 1},
            {"skill_points", QJsonObject{{"rank", rank.rank - 1}}}};
}

Reply World::change_password(int account, const QString& token, const QString& old_password,
                             const QString& new_password) {
    Account& a = _accounts[account];
    // The old password is asked for although the caller has a session, so a token alone is not
    // enough to change it.
    if (!password_matches(a.password, old_password)) return Reply::error(400, "Altes Passwort falsch");
    if (new_password.size() < 8) return Reply::error(400, "Passwort zu kurz (mindestens 8 Zeichen)");
    a.password = hash_password(new_password);
    // Other sessions end; the one that changed the password stays.
    for (auto i = _sessions.begin(); i != _sessions.end();)
        i = i.value() == account && i.key() != token ? _sessions.erase(i) : std::next(i);
    return Reply::ok(QJsonObject{{"ok", true}});
}

// Removes the account and then everything that carries its id: sessions, planets, jobs, fleets and
// messages. An entry left behind would point to an owner that no longer exists. A new kind of data
// tied to an account has to be added here as well.
Reply World::delete_account(int account, const QString& password) {
    if (!password_matches(_accounts[account].password, password)) return Reply::error(400, "Passwort falsch");
    _accounts.remove(account);
    for (auto i = _sessions.begin(); i != _sessions.end();)
        i = i.value() == account ? _sessions.erase(i) : std::next(i);
    // erase() returns the entry after the removed one, so the loop moves on by itself and must not
    // step a second time.
    for (auto i = _planets.begin(); i != _planets.end();)
        i = i->owner == account ? _planets.erase(i) : std::next(i);
    _jobs.removeIf([account](const Job& j) { return j.account == account; });
    _fleets.removeIf([account](const Fleet& f) { return f.account == account; });
    _messages.removeIf([account](const Message& m) { return m.account == account; });
    // The callback may be unset. It runs last, when the sessions are already gone.
    if (end_streams) end_streams(account);
    return Reply::ok(QJsonObject{{"ok", true}});
}

// Stores a secret without switching the check on, so login() ignores it until totp_enable() has
// seen a matching code. A second call before that replaces the secret, and codes from the earlier
// one stop fitting.
Reply World::totp_setup(int account) {
    Account& a = _accounts[account];
    if (a.totp_enabled) return Reply::error(400, "2FA ist schon aktiv");
    a.totp_secret = new_totp_secret();
    // The colon is encoded too: "Orbanel:anna" becomes "Orbanel%3Aanna". The "%3" in it looks like
    // a placeholder to QString, so label and secret go into one arg() call, which fills both at
    // once and does not search the inserted text again.
    const QString label = QString::fromLatin1(QUrl::toPercentEncoding("Orbanel:" + a.username));
    return Reply::ok(QJsonObject{
        {"secret", a.totp_secret},
        {"uri", QString("otpauth://totp/%1?secret=%2&issuer=Orbanel").arg(label, a.totp_secret)}});
}

Reply World::totp_enable(int account, const QString& code) {
    Account& a = _accounts[account];
    if (a.totp_enabled) return Reply::error(400, "2FA ist schon aktiv");
    if (a.totp_secret.isEmpty()) return Reply::error(400, "Zuerst 2FA einrichten");
    // The code proves that the player's app holds the stored secret. Without this step a failed
    // setup would lock the player out at the next login.
    if (!totp_matches(a.totp_secret, code, now() / 1000)) return Reply::error(400, "Code falsch");
    a.totp_enabled = true;
    return Reply::ok(QJsonObject{{"ok", true}, {"enabled", true}});
}

// Asks for a valid code, so a signed-in session alone cannot remove the second factor.
Reply World::totp_disable(int account, const QString& code) {
    Account& a = _accounts[account];
    if (!a.totp_enabled) return Reply::error(400, "2FA ist nicht aktiv");
    if (!totp_matches(a.totp_secret, code, now() / 1000)) return Reply::error(400, "Code falsch");
    a.totp_enabled = false;
    // With the secret gone, totp_enable() refuses until totp_setup() has made a new one.
    a.totp_secret.clear();
    return Reply::ok(QJsonObject{{"ok", true}, {"enabled", false}});
}

Reply World::set_mode(int account, const QString& mode) {
    if (mode != "pvp" && mode != "pve") return Reply::error(400, "Unbekannter Spielmodus");
    Account& a = _accounts[account];
    // Asking for the mode already in use succeeds and does not start or extend the lock.
    if (mode != a.mode) {
        if (now() < a.mode_changeable_ms)
            return Reply::error(400,
                                "Der Spielmodus lässt sich erst ab " + iso(a.mode_changeable_ms) + " ändern");
        a.mode = mode;
        // The lock starts with the change and runs in real time: a switch at noon allows the next
        // one at noon the following day.
        a.mode_changeable_ms = now() + MODE_LOCK_MS;
    }
    return Reply::ok(QJsonObject{
        {"mode", a.mode},
        {"changeable_at", iso(std::max(a.mode_changeable_ms, now()))},
        {"inflow", QJsonObject{{"hours", 0}, {"limit", 0}, {"received", 0}, {"hourly_yield", 0}}}});
}

// With toggle false this only reports the state. With toggle true each call flips it, so sending
// the same request twice ends where it began.
Reply World::vacation(int account, bool toggle) {
    Account& a = _accounts[account];
    if (toggle) a.vacation = !a.vacation;
    return Reply::ok(QJsonObject{{"active", a.vacation}});
}

// Planets

World::Planet* World::own_planet(int account, int planet_id) {
    // Zero and negative ids stand for the account's home planet. The result is null when the
    // account has none.
    if (planet_id <= 0) {
        for (Planet& p : _planets)
            if (p.owner == account && p.home) return &p;
        return nullptr;
    }
    // A planet of another account gives null just like an unknown id, so callers answer 404 for
    // both. The pointer leads into _planets: changes through it take effect in the world, and it
    // must not be used once the planet is removed.
    auto i = _planets.find(planet_id);
    return i != _planets.end() && i->owner == account ? &*i : nullptr;
}

// Looks through all planets, whoever owns them. Null means that the spot is free.
World::Planet* World::planet_at(const Coords& c) {
    for (Planet& p : _planets)
        if (p.coords.galaxy == c.galaxy && p.coords.system == c.system && p.coords.position == c.position)
            return &p;
    return nullptr;
}

// One lookup for three places: research belongs to the planet's owner, strand buildings count with
// their first strand, and the rest is in the planet's buildings. Strands of 5 and 2 therefore give
// level 5. An unknown key gives 0.
int World::level(const Planet& p, const QString& key) const {
    if (_catalogue.is("researches", key)) return research_level(p.owner, key);
    if (has_strands(key)) return p.strands.value(key, {0}).value(0);
    return p.buildings.value(key);
}

int World::research_level(int account, const QString& key) const {
    // On a const Qt container this lookup returns a default value instead of inserting one, so an
    // unknown account has level 0 in everything.
    return _accounts[account].research.value(key);
}

// Returns a readable text for each requirement not met, such as a name followed by "Stufe 3". An
// empty list means that everything is met, which is also the result for a definition without
// requirements.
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

// Collects what the yield depends on and returns the rates per game hour. It changes nothing, and
// it sees only the present state, so accrue() has to run before strands, research or power change.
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
    // The power map holds only what the player has set; a mine without an entry runs at 100
    // percent.
    l.metal_power = p.power.value("metal_mine", 100);
    l.crystal_power = p.power.value("crystal_mine", 100);
    l.deuterium_power = p.power.value("deuterium_synth", 100);
    return production(l, _catalogue.universe_speed());
}

// The limit up to which accrue() fills a stock. A storage that was never built counts as level 0.
double World::cap(const Planet& p, const QString& resource) const {
    return storage(p.buildings.value(storage_key(resource)), _catalogue.universe_speed());
}

// Brings the stocks up to the given moment; a negative value means now. The present rates are
// applied to the whole span since the last call, so anything that changes them has to call this
// first, or the past would be credited at the new rate.
void World::accrue(Planet& p, qint64 until) {
    const qint64 t = until < 0 ? now() : until;
    // A second call at the same moment adds nothing, and a time before the last one neither takes
    // stock away nor moves the mark back.
    if (t <= p.updated_ms) return;
    // Half a real hour at a scale of 4 makes 2 game hours, so a rate of 60 adds 120.
    const double game_hours = double(t - p.updated_ms) / HOUR_MS * _time_scale;
    p.updated_ms = t;
    const Production rate = production_of(p);
    const double rates[] = {rate.metal, rate.crystal, rate.deuterium};
    double* stocks[] = {&p.metal, &p.crystal, &p.deuterium};
    for (int i = 0; i < 3; ++i) {
        const double limit = cap(p, RESOURCES[i]);
        // Production fills a stock up to the limit: with a limit of 10000, 9950 plus 120 ends at
        // 10000. A stock already above it, for example after a refund, is left as it is and not
        // cut down.
        if (*stocks[i] < limit) *stocks[i] = std::min(*stocks[i] + rates[i] * game_hours, limit);
    }
}

// Takes all of the cost or nothing: the three stocks are compared before the first is reduced. A
// resource the cost does not name counts as 0. The stocks are brought up to date even when the
// payment is refused.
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

// Each resource is rounded down on its own: half of 75 gives back 37. The storage limit is not
// applied, so a refund can lift a stock above it.
void World::refund(Planet& p, const QJsonObject& cost, double share) {
    accrue(p);
    p.metal += std::floor(cost["metal"].toDouble() * share);
    p.crystal += std::floor(cost["crystal"].toDouble() * share);
    p.deuterium += std::floor(cost["deuterium"].toDouble() * share);
}

void World::earn_points(int account, const QJsonObject& cost) {
    // Uses find() because the index operator would create an empty account for an id that no
    // longer exists.
    auto a = _accounts.find(account);
    if (a == _accounts.end()) return;
    const int before = rank_for(a->points).rank;
    // Falls back to 1000 when the catalogue names no divisor, and the lower bound of 1 rules out
    // dividing by zero. A cost of 60 metal and 15 crystal earns 0.075 points at 1000, which is why
    // points are kept with their fraction.
    const double divisor = std::max(_catalogue.gamedata()["score_divisor"].toDouble(1000), 1.0);
    a->points +=
        (cost["metal"].toDouble() + cost["crystal"].toDouble() + cost["deuterium"].toDouble()) / divisor;
    // Sent once per call, even if the points pass several ranks; "from" holds the rank before.
    if (rank_for(a->points).rank > before && push)
        push(account, "rank_up", QJsonObject{{"rank", rank_record(*a)}, {"from", before}});
}

QJsonObject World::planet_record(Planet& p) {
    // The record shows stocks of this moment, so reading a planet also updates it. That is why the
    // parameter is not const.
    accrue(p);
    const Production rate = production_of(p);
    QJsonObject strands, power, buildings = levels_object(p.buildings);
    int fields_used = 0;
    // Adds up the planet's own building levels. The strand levels entered below go only into the
    // copy for the reply and do not change this sum.
    for (auto i = p.buildings.begin(); i != p.buildings.end(); ++i)
        fields_used += i.value();
    for (auto i = p.strands.begin(); i != p.strands.end(); ++i) {
        QJsonArray levels;
        for (const int n : i.value())
            levels.append(n);
        strands[i.key()] = levels;
        // Clients that know only one level per building get the first strand, the same value
        // level() returns.
        buildings[i.key()] = i.value().value(0);
    }
    for (const char* mine : MINES)
        power[mine] = p.power.value(mine, 100);
    // Above 60 is hot and below 0 is cold; 60 and 0 themselves are temperate. The three texts
    // below follow from this choice, so they cannot contradict each other.
    const QString climate = p.temp_max > 60 ? "hot" : p.temp_max < 0 ? "cold" : "temperate";
    const QString climate_name = climate == "hot" ? "Heiß" : climate == "cold" ? "Kalt" : "Gemäßigt";
    const QString surface = climate == "hot" ? "volcanic" : climate == "cold" ? "ice" : "class_m";
    const QString surface_name = climate == "hot"    ? "Vulkanwelt"
                                 : climate == "cold" ? "Eiswelt"
                                                     : "Erdähnlich";
    // Energy produced is rounded down and energy consumed up, and the balance is taken from the
    // rounded numbers so that it matches them: 100.7 against 100.2 shows 100, 101 and -1.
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

Reply World::overview(int account, int planet_id) {
    Planet* current = own_planet(account, planet_id);
    if (!current) return Reply::error(404, "Planet nicht gefunden");
    QJsonArray planets, queue, fleets;
    for (const Planet& p : _planets)
        if (p.owner == account)
            planets.append(QJsonObject{{"id", p.id},
                                       {"name", p.name},
                                       {"galaxy", p.coords.galaxy},
                                       {"system", p.coords.system},
                                       {"position", p.coords.position},
                                       {"is_home", p.home}});
    // Research belongs to the account, so it appears whichever planet is open. Other jobs are
    // listed only for the planet they run on.
    for (const Job& j : _jobs)
        if (j.planet == current->id || (j.kind == "research" && j.account == account))
            queue.append(job_record(j));
    // Fleets are listed for the whole account, not just for the planet shown.
    for (const Fleet& f : _fleets)
        if (f.account == account) fleets.append(fleet_record(f));
    int unread = 0;
    for (const Message& m : _messages)
        unread += m.account == account && !m.read;
    const Account& a = _accounts[account];
    return Reply::ok(
        QJsonObject{{"planet", planet_record(*current)},
                    {"planets", planets},
                    {"queue", queue},
                    {"account", QJsonObject{{"shield_until", iso(a.created_ms + NEWCOMER_SHIELD_MS)},
                                            {"features", QJsonObject{}}}},
                    {"fleets", fleets},
                    {"incoming", QJsonArray{}},
                    {"research", levels_object(a.research)},
                    {"unread", unread},
                    {"inventory", 0}});
}

Reply World::planet(int account, int planet_id) {
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    return Reply::ok(planet_record(*p));
}

Reply World::planet_power(int account, int planet_id, const QString& key, int percent, bool preview) {
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    // Also keeps foreign keys out of the power map, since the lines below create an entry for
    // whatever key they get.
    if (!QStringList{MINES[0], MINES[1], MINES[2]}.contains(key))
        return Reply::error(400, "Keine regelbare Mine");
    if (percent < 0 || percent > 100) return Reply::error(400, "Leistung zwischen 0 und 100 %");
    // The time so far has to be credited at the old setting. Going from 100 to 0 percent without
    // this would lose everything produced since the last update.
    accrue(*p);
    if (preview) {
        // The preview changes a copy, so the answer shows the new rates while the planet keeps its
        // setting. The copy was just brought up to date, so its stocks match those of the planet.
        Planet copy = *p;
        copy.power[key] = percent;
        return Reply::ok(planet_record(copy));
    }
    p->power[key] = percent;
    return Reply::ok(planet_record(*p));
}

Reply World::planet_abandon(int account, int planet_id) {
    Planet* p = own_planet(account, planet_id);
    // own_planet() would take 0 for the home planet. Giving up a planet needs a real id, so such
    // ids are refused here.
    if (!p || planet_id <= 0) return Reply::error(404, "Planet nicht gefunden");
    if (p->home) return Reply::error(400, "Der Heimatplanet lässt sich nicht aufgeben");
    // A fleet still names its origin planet, so the planet has to stay until none is left.
    for (const Fleet& f : _fleets)
        if (f.origin_planet == planet_id)
            return Reply::error(400, "Von diesem Planeten sind Flotten unterwegs");
    // Research started here goes on, because it belongs to the account. Other jobs would be left
    // without a planet to finish on.
    _jobs.removeIf([planet_id](const Job& j) { return j.planet == planet_id && j.kind != "research"; });
    _planets.remove(planet_id);
    return Reply::ok(QJsonObject{{"ok", true}});
}

Reply World::rename_planet(int account, int planet_id, const QString& name) {
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    const QString trimmed = name.trimmed();
    // The length is checked after trimming, so a name of spaces is refused and surrounding spaces
    // do not count towards the 24.
    if (trimmed.isEmpty() || trimmed.size() > 24) return Reply::error(400, "Name: 1 bis 24 Zeichen");
    p->name = trimmed;
    return Reply::ok(QJsonObject{{"ok", true}, {"name", trimmed}});
}

Reply World::tree(int account, int planet_id) {
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    QHash<QString, int> tiers;
    // The tier is the longest chain of requirements below an entry: 0 without any, and 2 for
    // something that needs an entry of tier 1. Results are kept in tiers, so shared requirements
    // are worked out once. It is a std::function because the lambda calls itself.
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
            // For ships and defenses this is the number on this planet, for the others a level.
            const int have = kind == "ship"      ? p->ships.value(key)
                             : kind == "defense" ? p->defenses.value(key)
                                                 : level(*p, key);
            QJsonArray needs, unlocks;
            bool unlocked = true;
            for (const QJsonValue& r : d["requires"].toArray()) {
                const QString need = r["key"].toString();
                const int held = level(*p, need);
                const bool met = held >= r["level"].toInt();
                // Stays true only while every requirement so far is met; an entry without
                // requirements is unlocked.
                unlocked = unlocked && met;
                needs.append(QJsonObject{{"key", need},
                                         {"name", _catalogue.entry(need)["name"].toString()},
                                         {"level", r["level"].toInt()},
                                         {"have", held},
                                         {"met", met}});
            }
            // The catalogue stores only what an entry needs. The opposite direction is found by
            // searching all entries for those that name this key.
            for (const QString& other : Catalogue::CATEGORIES)
                for (const QJsonValue& o : _catalogue.list(other))
                    for (const QJsonValue& r : o["requires"].toArray())
                        if (r["key"].toString() == key) unlocks.append(o["key"].toString());
            const bool unit = kind == "ship" || kind == "defense";
            // Buildings and research show the price of the next level, so level 3 asks for the
            // cost of level 4. A ship or defense costs the same however many there are, hence the
            // fixed 1.
            const QJsonObject cost =
                level_cost(d["base"].toObject(), d["factor"].toDouble(1.5), unit ? 1 : have + 1);
            // Same divisor and lower bound as in earn_points(), so the points shown agree with
            // what paying this cost would earn there.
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

// Galaxy

Reply World::galaxy(int account, int galaxy, int system) {
    // Galaxies and systems count from 1, and the last number is still valid.
    if (galaxy < 1 || galaxy > _catalogue.galaxies() || system < 1 || system > _catalogue.systems())
        return Reply::error(400, "Kein solches System");
    QJsonArray occupied;
    for (const Planet& p : _planets) {
        if (p.coords.galaxy != galaxy || p.coords.system != system) continue;
        // Only taken positions are listed. A client works out the free ones from "positions", the
        // number of places in a system.
        occupied.append(QJsonObject{{"position", p.coords.position},
                                    {"planet_id", p.id},
                                    {"name", p.name},
                                    {"owner", _accounts.value(p.owner).username},
                                    {"is_self", p.owner == account}});
    }
    return Reply::ok(QJsonObject{{"galaxy", galaxy},
                                 {"system", system},
                                 {"positions", _catalogue.positions()},
                                 {"slots", occupied},
                                 {"revealed", true}});
}

Reply World::galaxy_map(int account, int galaxy) {
    if (galaxy < 1 || galaxy > _catalogue.galaxies()) return Reply::error(400, "Keine solche Galaxie");
    // A QMap keeps the systems in ascending order, so the list comes out sorted.
    QMap<int, QJsonObject> systems;
    for (const Planet& p : _planets) {
        if (p.coords.galaxy != galaxy) continue;
        // The first planet of a system creates an empty object here. Its missing count reads as 0,
        // so it becomes 1; "own" appears only when the account has a planet there.
        QJsonObject& s = systems[p.coords.system];
        s["system"] = p.coords.system;
        s["planets"] = s["planets"].toInt() + 1;
        if (p.owner == account) s["own"] = true;
    }
    QJsonArray list;
    for (const QJsonObject& s : systems)
        list.append(s);
    return Reply::ok(QJsonObject{{"galaxy", galaxy}, {"systems", list}});
}

Reply World::galaxy_scan(int account, int galaxy) {
    if (galaxy < 1 || galaxy > _catalogue.galaxies()) return Reply::error(400, "Keine solche Galaxie");
    const int espionage = research_level(account, "espionage_tech");
    // An empty list means no fog: the whole galaxy is known.
    return Reply::ok(QJsonObject{{"revealed", QJsonArray{}},
                                 {"radius", 9 + espionage},
                                 {"total", _catalogue.systems()},
                                 {"espionage", espionage}});
}

// Messages

void World::add_message(int account, const QString& kind, const QString& subject, const QString& body) {
    // New messages go to the end, and messages() relies on that order to show the newest first.
    // The last value marks the message as unread.
    _messages.append({_next_id++, account, kind, subject, body, now(), false});
    // The push carries only kind and subject; the text has to be fetched with messages(). The
    // callback may be unset.
    if (push) push(account, "message", QJsonObject{{"kind", kind}, {"subject", subject}});
}

Reply World::messages(int account, int limit) {
    QJsonArray list;
    // Walks from the newest to the oldest. The limit counts only messages of this account, and a
    // negative one gives an empty list.
    for (auto m = _messages.rbegin(); m != _messages.rend() && list.size() < std::max(limit, 0); ++m)
        if (m->account == account)
            list.append(QJsonObject{{"id", m->id},
                                    {"kind", m->kind},
                                    {"subject", m->subject},
                                    {"body", m->body},
                                    {"created_at", iso(m->at_ms)},
                                    {"read", m->read}});
    return Reply::ok(list);
}

Reply World::message_read(int account, int message_id) {
    // The account is compared as well as the id, so a message of someone else is answered like one
    // that does not exist. Marking a read message again succeeds.
    for (Message& m : _messages)
        if (m.id == message_id && m.account == account) {
            m.read = true;
            return Reply::ok(QJsonObject{});
        }
    return Reply::error(404, "Nachricht nicht gefunden");
}

Reply World::message_delete(int account, int message_id) {
    // removeIf() returns how many entries went, which tells a deleted message from an unknown or
    // foreign one.
    const qsizetype removed =
        _messages.removeIf([&](const Message& m) { return m.id == message_id && m.account == account; });
    return removed ? Reply::ok(QJsonObject{}) : Reply::error(404, "Nachricht nicht gefunden");
}

Reply World::messages_read_all(int account) {
    for (Message& m : _messages)
        if (m.account == account) m.read = true;
    return Reply::ok(QJsonObject{});
}

Reply World::messages_clear(int account) {
    // Succeeds with an empty mailbox too, and removes unread messages along with the read ones.
    _messages.removeIf([account](const Message& m) { return m.account == account; });
    return Reply::ok(QJsonObject{});
}
