/*
 * Turns plain measurements, JSON bundles and queue items into the geometry, numbers and texts the
 * interface draws, keeping nothing between calls. The sheet functions build on each other: the
 * share from a placement goes into the scroll cap, that cap bounds the scroll height, and the
 * keyboard fit takes cap and rest offset again to squeeze and lift the same panel. Queue, reward
 * and number functions choose a case first and then format its German text. The flight functions
 * derive each rectangle from the centre and size computed just before it.
 */
#include "ui_parts_rules.h"

#include "resource_triple.h"
#include "reward_bundle.h"
#include "ui_format.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace ui_parts_rules {

namespace {
// A clamp that, like the layout code it mirrors, lets the lower bound win a crossed range only for
// values below it.
double clamp_low_first(double v, double lo, double hi) {
    // With lo 120 and hi 100, 110 gives 120 but 130 gives 100. std::clamp may not stand in here,
    // since its result is undefined when lo exceeds hi.
    return v < lo ? lo : (v > hi ? hi : v);
}
} // namespace

SheetPlacement sheet_placement(QSizeF visible, const QMarginsF& insets) {
    const double w = visible.width();
    const double h = visible.height();
    SheetPlacement p;
    if (w >= 1000 && w > 1.15 * h) {
        // A 1200 by 800 window passes the test (1200 > 920) and gets a card 480 wide; without a
        // right inset its left edge is at 710.
        const double card_width = std::clamp(0.4 * w, 460.0, 600.0);
        const double side_gap = 10 + insets.right();
        p.card = true;
        p.width = card_width;
        p.left = w - side_gap - card_width;
        p.top_radius = p.bottom_radius = SHEET_RADIUS;
        p.bottom_margin = 16;
        // Negative lifts the card off the window's bottom: by the inset, or by 10 where the inset
        // is smaller.
        p.rest_offset = -std::max(insets.bottom(), 10.0);
        p.share = 0.88;
        return p;
    }
    p.top_radius = SHEET_RADIUS;
    p.bottom_radius = 0;
    // This panel reaches the window's bottom edge, so the inset becomes inner padding instead of
    // an offset: an inset of 34 gives 46, none gives 24.
    p.bottom_margin = std::max(24.0, 12 + insets.bottom());
    if (w > 640) {
        p.width = std::clamp(0.62 * w, 600.0, 820.0);
        p.left = (w - p.width) / 2;
    } else {
        p.width = w;
        p.left = 0;
    }
    p.rest_offset = 0;
    p.share = 0.72;
    return p;
}

double sheet_scroll_cap(double window_height, double share, double head_height) {
    // The result has no floor and may fall below SHEET_SCROLL_MIN; the functions that take it as a
    // cap cope with that.
    return window_height * share - head_height;
}

double sheet_scroll_height(double content_min, double cap) {
    return clamp_low_first(content_min + 4, SHEET_SCROLL_MIN, cap);
}

KeyboardFit keyboard_fit(double keyboard, double bottom_inset, double opening_height, double head_height,
                         double cap, double content_min, double rest_offset) {
    // The part of the keyboard within the bottom inset does not count, and a closed keyboard gives
    // 0 rather than a negative lift.
    const double lift = std::max(keyboard - bottom_inset, 0.0);
    const double available = std::max(opening_height - keyboard - 26 - head_height, 140.0);
    KeyboardFit fit;
    fit.scroll_height = clamp_low_first(content_min + 4, SHEET_SCROLL_MIN, std::min(cap, available));
    // Both offsets are zero or negative, so the minimum is the higher position: a card resting at
    // -10 stays there until the lift exceeds 10.
    fit.bottom_offset = std::min(rest_offset, -lift);
    return fit;
}

DragAxis decide_axis(QPointF delta) {
    // A drag of exactly the threshold is still undecided. Past it a tie counts as vertical, so (8,
    // 8) does not move the slider.
    if (std::hypot(delta.x(), delta.y()) <= SLIDER_DECIDE) return DragAxis::Undecided;
    return std::abs(delta.x()) > std::abs(delta.y()) ? DragAxis::Horizontal : DragAxis::Vertical;
}

