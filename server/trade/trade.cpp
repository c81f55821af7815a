// The exchange: the trade office's limits, swaps with the federation (paid at once, delivered
// from its nearest outpost), player offers (public in the anchor band, or direct to an alliance
// member; the goods leave the seller's stock when posted), accepts in full or in part with a
// delivery flight each way, withdrawals, the price board, trade routes and the history. All of it
// is one record in the world state:
//   "offers"     open offers: id, seller, planet, kinds and amounts, recipient, reserved, created_ms
//   "shipments"  deliveries under way: account, planet, kind, amount, arrive_ms (federation orders
//                also carry give, paid and outpost); an accept's "offer" id is settled on arrival
//   "routes"     id, account, from, to, load, interval_hours, active, next_ms, delivered, missed
//   "deals"      executed deals, newest first
#include "galaxy/residents.h"
#include "route_binder.h"
#include "routes.h"
#include "trade_rules.h"
#include "world.h"

#include <QJsonArray>
#include <cmath>

using namespace GameRules;
namespace tr = trade_rules;

namespace {
// Also the upper limit for trade_history(), and the most deals the price board has to work with.
constexpr int DEALS_KEPT = 200;
constexpr int TRADE_SHIP_SPEED = 10000;
// Limits how many overdue runs one route makes in a single advance_trade() call. Runs beyond that
// stay due and are made on later calls.
constexpr int ROUTE_RUNS_PER_STEP = 100;

// Returns a pointer into the planet itself, so that callers can check and change the stock through
// the same expression. An unknown kind gives null: callers must have checked the kind or must test
// the pointer.
double* stock_of(World::Planet& p, const QString& kind) {
    if (kind == "metal") return &p.metal;
    if (kind == "crystal") return &p.crystal;
    if (kind == "deuterium") return &p.deuterium;
    return nullptr;
}

// Everything that is not metal or crystal is named as deuterium, so the kind has to be checked
// beforehand.
QString resource_name(const QString& kind) {
    if (kind == "metal") return "Metall";
    if (kind == "crystal") return "Kristall";
    return "Deuterium";
}

QJsonObject coords_object(const Coords& c) {
    return {{"galaxy", c.galaxy}, {"system", c.system}, {"position", c.position}};
}
} // namespace

// The best office on any own planet counts; levels are not added up. 0 means no office, which
// closes offers and routes to the account but not trades with the federation or accepting offers.
int World::trade_office(int account) const {
    int best = 0;
    for (const Planet& p : _state.planets)
        if (p.owner == account) best = std::max(best, p.buildings.value("trade_office"));
    return best;
}

// Hands out the current number and moves the shared counter on, so an offer and a route never get
// the same id. An id of 0 must not occur for an offer, since shipments use 0 for "no offer to
// settle".
int World::next_trade_id() {
    return _state.next_id++;
}

// Searches outwards from the given system, one step further on both sides each time: from system 5
// it looks at 5, 4, 6, 3, 7 and so on. At equal distance the lower system wins. The search stays
// in the same galaxy and covers all of it; if no federation resident turns up, system 1, position
// 1 stands in, so callers always get coordinates.
GameRules::Coords World::federation_outpost(const Coords& near) const {
    for (int step = 0; step <= _catalogue.systems(); ++step)
        for (const int system : {near.system - step, near.system + step}) {
            // Near the edge of the galaxy one side runs out first. Those numbers are skipped while
            // the other side is searched further.
            if (system < 1 || system > _catalogue.systems()) continue;
            for (const residents::Resident& r :
                 residents::in_system(near.galaxy, system, _catalogue.positions()))
                if (r.kind == residents::Resident::federation) return {near.galaxy, system, r.position};
        }
    return {near.galaxy, 1, 1};
}

