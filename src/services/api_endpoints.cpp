// The endpoint operations of `Api`: one exchange each, over `get_json` and `post_json`. GET
// requests carry their parameters in the query, POST requests a JSON object ("{}" for none).
#include "api.h"

#include <QUrl>

using Task = QCoro::Task<RequestResult>;
using O = QJsonObject;

namespace {
// Fills a single integer into the %1 of a path: q("/api/planet?id=%1", 7) gives
// "/api/planet?id=7". Plain digits need no percent-encoding, so this suits numeric parameters;
// text parameters are built separately in the methods that have them.
QString q(const char* format, int a) {
    return QString(format).arg(a);
}
} // namespace

// Account

Task Api::link_apple(QString identity_token) {
    // None of these methods is itself a coroutine: the body is built during the call, and the task
    // of `post_json` is handed straight back for the caller to await.
    return post_json("/api/link/apple", O{{"identity_token", identity_token}});
}
// The caller's object becomes the whole body as it is, so its keys must already be the ones the
// endpoint expects; nothing is added or checked here.
Task Api::link_gamecenter(QJsonObject proof) {
    return post_json("/api/link/gamecenter", proof);
}
// Both passwords travel in the JSON body and so never become part of the request's address.
Task Api::change_password(QString old_password, QString new_password) {
    return post_json("/api/password", O{{"old_password", old_password}, {"new_password", new_password}});
}
Task Api::account_delete(QString password) {
    return post_json("/api/account/delete", O{{"password", password}});
}
Task Api::totp_setup() {
    return post_json("/api/2fa/setup", O{});
}
// The code stays text from end to end, because a number would lose leading zeros: "012345" would
// become 12345.
Task Api::totp_enable(QString code) {
    return post_json("/api/2fa/enable", O{{"code", code}});
}
Task Api::totp_disable(QString code) {
    return post_json("/api/2fa/disable", O{{"code", code}});
}
Task Api::set_mode(QString mode) {
    return post_json("/api/mode", O{{"mode", mode}});
}
// Shares its path with `vacation_set`; only the HTTP method separates reading from changing.
Task Api::vacation() {
    return get_json("/api/vacation");
}
// The empty body carries no wanted state, so the request itself does not say on or off.
Task Api::vacation_set() {
    return post_json("/api/vacation", O{});
}

// State and planets

Task Api::overview(int planet_id) {
    // Zero or a negative id means no particular planet and leaves the parameter out: 7 gives
    // "/api/overview?planet_id=7", 0 gives the bare path.
    return get_json(planet_id > 0 ? q("/api/overview?planet_id=%1", planet_id) : QString("/api/overview"));
}
// Same rule for the id as in `overview`, but the parameter is called `id` here, not `planet_id`.
Task Api::planet(int planet_id) {
    return get_json(planet_id > 0 ? q("/api/planet?id=%1", planet_id) : QString("/api/planet"));
}
// A preview and the real change use the same endpoint and differ only in the `preview` flag, so a
// wrong flag turns one into the other. The percentage is passed on without a range check.
Task Api::planet_power(int planet_id, QString key, int percent, bool preview) {
    return post_json("/api/planet/power",
                     O{{"planet_id", planet_id}, {"key", key}, {"percent", percent}, {"preview", preview}});
}
// The id is sent exactly as given: unlike `recycle_units`, this never falls back to the current
// planet, so a 0 goes out as 0.
Task Api::planet_abandon(int planet_id) {
    return post_json("/api/planet/abandon", O{{"planet_id", planet_id}});
}
Task Api::rename_planet(int planet_id, QString name) {
    return post_json("/api/planet/rename", O{{"planet_id", planet_id}, {"name", name}});
}

// Production and queues

Task Api::build(int planet_id, QString key, int strand) {
    // `strand` is part of every request, 0 included; there is no value that leaves it out.
    return post_json("/api/build", O{{"planet_id", planet_id}, {"key", key}, {"strand", strand}});
}
Task Api::research(int planet_id, QString key) {
    return post_json("/api/research", O{{"planet_id", planet_id}, {"key", key}});
}
Task Api::shipyard(int planet_id, QString kind, QString key, int amount) {
    return post_json("/api/shipyard",
                     O{{"planet_id", planet_id}, {"kind", kind}, {"key", key}, {"amount", amount}});
}
Task Api::cancel_queue(int item_id) {
    return post_json("/api/queue/cancel", O{{"item_id", item_id}});
}
// The direction is passed through as text; the words that are accepted are not checked here.
Task Api::queue_move(int item_id, QString direction) {
    return post_json("/api/queue/move", O{{"item_id", item_id}, {"direction", direction}});
}
Task Api::recycle_units(QString kind, QString key, int amount, int planet_id) {
    // An id of 0 or less stands for the current planet. It is looked up during the call, so
    // switching planets while the task is pending does not change where the request applies.
    const int here = planet_id > 0 ? planet_id : current_planet_id();
    return post_json("/api/recycle",
                     O{{"planet_id", here}, {"kind", kind}, {"key", key}, {"amount", amount}});
}

