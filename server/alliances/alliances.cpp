// Alliances: founding, applications, membership and leadership, the description, the board, build
// help on fellow members' running jobs, the treasury with its donations, the shared techniques,
// the shop, and treaties between alliances. The rivals' two alliances take part like any other:
// a rival alliance takes up every proposal and every peace offer at once.
//
// What an alliance record (id, name, tag, members) does not hold is in its book:
//   "leader"        account id          "description"  text       "created_ms"  founding time
//   "joined"        account -> ms       "points"       account -> alliance points
//   "applications"  [{id, account, message, at_ms}]
//   "board"         [{id, account, body, at_ms}], oldest first
//   "treasury"      resource triple     "techs"        technique key -> level
//   "help"          job id -> [account ids that helped]
// A treaty: {id, kind, state ("open" or "active"), from, to (alliance ids), peace: [alliance ids]}.
//
// A donation debits the planet of the account's last overview (the planet the client showed as
// current), or the home planet when there was none since the server started.
#include "alliance_rules.h"
#include "route_binder.h"
#include "routes.h"
#include "world.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace ar = AllianceRules;

namespace {
// These names are the keys in the treasury, in a gift and in a technique's cost alike. The loops
// over them rely on all three using the same spelling.
const QStringList RESOURCES = {"metal", "crystal", "deuterium"};
// The kinds treaty_propose accepts. A new kind also needs a branch in treaty_kind_name.
const QStringList TREATY_KINDS = {"nap", "trade", "defense", "war"};

// Anything not named here is shown as war, so an unknown kind gets a wrong label and not an empty
// one.
QString treaty_kind_name(const QString& kind) {
    if (kind == "nap") return "Nichtangriffspakt";
    if (kind == "trade") return "Handelsvertrag";
    if (kind == "defense") return "Verteidigungsbündnis";
    return "Krieg";
}

// JSON object keys are strings, so account and job ids are stored as decimal text: 42 becomes
// "42".
QString key(int id) {
    return QString::number(id);
}

// Returns a new array with the entries that `drop` does not pick, in their old order. The input
// stays as it was, so callers can compare the two sizes to see whether anything was removed.
QJsonArray without(const QJsonArray& list, const std::function<bool(const QJsonObject&)>& drop) {
    QJsonArray out;
    for (const QJsonValue& v : list)
        if (!drop(v.toObject())) out.append(v);
    return out;
}

// Ignores case and blanks at the edges, so " kk" and "KK" count as the same tag.
bool same_text(const QString& a, const QString& b) {
    return a.trimmed().toCaseFolded() == b.trimmed().toCaseFolded();
}
} // namespace

// An account belongs to at most one alliance: founding, applying and accepting all check this
// function first. That is why the first hit is enough. Zero means none, and callers test it as
// false.
int World::alliance_of(int account) const {
    for (const Alliance& a : _state.alliances)
        if (a.members.contains(account)) return a.id;
    return 0;
}

// Returns a copy of the book with gaps filled in. Nothing is saved here: a caller that changes the
// book must write it back to _state.alliance_books, or the change is lost.
QJsonObject World::alliance_book(int alliance_id) const {
    QJsonObject book = _state.alliance_books.value(alliance_id);
    const Alliance& a = _state.alliances[alliance_id];
    // Rival alliances and those of a world before books get one on first use.
    const int leader = book["leader"].toInt();
    // A stored leader counts only while still a member with an existing account. Otherwise the
    // first member in the list whose account exists takes over, for instance after the leader
    // deleted the account. If no member has one, the stored value stays.
    if (!a.members.contains(leader) || !_state.accounts.contains(leader)) {
        for (const int m : a.members)
            if (_state.accounts.contains(m)) {
                book["leader"] = m;
                break;
            }
    }
    // Without a founding time: since the oldest member's account (the rivals' seeding).
    if (!book.contains("created_ms")) {
        qint64 oldest = now();
        for (const int m : a.members)
            if (_state.accounts.contains(m)) oldest = std::min(oldest, _state.accounts[m].created_ms);
        // JSON numbers are doubles, which hold millisecond times exactly, so the way back through
        // qint64 in the replies loses nothing.
        book["created_ms"] = double(oldest);
    }
    return book;
}

// The best single senate counts, not the sum: planets with levels 2 and 4 give 4. An account
// without planets gets 0.
int World::senate_level(int account) const {
    int best = 0;
    for (const Planet& p : _state.planets)
        if (p.owner == account) best = std::max(best, p.buildings.value("senate"));
    return best;
}

// Depends on the leader alone, so handing over the leadership can raise or lower the cap. Nobody
// is removed when it falls; alliance_apply and alliance_handle just admit no one until there is
// room again.
int World::member_cap(int alliance_id) const {
    return ar::member_cap(senate_level(alliance_book(alliance_id)["leader"].toInt()));
}

// The public summary, used in the directory, in the member's own view and in the reply to
// founding.
QJsonObject World::alliance_record(const Alliance& a) const {
    const QJsonObject book = alliance_book(a.id);
    double points = 0;
    int members = 0;
    for (const int m : a.members)
        if (_state.accounts.contains(m)) {
            // Rounded down per member and not on the total, so that the sum matches the points
            // alliance_view lists for each member: 10.6 and 5.7 give 15, not 16.
            points += std::floor(_state.accounts[m].points);
            ++members;
        }
    return {{"id", a.id},
            {"tag", a.tag},
            {"name", a.name},
            {"leader", _state.accounts.value(book["leader"].toInt()).username},
            {"members", members},
            {"member_cap", member_cap(a.id)},
            {"points", points},
            {"description", book["description"].toString()},
            {"created_at", iso(qint64(book["created_ms"].toDouble()))}};
}

