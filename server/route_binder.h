#pragma once
// The one table of the server's routes and the one place where a request meets it. Each domain
// declares its routes here: method, path, whether a session is needed, and the fields the route
// reads (from the body or the query) with their types. The binder checks all of that the same way
// for every route and hands the handler the checked values:
//   404 "Unbekannte Anfrage"   no route and no fixture reply for method and path
//   401 "Nicht angemeldet"     a route that needs a session without a valid bearer token
//   400 "Ungültige Anfrage: erwartet wird ein JSON-Objekt"   a POST body that is not an object
//   400 "Ungültiges Feld: <name>"   the first declared field that is missing or of another type
// A field with a fallback may be absent, never mistyped. Paths whose domain is not built yet are
// answered from the fixture replies (every one needs a session); a fixture stays only until a
// route takes its path. After every POST that a route accepted the world commits (a refusal
// changed nothing); a failed commit answers 500 "Die Änderung ließ sich nicht speichern".
//
// Owned by main next to the world it serves; lives as long as the server. Single thread.
#include "http_message.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

class World;

enum class Session { open, required };

struct Field {
    enum class In { body, query };
    enum class Type { integer, text, flag };
    In in;
    Type type;
    QString name;
    QJsonValue fallback = QJsonValue::Undefined; // undefined: the field must be there
};

Field body_int(const char* name, std::optional<int> fallback = {});
Field body_text(const char* name, std::optional<QString> fallback = {});
Field body_flag(const char* name, std::optional<bool> fallback = {});
Field query_int(const char* name, std::optional<int> fallback = {});
Field query_text(const char* name, std::optional<QString> fallback = {});

// What a handler gets: the caller and the checked fields.
struct Call {
    const HttpRequest& request;
    QJsonObject body; // the whole body of a POST
    int account = 0;  // 0 on an open route without a session
    QString token;
    QHash<QString, QJsonValue> fields;

    int integer(const QString& name) const { return fields.value(name).toInt(); }
    QString text(const QString& name) const { return fields.value(name).toString(); }
    bool flag(const QString& name) const { return fields.value(name).toBool(); }
};

struct Route {
    QByteArray method;
    QString path;
    Session session;
    QList<Field> fields;
    std::function<Reply(World&, const Call&)> handle;
};

class RouteBinder {
public:
    // Reads the fixture replies from the embedded resources.
    explicit RouteBinder(World& world);
    void bind(Route route);
    Reply handle(const HttpRequest& request);

    bool has_route(const QByteArray& method, const QString& path) const;
    // "METHOD /path" of every reply still answered from the fixtures.
    QStringList fixture_keys() const { return _fixtures.keys(); }

private:
    World& _world;
    QHash<QString, Route> _routes; // "METHOD /path" -> route
    QJsonObject _fixtures;         // "METHOD /path" -> reply body
};
