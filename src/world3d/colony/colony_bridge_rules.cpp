/*
 * Turns plain values (queue items, sizes, touch points, planet data) into what the bridge shows.
 * Results depend on the arguments alone, including the current time and the callbacks that ask the
 * game state, except in the tap tracker and the focus hold, which keep a little state between
 * calls. The scale from the viewport sizing is also what tag placement needs to turn projected
 * pixels back into bridge units.
 */
#include "colony_bridge_rules.h"

#include "resources.h"
#include "ui_format.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace colony_bridge_rules {

std::optional<Sizing> viewport_size(QSizeF bridge, double content_scale, int quality) {
    if (bridge.width() < 2.0 || bridge.height() < 2.0) return std::nullopt;
    const double px_x = bridge.width() * content_scale;
    const double px_y = bridge.height() * content_scale;
    // The shrink applies to each edge, so a quality factor of 0.6 leaves 36% of the pixels.
    // Example at level 3: a 1000x800 bridge at content scale 2 wants 3.2 million pixels, so the
    // shrink is about 0.935, giving a 1870x1496 viewport and a scale of about 1.87.
    const double shrink = std::min(1.0, std::sqrt(MAX_PIXELS / std::max(px_x * px_y, 1.0))) *
                          QUALITY_SCALE[std::clamp(quality, 0, 3)];
    Sizing s;
    s.scale = content_scale * shrink;
    s.viewport = QSize(std::max(int(std::floor(px_x * shrink)), 16), std::max(int(std::floor(px_y * shrink)), 16));
    return s;
}

// The order of the checks decides: a running job wins over everything, and the two callbacks are
// asked only for a slot that can still grow. A missing or zero `max_level` means no cap.
SlotMark slot_mark(bool running, const QJsonObject& definition, int level,
                   const RequirementsMissing& requirements_missing, const Affordable& affordable) {
    if (running) return MARK_BUSY;
    if (definition.isEmpty()) return MARK_PLAIN;
    const int max_level = definition.value("max_level").toInt();
    if (max_level > 0 && level >= max_level) return MARK_PLAIN;
    if (requirements_missing(definition.value("requires"))) return MARK_BLOCKED;
    const double factor = definition.value("factor").toDouble(1.5);
    return affordable(definition.value("base").toObject(), factor, level + 1) ? MARK_OK : MARK_BLOCKED;
}

namespace {

double started(const QJsonObject& item) {
    return ui_format::parse_time(item.value("started_at").toString());
}

QString id_text(const QJsonObject& item) {
    const QJsonValue id = item.value("id");
    if (id.isDouble()) {
        const double v = id.toDouble();
        // Whole numbers are printed as integers because QString::number on a double keeps six
        // significant digits: 1234567 would become "1.23457e+06", and distinct ids could collapse
        // into one text.
        return v == std::floor(v) && std::abs(v) < 9e15 ? QString::number(qint64(v)) : QString::number(v);
    }
    if (id.isString()) return id.toString();
    return item.value("started_at").toString();
}

} // namespace

QHash<QString, QJsonObject> running_map(const QList<QJsonObject>& queue, double now) {
    QHash<QString, QJsonObject> running;
    for (const QJsonObject& item : queue) {
        const QString key = item.value("item_key").toString();
        const auto held = running.constFind(key);
        // With A started and B waiting under one key, A stays whichever comes first in the queue.
        // Between two started or two waiting items the later one replaces the earlier.
        if (held != running.cend() && now < started(item) && now >= started(*held)) continue;
        running.insert(key, item);
    }
    return running;
}

ColonyJobs job_record(const QList<QJsonObject>& queue, double now) {
    ColonyJobs record;
    for (const QJsonObject& item : queue) {
        const QString key = item.value("item_key").toString();
        const double start = started(item);
        if (key.isEmpty() || now < start) continue;
        const double age = now - start;
        const auto held = record.constFind(key);
        // The age is measured against the same `now` for every item, so the larger age is the
        // earlier start; `>=` keeps the first of equals. The remaining time stored below goes
        // negative once the finish has passed.
        if (held != record.cend() && held->alter >= age) continue;
        record.insert(key, {id_text(item), age, ui_format::parse_time(item.value("finish_at").toString()) - now});
    }
    return record;
}

