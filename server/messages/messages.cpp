// Messages: the reports the world writes to a player, read, deleted and cleared.
#include "route_binder.h"
#include "routes.h"
#include "world.h"

#include <QJsonDocument>

namespace {
// The type the client sorts by: the world writes "espionage" and "transport" reports, the client
// reads them as "spy" and "trade".
QString client_type(const QString& kind) {
    if (kind == "espionage") return "spy";
    if (kind == "transport") return "trade";
    return kind;
}

// The body as a dictionary: a stored JSON object as it stands, any other text under "text".
QJsonObject client_body(const QString& body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8());
    if (doc.isObject()) return doc.object();
    return body.isEmpty() ? QJsonObject{} : QJsonObject{{"text", body}};
}
} // namespace

void World::add_message(int account, const QString& kind, const QString& subject, const QString& body) {
    _state.messages.append({_state.next_id++, account, kind, subject, body, now(), false});
    if (push) push(account, "message", QJsonObject{{"kind", kind}, {"subject", subject}});
}

Reply World::messages(int account, int limit) {
    QJsonArray list;
    for (auto m = _state.messages.rbegin(); m != _state.messages.rend() && list.size() < std::max(limit, 0);
         ++m)
        if (m->account == account)
            list.append(QJsonObject{{"id", m->id},
                                    {"kind", m->kind},
                                    {"type", client_type(m->kind)},
                                    {"subject", m->subject},
                                    {"body", client_body(m->body)},
                                    {"created_at", iso(m->at_ms)},
                                    {"read", m->read}});
    return Reply::ok(list);
}

Reply World::message_read(int account, int message_id) {
    for (Message& m : _state.messages)
        if (m.id == message_id && m.account == account) {
            m.read = true;
            return Reply::ok(QJsonObject{});
        }
    return Reply::error(404, "Nachricht nicht gefunden");
}

Reply World::message_delete(int account, int message_id) {
    const qsizetype removed = _state.messages.removeIf(
        [&](const Message& m) { return m.id == message_id && m.account == account; });
    return removed ? Reply::ok(QJsonObject{}) : Reply::error(404, "Nachricht nicht gefunden");
}

Reply World::messages_read_all(int account) {
    for (Message& m : _state.messages)
        if (m.account == account) m.read = true;
    return Reply::ok(QJsonObject{});
}

Reply World::messages_clear(int account) {
    _state.messages.removeIf([account](const Message& m) { return m.account == account; });
    return Reply::ok(QJsonObject{});
}

// Routes

void bind_message_routes(RouteBinder& b) {
    b.bind({"GET", "/api/messages", Session::required, {query_int("limit", 50)}, [](World& w, const Call& c) {
                return w.messages(c.account, c.integer("limit"));
            }});
    b.bind({"POST",
            "/api/messages/read",
            Session::required,
            {body_int("message_id")},
            [](World& w, const Call& c) { return w.message_read(c.account, c.integer("message_id")); }});
    b.bind({"POST",
            "/api/messages/delete",
            Session::required,
            {body_int("message_id")},
            [](World& w, const Call& c) { return w.message_delete(c.account, c.integer("message_id")); }});
    b.bind({"POST", "/api/messages/read_all", Session::required, {}, [](World& w, const Call& c) {
                return w.messages_read_all(c.account);
            }});
    b.bind({"POST", "/api/messages/seen", Session::required, {}, [](World&, const Call&) {
                return Reply::ok(QJsonObject{});
            }});
    b.bind({"POST", "/api/messages/clear", Session::required, {}, [](World& w, const Call& c) {
                return w.messages_clear(c.account);
            }});
    b.bind({"POST", "/api/messages/claim", Session::required, {}, [](World&, const Call&) {
                return Reply::ok(QJsonObject{{"claimed", 0}});
            }});
}
