// Rankings: every account's value in each player category, best first, the caller's standing, and
// the alliances by the summed scores of their members.
#include "route_binder.h"
#include "routes.h"
#include "world.h"

#include <algorithm>
#include <cmath>

namespace {
// The accepted values of "by". Both ranking requests refuse other names with 400 before any value
// is computed, because ranking_value would quietly give 0 for a name it has no branch for. A new
// category needs an entry here and a branch there.
const QStringList CATEGORIES = {"points",  "buildings", "research", "fleet",
                                "defense", "distance",  "nests",    "achievements"};

// Negative counts add nothing instead of lowering the total: 3, -2 and 4 give 7.
int sum(const QHash<QString, int>& counts) {
    int total = 0;
    for (const int n : counts)
        total += std::max(n, 0);
    return total;
}
} // namespace

// Points are rounded down, so 1234.9 ranks as 1234, level with 1234.0. Points and research come
// from the account itself, and the three tallied categories from _state.tallies, where an account
// without an entry reads as 0.
double World::ranking_value(const Account& a, const QString& by) const {
    if (by == "points") return std::floor(a.points);
    if (by == "research") return sum(a.research);
    if (by == "distance" || by == "nests" || by == "achievements")
        return _state.tallies.value(a.id).value(by);
    // Buildings, fleet and defense are summed over the planets the account owns. This walks all
    // planets for one account, so a whole ranking costs accounts times planets.
    double total = 0;
    for (const Planet& p : _state.planets) {
        if (p.owner != a.id) continue;
        if (by == "buildings") total += sum(p.buildings);
        if (by == "fleet") total += sum(p.ships);
        if (by == "defense") total += sum(p.defenses);
    }
    return total;
}

namespace {
struct Standing {
    int account;
    double value;
};
} // namespace

// Computes each value once before sorting, so the comparison never goes back to the planets. Equal
// values keep the order of the map, which is ascending account id, and still get ranks of their
// own: 50, 50, 30 become ranks 1, 2, 3 with the lower id first.
static QList<Standing> ordered(const QMap<int, WorldState::Account>& accounts,
                               const std::function<double(const WorldState::Account&)>& value) {
    QList<Standing> list;
    for (const WorldState::Account& a : accounts)
        list.append({a.id, value(a)});
    std::stable_sort(list.begin(), list.end(),
                     [](const Standing& x, const Standing& y) { return x.value > y.value; });
    return list;
}

Reply World::highscore(int account, const QString& by, int limit) {
    if (!CATEGORIES.contains(by)) return Reply::error(400, "Unbekannte Wertung");
    const QList<Standing> list =
        ordered(_state.accounts, [&](const Account& a) { return ranking_value(a, by); });
    // Turns the member lists round into account id to tag, so each row needs one lookup. Accounts
    // in no alliance get an empty tag.
    QHash<int, QString> tags;
    for (const Alliance& al : _state.alliances)
        for (const int m : al.members)
            tags[m] = al.tag;
    QJsonArray rows;
    // The limit is forced into 1 to 100: 0 or -5 yields one row, 500 yields at most 100, and a
    // shorter list simply ends earlier.
    for (qsizetype i = 0; i < list.size() && i < std::clamp(limit, 1, 100); ++i) {
        // operator[] would insert a missing account, but these ids were just taken from the same
        // map.
        const Account& a = _state.accounts[list[i].account];
        rows.append(QJsonObject{{"rank", int(i + 1)},
                                {"user_id", a.id},
                                {"username", a.username},
                                {"points", list[i].value},
                                {"tag", tags.value(a.id)},
                                {"is_self", a.id == account}});
    }
    return Reply::ok(rows);
}

// Finds the caller in the full ranking, however far down. With values 900, 400, 400, 0 the third
// account gets place 3 and next_points 400, which equals its own value because of the tie. The
// fourth gets place 0, meaning unranked, since its value is not above 0. The first has nobody
// above it and gets its own value as next_points.
Reply World::highscore_me(int account, const QString& by) {
    if (!CATEGORIES.contains(by)) return Reply::error(400, "Unbekannte Wertung");
    const QList<Standing> list =
        ordered(_state.accounts, [&](const Account& a) { return ranking_value(a, by); });
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].account != account) continue;
        const double own = list[i].value;
        return Reply::ok(QJsonObject{{"place", own > 0 ? int(i + 1) : 0},
                                     {"points", own},
                                     {"total", int(list.size())},
                                     {"next_points", i > 0 ? list[i - 1].value : own}});
    }
    return Reply::error(404, "Konto nicht gefunden");
}

Reply World::highscore_alliances(int account, int limit) {
    struct Row {
        // Points into _state.alliances, so that map must not change while the rows are in use.
        const Alliance* alliance;
        double points;
    };
    QList<Row> rows;
    for (const Alliance& al : _state.alliances) {
        double points = 0;
        // Each member is rounded down before adding, as in the points ranking: 10.7 and 5.6 give
        // 15, not 16. The contains check keeps operator[] from creating an empty account for a
        // member id that has none.
        for (const int m : al.members)
            if (_state.accounts.contains(m)) points += std::floor(_state.accounts[m].points);
        rows.append({&al, points});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& x, const Row& y) { return x.points > y.points; });
    QJsonArray list;
    for (qsizetype i = 0; i < rows.size() && i < std::clamp(limit, 1, 100); ++i) {
        const Alliance& al = *rows[i].alliance;
        // An alliance without members gets 0 per member instead of a division by zero. Otherwise
        // the average is rounded down: 31 points over 2 members give 15.
        const int members = int(al.members.size());
        list.append(QJsonObject{{"rank", int(i + 1)},
                                {"id", al.id},
                                {"name", al.name},
                                {"tag", al.tag},
                                {"points", rows[i].points},
                                {"members", members},
                                {"per_member", members > 0 ? std::floor(rows[i].points / members) : 0.0},
                                {"is_mine", al.members.contains(account)}});
    }
    return Reply::ok(QJsonObject{{"alliances", list}});
}

// Routes

void bind_ranking_routes(RouteBinder& b) {
    b.bind(
        {"GET",
         "/api/highscore",
         Session::required,
         {query_text("by", "points"), query_int("limit", 50)},
         [](World& w, const Call& c) { return w.highscore(c.account, c.text("by"), c.integer("limit")); }});
    b.bind({"GET",
            "/api/highscore/me",
            Session::required,
            {query_text("by", "points")},
            [](World& w, const Call& c) { return w.highscore_me(c.account, c.text("by")); }});
    b.bind({"GET",
            "/api/highscore/alliances",
            Session::required,
            {query_int("limit", 50)},
            [](World& w, const Call& c) { return w.highscore_alliances(c.account, c.integer("limit")); }});
}
