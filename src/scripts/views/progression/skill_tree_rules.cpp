/*
 * Holds the skill tree's decisions and geometry as functions without stored state. The first part
 * reads the JSON of nodes, view and rank and derives states, rail rows, captions and progress;
 * missing fields fall back to defaults, so incomplete data still gives a result. Rank progress is
 * worked out once and then handed to the tiles and help lines, which keeps their figures alike.
 * The second part supplies the hexagon, pips, burst curves and glyph strokes that the widgets
 * paint.
 */
#include "skill_tree_rules.h"

#include "ui.h"
#include "ui_parts.h"

#include <QEasingCurve>
#include <algorithm>
#include <cmath>

namespace skill_tree_rules {

QString branch_label(const QString& branch) {
    if (branch == "trade") return "Handel";
    if (branch == "war") return "Krieg";
    // Any other branch name counts as this one, and branch_color falls back the same way, so label
    // and colour stay in step.
    return "Ausbau";
}

QColor branch_color(const QString& branch) {
    if (branch == "trade") return QColor(0xff, 0xb3, 0x47);
    if (branch == "war") return QColor(0xff, 0x6b, 0x7a);
    return QColor(0x6f, 0xd8, 0xff);
}

int max_level(const QJsonObject& node) {
    // A missing, zero or negative maximum becomes 1. Without that, node_state would call an
    // unlearned node with maximum 0 mastered.
    return std::max(node.value("max_level").toInt(1), 1);
}

int node_state(const QJsonObject& node) {
    const int level = node.value("level").toInt(0);
    // The order of the tests decides: level 5 of 5 is mastered, 3 of 5 is learned, and only level
    // 0 gets as far as the questions below.
    if (level >= max_level(node)) return MASTERED;
    if (level > 0) return LEARNED;
    // A node that lacks nothing but points still counts as reachable. This is recognised by the
    // exact wording of the blocked text, so a changed wording would turn such nodes into locked
    // ones.
    if (node.value("learnable").toBool(false) ||
        node.value("blocked").toString() == QString::fromUtf8("nicht genug Kommandantenpunkte"))
        return REACHABLE;
    return LOCKED;
}

bool protected_note(const QString& branch, const QJsonObject& view) {
    // All three conditions are needed: the war branch, the mode switched on and a threshold above
    // zero.
    return branch == "war" && view.value("pve_mode").toBool(false) && view.value("war_lock_threshold").toInt(0) > 0;
}

QString capitalised(const QString& text) {
    if (text.isEmpty()) return text;
    return text.left(1).toUpper() + text.mid(1);
}

Reason reason(const QJsonObject& node, const QJsonObject& view, const QString& branch) {
    Reason r;
    // An empty reason means there is nothing to explain, either because the node is complete or
    // because it can be learned now.
    if (node_state(node) == MASTERED || node.value("learnable").toBool(false)) return r;
    const QString blocked = node.value("blocked").toString();
    QString text = blocked.isEmpty() ? QString::fromUtf8("noch nicht verfügbar") : blocked;
    // The flag is taken before the text is replaced below, so it stays true when the wording
    // changes to having no free points at all.
    r.short_of_points = text == QString::fromUtf8("nicht genug Kommandantenpunkte");
    if (r.short_of_points && view.value("available").toInt(0) <= 0) text = "keine Punkte frei";
    r.protected_block = blocked.startsWith(QString::fromUtf8("im geschützten Modus"));
    // The long text is shortened only where protected_note holds for the same branch and view;
    // elsewhere the full wording stays.
    if (r.protected_block && protected_note(branch, view)) text = QString::fromUtf8("im geschützten Modus gesperrt");
    r.text = capitalised(text);
    return r;
}

// Builds the rail of one branch in the order of the array, with a gate row wherever the needed
// points change to a new value above zero. Needs of 0, 0, 3, 3, 5 give seven rows, with gates
// before the third and the fifth node. Nothing is sorted, so nodes with equal needs have to stand
// together, or a gate would appear twice.
QList<Row> rows(const QJsonArray& nodes, const QString& branch, int placed) {
    QList<Row> out;
    int previous = 0;
    for (const QJsonValue& v : nodes) {
        if (!v.isObject()) continue;
        const QJsonObject node = v.toObject();
        if (node.value("branch").toString() != branch) continue;
        const int need = node.value("needs_in_branch").toInt(0);
        if (need != previous && need > 0) {
            Row gate;
            gate.gate = true;
            gate.need = need;
            out.append(gate);
        }
        // Updated for zero as well, so a later return to the same need opens a new gate.
        previous = need;
        Row row;
        row.node = node;
        row.need = need;
        out.append(row);
    }
    // Reached is settled for all rows first, because the next loop looks one row ahead. With 4
    // points placed, both rows needing 3 are reached, and the second gets a dim lower trunk since
    // the gate for 5 is not.
    for (int i = 0; i < out.size(); ++i) {
        Row& row = out[i];
        row.reached = placed >= row.need;
    }
    for (int i = 0; i < out.size(); ++i) {
        Row& row = out[i];
        const bool last = i == out.size() - 1;
        row.has_top = i > 0;
        row.has_bottom = row.gate || !last;
        row.top_on = row.reached;
        // The lower piece takes the state of the row below, so the two halves meeting at the edge
        // look alike. The test for the last row also guards the index.
        row.bottom_on = !last && out[i + 1].reached;
    }
    return out;
}

QString gate_caption(int need, const QString& branch) {
    return QString("ab %1 Punkten in %2").arg(need).arg(branch_label(branch));
}

QString gate_status(int need, int placed) {
    // With 8 needed and 5 placed it reads "noch 3"; exactly 8 placed already counts as open.
    return placed >= need ? QString("offen") : QString("noch %1").arg(need - placed);
}

QString free_caption(int available) {
    // Zero takes the plural, as German asks.
    return available == 1 ? "Punkt frei" : "Punkte frei";
}

QString head_subtitle(const QJsonObject& view) {
    QString text = QString("%1 von %2 Punkten vergeben").arg(view.value("spent").toInt(0)).arg(view.value("earned").toInt(0));
    if (view.value("reset_free").toBool(false)) text += QString::fromUtf8(" · erstes Umskillen frei");
    return text;
}

RankProgress rank_progress(const QJsonObject& rank, double divisor) {
    RankProgress p;
    const double next = rank.value("next").toDouble(0), from = rank.value("from").toDouble(0);
    const double points = rank.value("points").toDouble(0);
    // No next threshold above the current one means the highest rank, and callers then leave out
    // the forecast.
    p.valid = next > from;
    p.next_rank = rank.value("rank").toInt(1) + 1;
    p.missing = std::max(next - points, 0.0);
    // Measured within the current rank: from 100, next 300 and 150 points give a share of 0.25
    // with 150 missing. The lower limit of 1 on the divisor prevents a division by zero at the
    // highest rank.
    p.share = std::clamp((points - from) / std::max(next - from, 1.0), 0.0, 1.0);
    if (divisor > 0) p.rate = QString::fromUtf8(" — je %1 investierte Rohstoffe 1 Punkt").arg(UI::fmt_number(divisor));
    return p;
}

QString rank_sentence(const RankProgress& p) {
    return QString::fromUtf8("Nächster Punkt mit Rang %1: noch %2 Wertung%3")
        .arg(p.next_rank)
        .arg(UI::fmt_number(p.missing), p.rate);
}

namespace {
struct AchievementRule {
    int per = 0, cap = 0, have = 0, points = 0;
};
// The initialisers follow the field order per, cap, have, points; reordering the struct would swap
// values silently.
AchievementRule achievement_rule(const QJsonObject& view) {
    return {view.value("achievement_points_per_point").toInt(0), view.value("achievement_points_max").toInt(0),
            view.value("sources").toObject().value("achievements").toInt(0), view.value("achievement_points").toInt(0)};
}
} // namespace

QList<Tile> source_tiles(const QJsonObject& view, const RankProgress& progress) {
    const QJsonObject sources = view.value("sources").toObject();
    Tile rank{"Aus Rang", sources.value("rank").toInt(0), UI::ENERGY, progress.valid ? progress.share : 1.0,
              progress.valid ? QString("Rang %1: noch %2").arg(progress.next_rank).arg(UI::fmt_number(progress.missing))
                             : QString::fromUtf8("Höchstrang")};
    const AchievementRule a = achievement_rule(view);
    // The bar stays empty and the note blank unless a positive rule is known, which also keeps the
    // division below from dividing by zero.
    Tile ach{"Aus Erfolgen", a.have, UI::OK, std::nullopt, {}};
    if (a.per > 0) {
        // A cap of zero or less means no limit, so it must not count as reached.
        if (a.cap > 0 && a.have >= a.cap) {
            ach.bar = 1.0;
            ach.note = QString::fromUtf8("Höchstwert erreicht");
        } else {
            // Progress towards the next point only: with 50 per point, 2 held and 130 scored, 30
            // of 50 gives 0.6 and the note says 20 are left. The clamp covers scores that do not
            // fit the points held.
            ach.bar = std::clamp(double(a.points - a.have * a.per) / a.per, 0.0, 1.0);
            ach.note = QString("noch %1 Erfolgspunkte").arg(UiParts::fmt_exact(std::max((a.have + 1) * a.per - a.points, 0)));
        }
    }
    const int chapters = view.value("story_chapters").toInt(0), total = view.value("story_chapters_total").toInt(0);
    Tile story{"Aus der Story", sources.value("story").toInt(0), UI::ACCENT_WARM, std::nullopt, {}};
    if (total > 0) {
        story.bar = std::clamp(double(chapters) / total, 0.0, 1.0);
        story.note = chapters < total ? QString("Kapitel %1 von %2").arg(chapters).arg(total) : QString("alle %1 Kapitel").arg(total);
    }
    return {rank, ach, story};
}

// Explains each source of points in one line, with figures where the data has them and a general
// sentence where it does not.
QList<HelpLine> help_lines(const QJsonObject& view, const RankProgress& progress) {
    QList<HelpLine> out;
    QString rank = QString::fromUtf8("Rang: Jede Beförderung bringt einen Punkt, der erste kommt mit Rang 2.");
    if (progress.valid) rank += " " + rank_sentence(progress) + ".";
    out.append({UI::ENERGY, rank});
    const AchievementRule a = achievement_rule(view);
    // Splits the cases as source_tiles does, so tile and help text agree on whether the limit is
    // reached.
    if (a.per > 0 && (a.cap <= 0 || a.have < a.cap)) {
        const int next = (a.have + 1) * a.per;
        out.append({UI::OK, QString::fromUtf8("Erfolge: %1 Erfolgspunkte, nächster Punkt bei %2 (noch %3). Je %4 einer%5.")
                                .arg(UiParts::fmt_exact(a.points), UiParts::fmt_exact(next),
                                     UiParts::fmt_exact(std::max(next - a.points, 0)))
                                .arg(a.per)
                                .arg(a.cap > 0 ? QString::fromUtf8(", höchstens %1").arg(a.cap) : QString())});
    } else if (a.per > 0) {
        // Reached only with a positive cap that has been met, so the number shown is never zero.
        out.append({UI::OK, QString::fromUtf8("Erfolge: Höchstwert von %1 Punkten erreicht.").arg(a.cap)});
    } else {
        out.append({UI::OK, "Erfolge: Erfolgspunkte ergeben Kommandantenpunkte."});
    }
    const int chapters = view.value("story_chapters").toInt(0), total = view.value("story_chapters_total").toInt(0);
    if (total > 0 && chapters < total)
        out.append({UI::ACCENT_WARM, QString("Story: %1 von %2 Kapiteln abgeschlossen. Jedes Kapitelende bringt einen Punkt.")
                                         .arg(chapters)
                                         .arg(total)});
    else if (total > 0)
        out.append({UI::ACCENT_WARM, QString("Story: alle %1 Kapitel abgeschlossen.").arg(total)});
    else
        out.append({UI::ACCENT_WARM, "Story: Jedes abgeschlossene Kapitel bringt einen Punkt."});
    out.append({UI::ACCENT, QString::fromUtf8("Äste: Tiefere Fähigkeiten öffnen sich, sobald genug Punkte im selben Ast stecken.")});
    if (view.value("reset_free").toBool(false))
        out.append({UI::OK, QString::fromUtf8(
                                "Erstes Umskillen ist frei: Die erste Verteilung lässt sich einmal kostenlos zurücknehmen.")});
    return out;
}

// Spreads the cost of a reset over the points spent: 9000 metal for 6 points gives 1500. With
// nothing spent the divisor is 1 and the full cost comes back; a missing resource counts as zero.
QJsonObject cost_per_point(const QJsonObject& cost, int spent) {
    QJsonObject out;
    for (const char* key : {"metal", "crystal", "deuterium"})
        out[key] = cost.value(key).toDouble(0) / std::max(spent, 1);
    return out;
}

// ---- Drawing geometry ----

bool trunk_drawn(double y0, double y1) {
    // Also turns away negative lengths, which arise when a widget is too low for the knot or gate
    // in its middle.
    return y1 - y0 >= 0.5;
}

// Starts at the top corner and goes clockwise on screen in steps of 60 degrees. The seventh point
// repeats the first through k % 6, so a polyline closes exactly; users who fill the shape drop it.
QPolygonF hex(const QPointF& c, double radius) {
    QPolygonF out;
    for (int k = 0; k <= 6; ++k) {
        const double a = (-90.0 + 60.0 * (k % 6)) * M_PI / 180.0;
        out.append(c + QPointF(std::cos(a), std::sin(a)) * radius);
    }
    return out;
}

double swell(double burst) {
    // The sine is zero at both ends, so the knot starts and finishes at its normal size and is 1.2
    // times as large at burst 0.5.
    return 1 + 0.2 * std::sin(burst * M_PI);
}

double burst_ring(double radius, double burst) {
    // Grows as the burst falls, from the plain radius at 1 to 1.85 times the radius at 0.
    return radius * (1 + 0.85 * (1 - burst));
}

double knot_burst(double t) {
    // Equals the cube of the remaining share: at t 0.375 half is left, so the value is 0.125. The
    // clamp makes it exactly 0 from 0.75 on, which is what ends the animation in play_burst.
    return 1 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::clamp(t / 0.75, 0.0, 1.0));
}

