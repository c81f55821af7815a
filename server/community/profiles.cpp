// Public profiles: every account's card (avatar, motto, rank, alliance and role, online state,
// career figures, join date), the few non-player parties a name can name, and saving the own
// avatar and motto. Each account's own settings are one record in the world state:
//   "avatar_id" 0 to 24 (0: none), "motto" at most 140 characters, "rank_high" best rank seen
#include "route_binder.h"
#include "routes.h"
#include "world.h"

#include <algorithm>

namespace {
// Both the count and the highest id, since 0 stands for no avatar and pictures start at 1.
constexpr int AVATAR_COUNT = 24;
constexpr int MOTTO_LIMIT = 140;

// What the server's rivals say of themselves until they set something.
const char* const RIVAL_MOTTOS[] = {
    "Wer die Sterne zählt, hat keine Zeit zum Zögern.",
    "Kristall glänzt, Metall hält.",
    "Ich komme wieder – meistens nachts.",
    "Handel zuerst, Kanonen danach.",
    "Jeder Nebel verbirgt eine Beute.",
    "",
    "Noch ganz am Anfang.",
};

struct Party {
    const char* name;
    const char* title;
};
// Names that belong to no player: the nests of the hostile swarm and the federation.
const Party PARTIES[] = {{"Xarr", "Schwarm"}, {"Föderation", "Handelsmacht"}};
} // namespace

// A positive user_id wins over the name; the name is used without one, and with neither the caller
// gets the own profile. A negative id without a name ends in the 404.
Reply World::profile(int account, int user_id, const QString& name) {
    int id = user_id;
    if (id <= 0 && !name.trimmed().isEmpty()) {
        const QString wanted = name.trimmed();
        // Parties are tried before accounts, so a party's name hides a player who bears the same
        // one.
        for (const Party& p : PARTIES)
            if (wanted.compare(QString::fromUtf8(p.name), Qt::CaseInsensitive) == 0)
                return Reply::ok(QJsonObject{{"me", false},
                                             {"is_npc", true},
                                             {"username", QString::fromUtf8(p.name)},
                                             {"title", QString::fromUtf8(p.title)},
                                             {"online", true}});
        // Marks a name that was asked for but not yet found. Left at 0, an unknown name would fall
        // through to the caller's own profile instead of the 404.
        id = -1;
        for (const Account& a : _state.accounts)
            if (a.username.compare(wanted, Qt::CaseInsensitive) == 0) id = a.id;
    }
    if (id == 0) id = account;
    // Must come before the [] below, which would insert an empty account for a missing id.
    if (!_state.accounts.contains(id)) return Reply::error(404, "Spieler nicht gefunden");
    const Account& a = _state.accounts[id];
    const QJsonObject own = _state.profiles.value(id);
    // The place in the rival list, or -1 for anyone else. It picks the defaults below, so a rival
    // keeps the same ones as long as the list keeps its order.
    const qsizetype rival = _state.rivals.indexOf(id);
    // A saved avatar wins, even 0. Otherwise the rival at place 0 gets picture 1, place 23 gets 24
    // and place 24 starts again at 1; other accounts get 0.
    int avatar = own.value("avatar_id").toInt(rival >= 0 ? int(rival % AVATAR_COUNT) + 1 : 0);
    // Seven mottos are dealt out in turn, so place 7 gets the first again. A saved empty motto
    // stays empty, as the default only steps in when the key is missing.
    QString motto = own.value("motto").toString(
        rival >= 0 ? QString::fromUtf8(RIVAL_MOTTOS[rival % std::size(RIVAL_MOTTOS)]) : QString());
    const GameRules::Rank rank = GameRules::rank_for(a.points);
    int planets = 0;
    for (const Planet& p : _state.planets)
        planets += p.owner == id;
    // The caller counts as online through the request itself, others through a session they own.
    // "rank_high" is raised to the current rank for the answer alone; nothing is stored here.
    QJsonObject r{
        {"user_id", id},
        {"me", id == account},
        {"is_npc", false},
        {"online", id == account || std::any_of(_state.sessions.begin(), _state.sessions.end(),
                                                [id](int owner) { return owner == id; })},
        {"avatar_id", avatar},
        {"username", a.username},
        {"title", rank.title},
        {"rank", rank.rank},
        {"rank_high", std::max(rank.rank, own.value("rank_high").toInt(0))},
        {"motto", motto},
        {"points", std::floor(a.points)},
        {"planets", planets},
        {"achievement_points",
         rival >= 0 ? _state.tallies.value(id).value("achievements") : achievement_points_of(id)},
        {"nests_cleared", _state.tallies.value(id).value("nests")},
        {"raids_won", _state.progression.value(id).value("counters").toObject().value("raids").toInt(0)},
        {"joined_at", iso(a.created_ms)}};
    // The first member in the list is the leader, so the order of members matters. Without an
    // alliance the three keys are absent.
    for (const Alliance& al : _state.alliances) {
        if (!al.members.contains(id)) continue;
        r["alliance"] = al.name;
        r["alliance_tag"] = al.tag;
        r["alliance_role"] = al.members.first() == id ? "leader" : "member";
    }
    return Reply::ok(r);
}

Reply World::profile_set(int account, int avatar_id, const QString& motto) {
    if (avatar_id < 0 || avatar_id > AVATAR_COUNT) return Reply::error(400, "Unbekanntes Bild");
    // Counts code points, not UTF-16 units, so an emoji that takes two units in the QString counts
    // as one character.
    if (motto.toUcs4().size() > MOTTO_LIMIT)
        return Reply::error(400,
                            QString("Der Wahlspruch ist zu lang (höchstens %1 Zeichen)").arg(MOTTO_LIMIT));
    // Starts from the stored record, so that its other keys survive the write.
    QJsonObject own = _state.profiles.value(account);
    own["avatar_id"] = avatar_id;
    own["motto"] = motto;
    // Keeps the higher of the stored and the current rank, so a fall in points never lowers it.
    own["rank_high"] = std::max(own.value("rank_high").toInt(0),
                                GameRules::rank_for(_state.accounts.value(account).points).rank);
    _state.profiles[account] = own;
    return Reply::ok(QJsonObject{{"ok", true}});
}

void bind_profile_routes(RouteBinder& b) {
    b.bind(
        {"GET",
         "/api/profile",
         Session::required,
         {query_int("user_id", 0), query_text("name", "")},
         [](World& w, const Call& c) { return w.profile(c.account, c.integer("user_id"), c.text("name")); }});
    // The picture must be given, while a left-out motto becomes empty and overwrites the stored
    // one.
    b.bind({"POST",
            "/api/profile",
            Session::required,
            {body_int("avatar_id"), body_text("motto", "")},
            [](World& w, const Call& c) {
                return w.profile_set(c.account, c.integer("avatar_id"), c.text("motto"));
            }});
}