Bubble bubble(const QJsonObject& item, double now) {
    if (now < started(item)) return {"wartet", true};
    return {ui_format::fmt_duration(ui_format::parse_time(item.value("finish_at").toString()) - now), false};
}

TagPlace place_tag(const TagInput& in, double scale, QSizeF bridge) {
    TagPlace out;
    const QPointF p = in.anchor / scale;
    // The margins let a tag slide out at the edges instead of vanishing while part of it would
    // still be in view.
    bool show = in.in_front && p.x() > -40.0 && p.x() < bridge.width() + 40.0 && p.y() > 0.0 &&
                p.y() < bridge.height() + 30.0;
    // From afar, slots at level 0 lose their tag unless a countdown is running there.
    if (in.far && in.level <= 0 && !in.bubble_on) show = false;
    out.tag_shown = show;
    out.bubble_shown = show && in.bubble_on;
    if (!show) return out;
    // The inner max keeps the upper bound from falling below 2, which std::clamp requires. A
    // 120-wide tag on a 100-wide bridge thus starts at x = 2 and runs over the right edge.
    const auto x_for = [&](double w) { return std::clamp(p.x() - w / 2.0, 2.0, std::max(bridge.width() - w - 2.0, 2.0)); };
    out.tag_at = QPointF(x_for(in.tag.width()), p.y() - in.tag.height());
    out.bubble_at = QPointF(x_for(in.bubble.width()), out.tag_at.y() - in.bubble.height() - 4.0);
    return out;
}

void TapTracker::press(int finger, QPointF at) {
    if (!_fingers.contains(finger)) _fingers.append(finger);
    // A second finger spoils the tap for both: release clears the flag too, so the finger left
    // behind cannot tap until all are up and one goes down anew.
    _candidate = _fingers.size() == 1;
    _start = at;
}

void TapTracker::drag(QPointF at) {
    // Leaving the slop radius once is final, even if the finger returns to its start before
    // lifting.
    if (QVector2D(at - _start).length() >= TAP_SLOP) _candidate = false;
}

bool TapTracker::release(int finger, QPointF at) {
    const bool tap = _candidate && QVector2D(at - _start).length() < TAP_SLOP;
    _fingers.removeAll(finger);
    _candidate = false;
    return tap;
}

std::optional<QString> FocusHold::request(const QString& key, bool built) {
    if (built) return key;
    _held = key;
    return std::nullopt;
}

std::optional<QString> FocusHold::on_built() {
    // The exchange empties the hold, so a second `built` does not repeat an old flight.
    std::optional<QString> held = std::exchange(_held, std::nullopt);
    if (held && held->isEmpty()) return std::nullopt;
    return held;
}

QString surface_name(const QJsonObject& planet) {
    const QString cls = planet.value("class").toString();
    if (cls == "cold") return "ice";
    if (cls == "hot") return "volcanic";
    if (cls == "temperate") return "class_m";
    const QString surface = planet.value("surface").toString();
    return surface.isEmpty() ? QString("class_m") : surface;
}

std::array<int, 3> place_of(const QJsonObject& planet) {
    return {planet.value("galaxy").toInt(), planet.value("system").toInt(), planet.value("position").toInt()};
}

std::optional<ViewShift> view_shift(QRectF frame, QSizeF bridge) {
    const double w = bridge.width(), h = bridge.height();
    if (w < 2.0 || h < 2.0) return std::nullopt;
    const QPointF c = frame.center();
    ViewShift v;
    // The shift runs from the bridge's centre in half-widths and half-heights, with y turned to
    // point up. Example: on a 400x800 bridge a free frame covering the top 600 units has its
    // centre at y = 300, giving a shift of (0, 0.25) and `free_v` 0.75.
    v.shift = QVector2D(float((c.x() - w / 2.0) / (w / 2.0)), float(-(c.y() - h / 2.0) / (h / 2.0)));
    v.free_v = std::clamp(frame.height() / h, 0.1, 1.0);
    v.free_h = std::clamp(frame.width() / w, 0.1, 1.0);
    return v;
}

QString bay_ship(const QList<QJsonObject>& ship_queue, const std::function<bool(const QString& path)>& has_model) {
    for (const QJsonObject& item : ship_queue) {
        const QString key = item.value("item_key").toString();
        const std::optional<QString> path = Resources::key_path("world3d/models/", key, ".glb");
        if (path && has_model(*path)) return key;
    }
    return "light_fighter";
}

} // namespace colony_bridge_rules