// Collects everything the trade screen shows: limits, offers the account may see, prices and its
// own federation orders. Reserved offers stay in the list with their flag until the goods arrive,
// and the account's own ones still count in my_offers.
Reply World::trade_board(int account) {
    const QJsonObject& t = _state.trade;
    const int office = trade_office(account);
    int mine = 0;
    QJsonArray offers;
    const QString me = _state.accounts.value(account).username;
    for (const QJsonValue& v : t["offers"].toArray()) {
        const QJsonObject o = v.toObject();
        const bool own = o["account"].toInt() == account;
        if (own) ++mine;
        const QString recipient = o["recipient"].toString();
        // An offer addressed to somebody else is left out, while the seller still sees it.
        if (!own && !recipient.isEmpty() && recipient != me) continue;
        // Read once for the ratio, which is the price per offered unit: 500 wanted for 1000
        // offered gives 0.5. An amount of 0 yields a ratio of 0 and no division.
        const double offered = o["offer_amount"].toDouble();
        offers.append(QJsonObject{{"id", o["id"]},
                                  {"mine", own},
                                  {"offer_kind", o["offer_kind"]},
                                  {"offer_amount", offered},
                                  {"want_kind", o["want_kind"]},
                                  {"want_amount", o["want_amount"]},
                                  {"ratio", offered > 0 ? o["want_amount"].toDouble() / offered : 0},
                                  {"recipient", recipient},
                                  {"reserved", o["reserved"].toBool()},
                                  {"seller", _state.accounts.value(o["account"].toInt()).username},
                                  {"created_at", iso(qint64(o["created_ms"].toDouble()))}});
    }
    QJsonArray orders;
    for (const QJsonValue& v : t["shipments"].toArray()) {
        const QJsonObject s = v.toObject();
        // Only federation orders carry "give", so this key separates them from the deliveries of
        // player trades in the same list.
        if (s["account"].toInt() != account || !s.contains("give")) continue;
        orders.append(QJsonObject{{"give", s["give"]},
                                  {"amount", s["paid"]},
                                  {"get", s["kind"]},
                                  {"gained", s["amount"]},
                                  {"deliver_at", iso(qint64(s["arrive_ms"].toDouble()))}});
    }
    QJsonObject values;
    for (const QString& k : tr::KINDS)
        values[k] = tr::anchor(k);
    return Reply::ok(QJsonObject{{"office_level", office},
                                 {"max_offers", tr::max_offers(office)},
                                 {"my_offers", mine},
                                 {"prices", tr::price_board(t["deals"].toArray(), now())},
                                 {"offers", offers},
                                 {"min_volume", tr::MIN_VOLUME},
                                 {"window_days", tr::WINDOW_DAYS},
                                 {"federation", QJsonObject{{"name", "Galaktische Föderation"},
                                                            {"markup", tr::FEDERATION_MARKUP},
                                                            {"min_amount", tr::FEDERATION_MIN},
                                                            {"wanted", 0},
                                                            {"values", values},
                                                            {"orders", orders}}}});
}

// Takes the payment at once and queues the goods as a shipment, which advance_trade() credits when
// its time has come. No trade office is needed. All checks come before the stock is touched, so a
// refused trade costs nothing.
Reply World::federation_trade(int account, int planet_id, const QString& give, const QString& get,
                              int amount) {
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    // These checks also guarantee that stock_of() returns a real pointer below, which is then used
    // without a null test.
    if (!tr::is_kind(give) || !tr::is_kind(get) || give == get) return Reply::error(400, "Ungültiger Tausch");
    if (amount < tr::FEDERATION_MIN) return Reply::error(400, "Die Föderation tauscht ab 100 Einheiten");
    // Brings the stock up to the present before it is compared, so that production since the last
    // update counts towards the payment.
    accrue(*p);
    double* stock = stock_of(*p, give);
    if (*stock < amount) return Reply::error(400, "Nicht genug " + give);
    *stock -= amount;
    const double gained = tr::federation_yield(amount, give, get);
    const Coords outpost = federation_outpost(p->coords);
    // The arrival time is fixed now, from the distance to the outpost. Later changes to flight
    // times do not move an order already placed.
    const qint64 arrive = now() + real_ms(tr::federation_seconds(distance(outpost, p->coords)));
    QJsonArray shipments = _state.trade["shipments"].toArray();
    // "give" and "paid" are kept for the order list in trade_board(). The delivery itself needs
    // only the account, planet, kind, amount and time.
    shipments.append(QJsonObject{{"account", account},
                                 {"planet", p->id},
                                 {"kind", get},
                                 {"amount", gained},
                                 {"give", give},
                                 {"paid", amount},
                                 {"arrive_ms", double(arrive)}});
    _state.trade["shipments"] = shipments;
    return Reply::ok(QJsonObject{{"ok", true},
                                 {"give", give},
                                 {"amount", amount},
                                 {"get", get},
                                 {"gained", gained},
                                 {"outpost", coords_object(outpost)},
                                 {"deliver_at", iso(arrive)}});
}

