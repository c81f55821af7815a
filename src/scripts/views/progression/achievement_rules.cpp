/*
 * Turns achievement records into the values a medal is drawn from: symbol, tier, colours, picture
 * path and stage diamonds. The main path is `annotate`: it collects records by `series_key`,
 * orders each series with `stage_before`, then combines `symbol_for` and `tier_of` into one entry
 * per record with an id. `stage_pips` goes through the same `tier_of` and `tier_tone`, so the
 * diamonds agree with the medals. Nothing is kept between calls; the two tables are constant.
 */
#include "achievement_rules.h"

#include "ui.h"
#include "ui_parts.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace achievement_rules {

namespace {
// The groups double as medal symbols: a value here that is missing from `SYMBOLS` would show as
// `star`. The kind `rank` belongs to `build`.
const QHash<QString, QString> GROUP_OF{
    {"building", "build"},    {"buildings_total", "build"}, {"building_sum", "build"},
    {"rank", "build"},        {"research", "research"},     {"research_total", "research"},
    {"ships", "fleet"},       {"fleet_total", "fleet"},     {"defense", "defense"},
    {"defense_total", "defense"}, {"trades", "trade"},      {"trade_volume", "trade"},
    {"routes", "trade"},      {"trades_any", "trade"},      {"planets", "explore"},
    {"distance", "explore"},  {"spy", "explore"},           {"nests", "combat"},
    {"raids", "combat"},      {"nest_level", "combat"},     {"alliance", "community"},
};
// `star` and `rank` have no row, so `badge_for` gives them its default.
const QHash<QString, QString> OLD_BADGES{
    {"build", "badge_buildings"}, {"research", "badge_research"}, {"fleet", "badge_fleet"},
    {"defense", "badge_buildings"}, {"trade", "badge_trade"},   {"explore", "badge_distance"},
    {"combat", "badge_xarr"},     {"community", "badge_planets"},
};
} // namespace

QString group_of(const QString& kind) {
    return GROUP_OF.value(kind);
}

// A rejected group does not fall back to the kind: kind `trades` alone gives `trade`, but with
// group `rank` it gives `star`.
QString symbol_for(const QString& kind, const QString& group) {
    const QString candidate = group.isEmpty() ? group_of(kind) : group;
    return SYMBOLS.contains(candidate) && candidate != "rank" ? candidate : QString("star");
}

QString glow_for(const QString& symbol) {
    if (symbol == "research" || symbol == "explore") return "violet";
    if (symbol == "trade") return "warm";
    if (symbol == "rank") return "gold";
    return "cyan";
}

QColor tone_for(const QString& symbol) {
    if (symbol == "research" || symbol == "explore") return UiParts::TONE_VIOLET;
    if (symbol == "trade") return UI::ACCENT_WARM;
    if (symbol == "rank") return UI::ENERGY;
    return UI::ACCENT;
}

// The last stage is tested first, so a series of one is gold and a series of two is bronze, gold.
// Four stages give bronze, silver, silver, gold.
int tier_of(int stage, int stages) {
    if (stages <= 1 || stage >= stages - 1) return GOLD;
    return stage <= 0 ? BRONZE : SILVER;
}

QColor tier_tone(int tier) {
    // The tones are listed by place, so the tier is turned round: gold reads index 0, silver 1,
    // bronze 2.
    return UiParts::PLACE_TONES.value(GOLD - std::clamp(tier, BRONZE, GOLD));
}

QString badge_for(const QString& symbol) {
    return OLD_BADGES.value(symbol, "badge_planets");
}

QString medal_path(const QString& symbol, int tier) {
    return QString("assets/game/render3d/medal_%1_%2.png").arg(symbol, TIER_NAMES[std::clamp(tier, BRONZE, GOLD)]);
}

QString date_text(const QString& iso) {
    // Only the length is checked; the digits are taken as they stand, without any time zone shift.
    if (iso.size() < 10) return {};
    return iso.mid(8, 2) + "." + iso.mid(5, 2) + "." + iso.left(4);
}

// Missing fields read as empty text, so records with neither field share the series "/".
QString series_key(const QJsonObject& record) {
    return record.value("kind").toString() + "/" + record.value("target_key").toString();
}

