// Accounts and sessions: registering, signing in, the me reply, password, two-factor codes, play
// mode, vacation and deletion.
#include "route_binder.h"
#include "routes.h"
#include "world.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>

using namespace GameRules;

namespace {
// The product is computed in int and fits (86,400,000). Since DAY_MS is a qint64, the spans below
// multiply in 64 bits: seven days are 604,800,000 ms.
constexpr qint64 DAY_MS = 24 * 3600 * 1000;
// How long set_mode refuses another change after a switch, counted from the switch itself.
constexpr qint64 MODE_LOCK_MS = 7 * DAY_MS;
constexpr qint64 VACATION_MS = 3 * DAY_MS;
// After a vacation ends, the next may start this much later.
constexpr qint64 VACATION_PAUSE_MS = 7 * DAY_MS;
// In PVE an account takes from other players per day what its own mines yield in these hours.
constexpr int INFLOW_HOURS = 12;
// The sign-in form asks for the same.
constexpr int PASSWORD_MIN_LENGTH = 6;

// Returns the reason for a refusal, or an empty string when the password is accepted.
// register_account and change_password share it, so both apply the same minimum: five characters
// are refused, six pass. Nothing is trimmed, so blanks count towards the length.
QString password_refusal(const QString& password) {
    return password.size() < PASSWORD_MIN_LENGTH
               ? QString("Passwort zu kurz (mindestens %1 Zeichen)").arg(PASSWORD_MIN_LENGTH)
               : QString();
}
} // namespace

// All checks run before the first write to _state, so a refused registration leaves nothing behind
// and uses up no id. After them the account, its two planets, the welcome items and a session are
// created in one go, and the new player is signed in without a separate login.
Reply World::register_account(const QString& username, const QString& password) {
    static const QRegularExpression name_rule("^[A-Za-z0-9_-]{3,20}$");
    if (!name_rule.match(username).hasMatch())
        return Reply::error(400, "Benutzername: 3 bis 20 Zeichen aus Buchstaben, Ziffern, - und _");
    if (const QString refusal = password_refusal(password); !refusal.isEmpty())
        return Reply::error(400, refusal);
    // Names are compared without regard to case but stored as typed: once "Orion" exists, "orion"
    // is refused. login searches the same way and stops at the first match, so it depends on this
    // rule.
    for (const Account& a : _state.accounts)
        if (a.username.compare(username, Qt::CaseInsensitive) == 0)
            return Reply::error(400, "Benutzername vergeben");

    Account account;
    // The id comes from the counter that alliances, applications, board notes and treaties also
    // draw from, so it must be advanced here and not derived from the number of accounts.
    account.id = _state.next_id++;
    account.username = username;
    account.password = hash_password(password);
    account.created_ms = now();
    _state.accounts.insert(account.id, account);

    Planet& home = found_planet(account.id, "Heimatwelt", true);
    // A first fleet, so that a new player can scout and haul from the start.
    home.deuterium = 150;
    // The ships are handed out only when the starter_fleet switch is on; the deuterium is given
    // either way.
    if (starter_fleet) home.ships = {{"small_cargo", 2}, {"espionage_probe", 2}};
    // A second colony beside it, so switching planets and giving one up can be tried at once.
    const GameRules::Coords near = home.coords;
    // The home coordinates were copied into `near`, so the pointer passed here stays valid
    // whatever founding a second planet does to the container that `home` refers to.
    Planet& colony = found_planet(account.id, "Kolonie", false, &near);
    colony.strands["metal_mine"] = {2};
    colony.strands["crystal_mine"] = {1};
    colony.strands["solar_plant"] = {2};
    grant_welcome_items(account.id);

    // The plain token goes out in the reply and only its digest becomes a session key. Whoever
    // looks up a session must therefore digest the presented token first, as change_password does.
    const QString token = new_token();
    _state.sessions.insert(token_digest(token), account.id);
    return Reply::ok(
        QJsonObject{{"token", token}, {"user", QJsonObject{{"id", account.id}, {"username", username}}}});
}

