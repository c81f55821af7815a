/*
 * Turns one HTTP request into one Reply, either by calling World or from a table of canned
 * answers. Router::handle looks the method and path up in ROUTES, works out the account from the
 * bearer token, parses a POST body and then runs the matched handler with a Call. Most handlers
 * read their arguments through with_fields and Fields, which turn a missing or mistyped field into
 * a 400 reply. GET handlers that take arguments put their query through query_numbers first, so
 * the same reader serves both. Paths found only in the fixtures get their stored reply, and need a
 * session.
 */
#include "routes.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <cmath>
#include <optional>

namespace {
// Reads the fields of a request body or query; remembers the first that is missing or mistyped.
class Fields {
public:
    // Keeps its own copy of the object, so a temporary such as the result of query_numbers may be
    // passed in.
    explicit Fields(const QJsonObject& object) : _object(object) {}

    // JSON has a single number type, so whole numbers are recognised by value: 3 and 3.0 both give
    // 3, while 2.5 and the string "3" count as mistyped. The 2e9 bound keeps the result inside the
    // range of int, which ends at 2147483647.
    int integer(const char* key, std::optional<int> fallback = {}) {
        const QJsonValue v = _object.value(key);
        if (v.isDouble() && v.toDouble() == std::floor(v.toDouble()) && std::fabs(v.toDouble()) < 2e9)
            return v.toInt();
        return missing(key, fallback, 0);
    }
    QString text(const char* key, std::optional<QString> fallback = {}) {
        // An absent key yields an undefined value, which is no string either, so absent and
        // mistyped both end up in missing(), which tells them apart. An empty string is accepted
        // as present.
        const QJsonValue v = _object.value(key);
        if (v.isString()) return v.toString();
        return missing(key, fallback, QString());
    }
    bool flag(const char* key, std::optional<bool> fallback = {}) {
        const QJsonValue v = _object.value(key);
        if (v.isBool()) return v.toBool();
        return missing(key, fallback, false);
    }
    // An empty _bad doubles as the "no error so far" state. The answer covers only the fields read
    // up to now, so ask after the last read.
    bool valid() const { return _bad.isEmpty(); }
    Reply refusal() const { return Reply::error(400, "Ungültiges Feld: " + _bad); }

private:
    // The fallback replaces a field that is absent, not one of the wrong type: without "strand" a
    // build request gets 0, but {"strand": "x"} is refused. After a failure the caller receives
    // `none` and carries on reading, so that value must not be used before valid() has been
    // checked.
    template <typename T> T missing(const char* key, const std::optional<T>& fallback, T none) {
        if (!_object.contains(key) && fallback) return *fallback;
        // Only the first failure is kept, so the order in which a handler reads its fields decides
        // which name the client sees.
        if (_bad.isEmpty()) _bad = key;
        return none;
    }
    QJsonObject _object;
    QString _bad;
};

// A query as an object of whole numbers, so that `Fields` reads it like a body.
QJsonObject query_numbers(const QUrlQuery& query) {
    QJsonObject numbers;
    // For a repeated key the last value wins, since each assignment overwrites the one before.
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        bool ok = false;
        const int n = value.toInt(&ok);
        // Text that is no int stays a string, so that Fields::integer refuses it: "planet_id=12"
        // becomes 12, while "planet_id=abc" and "planet_id=" lead to a 400 and not to the
        // fallback.
        numbers[key] = ok ? QJsonValue(n) : QJsonValue(value);
    }
    return numbers;
}

// What a handler gets to see of one request. `request` is a reference and holds only while
// Router::handle runs. `body` is empty unless the method is POST, and `account` is 0 when an open
// route is called without a valid session.
struct Call {
    const HttpRequest& request;
    QJsonObject body;
    int account;
    QString token;
};

using Handler = Reply (*)(World&, const Call&);
// One row of the table. `handle` is a plain function pointer, so a lambda used here must not
// capture anything; all it needs comes in through World and Call.
struct Route {
    const char* method;
    const char* path;
    bool open; // needs no session
    Handler handle;
};