// Posts an offer and takes the goods out of stock in the same call, so they cannot be spent twice.
// They leave the offer again by an accept or return to the planet through trade_cancel(). Every
// refusal comes before the stock changes.
Reply World::trade_offer(int account, int planet_id, const QString& offer_kind, int offer_amount,
                         const QString& want_kind, int want_amount, const QString& recipient) {
    Planet* p = own_planet(account, planet_id);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    const int office = trade_office(account);
    if (office <= 0) return Reply::error(400, "Ohne Handelskontor keine eigenen Angebote");
    QJsonArray offers = _state.trade["offers"].toArray();
    int mine = 0;
    // Adds 1 for each own offer, as the comparison converts to 0 or 1. Reserved offers count as
    // well and hold their place until the delivery has landed.
    for (const QJsonValue& o : offers)
        mine += o["account"].toInt() == account;
    if (mine >= tr::max_offers(office)) return Reply::error(400, "Angebotslimit erreicht");
    if (!tr::is_kind(offer_kind) || !tr::is_kind(want_kind) || offer_kind == want_kind)
        return Reply::error(400, "Ungültiges Angebot");
    if (offer_amount < 100 || want_amount < 100)
        return Reply::error(400, "Mindestens 100 Einheiten je Seite");
    // An empty recipient makes the offer public, and only then is the price band checked. A direct
    // offer may have any ratio, because membership in the same alliance is tested in its place.
    if (recipient.isEmpty()) {
        if (!tr::in_band(tr::band_quotient(offer_kind, offer_amount, want_kind, want_amount)))
            return Reply::error(400, "Öffentliche Angebote brauchen 70–130 % des Ankerwerts");
    } else if (!same_alliance(account, recipient)) {
        return Reply::error(400, "Direktangebote gehen nur an Mitglieder deiner Allianz");
    }
    accrue(*p);
    double* stock = stock_of(*p, offer_kind);
    if (*stock < offer_amount) return Reply::error(400, "Nicht genug Rohstoffe im Lager");
    *stock -= offer_amount;
    const int id = next_trade_id();
    // The offer remembers the planet it came from: a withdrawal pays back there, the payment
    // arrives there, and the flight time is measured from there.
    offers.append(QJsonObject{{"id", id},
                              {"account", account},
                              {"planet", p->id},
                              {"offer_kind", offer_kind},
                              {"offer_amount", offer_amount},
                              {"want_kind", want_kind},
                              {"want_amount", want_amount},
                              {"recipient", recipient},
                              {"reserved", false},
                              {"created_ms", double(now())}});
    _state.trade["offers"] = offers;
    return Reply::ok(QJsonObject{{"ok", true}, {"id", id}});
}

// Looks the other member up by username, as offers store a name and no account id. The account
// itself does not count, so a direct offer to oneself is refused.
bool World::same_alliance(int account, const QString& username) const {
    for (const Alliance& a : _state.alliances) {
        if (!a.members.contains(account)) continue;
        for (const int m : a.members)
            if (m != account && _state.accounts.value(m).username == username) return true;
    }
    return false;
}

