/*
 * Holds the decisions behind the reveals as functions without state: how unlocks are batched,
 * which symbol and colours an entry gets, how many commander points a promotion brings, and where
 * medal and card go. The overlay calls batch and look_for before a reveal exists, and the reveal
 * calls the layout and countdown functions while it runs. Sizes are in the caller's units, so the
 * reveal converts them itself.
 */
#include "unlock_rules.h"

#include "ui.h"

#include <algorithm>

namespace unlock_rules {

// Numbers the kept records from 1 and gives each the size of the batch. Eight records at a limit
// of five yield five entries and more = 3.
Batch batch(const QJsonArray& list) {
    Batch b;
    QList<QJsonObject> records;
    for (const QJsonValue& v : list) {
        if (!v.isObject()) continue;
        if (records.size() == MAX_IN_A_ROW) {
            b.more = list.size() - MAX_IN_A_ROW;
            break;
        }
        records.append(v.toObject());
    }
    for (int i = 0; i < records.size(); ++i)
        b.entries.append(Entry{"achievement", records[i], i + 1, int(records.size()), 0});
    return b;
}

Look look_for(const Entry& entry, const std::optional<achievement_rules::Entry>& known) {
    Look look;
    if (entry.art == "rank") {
        look.symbol = "rank";
        look.tier = achievement_rules::GOLD;
    } else {
        const QJsonObject& a = entry.data;
        const QString kind = a.value("kind").toString(), group = a.value("group").toString();
        look.symbol = known ? known->symbol : QString();
        // Kind or group in the record itself outrank the catalogue's symbol; "star" is the last
        // resort.
        if (!kind.isEmpty() || !group.isEmpty()) look.symbol = achievement_rules::symbol_for(kind, group);
        if (look.symbol.isEmpty()) look.symbol = "star";
        // The catalogue's tier comes first, then one derived from the record's stage; with
        // neither, the default of Look remains.
        const int stages = a.value("stages").toInt(0);
        if (known)
            look.tier = known->tier;
        else if (stages > 0)
            look.tier = achievement_rules::tier_of(a.value("stage").toInt(0), stages);
        if (known) {
            look.series = known->series;
            look.stage = known->stage;
        }
    }
    look.glow = achievement_rules::glow_for(look.symbol);
    look.tone = achievement_rules::tone_for(look.symbol);
    return look;
}

// Spreads the points over the ranks after the first and counts those just climbed: rank 5 with 8
// points, coming from 3, gives 8 / 4 * 2 = 4. An unknown previous rank or no climb gives 0.
int commander_points(int rank, int rank_points, int previous) {
    if (rank <= 1 || rank_points <= 0 || previous <= 0 || previous >= rank) return 0;
    return rank_points / (rank - 1) * (rank - previous);
}

QString commander_pill(int points) {
    return QString("+%1 Kommandantenpunkt%2").arg(points).arg(points == 1 ? "" : "e");
}

QString commander_note(int free_points) {
    if (free_points <= 0) return "Im Kommandantenbaum zu vergeben.";
    return QString("Im Kommandantenbaum zu vergeben, %1 frei.").arg(free_points);
}

// Wide and low areas qualify: 800 by 400 does, 1000 by 700 does not because of its height.
bool side_by_side(const QSizeF& area) {
    return area.width() > 1.25 * area.height() && area.height() < 640;
}

double card_width(const QSizeF& area) {
    return std::min(area.width() * (side_by_side(area) ? 0.52 : 1.0), CARD_MAX);
}

// The medal's height d takes the space the card leaves, between 96 and 340. In a cramped area the
// lower bound wins and the content may extend past the area. The slide moves only the card.
Layout layout(const QRectF& area, double aspect, double card_height, double slide) {
    Layout out;
    out.side_by_side = side_by_side(area.size());
    const double cw = card_width(area.size());
    if (out.side_by_side) {
        out.d = std::clamp(std::min(area.height() * 0.9, (area.width() - cw - GAP) / aspect), 96.0, 340.0);
        const double row = out.d * aspect + GAP + cw;
        const double left = std::max(area.left() + (area.width() - row) / 2, area.left());
        out.medal = QRectF(left, area.center().y() - out.d / 2, out.d * aspect, out.d);
        out.card = QRectF(out.medal.right() + GAP, area.center().y() - card_height / 2 + slide, cw, card_height);
    } else {
        out.d = std::clamp(std::min(area.width() * 0.84 / aspect, area.height() - card_height - GAP), 96.0, 340.0);
        // Puts 40 percent of the spare height above the medal: 300 spare gives 120. The bound of 0
        // keeps the medal from rising above the area.
        const double top = area.top() + std::max((area.height() - out.d - GAP - card_height) * 0.4, 0.0);
        out.medal = QRectF(area.center().x() - out.d * aspect / 2, top, out.d * aspect, out.d);
        out.card = QRectF(area.center().x() - cw / 2, out.medal.bottom() + GAP + slide, cw, card_height);
    }
    return out;
}

double countdown_seconds(double hold, double settle_at) {
    // The minimum keeps the result positive, as the reveal divides by it.
    return std::max(hold - settle_at, 0.2);
}

} // namespace unlock_rules