// The reply has two shapes. Without an alliance it carries null, empty lists and the caller's own
// pending applications; with one it carries the record, the role and the members, and for the
// leader the applications received.
Reply World::alliance_view(int account) {
    const int id = alliance_of(account);
    const int senate = senate_level(account);
    QJsonObject view{{"senate_level", senate}, {"can_found", id == 0 && senate >= 1}};
    if (id == 0) {
        view["alliance"] = QJsonValue::Null;
        view["members"] = QJsonArray{};
        view["applications"] = QJsonArray{};
        // Applications are kept in the book of the alliance they went to, not with the applicant,
        // so all books have to be searched.
        QJsonArray mine;
        for (const Alliance& a : _state.alliances)
            for (const QJsonValue& v : alliance_book(a.id)["applications"].toArray())
                if (v["account"].toInt() == account)
                    mine.append(QJsonObject{{"alliance_id", a.id},
                                            {"alliance_tag", a.tag},
                                            {"alliance_name", a.name},
                                            {"created_at", iso(qint64(v["at_ms"].toDouble()))}});
        view["my_applications"] = mine;
        return Reply::ok(view);
    }
    const Alliance& a = _state.alliances[id];
    const QJsonObject book = alliance_book(id);
    const int leader = book["leader"].toInt();
    view["alliance"] = alliance_record(a);
    view["role"] = account == leader ? "leader" : "member";
    QJsonArray members;
    for (const int m : a.members) {
        // A deleted account can still be in the member list, and there is nothing to show for it.
        if (!_state.accounts.contains(m)) continue;
        const Account& who = _state.accounts[m];
        members.append(QJsonObject{
            {"user_id", m},
            {"username", who.username},
            {"role", m == leader ? "leader" : "member"},
            {"points", std::floor(who.points)},
            {"joined_at", iso(qint64(book["joined"][key(m)].toDouble(book["created_ms"].toDouble())))}});
    }
    view["members"] = members;
    QJsonArray applications;
    // Ordinary members get an empty list, so the messages of applicants reach only the leader.
    if (account == leader)
        for (const QJsonValue& v : book["applications"].toArray())
            applications.append(QJsonObject{{"id", v["id"]},
                                            {"username", _state.accounts.value(v["account"].toInt()).username},
                                            {"created_at", iso(qint64(v["at_ms"].toDouble()))},
                                            {"message", v["message"]}});
    view["applications"] = applications;
    return Reply::ok(view);
}

Reply World::alliance_directory() {
    QJsonArray list;
    for (const Alliance& a : _state.alliances)
        list.append(alliance_record(a));
    return Reply::ok(QJsonObject{{"alliances", list}});
}

// Every check comes before the first change. Then the founder's pending applications elsewhere are
// dropped, and the alliance and its book are stored, with the founder as sole member and leader.
Reply World::alliance_found(int account, const QString& name, const QString& tag, const QString& description) {
    if (alliance_of(account)) return Reply::error(400, "Du gehörst schon einer Allianz an");
    if (senate_level(account) < 1) return Reply::error(400, "Für eine Allianz brauchst du einen Senat");
    if (const QString why = ar::name_refusal(name); !why.isEmpty()) return Reply::error(400, why);
    if (const QString why = ar::tag_refusal(tag); !why.isEmpty()) return Reply::error(400, why);
    if (description.size() > 500) return Reply::error(400, "Die Beschreibung ist zu lang");
    // Names and tags are compared loosely, so variants in case alone are refused. Unique tags
    // matter beyond display: treaty_propose finds its partner by tag.
    for (const Alliance& a : _state.alliances) {
        if (same_text(a.name, name)) return Reply::error(400, "Diesen Namen trägt schon eine Allianz");
        if (same_text(a.tag, tag)) return Reply::error(400, "Dieses Kürzel trägt schon eine Allianz");
    }
    drop_applications(account);
    // The name is stored trimmed, because name_refusal measured it that way. The tag needs no
    // trimming, since tag_refusal has already turned away blanks at its edges.
    const Alliance a{_state.next_id++, name.trimmed(), tag, {account}};
    _state.alliances.insert(a.id, a);
    _state.alliance_books[a.id] = QJsonObject{{"leader", account},
                                              {"description", description},
                                              {"created_ms", double(now())},
                                              {"joined", QJsonObject{{key(account), double(now())}}}};
    // The Kupferkrone greets every new alliance with a pact to sign.
    for (const Alliance& rival : _state.alliances) {
        // The second test keeps an alliance that itself carries this tag from receiving a treaty
        // with itself.
        if (rival.tag != "KK" || rival.id == a.id) continue;
        const int treaty = _state.next_id++;
        // Stored as open and addressed to the new alliance, which is exactly what treaty_answer
        // requires, so its leader can accept or decline it like any other proposal.
        _state.treaties.insert(treaty, QJsonObject{{"id", treaty},
                                                   {"kind", "nap"},
                                                   {"state", "open"},
                                                   {"from", rival.id},
                                                   {"to", a.id},
                                                   {"peace", QJsonArray{}}});
    }
    return Reply::ok(QJsonObject{{"ok", true}, {"alliance", alliance_record(a)}});
}