// Settles the stocks in stages: the buyer pays now, the offered goods arrive after one flight and
// the payment reaches the seller after two. A full accept reserves the offer until the goods land,
// while a partial one shrinks it and leaves it open to others.
Reply World::trade_accept(int account, int offer_id, int planet_id, int pay_amount) {
    Planet* buyer = own_planet(account, planet_id);
    if (!buyer) return Reply::error(404, "Planet nicht gefunden");
    QJsonArray offers = _state.trade["offers"].toArray();
    qsizetype at = -1;
    for (qsizetype i = 0; i < offers.size(); ++i)
        if (offers[i].toObject()["id"].toInt() == offer_id) at = i;
    // Nothing was found if the index is still -1. It is kept as an index, not a copy, because the
    // changed offer is written back to the same place below.
    if (at < 0) return Reply::error(404, "Angebot nicht gefunden");
    QJsonObject o = offers[at].toObject();
    const QString me = _state.accounts.value(account).username;
    if (o["account"].toInt() == account) return Reply::error(400, "Das ist dein eigenes Angebot");
    // Answers exactly as for an id that does not exist, so a direct offer is not revealed to
    // others.
    if (!o["recipient"].toString().isEmpty() && o["recipient"].toString() != me)
        return Reply::error(404, "Angebot nicht gefunden");
    if (o["reserved"].toBool()) return Reply::error(409, "Das Angebot ist schon vergeben");
    const double want = o["want_amount"].toDouble(), offered = o["offer_amount"].toDouble();
    // A pay_amount of 0, the route's default, means the whole offer, and so does anything from the
    // wanted amount upwards. An overpayment is thus cut down to the asking price.
    const bool whole = pay_amount <= 0 || pay_amount >= want;
    const double pay = whole ? want : pay_amount;
    const double get = whole ? offered : tr::partial_get(offered, want, pay);
    // Refuses a part so small that the buyer would pay and receive less than one unit.
    if (get < 1) return Reply::error(400, "Die Teilmenge ist zu klein");
    accrue(*buyer);
    double* stock = stock_of(*buyer, o["want_kind"].toString());
    // The kind comes from the stored offer and not from a checked argument, hence the null test
    // before the pointer is read.
    if (!stock || *stock < pay) return Reply::error(400, "Nicht genug Rohstoffe im Lager");
    *stock -= pay;
    const Planet seller_planet = _state.planets.value(o["planet"].toInt());
    const double seconds = flight_seconds(distance(seller_planet.coords, buyer->coords), TRADE_SHIP_SPEED,
                                          100, _catalogue.fleet_speed());
    // The ships fly to the buyer first and carry the payment home, so the seller waits for two
    // flights: with 600 seconds each way, goods arrive after 600 and payment after 1200, before
    // real_ms() converts them.
    const qint64 arrive = now() + real_ms(seconds), back = now() + real_ms(2 * seconds);
    QJsonArray shipments = _state.trade["shipments"].toArray();
    // The seller's goods fly to the buyer; the payment goes back with the same ships.
    shipments.append(QJsonObject{{"account", account},
                                 {"planet", buyer->id},
                                 {"kind", o["offer_kind"]},
                                 {"amount", get},
                                 {"arrive_ms", double(arrive)},
                                 {"offer", whole ? offer_id : 0}});
    // This shipment has no "offer" key. The offer is closed by the delivery to the buyer, and the
    // later return flight has nothing left to settle.
    shipments.append(QJsonObject{{"account", o["account"]},
                                 {"planet", o["planet"]},
                                 {"kind", o["want_kind"]},
                                 {"amount", pay},
                                 {"arrive_ms", double(back)}});
    _state.trade["shipments"] = shipments;
    // For a whole accept the amounts stay as they are, so the board still shows them while the
    // ships fly. For a part, both sides shrink: if 200 of 500 crystal buys 400 of 1000 metal, then
    // 600 metal for 300 crystal remain.
    if (whole) {
        o["reserved"] = true;
    } else {
        o["offer_amount"] = offered - get;
        o["want_amount"] = want - pay;
    }
    // The arrays and objects are copies. Without these writes the offer would stay open after it
    // has been paid for.
    offers[at] = o;
    _state.trade["offers"] = offers;
    QJsonArray deals = _state.trade["deals"].toArray();
    // Records the amounts that really changed hands, not those of the offer, so that partial deals
    // enter the price board at their true size.
    deals.prepend(QJsonObject{{"seller", o["account"]},
                              {"buyer", account},
                              {"offer_kind", o["offer_kind"]},
                              {"offer_amount", get},
                              {"want_kind", o["want_kind"]},
                              {"want_amount", pay},
                              {"executed_ms", double(now())}});
    // New deals go in at the front, so cutting from the back drops the oldest.
    while (deals.size() > DEALS_KEPT)
        deals.removeLast();
    _state.trade["deals"] = deals;
    return Reply::ok(QJsonObject{
        {"ok", true}, {"paid", pay}, {"gained", get}, {"arrive_at", iso(arrive)}, {"return_at", iso(back)}});
}