// Replies with `run(fields)` once every field it read was there.
template <typename Run> Reply with_fields(const QJsonObject& object, Run run) {
    Fields f(object);
    // `run` goes through to its end even when a field is bad, and its reply is then thrown away.
    // That is why handlers test f.valid() before they call World: otherwise World could change
    // although the client is told 400. The empty Reply{} they return in that case is never sent.
    Reply reply = run(f);
    return f.valid() ? reply : f.refusal();
}

// Shared by the Apple and Game Center routes. The two link routes are not open, so without a
// session they answer 401 before getting here.
Reply cannot_verify(World&, const Call&) {
    return Reply::error(400, "Diese Plattform-Anmeldung kann der Server nicht prüfen");
}

// Paths are compared whole, so "/api/galaxy" does not catch "/api/galaxy/map" and the order of the
// rows is free as long as no method and path pair appears twice. The fleet preview and send rows
// bypass Fields and hand the raw body to World::fleet_order, differing only in the last argument.
const Route ROUTES[] = {
    {"GET", "/api/health", true,
     [](World&, const Call&) {
         return Reply::ok(
             QJsonObject{{"ok", true}, {"time", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}});
     }},
    {"GET", "/api/gamedata", true, [](World& w, const Call&) { return Reply::ok(w.catalogue().gamedata()); }},
    {"POST", "/api/register", true,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const QString user = f.text("username"), password = f.text("password");
             // The user name loses surrounding blanks here and in login alike, so both look at the
             // same name; the password is passed on exactly as typed.
             return f.valid() ? w.register_account(user.trimmed(), password) : Reply{};
         });
     }},
    {"POST", "/api/login", true,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const QString user = f.text("username"), password = f.text("password"),
                           code = f.text("code", "");
             return f.valid() ? w.login(user.trimmed(), password, code) : Reply{};
         });
     }},
    {"POST", "/api/login/apple", true, cannot_verify},
    {"POST", "/api/login/gamecenter", true, cannot_verify},
    {"POST", "/api/link/apple", false, cannot_verify},
    {"POST", "/api/link/gamecenter", false, cannot_verify},
    {"GET", "/api/me", false, [](World& w, const Call& c) { return w.me(c.account); }},
    {"POST", "/api/password", false,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const QString old_password = f.text("old_password"), new_password = f.text("new_password");
             // The token goes along with the account, so World can tell which session made the
             // call.
             return f.valid() ? w.change_password(c.account, c.token, old_password, new_password) : Reply{};
         });
     }},
    {"POST", "/api/account/delete", false,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const QString password = f.text("password");
             return f.valid() ? w.delete_account(c.account, password) : Reply{};
         });
     }},
    {"POST", "/api/2fa/setup", false, [](World& w, const Call& c) { return w.totp_setup(c.account); }},
    {"POST", "/api/2fa/enable", false,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const QString code = f.text("code");
             return f.valid() ? w.totp_enable(c.account, code) : Reply{};
         });
     }},
    {"POST", "/api/2fa/disable", false,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const QString code = f.text("code");
             return f.valid() ? w.totp_disable(c.account, code) : Reply{};
         });
     }},
    {"POST", "/api/mode", false,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const QString mode = f.text("mode");
             return f.valid() ? w.set_mode(c.account, mode) : Reply{};
         });
     }},
    {"GET", "/api/vacation", false, [](World& w, const Call& c) { return w.vacation(c.account, false); }},
    {"POST", "/api/vacation", false, [](World& w, const Call& c) { return w.vacation(c.account, true); }},
    {"GET", "/api/overview", false,
     [](World& w, const Call& c) {
         return with_fields(query_numbers(c.request.query), [&](Fields& f) {
             // Without planet_id the handler passes 0 on to World instead of refusing the request.
             const int planet = f.integer("planet_id", 0);
             return f.valid() ? w.overview(c.account, planet) : Reply{};
         });
     }},
    {"GET", "/api/planet", false,
     [](World& w, const Call& c) {
         return with_fields(query_numbers(c.request.query), [&](Fields& f) {
             // This route calls its parameter "id", unlike its neighbours. Unknown fields are not
             // reported, so "planet_id=5" would be ignored here and 0 used.
             const int planet = f.integer("id", 0);
             return f.valid() ? w.planet(c.account, planet) : Reply{};
         });
     }},
    {"POST", "/api/planet/power", false,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const int planet = f.integer("planet_id"), percent = f.integer("percent");
             const QString key = f.text("key");
             // Must be a JSON boolean when present; 1 or "true" is refused, not converted.
             const bool preview = f.flag("preview", false);
             return f.valid() ? w.planet_power(c.account, planet, key, percent, preview) : Reply{};
         });
     }},
    {"POST", "/api/planet/abandon", false,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const int planet = f.integer("planet_id");
             return f.valid() ? w.planet_abandon(c.account, planet) : Reply{};
         });
     }},
    {"POST", "/api/planet/rename", false,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const int planet = f.integer("planet_id");
             const QString name = f.text("name");
             return f.valid() ? w.rename_planet(c.account, planet, name) : Reply{};
         });
     }},
    {"GET", "/api/tree", false,
     [](World& w, const Call& c) {
         return with_fields(query_numbers(c.request.query), [&](Fields& f) {
             const int planet = f.integer("planet_id", 0);
             return f.valid() ? w.tree(c.account, planet) : Reply{};
         });
     }},
    {"POST", "/api/build", false,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const int planet = f.integer("planet_id"), strand = f.integer("strand", 0);
             const QString key = f.text("key");
             return f.valid() ? w.build(c.account, planet, key, strand) : Reply{};
         });
     }},
    {"POST", "/api/research", false,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const int planet = f.integer("planet_id");
             const QString key = f.text("key");
             return f.valid() ? w.research(c.account, planet, key) : Reply{};
         });
     }},
    {"POST", "/api/shipyard", false,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const int planet = f.integer("planet_id"), amount = f.integer("amount");
             const QString kind = f.text("kind"), key = f.text("key");
             return f.valid() ? w.shipyard(c.account, planet, kind, key, amount) : Reply{};
         });
     }},
    {"POST", "/api/queue/cancel", false,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const int item = f.integer("item_id");
             return f.valid() ? w.cancel_queue(c.account, item) : Reply{};
         });
     }},
    {"POST", "/api/queue/move", false,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const int item = f.integer("item_id");
             const QString direction = f.text("direction");
             return f.valid() ? w.queue_move(c.account, item, direction) : Reply{};
         });
     }},
    {"POST", "/api/recycle", false,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const int planet = f.integer("planet_id"), amount = f.integer("amount");
             const QString kind = f.text("kind"), key = f.text("key");
             return f.valid() ? w.recycle(c.account, planet, kind, key, amount) : Reply{};
         });
     }},
    {"GET", "/api/galaxy", false,
     [](World& w, const Call& c) {
         return with_fields(query_numbers(c.request.query), [&](Fields& f) {
             const int galaxy = f.integer("galaxy"), system = f.integer("system");
             return f.valid() ? w.galaxy(c.account, galaxy, system) : Reply{};
         });
     }},
    {"GET", "/api/galaxy/map", false,
     [](World& w, const Call& c) {
         return with_fields(query_numbers(c.request.query), [&](Fields& f) {
             const int galaxy = f.integer("galaxy");
             return f.valid() ? w.galaxy_map(c.account, galaxy) : Reply{};
         });
     }},
    {"GET", "/api/galaxy/scan", false,
     [](World& w, const Call& c) {
         return with_fields(query_numbers(c.request.query), [&](Fields& f) {
             const int galaxy = f.integer("galaxy");
             return f.valid() ? w.galaxy_scan(c.account, galaxy) : Reply{};
         });
     }},
    {"POST", "/api/fleet/preview", false,
     [](World& w, const Call& c) { return w.fleet_order(c.account, c.body, false); }},
    {"POST", "/api/fleet/send", false,
     [](World& w, const Call& c) { return w.fleet_order(c.account, c.body, true); }},
    {"POST", "/api/fleet/recall", false,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const int fleet = f.integer("fleet_id");
             return f.valid() ? w.fleet_recall(c.account, fleet) : Reply{};
         });
     }},
    {"GET", "/api/messages", false,
     [](World& w, const Call& c) {
         return with_fields(query_numbers(c.request.query), [&](Fields& f) {
             // Only type and size are checked here; any whole number that Fields accepts goes to
             // World unchanged, with 50 standing in when the parameter is absent.
             const int limit = f.integer("limit", 50);
             return f.valid() ? w.messages(c.account, limit) : Reply{};
         });
     }},
    {"POST", "/api/messages/read", false,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const int message = f.integer("message_id");
             return f.valid() ? w.message_read(c.account, message) : Reply{};
         });
     }},
    {"POST", "/api/messages/delete", false,
     [](World& w, const Call& c) {
         return with_fields(c.body, [&](Fields& f) {
             const int message = f.integer("message_id");
             return f.valid() ? w.message_delete(c.account, message) : Reply{};
         });
     }},
    {"POST", "/api/messages/read_all", false,
     [](World& w, const Call& c) { return w.messages_read_all(c.account); }},
    {"POST", "/api/messages/seen", false, [](World&, const Call&) { return Reply::ok(QJsonObject{}); }},
    {"POST", "/api/messages/clear", false,
     [](World& w, const Call& c) { return w.messages_clear(c.account); }},
    {"POST", "/api/messages/claim", false,
     [](World&, const Call&) {
         // A fixed answer that leaves World untouched.
         return Reply::ok(QJsonObject{{"claimed", 0}});
     }},
};
} // namespace

