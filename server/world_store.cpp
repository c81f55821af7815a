/*
 * Keeps a WorldState in an SQLite database through Qt's SQL module. The constructor opens a
 * connection and creates the tables, save rewrites their whole content from the given state inside
 * one transaction, and load fills a state from them. Scalars get columns of their own, while maps,
 * coordinates and free-form records pass through the JSON helpers into text columns. The inserts
 * carry no column names, so table layout, bound values and column counts have to change together.
 * The connection is looked up by name in each method, and the text of the last failed open or save
 * stays in _error.
 */
#include "world_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
// The column order here is the order in which save binds its values. IF NOT EXISTS leaves an
// existing table untouched, so a column added here does not reach a database that already has that
// table, and an insert with the new number of values would then fail to prepare. Tables with a seq
// column hold lists whose order matters.
const char* const SCHEMA[] = {
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY, username TEXT NOT NULL, salt BLOB, "
    "hash BLOB, totp_secret TEXT, totp_enabled INTEGER, mode TEXT, mode_changeable_ms INTEGER, "
    "vacation INTEGER, created_ms INTEGER, points REAL, research TEXT)",
    "CREATE TABLE IF NOT EXISTS sessions (token_digest BLOB PRIMARY KEY, account INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS planets (id INTEGER PRIMARY KEY, owner INTEGER, name TEXT, galaxy INTEGER, "
    "system INTEGER, position INTEGER, home INTEGER, metal REAL, crystal REAL, deuterium REAL, "
    "updated_ms INTEGER, buildings TEXT, strands TEXT, ships TEXT, defenses TEXT, power TEXT, "
    "temp_max INTEGER)",
    "CREATE TABLE IF NOT EXISTS jobs (seq INTEGER PRIMARY KEY, id INTEGER, account INTEGER, planet INTEGER, "
    "kind TEXT, key TEXT, strand INTEGER, target_level INTEGER, amount INTEGER, done INTEGER, "
    "start_ms INTEGER, finish_ms INTEGER, unit_ms REAL, cost TEXT)",
    "CREATE TABLE IF NOT EXISTS fleets (seq INTEGER PRIMARY KEY, id INTEGER, account INTEGER, "
    "origin_planet INTEGER, mission TEXT, state TEXT, origin TEXT, target TEXT, ships TEXT, cargo TEXT, "
    "depart_ms INTEGER, arrive_ms INTEGER, hold_until_ms INTEGER, return_ms INTEGER, arrived INTEGER)",
    "CREATE TABLE IF NOT EXISTS messages (seq INTEGER PRIMARY KEY, id INTEGER, account INTEGER, kind TEXT, "
    "subject TEXT, body TEXT, at_ms INTEGER, read INTEGER)",
    "CREATE TABLE IF NOT EXISTS message_extras (id INTEGER PRIMARY KEY, quiet INTEGER, reward TEXT, "
    "claimed INTEGER)",
    "CREATE TABLE IF NOT EXISTS items (seq INTEGER PRIMARY KEY, id INTEGER, account INTEGER, kind TEXT, "
    "name TEXT, amount TEXT, note TEXT, granted_ms INTEGER, redeemed_ms INTEGER)",
    "CREATE TABLE IF NOT EXISTS alliances (id INTEGER PRIMARY KEY, name TEXT, tag TEXT, members TEXT)",
    "CREATE TABLE IF NOT EXISTS tallies (account INTEGER PRIMARY KEY, counts TEXT)",
    "CREATE TABLE IF NOT EXISTS rivals (account INTEGER PRIMARY KEY)",
    "CREATE TABLE IF NOT EXISTS perks (account INTEGER PRIMARY KEY, record TEXT)",
    "CREATE TABLE IF NOT EXISTS progression (account INTEGER PRIMARY KEY, record TEXT)",
    "CREATE TABLE IF NOT EXISTS tasks (account INTEGER PRIMARY KEY, record TEXT)",
    "CREATE TABLE IF NOT EXISTS trade (id INTEGER PRIMARY KEY, record TEXT)",
    "CREATE TABLE IF NOT EXISTS missions (account INTEGER PRIMARY KEY, record TEXT)",
    "CREATE TABLE IF NOT EXISTS profiles (account INTEGER PRIMARY KEY, record TEXT)",
    "CREATE TABLE IF NOT EXISTS bounties (seq INTEGER PRIMARY KEY, id INTEGER, target INTEGER, placer INTEGER, "
    "metal REAL, crystal REAL, deuterium REAL, placed_ms INTEGER)",
    "CREATE TABLE IF NOT EXISTS alliance_books (alliance INTEGER PRIMARY KEY, record TEXT)",
    "CREATE TABLE IF NOT EXISTS treaties (id INTEGER PRIMARY KEY, record TEXT)",
};
// The tables that save empties before writing. A table that is in SCHEMA and filled by save but
// absent here would keep its old rows, and the next save would collide with their primary keys.
// The tables declare no foreign keys, so the order of the names does not matter.
const char* const TABLES[] = {"meta",     "accounts", "sessions",  "planets", "jobs",   "fleets",     "messages",
                              "message_extras", "items", "alliances", "tallies", "rivals",  "perks",
                              "progression", "tasks", "profiles", "bounties", "trade", "missions",
                              "alliance_books", "treaties"};

