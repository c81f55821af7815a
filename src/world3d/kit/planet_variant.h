#pragma once
// The surface variant of a planet: the server gives a surface group ("class_m", "ice",
// "volcanic"), the planet's place picks one landscape of that group, so that neighbouring planets
// of one system differ and a planet seen from space matches its colony. Static and pure; any
// thread.
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <QVector4D>
#include <cstdint>
#include <vector>

struct PlanetPlace {
    int64_t galaxy = 0, system = 0, position = 0;
    bool is_zero() const { return galaxy == 0 && system == 0 && position == 0; }
};

// One landscape's look: terrain, lights, environment, sky, rocks, crystals and dust. Colours are
// linear RGB and may exceed 1 where they brighten.
struct BiomeRow {
    const char* name;
    QVector3D ground_tint;
    float ground_desat, ground_gain;
    QVector3D cliff_tint;
    float cliff_gain, cliff_bands;
    QVector3D cover_color, cover_color_b;
    float cover_mix, cover_amount, cover_plateau, cover_cliff, cover_alt, cover_rough;
    QVector3D vein_color;
    float vein_strength, vein_width;
    QVector3D sun_color;
    float sun_energy;
    QVector3D rim_color;
    float rim_energy;
    QVector3D fill_color;
    QVector3D ambient_color;
    float ambient_energy;
    QVector3D fog_color;
    float fog_density;
    QVector3D horizon;
    float haze;
    QVector3D nebula_a, nebula_b, giant_a, giant_b;
    float giant_size;
    QVector3D rock_tint;
    QVector3D crystal_base, crystal_glow, crystal_core;
    float crystal_power;
    QVector3D crystal_light;
    float crystal_share;
    QVector4D dust_color;
    QVector3D dust_dir, dust_gravity;
    float dust_speed, dust_size, dust_share;
};

// The sun's height above the horizon and its turn about the vertical, in degrees.
struct SunStand {
    double height = 40.0, turn = 37.0;
};

class PlanetVariant {
public:
    // The groups, each an ordered list of its variants; the first is the group's own name.
    static const QStringList& group(const QString& surface);
    // Every variant that has a look row, in table order.
    static const QStringList& names();
    static bool is_variant(const QString& name) { return names().contains(name); }

    // A surface that is no group answers itself when it names a variant, else "class_m"; a place
    // of all zero answers the group's own name; otherwise the group's variants run in order
    // through the system's positions, starting at a place fixed by galaxy and system.
    static QString variant_for(const QString& surface, const PlanetPlace& where);

    // The look table, one row per variant in `names()` order.
    static const std::vector<BiomeRow>& biomes();
    // The row of `variant`, or the class_m row for a name that is no variant.
    static const BiomeRow& biome(const QString& variant);

    static constexpr double SUN_HEIGHT_MIN = 34.0, SUN_HEIGHT_MAX = 54.0;
    static constexpr double SUN_TURN_MIN = 8.0, SUN_TURN_MAX = 56.0;
    // (40, 37) for a place of all zero, otherwise a stand within the ranges fixed by the place.
    static SunStand sun_stand_for(const PlanetPlace& where);
};