// Called when an account founds or joins an alliance, so that no other leader can still accept it.
// An account may have applied to several alliances, hence the pass over all of them.
void World::drop_applications(int account) {
    for (auto i = _state.alliances.begin(); i != _state.alliances.end(); ++i) {
        QJsonObject book = alliance_book(i.key());
        const QJsonArray kept = without(book["applications"].toArray(),
                                        [account](const QJsonObject& o) { return o["account"].toInt() == account; });
        // Untouched books are not written back.
        if (kept.size() == book["applications"].toArray().size()) continue;
        book["applications"] = kept;
        _state.alliance_books[i.key()] = book;
    }
}

// An account may apply to several alliances at the same time but only once to each. The free
// places are checked here and again in alliance_handle, because they can fill up between applying
// and accepting.
Reply World::alliance_apply(int account, int alliance_id, const QString& message) {
    if (alliance_of(account)) return Reply::error(400, "Du gehörst schon einer Allianz an");
    if (!_state.alliances.contains(alliance_id)) return Reply::error(404, "Allianz nicht gefunden");
    if (message.size() > 500) return Reply::error(400, "Die Nachricht ist zu lang");
    QJsonObject book = alliance_book(alliance_id);
    QJsonArray applications = book["applications"].toArray();
    for (const QJsonValue& v : applications)
        if (v["account"].toInt() == account) return Reply::error(400, "Du hast dich dort schon beworben");
    if (_state.alliances[alliance_id].members.size() >= member_cap(alliance_id))
        return Reply::error(400, "Die Allianz ist voll");
    // The application gets an id of its own, by which the leader later accepts or declines it.
    applications.append(QJsonObject{
        {"id", _state.next_id++}, {"account", account}, {"message", message}, {"at_ms", double(now())}});
    book["applications"] = applications;
    _state.alliance_books[alliance_id] = book;
    return Reply::ok(QJsonObject{{"ok", true}});
}

// Filters the caller's entry out of that alliance's book. An unchanged length means there was no
// application, which is reported and not passed over as success.
Reply World::alliance_withdraw(int account, int alliance_id) {
    if (!_state.alliances.contains(alliance_id)) return Reply::error(404, "Allianz nicht gefunden");
    QJsonObject book = alliance_book(alliance_id);
    const QJsonArray before = book["applications"].toArray();
    const QJsonArray kept =
        without(before, [account](const QJsonObject& o) { return o["account"].toInt() == account; });
    if (kept.size() == before.size()) return Reply::error(404, "Keine Bewerbung dort");
    book["applications"] = kept;
    _state.alliance_books[alliance_id] = book;
    return Reply::ok(QJsonObject{{"ok", true}});
}

// The caller's alliance when the caller leads it, else 0 and why not in `refusal`.
int World::led_alliance(int account, Reply& refusal) const {
    const int id = alliance_of(account);
    if (!id) {
        refusal = Reply::error(400, "Du gehörst keiner Allianz an");
        return 0;
    }
    // Goes through alliance_book and not the stored value, so a member who has moved up for a
    // vanished leader is recognised at once.
    if (alliance_book(id)["leader"].toInt() != account) {
        refusal = Reply::error(403, "Nur die Führung darf das");
        return 0;
    }
    return id;
}

// Accepts or declines one application to the caller's alliance. Either way the entry leaves the
// book; on acceptance the applicant also becomes a member and gets a joining time.
Reply World::alliance_handle(int account, int application_id, bool accept) {
    Reply refusal;
    const int id = led_alliance(account, refusal);
    if (!id) return refusal;
    QJsonObject book = alliance_book(id);
    const QJsonArray applications = book["applications"].toArray();
    // Stays 0 when no entry of this alliance has the id, so a leader cannot decide on an
    // application made to another alliance.
    int applicant = 0;
    for (const QJsonValue& v : applications)
        if (v["id"].toInt() == application_id) applicant = v["account"].toInt();
    if (!applicant) return Reply::error(404, "Bewerbung nicht gefunden");
    // These checks concern acceptance only. An application can be declined even if the alliance is
    // full or the applicant has joined elsewhere. When one of them refuses, the application stays
    // in the book.
    if (accept) {
        if (alliance_of(applicant)) return Reply::error(400, "Der Spieler gehört schon einer Allianz an");
        if (_state.alliances[id].members.size() >= member_cap(id)) return Reply::error(400, "Die Allianz ist voll");
    }
    book["applications"] =
        without(applications, [application_id](const QJsonObject& o) { return o["id"].toInt() == application_id; });
    // Saved before drop_applications runs, since that reads and writes the stored books itself and
    // would not see the local copy.
    _state.alliance_books[id] = book;
    if (!accept) return Reply::ok(QJsonObject{{"ok", true}});
    drop_applications(applicant);
    _state.alliances[id].members.append(applicant);
    // Read afresh, because the stored books may have been rewritten since the local copy was made.
    // The joining time is then added to the current state.
    book = alliance_book(id);
    QJsonObject joined = book["joined"].toObject();
    joined[key(applicant)] = double(now());
    book["joined"] = joined;
    _state.alliance_books[id] = book;
    return Reply::ok(QJsonObject{{"ok", true}});
}

