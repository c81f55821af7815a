#pragma once
// The rules of the bounties sheet: the entries of a bounty list, the name line of a card and the
// slider range of a resource. Pure functions; any thread.
#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace bounty_rules {

struct Entry {
    QString target = "?";
    bool on_me = false;
    bool placed_by_me = false;
    QJsonObject reward; // empty unless the server sent an object
    int count = 0;
    QString oldest_at;
};
// The `bounties` of a reply in the server's order; entries that are not objects are skipped.
QList<Entry> entries(const QJsonValue& reply);
bool any_on_me(const QList<Entry>& list);
// "name  (das bist du!)" in `DANGER`, "name  · von dir mitausgesetzt" or the bare name in `TEXT`.
struct NameLine {
    QString text;
    QColor colour;
};
NameLine name_line(const Entry& e);
// "%d Aussetzer · seit %s" with the age text.
QString count_line(const Entry& e, const QString& age);
// The top of a resource slider: the stock rounded down, at least 100.
int slider_maximum(double stock);

inline constexpr int SLIDER_STEP = 100;
inline constexpr int TARGET_LIMIT = 40;

} // namespace bounty_rules
