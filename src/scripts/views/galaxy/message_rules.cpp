/*
 * Turns the server's message objects into what the message list and the detail pages show:
 * filters, counters, list rows, previews, colours and German texts. The small predicates at the
 * top (is_notice, is_unread, in_category, has_loot) are the base that the counters, list_rows and
 * digest build on, so a change there shifts badges and grouping together. list_rows returns
 * indexes into the list it was given, which has to stay unchanged while its rows are in use.
 * Missing or wrongly typed fields mostly read as empty text or 0. Apart from constant tables, no
 * state is kept.
 */
#include "message_rules.h"

#include "json_read.h"
#include "ui.h"
#include "ui_colors.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>
#include <cmath>

namespace message_rules {

// Has to stand above CATEGORIES, which copies it: globals of one file are initialised in the order
// of their definition.
const QColor VIOLET{0xb4, 0x8c, 0xff};
const QList<Category> CATEGORIES{{"all", "Alle", UiColors::ACCENT},
                                 {"combat", "Kampf", UiColors::DANGER},
                                 {"spy", "Spionage", VIOLET},
                                 {"fleet", "Flotte", UiColors::ACCENT},
                                 {"system", "System", UiColors::TEXT_DIM}};

namespace {
// Shared by is_notice, which recognises such messages by it, and card_subject, which cuts it off.
const QString ITEM_PREFIX = "Neuer Gegenstand im Inventar";

// A value of another type, such as a number, counts as absent.
QString text_of(const QJsonObject& o, const QString& key) {
    return o.value(key).isString() ? o.value(key).toString() : QString();
}

double sum3(const QJsonObject& t) {
    return t["metal"].toDouble() + t["crystal"].toDouble() + t["deuterium"].toDouble();
}

// Adds the offset in seconds and then reads the result as UTC, so date() and time() give the
// player's wall clock. 23:00 UTC with offset 3600 becomes 00:00 of the next day. The returned
// value is for reading those fields, not for comparing with real instants.
QDateTime local(double time, int tz_offset) {
    return QDateTime::fromSecsSinceEpoch(qint64(std::floor(time)) + tz_offset, QTimeZone::utc());
}
} // namespace

QJsonObject body_of(const QJsonObject& message) {
    return message.value("body").toObject();
}

// Notices are messages that do not count as unread: those flagged quiet, and system messages known
// by their subject. The subjects are compared literally, so a changed wording on the sending side
// makes them ordinary messages.
bool is_notice(const QJsonObject& message) {
    if (message["quiet"].toBool()) return true;
    const QString subject = text_of(message, "subject");
    return text_of(message, "type") == "system" &&
           (subject.startsWith(ITEM_PREFIX) || subject == "Tagesabschluss: Belohnungen gutgeschrieben");
}

// The body's kind separates items, which list_rows stacks, from other notices, which keep their
// own cards.
bool is_item_notice(const QJsonObject& message) {
    return is_notice(message) && !text_of(body_of(message), "kind").isEmpty();
}

bool has_loot(const QJsonObject& message) {
    return !text_of(message, "reward_kind").isEmpty() && !message["reward_claimed"].toBool();
}

// Every other type, including trade, colony and a missing one, falls under system, so each message
// belongs to exactly one category besides "all".
QString category(const QJsonObject& message) {
    const QString type = text_of(message, "type");
    return type == "combat" || type == "spy" || type == "fleet" ? type : "system";
}

bool is_unread(const QJsonObject& message) {
    return !message["read"].toBool() && !is_notice(message);
}

bool in_category(const QJsonObject& message, const QString& filter) {
    return filter == "all" || category(message) == filter;
}

// Entries that are not objects are dropped, so positions here can differ from those in the array.
QList<QJsonObject> records(const QJsonArray& list) {
    QList<QJsonObject> out;
    for (const QJsonValue& v : list)
        if (v.isObject()) out << v.toObject();
    return out;
}

QString segment_text(const Category& c, const QList<QJsonObject>& messages) {
    int unread = 0;
    // The bool adds 0 or 1.
    for (const QJsonObject& m : messages)
        unread += in_category(m, c.id) && is_unread(m);
    return unread > 0 ? QString("%1 %2").arg(c.label).arg(unread) : c.label;
}

int loot_count(const QList<QJsonObject>& messages) {
    return int(std::count_if(messages.begin(), messages.end(), has_loot));
}

bool any_unread(const QList<QJsonObject>& messages) {
    return std::any_of(messages.begin(), messages.end(), is_unread);
}

// Unread messages outrank notices: with 2 unread and 3 new notices it says "2 ungelesen". Notices
// are mentioned only once nothing is unread, and an empty list gives an empty text.
QString status_text(const QList<QJsonObject>& messages) {
    int unread = 0, notices = 0;
    for (const QJsonObject& m : messages) {
        unread += is_unread(m);
        notices += is_notice(m) && !m["read"].toBool();
    }
    if (unread > 0) return QString("%1 ungelesen").arg(unread);
    if (notices > 0)
        return QString("%1 %2").arg(notices).arg(notices == 1 ? "neuer Hinweis" : "neue Hinweise");
    return messages.isEmpty() ? QString() : "Alles gelesen";
}

// Puts unread messages in a block on top and groups the rest by day, both in the order given. One
// unread message 0, then on one day card 1, item 2, card 3, item 4 yield: block head, card 0, day
// head, card 1, stack of 2 and 4, card 3.
QList<ListRow> list_rows(const QList<QJsonObject>& messages, const QString& filter, double now,
                         int tz_offset) {
    Q_UNUSED(now);
    QList<int> fresh, rest;
    for (int i = 0; i < messages.size(); ++i) {
        if (!in_category(messages[i], filter)) continue;
        (is_unread(messages[i]) ? fresh : rest) << i;
    }
    QList<ListRow> rows;
    if (!fresh.isEmpty()) {
        rows << ListRow{ListRow::BLOCK_HEAD, "Neu", int(fresh.size()), {}, {}};
        for (int i : fresh)
            rows << ListRow{ListRow::CARD, {}, -1, {}, {i}};
    }
    QString running;
    QHash<QString, int> stack_row; // day key -> index of its reserved row
    for (int i : rest) {
        const QString key = day_key(UI::parse_time(text_of(messages[i], "created_at")), tz_offset);
        // Compares with the previous message only, so messages of one day have to be adjacent to
        // share a single heading.
        if (key != running) {
            rows << ListRow{ListRow::DAY_HEAD, {}, -1, key, {}};
            running = key;
        }
        if (is_item_notice(messages[i])) {
            // The day's first item reserves the stack's place and later ones join it there. The
            // stored index stays valid because rows are only appended.
            if (!stack_row.contains(key)) {
                stack_row.insert(key, int(rows.size()));
                rows << ListRow{ListRow::STACK, {}, -1, key, {}};
            }
            rows[stack_row[key]].members << i;
            continue;
        }
        rows << ListRow{ListRow::CARD, {}, -1, key, {i}};
    }
    // A stack of one is shown as a plain card. This has to wait until the loop is done, as a later
    // message may still join.
    for (ListRow& row : rows)
        if (row.kind == ListRow::STACK && row.members.size() == 1) row.kind = ListRow::CARD;
    return rows;
}

// A time of 0 or less means unknown and gives the empty key, which day_title calls "Früher".
QString day_key(double time, int tz_offset) {
    if (time <= 0) return {};
    return local(time, tz_offset).date().toString("yyyy-MM-dd");
}

QString day_title(const QString& key, double now, int tz_offset) {
    if (key.isEmpty()) return "Früher";
    if (key == day_key(now, tz_offset)) return "Heute";
    // The offset is fixed, so each day here lasts exactly 86400 seconds and one step back lands on
    // yesterday.
    if (key == day_key(now - 86400, tz_offset)) return "Gestern";
    const QDate date = QDate::fromString(key, "yyyy-MM-dd");
    static const char* const WEEKDAYS[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    // Qt counts Monday as 1 to Sunday as 7; the remainder turns 7 into 0, the "So" at the front of
    // the table.
    return QString("%1, %2.%3.").arg(WEEKDAYS[date.dayOfWeek() % 7]).arg(date.day()).arg(date.month());
}

// Ages are cut off, not rounded: 150 s reads "2 Min", 7300 s "2 Std", and from 6 hours on the
// clock time appears. A time slightly in the future has a negative age and reads "jetzt".
QString time_text(double time, double now, int tz_offset) {
    if (time <= 0) return {};
    const double age = now - time;
    if (age < 60) return "jetzt";
    if (age < 3600) return QString("%1 Min").arg(int(age / 60));
    if (age < 6 * 3600) return QString("%1 Std").arg(int(age / 3600));
    const QTime t = local(time, tz_offset).time();
    return QString("%1:%2").arg(t.hour(), 2, 10, QChar('0')).arg(t.minute(), 2, 10, QChar('0'));
}

// The first non-empty text field wins, cut to its first line. Without one, the resources are
// listed instead.
QString body_line(const QJsonObject& body) {
    for (const char* key : {"text", "message", "reason", "note"}) {
        const QString text = text_of(body, key);
        if (!text.isEmpty()) return text.section('\n', 0, 0);
    }
    QStringList parts;
    const QList<QPair<QString, QString>> resources{
        {"metal", "Metall"}, {"crystal", "Kristall"}, {"deuterium", "Deuterium"}};
    for (const auto& [key, name] : resources)
        for (const QJsonValue& where : {QJsonValue(body), body["cargo"], body["delivered"]}) {
            if (!where.isObject()) continue;
            const QJsonValue v = where.toObject().value(key);
            if (v.isObject() || v.toDouble() <= 0) continue;
            parts << QString("%1 %2").arg(UI::fmt_number(v.toDouble()), name);
            // The first place with a positive amount counts and the places are not added up. With
            // metal 500 in the body and metal 200, crystal 300 in the cargo, the line names 500
            // metal and 300 crystal.
            break;
        }
    return parts.join(" · ");
}

namespace {
// "attacker", "defender" or empty: which side the logged-in player fought on.
QString player_side(const QJsonObject& body, const QString& username) {
    // Empty names are ruled out first, so an empty username never matches a side that has no name.
    const QString attacker = text_of(body, "attacker"), defender = text_of(body, "defender");
    if (!attacker.isEmpty() && attacker == username) return "attacker";
    if (!defender.isEmpty() && defender == username) return "defender";
    return {};
}
} // namespace

QString combat_preview(const QJsonObject& body, const QString& username) {
    const QString attacker = text_of(body, "attacker"), defender = text_of(body, "defender");
    const QString side = player_side(body, username);
    const QJsonObject report = body["report"].toObject();
    QStringList parts;
    const auto name = [](const QString& n) { return n.isEmpty() ? QString("?") : n; };
    if (side == "attacker")
        parts << QString("Angriff auf %1").arg(name(defender));
    else if (side == "defender")
        parts << QString("Angriff von %1").arg(name(attacker));
    else if (!attacker.isEmpty() || !defender.isEmpty())
        parts << QString("%1 gegen %2").arg(attacker, defender);
    // The count comes from the array's length; an empty or missing array leaves the part out.
    const QJsonArray rounds = report["rounds"].toArray();
    if (!rounds.isEmpty()) parts << QString("%1 Runden").arg(rounds.size());
    const double loot = sum3(report["loot"].toObject());
    if (loot > 0) parts << QString("Beute %1").arg(UI::fmt_number(loot));
    return parts.join(" · ");
}

QString spy_preview(const QJsonObject& body) {
    // A "by" field means the player was the one spied on; digest makes the same test for its tag
    // and tone.
    if (body.contains("by")) return QString("%1 hat deinen Planeten ausgespäht").arg(body["by"].toString());
    QStringList parts;
    const QString owner = text_of(body, "owner");
    if (!owner.isEmpty()) parts << QString("Besitzer %1").arg(owner);
    const double stock = sum3(body["resources"].toObject());
    if (stock > 0) parts << QString("%1 Rohstoffe").arg(UI::fmt_number(stock));
    return parts.join(" · ");
}

// Collects what a card shows: glyph, tones, tag, preview and loot. The type is examined first, so
// a body with a kind becomes an item only when its message is none of the types named before.
Digest digest(const QJsonObject& message, const QString& username) {
    Digest d;
    d.tone = UiColors::TEXT_DIM;
    d.tag_tone = UiColors::TEXT_DIM;
    const QString type = text_of(message, "type");
    const QJsonObject body = body_of(message);
    if (type == "combat") {
        d.glyph = "combat";
        // The winner is a side, not a name, so it is compared with player_side. If winner is
        // "defender" and the user is the attacker, the tag reads "Niederlage". Without a winner or
        // without a side of the player's, only the tone is set and no tag.
        const QString winner = text_of(body["report"].toObject(), "winner");
        const QString side = player_side(body, username);
        if (winner == "draw") {
            d.tone = d.tag_tone = UiColors::WARN;
            d.tag = "Unentschieden";
        } else if (winner.isEmpty()) {
            d.tone = UiColors::WARN;
        } else if (side.isEmpty()) {
            d.tone = UiColors::DANGER;
        } else if (winner == side) {
            d.tone = d.tag_tone = UiColors::OK;
            d.tag = "Sieg";
        } else {
            d.tone = d.tag_tone = UiColors::DANGER;
            d.tag = "Niederlage";
        }
        d.preview = combat_preview(body, username);
    } else if (type == "spy") {
        d.glyph = "spy";
        const bool discovered = body.contains("by");
        d.tone = discovered ? UiColors::WARN : VIOLET;
        if (discovered) {
            d.tag = "Entdeckt";
            d.tag_tone = UiColors::WARN;
        }
        d.preview = spy_preview(body);
    } else if (type == "fleet" || type == "trade" || type == "colony") {
        d.glyph = type;
        d.tone = type == "fleet" ? UiColors::ACCENT : type == "trade" ? UiColors::ACCENT_WARM : UiColors::OK;
        d.preview = body_line(body);
    } else if (!text_of(body, "kind").isEmpty()) {
        d.glyph = "item";
        d.tone = UiColors::ACCENT_WARM;
        const QString note = text_of(body, "note");
        d.preview = note.isEmpty() ? "Liegt im Inventar" : note;
        d.item = text_of(body, "kind");
    } else {
        d.preview = body_line(body);
    }
    if (has_loot(message)) {
        const QString name = text_of(message, "reward_name");
        // A reward_name that is a string is taken as it is, even when empty; the general word
        // steps in only when it is missing or of another type.
        d.loot =
            message.contains("reward_name") && message["reward_name"].isString() ? name : QString("Beute");
    }
    return d;
}

QString card_subject(const QJsonObject& message) {
    const QString subject = text_of(message, "subject");
    const QString prefix = ITEM_PREFIX + ": ";
    // Cuts only when colon and blank follow the prefix, so "Neuer Gegenstand im Inventar: Schild"
    // becomes "Schild" and other subjects stay whole.
    return subject.startsWith(prefix) ? subject.mid(prefix.size()) : subject;
}

// Kinds keep the order of their first appearance: a, b, a gives a with 2, then b with 1.
QList<QPair<QString, int>> stack_kinds(const QList<QJsonObject>& items) {
    QList<QPair<QString, int>> out;
    for (const QJsonObject& m : items) {
        const QString kind = text_of(body_of(m), "kind");
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& p) { return p.first == kind; });
        if (it == out.end())
            out.append({kind, 1});
        else
            ++it->second;
    }
    return out;
}

