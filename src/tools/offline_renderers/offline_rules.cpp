/*
 * Answers the small questions of a picture run without keeping state between calls: where a file
 * goes, what it is called, which models are wanted and where the camera stands. Option values
 * arrive as optional strings, and a missing one falls back to a default instead of failing. Only
 * the inventory reader opens a file, and it returns nothing when that file cannot be used.
 */
#include "offline_rules.h"

#include "image_tools.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace offline_rules {
namespace {
constexpr double DEG = M_PI / 180.0;
const QStringList TIER_NAMES = {"bronze", "silver", "gold"};
} // namespace

QString out_folder(const QString& resource_root, const std::optional<QString>& chosen) {
    // An empty value counts as no choice; a relative one is taken from the current working
    // directory, not from the resource root.
    if (chosen && !chosen->isEmpty()) return QDir(*chosen).absolutePath();
    return QDir(resource_root).absoluteFilePath(OUT_DIR);
}

QString medal_glow(const QString& symbol) {
    static const QHash<QString, QString> glows = {
        {"research", "violet"}, {"explore", "violet"}, {"trade", "warm"}, {"rank", "gold"}};
    return glows.value(symbol, "cyan");
}

bool medal_saved(const QString& symbol, int tier) { return symbol != "rank" || tier == 2; }

QString medal_file(const QString& symbol, int tier) {
    // The clamp keeps the tier within the name list, so tier 5 gives gold.
    return "medal_" + symbol + "_" + TIER_NAMES.value(std::clamp(tier, 0, 2)) + ".png";
}

int medal_cell(const std::optional<QString>& gross) {
    // Text that is no number turns into 0, so "abc" and "-5" both give MEDAL_SIZE, while "4096" is
    // cut to 2048.
    const int n = gross ? gross->toInt() : 0;
    return n > 0 ? std::min(n, 2048) : MEDAL_SIZE;
}

bool medal_singles(const std::optional<QString>& gross) { return !gross; }

QString inventory_path(const QString& resource_root) {
    return QDir(resource_root).absoluteFilePath("../assets3d/ASSET_INVENTORY.json");
}

std::optional<QList<InventoryEntry>> read_inventory(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.readAll();
    // QJsonObject sorts its keys: the file's order is read from the raw text.
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject root = doc.object();
    QList<std::pair<qsizetype, QString>> ordered;
    // Pairs each key with the byte position of its first quoted appearance, so that sorting the
    // pairs restores the file's order.
    for (auto it = root.begin(); it != root.end(); ++it)
        ordered.append({data.indexOf('"' + it.key().toUtf8() + '"'), it.key()});
    std::sort(ordered.begin(), ordered.end());
    QList<InventoryEntry> out;
    for (const auto& [at, key] : ordered) {
        QString kind = root.value(key).toObject().value("kind").toString();
        if (kind == "props" && key.startsWith("item_")) kind = "items";
        out.append({key, kind});
    }
    return out;
}

// The base's shuttles turn the ship stills by the ship view (`ICON_YAW`, `ICON_PITCH` of the base
// ambience rules): keep the two alike.
std::optional<IconView> icon_view(const QString& kind) {
    static const QHash<QString, IconView> views = {
        {"ships", {-38, 18}}, {"defense", {-32, 22}}, {"buildings", {-38, 28}}, {"items", {-30, 24}}};
    if (!views.contains(kind)) return std::nullopt;
    return views.value(kind);
}

QString stage_kind(const QString& inventory_kind) {
    if (inventory_kind == "ships") return "ship";
    if (inventory_kind == "defense") return "defense";
    return "building";
}

QStringList only_keys(const std::optional<QString>& only) {
    if (!only) return {};
    QStringList keys;
    for (const QString& k : only->split(',', Qt::SkipEmptyParts))
        keys << k.trimmed();
    return keys;
}

QImage trim(const QImage& picture) {
    const QRect used = ImageTools::used_rect(picture);
    if (used.isNull()) return picture;
    // The margin may reach past the picture's edge, where copy() would add empty pixels, so it is
    // cut back first.
    const QRect grown = used.adjusted(-6, -6, 6, 6).intersected(picture.rect());
    return grown.width() > 8 && grown.height() > 8 ? picture.copy(grown) : picture;
}

QList<PreviewView> preview_views(bool animated) {
    QList<PreviewView> views = {{"schraeg", -38, 30, 1, {}, -1},
                                {"rechts", 52, 24, 1, {}, -1},
                                {"hinten", 150, 28, 1, {}, -1},
                                {"oben", -20, 78, 1, {}, -1},
                                {"nah", -30, 22, 0.5, {1.5f, 0, 0.5f}, -1}};
    // Four poses at 0, 0.25, 0.5 and 0.75 of the animation, all from the same side.
    if (animated)
        for (int i = 0; i < 4; ++i)
            views.append({"t" + QString::number(i), -38, 30, 0.72, {}, 0.25 * i});
    return views;
}

PreviewCamera preview_camera(const PreviewView& view, const QVector3D& centre, double radius, double yaw_offset) {
    const double yaw = (view.yaw + yaw_offset) * DEG, pitch = view.pitch * DEG;
    // A sphere of this radius just fills a 30 degree cone at radius / sin(15°); 0.88 moves the
    // camera closer. Radius 10 at zoom 1 gives about 34.
    const double distance = radius / std::sin(15 * DEG) * 0.88 * view.zoom;
    const QVector3D direction(float(std::sin(yaw) * std::cos(pitch)), float(std::sin(pitch)),
                              float(std::cos(yaw) * std::cos(pitch)));
    // Offsets are stated for a radius of 11, so at radius 22 an offset of 1.5 becomes 3.
    const QVector3D focus = centre + view.focus_offset * float(radius / 11);
    return {focus + direction * float(distance), focus};
}

} // namespace offline_rules
