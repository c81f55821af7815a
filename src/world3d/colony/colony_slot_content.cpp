/*
 * Decides what a slot displays, fits models onto their ground and lays out the defence ring.
 * `wanted` turns a level into a content text, falling back from model to picture according to
 * which resources exist. For the ring, `defense_list` repeats keys by count and `defense_ring`
 * shuffles and places them, with a fixed seed so that equal input gives equal places.
 */
#include "colony_slot_content.h"

#include "asset_materials.h"
#include "model_life.h"
#include "node_3d.h"
#include "resources.h"
#include "seeded_random.h"

#include <cmath>

namespace ColonySlotContent {

bool has_model(const QString& key) {
    const auto path = Resources::key_path(AssetMaterials::MODEL_DIR, key, ".glb");
    return path && Resources::exists(*path);
}

QString picture_path(const QString& key, const QString& suffix) {
    return Resources::key_path(BUILDING_PICTURES + "bld_", key + suffix, ".png").value_or(QString());
}

QString picture_suffix(const QString& key, int level) {
    int tier = 0;
    for (int threshold : AssetMaterials::TIER_LEVELS)
        if (level >= threshold) ++tier;
    // Steps down past missing pictures. Tier 0 is the fallback and is returned without checking
    // that its picture exists.
    while (tier > 0) {
        const QString path = picture_path(key, AssetMaterials::TIER_SUFFIXES[tier]);
        if (!path.isEmpty() && Resources::exists(path)) break;
        --tier;
    }
    return AssetMaterials::TIER_SUFFIXES[tier];
}

QString wanted(const QString& key, int level) {
    if (level <= 0) return QStringLiteral("pad");
    if (has_model(key)) return QStringLiteral("model") + AssetMaterials::tier_key(key, level).mid(key.size());
    return QStringLiteral("sprite") + picture_suffix(key, level);
}

Aabb fit(Node3D* model, double footprint) {
    const Aabb box = ModelLife::_bounds(model);
    if (!box.has_size()) return box;
    const double side = std::max(box.size().x(), box.size().z());
    const float s = side > 0 ? float(footprint / side) : 1.0f;
    model->set_scale(s);
    // The offset uses scaled bounds: x from 2 to 6 with scale 2 spans 4 to 12, and moving by -8
    // centres it at -4 to 4. The lowest point lands at height 0.
    model->set_position(QVector3D(-box.center().x() * s, -box.position().y() * s, -box.center().z() * s));
    return box;
}

int defense_copies(const QString& key, int count) {
    if (count <= 0) return 0;
    if (key == QLatin1String("small_shield_dome") || key == QLatin1String("large_shield_dome")) return 1;
    int copies = 1;
    // Counts 1 to 3 give one copy, 4 gives two, 16 three and 64 or more four.
    for (long long reach = 4; copies < 4 && count >= reach; reach *= 4)
        ++copies;
    return copies;
}

QStringList defense_list(const QHash<QString, int>& counts) {
    QStringList list;
    for (const QString& key : DEFENSE_KEYS) {
        const int copies = defense_copies(key, counts.value(key, 0));
        if (copies == 0 || !has_model(key)) continue;
        for (int i = 0; i < copies; ++i)
            list.push_back(key);
    }
    return list;
}

std::vector<RingPlace> defense_ring(QStringList list, const std::function<double(QVector2D)>& sdf) {
    SeededRandom random(DEFENSE_SEED);
    // Shuffling before the cut lets chance, not key order, decide which entries drop out of a list
    // longer than the ring.
    for (qsizetype i = list.size() - 1; i >= 1; --i)
        list.swapItemsAt(i, qsizetype(random.whole(0, i)));
    const int n = int(std::min<qsizetype>(list.size(), DEFENSE_SLOTS));
    std::vector<RingPlace> places;
    for (int i = 0; i < n; ++i) {
        double angle = 2.0 * M_PI * (i + 0.5) / n + 0.26;
        const auto point = [&angle] {
            return QVector2D(float(std::cos(angle)), float(std::sin(angle))) * float(DEFENSE_RADIUS);
        };
        QVector2D p = point();
        // At most 12 nudges turn a place by 0.42 radians, about 24 degrees; the last point is then
        // taken whatever its clearance. An empty `sdf` skips the search.
        for (int tries = 0; sdf && sdf(p) < WATER_CLEARANCE && tries < NUDGE_TRIES; ++tries) {
            angle += NUDGE;
            p = point();
        }
        places.push_back({list[i], p});
    }
    return places;
}

} // namespace ColonySlotContent