// Withdraws an open offer and returns what is left of it to the planet that supplied it. After
// partial accepts that is the reduced amount, since the rest has already been shipped.
Reply World::trade_cancel(int account, int offer_id) {
    QJsonArray offers = _state.trade["offers"].toArray();
    for (qsizetype i = 0; i < offers.size(); ++i) {
        const QJsonObject o = offers[i].toObject();
        // Another player's offer is passed over like an unknown id, and both end in the 404 below.
        if (o["id"].toInt() != offer_id || o["account"].toInt() != account) continue;
        // A reserved offer is already sold and its goods are on the way; paying them back here
        // would create them a second time.
        if (o["reserved"].toBool()) return Reply::error(409, "Das Angebot ist vergeben, der Transport läuft");
        auto p = _state.planets.find(o["planet"].toInt());
        // The planet may be gone by now. The offer is removed in either case, and nothing is
        // credited without a planet.
        if (p != _state.planets.end()) {
            accrue(*p);
            *stock_of(*p, o["offer_kind"].toString()) += o["offer_amount"].toDouble();
        }
        // Removing inside the loop is fine only because the function returns right after and the
        // index is not used again.
        offers.removeAt(i);
        _state.trade["offers"] = offers;
        return Reply::ok(QJsonObject{{"ok", true}});
    }
    return Reply::error(404, "Angebot nicht gefunden");
}

// Lists executed deals newest first, in the order they are stored. It shows deals between all
// players, and the account does not filter them.
Reply World::trade_history(int account, int limit) {
    QJsonArray trades;
    for (const QJsonValue& v : _state.trade["deals"].toArray()) {
        // Keeps the limit between 1 and DEALS_KEPT: a request for 0 or a negative number still
        // returns one deal, if there is one.
        if (trades.size() >= std::clamp(limit, 1, DEALS_KEPT)) break;
        const QJsonObject d = v.toObject();
        const double offered = d["offer_amount"].toDouble();
        trades.append(QJsonObject{{"seller", _state.accounts.value(d["seller"].toInt()).username},
                                  {"buyer", _state.accounts.value(d["buyer"].toInt()).username},
                                  {"executed_at", iso(qint64(d["executed_ms"].toDouble()))},
                                  {"offer_kind", d["offer_kind"]},
                                  {"offer_amount", offered},
                                  {"want_kind", d["want_kind"]},
                                  {"want_amount", d["want_amount"]},
                                  {"ratio", offered > 0 ? d["want_amount"].toDouble() / offered : 0}});
    }
    Q_UNUSED(account);
    return Reply::ok(QJsonObject{{"trades", trades}});
}

// Lists the account's own routes, paused ones included. The fee is worked out afresh from load and
// distance, with the same call that advance_trade() uses, so the figure shown is the one charged.
Reply World::trade_routes(int account) {
    const int office = trade_office(account);
    QJsonArray routes;
    for (const QJsonValue& v : _state.trade["routes"].toArray()) {
        const QJsonObject r = v.toObject();
        if (r["account"].toInt() != account) continue;
        // value() returns a default planet if one no longer exists, so a route whose planet is
        // gone can still be listed and deleted.
        const Planet from = _state.planets.value(r["from"].toInt()),
                     to = _state.planets.value(r["to"].toInt());
        const QJsonObject load = r["load"].toObject();
        routes.append(QJsonObject{
            {"id", r["id"]},
            {"active", r["active"]},
            {"delivered", r["delivered"]},
            {"missed", r["missed"]},
            {"from_name", from.name},
            {"to_name", to.name},
            {"to_owner", to.owner != account ? _state.accounts.value(to.owner).username : QString()},
            {"amount", load},
            {"next_run_at", iso(qint64(r["next_ms"].toDouble()))},
            {"interval_hours", r["interval_hours"]},
            {"fee", tr::route_fee(load["metal"].toDouble(), load["crystal"].toDouble(),
                                  load["deuterium"].toDouble(), distance(from.coords, to.coords))}});
    }
    return Reply::ok(
        QJsonObject{{"office_level", office}, {"max_routes", tr::max_routes(office)}, {"routes", routes}});
}

