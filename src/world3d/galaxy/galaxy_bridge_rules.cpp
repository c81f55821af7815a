/*
 * Turns JSON entries and geometry into the sizes, texts, colours and positions the bridge draws;
 * only Placement and TapTracker keep state between calls. Tag priorities become an order, and
 * Placement then grants space first come, first served, so candidates must be offered in that
 * order. A Placement has no reset, so every frame needs a new one. TapTracker counts the fingers
 * that are down, so it must be told of each release as well as each press.
 */
#include "galaxy_bridge_rules.h"

#include "json_read.h"
#include "ui_colors.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace galaxy_bridge {

namespace {
// Accepts a JSON bool or a non-zero number; a missing key or a string counts as not set.
bool flag(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(key);
    return v.isBool() ? v.toBool() : v.toDouble() != 0;
}
double number(const QJsonObject& o, const char* key) {
    return o.value(key).toDouble();
}
} // namespace

std::optional<RenderSize> render_size(const QSizeF& size, double to_px, double cap) {
    if (size.width() < 2 || size.height() < 2) return std::nullopt;
    const double px_w = size.width() * to_px, px_h = size.height() * to_px;
    // The root spreads the cut over both sides: 1000 x 800 units at 3 pixels each want 7.2 million
    // pixels, so a cap of 2.4 million gives a shrink of 0.577, a scale of 1.73 and 1732 x 1385
    // pixels.
    const double shrink = std::min(1.0, std::sqrt(cap / std::max(px_w * px_h, 1.0)));
    RenderSize out;
    out.scale = to_px * shrink;
    out.pixels =
        QSize(std::max(int(std::floor(px_w * shrink)), 16), std::max(int(std::floor(px_h * shrink)), 16));
    return out;
}

QRectF follow_step(const QRectF& now, const QRectF& wanted, double dt) {
    const auto near = [](QPointF a, QPointF b) {
        return std::abs(a.x() - b.x()) <= 0.5 && std::abs(a.y() - b.y()) <= 0.5;
    };
    const QPointF now_size(now.width(), now.height()), want_size(wanted.width(), wanted.height());
    // The exponential approach alone would never quite arrive; returning `wanted` itself ends the
    // glide.
    if (near(now.topLeft(), wanted.topLeft()) && near(now_size, want_size)) return wanted;
    // The share depends on elapsed time, not on the frame count: two steps of dt/2 cover as much
    // as one of dt.
    const double k = 1.0 - std::exp(-FOLLOW_RATE * dt);
    const QPointF pos = now.topLeft() + (wanted.topLeft() - now.topLeft()) * k;
    const QPointF sz = now_size + (want_size - now_size) * k;
    return QRectF(pos, QSizeF(sz.x(), sz.y()));
}

QColor state_color(const QJsonObject& entry) {
    if (flag(entry, "own")) return COL_OWN;
    if (flag(entry, "alien")) return COL_ALIEN;
    if (flag(entry, "federation")) return COL_FED;
    if (number(entry, "planets") > 0) return COL_SETTLED;
    if (flag(entry, "debris")) return COL_DEBRIS;
    return UiColors::TEXT_DIM;
}

TextTag system_tag(const QJsonObject& entry, const QString& coord) {
    const bool own = flag(entry, "own");
    QString text = coord;
    if (flag(entry, "alien") && !own)
        text = "Xarr " + coord;
    else if (flag(entry, "federation") && !own)
        text = "Föderation " + coord;
    return {text, state_color(entry)};
}