// Takes the account off the member list and clears its joining time and points, so whoever returns
// later starts at zero points. Board notes and the treasury stay. Callers make sure that it is not
// the leader.
void World::remove_member(int alliance_id, int account) {
    _state.alliances[alliance_id].members.removeAll(account);
    QJsonObject book = alliance_book(alliance_id);
    for (const char* field : {"joined", "points"}) {
        QJsonObject o = book[field].toObject();
        o.remove(key(account));
        book[field] = o;
    }
    _state.alliance_books[alliance_id] = book;
}

// The leader has to hand over or disband first, so an alliance is never left without its leader
// through this path.
Reply World::alliance_leave(int account) {
    const int id = alliance_of(account);
    if (!id) return Reply::error(400, "Du gehörst keiner Allianz an");
    if (alliance_book(id)["leader"].toInt() == account)
        return Reply::error(400, "Die Führung kann nicht austreten: übergib sie oder löse die Allianz auf");
    remove_member(id, account);
    return Reply::ok(QJsonObject{{"ok", true}});
}

// Unlike a transfer, this asks only for membership and not for an existing account, so members
// whose account was deleted can be cleared from the list too.
Reply World::alliance_kick(int account, int user_id) {
    Reply refusal;
    const int id = led_alliance(account, refusal);
    if (!id) return refusal;
    if (user_id == account) return Reply::error(400, "Du kannst dich nicht selbst entfernen");
    if (!_state.alliances[id].members.contains(user_id)) return Reply::error(404, "Kein Mitglied");
    remove_member(id, user_id);
    return Reply::ok(QJsonObject{{"ok", true}});
}

Reply World::alliance_transfer(int account, int user_id) {
    Reply refusal;
    const int id = led_alliance(account, refusal);
    if (!id) return refusal;
    if (user_id == account) return Reply::error(400, "Du führst die Allianz schon");
    // The account must exist as well: alliance_book would replace a leader without one by the
    // first member it finds, and the transfer would have no effect.
    if (!_state.alliances[id].members.contains(user_id) || !_state.accounts.contains(user_id))
        return Reply::error(404, "Kein Mitglied");
    QJsonObject book = alliance_book(id);
    // Only this entry changes. The former leader stays a member and keeps joining time and points.
    book["leader"] = user_id;
    _state.alliance_books[id] = book;
    return Reply::ok(QJsonObject{{"ok", true}});
}

// Deletes the alliance and its book, and with the book the treasury, points, board and pending
// applications. Nothing is paid back to the members.
Reply World::alliance_disband(int account) {
    Reply refusal;
    const int id = led_alliance(account, refusal);
    if (!id) return refusal;
    _state.alliances.remove(id);
    _state.alliance_books.remove(id);
    // Treaties lie outside the book and name the alliance on either side, so both ends are
    // checked. This also frees the partners from entries whose other side no longer exists.
    for (auto i = _state.treaties.begin(); i != _state.treaties.end();)
        i = i->value("from").toInt() == id || i->value("to").toInt() == id ? _state.treaties.erase(i) : std::next(i);
    return Reply::ok(QJsonObject{{"ok", true}});
}

Reply World::alliance_description(int account, const QString& description) {
    Reply refusal;
    const int id = led_alliance(account, refusal);
    if (!id) return refusal;
    // Counts characters as code points. An empty text is allowed and clears the description.
    if (description.toUcs4().size() > 500) return Reply::error(400, "Die Beschreibung ist zu lang");
    QJsonObject book = alliance_book(id);
    book["description"] = description;
    _state.alliance_books[id] = book;
    return Reply::ok(QJsonObject{{"ok", true}});
}

// Board

Reply World::alliance_board(int account) {
    const int id = alliance_of(account);
    if (!id) return Reply::error(400, "Du gehörst keiner Allianz an");
    QJsonArray entries;
    const QJsonArray board = alliance_book(id)["board"].toArray();
    // The board is stored oldest first, so walking it backwards delivers the newest note on top.
    for (qsizetype i = board.size() - 1; i >= 0; --i) {
        const QJsonObject e = board[i].toObject();
        // The name is looked up on each reading, so it is not part of the note. Notes of deleted
        // accounts stay on the board and show "?" as their author.
        const QString name = _state.accounts.value(e["account"].toInt()).username;
        entries.append(QJsonObject{{"id", e["id"]},
                                   {"body", e["body"]},
                                   {"username", name.isEmpty() ? "?" : name},
                                   {"created_at", iso(qint64(e["at_ms"].toDouble()))},
                                   {"is_self", e["account"].toInt() == account}});
    }
    return Reply::ok(QJsonObject{{"entries", entries}});
}

// Any member may post. The text is trimmed before it is checked, so a note of blanks alone counts
// as empty and blanks at the edges do not use up the 300 characters.
Reply World::alliance_board_post(int account, const QString& body) {
    const int id = alliance_of(account);
    if (!id) return Reply::error(400, "Du gehörst keiner Allianz an");
    const QString text = body.trimmed();
    if (text.isEmpty()) return Reply::error(400, "Die Notiz ist leer");
    if (text.toUcs4().size() > 300) return Reply::error(400, "Die Notiz ist zu lang");
    QJsonObject book = alliance_book(id);
    QJsonArray board = book["board"].toArray();
    board.append(QJsonObject{{"id", _state.next_id++}, {"account", account}, {"body", text}, {"at_ms", double(now())}});
    // Keeps the latest 50 notes: the 51st pushes out the first. The loop also shortens a board
    // that was longer for some other reason.
    while (board.size() > 50)
        board.removeFirst();
    book["board"] = board;
    _state.alliance_books[id] = book;
    return Reply::ok(QJsonObject{{"ok", true}});
}

