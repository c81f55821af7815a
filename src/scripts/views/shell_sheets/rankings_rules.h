#pragma once
// The rules of the rankings sheet as plain functions: the categories with their legends and goals,
// the split of a player ranking into ranked and unranked rows, the standing tiles derived from the
// rows, the standing and the rank record, the alliance tiles, and the podium's order. No widgets.
#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace rankings_rules {

constexpr int LIMIT = 50;
inline const QColor STEEL = QColor::fromRgbF(0.62f, 0.72f, 0.92f);

struct Category {
    QString key;
    QString label;
    QString legend;
    QString goal_label; // empty: no button in the empty state
    QString goal_target;
};
// In strip order.
const QList<Category>& categories();
// The category of `key` (the first one for an unknown key).
const Category& category(const QString& key);

struct Split {
    QList<QJsonObject> ranked;   // points above 0, in order
    QList<QJsonObject> unranked; // the rest, in order
    int entries = 0;             // every object row
    QJsonObject own;             // the last row with `is_self`
    bool has_own = false;
    int own_ranked_index = -1; // index of the own row among the ranked rows
};
Split split_rows(const QJsonValue& reply);
// Fewer than LIMIT entries came back.
bool complete(const Split& split);

struct Tile {
    QString caption;
    QString value;
    QColor tone;
    QString note;
    bool jumps = false; // a tap scrolls to the own row
};
// The standing tiles; none without ranked rows. `rank` is the client's rank record.
QList<Tile> player_tiles(const Split& split, const QString& key, const QJsonObject& standing,
                         const QJsonObject& rank);
QList<Tile> alliance_tiles(const QList<QJsonObject>& rows);
// The own alliance: the last row with `is_mine`, -1 for none.
int own_alliance(const QList<QJsonObject>& rows);

// Podium slots left to right for `count` ranked rows: indices into the first three, -1 for an
// empty place (second, first, third).
QList<int> podium_slots(int count);
// "1 Mitglied" or "%d Mitglieder".
QString member_text(int members);

} // namespace rankings_rules