// Maps and records go into one text column as compact JSON.
QString text_of(const QJsonObject& o) {
    // An empty object becomes "{}", not an empty text.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
// Lenient by design of the JSON calls: NULL, text that does not parse and a JSON array all give an
// empty object, so the readers built on this yield empty maps instead of an error.
QJsonObject object_of(const QVariant& v) {
    return QJsonDocument::fromJson(v.toString().toUtf8()).object();
}
// A map with x at 3 and y at 0 becomes {"x":3,"y":0}; entries with a zero count are kept.
// QJsonObject sorts its keys, so the text does not depend on the hash's iteration order.
QString text_of(const QHash<QString, int>& map) {
    QJsonObject o;
    for (auto i = map.begin(); i != map.end(); ++i)
        o[i.key()] = i.value();
    return text_of(o);
}
// Reverses text_of for counts. A value that is not a whole number is read as 0, but its key still
// enters the map.
QHash<QString, int> counts_of(const QVariant& v) {
    QHash<QString, int> map;
    const QJsonObject o = object_of(v);
    for (auto i = o.begin(); i != o.end(); ++i)
        map[i.key()] = i.value().toInt();
    return map;
}
// The numbers of a key keep their list order, so x with 3 and 1 becomes {"x":[3,1]}.
QString text_of(const QHash<QString, QList<int>>& map) {
    QJsonObject o;
    for (auto i = map.begin(); i != map.end(); ++i) {
        QJsonArray levels;
        for (const int n : i.value())
            levels.append(n);
        o[i.key()] = levels;
    }
    return text_of(o);
}
// A key enters the map only when its first number is appended. A key saved with an empty list,
// "x":[], is therefore absent after reading, and value() still returns an empty list for it.
QHash<QString, QList<int>> strands_of(const QVariant& v) {
    QHash<QString, QList<int>> map;
    const QJsonObject o = object_of(v);
    for (auto i = o.begin(); i != o.end(); ++i)
        for (const QJsonValue& n : i.value().toArray())
            map[i.key()].append(n.toInt());
    return map;
}
// The parts are stored by name, so reading them back does not depend on their order in the text.
QString text_of(const GameRules::Coords& c) {
    return text_of(QJsonObject{{"galaxy", c.galaxy}, {"system", c.system}, {"position", c.position}});
}
// Each missing part falls back to 1: {"galaxy":3} reads as 3, 1, 1, and unreadable text as 1, 1,
// 1. The braces fill Coords by position, in the order galaxy, system, position.
GameRules::Coords coords_of(const QVariant& v) {
    const QJsonObject o = object_of(v);
    return {o["galaxy"].toInt(1), o["system"].toInt(1), o["position"].toInt(1)};
}

// One prepared insert, its values bound in column order.
class Insert {
public:
    // Builds one placeholder per column, so "meta" with 2 gives INSERT INTO meta VALUES (?,?).
    // SQLite checks the count against the table while preparing; a mismatch or an unknown table
    // leaves _ok false, and the failure shows at the first run.
    Insert(const QSqlDatabase& db, const char* table, int columns) : _query(db) {
        QStringList marks;
        for (int i = 0; i < columns; ++i)
            marks.append("?");
        _ok = _query.prepare(QString("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(",")));
    }
    // Expects exactly one value per placeholder. The statement is prepared once and executed again
    // for each row with new values.
    bool run(const QVariantList& values) {
        if (!_ok) return false;
        for (int i = 0; i < values.size(); ++i)
            _query.bindValue(i, values[i]);
        // The result is kept as well as returned, so after one failed row further calls are
        // refused and error() still describes that first failure.
        return _ok = _query.exec();
    }
    // Covers a failed prepare as well as a failed exec, since both leave their error on the same
    // query.
    QString error() const { return _query.lastError().text(); }

private:
    QSqlQuery _query;
    bool _ok = false;
};
} // namespace

// The object's address in hexadecimal makes the connection name, for example "world-store-7f10",
// so two stores alive at once do not share a connection. Failures do not throw: they leave their
// text in _error.
WorldStore::WorldStore(const QString& file)
    : _connection(QString("world-store-%1").arg(quintptr(this), 0, 16)) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", _connection);
    // An empty path selects an in-memory database, whose content is gone once the connection
    // closes.
    db.setDatabaseName(file.isEmpty() ? QString(":memory:") : file);
    if (!db.open()) {
        _error = db.lastError().text();
        return;
    }
    QSqlQuery query(db);
    // Running this against an existing database changes nothing, so it happens at each start. The
    // first failing statement ends the setup.
    for (const char* statement : SCHEMA)
        if (!query.exec(statement)) {
            _error = query.lastError().text();
            return;
        }
}

WorldStore::~WorldStore() {
    // The false keeps the lookup from opening a closed connection just to close it again. The
    // handle is a temporary that is gone at the end of this statement, which matters because Qt
    // wants no handle left on a connection when it is removed.
    QSqlDatabase::database(_connection, false).close();
    QSqlDatabase::removeDatabase(_connection);
}

// Replaces the stored world as a unit: after a failure the previous save is still there, because
// the deletes and inserts share one transaction. Returns false with the reason in _error. The
// incoming and deliveries lists are not written, so they do not survive a save and load.
bool WorldStore::save(const WorldState& s) {
    QSqlDatabase db = QSqlDatabase::database(_connection, false);
    // The open check comes first, so no transaction is attempted on a closed connection.
    if (!db.isOpen() || !db.transaction()) {
        _error = db.lastError().text();
        return false;
    }
    // Rolls back, which also brings back the rows deleted below, and returns false so that each
    // step can end with "return fail(...)". Any step that fails after the transaction has begun
    // has to leave through here, or the transaction would stay open.
    const auto fail = [&](const QString& why) {
        _error = why;
        db.rollback();
        return false;
    };
    QSqlQuery clear(db);
    // Emptying comes before all inserts because the new rows reuse the ids and seq numbers of the
    // old ones. It also drops records that no longer exist in the state, without having to track
    // removals.
    for (const char* table : TABLES)
        if (!clear.exec(QString("DELETE FROM %1").arg(table))) return fail(clear.lastError().text());

    Insert meta(db, "meta", 2);
    // Stored under a key that load asks for by name. Without it a reloaded world would hand out
    // ids from the default again, although they are already taken.
    if (!meta.run({"next_id", s.next_id})) return fail(meta.error());
    Insert accounts(db, "accounts", 12);
    // The row takes its id from the record, not from the map key, and load uses that id as the key
    // again. The two therefore have to agree, here and for planets and alliances. The vacation
    // column holds vacation_until_ms.
    for (const WorldState::Account& a : s.accounts)
        if (!accounts.run({a.id, a.username, a.password.salt, a.password.hash, a.totp_secret, a.totp_enabled,
                           a.mode, qlonglong(a.mode_changeable_ms), qlonglong(a.vacation_until_ms), qlonglong(a.created_ms),
                           a.points, text_of(a.research)}))
            return fail(accounts.error());
    // The map key, a digest, goes in as the primary key; the column is a BLOB, so its bytes are
    // kept unchanged.
    Insert sessions(db, "sessions", 2);
    for (auto i = s.sessions.begin(); i != s.sessions.end(); ++i)
        if (!sessions.run({i.key(), i.value()})) return fail(sessions.error());
    Insert planets(db, "planets", 17);
    for (const WorldState::Planet& p : s.planets)
        if (!planets.run({p.id, p.owner, p.name, p.coords.galaxy, p.coords.system, p.coords.position, p.home,
                          p.metal, p.crystal, p.deuterium, qlonglong(p.updated_ms), text_of(p.buildings),
                          text_of(p.strands), text_of(p.ships), text_of(p.defenses), text_of(p.power),
                          p.temp_max}))
            return fail(planets.error());
    Insert jobs(db, "jobs", 14);
    // The list index is stored as seq and load sorts by it, so the queue order survives. Jobs with
    // ids 9, 4, 7 get seq 0, 1, 2 and come back as 9, 4, 7. Ordering by id instead would change
    // the queue. Fleets, messages, items and bounties work the same way.
    for (qsizetype n = 0; n < s.jobs.size(); ++n) {
        const WorldState::Job& j = s.jobs[n];
        if (!jobs.run({qlonglong(n), j.id, j.account, j.planet, j.kind, j.key, j.strand, j.target_level,
                       j.amount, j.done, qlonglong(j.start_ms), qlonglong(j.finish_ms), j.unit_ms,
                       text_of(j.cost)}))
            return fail(jobs.error());
    }
    Insert fleets(db, "fleets", 15);
    for (qsizetype n = 0; n < s.fleets.size(); ++n) {
        const WorldState::Fleet& f = s.fleets[n];
        if (!fleets.run({qlonglong(n), f.id, f.account, f.origin_planet, f.mission, f.state,
                         text_of(f.origin), text_of(f.target), text_of(f.ships), text_of(f.cargo),
                         qlonglong(f.depart_ms), qlonglong(f.arrive_ms), qlonglong(f.hold_until_ms),
                         qlonglong(f.return_ms), f.arrived}))
            return fail(fleets.error());
    }
    Insert messages(db, "messages", 8);
    for (qsizetype n = 0; n < s.messages.size(); ++n) {
        const WorldState::Message& m = s.messages[n];
        if (!messages.run(
                {qlonglong(n), m.id, m.account, m.kind, m.subject, m.body, qlonglong(m.at_ms), m.read}))
            return fail(messages.error());
    }
    // Only messages that are quiet or carry a reward get a row; the others come back with the
    // defaults of these fields. The claimed flag travels only in such a row. The message id is the
    // primary key here, so two such messages with the same id would fail the whole save.
    Insert extras(db, "message_extras", 4);
    for (const WorldState::Message& m : s.messages)
        if ((m.quiet || !m.reward.isEmpty()) &&
            !extras.run({m.id, m.quiet, text_of(m.reward), m.reward_claimed}))
            return fail(extras.error());
    Insert items(db, "items", 9);
    for (qsizetype n = 0; n < s.items.size(); ++n) {
        const WorldState::Item& i = s.items[n];
        if (!items.run({qlonglong(n), i.id, i.account, i.kind, i.name, text_of(i.amount), i.note,
                        qlonglong(i.granted_ms), qlonglong(i.redeemed_ms)}))
            return fail(items.error());
    }
    Insert alliances(db, "alliances", 4);
    for (const WorldState::Alliance& a : s.alliances) {
        // Members form a plain JSON array, in list order. The text_of overloads produce objects,
        // so the array is serialised directly.
        QJsonArray members;
        for (const int m : a.members)
            members.append(m);
        if (!alliances.run({a.id, a.name, a.tag, QString::fromUtf8(QJsonDocument(members).toJson(QJsonDocument::Compact))}))
            return fail(alliances.error());
    }
    Insert tallies(db, "tallies", 2);
    // Row order is irrelevant for the keyed tables, since load inserts them into maps by the same
    // key.
    for (auto t = s.tallies.begin(); t != s.tallies.end(); ++t)
        if (!tallies.run({t.key(), text_of(t.value())})) return fail(tallies.error());
    // The account is the primary key, so an account listed twice would make its second insert fail
    // and roll back the save. List order is not stored.
    Insert rivals(db, "rivals", 1);
    for (const int r : s.rivals)
        if (!rivals.run({r})) return fail(rivals.error());
    // The record is stored whole as one text, so a new field inside it needs no change to the
    // schema. The same holds for the other record columns.
    Insert perks(db, "perks", 2);
    for (auto p = s.perks.begin(); p != s.perks.end(); ++p)
        if (!perks.run({p.key(), text_of(p.value())})) return fail(perks.error());
    Insert progression(db, "progression", 2);
    for (auto i = s.progression.begin(); i != s.progression.end(); ++i)
        if (!progression.run({i.key(), text_of(i.value())})) return fail(progression.error());
    Insert tasks(db, "tasks", 2);
    for (auto i = s.tasks.begin(); i != s.tasks.end(); ++i)
        if (!tasks.run({i.key(), text_of(i.value())})) return fail(tasks.error());
    // The exchange is a single record for the whole world, kept under the fixed id 1 that load
    // looks up. It is written even when empty, as "{}".
    Insert trade(db, "trade", 2);
    if (!trade.run({1, text_of(s.trade)})) return fail(trade.error());
    Insert missions(db, "missions", 2);
    for (auto i = s.missions.begin(); i != s.missions.end(); ++i)
        if (!missions.run({i.key(), text_of(i.value())})) return fail(missions.error());
    Insert profiles(db, "profiles", 2);
    for (auto i = s.profiles.begin(); i != s.profiles.end(); ++i)
        if (!profiles.run({i.key(), text_of(i.value())})) return fail(profiles.error());
    Insert bounties(db, "bounties", 8);
    for (qsizetype n = 0; n < s.bounties.size(); ++n) {
        const WorldState::Bounty& b = s.bounties[n];
        if (!bounties.run({qlonglong(n), b.id, b.target, b.placer, b.metal, b.crystal, b.deuterium, qlonglong(b.placed_ms)}))
            return fail(bounties.error());
    }
    Insert books(db, "alliance_books", 2);
    for (auto i = s.alliance_books.begin(); i != s.alliance_books.end(); ++i)
        if (!books.run({i.key(), text_of(i.value())})) return fail(books.error());
    Insert treaties(db, "treaties", 2);
    for (auto i = s.treaties.begin(); i != s.treaties.end(); ++i)
        if (!treaties.run({i.key(), text_of(i.value())})) return fail(treaties.error());
    // Nothing is durable before this succeeds. A failed commit goes through the same rollback as a
    // failed insert.
    if (!db.commit()) return fail(db.lastError().text());
    // Cleared only after the commit, so the text of an earlier failure remains until a save
    // succeeds.
    _error.clear();
    return true;
}

// Adds to the given state without clearing it, so it expects a freshly constructed one; on a
// filled state the jobs, fleets, messages and other lists would gain a second copy. When it
// returns false, nothing in the state has been changed and _error is not set.
bool WorldStore::load(WorldState& s) {
    QSqlDatabase db = QSqlDatabase::database(_connection, false);
    if (!db.isOpen()) return false;
    QSqlQuery q(db);
    if (!q.exec("SELECT value FROM meta WHERE key = 'next_id'")) return false;
    // A new database has no such row. The state then keeps its own next_id, 1 by default, and the
    // load still counts as successful with an empty world.
    if (q.next()) s.next_id = q.value(0).toInt();

    // The columns are named here, and the indexes below follow this list, not the table layout.
    // Inserting a name in the middle shifts all later indexes.
    q.exec("SELECT id, username, salt, hash, totp_secret, totp_enabled, mode, mode_changeable_ms, vacation, "
           "created_ms, points, research FROM accounts");
    while (q.next()) {
        WorldState::Account a;
        a.id = q.value(0).toInt();
        a.username = q.value(1).toString();
        // Salt first, then hash, matching the order in which save binds them. Swapping the two
        // would still compile, as both are byte arrays.
        a.password = {q.value(2).toByteArray(), q.value(3).toByteArray()};
        a.totp_secret = q.value(4).toString();
        a.totp_enabled = q.value(5).toBool();
        a.mode = q.value(6).toString();
        a.mode_changeable_ms = q.value(7).toLongLong();
        a.vacation_until_ms = q.value(8).toLongLong();
        a.created_ms = q.value(9).toLongLong();
        a.points = q.value(10).toDouble();
        a.research = counts_of(q.value(11));
        s.accounts.insert(a.id, a);
    }
    q.exec("SELECT token_digest, account FROM sessions");
    while (q.next())
        s.sessions.insert(q.value(0).toByteArray(), q.value(1).toInt());
    q.exec("SELECT id, owner, name, galaxy, system, position, home, metal, crystal, deuterium, updated_ms, "
           "buildings, strands, ships, defenses, power, temp_max FROM planets");
    while (q.next()) {
        WorldState::Planet p;
        p.id = q.value(0).toInt();
        p.owner = q.value(1).toInt();
        p.name = q.value(2).toString();
        // Filled by position like coords_of, but from three integer columns; a NULL here reads as
        // 0, not 1.
        p.coords = {q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt()};
        p.home = q.value(6).toBool();
        p.metal = q.value(7).toDouble();
        p.crystal = q.value(8).toDouble();
        p.deuterium = q.value(9).toDouble();
        p.updated_ms = q.value(10).toLongLong();
        p.buildings = counts_of(q.value(11));
        p.strands = strands_of(q.value(12));
        p.ships = counts_of(q.value(13));
        p.defenses = counts_of(q.value(14));
        p.power = counts_of(q.value(15));
        p.temp_max = q.value(16).toInt();
        s.planets.insert(p.id, p);
    }
    q.exec("SELECT id, account, planet, kind, key, strand, target_level, amount, done, start_ms, finish_ms, "
           "unit_ms, cost FROM jobs ORDER BY seq");
    // The braces fill Job in the order its members are declared. Reordering members of the same
    // type there would compile and put the values into the wrong fields; fleets, messages, items
    // and bounties depend on their declarations in the same way.
    while (q.next())
        s.jobs.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString(),
                       q.value(4).toString(), q.value(5).toInt(), q.value(6).toInt(), q.value(7).toInt(),
                       q.value(8).toInt(), q.value(9).toLongLong(), q.value(10).toLongLong(),
                       q.value(11).toDouble(), object_of(q.value(12))});
    q.exec("SELECT id, account, origin_planet, mission, state, origin, target, ships, cargo, depart_ms, "
           "arrive_ms, hold_until_ms, return_ms, arrived FROM fleets ORDER BY seq");
    // The seq column serves only for sorting and is not selected, so the values begin with the id.
    while (q.next())
        s.fleets.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString(),
                         q.value(4).toString(), coords_of(q.value(5)), coords_of(q.value(6)),
                         counts_of(q.value(7)), object_of(q.value(8)), q.value(9).toLongLong(),
                         q.value(10).toLongLong(), q.value(11).toLongLong(), q.value(12).toLongLong(),
                         q.value(13).toBool()});
    // Sets the first seven members; quiet, reward and reward_claimed keep their defaults until the
    // extras are read.
    q.exec("SELECT id, account, kind, subject, body, at_ms, read FROM messages ORDER BY seq");
    while (q.next())
        s.messages.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(),
                           q.value(3).toString(), q.value(4).toString(), q.value(5).toLongLong(),
                           q.value(6).toBool()});
    // The pointers refer to elements inside s.messages, so the index is built only after the list
    // is complete: a later append could move the elements and leave the pointers dangling.
    QHash<int, WorldState::Message*> message_by_id;
    for (WorldState::Message& m : s.messages)
        message_by_id.insert(m.id, &m);
    // The rows may come in any order, as each finds its message by id. For an id without a message
    // the lookup gives a null pointer and the row is skipped.
    q.exec("SELECT id, quiet, reward, claimed FROM message_extras");
    while (q.next())
        if (WorldState::Message* m = message_by_id.value(q.value(0).toInt())) {
            m->quiet = q.value(1).toBool();
            m->reward = object_of(q.value(2));
            m->reward_claimed = q.value(3).toBool();
        }
    q.exec("SELECT id, account, kind, name, amount, note, granted_ms, redeemed_ms FROM items ORDER BY seq");
    while (q.next())
        s.items.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
                        object_of(q.value(4)), q.value(5).toString(), q.value(6).toLongLong(),
                        q.value(7).toLongLong()});
    q.exec("SELECT id, name, tag, members FROM alliances");
    while (q.next()) {
        // The members start empty and are filled from the JSON array; text that is not an array
        // leaves them empty.
        WorldState::Alliance a{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), {}};
        for (const QJsonValue& m : QJsonDocument::fromJson(q.value(3).toString().toUtf8()).array())
            a.members.append(m.toInt());
        s.alliances.insert(a.id, a);
    }
    q.exec("SELECT account, counts FROM tallies");
    while (q.next())
        s.tallies.insert(q.value(0).toInt(), counts_of(q.value(1)));
    // Sorted by account because no list position was saved: rivals held as 8, 3, 5 come back as 3,
    // 5, 8.
    q.exec("SELECT account FROM rivals ORDER BY account");
    while (q.next())
        s.rivals.append(q.value(0).toInt());
    q.exec("SELECT account, record FROM perks");
    while (q.next())
        s.perks.insert(q.value(0).toInt(), object_of(q.value(1)));
    q.exec("SELECT account, record FROM progression");
    while (q.next())
        s.progression.insert(q.value(0).toInt(), object_of(q.value(1)));
    q.exec("SELECT account, record FROM tasks");
    while (q.next())
        s.tasks.insert(q.value(0).toInt(), object_of(q.value(1)));
    // Without a row, as in a new database, the exchange stays as it was in the given state.
    q.exec("SELECT record FROM trade WHERE id = 1");
    if (q.next()) s.trade = object_of(q.value(0));
    q.exec("SELECT account, record FROM missions");
    while (q.next())
        s.missions.insert(q.value(0).toInt(), object_of(q.value(1)));
    q.exec("SELECT account, record FROM profiles");
    while (q.next())
        s.profiles.insert(q.value(0).toInt(), object_of(q.value(1)));
    // Sorting by seq restores the oldest-first order that the list promises.
    q.exec("SELECT id, target, placer, metal, crystal, deuterium, placed_ms FROM bounties ORDER BY seq");
    while (q.next())
        s.bounties.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toDouble(),
                           q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toLongLong()});
    q.exec("SELECT alliance, record FROM alliance_books");
    while (q.next())
        s.alliance_books.insert(q.value(0).toInt(), object_of(q.value(1)));
    q.exec("SELECT id, record FROM treaties");
    while (q.next())
        s.treaties.insert(q.value(0).toInt(), object_of(q.value(1)));
    return true;
}