// The leader may delete every note, other members only their own. A foreign note gives 403 and an
// unknown id 404, and the book is written only when a note was really removed.
Reply World::alliance_board_delete(int account, int entry_id) {
    const int id = alliance_of(account);
    if (!id) return Reply::error(400, "Du gehörst keiner Allianz an");
    QJsonObject book = alliance_book(id);
    const bool leader = book["leader"].toInt() == account;
    const QJsonArray board = book["board"].toArray();
    for (const QJsonValue& v : board) {
        if (v["id"].toInt() != entry_id) continue;
        if (!leader && v["account"].toInt() != account) return Reply::error(403, "Nur eigene Notizen");
        book["board"] = without(board, [entry_id](const QJsonObject& o) { return o["id"].toInt() == entry_id; });
        _state.alliance_books[id] = book;
        return Reply::ok(QJsonObject{{"ok", true}});
    }
    return Reply::error(404, "Notiz nicht gefunden");
}

// Build help: the running building jobs of the other members.

Reply World::alliance_help_targets(int account) {
    const int id = alliance_of(account);
    if (!id) return Reply::error(400, "Du gehörst keiner Allianz an");
    const QJsonObject help = alliance_book(id)["help"].toObject();
    const QList<int> members = _state.alliances[id].members;
    QJsonArray targets;
    for (const Job& j : _state.jobs) {
        if (j.kind != "building" || j.account == account || !members.contains(j.account)) continue;
        // Only jobs in progress count: start reached, finish still ahead. Jobs waiting for a later
        // start are left out.
        if (j.start_ms > now() || j.finish_ms <= now()) continue;
        const QJsonArray helpers = help[key(j.id)].toArray();
        targets.append(QJsonObject{{"username", _state.accounts.value(j.account).username},
                                   {"item_key", j.key},
                                   {"finish_at", iso(j.finish_ms)},
                                   {"helpers", int(helpers.size())},
                                   {"helped", helpers.contains(account)},
                                   {"queue_id", j.id}});
    }
    return Reply::ok(QJsonObject{{"targets", targets}});
}

// Each member can shorten a given building job once. The saving is worked out from the time left
// at that moment, so the order of helpers matters: every later one starts from a shorter rest.
Reply World::alliance_help(int account, int queue_id) {
    const int id = alliance_of(account);
    if (!id) return Reply::error(400, "Du gehörst keiner Allianz an");
    Job* job = nullptr;
    for (Job& j : _state.jobs)
        if (j.id == queue_id) job = &j;
    // One answer covers a missing job, another kind, an owner outside the alliance and a job that
    // is not running, since for the caller there is nothing to help with in any of these cases.
    if (!job || job->kind != "building" || !_state.alliances[id].members.contains(job->account) ||
        job->start_ms > now() || job->finish_ms <= now())
        return Reply::error(404, "Kein laufender Bauauftrag eines Mitglieds");
    if (job->account == account) return Reply::error(400, "Beim eigenen Bau kannst du nicht helfen");
    QJsonObject book = alliance_book(id);
    QJsonObject help = book["help"].toObject();
    QJsonArray helpers = help[key(queue_id)].toArray();
    if (helpers.contains(account)) return Reply::error(400, "Hier hast du schon geholfen");
    // finish_ms is real time, help_saving expects game seconds. With 600 real seconds left and a
    // time scale of 5 there are 3,000 game seconds to go, of which 5 %, so 150, are saved. real_ms
    // converts that back before it is subtracted.
    const double remaining_game = double(job->finish_ms - now()) / 1000.0 * _time_scale;
    const double saved = ar::help_saving(remaining_game);
    job->finish_ms -= real_ms(saved);
    // Must follow the change of finish_ms, so that the queue is scheduled with the new time.
    schedule(queue_of(*job));
    helpers.append(account);
    help[key(queue_id)] = helpers;
    // Help on jobs that are gone is forgotten.
    for (const QString& k : help.keys())
        if (std::none_of(_state.jobs.begin(), _state.jobs.end(), [&](const Job& j) { return key(j.id) == k; }))
            help.remove(k);
    book["help"] = help;
    _state.alliance_books[id] = book;
    return Reply::ok(QJsonObject{{"ok", true}, {"saved", saved}});
}

// Treasury, techniques and shop