PlanetTag planet_tag(int p, const QJsonObject& slot, bool revealed, int selected) {
    PlanetTag tag;
    tag.border = UiColors::BORDER;
    tag.owner_color = UiColors::TEXT_DIM;
    if (!revealed) {
        tag.name = QString("%1 · ?").arg(p);
        tag.name_color = UiColors::TEXT_DIM;
        tag.owner_shown = false;
    } else {
        const bool settled = number(slot, "planet_id") > 0;
        if (settled) {
            tag.prio = 2;
            tag.name_color = UiColors::TEXT;
            tag.owner = slot.value("owner").toString();
            if (flag(slot, "is_self")) {
                tag.name_color = COL_OWN;
                tag.border = COL_OWN;
                tag.border_alpha = 0.7;
                tag.owner += " (du)";
                tag.prio = 3;
            } else if (flag(slot, "is_alien")) {
                tag.name_color = COL_ALIEN;
                const qint64 level = slot.contains("alien_level") ? as_int(slot.value("alien_level")) : 1;
                tag.owner = QString("Xarr · Stufe %1").arg(level);
            } else if (flag(slot, "is_federation")) {
                tag.name_color = COL_FED;
                tag.owner = "Föderation";
            } else if (flag(slot, "inactive")) {
                tag.owner += " · inaktiv";
            }
            const QString name = slot.value("planet_name").toString();
            tag.name = QString("%1 · %2").arg(p).arg(name.isEmpty() ? QStringLiteral("Planet") : name);
            if (flag(slot, "inactive")) tag.owner_color = UiColors::WARN;
        } else {
            tag.name = QString::number(p);
            tag.name_color = UiColors::TEXT_DIM;
            tag.owner_shown = false;
        }
        // Runs after the owner rules so that the debris colour replaces theirs; max lifts a free
        // slot from 0 to 1 but leaves an own planet at 3.
        if (number(slot, "debris_metal") + number(slot, "debris_crystal") > 0) {
            tag.owner_shown = true;
            tag.owner =
                !tag.owner.isEmpty() && settled ? tag.owner + " · Trümmer" : QStringLiteral("Trümmerfeld");
            tag.owner_color = COL_DEBRIS;
            tag.prio = std::max(tag.prio, 1);
        }
    }
    // Comes last so that selection overrides the own planet's border and priority, and also marks
    // unrevealed slots.
    if (p == selected) {
        tag.border = UiColors::ACCENT;
        tag.border_alpha = 1.0;
        tag.prio = 4;
    }
    return tag;
}

bool Placement::place(const QRectF& rect) {
    // Both the new and the stored rectangles are grown, so placed tags stay at least twice `_grow`
    // apart. With 3, a tag ending at 50 is stored up to 53, and a neighbour may start at 56. A
    // refused tag takes no space.
    const QRectF grown = rect.adjusted(-_grow, -_grow, _grow, _grow);
    for (const QRectF& r : _taken) {
        // Touching edges share no area.
        if (grown.left() < r.right() && r.left() < grown.right() && grown.top() < r.bottom() &&
            r.top() < grown.bottom())
            return false;
    }
    _taken.push_back(grown);
    return true;
}

QPointF clamp_below(const QPointF& anchor, const QSizeF& tag, double width, double edge) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires; a tag wider than the bridge then starts at `edge`.
    const double x =
        std::clamp(anchor.x() - tag.width() / 2, edge, std::max(width - tag.width() - edge, edge));
    return {x, anchor.y()};
}

QPointF focus_hint_at(const QRectF& free, const QSizeF& tag, const QSizeF& size, double u) {
    QRectF r = free.intersected(QRectF(QPointF(0, 0), size));
    if (r.width() < tag.width() || r.height() < tag.height() + 8 * u) r = QRectF(QPointF(0, 0), size);
    return {r.center().x() - tag.width() / 2, r.bottom() - tag.height() - 8 * u};
}

bool on_screen(const QPointF& p, const QSizeF& size, double u) {
    return -30 * u < p.x() && p.x() < size.width() + 30 * u && -10 * u < p.y() &&
           p.y() < size.height() + 10 * u;
}

double label_gap(double camera_distance) {
    // Gives 24.5 at distance 4 or nearer and 8 at 70, so tags clear stars that look bigger close
    // up.
    return 7.0 + 70.0 / std::max(camera_distance, 4.0);
}

std::vector<int> placement_order(const std::vector<int>& prios) {
    std::vector<int> order(prios.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return prios[a] > prios[b]; });
    return order;
}

void TapTracker::press(int finger, const QPointF& at) {
    _fingers.insert(finger);
    // A second finger ends the candidate, and lifting one of the two does not bring it back: a new
    // tap needs all fingers up first.
    _candidate = _fingers.size() == 1;
    _start = at;
}

void TapTracker::move(const QPointF& at) {
    // Dropped for good here, so a drag that returns to its start is still no tap.
    if (_candidate && QLineF(_start, at).length() >= _slop) _candidate = false;
}

bool TapTracker::release(int finger, const QPointF& at) {
    const bool tapped = _candidate && QLineF(_start, at).length() < _slop;
    _fingers.remove(finger);
    _candidate = false;
    return tapped;
}

} // namespace galaxy_bridge