double pips_burst(double t) {
    return 1 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::clamp(t / 0.9, 0.0, 1.0));
}

QSizeF pips_size(int max) {
    max = std::max(max, 1);
    // Pips are 16 wide with gaps of 3, so three need 54.
    return {max * 16.0 + (max - 1) * 3.0, 15};
}

QRectF pip_rect(int i, double height) {
    // The step of 19 is pip plus gap and must match pips_size: the third pip starts at 38 and ends
    // at 54. In a height of 15 it sits 4 from the top.
    return {i * 19.0, (height - 7) / 2, 16, 7};
}

namespace {
Stroke line(QPolygonF pts, double w) {
    Stroke s;
    s.points = std::move(pts);
    s.width = w;
    return s;
}
Stroke closed(QPolygonF pts, double w) {
    Stroke s = line(std::move(pts), w);
    s.kind = Stroke::CLOSED;
    return s;
}
Stroke filled(QPolygonF pts) {
    // The width is not used, since draw_glyph fills these shapes without a pen.
    Stroke s = line(std::move(pts), 0);
    s.kind = Stroke::FILLED;
    return s;
}
Stroke circle(QPointF c, double r, double w) {
    Stroke s;
    s.kind = Stroke::CIRCLE;
    s.centre = c;
    s.radius = r;
    s.width = w;
    return s;
}
Stroke disc(QPointF c, double r) {
    Stroke s = circle(c, r, 0);
    s.kind = Stroke::DISC;
    return s;
}
Stroke arc(QPointF c, double r, double from, double to, double w) {
    Stroke s = circle(c, r, w);
    s.kind = Stroke::ARC;
    s.from = from;
    s.to = to;
    return s;
}
QPolygonF rect_outline(double x, double y, double w, double h) {
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}
} // namespace