Reply World::alliance_perks(int account) {
    const int id = alliance_of(account);
    if (!id) return Reply::error(400, "Du gehörst keiner Allianz an");
    const QJsonObject book = alliance_book(id);
    QJsonObject treasury, techs, names, costs, shop;
    for (const QString& r : RESOURCES)
        treasury[r] = std::floor(book["treasury"][r].toDouble());
    for (const ar::Tech& t : ar::techs()) {
        const int level = book["techs"][t.key].toInt();
        techs[t.key] = level;
        names[t.key] = t.name;
        // A technique at the top level gets no entry, so a missing key means that it cannot be
        // raised further.
        if (level < ar::TECH_MAX) costs[t.key] = ar::tech_cost(t.key, level);
    }
    for (const ar::ShopItem& s : ar::shop())
        shop[s.key] = QJsonObject{{"points", s.points}, {"title", s.title}};
    // toInt returns 0 for a number with a fraction, so the stored points have to stay whole. They
    // do: donation_points rounds down and shop prices are integers.
    return Reply::ok(QJsonObject{{"my_points", book["points"][key(account)].toInt()},
                                 {"treasury", treasury},
                                 {"techs", techs},
                                 {"tech_names", names},
                                 {"next_costs", costs},
                                 {"shop", shop}});
}

// Moves resources from one planet of the caller into the treasury and credits points to the
// caller. Anyone in the alliance may donate.
Reply World::alliance_donate(int account, int metal, int crystal, int deuterium) {
    const int id = alliance_of(account);
    if (!id) return Reply::error(400, "Du gehörst keiner Allianz an");
    if (metal < 0 || crystal < 0 || deuterium < 0) return Reply::error(400, "Ungültige Menge");
    // Summed in 64 bits, because two amounts of 2,000,000,000 already exceed the int range.
    // Negative amounts were refused before, so a sum of 0 means that all three are 0.
    if (metal + qint64(crystal) + deuterium == 0) return Reply::error(400, "Wähle zuerst, was du spenden willst");
    Planet* p = own_planet(account, _current_planet.value(account));
    // The remembered planet may have been given up since, in which case the home planet pays.
    if (!p) p = own_planet(account, 0);
    if (!p) return Reply::error(404, "Planet nicht gefunden");
    const QJsonObject gift{{"metal", metal}, {"crystal", crystal}, {"deuterium", deuterium}};
    // The last point of refusal: the treasury and the points are credited only after pay has
    // succeeded.
    if (!pay(*p, gift)) return Reply::error(400, "Nicht genug Rohstoffe auf " + p->name);
    QJsonObject book = alliance_book(id);
    QJsonObject treasury = book["treasury"].toObject();
    for (const QString& r : RESOURCES)
        treasury[r] = treasury[r].toDouble() + gift[r].toDouble();
    book["treasury"] = treasury;
    // The points come from the whole gift and are rounded once: 1,000 metal and 333 crystal give
    // 1,499.5, so 1,499.
    const double points = ar::donation_points(metal, crystal, deuterium);
    QJsonObject earned = book["points"].toObject();
    earned[key(account)] = earned[key(account)].toDouble() + points;
    book["points"] = earned;
    _state.alliance_books[id] = book;
    return Reply::ok(QJsonObject{{"ok", true}, {"points", points}, {"planet_id", p->id}});
}

// The leader raises one technique by one level, paid from the treasury and not from a planet. A
// technique without an entry counts as level 0.
Reply World::alliance_tech(int account, const QString& tech) {
    Reply refusal;
    const int id = led_alliance(account, refusal);
    if (!id) return refusal;
    if (!ar::tech(tech)) return Reply::error(404, "Unbekannte Technik");
    QJsonObject book = alliance_book(id);
    QJsonObject techs = book["techs"].toObject();
    const int level = techs[tech].toInt();
    if (level >= ar::TECH_MAX) return Reply::error(400, "Schon voll ausgebaut");
    const QJsonObject cost = ar::tech_cost(tech, level);
    QJsonObject treasury = book["treasury"].toObject();
    // All three resources are checked before any is taken, so a shortage in the last one does not
    // leave the first two debited. Raising yield from level 2 costs four times the base: 16,000
    // metal, 16,000 crystal and 4,000 deuterium.
    for (const QString& r : RESOURCES)
        if (treasury[r].toDouble() < cost[r].toDouble()) return Reply::error(400, "Die Kasse reicht nicht");
    for (const QString& r : RESOURCES)
        treasury[r] = treasury[r].toDouble() - cost[r].toDouble();
    techs[tech] = level + 1;
    book["treasury"] = treasury;
    book["techs"] = techs;
    _state.alliance_books[id] = book;
    return Reply::ok(QJsonObject{{"ok", true}, {"level", level + 1}});
}

// Members pay with the points they earned by donating; the treasury is not involved. An exact
// balance is enough: 150 points buy the item that costs 150 and leave 0.
Reply World::alliance_shop(int account, const QString& item) {
    const int id = alliance_of(account);
    if (!id) return Reply::error(400, "Du gehörst keiner Allianz an");
    const ar::ShopItem* s = ar::shop_item(item);
    if (!s) return Reply::error(404, "Unbekannter Gegenstand");
    QJsonObject book = alliance_book(id);
    QJsonObject points = book["points"].toObject();
    if (points[key(account)].toDouble() < s->points) return Reply::error(400, "Zu wenig Allianz-Punkte");
    points[key(account)] = points[key(account)].toDouble() - s->points;
    book["points"] = points;
    // The debit is stored before the item is granted. `s` points into the fixed shop list, so it
    // stays valid after these changes.
    _state.alliance_books[id] = book;
    grant_item(account, s->kind, s->title, s->amount, "Allianz-Shop");
    return Reply::ok(QJsonObject{{"ok", true}, {"title", s->title}, {"kind", s->kind}});
}

// Treaties

