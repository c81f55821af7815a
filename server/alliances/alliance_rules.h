#pragma once
// The numbers of the alliance domain as plain functions: the member cap a senate allows, the
// points a donation earns, the three shared techniques with their costs, the shop, the time a
// member's build help saves, and the checks of names and tags. Pure; any thread.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace AllianceRules {

// 5 places and 5 more per level of the leader's best senate.
int member_cap(int senate_level);

// Alliance points of a donation: metal 1, crystal 1.5, deuterium 3 per unit, rounded down.
double donation_points(double metal, double crystal, double deuterium);

constexpr int TECH_MAX = 10;
struct Tech {
    QString key;
    QString name;
    QJsonObject base; // cost of level 1; each further level doubles it
};
const QList<Tech>& techs();
const Tech* tech(const QString& key);
// What raising `key` from `level` costs; empty at the top level or for an unknown key.
QJsonObject tech_cost(const QString& key, int level);

struct ShopItem {
    QString key;
    QString title;
    int points;
    QString kind;       // inventory item kind
    QJsonObject amount; // the item's amount
};
const QList<ShopItem>& shop();
const ShopItem* shop_item(const QString& key);

// Game seconds one member's help takes off a running job with `remaining` seconds left: 5 %,
// at least 30, never more than what is left.
double help_saving(double remaining);

// Why a name or tag is refused; empty when it is fine. Lengths count characters.
QString name_refusal(const QString& name);
QString tag_refusal(const QString& tag);

} // namespace AllianceRules
