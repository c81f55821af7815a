// Messages: the reports the world writes to a player, read, deleted and cleared; quiet notices
// acknowledged at once; loot attached to a report, claimed into the inventory.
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
    // Valid JSON that is no object, such as an array, also falls through to "text", so the client
    // gets a dictionary in every case.
    if (doc.isObject()) return doc.object();
    return body.isEmpty() ? QJsonObject{} : QJsonObject{{"text", body}};
}
} // namespace

// New messages go to the end, so the list runs from oldest to newest, which messages() relies on.
// The event carries kind and subject only; the body is fetched through the message list.
void World::add_message(int account, const QString& kind, const QString& subject, const QString& body) {
    _state.messages.append({_state.next_id++, account, kind, subject, body, now(), false});
    if (push) push(account, "message", QJsonObject{{"kind", kind}, {"subject", subject}});
}

// Stores the body as compact JSON through the plain overload, then completes the entry it has just
// appended. The event goes out before reward and quiet are set, so the push callback must not add
// a message itself: last() would then be a different one.
void World::add_message(int account, const QString& kind, const QString& subject, const QJsonObject& body,
                        const QJsonObject& reward, bool quiet) {
    add_message(account, kind, subject, QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)));
    _state.messages.last().reward = reward;
    _state.messages.last().quiet = quiet;
}

// Walks backwards so that the newest come first. The limit counts just this account's messages,
// and a negative one gives an empty list.
Reply World::messages(int account, int limit) {
    QJsonArray list;
    for (auto m = _state.messages.rbegin(); m != _state.messages.rend() && list.size() < std::max(limit, 0);
         ++m)
        if (m->account == account) {
            QJsonObject record{{"id", m->id},
                               {"kind", m->kind},
                               {"type", client_type(m->kind)},
                               {"subject", m->subject},
                               {"body", client_body(m->body)},
                               {"created_at", iso(m->at_ms)},
                               {"read", m->read},
                               {"quiet", m->quiet}};
            // The three reward fields are present only when loot is attached, and the amount is
            // left out; it shows once the loot is claimed.
            if (!m->reward.isEmpty()) {
                record["reward_kind"] = m->reward["kind"].toString();
                record["reward_name"] = m->reward["name"].toString();
                record["reward_claimed"] = m->reward_claimed;
            }
            list.append(record);
        }
    return Reply::ok(list);
}

// Reading a message twice succeeds both times. The account is part of the match, so another
// player's message looks like one that does not exist.
Reply World::message_read(int account, int message_id) {
    for (Message& m : _state.messages)
        if (m.id == message_id && m.account == account) {
            m.read = true;
            return Reply::ok(QJsonObject{});
        }
    return Reply::error(404, "Nachricht nicht gefunden");
}

// The number of removed entries decides between success and 404, so deleting the same message
// twice fails the second time. Loot not yet claimed goes with its message.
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

// Unlike deleting a single message, clearing an empty mailbox succeeds. Unclaimed loot is removed
// too.
Reply World::messages_clear(int account) {
    _state.messages.removeIf([account](const Message& m) { return m.account == account; });
    return Reply::ok(QJsonObject{});
}

// Marks quiet notices only; ordinary reports stay unread until they are opened or all are marked
// read.
Reply World::messages_seen(int account) {
    for (Message& m : _state.messages)
        if (m.account == account && m.quiet) m.read = true;
    return Reply::ok(QJsonObject{});
}

// Every unclaimed loot pack goes into the inventory; each arrival is noted quietly.
Reply World::messages_claim(int account) {
    // The loot is copied out first because add_message below appends to _state.messages, which
    // must not happen while that list is being walked.
    QList<QJsonObject> granted;
    for (Message& m : _state.messages)
        if (m.account == account && !m.reward.isEmpty() && !m.reward_claimed) {
            // Set in the same pass that collects the loot, so a repeated request finds nothing and
            // answers with 0 claimed.
            m.reward_claimed = true;
            granted.append(m.reward);
            // The subject is added to the copy alone; it becomes the item's note, telling the
            // player which report the loot came from.
            granted.last()["note"] = m.subject;
        }
    for (const QJsonObject& r : granted) {
        const QString kind = r["kind"].toString(), name = r["name"].toString();
        grant_item(account, kind, name, r["amount"].toObject(), r["note"].toString());
        // The empty reward keeps this notice from being claimable in turn, and quiet lets
        // messages_seen acknowledge it.
        add_message(account, "system", "Neuer Gegenstand im Inventar: " + name,
                    QJsonObject{{"kind", kind}, {"amount", r["amount"]}, {"note", r["note"]}}, {}, true);
    }
    return Reply::ok(QJsonObject{{"claimed", int(granted.size())}});
}

// Routes

void bind_message_routes(RouteBinder& b) {
    // A request without a limit gets the newest 50.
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
    b.bind({"POST", "/api/messages/seen", Session::required, {}, [](World& w, const Call& c) {
                return w.messages_seen(c.account);
            }});
    b.bind({"POST", "/api/messages/clear", Session::required, {}, [](World& w, const Call& c) {
                return w.messages_clear(c.account);
            }});
    b.bind({"POST", "/api/messages/claim", Session::required, {}, [](World& w, const Call& c) {
                return w.messages_claim(c.account);
            }});
}