bool stage_before(const QJsonObject& a, const QJsonObject& b) {
    const double ta = a.value("threshold").toDouble(0), tb = b.value("threshold").toDouble(0);
    // Thresholds closer than the tolerance count as equal and leave the choice to `sort_order`. At
    // 5000 the tolerance is 0.05; up to 1 it stays at 0.00001.
    if (std::abs(ta - tb) >= std::max(0.00001, 0.00001 * std::abs(ta))) return ta < tb;
    return a.value("sort_order").toInt(0) < b.value("sort_order").toInt(0);
}

QList<QPair<int, Entry>> annotate(QJsonArray& entries) {
    // `QHash` has no fixed order, so the keys are also kept in order of first appearance and the
    // result is reproducible.
    QStringList order;
    QHash<QString, QList<int>> members; // series key -> positions in `entries`
    for (int i = 0; i < entries.size(); ++i) {
        if (!entries[i].isObject()) continue;
        const QString key = series_key(entries[i].toObject());
        if (!members.contains(key)) order.append(key);
        members[key].append(i);
    }
    QList<QPair<int, Entry>> catalogued;
    for (const QString& key : order) {
        QList<int> series = members[key];
        // Positions are sorted, not records, so the list keeps its order. Thresholds 10, 1, 5 at
        // positions 0, 1, 2 give 1, 2, 0: the record at position 0 becomes stage 2, gold. Full
        // ties stay in list order.
        std::stable_sort(series.begin(), series.end(), [&](int a, int b) {
            return stage_before(entries[a].toObject(), entries[b].toObject());
        });
        // The flags of the whole series must be complete before the first record is written, since
        // each record carries all of them.
        QList<bool> flags;
        QJsonArray flag_list;
        for (const int i : series) {
            flags.append(entries[i].toObject().value("earned").toBool(false));
            flag_list.append(flags.last());
        }
        for (int stage = 0; stage < series.size(); ++stage) {
            // `toObject` gives a copy, which is why the record is stored back at the end of the
            // pass.
            QJsonObject record = entries[series[stage]].toObject();
            record["ach_series"] = flag_list;
            record["ach_stage"] = stage;
            // A record without an id still takes up a stage and is annotated; it only yields no
            // entry.
            if (record.contains("id")) {
                const QString symbol =
                    symbol_for(record.value("kind").toString(), record.value("group").toString());
                catalogued.append({record.value("id").toInt(), Entry{symbol, tier_of(stage, series.size()), stage, flags}});
            }
            entries[series[stage]] = record;
        }
    }
    return catalogued;
}

QList<Pip> stage_pips(const QList<bool>& series, int current, double height) {
    QList<Pip> pips;
    const int n = series.size();
    for (int i = 0; i < n; ++i) {
        const double x = 6 + 12.0 * i, y = height / 2;
        // Half the diamond's width: even the current one spans 10 of its 12, for stage 1 from x 13
        // to 23.
        const double h = i == current ? 5 : 3.6;
        Pip pip;
        pip.diamond = QPolygonF({{x, y - h}, {x + h, y}, {x, y + h}, {x - h, y}});
        pip.tone = tier_tone(tier_of(i, n));
        pip.filled = series[i];
        pip.opacity = pip.filled ? 1.0 : (i == current ? 0.75 : 0.4);
        pips.append(pip);
    }
    return pips;
}

QImage dimmed(const QImage& picture, double amount, double light) {
    // This format is not premultiplied, so the colours can change without regard to alpha. The
    // input picture stays untouched, and a null picture comes back null.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const double r = qRed(p), g = qGreen(p), b = qBlue(p);
            // With the defaults, pure red (255, 0, 0) has luminance 76.2 and becomes (62, 47, 57).
            // The clamp matters for bright blue, whose grey goes up to 1.10 times the luminance.
            const double lum = 0.299 * r + 0.587 * g + 0.114 * b;
            auto blend = [&](double c, double grey) {
                return std::clamp(int(std::lround((c + (grey - c) * amount) * light)), 0, 255);
            };
            line[x] = qRgba(blend(r, lum * 0.84), blend(g, lum * 0.92), blend(b, lum * 1.10), qAlpha(p));
        }
    }
    return out;
}

int check_diameter(double px) {
    // The floor keeps the badge readable on small medals: 100 gives 34, while 40 would give 14 and
    // gets 16.
    return std::max(int(std::lround(px * 0.34)), 16);
}

} // namespace achievement_rules