// Looks the account up by name, then checks the password, then the code if two-factor sign-in is
// enabled. A session is stored only when all of these pass. Earlier sessions of the account are
// left alone, so several devices can be signed in at once.
Reply World::login(const QString& username, const QString& password, const QString& code) {
    for (const Account& a : _state.accounts) {
        if (a.username.compare(username, Qt::CaseInsensitive) != 0) continue;
        // Leaving the loop leads to the same reply as an unknown name, so the answer does not tell
        // which of the two was wrong. No further account needs trying, because names are unique
        // regardless of case.
        if (!password_matches(a.password, password)) break;
        // Checked only after the password, so the request for a code appears just for callers who
        // know the password. totp_matches gets the time in seconds, hence the division of the
        // millisecond clock.
        if (a.totp_enabled && !totp_matches(a.totp_secret, code, now() / 1000)) {
            Reply refusal =
                Reply::error(401, code.isEmpty() ? "Zwei-Faktor-Code erforderlich" : "Zwei-Faktor-Code falsch");
            // The body is copied out, extended and put back, because toObject returns a copy and a
            // change to it alone would not reach the reply. The added flag lets a client tell this
            // 401 from the one for a wrong password without reading the message text.
            QJsonObject body = refusal.body.toObject();
            body["totp_required"] = true;
            refusal.body = body;
            return refusal;
        }
        const QString token = new_token();
        _state.sessions.insert(token_digest(token), a.id);
        return Reply::ok(
            QJsonObject{{"token", token}, {"user", QJsonObject{{"id", a.id}, {"username", a.username}}}});
    }
    return Reply::error(401, "Benutzername oder Passwort falsch");
}

// Gathers what the client needs about the signed-in account from the other record builders and
// changes no account field itself.
Reply World::me(int account) {
    const Account& a = _state.accounts[account];
    int owned = 0;
    // The comparison yields 0 or 1, so the sum is the number of planets the account owns, the home
    // planet included. can_more turns false as soon as that number reaches PLANET_LIMIT.
    for (const Planet& p : _state.planets)
        owned += p.owner == account;
    return Reply::ok(QJsonObject{
        {"limits", QJsonObject{{"queue_slots", QUEUE_SLOTS}}},
        {"features", QJsonObject{{"fast_build", false}, {"fast_research", false}, {"fast_ships", false}}},
        {"colonisation",
         QJsonObject{{"can_more", owned < PLANET_LIMIT}, {"owned", owned}, {"max", PLANET_LIMIT}}},
        {"mode", play_mode_record(account)},
        {"rank", rank_record(a)},
        {"arrivals", arrival_records(account)}});
}

// Builds the play mode part of the reply, used by both me and set_mode, so a change of mode
// answers with the same shape that me delivers.
QJsonObject World::play_mode_record(int account) {
    const Account& a = _state.accounts[account];
    // The home planet's yield per real hour, in metal units (crystal 1.5, deuterium 3).
    QJsonObject yield{{"metal", 0}, {"crystal", 0}, {"deuterium", 0}};
    // Without a home planet the zeros from above stay, and the inflow limit becomes 0 as well.
    if (Planet* home = own_planet(account, 0)) {
        const GameRules::Production rate = production_of(*home);
        // production_of gives a rate in game time, and _time_scale turns it into one per real
        // hour. Each resource is rounded down here, before the weighting, so the limit can be
        // recomputed from the yields shown to the client.
        yield = {{"metal", std::floor(rate.metal * _time_scale)},
                 {"crystal", std::floor(rate.crystal * _time_scale)},
                 {"deuterium", std::floor(rate.deuterium * _time_scale)}};
    }
    // With 100 metal, 41 crystal and 10 deuterium per hour this is 100 + 61.5 + 30 = 191.5 units.
    // Over 12 hours that makes a limit of 2298.
    const double units = yield["metal"].toDouble() + 1.5 * yield["crystal"].toDouble() + 3 * yield["deuterium"].toDouble();
    // changeable_at is never earlier than now: once the lock has run out, the reply carries the
    // present moment instead of a time in the past.
    return {{"mode", a.mode},
            {"changeable_at", iso(std::max(a.mode_changeable_ms, now()))},
            {"inflow", QJsonObject{{"hours", INFLOW_HOURS},
                                   {"limit", std::floor(units * INFLOW_HOURS)},
                                   {"received", 0},
                                   {"hourly_yield", yield}}}};
}

