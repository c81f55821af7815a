#pragma once
// The colony's look from three facts about its planet: the surface group, the place and its
// star's colour. `choose` settles the variant, star and sun stand (forced values from the command
// line win); `values` turns a choice into what the lights, environment and dust take. Plain
// functions; the colony world sets the values on its nodes.
#include "colony_options.h"
#include "planet_variant.h"

#include <QString>
#include <QVector3D>
#include <QVector4D>
#include <array>

namespace ColonyLook {

inline constexpr double SUN_SOFTEN_COOL = 0.3, SUN_SOFTEN_HOT = 0.65;
inline constexpr double AIR_SOFTEN_COOL = 0.55, AIR_SOFTEN_HOT = 0.82;
inline constexpr int CRYSTAL_SHARDS = 308;

struct Choice {
    QString variant;
    PlanetPlace where;
    QVector4D star;
    SunStand sun;
    bool operator==(const Choice&) const = default;
};

// What the look sets on the world's nodes.
struct Values {
    QVector3D sun_color;
    float sun_energy = 0, shadow_blur = 0;
    QVector3D rim_color;
    float rim_energy = 0;
    QVector3D fill_color;
    QVector3D ambient_color;
    float ambient_energy = 0;
    QVector3D fog_color;
    float fog_density = 0;
    QVector3D horizon;
    QVector3D air_tint;
    int crystal_shards = 0;
    int dust_particles = 0;
    double heat = 0, power = 1;
};

// "orange", "gelb"/"yellow", "weiss"/"weiß"/"white", "blau"/"blue" in any case; any other text
// is a system number (a non-number is system 0).
QVector4D star_by_name(const QString& name);
Choice choose(const QString& biome, const std::array<int, 3>& place, const ColonyOptions& forced);
Values values(const Choice& choice);
// The dust particles shown for a row's share of the full emitter, at least 8.
int dust_particles(float share);
// "WELT variante=… landschaft=… ort=g:s:p stern=rrggbb sonne=h,t".
QString welt_line(const Choice& choice, const QString& biome);

} // namespace ColonyLook
