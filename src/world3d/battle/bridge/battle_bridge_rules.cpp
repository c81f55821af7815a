/*
 * Turns a combat message, the battle plan and the playback time into labels, colours and yes/no
 * answers for the bridge's widgets, and finds places for the unit tags. The functions keep no
 * state between calls, so callers pass the current round, time or markers each time. Missing JSON
 * objects and amounts read as empty or zero.
 */
#include "battle_bridge_rules.h"

#include "json_read.h"
#include "ui_colors.h"
#include "ui_format.h"

#include <algorithm>
#include <numeric>

namespace battle_bridge {

namespace {
QJsonObject object(const QJsonObject& o, const char* key) {
    return o.value(key).toObject();
}
double total(const QJsonObject& o, std::initializer_list<const char*> keys) {
    double sum = 0;
    for (const char* k : keys)
        sum += o.value(k).toDouble();
    return sum;
}
bool strictly_inside(const QRectF& r, const QPointF& p) {
    return p.x() > r.left() && p.x() < r.right() && p.y() > r.top() && p.y() < r.bottom();
}
} // namespace

QString title(const QJsonObject& body) {
    QString text = "Kampf";
    const QJsonObject coords = object(body, "coords");
    if (!coords.isEmpty())
        text += QString(" · %1:%2:%3")
                    .arg(jint(coords, "galaxy"))
                    .arg(jint(coords, "system"))
                    .arg(jint(coords, "position"));
    const qint64 wave = jint(object(body, "report"), "wave");
    if (wave > 1) text += QString(" · %1. Welle").arg(wave);
    return text;
}

std::array<QString, 2> side_names(const QJsonObject& body) {
    return {body.value("attacker").toString("Angreifer"), body.value("defender").toString("Verteidiger")};
}

QString round_label(int r, int n, bool surrendered) {
    if (r == 0) return "Anflug";
    // With n = 0, round 0 still reads "Anflug", and round 1 gives "Kein Kampf", or "Kapitulation"
    // after a surrender.
    if (r > n) return surrendered ? "Kapitulation" : n > 0 ? "Ergebnis" : "Kein Kampf";
    return QString("Runde %1 / %2").arg(r).arg(n);
}

Pip pip_state(int number, int r) {
    return number < r ? Pip::Done : number == r ? Pip::Now : Pip::Ahead;
}

Line verdict(const Battle::BattlePlan& plan) {
    if (plan.surrendered) return {"Kampflose Kapitulation", UiColors::WARN};
    if (plan.winner == u"attacker") return {QString("%1 siegt").arg(plan.attacker), COL_ATT};
    if (plan.winner == u"defender") return {"Die Verteidigung hält stand", COL_DEF};
    return {"Unentschieden: Der Angreifer zieht ab", UiColors::WARN};
}

qint64 side_lost(const Battle::Side& side, qint64 now) {
    // The last entry counts only when there are at least two. A start of 100 with left {100, 70,
    // 40} gives 60 lost, whatever `now` says.
    return side.start - (side.left.size() > 1 ? side.left.back() : now);
}

std::array<Line, 2> loss_lines(const Battle::BattlePlan& plan, const std::array<qint64, 2>& now) {
    std::array<Line, 2> lines;
    for (int s = 0; s < 2; ++s) {
        const Battle::Side& side = plan.sides[s];
        // One arg call fills all three places in a single pass; chained calls would also replace a
        // "%2" inside a side's name.
        lines[s] = {QString("%1: %2 von %3 Einheiten verloren")
                        .arg(side.name, ui_format::fmt_number(side_lost(side, now[s])),
                             ui_format::fmt_number(side.start)),
                    side_color(s)};
    }
    return lines;
}

bool has_loot(const QJsonObject& loot) {
    return total(loot, {"metal", "crystal", "deuterium"}) > 0;
}

bool has_debris(const QJsonObject& debris) {
    return total(debris, {"metal", "crystal"}) > 0;
}

QString pause_label(bool paused) {
    return paused ? "Weiter" : "Pause";
}

QString speed_label(int speed_index) {
    return QString("Tempo %1×").arg(int(SPEEDS[speed_index]));
}

int next_speed(int speed_index) {
    return (speed_index + 1) % int(SPEEDS.size());
}

QString camera_label(bool auto_camera) {
    return auto_camera ? "Regie" : "Freie Kamera";
}

bool skip_enabled(const Battle::BattlePlan* plan, double time) {
    return !plan || time < plan->battle_end;
}

bool banner_due(const Battle::BattlePlan& plan, double time, bool result_shown) {
    return !result_shown && time >= plan.battle_end + 0.5;
}

double row_margin(double width) {
    // From a width of 636 on, the row keeps 620 units: at 700 each side gets 40. Below that the
    // margin stays at 8 and the row shrinks.
    return std::max(8.0, (width - 620.0) * 0.5);
}

QString unit_name(const QString& key, const std::function<QString(const QString&)>& display_name) {
    const QString shown = display_name ? display_name(key) : key;
    return shown != key ? shown : Battle::unit_def(key).name;
}

QString tag_text(qint64 count, const QString& name, bool with_names) {
    const QString n = "×" + ui_format::fmt_number(count);
    return with_names ? name + " " + n : n;
}

std::vector<TagSpot> place_tags(std::vector<Battle::GroupMarker> markers, const TagFrame& frame) {
    std::vector<int> order(markers.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices rather than markers, so TagSpot::marker still points into the caller's order;
    // the stable sort keeps that order for equal distances.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return markers[a].dist < markers[b].dist; });
    std::vector<TagSpot> spots;
    std::vector<QRectF> taken;
    for (int i : order) {
        if (int(spots.size()) >= TAGS) break;
        const Battle::GroupMarker& m = markers[i];
        const double u = frame.unit;
        // Converts viewport pixels to bridge lengths: with scale 2 and unit 1, pixel 800 lands at
        // 400.
        const QPointF p = m.pos / frame.scale * u;
        if (!m.visible || !strictly_inside(frame.free, p - QPointF(0, 24 * u))) continue;
        // Tests the starting size, so a larger group worn down to one unit keeps its tag.
        if (!frame.with_names && m.start <= 1) continue;
        const QString text =
            tag_text(m.count, frame.with_names ? frame.name(m.key) : QString(), frame.with_names);
        const QSizeF size = frame.measure(text);
        // The upper bound is raised to 2 units because std::clamp needs low <= high. With unit 1,
        // a tag 120 wide on a width of 100 would get the bound -22; it is placed at 2 instead.
        const double x =
            std::clamp(p.x() - size.width() / 2, 2 * u, std::max(frame.width - size.width() - 2 * u, 2 * u));
        const QRectF rect(QPointF(x, p.y() - size.height() - 4 * u), size);
        const QRectF grown = rect.adjusted(-u, -u, u, u);
        // Both rectangles are already grown by one unit, so two tags need a gap of 2 units on at
        // least one axis; touching edges do not intersect.
        if (std::any_of(taken.begin(), taken.end(), [&](const QRectF& t) { return t.intersects(grown); }))
            continue;
        taken.push_back(grown);
        spots.push_back({i, text, m.side, rect});
    }
    return spots;
}

} // namespace battle_bridge