QString winner_text(const QString& winner) {
    if (winner == "attacker") return "Der Angreifer siegt";
    if (winner == "defender") return "Die Verteidigung hält stand";
    return "Unentschieden";
}

// Coloured from the attacker's point of view whoever is reading, unlike digest, which goes by the
// player's side.
QColor verdict_colour(const QString& winner) {
    if (winner == "attacker") return UiColors::OK;
    if (winner == "defender") return UiColors::DANGER;
    return UiColors::WARN;
}

QString combat_head(const QJsonObject& body) {
    const QJsonObject report = body["report"].toObject();
    const auto name = [&](const char* key) {
        const QString n = text_of(body, key);
        return n.isEmpty() ? QString("?") : n;
    };
    QString head = QString("%1 gegen %2 · %3 Runden")
                       .arg(name("attacker"), name("defender"))
                       .arg(report["rounds"].isArray() ? report["rounds"].toArray().size() : 0);
    const int wave = report["wave"].toInt();
    // The first wave is not mentioned; the number appears from the second on.
    if (wave > 1) head += QString(" · %1. Welle").arg(wave);
    return head;
}

// Ships come before defenses, and within each group QJsonObject runs through its keys in sorted
// order. Counts of 0 or less are left out.
QStringList loss_parts(const QJsonObject& losses, const std::function<QString(const QString&)>& name_of) {
    QStringList parts;
    for (const char* group : {"ships", "defenses"}) {
        const QJsonObject counts = losses[group].toObject();
        for (auto i = counts.begin(); i != counts.end(); ++i) {
            const int n = as_count(i.value());
            if (n > 0) parts << QString("%1 × %2").arg(n).arg(name_of(i.key()));
        }
    }
    return parts;
}