// Galaxy and fleets

Task Api::galaxy(int galaxy, int system) {
    // Two numbers are needed, so the format is filled directly instead of through `q`: galaxy 2
    // and system 117 give "/api/galaxy?galaxy=2&system=117".
    return get_json(QString("/api/galaxy?galaxy=%1&system=%2").arg(galaxy).arg(system));
}
Task Api::galaxy_map(int galaxy) {
    return get_json(q("/api/galaxy/map?galaxy=%1", galaxy));
}
Task Api::galaxy_scan(int galaxy) {
    return get_json(q("/api/galaxy/scan?galaxy=%1", galaxy));
}
// Takes the same kind of order object as `fleet_send` and passes it on unaltered, so a caller can
// preview an order and then send the very same object.
Task Api::fleet_preview(QJsonObject order) {
    return post_json("/api/fleet/preview", order);
}
Task Api::fleet_send(QJsonObject order) {
    return post_json("/api/fleet/send", order);
}
Task Api::fleet_recall(int fleet_id) {
    return post_json("/api/fleet/recall", O{{"fleet_id", fleet_id}});
}
// The two sides are not symmetrical: the attacker is described by ships alone, the defender by
// ships, defenses and techs. Each side is an object of its own, so the ships end up under
// attacker.ships and defender.ships.
Task Api::simulate(QJsonObject attacker_ships, QJsonObject defender_ships, QJsonObject defender_defenses,
                   QJsonObject defender_techs, bool npc) {
    O body{{"attacker", O{{"ships", attacker_ships}}},
           {"defender",
            O{{"ships", defender_ships}, {"defenses", defender_defenses}, {"techs", defender_techs}}}};
    // The key is present only when it is true; a false flag is expressed by its absence, not by
    // "npc": false.
    if (npc) body.insert("npc", true);
    return post_json("/api/simulate", body);
}

// Messages

Task Api::messages(int limit) {
    // The limit is not clamped, so a 0 or a negative number reaches the query unchanged.
    return get_json(q("/api/messages?limit=%1", limit));
}
Task Api::mark_read(int message_id) {
    return post_json("/api/messages/read", O{{"message_id", message_id}});
}
Task Api::delete_message(int message_id) {
    return post_json("/api/messages/delete", O{{"message_id", message_id}});
}
// Names no message, unlike `mark_read`, which needs the id of one.
Task Api::messages_read_all() {
    return post_json("/api/messages/read_all", O{});
}
Task Api::messages_seen() {
    return post_json("/api/messages/seen", O{});
}
Task Api::messages_clear() {
    return post_json("/api/messages/clear", O{});
}
Task Api::messages_claim() {
    return post_json("/api/messages/claim", O{});
}

// Inventory

Task Api::inventory() {
    return get_json("/api/inventory");
}
Task Api::inventory_redeem(int item_id, int planet_id, int queue_id) {
    // The planet is sent even when it is 0, with no fallback to the current one; a caller that
    // means the current planet must pass its id.
    O body{{"item_id", item_id}, {"planet_id", planet_id}};
    // A queue id of 0 or less means that no queue entry is targeted, and the key is then left out
    // altogether.
    if (queue_id > 0) body.insert("queue_id", queue_id);
    return post_json("/api/inventory/redeem", body);
}
Task Api::inventory_boost_targets(int item_id) {
    // This path is spelled with a hyphen, while others such as messages/read_all use an
    // underscore; the spelling has to stay as it is.
    return get_json(q("/api/inventory/boost-targets?item_id=%1", item_id));
}

// Tasks, story, missions and events

Task Api::tasks() {
    return get_json("/api/tasks");
}
// The guide and story claims send no id, whereas the daily and colony claims must say which one
// they mean.
Task Api::guide_claim() {
    return post_json("/api/tasks/guide", O{});
}
Task Api::daily_claim(int daily_id) {
    return post_json("/api/tasks/daily", O{{"daily_id", daily_id}});
}
Task Api::story_claim() {
    return post_json("/api/tasks/story", O{});
}
Task Api::colony_claim(int planet_id) {
    return post_json("/api/tasks/colony", O{{"planet_id", planet_id}});
}
Task Api::quests() {
    return get_json("/api/quests");
}
Task Api::quest_claim(int quest_id) {
    return post_json("/api/quests/claim", O{{"quest_id", quest_id}});
}
Task Api::missions() {
    return get_json("/api/missions");
}
Task Api::mission_claim(int mission_id) {
    return post_json("/api/missions/claim", O{{"mission_id", mission_id}});
}
// The number goes out under `milestone`, not under an id key as in `mission_claim`.
Task Api::milestone_claim(int milestone) {
    return post_json("/api/missions/milestone", O{{"milestone", milestone}});
}
Task Api::events() {
    return get_json("/api/events");
}