// The end moment itself no longer counts as vacation. There is no separate flag to reset; the
// vacation is over as soon as the clock reaches vacation_until_ms.
bool World::on_vacation(int account) const {
    return now() < _state.accounts.value(account).vacation_until_ms;
}

// The rank is derived from the points on each call and not stored with the account. rank_for gets
// the exact points, while the client sees them rounded down.
QJsonObject World::rank_record(const Account& a) const {
    const Rank rank = rank_for(a.points);
    return {{"rank", rank.rank},
            {"title", rank.title},
            {"points", std::floor(a.points)},
            {"from", rank.from},
            {"next", rank.next},
            {"free_points", commander_points(a)["available"]},
            {"skill_points", commander_points(a)["sources"]}};
}

// Requires the old password although the caller already has a session, so a session alone is not
// enough to take over the account. Both refusals come before any change.
Reply World::change_password(int account, const QString& token, const QString& old_password,
                             const QString& new_password) {
    Account& a = _state.accounts[account];
    if (!password_matches(a.password, old_password)) return Reply::error(400, "Altes Passwort falsch");
    if (const QString refusal = password_refusal(new_password); !refusal.isEmpty())
        return Reply::error(400, refusal);
    // The hash is replaced before the sessions are cleared. The loop below compares digests, since
    // the session keys are digests and the plain token would match none of them.
    a.password = hash_password(new_password);
    // Other sessions end; the one that changed the password stays.
    for (auto i = _state.sessions.begin(); i != _state.sessions.end();)
        i = i.value() == account && i.key() != token_digest(token) ? _state.sessions.erase(i) : std::next(i);
    return Reply::ok(QJsonObject{{"ok", true}});
}

// Removes the account together with its sessions, planets, jobs, fleets and messages, after the
// password has been confirmed once more. Alliance member lists are not touched here; the alliance
// code skips members whose account is gone and picks another leader when needed.
Reply World::delete_account(int account, const QString& password) {
    if (!password_matches(_state.accounts[account].password, password))
        return Reply::error(400, "Passwort falsch");
    _state.accounts.remove(account);
    // erase returns the iterator to the next entry, so the loop advances by itself in that case
    // and by std::next otherwise. Advancing after an erase as well would skip an entry.
    for (auto i = _state.sessions.begin(); i != _state.sessions.end();)
        i = i.value() == account ? _state.sessions.erase(i) : std::next(i);
    for (auto i = _state.planets.begin(); i != _state.planets.end();)
        i = i->owner == account ? _state.planets.erase(i) : std::next(i);
    _state.jobs.removeIf([account](const Job& j) { return j.account == account; });
    _state.fleets.removeIf([account](const Fleet& f) { return f.account == account; });
    _state.messages.removeIf([account](const Message& m) { return m.account == account; });
    // end_streams is an optional callback and may be unset. It runs last, when the account's data
    // is already gone.
    if (end_streams) end_streams(account);
    return Reply::ok(QJsonObject{{"ok", true}});
}

