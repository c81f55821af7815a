/*
 * Turns JSON records and plain numbers into the texts, flags and orderings that the sheets
 * display, without touching widgets or keeping changeable state between calls. Missing or wrongly
 * typed JSON fields read as zero, false or empty instead of failing, and several rules rely on
 * that. Some functions build on others: the card hint is cut from the full hint, and the treaty
 * counts use the same classification as the treaty cards, so a change to the inner rule reaches
 * both.
 */
#include "alliance_view_rules.h"

#include "ui_format.h"

#include <QJsonValue>
#include <algorithm>
#include <cmath>

namespace alliance_view_rules {

int founding_cap(int senate_level) {
    return 5 + 5 * senate_level;
}

QString member_count_text(int members, int cap) {
    return cap > 0 ? QString("%1/%2").arg(members).arg(cap) : QString::number(members);
}

// A cap of 0 or less means no cap, so such an alliance is never full.
bool is_full(int members, int cap) {
    return cap > 0 && members >= cap;
}

QString places_chip(int members, int cap) {
    if (cap <= 0) return {};
    // Tested before the subtraction, so 12 members under a cap of 10 read "Voll" and not "-2
    // frei".
    if (members >= cap) return "Voll";
    return QString("%1 frei").arg(cap - members);
}

bool directory_matches(const QJsonObject& entry, const QString& needle) {
    if (needle.isEmpty()) return true;
    // Because the fields are joined, a needle can span two of them: "nord no" finds the name
    // "Nord" with the tag "NO".
    const QString haystack = QStringList{entry.value("name").toString(), entry.value("tag").toString(),
                                         entry.value("description").toString()}
                                 .join(' ');
    return haystack.toLower().contains(needle.toLower());
}

QString directory_count(int shown, int total, const QString& needle) {
    if (!needle.isEmpty()) return QString::fromUtf8("%1 von %2 Bündnissen").arg(shown).arg(total);
    if (total == 1) return QString::fromUtf8("1 Bündnis");
    return QString::fromUtf8("%1 Bündnisse").arg(total);
}

int own_rank(const QJsonValue& highscore) {
    int rank = 0;
    for (const QJsonValue& row : highscore.toObject().value("alliances").toArray()) {
        if (!row.isObject() || !row["is_mine"].toBool()) continue;
        const int r = row["rank"].toInt();
        if (r > 0) rank = r;
    }
    return rank;
}

// A missing user_id reads as 0, so a record without a usable id gets no management row, and
// neither does the leader's own.
bool manageable(bool leader, const QJsonObject& member) {
    return leader && member.value("role").toString() != "leader" && member.value("user_id").toInt() != 0;
}

int crest_font_size(const QString& tag, double size) {
    // Counts code points, not UTF-16 units, so an emoji made of a surrogate pair counts as one
    // character. Longer tags get a smaller base: three characters at size 92 give 15 * 92 / 46 =
    // 30.
    const qsizetype n = tag.toUcs4().size();
    const double base = n <= 2 ? 17 : n == 3 ? 15 : n == 4 ? 13 : 11;
    return int(std::lround(base * size / 46.0));
}

const QList<TechLook>& techs() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<TechLook> list = {
        {"build_speed", "colony", QString::fromUtf8("1 % kürzere Gebäudebauzeit je Stufe")},
        {"yield", "item", QString::fromUtf8("1 % mehr Minenertrag je Stufe")},
        {"defense", "alliance", QString::fromUtf8("Schildbonus für Verteidigung je Stufe")},
    };
    return list;
}

bool fully_built(int level) {
    return level >= TECH_MAX;
}

QString shop_kind(const QString& key) {
    return key.startsWith("shield") ? "peace_shield" : "build_boost";
}

namespace {
// The closing blank belongs to the sentence: shop_card_hint removes exactly this length, and the
// rest then starts at its first word.
const QString ITEM_SENTENCE = QString::fromUtf8("Einmal-Gegenstand fürs Inventar. ");
}

QString shop_hint(const QString& key) {
    if (key.startsWith("shield"))
        return ITEM_SENTENCE +
               QString::fromUtf8("Beim Einlösen ist dein Konto für die angegebene Dauer nicht angreifbar.");
    // Has to come before the general "boost" test, which would also match this key and describe a
    // shortened time instead of an immediate finish.
    if (key == "boost_100")
        return ITEM_SENTENCE +
               QString::fromUtf8("Beim Einlösen wird der gerade laufende Bauauftrag sofort fertiggestellt.");
    if (key.startsWith("boost"))
        return ITEM_SENTENCE + QString::fromUtf8("Beim Einlösen verkürzt sich die Restzeit des gerade laufenden "
                                                 "Bauauftrags um den angegebenen Anteil.");
    return {};
}

QString shop_card_hint(const QString& key) {
    QString hint = shop_hint(key);
    if (hint.startsWith(ITEM_SENTENCE)) hint.remove(0, ITEM_SENTENCE.size());
    return hint;
}

QStringList shop_order(const QJsonObject& shop) {
    QStringList keys = shop.keys(); // sorted by key, which orders equal prices
    // The comparison looks at points alone. The stable sort keeps the alphabetical order of keys()
    // for equal prices, and an item without points counts as 0 and comes first.
    std::stable_sort(keys.begin(), keys.end(), [&shop](const QString& a, const QString& b) {
        return shop.value(a)["points"].toDouble() < shop.value(b)["points"].toDouble();
    });
    return keys;
}

int donation_max(double stock) {
    // A stock of 2500.9 gives 2500, while a stock of 40 still gives 100, so the slider's top end
    // can lie above what is in stock.
    return std::max(100, ui_format::floor_int(stock));
}

TreatyLook treaty_look(const QJsonObject& t) {
    TreatyLook look;
    look.active = t.value("state").toString() == "active";
    look.war = t.value("kind").toString() == "war";
    const QString kind = t.value("kind").toString();
    look.glyph = kind == "war" ? "combat" : kind == "trade" ? "trade" : "alliance";
    const bool ours = t.value("proposed_by_us").toBool();
    if (look.active) {
        look.chip = look.war ? "Krieg" : "Aktiv";
        // A peace offer matters only in an active war; in any other active treaty the flag is
        // ignored.
        look.needs_answer = look.war && t.value("peace_offered_by_them").toBool();
    } else {
        look.chip = ours ? "Wartet" : "Vorschlag";
        look.needs_answer = !ours;
    }
    return look;
}

TreatyCounts treaty_counts(const QJsonArray& treaties) {
    TreatyCounts counts;
    for (const QJsonValue& v : treaties) {
        if (!v.isObject()) continue;
        const TreatyLook look = treaty_look(v.toObject());
        // The state is tested before the kind, so a proposed war counts as open and not as a war.
        // An active pact, an active war and a proposed war give 1, 1 and 1.
        if (!look.active)
            ++counts.open;
        else if (look.war)
            ++counts.wars;
        else
            ++counts.treaties;
    }
    return counts;
}

} // namespace alliance_view_rules
