#pragma once
// The rules of the achievements sheet: reading the view, the keys the sheet writes into each
// record (`ach_at`, `ach_new`, `ach_group_name`), the settled groups, the two orderings, the head's
// figures, the subtitle and the group looks. Pure functions; any thread. Times are Unix seconds.
#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace achievements_sheet_rules {

inline constexpr double ACH_NEW_SECONDS = 86400;

struct View {
    QList<QJsonObject> records; // objects only, in the server's order
    QList<QJsonObject> groups;  // objects only; the sheet's own group when the view has none
    QStringList fresh;          // `new`
    int points = 0;
    int per = 0;  // `points_per_skill_point`
    int have = 0; // `skill_points`
    int most = 0; // `skill_points_max`
    int next = 0; // `next_skill_point_at`, or (have + 1) × per when that is 0 or less
};
// Reads the view and settles its groups; a reply that is not an object reads as an empty one.
View read(const QJsonValue& reply);
// Writes `ach_at`, `ach_new` and `ach_group_name` into every record, with `now` taken once.
void annotate(View& view, double now);

bool earned(const QJsonObject& a);
// `progress` / threshold (at least 1, 1 when absent).
double completion(const QJsonObject& a);
// Open achievements: higher completion first, then lower `sort_order`.
bool closer(const QJsonObject& a, const QJsonObject& b);
// Earned achievements: later `ach_at` first, then more `points`.
bool later(const QJsonObject& a, const QJsonObject& b);
// Up to `n` earned records by `later`; up to `n` open ones by `closer`.
QList<QJsonObject> recent(const QList<QJsonObject>& records, int n = 3);
QList<QJsonObject> next_open(const QList<QJsonObject>& records, int n = 3);
// The group's members: records whose `group` equals its key, all records for an empty key.
QList<QJsonObject> members(const QJsonObject& group, const QList<QJsonObject>& records);

QString subtitle(const View& v);

struct Head {
    bool right = false;      // per above 0
    bool all_earned = false; // per, most above 0 and have at least most
    QString right_caption, right_value;
    bool bar = false; // right and not all earned
    double fill = 0;
    QString scale_left, scale_right;
    int earned = 0, total = 0;
};
Head head(const View& v);

struct GroupLook {
    QString glyph;
    QColor tone;
};
GroupLook group_look(const QString& key);
// Complete: `earned` at least `total` (a total of 0 counts as complete).
bool complete(const QJsonObject& group);
// "%s P." or "%s von %s P." with the group's points.
QString group_points(const QJsonObject& group);

} // namespace achievements_sheet_rules
