#pragma once
// What a colony slot shows and the defence ring around the colony, as plain functions over the
// resource tree: the wanted content text of a slot by level ("pad", "model" or "sprite" with a
// tier suffix), the picture tier, fitting a model onto a footprint, the defence copies by count
// and the places of the ring.
#include "aabb.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector2D>
#include <functional>
#include <vector>

class Node3D;

namespace ColonySlotContent {

inline const QString BUILDING_PICTURES = QStringLiteral("assets/game/buildings/");
inline const QStringList DEFENSE_KEYS{"rocket_launcher", "light_laser",   "heavy_laser", "gauss_cannon",
                                      "ion_cannon",      "plasma_turret", "emp",         "tesla_coil",
                                      "small_shield_dome", "large_shield_dome"};
inline constexpr double DEFENSE_RADIUS = 71.0;
inline constexpr int DEFENSE_SLOTS = 30;
inline constexpr quint64 DEFENSE_SEED = 4711;
inline constexpr double WATER_CLEARANCE = 3.5;
inline constexpr double NUDGE = 0.035;
inline constexpr int NUDGE_TRIES = 12;

bool has_model(const QString& key);
// The picture of a building key with a tier suffix, when the key is a plain one.
QString picture_path(const QString& key, const QString& suffix);
// The picture tier suffix of a level: the highest reached tier whose picture exists, else none.
QString picture_suffix(const QString& key, int level);
// "pad" at level 0 or below, else "model" + model tier suffix when a model exists, else
// "sprite" + picture tier suffix.
QString wanted(const QString& key, int level);

// Scales `model` uniformly so that its larger ground side is `footprint` and stands it centred
// on its parent's origin; answers the unscaled bounds (an empty model stays as it is).
Aabb fit(Node3D* model, double footprint);

// Copies shown for a defence count: 1 + floor(log4 count), at most 4; a shield dome always 1.
int defense_copies(const QString& key, int count);
// The ring's keys in key order, each as often as its copies; counts ≤ 0 and keys without a model
// are left out.
QStringList defense_list(const QHash<QString, int>& counts);

struct RingPlace {
    QString key;
    QVector2D point;
};
// The shuffled list's first DEFENSE_SLOTS entries evenly round the ring, each turned on in small
// steps while it stands too near the water (`sdf` below the clearance).
std::vector<RingPlace> defense_ring(QStringList list, const std::function<double(QVector2D)>& sdf);

} // namespace ColonySlotContent