// Sets up a regular transport between two own planets. Nothing is taken from stock here; each run
// pays for itself in advance_trade(), so a route may be created before its source can afford the
// load.
Reply World::trade_route_create(int account, int from_planet, int to_planet, int metal, int crystal,
                                int deuterium, int interval_hours) {
    const int office = trade_office(account);
    if (office <= 0) return Reply::error(400, "Ohne Handelskontor keine Routen");
    QJsonArray routes = _state.trade["routes"].toArray();
    int mine = 0;
    for (const QJsonValue& r : routes)
        mine += r["account"].toInt() == account;
    if (mine >= tr::max_routes(office)) return Reply::error(400, "Routenlimit erreicht");
    if (!own_planet(account, from_planet) || !own_planet(account, to_planet))
        return Reply::error(404, "Planet nicht gefunden");
    if (from_planet == to_planet) return Reply::error(400, "Quelle und Ziel müssen verschieden sein");
    // Single amounts may be 0, but not all of them, and none may be negative, as that would move
    // goods the wrong way.
    if (metal < 0 || crystal < 0 || deuterium < 0 || metal + crystal + deuterium <= 0)
        return Reply::error(400, "Eine Route braucht eine Ladung");
    if (interval_hours < 1 || interval_hours > 48)
        return Reply::error(400, "Der Takt liegt zwischen 1 und 48 Stunden");
    const int id = next_trade_id();
    // The first run is due one full interval after creation, not at once. Both counters start at 0
    // and are raised by advance_trade().
    routes.append(
        QJsonObject{{"id", id},
                    {"account", account},
                    {"from", from_planet},
                    {"to", to_planet},
                    {"load", QJsonObject{{"metal", metal}, {"crystal", crystal}, {"deuterium", deuterium}}},
                    {"interval_hours", interval_hours},
                    {"active", true},
                    {"next_ms", double(now() + real_ms(interval_hours * 3600.0))},
                    {"delivered", 0},
                    {"missed", 0}});
    _state.trade["routes"] = routes;
    return Reply::ok(QJsonObject{{"ok", true}, {"id", id}});
}

// Serves both the toggle and the delete route: an empty `active` removes the route, true or false
// switches it on or off. A route of another account is treated as not found.
Reply World::trade_route_change(int account, int route_id, std::optional<bool> active) {
    QJsonArray routes = _state.trade["routes"].toArray();
    for (qsizetype i = 0; i < routes.size(); ++i) {
        QJsonObject r = routes[i].toObject();
        if (r["id"].toInt() != route_id || r["account"].toInt() != account) continue;
        if (!active) {
            routes.removeAt(i);
        } else {
            // Restarts the clock only on a change from off to on. Otherwise a 6-hour route paused
            // for three days would have 12 runs due at once. Switching on a route that already
            // runs leaves its schedule alone.
            if (*active && !r["active"].toBool())
                r["next_ms"] = double(now() + real_ms(r["interval_hours"].toInt() * 3600.0));
            r["active"] = *active;
            routes[i] = r;
        }
        _state.trade["routes"] = routes;
        return Reply::ok(QJsonObject{{"ok", true}});
    }
    return Reply::error(404, "Route nicht gefunden");
}

