/*
 * Derives the colony's colours, energies and particle counts from a planet's biome, place and
 * star. The choice of variant, star and sun stand comes first; the values then combine that
 * variant's biome row with tints of the star.
 */
#include "colony_look.h"

#include "colony_options.h"
#include "star_look.h"

#include <algorithm>
#include <cmath>

namespace {
// Multiplies channel by channel; the fourth component of `b` plays no part.
QVector3D times(QVector3D a, const QVector4D& b) {
    return QVector3D(a.x() * b.x(), a.y() * b.y(), a.z() * b.z());
}
} // namespace

namespace ColonyLook {

QVector4D star_by_name(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("orange")) return StarLook::ORANGE;
    if (n == QLatin1String("gelb") || n == QLatin1String("yellow")) return StarLook::YELLOW;
    // The ß takes two bytes in UTF-8, which a Latin-1 string would read as two characters.
    if (n == QLatin1String("weiss") || n == QString::fromUtf8("weiß") || n == QLatin1String("white"))
        return StarLook::WHITE;
    if (n == QLatin1String("blau") || n == QLatin1String("blue")) return StarLook::BLUE;
    return StarLook::color(int64_t(leading_number(n)));
}

Choice choose(const QString& biome, const std::array<int, 3>& place, const ColonyOptions& forced) {
    Choice c;
    // A forced place of 0:0:0 counts as none and leaves the planet's own place in force.
    const std::array<int, 3> at = forced.ort && *forced.ort != std::array<int, 3>{0, 0, 0} ? *forced.ort : place;
    c.where = PlanetPlace{at[0], at[1], at[2]};
    // A forced name that is no variant is passed over. The fallback needs the place, so `where`
    // has to be set before this line.
    c.variant = PlanetVariant::is_variant(forced.welt) ? forced.welt : PlanetVariant::variant_for(biome, c.where);
    c.star = c.where.is_zero() ? StarLook::REFERENCE : StarLook::color(c.where.system);
    if (!forced.stern.isEmpty()) c.star = star_by_name(forced.stern);
    c.sun = forced.sonne && forced.sonne->first > 0 ? SunStand{forced.sonne->first, forced.sonne->second}
                                                    : PlanetVariant::sun_stand_for(c.where);
    return c;
}

// A share of 0.5 gives 110; 0.01 gives 2, which is raised to 8.
int dust_particles(float share) {
    return std::max(int(220 * share), 8);
}

Values values(const Choice& choice) {
    const BiomeRow& row = PlanetVariant::biome(choice.variant);
    Values v;
    v.heat = StarLook::heat(choice.star);
    const bool cool = v.heat < 0;
    const QVector4D sun_tint = StarLook::tint(choice.star, cool ? SUN_SOFTEN_COOL : SUN_SOFTEN_HOT);
    const QVector4D air = StarLook::tint(choice.star, cool ? AIR_SOFTEN_COOL : AIR_SOFTEN_HOT);
    // The reciprocal of the air tint: a channel the air halves is doubled in the rim and fill
    // lights. The tint's channels must therefore not be zero.
    const QVector4D counter(1.0f / air.x(), 1.0f / air.y(), 1.0f / air.z(), 1.0f);
    // Cool stars lose power faster than hot ones gain it: heat -0.5 gives 0.82, heat 0.5 gives
    // 1.06.
    v.power = 1.0 + v.heat * (cool ? 0.36 : 0.12);
    v.air_tint = air.toVector3D();
    v.sun_color = times(row.sun_color, sun_tint);
    v.sun_energy = float(row.sun_energy * v.power);
    // Heat 0 gives 1.4; the limits take hold below about -0.33 (1.6) and above about 0.83 (0.9).
    v.shadow_blur = float(std::clamp(1.4 - v.heat * 0.6, 0.9, 1.6));
    v.rim_color = times(row.rim_color, counter);
    v.rim_energy = row.rim_energy;
    v.fill_color = times(row.fill_color, counter);
    v.ambient_color = times(row.ambient_color, air);
    // Ambient light follows only half of the power's change: power 0.82 scales it by 0.91.
    v.ambient_energy = float(row.ambient_energy * (1.0 + (v.power - 1.0) * 0.5));
    v.fog_color = times(row.fog_color, air);
    v.fog_density = row.fog_density;
    v.horizon = times(row.horizon, air);
    v.crystal_shards = int(CRYSTAL_SHARDS * row.crystal_share);
    v.dust_particles = dust_particles(row.dust_share);
    return v;
}

QString welt_line(const Choice& choice, const QString& biome) {
    // The clamp keeps each channel at two hex digits: 1.2 would be 306 and becomes 255.
    const auto byte = [](float c) { return std::clamp(int(std::lround(c * 255.0f)), 0, 255); };
    const QString hex = QStringLiteral("%1%2%3")
                            .arg(byte(choice.star.x()), 2, 16, QLatin1Char('0'))
                            .arg(byte(choice.star.y()), 2, 16, QLatin1Char('0'))
                            .arg(byte(choice.star.z()), 2, 16, QLatin1Char('0'));
    return QStringLiteral("WELT variante=%1 landschaft=%2 ort=%3:%4:%5 stern=%6 sonne=%7,%8")
        .arg(choice.variant, biome)
        .arg(choice.where.galaxy)
        .arg(choice.where.system)
        .arg(choice.where.position)
        .arg(hex)
        .arg(choice.sun.height, 0, 'f', 1)
        .arg(choice.sun.turn, 0, 'f', 1);
}

} // namespace ColonyLook