double slider_drag_value(double value_at_press, double dx, double width, double minimum, double maximum,
                         double step) {
    // The floors keep a zero width from dividing by zero and an empty range from stalling. From
    // 20, a drag of 50 over a width of 200 in a range of 0 to 100 gives 45.
    double v = value_at_press + dx / std::max(width, 1.0) * std::max(maximum - minimum, 0.001);
    // Steps count from zero, not from the minimum, and the clamp comes afterwards, so a range end
    // wins over the step grid.
    if (step > 0) v = std::round(v / step) * step;
    return std::clamp(v, minimum, std::max(minimum, maximum));
}

bool within_drag_guard(QPointF press, QPointF release) {
    return QLineF(press, release).length() < DRAG_GUARD;
}

QString fmt_exact(qint64 value) {
    // The magnitude as unsigned, so the most negative value has one too.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A dot goes in where the digits left are a multiple of three: 1234567 gets one before the
        // 2 and one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

QString yield_hours_text(double hours, bool short_form) {
    // Written as a negation so that NaN also gives the empty text.
    if (!(hours > 0)) return {};
    // The small tolerance lets 1.9995 count as 2. The fraction can then be slightly negative,
    // which is why the tests below use absolute distances.
    const double whole = std::floor(hours + 0.001);
    const double fraction = hours - whole;
    QString sign;
    if (std::abs(fraction - 0.5) < 0.01)
        sign = "½";
    else if (std::abs(fraction - 0.25) < 0.01)
        sign = "¼";
    else if (std::abs(fraction - 0.75) < 0.01)
        sign = "¾";
    QString number;
    if (!sign.isEmpty())
        number = (whole == 0 ? QString() : QString::number(ui_format::floor_int64(whole))) + sign;
    else if (fraction >= 0.01)
        number = QString::number(hours, 'f', 1).replace('.', ',');
    else
        number = QString::number(ui_format::floor_int64(whole));
    if (short_form) return QString("≈ %1 Std.").arg(number);
    return QString("≈ %1 %2 Förderung").arg(number, hours < 1.01 ? "Stunde" : "Stunden");
}

qint64 score_points(const QJsonObject& cost, double divisor) {
    if (!(divisor > 0)) return 0;
    const ResourceTriple c = ResourceTriple::read(cost);
    const double sum = c.metal + c.crystal + c.deuterium;
    // Rounded down once, on the sum: 600 and 500 with a divisor of 1000 give 1, where rounding
    // each would give 0.
    return ui_format::floor_int64(sum / divisor);
}

qint64 trade_protection(int level) {
    if (level <= 0) return 0;
    qint64 before = 10000, current = 20000;
    if (level == 1) return before;
    // Each level is the sum of the two before it: 10000, 20000, 30000, 50000, 80000 for levels 1
    // to 5. Level 2 skips the loop.
    for (int n = 3; n <= level; ++n) {
        const qint64 next = before + current;
        before = current;
        current = next;
    }
    return current;
}

QList<RewardPart> reward_line_parts(const QJsonObject& bundle,
                                    const std::function<QString(const QString&)>& display_name) {
    const RewardBundle b = RewardBundle::read(bundle);
    QList<RewardPart> parts;
    if (b.resources.any_positive()) parts.append({RewardPart::Resources, QString()});
    if (b.percent > 0) parts.append({RewardPart::Percent, QString("%1 % Zeit-Schub").arg(ui_format::floor_int64(b.percent))});
    for (const RewardBundle::Ships& ships : b.ships)
        parts.append(
            {RewardPart::Ship, QString("%1× %2").arg(QString::number(ships.count),
                                                     display_name ? display_name(ships.key) : ships.key)});
    if (b.hours > 0) parts.append({RewardPart::Hours, QString("%1 h Wirkdauer").arg(ui_format::floor_int64(b.hours))});
    if (parts.isEmpty()) parts.append({RewardPart::Nothing, "—"});
    return parts;
}

QString queue_title(const QueueItem& item, const QString& name) {
    // Both values go into a single arg call, so a "%1" inside the name is not replaced in turn.
    if (item.is_level_job()) return QString("%1 → Stufe %2").arg(name, QString::number(item.target_level));
    return QString("%1  %2/%3").arg(name, QString::number(item.done), QString::number(item.amount));
}

QueueTick queue_tick(const QueueItem& item, double now, const QString& name) {
    const double start = item.started_at;
    const double finish = item.finish_at;
    const double unit = item.unit_seconds;
    const qint64 amount = item.amount;
    QueueTick t;
    if (item.waiting(now)) {
        t.kind = QueueTick::Waiting;
        t.countdown = "wartet";
        return t;
    }
    if (item.is_unit_job() && unit > 0 && amount > 0) {
        t.kind = QueueTick::Units;
        // With start 100, unit 30 and now 175, 2.5 units have passed, so 2 are done and the next
        // is due in 15 seconds.
        const qint64 done = std::clamp(ui_format::floor_int64((now - start) / unit), qint64(0), amount);
        t.title = QString("%1  %2/%3").arg(name, QString::number(done), QString::number(amount));
        // Tested before the remainder is taken, which would otherwise keep cycling after the last
        // unit.
        if (done >= amount) {
            t.countdown = "fertig";
            t.fraction = 1;
        } else {
            const double into = std::fmod(now - start, unit);
            t.countdown =
                QString("nächste in %1 · alle fertig in %2")
                    .arg(ui_format::fmt_duration(unit - into), ui_format::fmt_duration(finish - now));
            t.fraction = std::clamp(into / unit, 0.0, 1.0);
        }
        return t;
    }
    t.kind = QueueTick::Timed;
    t.countdown = ui_format::fmt_duration(finish - now);
    // For a level job unit_seconds serves as the whole duration, and progress comes from the time
    // left: 30 of 120 seconds left gives 0.75.
    if (item.is_level_job() && unit > 0)
        t.fraction = std::clamp(1 - (finish - now) / unit, 0.0, 1.0);
    else
        t.fraction = std::clamp((now - start) / std::max(finish - start, 1.0), 0.0, 1.0);
    return t;
}

QPointF inventory_fallback(double window_width, double top_inset) {
    return {window_width - 104, top_inset + 18};
}

FlatFlight flat_flight(QSizeF window, double top_inset) {
    FlatFlight f;
    // In a 400 by 800 window the crate is 248 wide, its centre at y 320 and the caption's top at
    // 460.
    f.crate = std::min(0.62 * window.width(), 280.0);
    f.centre = {window.width() / 2, 0.4 * window.height()};
    f.caption = QRectF(0, f.centre.y() + f.crate / 2 + 16, window.width(), 30);
    f.end = inventory_fallback(window.width(), top_inset);
    return f;
}

StageFlight stage_flight(QSizeF window, double edge) {
    StageFlight f;
    f.stage = std::min({0.7 * window.width(), 0.36 * window.height(), 320.0});
    f.centre = {window.width() / 2, 0.4 * window.height()};
    f.head = QRectF(0, f.centre.y() + f.stage / 2 - 2, window.width(), 20);
    // Two edges wider than the window give a width of 0, not a negative rectangle.
    f.title = QRectF(edge, f.head.top() + 22, std::max(window.width() - 2 * edge, 0.0), 30);
    return f;
}

QRectF inventory_flyer(const QRectF& from) {
    const double side = std::max(from.width(), from.height());
    QRectF r(0, 0, side, side);
    r.moveCenter(from.center());
    return r;
}

int stepper_step(int repeat_count) {
    // Repeats 1 to 10 step by 1, 11 to 24 by 5 and later ones by 10, so 24 repeats add up to 80.
    if (repeat_count > 24) return 10;
    if (repeat_count > 10) return 5;
    return 1;
}

double fleet_dialog_side(double window_width, double fixed_width) {
    const double width = fixed_width > 0 ? fixed_width : std::clamp(0.62 * window_width, 600.0, 820.0);
    // A window 1000 wide gives 190 a side; at 500 the 600 minimum would give -50, so the margin of
    // 8 wins.
    return std::max(8.0, (window_width - width) / 2);
}

int emblem_radius(double width) {
    // The cast drops the fraction: a width of 45 gives 12.6 and so 12.
    return int(width * 0.28);
}

} // namespace ui_parts_rules
