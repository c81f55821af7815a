/*
 * Computes what one star system shows, from its records and a clock, without touching a scene.
 * read_slots() cleans the slot records, and body_for() turns each position into a Body with its
 * look, orbit and rings. centre_at(), pop_in() and display_scale() then give motion and size from
 * a Body's values and the caller's time or distance. system_fleets() needs the finished bodies,
 * since it keeps fleets bound for one of them. Variety comes from hashes and a seeded generator,
 * so the same input gives the same picture again.
 */
#include "galaxy_system.h"

#include "galaxy_colors.h"

#include "json_read.h"
#include "planet_variant.h"
#include "seeded_random.h"
#include "star_look.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <numbers>

using namespace galaxy_colors;

namespace galaxy_system {
namespace {
constexpr double TAU = 2 * std::numbers::pi;

// The surface look of one planet variant. An empty high or glow falls back to the defaults below
// in body_for(); without a sea, the water, clouds and caps are not read.
struct Look {
    QVector3D low, mid;
    std::optional<QVector3D> high, glow;
    QVector3D atmo;
    // The six terran looks have a sea.
    std::optional<float> sea;
    QVector3D water;
    float clouds = 0, caps = 0;
};

// clang-format off
const QHash<QString, Look>& looks() {
    using V = QVector3D;
    // Built on first use and shared afterwards. The rows are filled by position, so they must
    // follow the field order of Look.
    static const QHash<QString, Look> table{
        {"class_m", {V(0.12f, 0.24f, 0.11f), V(0.4f, 0.38f, 0.3f), V(0.66f, 0.64f, 0.6f), {}, V(0.32f, 0.6f, 1.0f), 0.5f, V(0.02f, 0.13f, 0.32f), 0.7f, 0.45f}},
        {"savanna", {V(0.3f, 0.28f, 0.1f), V(0.66f, 0.5f, 0.24f), V(0.8f, 0.52f, 0.34f), {}, V(0.7f, 0.62f, 0.45f), 0.4f, V(0.03f, 0.16f, 0.28f), 0.4f, 0.1f}},
        {"jungle", {V(0.04f, 0.17f, 0.04f), V(0.13f, 0.27f, 0.06f), V(0.42f, 0.46f, 0.38f), {}, V(0.45f, 0.75f, 0.7f), 0.47f, V(0.02f, 0.16f, 0.22f), 0.95f, 0.0f}},
        {"ocean", {V(0.07f, 0.25f, 0.09f), V(0.7f, 0.64f, 0.46f), V(0.84f, 0.76f, 0.58f), {}, V(0.3f, 0.62f, 1.0f), 0.61f, V(0.02f, 0.18f, 0.34f), 0.75f, 0.3f}},
        {"autumn", {V(0.34f, 0.08f, 0.05f), V(0.52f, 0.36f, 0.1f), V(0.7f, 0.64f, 0.6f), {}, V(0.7f, 0.6f, 0.85f), 0.46f, V(0.03f, 0.12f, 0.26f), 0.65f, 0.4f}},
        {"steppe", {V(0.34f, 0.36f, 0.19f), V(0.52f, 0.5f, 0.3f), V(0.74f, 0.74f, 0.7f), {}, V(0.55f, 0.7f, 0.95f), 0.42f, V(0.03f, 0.14f, 0.26f), 0.45f, 0.55f}},
        {"ice", {V(0.36f, 0.52f, 0.72f), V(0.1f, 0.28f, 0.52f), V(0.9f, 0.95f, 1.0f), {}, V(0.55f, 0.8f, 1.0f), {}, {}, 0, 0}},
        {"tundra", {V(0.4f, 0.4f, 0.4f), V(0.26f, 0.32f, 0.4f), V(0.8f, 0.84f, 0.9f), {}, V(0.62f, 0.78f, 0.86f), {}, {}, 0, 0}},
        {"methane", {V(0.46f, 0.4f, 0.7f), V(0.28f, 0.22f, 0.54f), V(0.84f, 0.8f, 1.0f), {}, V(0.62f, 0.52f, 1.0f), {}, {}, 0, 0}},
        {"volcanic", {V(0.05f, 0.035f, 0.03f), V(0.21f, 0.15f, 0.12f), {}, V(1.0f, 0.4f, 0.07f), V(1.0f, 0.4f, 0.15f), {}, {}, 0, 0}},
        {"sulfur", {V(0.16f, 0.15f, 0.05f), V(0.46f, 0.43f, 0.14f), {}, V(1.0f, 0.66f, 0.1f), V(0.95f, 0.85f, 0.35f), {}, {}, 0, 0}},
        {"desert", {V(0.4f, 0.22f, 0.1f), V(0.74f, 0.5f, 0.27f), V(0.94f, 0.76f, 0.52f), {}, V(0.95f, 0.7f, 0.45f), {}, {}, 0, 0}},
    };
    return table;
}
// clang-format on

const QVector3D DEFAULT_HIGH(0.8f, 0.72f, 0.62f);
const QVector3D DEFAULT_GLOW(1.0f, 0.42f, 0.08f);

double hash(int64_t key, int salt) {
    return StarLook::hash01(key, salt);
}
} // namespace

double orbit_radius(int index) {
    // The index counts from 0, so position p lies on orbit_radius(p - 1).
    return ORBIT_FIRST + index * ORBIT_STEP;
}

double reach(int positions) {
    // Systems with fewer than 8 positions are measured as if they had 8, here and in the two
    // functions below, so 3 positions give the same reach as 8.
    return orbit_radius(std::max(positions, 8) - 1) + 14;
}

double outer(int positions) {
    return orbit_radius(std::max(positions, 8) - 1) + 5;
}

double target_bound(int positions) {
    return orbit_radius(std::max(positions, 8) - 1) + 6;
}

double fit_distance(int positions, double tan_h, double tan_v) {
    const double o = outer(positions);
    // Takes the larger of two needs. The first fits the width with 8% to spare. The second solves
    // for a rim point that lies o cos(0.62) nearer and o sin(0.62) off the axis, so that it stays
    // within 0.74 of tan_v. With tan_v at 0.5 it comes to about 2.38 o, so the width decides only
    // when tan_h is below about 0.45. Both tangents must be above zero.
    return std::max(o / tan_h * 1.08, o * (std::cos(0.62) + std::sin(0.62) / (0.74 * tan_v)));
}

Slots read_slots(const QJsonArray& records, qint64 positions) {
    Slots out;
    // The stated number of positions is only a lower bound: a valid record further out raises it,
    // so its planet still gets an orbit.
    qint64 highest = std::clamp<qint64>(positions, 0, MAX_POSITIONS);
    for (const QJsonValue& v : records) {
        if (!v.isObject()) continue;
        const qint64 p = as_int(v.toObject().value("position"));
        if (p < 1 || p > MAX_POSITIONS) continue;
        // Of two records for the same position the later one replaces the earlier.
        out.by_position[int(p)] = v.toObject();
        highest = std::max(highest, p);
    }
    out.positions = int(highest);
    return out;
}

QString surface_class_at(int position) {
    return position <= 3 ? "volcanic" : position <= 9 ? "class_m" : "ice";
}

int variant_kind(const QString& variant) {
    static const QHash<QString, int> kinds{
        {"class_m", K_TERRAN}, {"savanna", K_TERRAN}, {"jungle", K_TERRAN}, {"ocean", K_TERRAN},
        {"autumn", K_TERRAN},  {"steppe", K_TERRAN},  {"ice", K_ICE},       {"tundra", K_ICE},
        {"methane", K_ICE},    {"volcanic", K_LAVA},  {"sulfur", K_LAVA},   {"desert", K_ROCK},
    };
    // An unlisted variant counts as rock. The kinds returned here also index the atmo and bump
    // tables in body_for(), so they must stay within 0..3.
    return kinds.value(variant, K_ROCK);
}

// Builds a body in steps: state flags, kind, hashed shape and motion, colours by kind, then orbit
// line and rings. An unrevealed system hides its state through the kind, the city, the orbit
// colour and the rings, though occupied and debris are still filled in.
Body body_for(int system, int galaxy, int position, const QJsonObject& slot, bool revealed) {
    Body b;
    b.pos = position;
    // Gives each position of a system its own key while positions stay below 16: system 3,
    // position 5 gives 53. The salts separate the properties, so changing one alters that property
    // for existing planets.
    const int64_t key = int64_t(system) * 16 + position;
    const auto h = [key](int salt) { return hash(key, salt); };
    b.occupied = as_int(slot.value("planet_id")) > 0;
    const bool self = as_bool(slot.value("is_self")), alien = as_bool(slot.value("is_alien")),
               fed = as_bool(slot.value("is_federation"));
    b.debris = as_int(slot.value("debris_metal")) + as_int(slot.value("debris_crystal")) > 0;
    // Fog is tested before the alien flag, so an unrevealed alien planet looks like any other
    // unknown one.
    if (!revealed) {
        b.kind = K_UNKNOWN;
    } else if (alien) {
        b.kind = K_ALIEN;
    } else {
        // The variant stays empty for unknown and alien bodies, whose colours are set directly
        // below. A galaxy below 1 counts as 1.
        b.variant =
            PlanetVariant::variant_for(surface_class_at(position), {std::max(galaxy, 1), system, position});
        b.kind = variant_kind(b.variant);
    }
    b.radius = b.kind == K_TERRAN || b.kind == K_ALIEN ? 1.55 + h(22) * 0.45 : 1.25 + h(22) * 0.55;
    b.tilt_x = (h(23) - 0.5) * 0.7;
    b.tilt_z = (h(24) - 0.5) * 0.7;
    b.turn = h(25) * TAU;
    b.orbit = orbit_radius(position - 1);
    b.angle0 = h(28) * TAU;
    // Outer planets are slower, by the power 1.5 of the radius, and the constant keeps far ones
    // moving. The first orbit gets 0.054, one four times as wide 0.05 / 8 + 0.004, about 0.01.
    b.speed = 0.05 * std::pow(ORBIT_FIRST / b.orbit, 1.5) + 0.004;
    b.spin_speed = 0.05 + h(29) * 0.1;

    b.seed = QVector3D(float(h(31)), float(h(32)), float(h(33)));
    // A hash from 0 to 1 varies the brightness of the low and middle colours by up to 10% either
    // way.
    const float tone = float(0.9 + h(34) * 0.2);
    if (b.kind == K_ALIEN) {
        b.col_low = {0.06f, 0.03f, 0.09f};
        b.col_mid = {0.2f, 0.08f, 0.24f};
        b.col_high = DEFAULT_HIGH;
        b.col_glow = {0.95f, 0.25f, 1.0f};
        b.col_atmo = {0.8f, 0.3f, 0.95f};
        b.atmo = 0.9f;
        b.bump = 0.11f;
    } else if (b.kind == K_UNKNOWN) {
        b.col_low = {0.03f, 0.04f, 0.07f};
        b.col_mid = {0.09f, 0.12f, 0.2f};
        b.col_high = DEFAULT_HIGH;
        b.col_glow = DEFAULT_GLOW;
        b.col_atmo = {0.3f, 0.48f, 0.95f};
        b.atmo = 1.5f;
        b.bump = 0.0f;
        b.atmosphere = false;
    } else {
        // The lookup on a const hash inserts nothing: an unknown name yields a default Look, black
        // and without a sea. The reference keeps that returned value alive.
        const Look& look = looks()[b.variant.isEmpty() ? "desert" : b.variant];
        b.col_low = look.low * tone;
        b.col_mid = look.mid * tone;
        b.col_high = look.high.value_or(DEFAULT_HIGH);
        b.col_glow = look.glow.value_or(DEFAULT_GLOW);
        b.col_atmo = look.atmo;
        static const float atmo[] = {0.35f, 0.55f, 1.0f, 0.8f}, bump[] = {0.14f, 0.11f, 0.07f, 0.06f};
        b.atmo = atmo[b.kind];
        b.bump = bump[b.kind];
        // Level and clouds vary slightly per planet: a level of 0.5 ends between 0.48 and 0.52,
        // clouds of 0.7 between 0.56 and 0.84.
        if (look.sea) {
            b.sea = true;
            b.sea_level = float(*look.sea + (h(35) - 0.5) * 0.04);
            b.col_water = look.water;
            b.clouds = float(look.clouds * (0.8 + h(36) * 0.4));
            b.caps = look.caps;
        }
    }
    b.atmo_strength = b.kind == K_TERRAN || b.kind == K_ICE ? 1.1 : 0.55;
    // City lights need a settled planet that is revealed and not alien; federation cities take
    // their own colour.
    if (b.occupied && !alien && revealed) {
        b.city = true;
        b.col_city = fed ? QVector3D(0.45f, 0.9f, 1.0f) : QVector3D(1.0f, 0.78f, 0.42f);
    }

    // The first match decides, with fog ahead of ownership so that the line's colour does not give
    // an owner away.
    if (!revealed) {
        b.orbit_color = {0.36f, 0.46f, 0.8f}, b.orbit_strength = 0.75f, b.dashed = true;
    } else if (self) {
        b.orbit_color = COL_OWN, b.orbit_strength = 1.0f;
    } else if (alien) {
        b.orbit_color = COL_ALIEN, b.orbit_strength = 0.8f;
    } else if (fed) {
        b.orbit_color = COL_FED, b.orbit_strength = 0.8f;
    } else if (b.occupied) {
        b.orbit_color = COL_SETTLED, b.orbit_strength = 0.8f;
    } else {
        b.orbit_color = {0.3f, 0.46f, 0.85f}, b.orbit_strength = 0.55f;
    }

    // The debris ring may stand beside a state ring, but own, alien and federation exclude each
    // other in that order, as for the orbit colour.
    if (revealed) {
        if (b.debris) b.rings.push_back({4, 5.3f, QVector4D(COL_DEBRIS, 0.8f)});
        if (self)
            b.rings.push_back({1, 3.3f, QVector4D(COL_OWN, 1.3f)});
        else if (alien)
            b.rings.push_back({2, 3.5f, QVector4D(COL_ALIEN, 1.1f)});
        else if (fed)
            b.rings.push_back({3, 3.3f, QVector4D(COL_FED, 1.1f)});
    }
    return b;
}

QVector3D centre_at(const Body& body, double clock) {
    // The angle comes straight from the clock instead of being summed up per frame, so skipped
    // frames cause no drift.
    const double angle = body.angle0 + body.speed * clock;
    return QVector3D(float(std::cos(angle) * body.orbit), 0, float(std::sin(angle) * body.orbit));
}

double pop_in(double grow, int position) {
    // Each position starts 0.08 later than the one before. Position 5 begins at a grow of 0.4 /
    // 2.2, about 0.18, and is done at about 0.64; at a grow of 1, positions up to 15 are full
    // size.
    const double g = std::clamp(grow * 2.2 - position * 0.08, 0.0, 1.0);
    const double x = g - 1;
    // Runs from 0 to 1 but swings past the end on the way: g = 0.5 already gives about 1.09.
    return 1 + 2.70158 * x * x * x + 1.70158 * x * x;
}

double display_scale(double distance) {
    // Beyond PLANET_SCALE_DIST planets grow with the distance, which offsets their shrinking on
    // screen; at twice that distance the scale is 2.
    return std::max(1.0, distance / PLANET_SCALE_DIST);
}

SurfaceArrays orbit_strip(double radius) {
    SurfaceArrays a;
    constexpr int STEPS = 160;
    // Step 160 repeats the angle of step 0, so the UV reaches 1 at the seam instead of jumping
    // back inside a span.
    for (int k = 0; k <= STEPS; ++k) {
        const double angle = TAU * k / STEPS;
        const QVector3D out(float(std::cos(angle)), 0, float(std::sin(angle)));
        // Both vertices of a pair share one point, so the strip has no width of its own; the
        // second UV value tells its sides apart.
        for (float side : {-1.0f, 1.0f}) {
            a.positions.push_back(out * float(radius));
            a.normals.push_back(out);
            a.uvs.emplace_back(float(k) / STEPS, side);
        }
    }
    for (uint32_t k = 0; k < STEPS; ++k) {
        const uint32_t v = 2 * k;
        a.indices.insert(a.indices.end(), {v, v + 2, v + 1, v + 1, v + 2, v + 3});
    }
    return a;
}

DebrisField debris_field(double r, int key) {
    DebrisField field;
    // The seed depends on the key alone. The draws below come from one sequence, so adding or
    // removing one changes the values after it.
    SeededRandom rng(uint64_t(int64_t(key) * 17 + 3));
    for (int i = 0; i < 46; ++i) {
        const double a = rng.u(0, TAU);
        // The chunks form a belt around the planet: with r = 2 they lie 3.8 to 5.8 from its
        // centre.
        const double distance = r * rng.u(1.9, 2.9);
        const double s = r * rng.u(0.09, 0.27);
        const double rx = rng.u(0, TAU), ry = rng.u(0, TAU), rz = rng.u(0, TAU);
        const QVector3D scale(float(s), float(s * rng.u(0.5, 0.9)), float(s * rng.u(0.7, 1.3)));
        const double height = r * rng.u(-0.16, 0.16);
        const bool grey = rng.u() < 0.65;
        Chunk c;
        // Each call multiplies on the right, so a vertex meets them in reverse: scaled first, then
        // turned about z, x and y, and moved into the belt last.
        c.transform.translate(float(std::cos(a) * distance), float(height), float(std::sin(a) * distance));
        c.transform.rotate(float(qRadiansToDegrees(ry)), 0, 1, 0);
        c.transform.rotate(float(qRadiansToDegrees(rx)), 1, 0, 0);
        c.transform.rotate(float(qRadiansToDegrees(rz)), 0, 0, 1);
        c.transform.scale(scale);
        c.color = grey ? QVector4D(0.62f, 0.6f, 0.58f, 1) : QVector4D(0.45f, 0.75f, 0.95f, 1);
        field.chunks.push_back(c);
    }
    field.tilt_x = rng.u(-0.35, 0.35);
    field.tilt_z = rng.u(-0.35, 0.35);
    return field;
}

std::vector<Fleet> system_fleets(const QJsonArray& fleets, int system, const std::map<int, Body>& bodies,
                                 int positions) {
    std::vector<Fleet> out;
    // Fleets enter and leave 16 beyond the outermost orbit. Here the real number of positions
    // counts, without the minimum of 8.
    const double rim = orbit_radius(positions - 1) + 16;
    for (const QJsonValue& v : fleets) {
        if (!v.isObject()) continue;
        const QJsonObject fleet = v.toObject();
        const QJsonObject target = fleet.value("target").toObject();
        // Clamped in 64 bits before the cast, so a huge position cannot wrap round onto an
        // existing planet.
        const int pos = int(std::clamp<qint64>(as_int(target.value("position")), -1, MAX_POSITIONS + 1));
        if (as_int(target.value("system")) != system || !bodies.count(pos)) continue;
        Fleet f;
        f.id = int(as_int(fleet.value("id")));
        f.pos = pos;
        f.flight = galaxy_routes::flight_of(fleet);
        f.color = f.flight.returning ? COL_BACK : COL_OUT;
        // The direction is hashed from the fleet and its target position, so a fleet keeps its
        // edge point when the list is read again and leaves the way it came.
        const double b = hash(int64_t(f.id) + int64_t(pos) * 7, 41) * TAU;
        f.edge = QVector3D(float(std::cos(b) * rim), 9, float(std::sin(b) * rim));
        out.push_back(f);
    }
    return out;
}

QVector3D fleet_point(const Fleet& fleet, const QVector3D& dock, double progress) {
    // Returning swaps the ends, so progress runs from 0 to 1 both ways: outbound, 0.25 is a
    // quarter of the way from edge to dock.
    const QVector3D from = fleet.flight.returning ? dock : fleet.edge;
    const QVector3D to = fleet.flight.returning ? fleet.edge : dock;
    return from + (to - from) * float(progress);
}

int pick_planet(const QPointF& pixel, const std::vector<ScreenBody>& bodies, QSize viewport) {
    // Small planets keep a minimum touch radius of 4.5% of the shorter side, 48.6 pixels at 1920 x
    // 1080. A body of radius 20 would otherwise get 28.
    const double floor = std::min(viewport.width(), viewport.height()) * 0.045;
    int best = 0;
    double best_d = 0;
    for (const ScreenBody& b : bodies) {
        if (!b.front) continue;
        const double d = std::hypot(b.centre.x() - pixel.x(), b.centre.y() - pixel.y());
        if (d >= std::max(b.radius * 1.4, floor)) continue;
        // Overlapping areas go to the nearest centre, and a tie keeps the earlier body. Zero
        // stands for no hit, so positions must start at 1.
        if (best == 0 || d < best_d) best = b.pos, best_d = d;
    }
    return best;
}
} // namespace galaxy_system
