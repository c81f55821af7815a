#pragma once
// The message centre's rules, apart from its widgets: how a message record is classified, which
// category it belongs to, how the list groups into the block of new messages, day blocks and item
// stacks, the texts of cards and the status bar, and the texts the message sheets show. Every field
// is read with its default; an element that is not a dictionary is skipped. Plain functions, no
// state; times are Unix seconds and `tz_offset` is the local offset from UTC in seconds.
#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace message_rules {

struct Category {
    QString id;
    QString label;
    QColor accent;
};
extern const QList<Category> CATEGORIES;
extern const QColor VIOLET;

QJsonObject body_of(const QJsonObject& message);
bool is_notice(const QJsonObject& message);
bool is_item_notice(const QJsonObject& message);
bool has_loot(const QJsonObject& message);
QString category(const QJsonObject& message);
// Unread and not a notice: counted, shown in the status and in the block of new messages.
bool is_unread(const QJsonObject& message);
bool in_category(const QJsonObject& message, const QString& filter);

// The message records of a reply's list (dictionaries only, in order).
QList<QJsonObject> records(const QJsonArray& list);

// "Kampf 3" with unread messages in the category, else the label.
QString segment_text(const Category& category, const QList<QJsonObject>& messages);
int loot_count(const QList<QJsonObject>& messages);
bool any_unread(const QList<QJsonObject>& messages);
QString status_text(const QList<QJsonObject>& messages);

// One row of the rendered list.
struct ListRow {
    enum Kind { BLOCK_HEAD, DAY_HEAD, CARD, STACK } kind = CARD;
    QString title;      // heads
    int count = -1;     // block head's count; -1 for none
    QString day_key;    // day heads and stacks
    QList<int> members; // indices into the messages: one for a card, two or more for a stack
};
// The new block, then the rest by day with each day's item notices in one stack at the place of
// the day's first; empty when the category holds no message.
QList<ListRow> list_rows(const QList<QJsonObject>& messages, const QString& filter, double now,
                         int tz_offset);

QString day_key(double time, int tz_offset);
QString day_title(const QString& key, double now, int tz_offset);
QString time_text(double time, double now, int tz_offset);

// The content of one message card.
struct Digest {
    QString glyph = "system";
    QColor tone;
    QString tag;
    QColor tag_tone;
    QString preview;
    std::optional<QString> item;
    std::optional<QString> loot;
};
Digest digest(const QJsonObject& message, const QString& username);
QString body_line(const QJsonObject& body);
QString combat_preview(const QJsonObject& body, const QString& username);
QString spy_preview(const QJsonObject& body);
// The subject without a leading "Neuer Gegenstand im Inventar: ".
QString card_subject(const QJsonObject& message);
// The kinds of a day's item notices with their counts, in order of first appearance.
QList<QPair<QString, int>> stack_kinds(const QList<QJsonObject>& items);

// ---- The sheets ----
QString winner_text(const QString& winner);
QColor verdict_colour(const QString& winner);
// "%s gegen %s · %d Runden" with the wave from 2 on.
QString combat_head(const QJsonObject& body);
// The "%d × name" parts of a loss dictionary; `name_of` gives a key's display name.
QStringList loss_parts(const QJsonObject& losses, const std::function<QString(const QString&)>& name_of);
// Whole metal + crystal + deuterium above 0.
bool whole_sum_positive(const QJsonObject& triple, bool with_deuterium = true);
// "%s %d" parts of a dictionary of key to count or level.
QStringList count_parts(const QJsonObject& counts, const std::function<QString(const QString&)>& name_of);
// The item form's line for a kind, or empty for the kinds the cost row shows; "fleet_gift" gives one
// line per ship.
QStringList item_lines(const QString& kind, const QJsonObject& amount,
                       const std::function<QString(const QString&)>& name_of);
// Amounts a general notice credits (metal, crystal, deuterium, energy above 0).
QJsonObject credited(const QJsonObject& body);
QString field_caption(const QString& key);
QString field_value(const QJsonValue& value);
// "Caption: value" of the general form's field list, in the body's order.
QStringList field_lines(const QJsonObject& body);

} // namespace message_rules
