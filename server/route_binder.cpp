/*
 * Matches a request to a bound route or, failing that, a fixture reply, and lets a handler run
 * only on checked input. Routes and fixtures share one form of key, which is how bind lets a route
 * take over a fixture's path. Handling goes from lookup to session, body and declared fields, then
 * to the handler and, for an accepted POST, the commit. The first check that fails ends the
 * request, so the world is still untouched at that point.
 */
#include "route_binder.h"

#include "world.h"

#include <QFile>
#include <QJsonDocument>
#include <cmath>

namespace {
QString key_of(const QByteArray& method, const QString& path) {
    return QString::fromLatin1(method) + " " + path;
}

// An empty optional becomes Undefined, which marks the field as required. A fallback of 0, false
// or an empty text is still a fallback.
template <typename T> QJsonValue fallback_of(const std::optional<T>& fallback) {
    return fallback ? QJsonValue(*fallback) : QJsonValue(QJsonValue::Undefined);
}

// JSON numbers are doubles, so 5.0 passes as an integer and 5.5 does not. The bound of 2e9 lies
// inside the range of int, so Call::integer can return the number unchanged. An undefined value
// matches no type.
bool has_type(const QJsonValue& v, Field::Type type) {
    switch (type) {
    case Field::Type::integer:
        return v.isDouble() && v.toDouble() == std::floor(v.toDouble()) && std::fabs(v.toDouble()) < 2e9;
    case Field::Type::text:
        return v.isString();
    case Field::Type::flag:
        return v.isBool();
    }
    return false;
}

// A query as an object of whole numbers where they are numbers, so that it is checked like a body.
QJsonObject query_object(const QUrlQuery& query) {
    // "50" becomes the number 50, while "abc" or a number too large for int stays text and so
    // fails an integer field. If a key is repeated, the last value wins.
    QJsonObject object;
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        bool ok = false;
        const int n = value.toInt(&ok);
        object[key] = ok ? QJsonValue(n) : QJsonValue(value);
    }
    return object;
}
} // namespace

Field body_int(const char* name, std::optional<int> fallback) {
    return {Field::In::body, Field::Type::integer, name, fallback_of(fallback)};
}
Field body_text(const char* name, std::optional<QString> fallback) {
    return {Field::In::body, Field::Type::text, name, fallback_of(fallback)};
}
Field body_flag(const char* name, std::optional<bool> fallback) {
    return {Field::In::body, Field::Type::flag, name, fallback_of(fallback)};
}
Field query_int(const char* name, std::optional<int> fallback) {
    return {Field::In::query, Field::Type::integer, name, fallback_of(fallback)};
}

Field query_text(const char* name, std::optional<QString> fallback) {
    return {Field::In::query, Field::Type::text, name, fallback_of(fallback)};
}

// Keeps a reference, so the world must outlive the binder. If the resource yields no JSON object,
// the fixtures are empty and only bound routes answer.
RouteBinder::RouteBinder(World& world) : _world(world) {
    QFile file(":/fixtures/replies.json");
    file.open(QIODevice::ReadOnly);
    _fixtures = QJsonDocument::fromJson(file.readAll()).object();
}

void RouteBinder::bind(Route route) {
    // The key has to be built before the route is moved from. Binding the same method and path
    // again replaces the earlier route.
    const QString key = key_of(route.method, route.path);
    _fixtures.remove(key);
    _routes.insert(key, std::move(route));
}

bool RouteBinder::has_route(const QByteArray& method, const QString& path) const {
    return _routes.contains(key_of(method, path));
}

Reply RouteBinder::handle(const HttpRequest& request) {
    const QString key = key_of(request.method, request.path);
    const auto found = _routes.constFind(key);
    const Route* route = found != _routes.cend() ? &*found : nullptr;
    if (!route && !_fixtures.contains(key)) return Reply::error(404, "Unbekannte Anfrage");

    const QByteArray authorization = request.headers.value("authorization");
    // Skips the seven characters of "Bearer ". Without that prefix the token stays empty and the
    // account 0.
    const QString token =
        authorization.startsWith("Bearer ") ? QString::fromUtf8(authorization.mid(7)) : QString();
    const int account = token.isEmpty() ? 0 : _world.account_of(token);
    // An open route goes on with account 0, or with the caller's account if the token is valid. A
    // fixture has no route and therefore needs an account.
    if (!(route && route->session == Session::open) && !account) return Reply::error(401, "Nicht angemeldet");

    QJsonObject body;
    if (request.method == "POST") {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return Reply::error(400, "Ungültige Anfrage: erwartet wird ein JSON-Objekt");
        body = doc.object();
    }
    if (!route) return Reply::ok(_fixtures.value(key));

    Call call{request, body, account, token, {}};
    const QJsonObject query = query_object(request.query);
    for (const Field& field : route->fields) {
        const QJsonObject& from = field.in == Field::In::body ? body : query;
        const QJsonValue value = from.value(field.name);
        // A JSON null counts as present and mistyped, so the fallback does not replace it.
        if (has_type(value, field.type))
            call.fields.insert(field.name, value);
        else if (!from.contains(field.name) && !field.fallback.isUndefined())
            call.fields.insert(field.name, field.fallback);
        else
            return Reply::error(400, "Ungültiges Feld: " + field.name);
    }
    const Reply reply = route->handle(_world, call);
    // The order of the conditions matters: commit runs only for a POST whose reply is below 400.
    if (request.method == "POST" && reply.status < 400 && !_world.commit())
        return Reply::error(500, "Die Änderung ließ sich nicht speichern");
    return reply;
}
