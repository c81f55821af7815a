/*
 * Computes how the base picture is laid out and viewed, and which texts and building looks go with
 * it. world_size gives the picture's size for a scene, slot_box places buildings in it, and the
 * Camera maps it to the scene through zoom and offset. Camera changes end in clamp, so the offset
 * stays within the limits for the current zoom. The one piece of shared mutable state is the look
 * cache behind model_variant, which has no lock.
 */
#include "base_rules.h"

#include "json_read.h"
#include "planet_record.h"
#include "resources.h"
#include "ui_format.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace base_rules {

namespace {
QHash<QString, QString>& variant_cache() {
    static QHash<QString, QString> cache;
    return cache;
}
} // namespace

// Counts the thresholds reached: level 14 gives 0, 15 gives 1 and 30 gives 2. The result indexes
// MODEL_SUFFIXES, so a new threshold needs a new suffix.
int wanted_tier(int level) {
    int tier = 0;
    for (const int from : MODEL_TIER_LEVELS)
        tier += level >= from;
    return tier;
}

QString pick_variant(const QString& key, int tier, const std::function<bool(const QString&)>& exists) {
    const bool live = LIVE_BUILDINGS.contains(key);
    // Goes down from the wanted tier and stops before 0, whose empty suffix is returned without
    // checking for files. A shipyard that has its "_t3" picture but not the matching live sheet
    // falls through to "_t2".
    for (int t = tier; t > 0; --t) {
        const QString suffix = MODEL_SUFFIXES[t];
        const auto picture = Resources::key_path("assets/game/buildings/bld_", key, suffix + ".png");
        if (!picture || !exists(*picture)) continue;
        const auto sheet = Resources::key_path("assets/game/fx/fx_bld_", key, suffix + "_live.png");
        if (live && (!sheet || !exists(*sheet))) continue;
        return suffix;
    }
    return "";
}

QString model_variant(const QString& key, int level) {
    const int tier = wanted_tier(level);
    const QString cache_key = key + "#" + QString::number(tier);
    auto& cache = variant_cache();
    if (auto hit = cache.constFind(cache_key); hit != cache.constEnd()) return *hit;
    const QString suffix = pick_variant(key, tier, [](const QString& p) { return Resources::exists(p); });
    // Fallback results are cached too, so a picture that appears later is only noticed after
    // clear_variant_cache.
    cache.insert(cache_key, suffix);
    return suffix;
}

void clear_variant_cache() {
    variant_cache().clear();
}

// The square root makes early levels grow fastest: a quarter of the way to the level cap already
// gives half the growth. Levels below 1 count as 1, and those above the cap keep the full size.
double size_units(int level) {
    const double share =
        std::clamp(double(std::max(level, 1) - 1) / std::max(SIZE_LEVEL_CAP - 1, 1), 0.0, 1.0);
    return SIZE_START + (SIZE_FULL - SIZE_START) * std::sqrt(share);
}

double depth_of(double y_percent) {
    return 0.72 + y_percent / 100.0 * 0.55;
}

// Only the scene's width counts: 390 gives a world 828.75 wide and, without a picture, about 1416
// high.
QSizeF world_size(QSizeF scene, QSizeF picture) {
    const double w = scene.width() * WORLD_FACTOR;
    const double aspect =
        picture.width() > 0 && picture.height() > 0 ? picture.height() / picture.width() : DEFAULT_ASPECT;
    return {w, w * aspect};
}

// The larger ratio wins, so the world fills the scene on both axes and may overhang on one.
double cover_zoom(QSizeF scene, QSizeF world) {
    if (world.width() <= 0 || world.height() <= 0) return 1.0;
    return std::max(scene.width() / world.width(), scene.height() / world.height());
}

QPointF clamp_pan(QPointF offset, QSizeF scene, QSizeF world, double zoom, double headroom) {
    const double lx = scene.width() - world.width() * zoom;
    const double ly = scene.height() - world.height() * zoom;
    // std::clamp needs ordered bounds, hence the min with 0 when the world is smaller than the
    // scene. A scene 400 wide over a world 850 wide at zoom 1 allows x from -450 to 0.
    return {std::clamp(offset.x(), std::min(lx, 0.0), 0.0),
            std::clamp(offset.y(), std::min(ly, 0.0), headroom)};
}

void clamp(Camera& c) {
    c.offset = clamp_pan(c.offset, c.scene, c.world, c.zoom, c.headroom);
}

bool apply_zoom(Camera& c, double zoom, QPointF centre) {
    // The upper limit rises to the cover zoom if that exceeds MAX_ZOOM, which keeps the bounds
    // ordered.
    const double z =
        std::clamp(zoom, cover_zoom(c.scene, c.world), std::max(MAX_ZOOM, cover_zoom(c.scene, c.world)));
    if (std::abs(z - c.zoom) < 1e-9) return false;
    // Finds the world point under the centre with the old zoom, so this must come before the zoom
    // changes. With zoom 1, offset x -100 and centre x 200, the point is 300; at zoom 2 the offset
    // becomes -400 and the point is still at 200. The clamp may shift it near an edge.
    const QPointF point = (centre - c.offset) / c.zoom;
    c.zoom = z;
    c.offset = centre - point * z;
    clamp(c);
    return true;
}