// Each amount is floored before adding: 0.6 metal and 0.7 crystal make 0 and give false, although
// their plain sum is above 1.
bool whole_sum_positive(const QJsonObject& t, bool with_deuterium) {
    const auto whole = [&](const char* key) { return std::floor(t[key].toDouble()); };
    return whole("metal") + whole("crystal") + (with_deuterium ? whole("deuterium") : 0) > 0;
}

QStringList count_parts(const QJsonObject& counts, const std::function<QString(const QString&)>& name_of) {
    QStringList parts;
    for (auto i = counts.begin(); i != counts.end(); ++i) {
        const int n = as_count(i.value());
        if (n > 0) parts << QString("%1 %2").arg(name_of(i.key())).arg(n);
    }
    return parts;
}

// Each kind reads its own fields from amount. toInt gives 0 for a missing or fractional number,
// and an unknown kind gives no lines.
QStringList item_lines(const QString& kind, const QJsonObject& amount,
                       const std::function<QString(const QString&)>& name_of) {
    if (kind == "storage_refill") return {"Füllt alle Lager auf 100 %"};
    if (kind == "build_boost" || kind == "research_boost")
        return {QString("Verkürzt den laufenden %1 um %2 %")
                    .arg(kind == "build_boost" ? "Bauauftrag" : "Forschungsauftrag")
                    .arg(amount["percent"].toInt())};
    if (kind == "fleet_gift") {
        QStringList lines;
        const QJsonObject ships = amount["ships"].toObject();
        for (auto i = ships.begin(); i != ships.end(); ++i)
            lines << QString("+%1 %2").arg(as_count(i.value())).arg(name_of(i.key()));
        return lines;
    }
    if (kind == "peace_shield")
        return {QString("Schutzschild: %1 h nicht angreifbar").arg(amount["hours"].toInt())};
    if (kind == "premium_time")
        return {QString("Erweiterung „%1“ für %2 h")
                    .arg(amount["feature"].toString())
                    .arg(amount["hours"].toInt())};
    if (kind == "feature_unlock")
        return {QString("Schaltet dauerhaft frei: %1").arg(amount["feature"].toString())};
    return {};
}

