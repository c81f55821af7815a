#pragma once
// The colony's fixed layout: world constants, the 19 building slots, the 26 roads between them and
// the two reserved sites. Layout points (x, y) stand for the world points (x, height, y).
#include <QString>
#include <QVector2D>
#include <array>

namespace Colony {

inline constexpr double WORLD_SIZE = 420.0;
inline constexpr double PLATEAU_RADIUS = 77.0;
inline constexpr double PLATEAU_FADE = 30.0;
inline constexpr double RIM_INNER = 105.0;
inline constexpr double RIM_OUTER = 200.0;
inline constexpr double HEIGHT_SCALE = 9.0;
inline constexpr double PAN_LIMIT = 58.0;
inline constexpr double DIST_MIN = 26.0;
inline constexpr double DIST_MAX = 190.0;
inline constexpr double ROAD_EXTENT = 72.0;
inline constexpr int ROAD_TEX = 512;
inline constexpr QVector2D SITE_LAKE{46.0f, -38.0f};
inline constexpr double SITE_LAKE_RADIUS = 10.0;
inline constexpr QVector2D SITE_PAD{2.0f, 23.0f};
inline constexpr double SITE_PAD_RADIUS = 8.0;

struct Slot {
    const char* key;
    QVector2D pos;
    double size;
};

inline constexpr int SLOT_COUNT = 19;
inline constexpr int ROAD_COUNT = 26;

extern const std::array<Slot, SLOT_COUNT> SLOTS;
// Each road runs from the first slot's centre to the second's.
extern const std::array<std::array<int, 2>, ROAD_COUNT> ROADS;

// Ring radius of slot `index`: size / 2 + 1.5 (0 for an index that is not a slot).
double slot_radius(int index);
// Index of the slot with this key, or −1.
int slot_index(const QString& key);

} // namespace Colony