// Brings trade up to the present: it credits shipments that have arrived, closes their offers and
// makes the route runs that are due. It works on copies of the three lists and returns true if
// anything changed, so it can be called again at any time without delivering twice.
bool World::advance_trade() {
    const qint64 t = now();
    bool changed = false;
    QJsonArray shipments = _state.trade["shipments"].toArray();
    QJsonArray offers = _state.trade["offers"].toArray();
    // The index moves on only past shipments still under way. After a removal the next one has
    // slid into the same place and must be looked at there.
    for (qsizetype i = 0; i < shipments.size();) {
        const QJsonObject s = shipments[i].toObject();
        if (qint64(s["arrive_ms"].toDouble()) > t) {
            ++i;
            continue;
        }
        auto p = _state.planets.find(s["planet"].toInt());
        // If the target planet no longer exists, the goods are not credited and no message is
        // sent, but the shipment is still removed. It would otherwise come up as due on every
        // call.
        if (p != _state.planets.end()) {
            accrue(*p);
            if (double* stock = stock_of(*p, s["kind"].toString())) *stock += s["amount"].toDouble();
            const QString goods =
                QString("%1 %2").arg(s["amount"].toDouble()).arg(resource_name(s["kind"].toString()));
            // The "give" key marks a federation order and selects the subject of the message.
            add_message(s["account"].toInt(), "transport",
                        s.contains("give") ? "Lieferung der Föderation" : "Handelslieferung",
                        goods + " sind auf " + p->name + " eingetroffen.");
        }
        // Deliveries without an "offer" key and those of partial accepts both read as 0 here and
        // leave the offers alone. Only the delivery of a whole accept removes its reserved offer.
        if (const int offer = s["offer"].toInt())
            for (qsizetype o = 0; o < offers.size(); ++o)
                if (offers[o].toObject()["id"].toInt() == offer) offers.removeAt(o--);
        shipments.removeAt(i);
        changed = true;
    }
    QJsonArray routes = _state.trade["routes"].toArray();
    for (qsizetype i = 0; i < routes.size(); ++i) {
        QJsonObject r = routes[i].toObject();
        if (!r["active"].toBool()) continue;
        // At least 1 ms, so that next_ms moves forward on each run even if the conversion to real
        // time gives 0.
        const qint64 interval = std::max<qint64>(1, real_ms(r["interval_hours"].toInt() * 3600.0));
        // Makes up for every run missed since the last call, up to the limit. With next_ms at
        // 1000, an interval of 500 and t at 2100, the runs of 1000, 1500 and 2000 are made and the
        // next is due at 2500.
        for (int run = 0; run < ROUTE_RUNS_PER_STEP && qint64(r["next_ms"].toDouble()) <= t; ++run) {
            auto from = _state.planets.find(r["from"].toInt()), to = _state.planets.find(r["to"].toInt());
            const QJsonObject load = r["load"].toObject();
            bool delivered = false;
            // Both planets are looked up again for each run. If either is gone, the run counts as
            // missed and the route stays in the list.
            if (from != _state.planets.end() && to != _state.planets.end()) {
                const double fee =
                    tr::route_fee(load["metal"].toDouble(), load["crystal"].toDouble(),
                                  load["deuterium"].toDouble(), distance(from->coords, to->coords));
                QJsonObject cost = load;
                // The fee is paid in deuterium on top of the load: 500 deuterium with a fee of 20
                // costs the source 520, while the target receives 500.
                cost["deuterium"] = load["deuterium"].toDouble() + fee;
                // The target is credited only if the source could pay the load and the fee. Goods
                // move within this step, with no shipment and no flight time.
                if (pay(*from, cost)) {
                    refund(*to, load);
                    delivered = true;
                }
            }
            r[delivered ? "delivered" : "missed"] = r[delivered ? "delivered" : "missed"].toInt() + 1;
            // Counts on from the planned time and not from `t`, so a late call does not shift the
            // rhythm. It also moves on after a missed run, which is not tried again.
            r["next_ms"] = r["next_ms"].toDouble() + double(interval);
            changed = true;
        }
        routes[i] = r;
    }
    // Writes the copies back in one go. The stocks were changed directly in the state, so these
    // lists must follow, or the same deliveries would be credited again.
    if (changed) {
        _state.trade["shipments"] = shipments;
        _state.trade["offers"] = offers;
        _state.trade["routes"] = routes;
    }
    return changed;
}