// Strokes are centred on the origin with y pointing down, and are painted in list order.
QList<Stroke> glyph(const QString& key) {
    constexpr double w = 2;
    if (key == "build_speed") return {line({{-8, 9}, {2, -1}}, w), line({{-2, -8}, {7, 1}}, 5.5)};
    if (key == "research_speed")
        return {line({{-3, -9}, {-3, -2}, {-8, 8}, {8, 8}, {3, -2}, {3, -9}}, w), line({{-5, -9}, {5, -9}}, w),
                line({{-5.5, 3}, {5.5, 3}}, 0.8 * w)};
    if (key == "yard_speed")
        return {filled({{3, -10}, {10, 8}, {3, 4}, {-4, 8}}), line({{-10, -3}, {-5, -3}}, 0.8 * w),
                line({{-10, 2}, {-6, 2}}, 0.8 * w)};
    if (key == "queue_slots")
        return {line({{-9, -6}, {9, -6}}, w), line({{-9, 0}, {9, 0}}, w), line({{-9, 6}, {1, 6}}, w),
                line({{4.5, 6}, {10.5, 6}}, 0.8 * w), line({{7.5, 3}, {7.5, 9}}, 0.8 * w)};
    if (key == "parallel_builds") return {closed(rect_outline(-9, -9, 12, 12), w), closed(rect_outline(-3, -3, 12, 12), w)};
    if (key == "cargo")
        return {closed(rect_outline(-9, -7, 18, 15), w), line({{-9, -1}, {9, -1}}, 0.8 * w), line({{0, -7}, {0, 8}}, 0.8 * w)};
    if (key == "route_slots")
        return {closed({{-8, 6}, {0, -8}, {8, 6}}, 0.7 * w), disc({-8, 6}, 3), disc({0, -8}, 3), disc({8, 6}, 3)};
    if (key == "route_fee")
        return {line({{7, -9}, {-7, 9}}, w), circle({-6, -6}, 3.4, 0.9 * w), circle({6, 6}, 3.4, 0.9 * w)};
    if (key == "fuel") {
        QPolygonF drop{{0, -11}};
        for (int i = 0; i < 17; ++i) {
            // Seventeen samples run from -0.18 pi to 1.18 pi, down around the bottom of a circle
            // centred at (0, 3). The open part at the top is bridged by the tip at (0, -11), given
            // at both ends because a polyline does not close itself.
            const double a = (-0.18 + 1.36 * i / 16.0) * M_PI;
            drop.append(QPointF(7.5 * std::cos(a), 3 + 7.5 * std::sin(a)));
        }
        drop.append(QPointF(0, -11));
        return {line(drop, w), arc({0, 3}, 3.6, 0.15 * M_PI, 0.65 * M_PI, 0.7 * w)};
    }
    if (key == "federation") {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Radii of 7 and 3 alternate every 36 degrees, which makes a star of five points with
            // the first one upright.
            const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 3 : 7;
            star.append(QPointF(r * std::cos(a), r * std::sin(a)));
        }
        return {circle({0, 0}, 10.5, 0.8 * w), filled(star)};
    }
    if (key == "market_edge")
        return {line({{-10, 7}, {-4, 0}, {1, 4}, {9, -7}}, w), line({{3, -7}, {9, -7}, {9, -1}}, w)};
    if (key == "weapons")
        return {circle({0, 0}, 7.5, 0.9 * w), line({{0, -4}, {0, -11.5}}, 0.9 * w), line({{0, 4}, {0, 11.5}}, 0.9 * w),
                line({{-4, 0}, {-11.5, 0}}, 0.9 * w), line({{4, 0}, {11.5, 0}}, 0.9 * w), disc({0, 0}, 1.6)};
    if (key == "shields") return {closed({{-8, -9}, {8, -9}, {8, 1}, {0, 10}, {-8, 1}}, w)};
    if (key == "armour") {
        QPolygonF inner = hex({0, 0}, 5);
        inner.removeLast();
        return {closed(hex({0, 0}, 10.5), w), filled(inner)};
    }
    if (key == "loot")
        return {closed({{-9, -3}, {-5, -9}, {5, -9}, {9, -3}, {0, 10}}, w), line({{-9, -3}, {9, -3}}, 0.7 * w),
                line({{-3, -3}, {0, 10}}, 0.6 * w), line({{3, -3}, {0, 10}}, 0.6 * w)};
    if (key == "salvage") {
        // This is the point where the arc begins, about (6, -6), so the arrow head drawn through
        // it sits on the arc's end.
        const QPointF start(8.5 * std::cos(-0.25 * M_PI), 8.5 * std::sin(-0.25 * M_PI));
        return {arc({0, 0}, 8.5, -0.25 * M_PI, 1.3 * M_PI, w),
                line({start + QPointF(-6.5, -1), start, start + QPointF(1, -6.5)}, w), disc({0, 0}, 2.2)};
    }
    // A key without a glyph of its own gets three stacked chevrons, so the result is never empty.
    QList<Stroke> chevrons;
    for (const double d : {-6.0, 0.0, 6.0})
        chevrons.append(line({{-8, d + 3}, {0, d - 3}, {8, d + 3}}, w));
    return chevrons;
}

} // namespace skill_tree_rules
