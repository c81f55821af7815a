/*
 * Turns the JSON of a ranking reply into plain values that a sheet can draw. A player reply first
 * goes through split_rows, and the Split it yields feeds complete and player_tiles. The tiles
 * depend on where the player's own figures are found: in the rows, in the separate standing or in
 * the rank record. Alliance rows skip the split and go straight to alliance_tiles. The functions
 * keep no state between calls; the category list is built on first use and only read afterwards.
 */
#include "rankings_rules.h"

#include "json_read.h"
#include "ui_colors.h"
#include "ui_format.h"

#include <QJsonArray>
#include <algorithm>

namespace rankings_rules {

namespace {
const QString DEFAULT_LEGEND =
    "Diese Liste zählt Stück (Stufen oder Einheiten); Gesamt zählt, was verbaut wurde.";

QString fmt(double value) {
    return ui_format::fmt_number(value);
}
// A missing or non-numeric value reads as 0, which puts the row among the unranked ones.
double points_of(const QJsonObject& row) {
    return row.value("points").toDouble();
}
} // namespace

const QList<Category>& categories() {
    // Lives until the program ends, so the references that category hands out stay valid.
    static const QList<Category> list = {
        {"points",
         "Gesamt",
         "Gesamt zählt, was du verbaut hast (Rohstoffe); die übrigen Listen zählen Stück.",
         {},
         {}},
        {"buildings", "Gebäude", DEFAULT_LEGEND, {}, {}},
        {"research", "Forschung", DEFAULT_LEGEND, "Zum Labor", "research"},
        {"fleet", "Flotte", DEFAULT_LEGEND, "Zur Werft", "shipyard"},
        {"defense", "Verteidigung", DEFAULT_LEGEND, "Zur Werft", "shipyard"},
        {"distance", "Distanz", "Distanz zählt die geflogenen Lichtjahre aller Flotten.",
         "Flotte losschicken", "fleet"},
        {"nests", "Schwarmjäger",
         "Schwarmjäger zählt geräumte Xarr-Nester: der Weg nach oben ohne Kampf gegen Spieler.",
         "Nester in der Galaxie suchen", "galaxy"},
        {"achievements", "Erfolge",
         "Erfolge zählt die Erfolgspunkte aller verliehenen Erfolge; aus ihnen entstehen Kommandantenpunkte.",
         "Erfolge ansehen", "achievements"},
        {"alliances", "Allianzen", "Allianzen zählen die Wertung aller Mitglieder zusammen.", "Zur Allianz",
         "alliance"},
    };
    return list;
}

const Category& category(const QString& key) {
    for (const Category& c : categories())
        if (c.key == key) return c;
    return categories().first();
}

Split split_rows(const QJsonValue& reply) {
    Split s;
    for (const QJsonValue& v : reply.toArray()) {
        if (!v.isObject()) continue;
        const QJsonObject row = v.toObject();
        ++s.entries;
        const bool ranked = points_of(row) > 0;
        if (row.value("is_self").toBool()) {
            s.own = row;
            s.has_own = true;
            // Read before the row is appended, so the size is the index the row is about to get:
            // with two ranked rows collected, the own row lands at 2.
            s.own_ranked_index = ranked ? int(s.ranked.size()) : -1;
        }
        (ranked ? s.ranked : s.unranked).append(row);
    }
    return s;
}

bool complete(const Split& split) {
    // A reply of 49 rows must be the whole list; one of 50 may have been cut off at the limit.
    return split.entries < LIMIT;
}

QList<Tile> player_tiles(const Split& s, const QString& key, const QJsonObject& standing,
                         const QJsonObject& rank) {
    // Also guards last() below, which needs at least one element.
    if (s.ranked.isEmpty()) return {};
    const QJsonObject& last = s.ranked.last();
    const int total = standing.value("total").toInt();
    // An own row with points is by definition in the ranked list, so own_ranked_index is 0 or more
    // in this branch.
    if (s.has_own && points_of(s.own) > 0) {
        const double own = points_of(s.own);
        // The note uses the best count known: the total of the standing, else the entries of a
        // whole list (12 rows give "von 12"), else only the limit.
        const int i = s.own_ranked_index;
        QString note = total > 0     ? QString("von %1").arg(total)
                       : complete(s) ? QString("von %1").arg(s.entries)
                                     : QString("in den Top %1").arg(LIMIT);
        // Indices 0 to 2 stand on the podium; from 3 on the own place is a row further down.
        const bool jumps = i >= 3;
        if (jumps) note += " ›";
        QList<Tile> tiles = {
            {"Dein Platz", QString::number(jint(s.own, "rank")), UiColors::ENERGY, note, jumps},
            {"Dein Wert", fmt(own), UiColors::ACCENT, {}, false}};
        if (i > 0) {
            const QJsonObject& above = s.ranked[i - 1];
            // In 64 bits: a place beyond an int shows whole, and the one above it never overflows.
            const qint64 place = above.contains("rank") ? jint(above, "rank") : jint(s.own, "rank") - 1;
            // With 900 own points and 1200 in the row above, 300 are missing. The clamp keeps the
            // gap from going negative should the rows not be in order of points.
            tiles.append({QString("Bis Platz %1").arg(place), fmt(std::max(0.0, points_of(above) - own)),
                          UiColors::TEXT, "fehlen dir"});
        } else if (s.ranked.size() > 1) {
            // The own row leads here, so the gap is measured downwards to the second ranked row.
            tiles.append({"Vorsprung", fmt(own - points_of(s.ranked[1])), UiColors::OK, "auf Platz 2"});
        } else {
            tiles.append({"Vorsprung", "—", UiColors::OK, "noch allein"});
        }
        return tiles;
    }
    const int place = standing.value("place").toInt();
    const double standing_points = standing.value("points").toDouble();
    // The reply lacks the player, but the standing knows the place, for example place 73 in a list
    // cut at 50.
    if (!s.has_own && place > 0 && standing_points > 0) {
        // Without next_points the gap becomes 0; with 500 points and next_points 620 it is 120.
        const double next =
            standing.contains("next_points") ? standing.value("next_points").toDouble() : standing_points;
        return {{"Dein Platz", QString::number(place), UiColors::ENERGY, QString("von %1").arg(total)},
                {"Dein Wert", fmt(standing_points), UiColors::ACCENT, {}},
                {QString("Bis Platz %1").arg(place - 1), fmt(std::max(0.0, next - standing_points)),
                 UiColors::TEXT, "fehlen dir"}};
    }
    // Only a full list without an own row suggests a place beyond it. An own row without points,
    // or a whole list without the player, gives the dash instead.
    const bool outside = !s.has_own && !complete(s);
    QList<Tile> tiles;
    if (outside)
        tiles.append({"Dein Platz", QString("%1+").arg(LIMIT), UiColors::ENERGY,
                      QString("außerhalb der Top %1").arg(LIMIT)});
    else
        tiles.append({"Dein Platz", "—", UiColors::ENERGY, "noch ohne Wertung"});
    bool has_value = s.has_own;
    double own = s.has_own ? points_of(s.own) : 0;
    // The rank record fills in for a missing own row in the "points" category only; elsewhere the
    // value stays unknown and the entry threshold is shown.
    if (!s.has_own && key == "points" && rank.contains("points")) {
        has_value = true;
        own = rank.value("points").toDouble();
    }
    const int last_rank = last.value("rank").toInt();
    if (has_value) {
        // The target is the last ranked row, the lowest place that has points.
        tiles.append({"Dein Wert", fmt(own), UiColors::ACCENT, {}});
        tiles.append({QString("Bis Platz %1").arg(last_rank), fmt(std::max(0.0, points_of(last) - own)),
                      UiColors::TEXT, "fehlen dir"});
    } else {
        tiles.append({QString("Platz %1 ab").arg(last_rank), fmt(points_of(last)), UiColors::ACCENT,
                      "so viel braucht der Einstieg"});
    }
    return tiles;
}

// Runs through all rows without stopping, so a later match replaces an earlier one.
int own_alliance(const QList<QJsonObject>& rows) {
    int own = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].value("is_mine").toBool()) own = i;
    return own;
}

