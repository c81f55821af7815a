#pragma once
// The battle scene's constants and colour tables (red, green, blue; index 0 attacker, 1 defender).
#include "battle_math.h"

#include <QString>
#include <array>

namespace Battle {

inline constexpr int HEROES_PER_SIDE = 6;
inline constexpr double APPROACH = 190.0;
inline constexpr double PLANET_RADIUS = 900.0;
inline constexpr QVector3D SUN_DIR{-0.62f, 0.34f, -0.62f}; // normalised before use
inline constexpr QVector3D PLANET_CENTER{160, -1040, -1080};
inline constexpr QVector3D PLANET_SUN{-0.7f, 0.36f, -0.3f}; // normalised before use
inline constexpr double PAD_SCALE = 0.8;
inline constexpr double PAD_STEP = 9.0;

// Turns a ship model so that its nose (model −z) points along the side's forward axis (+x).
inline constexpr Basis SHIP_BASIS{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}};
inline constexpr Basis TURRET_BASIS{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}};

inline constexpr std::array<QVector3D, 2> SIDE_RIM{{{1.0f, 0.2f, 0.08f}, {0.1f, 0.5f, 1.0f}}};
inline constexpr std::array<QVector3D, 2> SIDE_ENGINE{{{1.0f, 0.4f, 0.14f}, {0.22f, 0.72f, 1.0f}}};
inline constexpr std::array<QVector3D, 2> SIDE_SHIELD{{{1.0f, 0.48f, 0.22f}, {0.25f, 0.7f, 1.0f}}};

struct WeaponColor {
    const char* weapon;
    std::array<QVector3D, 2> color; // when the attacker fires, when the defender fires
};

inline constexpr std::array<WeaponColor, 10> WEAPON_COLOR{{
    {"bolt", {{{1.0f, 0.22f, 0.1f}, {0.25f, 1.0f, 0.6f}}}},
    {"missile", {{{1.0f, 0.58f, 0.24f}, {0.55f, 0.85f, 1.0f}}}},
    {"plasma", {{{1.0f, 0.5f, 0.12f}, {0.42f, 0.5f, 1.0f}}}},
    {"bomb", {{{1.0f, 0.36f, 0.08f}, {0.6f, 0.42f, 1.0f}}}},
    {"slug", {{{1.0f, 0.86f, 0.62f}, {0.75f, 0.92f, 1.0f}}}},
    {"beam", {{{1.0f, 0.14f, 0.08f}, {0.15f, 0.9f, 1.0f}}}},
    {"beam_heavy", {{{1.0f, 0.3f, 0.08f}, {0.25f, 0.55f, 1.0f}}}},
    {"ion", {{{1.0f, 0.45f, 0.75f}, {0.45f, 0.8f, 1.0f}}}},
    {"arc", {{{1.0f, 0.62f, 0.9f}, {0.62f, 0.76f, 1.0f}}}},
    {"super", {{{1.0f, 0.24f, 0.1f}, {0.3f, 0.7f, 1.0f}}}},
}};

// The shot colour of a weapon fired by a side; white for an unknown weapon.
QVector3D weapon_color(const QString& weapon, int side);

} // namespace Battle