// Achievements and skills

Task Api::achievements() {
    return get_json("/api/achievements");
}
Task Api::achievements_unseen() {
    return get_json("/api/achievements/unseen");
}
Task Api::skills() {
    return get_json("/api/skills");
}
Task Api::skill_learn(QString key) {
    return post_json("/api/skills/learn", O{{"key", key}});
}
Task Api::skill_reset(int planet_id) {
    return post_json("/api/skills/reset", O{{"planet_id", planet_id}});
}

// Rankings and profiles; the ranking category goes into the query as it is.

Task Api::highscore(QString category, int limit) {
    // `q` takes only one integer, so this mix of text and number is filled here: the category goes
    // into %1, the limit into %2.
    return get_json(QString("/api/highscore?by=%1&limit=%2").arg(category).arg(limit));
}
Task Api::highscore_me(QString category) {
    return get_json("/api/highscore/me?by=" + category);
}
Task Api::highscore_alliances(int limit) {
    return get_json(q("/api/highscore/alliances?limit=%1", limit));
}
// A positive id wins and the name is then ignored; the name counts only without an id, and with
// neither the bare path is requested.
Task Api::profile(int user_id, QString name) {
    if (user_id > 0) return get_json(q("/api/profile?user_id=%1", user_id));
    // A name is free text, so it is percent-encoded as UTF-8: "Zoë K" becomes "Zo%C3%AB%20K", and
    // an "&" becomes "%26" instead of starting another parameter. The encoded bytes are plain
    // ASCII, so the Latin-1 conversion loses nothing.
    if (!name.isEmpty())
        return get_json("/api/profile?name=" + QString::fromLatin1(QUrl::toPercentEncoding(name)));
    return get_json("/api/profile");
}
// Posts to the path that `profile` reads. Both fields go along on each call, so a caller changing
// one must also supply the other.
Task Api::profile_set(int avatar_id, QString motto) {
    return post_json("/api/profile", O{{"avatar_id", avatar_id}, {"motto", motto}});
}

// Alliance

Task Api::alliance() {
    return get_json("/api/alliance");
}
Task Api::alliances() {
    return get_json("/api/alliances");
}
Task Api::alliance_found(QString name, QString tag, QString description) {
    return post_json("/api/alliance/found", O{{"name", name}, {"tag", tag}, {"description", description}});
}
Task Api::alliance_apply(int alliance_id, QString message) {
    return post_json("/api/alliance/apply", O{{"alliance_id", alliance_id}, {"message", message}});
}
Task Api::alliance_withdraw(int alliance_id) {
    return post_json("/api/alliance/withdraw", O{{"alliance_id", alliance_id}});
}
// Accepting and refusing share this endpoint. The id is that of the application, not of the
// applicant or the alliance.
Task Api::alliance_handle(int application_id, bool accept) {
    return post_json("/api/alliance/handle", O{{"application_id", application_id}, {"accept", accept}});
}
Task Api::alliance_leave() {
    return post_json("/api/alliance/leave", O{});
}
Task Api::alliance_kick(int user_id) {
    return post_json("/api/alliance/kick", O{{"user_id", user_id}});
}
Task Api::alliance_transfer(int user_id) {
    return post_json("/api/alliance/transfer", O{{"user_id", user_id}});
}
Task Api::alliance_disband() {
    return post_json("/api/alliance/disband", O{});
}
Task Api::alliance_description(QString description) {
    return post_json("/api/alliance/description", O{{"description", description}});
}
Task Api::alliance_perks() {
    return get_json("/api/alliance/perks");
}
// The amounts are 64-bit because an int ends at 2,147,483,647; a donation of 3,000,000,000 still
// fits. All three keys are sent, zeros included.
Task Api::alliance_donate(qint64 metal, qint64 crystal, qint64 deuterium) {
    return post_json("/api/alliance/donate",
                     O{{"metal", metal}, {"crystal", crystal}, {"deuterium", deuterium}});
}
Task Api::alliance_tech(QString tech) {
    return post_json("/api/alliance/tech", O{{"tech", tech}});
}
Task Api::alliance_shop(QString item) {
    return post_json("/api/alliance/shop", O{{"item", item}});
}
Task Api::alliance_help_targets() {
    return get_json("/api/alliance/help");
}
// Posts to the path from which `alliance_help_targets` reads, and names the queue entry to help.
Task Api::alliance_help(int queue_id) {
    return post_json("/api/alliance/help", O{{"queue_id", queue_id}});
}
Task Api::alliance_board() {
    return get_json("/api/alliance/board");
}
Task Api::alliance_board_post(QString text) {
    // The text is sent under the key `body`, which differs from the parameter's name.
    return post_json("/api/alliance/board", O{{"body", text}});
}
Task Api::alliance_board_delete(int entry_id) {
    return post_json("/api/alliance/board/delete", O{{"entry_id", entry_id}});
}
Task Api::alliance_treaties() {
    return get_json("/api/alliance/treaties");
}
// A proposal addresses the other alliance by its tag; the later steps `treaty_accept`,
// `treaty_decline` and `treaty_peace` refer to the treaty by id instead.
Task Api::treaty_propose(QString tag, QString kind) {
    return post_json("/api/alliance/treaties/propose", O{{"tag", tag}, {"kind", kind}});
}
Task Api::treaty_accept(int treaty_id) {
    return post_json("/api/alliance/treaties/accept", O{{"treaty_id", treaty_id}});
}
Task Api::treaty_decline(int treaty_id) {
    return post_json("/api/alliance/treaties/decline", O{{"treaty_id", treaty_id}});
}
Task Api::treaty_peace(int treaty_id) {
    return post_json("/api/alliance/treaties/peace", O{{"treaty_id", treaty_id}});
}