QString member_text(int members) {
    return members == 1 ? QString("1 Mitglied") : QString("%1 Mitglieder").arg(members);
}

QList<Tile> alliance_tiles(const QList<QJsonObject>& rows) {
    if (rows.isEmpty()) return {};
    const int n = int(rows.size());
    const int own = own_alliance(rows);
    if (own >= 0) {
        const QJsonObject& a = rows[own];
        return {{"Deine Allianz", QString("Platz %1").arg(a.value("rank").toInt()), UiColors::ENERGY,
                 n < LIMIT ? QString("von %1").arg(n) : QString("in den Top %1").arg(LIMIT)},
                {"Wertung", fmt(points_of(a)), UiColors::ACCENT, {}},
                {"Je Mitglied", fmt(a.value("per_member").toDouble()), UiColors::TEXT,
                 member_text(a.value("members").toInt())}};
    }
    return {{"Deine Allianz", "—", UiColors::ENERGY, "nicht in der Liste"},
            {"Allianzen", QString::number(n), UiColors::ACCENT,
             n < LIMIT ? QString("in der Liste") : QString("die ersten %1").arg(LIMIT)},
            {"Spitze", fmt(points_of(rows.first())), UiColors::TEXT,
             QString("[%1]").arg(rows.first().value("tag").toString())}};
}

QList<int> podium_slots(int count) {
    QList<int> places;
    // One row gives -1, 0, -1 and two give 1, 0, -1, so the first place stays in the middle.
    for (const int i : {1, 0, 2})
        places.append(i < count ? i : -1);
    return places;
}

} // namespace rankings_rules