bool World::rival_alliance(int alliance_id) const {
    const Alliance& a = _state.alliances[alliance_id];
    return !a.members.isEmpty() && std::all_of(a.members.begin(), a.members.end(),
                                               [this](int m) { return _state.rivals.contains(m); });
}

// Lists open and active treaties from the caller's side. Which end is "us" depends on who
// proposed, so each entry is turned to the reader's view and the client need not compare ids.
Reply World::alliance_treaties(int account) {
    const int id = alliance_of(account);
    if (!id) return Reply::error(400, "Du gehörst keiner Allianz an");
    QJsonArray list;
    for (const QJsonObject& t : _state.treaties) {
        const int from = t["from"].toInt(), to = t["to"].toInt();
        if (from != id && to != id) continue;
        const int other = from == id ? to : from;
        const QJsonArray peace = t["peace"].toArray();
        const QString kind = t["kind"].toString();
        list.append(QJsonObject{{"id", t["id"]},
                                {"kind", kind},
                                {"kind_name", treaty_kind_name(kind)},
                                {"state", t["state"]},
                                {"proposed_by_us", from == id},
                                {"other_tag", _state.alliances.value(other).tag},
                                {"other_name", _state.alliances.value(other).name},
                                {"peace_offered_by_us", peace.contains(id)},
                                {"peace_offered_by_them", peace.contains(other)}});
    }
    return Reply::ok(QJsonObject{{"treaties", list}});
}

// Only the leader may propose, and the partner is named by tag, with case and outer blanks
// ignored.
Reply World::treaty_propose(int account, const QString& tag, const QString& kind) {
    Reply refusal;
    const int id = led_alliance(account, refusal);
    if (!id) return refusal;
    if (!TREATY_KINDS.contains(kind)) return Reply::error(400, "Unbekannte Vertragsart");
    int other = 0;
    for (const Alliance& a : _state.alliances)
        if (same_text(a.tag, tag)) other = a.id;
    if (!other) return Reply::error(404, "Keine Allianz mit diesem Kürzel");
    if (other == id) return Reply::error(400, "Mit der eigenen Allianz gibt es keinen Vertrag");
    // One entry per pair of alliances, whichever of them proposed it and whether it is open or
    // active. With a trade treaty in place, a proposal of any other kind is refused.
    for (const QJsonObject& t : _state.treaties) {
        const int from = t["from"].toInt(), to = t["to"].toInt();
        if ((from == id && to == other) || (from == other && to == id))
            return Reply::error(400, "Mit dieser Allianz besteht schon ein Vertrag oder Vorschlag");
    }
    const int treaty = _state.next_id++;
    // A rival alliance takes up every proposal at once.
    _state.treaties.insert(treaty, QJsonObject{{"id", treaty},
                                               {"kind", kind},
                                               {"state", rival_alliance(other) ? "active" : "open"},
                                               {"from", id},
                                               {"to", other},
                                               {"peace", QJsonArray{}}});
    return Reply::ok(QJsonObject{{"ok", true}, {"treaty_id", treaty}});
}

// The treaty the caller's alliance is party to, when the caller leads it.
QJsonObject* World::own_treaty(int account, int treaty_id, int& alliance_id, Reply& refusal) {
    // On failure the refusal is filled in and null returned. On success the pointer leads straight
    // into _state.treaties, so changes through it are stored at once, but it must not be used
    // after the entry has been removed.
    alliance_id = led_alliance(account, refusal);
    if (!alliance_id) return nullptr;
    auto i = _state.treaties.find(treaty_id);
    // A treaty between two other alliances gets the same 404 as one that does not exist.
    if (i == _state.treaties.end() || (i->value("from").toInt() != alliance_id && i->value("to").toInt() != alliance_id)) {
        refusal = Reply::error(404, "Vertrag nicht gefunden");
        return nullptr;
    }
    return &*i;
}

// Only the receiving side can answer, so the proposer cannot accept its own offer. Accepting makes
// the treaty active; declining deletes it, after which either side may propose again.
Reply World::treaty_answer(int account, int treaty_id, bool accept) {
    int id = 0;
    Reply refusal;
    QJsonObject* t = own_treaty(account, treaty_id, id, refusal);
    if (!t) return refusal;
    if ((*t)["state"].toString() != "open" || (*t)["to"].toInt() != id)
        return Reply::error(400, "Kein offener Vorschlag an euch");
    if (accept)
        (*t)["state"] = "active";
    else
        _state.treaties.remove(treaty_id);
    return Reply::ok(QJsonObject{{"ok", true}});
}

// A war ends once both sides have asked for peace. The first leader's call only notes the offer
// and replies with ended false; the call of the other side's leader finds it and removes the
// treaty. Against a rival alliance the first call is enough.
Reply World::treaty_peace(int account, int treaty_id) {
    int id = 0;
    Reply refusal;
    QJsonObject* t = own_treaty(account, treaty_id, id, refusal);
    if (!t) return refusal;
    if ((*t)["kind"].toString() != "war" || (*t)["state"].toString() != "active")
        return Reply::error(400, "Kein laufender Krieg");
    const int other = (*t)["from"].toInt() == id ? (*t)["to"].toInt() : (*t)["from"].toInt();
    QJsonArray peace = (*t)["peace"].toArray();
    if (peace.contains(other) || rival_alliance(other)) {
        _state.treaties.remove(treaty_id);
        return Reply::ok(QJsonObject{{"ok", true}, {"ended", true}});
    }
    // Repeating an offer changes nothing, so each alliance appears at most once. `peace` is a copy
    // and has to be written back.
    if (!peace.contains(id)) peace.append(id);
    (*t)["peace"] = peace;
    return Reply::ok(QJsonObject{{"ok", true}, {"ended", false}});
}