// First of two steps: stores a new secret but does not switch the check on, so login asks for no
// code yet. Calling it again before totp_enable replaces the secret, and codes from the earlier
// one stop matching.
Reply World::totp_setup(int account) {
    Account& a = _state.accounts[account];
    if (a.totp_enabled) return Reply::error(400, "2FA ist schon aktiv");
    a.totp_secret = new_totp_secret();
    // Percent-encoding turns the colon into %3A, which also looks like a place marker of
    // QString::arg. The URI below therefore fills both markers with one arg call, which replaces
    // them in a single pass; two chained calls would read the label's own percent signs as
    // markers.
    const QString label = QString::fromLatin1(QUrl::toPercentEncoding("Orbanel:" + a.username));
    return Reply::ok(QJsonObject{
        {"secret", a.totp_secret},
        {"uri", QString("otpauth://totp/%1?secret=%2&issuer=Orbanel").arg(label, a.totp_secret)}});
}

// Second step: the switch is set only after a code made from the stored secret has matched. This
// proves that the player's authenticator works before login starts to demand codes.
Reply World::totp_enable(int account, const QString& code) {
    Account& a = _state.accounts[account];
    if (a.totp_enabled) return Reply::error(400, "2FA ist schon aktiv");
    if (a.totp_secret.isEmpty()) return Reply::error(400, "Zuerst 2FA einrichten");
    if (!totp_matches(a.totp_secret, code, now() / 1000)) return Reply::error(400, "Code falsch");
    a.totp_enabled = true;
    return Reply::ok(QJsonObject{{"ok", true}, {"enabled", true}});
}

// Needs a valid code, not just a session, so the second factor cannot be dropped without having
// it.
Reply World::totp_disable(int account, const QString& code) {
    Account& a = _state.accounts[account];
    if (!a.totp_enabled) return Reply::error(400, "2FA ist nicht aktiv");
    if (!totp_matches(a.totp_secret, code, now() / 1000)) return Reply::error(400, "Code falsch");
    a.totp_enabled = false;
    // With the secret cleared, totp_enable refuses until totp_setup has created a new one.
    a.totp_secret.clear();
    return Reply::ok(QJsonObject{{"ok", true}, {"enabled", false}});
}

// Asking for the mode already set is no change: it succeeds, even during the lock, and does not
// start the lock anew.
Reply World::set_mode(int account, const QString& mode) {
    if (mode != "pvp" && mode != "pve") return Reply::error(400, "Unbekannter Spielmodus");
    Account& a = _state.accounts[account];
    // Applies only to moving into pve. An account that is already in pve is not thrown out by its
    // skills, and the way to pvp is never barred by them. The check comes before the lock, so its
    // message wins when both apply.
    if (mode == "pve" && a.mode != "pve" && skills(account).body["pvp_locked"].toBool())
        return Reply::error(400, QString::fromUtf8("Der geschützte Modus ist gesperrt — zu viele Punkte im Ast Krieg"));
    if (mode != a.mode) {
        if (now() < a.mode_changeable_ms)
            return Reply::error(400,
                                "Der Spielmodus lässt sich erst ab " + iso(a.mode_changeable_ms) + " ändern");
        a.mode = mode;
        a.mode_changeable_ms = now() + MODE_LOCK_MS;
    }
    return Reply::ok(play_mode_record(account));
}

// Serves both reading and starting: with `start` false it only reports. The stocks are brought up
// to date in either case, and this has to happen before vacation_until_ms changes.
Reply World::vacation(int account, bool start) {
    // Stocks grow at the rate before the change up to now.
    for (Planet& p : _state.planets)
        if (p.owner == account) accrue(p);
    Account& a = _state.accounts[account];
    // Zero means that no vacation was ever taken, so the first can start at once. Otherwise the
    // pause counts from the end of the last one: started on day 0 it ends on day 3, and the next
    // is possible from day 10.
    const qint64 available = a.vacation_until_ms > 0 ? a.vacation_until_ms + VACATION_PAUSE_MS : 0;
    if (start) {
        // A running vacation would also fail the next test, because `available` lies later still.
        // Testing it first gives the more fitting message.
        if (now() < a.vacation_until_ms) return Reply::error(400, "Der Urlaub läuft schon");
        if (now() < available)
            return Reply::error(400, "Der nächste Urlaub ist erst ab " + iso(available) + " möglich");
        a.vacation_until_ms = now() + VACATION_MS;
    }
    QJsonObject reply{{"active", on_vacation(account)}};
    if (a.vacation_until_ms > 0) {
        reply["vacation_until"] = iso(a.vacation_until_ms);
        reply["vacation_available_at"] = iso(a.vacation_until_ms + VACATION_PAUSE_MS);
    }
    return Reply::ok(reply);
}