// Keeps only positive amounts at the body's top level. field_lines uses the result to leave those
// keys out, so a metal value of 0 does appear there as an ordinary field.
QJsonObject credited(const QJsonObject& body) {
    QJsonObject out;
    for (const char* key : {"metal", "crystal", "deuterium", "energy"}) {
        const QJsonValue v = body.value(key);
        if (body.contains(key) && !v.isObject() && v.toDouble() > 0) out[key] = v.toDouble();
    }
    return out;
}

QString field_caption(const QString& key) {
    static const QHash<QString, QString> FELD_NAMEN{{"amount", "Menge"},
                                                    {"hours", "Stunden"},
                                                    {"percent", "Prozent"},
                                                    {"level", "Stufe"},
                                                    {"points", "Punkte"},
                                                    {"name", "Name"},
                                                    {"planet", "Planet"},
                                                    {"feature", "Erweiterung"},
                                                    {"by", "Von"},
                                                    {"from", "Von"},
                                                    {"to", "An"}};
    if (FELD_NAMEN.contains(key)) return FELD_NAMEN[key];
    QStringList words = key.split('_', Qt::SkipEmptyParts);
    // SkipEmptyParts leaves no empty words, which w[0] relies on. An unlisted key such as
    // "fleet_size" becomes "Fleet Size".
    for (QString& w : words)
        w[0] = w[0].toUpper();
    return words.join(' ');
}

QString field_value(const QJsonValue& v) {
    if (v.isBool()) return v.toBool() ? "true" : "false";
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Whole numbers go through qint64 because QString::number on a double keeps six
        // significant digits and would write 1500000 as 1.5e+06. The bound keeps the conversion
        // well within range.
        return d == std::floor(d) && std::abs(d) < 1e15 ? QString::number(qint64(d)) : QString::number(d);
    }
    if (v.isNull()) return "null";
    return v.toString();
}

QStringList field_lines(const QJsonObject& body) {
    const QJsonObject paid = credited(body);
    QStringList lines;
    for (auto i = body.begin(); i != body.end(); ++i) {
        const QString key = i.key();
        if (paid.contains(key) || key == "coords" || key == "note" || key == "inflow_limit" ||
            key == "inflow_hours")
            continue;
        // Nested values have no one-line form and are passed over.
        if (i.value().isObject() || i.value().isArray()) continue;
        lines << QString("%1: %2").arg(field_caption(key), field_value(i.value()));
    }
    return lines;
}

} // namespace message_rules
