#pragma once
// The galaxy world's colours (red, green, blue): system states, fleets and the focus ring.
#include <QVector3D>

namespace galaxy_colors {
inline constexpr QVector3D COL_OWN{0.2f, 1.0f, 0.82f};
inline constexpr QVector3D COL_SETTLED{0.43f, 0.66f, 1.0f};
inline constexpr QVector3D COL_ALIEN{0.8f, 0.36f, 0.9f};
inline constexpr QVector3D COL_FED{0.44f, 0.85f, 1.0f};
inline constexpr QVector3D COL_DEBRIS{0.92f, 0.68f, 0.18f};
inline constexpr QVector3D COL_OUT{1.0f, 0.7f, 0.28f};
inline constexpr QVector3D COL_BACK{0.37f, 0.91f, 0.6f};
inline constexpr QVector3D COL_FOCUS{0.0f, 0.88f, 1.0f};
} // namespace galaxy_colors