// Trade; the offers, the accepting and the federation exchange default to the current planet.

Task Api::trade() {
    return get_json("/api/trade");
}
Task Api::trade_history(int limit) {
    return get_json(q("/api/trade/history?limit=%1", limit));
}
// The recipient key is sent even when the text is empty, so the request always has the same six
// keys.
Task Api::trade_offer(int planet_id, QString offer_kind, qint64 offer_amount, QString want_kind,
                      qint64 want_amount, QString recipient) {
    const int here = planet_id > 0 ? planet_id : current_planet_id();
    return post_json("/api/trade/offer", O{{"planet_id", here},
                                           {"offer_kind", offer_kind},
                                           {"offer_amount", offer_amount},
                                           {"want_kind", want_kind},
                                           {"want_amount", want_amount},
                                           {"recipient", recipient}});
}
// Carries two different ids: the offer being accepted and the planet the acceptance is made for.
// Only the planet has a fallback.
Task Api::trade_accept(int offer_id, int planet_id, qint64 pay_amount) {
    const int here = planet_id > 0 ? planet_id : current_planet_id();
    return post_json("/api/trade/accept",
                     O{{"offer_id", offer_id}, {"planet_id", here}, {"pay_amount", pay_amount}});
}
Task Api::trade_cancel(int offer_id) {
    return post_json("/api/trade/cancel", O{{"offer_id", offer_id}});
}
Task Api::trade_routes() {
    return get_json("/api/trade/routes");
}
// Both planets must be given explicitly, since neither end of a route falls back to the current
// planet.
Task Api::trade_route_create(int from_planet, int to_planet, qint64 metal, qint64 crystal, qint64 deuterium,
                             int interval_hours) {
    return post_json("/api/trade/routes/create", O{{"from_planet", from_planet},
                                                   {"to_planet", to_planet},
                                                   {"metal", metal},
                                                   {"crystal", crystal},
                                                   {"deuterium", deuterium},
                                                   {"interval_hours", interval_hours}});
}
// Sends the wanted state rather than a request to flip it, so repeating the call asks for the same
// state again.
Task Api::trade_route_toggle(int route_id, bool active) {
    return post_json("/api/trade/routes/toggle", O{{"route_id", route_id}, {"active", active}});
}
Task Api::trade_route_delete(int route_id) {
    return post_json("/api/trade/routes/delete", O{{"route_id", route_id}});
}
Task Api::federation_trade(QString give, QString get, qint64 amount, int planet_id) {
    const int here = planet_id > 0 ? planet_id : current_planet_id();
    return post_json("/api/trade/federation",
                     O{{"planet_id", here}, {"give", give}, {"get", get}, {"amount", amount}});
}

// Bounties

Task Api::bounties() {
    return get_json("/api/bounties");
}
// Shares its path with `bounties`, which reads it. The target is given as text, not as a numeric
// id.
Task Api::bounty_place(QString target, qint64 metal, qint64 crystal, qint64 deuterium) {
    return post_json("/api/bounties",
                     O{{"target", target}, {"metal", metal}, {"crystal", crystal}, {"deuterium", deuterium}});
}