bool refit(Camera& c, bool centred) {
    const double cover = cover_zoom(c.scene, c.world);
    // The small tolerance keeps rounding from throwing away the user's pan when the zoom already
    // sits at cover.
    const bool fit = !centred || c.zoom < cover - 0.001;
    if (fit) {
        c.zoom = cover;
        c.offset = QPointF((c.scene.width() - c.world.width() * c.zoom) / 2.0,
                           (c.scene.height() - c.world.height() * c.zoom) / 2.0);
    }
    clamp(c);
    return fit;
}

SlotBox slot_box(const Slot& slot, QSizeF world, int level) {
    const double u = world.width() / DESIGN_WIDTH;
    SlotBox b;
    b.size = size_units(level) * slot.scale * depth_of(slot.y) * u;
    const double px = world.width() * slot.x / 100.0;
    const double py = world.height() * slot.y / 100.0;
    b.left = px - b.size / 2.0;
    // The slot's point lies 58 percent down the picture, so a building grows mostly upwards around
    // it as its level rises.
    b.top = py - 0.58 * b.size;
    b.width = b.size;
    b.height = b.size + 20.0 * u;
    // Slots lower in the picture get a higher z, in steps of a tenth of a percent: y 62.4 gives
    // 624.
    b.z = int(std::lround(slot.y * 10.0));
    return b;
}

double tag_left(double centre_x, double tag_width, double world_width, double margin) {
    const double left = centre_x - tag_width / 2.0;
    // The inner max keeps the bounds ordered for a tag wider than the world, which then starts at
    // the margin.
    return std::clamp(left, margin, std::max(margin, world_width - margin - tag_width));
}

QHash<QString, QJsonObject> jobs_by_building(const QList<QJsonObject>& building_queue) {
    QHash<QString, QJsonObject> jobs;
    for (const QJsonObject& job : building_queue) {
        const QString key = job["item_key"].toString();
        if (!key.isEmpty()) jobs.insert(key, job);
    }
    return jobs;
}

QString tag_text(const QString& name, int level) {
    return level > 0 ? QString("%1 %2").arg(name).arg(level) : QString("%1 +").arg(name);
}

Countdown countdown(const QJsonObject& job, double now) {
    const double start = ui_format::parse_time(job["started_at"].toString());
    if (now < start) return {"wartet", true};
    const double finish = ui_format::parse_time(job["finish_at"].toString());
    return {ui_format::fmt_duration(finish - now), false};
}

QString header_text(const QJsonObject& planet) {
    QString name = planet["class_name"].toString();
    if (name.isEmpty()) name = planet["surface_name"].toString();
    if (name.isEmpty()) name = "Klasse M";
    return QString("%1 · %2 °C · Felder %3/%4")
        .arg(name)
        .arg(as_int(planet["temp_max"], 40))
        .arg(planet["fields_used"].toInt(0))
        .arg(planet["fields_max"].toInt(0));
}

// Takes the phase from a digest because it is the same in each run, unlike qHash, whose seed can
// vary per process. The first four bytes form a number; 1000, for example, leaves 372 modulo 628
// and gives 3.72, within one full turn.
double glow_phase(const QString& key) {
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5);
    quint32 h = 0;
    for (int i = 0; i < 4; ++i)
        h = (h << 8) | quint8(digest[i]);
    return double(h % 628) / 100.0;
}

// The samples carry the fields base_bars_rules::collect_arrivals reads from its deliveries. One
// names its cargo by `get_kind` and `amount`, the other by resource fields, so together they use
// both forms of arrival_cargo.
QJsonArray timetable_samples(qint64 planet_id, double now) {
    auto at = [now](double seconds) {
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround((now + seconds) * 1000.0)), Qt::UTC)
            .toString(Qt::ISODate);
    };
    return {QJsonObject{{"kind", "federation"},
                        {"planet_id", planet_id},
                        {"get_kind", "deuterium"},
                        {"amount", 6420000},
                        {"arrive_at", at(753)}},
            QJsonObject{{"kind", "route"},
                        {"planet_id", planet_id},
                        {"metal", 120000},
                        {"crystal", 40000},
                        {"arrive_at", at(3100)}}};
}

} // namespace base_rules

namespace base_rules {

// Missing sections count as nothing, because absent JSON values are neither objects nor true and
// give an empty array.
int claimable_count(const QJsonObject& tasks) {
    int n = 0;
    const QJsonValue story = tasks["story"];
    if (story.isObject() && story["step"].isObject() && story["step"]["claimable"].toBool()) ++n;
    if (tasks["guide"].isObject() && tasks["guide"]["done"].toBool()) ++n;
    for (const QJsonValue& d : tasks["dailies"].toArray())
        n += d.isObject() && d["done"].toBool() && !d["claimed"].toBool();
    return n;
}

QString hint_text(bool three_d) {
    QString text = "Wischen zum Umschauen · Kneifen zum Zoomen";
    if (three_d) text += " · zwei Finger drehen";
    return text;
}

} // namespace base_rules