// Connects the trade calls to their HTTP routes. The account is taken from the session's call in
// each of them, and bodies name only planets, offers, routes and amounts.
void bind_trade_routes(RouteBinder& b) {
    b.bind({"GET", "/api/trade", Session::required, {}, [](World& w, const Call& c) {
                return w.trade_board(c.account);
            }});
    b.bind({"POST",
            "/api/trade/federation",
            Session::required,
            {body_int("planet_id", 0), body_text("give"), body_text("get"), body_int("amount")},
            [](World& w, const Call& c) {
                return w.federation_trade(c.account, c.integer("planet_id"), c.text("give"), c.text("get"),
                                          c.integer("amount"));
            }});
    b.bind({"POST",
            "/api/trade/offer",
            Session::required,
            {body_int("planet_id", 0), body_text("offer_kind"), body_int("offer_amount"),
             body_text("want_kind"), body_int("want_amount"), body_text("recipient", QString())},
            [](World& w, const Call& c) {
                return w.trade_offer(c.account, c.integer("planet_id"), c.text("offer_kind"),
                                     c.integer("offer_amount"), c.text("want_kind"), c.integer("want_amount"),
                                     c.text("recipient"));
            }});
    // Leaving out pay_amount gives 0, which trade_accept() reads as a wish for the whole offer.
    b.bind({"POST",
            "/api/trade/accept",
            Session::required,
            {body_int("offer_id"), body_int("planet_id", 0), body_int("pay_amount", 0)},
            [](World& w, const Call& c) {
                return w.trade_accept(c.account, c.integer("offer_id"), c.integer("planet_id"),
                                      c.integer("pay_amount"));
            }});
    b.bind(
        {"POST", "/api/trade/cancel", Session::required, {body_int("offer_id")}, [](World& w, const Call& c) {
             return w.trade_cancel(c.account, c.integer("offer_id"));
         }});
    // The limit is 50 by default; trade_history() itself enforces the range, so any number may be
    // passed on.
    b.bind({"GET",
            "/api/trade/history",
            Session::required,
            {query_int("limit", 50)},
            [](World& w, const Call& c) { return w.trade_history(c.account, c.integer("limit")); }});
    b.bind({"GET", "/api/trade/routes", Session::required, {}, [](World& w, const Call& c) {
                return w.trade_routes(c.account);
            }});
    // Amounts left out become 0, so a client need only send the resources it wants to move. The
    // interval falls back to 6 hours.
    b.bind({"POST",
            "/api/trade/routes/create",
            Session::required,
            {body_int("from_planet"), body_int("to_planet"), body_int("metal", 0), body_int("crystal", 0),
             body_int("deuterium", 0), body_int("interval_hours", 6)},
            [](World& w, const Call& c) {
                return w.trade_route_create(c.account, c.integer("from_planet"), c.integer("to_planet"),
                                            c.integer("metal"), c.integer("crystal"), c.integer("deuterium"),
                                            c.integer("interval_hours"));
            }});
    b.bind({"POST",
            "/api/trade/routes/toggle",
            Session::required,
            {body_int("route_id"), body_flag("active")},
            [](World& w, const Call& c) {
                return w.trade_route_change(c.account, c.integer("route_id"), c.flag("active"));
            }});
    // Passes an empty optional, which trade_route_change() takes as the order to remove the route.
    b.bind(
        {"POST",
         "/api/trade/routes/delete",
         Session::required,
         {body_int("route_id")},
         [](World& w, const Call& c) { return w.trade_route_change(c.account, c.integer("route_id"), {}); }});
}

// Sets the office on all of the account's planets. trade_office() takes the highest level, so
// changing just one planet could not lower it. Negative levels are stored as 0.
Reply World::dev_trade_office(int account, int level) {
    for (Planet& p : _state.planets)
        if (p.owner == account) p.buildings["trade_office"] = std::max(level, 0);
    return Reply::ok(QJsonObject{{"ok", true}, {"level", level}});
}

// Kept apart from bind_trade_routes(), so the development route is available only where this
// function is called as well.
void bind_trade_dev_routes(RouteBinder& b) {
    b.bind({"POST",
            "/api/dev/trade_office",
            Session::required,
            {body_int("level")},
            [](World& w, const Call& c) { return w.dev_trade_office(c.account, c.integer("level")); }});
}
