/*
 * Derives a planet's whole look from the battle's coordinates, so the same coordinates give the
 * same planet. planet_key folds them into one number, and planet_look draws numbered hash values
 * from it to choose a kind and tint its colours.
 */
#include "battle_planet_look.h"

#include "json_read.h"
#include "star_look.h"

namespace Battle {

namespace {
// A negative coordinate turns into a large unsigned value and wraps back to the right sum when the
// key is cast to signed.
quint64 whole(const QJsonObject& o, const char* name, qint64 fallback) {
    return quint64(as_int(o.value(QLatin1String(name)), fallback));
}
QVector3D mix(const QVector3D& a, const QVector3D& b, double k) {
    return a + (b - a) * float(k);
}
} // namespace

// Empty coordinates give 31 + 28 + 1 = 60, the default key of PlanetLook. Keys are not unique: one
// position less and seven galaxies more give the same number.
qint64 planet_key(const QJsonObject& coords) {
    // Unsigned arithmetic wraps where coordinates far outside the galaxy would overflow.
    return qint64(whole(coords, "system", 1) * 31 + whole(coords, "position", 4) * 7 + whole(coords, "galaxy", 1));
}

PlanetLook planet_look(const QJsonObject& coords) {
    PlanetLook look;
    look.key = planet_key(coords);
    // Each number is a separate draw from the same key. Renumbering a draw changes the planets of
    // existing coordinates.
    const auto h = [&](int s) { return StarLook::hash01(look.key, s); };
    look.seed = QVector2D(float(h(1)), float(h(2)));
    look.pick = h(4);
    auto& p = look.params;
    if (look.pick < 0.62) {
        // One draw tints both land and water, so their colours shift together. A draw of 0.5 for
        // sea level gives 0.515, and 0.5 for clouds gives 0.75.
        const double v = h(5);
        look.kind = 2;
        p["col_low"] = mix({0.14f, 0.32f, 0.13f}, {0.38f, 0.34f, 0.15f}, 0.7 * v);
        p["col_mid"] = mix({0.3f, 0.3f, 0.16f}, {0.46f, 0.34f, 0.2f}, v);
        p["col_high"] = QVector3D(0.62f, 0.6f, 0.58f);
        p["col_water"] = mix({0.02f, 0.12f, 0.32f}, {0.02f, 0.22f, 0.3f}, v);
        p["sea_level"] = 0.48 + 0.07 * h(6);
        p["clouds"] = 0.6 + 0.3 * h(7);
        p["relief"] = 1.0;
        p["atmo"] = 1.0;
        look.air = {0.32f, 0.6f, 1.0f};
    } else if (look.pick < 0.84) {
        // Sets no water, sea level or cloud values, so the planet's material must not rely on this
        // look to reset them.
        look.kind = 0;
        p["col_low"] = QVector3D(0.24f, 0.15f, 0.1f);
        p["col_mid"] = QVector3D(0.5f, 0.36f, 0.24f);
        p["col_high"] = QVector3D(0.8f, 0.7f, 0.56f);
        p["relief"] = 1.5;
        p["city"] = 0.7;
        p["atmo"] = 0.55;
        look.air = {0.9f, 0.62f, 0.42f};
    } else {
        look.kind = 3;
        p["col_low"] = QVector3D(0.36f, 0.52f, 0.72f);
        p["col_mid"] = QVector3D(0.1f, 0.28f, 0.52f);
        p["col_high"] = QVector3D(0.9f, 0.95f, 1.0f);
        p["relief"] = 0.7;
        p["city"] = 0.7;
        p["atmo"] = 0.85;
        look.air = {0.55f, 0.8f, 1.0f};
    }
    return look;
}

} // namespace Battle