// The fixtures are read once, from the resources built into the program. Each key is a method and
// a path joined by a space, as in "GET /api/me", and its value is the complete reply.
Router::Router(World& world) : _world(world) {
    QFile file(":/fixtures/replies.json");
    file.open(QIODevice::ReadOnly);
    _fixtures = QJsonDocument::fromJson(file.readAll()).object();
}

// The checks run in a fixed order: unknown path 404, no session 401, unusable body 400, then the
// handler. A POST with neither a session nor a valid body therefore gets 401.
Reply Router::handle(const HttpRequest& request) {
    const Route* route = nullptr;
    for (const Route& r : ROUTES)
        if (request.method == r.method && request.path == r.path) route = &r;
    // Must be built the same way as the keys in the fixture file. A row in ROUTES takes precedence
    // over a fixture of the same name.
    const QString fixture_key = QString::fromLatin1(request.method) + " " + request.path;
    if (!route && !_fixtures.contains(fixture_key)) return Reply::error(404, "Unbekannte Anfrage");

    const QByteArray authorization = request.headers.value("authorization");
    // The prefix is matched exactly, and 7 is its length including the blank. A missing header or
    // another scheme leaves the token empty, which counts as no session.
    const QString token =
        authorization.startsWith("Bearer ") ? QString::fromUtf8(authorization.mid(7)) : QString();
    const int account = token.isEmpty() ? 0 : _world.account_of(token);
    // Account 0 means nobody is logged in. A fixture path has no Route and so cannot be open; an
    // open route goes ahead even if the token it was sent is unknown.
    if (!(route && route->open) && !account) return Reply::error(401, "Nicht angemeldet");

    QJsonObject body;
    if (request.method == "POST") {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
        // An empty body is a parse error too, so a POST without arguments, such as
        // /api/messages/seen, still has to send {}. Arrays are refused because handlers read
        // fields by name.
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return Reply::error(400, "Ungültige Anfrage: erwartet wird ein JSON-Objekt");
        body = doc.object();
    }
    // For a fixture the body has been checked for form but its content has no influence on the
    // reply.
    if (!route) return Reply::ok(_fixtures.value(fixture_key));
    return route->handle(_world, Call{request, body, account, token});
}