// Routes

namespace {
// Shared by the four platform routes below. It answers with a refusal without touching the world,
// so these paths create neither a session nor a link.
Reply cannot_verify(World&, const Call&) {
    return Reply::error(400, "Diese Plattform-Anmeldung kann der Server nicht prüfen");
}
} // namespace

// Ties each path to its method, the session it needs, the body fields it reads and the World
// method that does the work. Handlers take the account from the call and never from the body, so a
// client can act only for the account it is signed in to.
void bind_account_routes(RouteBinder& b) {
    b.bind({"POST",
            "/api/register",
            Session::open,
            {body_text("username"), body_text("password")},
            [](World& w, const Call& c) {
                return w.register_account(c.text("username").trimmed(), c.text("password"));
            }});
    // `code` has an empty default, so a sign-in without it reaches login, which then answers that
    // a code is needed. The name is trimmed as in registration, the password is passed on as
    // typed.
    b.bind({"POST",
            "/api/login",
            Session::open,
            {body_text("username"), body_text("password"), body_text("code", "")},
            [](World& w, const Call& c) {
                return w.login(c.text("username").trimmed(), c.text("password"), c.text("code"));
            }});
    b.bind({"POST", "/api/login/apple", Session::open, {}, cannot_verify});
    b.bind({"POST", "/api/login/gamecenter", Session::open, {}, cannot_verify});
    b.bind({"POST", "/api/link/apple", Session::required, {}, cannot_verify});
    b.bind({"POST", "/api/link/gamecenter", Session::required, {}, cannot_verify});
    b.bind(
        {"GET", "/api/me", Session::required, {}, [](World& w, const Call& c) { return w.me(c.account); }});
    b.bind({"POST",
            "/api/password",
            Session::required,
            {body_text("old_password"), body_text("new_password")},
            [](World& w, const Call& c) {
                return w.change_password(c.account, c.token, c.text("old_password"), c.text("new_password"));
            }});
    b.bind({"POST",
            "/api/account/delete",
            Session::required,
            {body_text("password")},
            [](World& w, const Call& c) { return w.delete_account(c.account, c.text("password")); }});
    b.bind({"POST", "/api/2fa/setup", Session::required, {}, [](World& w, const Call& c) {
                return w.totp_setup(c.account);
            }});
    b.bind({"POST", "/api/2fa/enable", Session::required, {body_text("code")}, [](World& w, const Call& c) {
                return w.totp_enable(c.account, c.text("code"));
            }});
    b.bind({"POST", "/api/2fa/disable", Session::required, {body_text("code")}, [](World& w, const Call& c) {
                return w.totp_disable(c.account, c.text("code"));
            }});
    b.bind({"POST", "/api/mode", Session::required, {body_text("mode")}, [](World& w, const Call& c) {
                return w.set_mode(c.account, c.text("mode"));
            }});
    // Both vacation routes lead to the same method: GET only reads the state, POST starts a
    // vacation.
    b.bind({"GET", "/api/vacation", Session::required, {}, [](World& w, const Call& c) {
                return w.vacation(c.account, false);
            }});
    b.bind({"POST", "/api/vacation", Session::required, {}, [](World& w, const Call& c) {
                return w.vacation(c.account, true);
            }});
}
