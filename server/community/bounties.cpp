// Bounties: a prize in resources put on another player's head, paid from the placer's home planet
// at once. Several players can add to the bounty on one target; the list shows each target once
// with the summed prize, how many put money in and since when.
#include "route_binder.h"
#include "routes.h"
#include "world.h"

#include <QSet>
#include <algorithm>

namespace {
// Applies to the three amounts summed, so 10000 metal alone is enough.
constexpr double MINIMUM_TOTAL = 10000;
}

Reply World::bounties(int account) {
    // Running sums for one target while the separate bounties are merged; it lives only for one
    // call.
    struct Entry {
        int target = 0;
        double metal = 0, crystal = 0, deuterium = 0;
        QSet<int> placers;
        qint64 oldest_ms = 0;
    };
    QList<Entry> entries; // by the first bounty placed on each target
    for (const Bounty& b : _state.bounties) {
        // A linear search over the list, not a hash, keeps the targets in the order in which their
        // first bounty appears.
        auto e = std::find_if(entries.begin(), entries.end(),
                              [&](const Entry& x) { return x.target == b.target; });
        if (e == entries.end()) {
            // Sums start at zero because the bounty is added below, as for a known target. The
            // time starts as this bounty's own, so the minimum below never meets a zero.
            entries.append({b.target, 0, 0, 0, {}, b.placed_ms});
            // The append may move the list's storage, so the iterator is taken anew.
            e = entries.end() - 1;
        }
        e->metal += b.metal;
        e->crystal += b.crystal;
        e->deuterium += b.deuterium;
        // A set, so a player who adds twice to one target raises the prize twice but counts once.
        e->placers.insert(b.placer);
        e->oldest_ms = std::min(e->oldest_ms, b.placed_ms);
    }
    QJsonArray list;
    for (const Entry& e : entries)
        list.append(QJsonObject{
            {"target", _state.accounts.value(e.target).username},
            {"on_me", e.target == account},
            {"placed_by_me", e.placers.contains(account)},
            {"reward", QJsonObject{{"metal", e.metal}, {"crystal", e.crystal}, {"deuterium", e.deuterium}}},
            {"count", int(e.placers.size())},
            {"oldest_at", iso(e.oldest_ms)}});
    return Reply::ok(QJsonObject{{"bounties", list}});
}

Reply World::bounty_place(int account, const QString& target, int metal, int crystal, int deuterium) {
    const QString name = target.trimmed();
    if (name.isEmpty()) return Reply::error(400, "Gib den Namen des Ziels an");
    int target_id = 0;
    // Names match without regard to case; 0 stays as the mark for no match.
    for (const Account& a : _state.accounts)
        if (a.username.compare(name, Qt::CaseInsensitive) == 0) target_id = a.id;
    if (target_id == 0) return Reply::error(404, "Spieler nicht gefunden");
    if (target_id == account) return Reply::error(400, "Auf dich selbst kannst du kein Kopfgeld aussetzen");
    // Must stand apart from the sum check: 20000 metal with -5000 crystal would still sum to 15000
    // and pass.
    if (metal < 0 || crystal < 0 || deuterium < 0) return Reply::error(400, "Ungültige Menge");
    // The cast on the first amount makes the whole sum a double, so three large ints cannot
    // overflow.
    if (double(metal) + crystal + deuterium < MINIMUM_TOTAL)
        return Reply::error(400, "Mindestens 10.000 Rohstoffe gesamt");
    Planet* home = own_planet(account, 0);
    const QJsonObject prize{{"metal", metal}, {"crystal", crystal}, {"deuterium", deuterium}};
    // Payment is the last check, and the bounty is appended only after it succeeds.
    if (!home || !pay(*home, prize)) return Reply::error(400, "Nicht genug Rohstoffe auf dem Heimatplaneten");
    _state.bounties.append(
        {_state.next_id++, target_id, account, double(metal), double(crystal), double(deuterium), now()});
    return Reply::ok(QJsonObject{{"ok", true}});
}

void bind_bounty_routes(RouteBinder& b) {
    b.bind({"GET", "/api/bounties", Session::required, {}, [](World& w, const Call& c) {
                return w.bounties(c.account);
            }});
    // A left-out amount counts as 0, so a prize in one resource needs just that field.
    b.bind({"POST",
            "/api/bounties",
            Session::required,
            {body_text("target"), body_int("metal", 0), body_int("crystal", 0), body_int("deuterium", 0)},
            [](World& w, const Call& c) {
                return w.bounty_place(c.account, c.text("target"), c.integer("metal"), c.integer("crystal"),
                                      c.integer("deuterium"));
            }});
}
