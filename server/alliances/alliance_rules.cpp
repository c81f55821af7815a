/*
 * Holds the alliance numbers as stateless functions plus two fixed tables, the techniques and the
 * shop. The tables are built on first use and live until the program ends, so the pointers that
 * the lookups return stay valid. Callers must check those for null, and read an empty string from
 * the name checks as acceptance.
 */
#include "alliance_rules.h"

#include <algorithm>
#include <cmath>

namespace AllianceRules {

// A negative level counts as 0; level 3 gives 5 + 15 = 20 places.
int member_cap(int senate_level) {
    return 5 + 5 * std::max(senate_level, 0);
}

// Negative amounts count as nothing. 100 metal, 101 crystal and 10 deuterium give 100 + 151.5 + 30
// = 281.5, so 281 points.
double donation_points(double metal, double crystal, double deuterium) {
    return std::floor(std::max(metal, 0.0) + 1.5 * std::max(crystal, 0.0) + 3 * std::max(deuterium, 0.0));
}

const QList<Tech>& techs() {
    static const QList<Tech> list = {
        {"build_speed", QString::fromUtf8("Gemeinsame Bauhütte"), {{"metal", 6000}, {"crystal", 3000}, {"deuterium", 0}}},
        {"yield", QString::fromUtf8("Verbundförderung"), {{"metal", 4000}, {"crystal", 4000}, {"deuterium", 1000}}},
        {"defense", QString::fromUtf8("Schildverbund"), {{"metal", 5000}, {"crystal", 2000}, {"deuterium", 2000}}},
    };
    return list;
}

const Tech* tech(const QString& key) {
    for (const Tech& t : techs())
        if (t.key == key) return &t;
    return nullptr;
}

// build_speed from level 3 costs the base times 8: 48,000 metal and 24,000 crystal.
QJsonObject tech_cost(const QString& key, int level) {
    const Tech* t = tech(key);
    if (!t || level >= TECH_MAX) return {};
    const double factor = std::pow(2.0, std::max(level, 0));
    QJsonObject cost;
    for (auto i = t->base.begin(); i != t->base.end(); ++i)
        cost[i.key()] = std::floor(i.value().toDouble() * factor);
    return cost;
}

const QList<ShopItem>& shop() {
    static const QList<ShopItem> list = {
        {"boost_25", "Bauschub 25 %", 150, "build_boost", {{"percent", 25}}},
        {"boost_50", "Bauschub 50 %", 280, "build_boost", {{"percent", 50}}},
        {"boost_100", "Sofortbau", 600, "build_boost", {{"percent", 100}}},
        {"shield_8h", "Friedensschild 8 Std", 400, "peace_shield", {{"hours", 8}}},
    };
    return list;
}

const ShopItem* shop_item(const QString& key) {
    for (const ShopItem& s : shop())
        if (s.key == key) return &s;
    return nullptr;
}

// 2,000 seconds left save 100, 200 save 30, and 20 save all 20. The 5 % outweigh the minimum from
// 600 seconds on.
double help_saving(double remaining) {
    if (remaining <= 0) return 0;
    return std::floor(std::min(remaining, std::max(30.0, remaining * 0.05)));
}

namespace {
// Counts code points, so an emoji outside the basic plane counts once, where QString::size would
// say two.
int chars(const QString& text) {
    return int(text.toUcs4().size());
}
} // namespace

QString name_refusal(const QString& name) {
    const int n = chars(name.trimmed());
    if (n < 3 || n > 40) return QString::fromUtf8("Der Name braucht 3 bis 40 Zeichen");
    return {};
}

QString tag_refusal(const QString& tag) {
    const int n = chars(tag);
    if (n < 2 || n > 5 || tag.trimmed() != tag) return QString::fromUtf8("Das Kürzel braucht 2 bis 5 Zeichen ohne Leerzeichen am Rand");
    // The trim test above sees only the edges; this catches inner blanks as in "A B".
    for (const QChar c : tag)
        if (c.isSpace()) return QString::fromUtf8("Das Kürzel darf keine Leerzeichen enthalten");
    return {};
}

} // namespace AllianceRules