// Routes

void bind_alliance_routes(RouteBinder& b) {
    using W = World;
    // Shortens the read-only routes, which need a session but no fields. `run` is captured by
    // value, because the bound handler is called long after this function has returned.
    auto get = [&b](const char* path, std::function<Reply(World&, int)> run) {
        b.bind({"GET", path, Session::required, {}, [run](W& w, const Call& c) { return run(w, c.account); }});
    };
    get("/api/alliance", [](W& w, int a) { return w.alliance_view(a); });
    get("/api/alliances", [](W& w, int) { return w.alliance_directory(); });
    get("/api/alliance/board", [](W& w, int a) { return w.alliance_board(a); });
    get("/api/alliance/help", [](W& w, int a) { return w.alliance_help_targets(a); });
    get("/api/alliance/perks", [](W& w, int a) { return w.alliance_perks(a); });
    get("/api/alliance/treaties", [](W& w, int a) { return w.alliance_treaties(a); });
    // The counterpart for changes. It demands only a session; whether the caller must be a member
    // or the leader is decided in the World method behind the route.
    auto post = [&b](const char* path, QList<Field> fields, std::function<Reply(World&, const Call&)> run) {
        b.bind({"POST", path, Session::required, std::move(fields), std::move(run)});
    };
    // The description may be left out and is then empty; name and tag have no default.
    post("/api/alliance/found", {body_text("name"), body_text("tag"), body_text("description", "")},
         [](W& w, const Call& c) {
             return w.alliance_found(c.account, c.text("name"), c.text("tag"), c.text("description"));
         });
    post("/api/alliance/apply", {body_int("alliance_id"), body_text("message", "")}, [](W& w, const Call& c) {
        return w.alliance_apply(c.account, c.integer("alliance_id"), c.text("message"));
    });
    post("/api/alliance/withdraw", {body_int("alliance_id")},
         [](W& w, const Call& c) { return w.alliance_withdraw(c.account, c.integer("alliance_id")); });
    post("/api/alliance/handle", {body_int("application_id"), body_flag("accept")}, [](W& w, const Call& c) {
        return w.alliance_handle(c.account, c.integer("application_id"), c.flag("accept"));
    });
    post("/api/alliance/leave", {}, [](W& w, const Call& c) { return w.alliance_leave(c.account); });
    post("/api/alliance/kick", {body_int("user_id")},
         [](W& w, const Call& c) { return w.alliance_kick(c.account, c.integer("user_id")); });
    post("/api/alliance/transfer", {body_int("user_id")},
         [](W& w, const Call& c) { return w.alliance_transfer(c.account, c.integer("user_id")); });
    post("/api/alliance/disband", {}, [](W& w, const Call& c) { return w.alliance_disband(c.account); });
    post("/api/alliance/description", {body_text("description")},
         [](W& w, const Call& c) { return w.alliance_description(c.account, c.text("description")); });
    post("/api/alliance/board", {body_text("body")},
         [](W& w, const Call& c) { return w.alliance_board_post(c.account, c.text("body")); });
    post("/api/alliance/board/delete", {body_int("entry_id")},
         [](W& w, const Call& c) { return w.alliance_board_delete(c.account, c.integer("entry_id")); });
    post("/api/alliance/help", {body_int("queue_id")},
         [](W& w, const Call& c) { return w.alliance_help(c.account, c.integer("queue_id")); });
    // Each amount defaults to 0, so a client can send just the resources it gives. A request
    // without any of them is refused by alliance_donate.
    post("/api/alliance/donate", {body_int("metal", 0), body_int("crystal", 0), body_int("deuterium", 0)},
         [](W& w, const Call& c) {
             return w.alliance_donate(c.account, c.integer("metal"), c.integer("crystal"), c.integer("deuterium"));
         });
    post("/api/alliance/tech", {body_text("tech")},
         [](W& w, const Call& c) { return w.alliance_tech(c.account, c.text("tech")); });
    post("/api/alliance/shop", {body_text("item")},
         [](W& w, const Call& c) { return w.alliance_shop(c.account, c.text("item")); });
    post("/api/alliance/treaties/propose", {body_text("tag"), body_text("kind")},
         [](W& w, const Call& c) { return w.treaty_propose(c.account, c.text("tag"), c.text("kind")); });
    // Accepting and declining share one method and differ only in the flag, so both follow the
    // same rules on who may answer.
    post("/api/alliance/treaties/accept", {body_int("treaty_id")},
         [](W& w, const Call& c) { return w.treaty_answer(c.account, c.integer("treaty_id"), true); });
    post("/api/alliance/treaties/decline", {body_int("treaty_id")},
         [](W& w, const Call& c) { return w.treaty_answer(c.account, c.integer("treaty_id"), false); });
    post("/api/alliance/treaties/peace", {body_int("treaty_id")},
         [](W& w, const Call& c) { return w.treaty_peace(c.account, c.integer("treaty_id")); });
}
