#pragma once
// The system scene's rules as plain functions: orbits and the reach of a system, the positions
// it draws, each planet's body, look and orbit line from its slot record and its colony variant,
// the rings of a position, the pop-in, the debris chunks, the fleets that fly in to dock, and the
// picking of a planet on screen. No GL; any thread.
#include "galaxy_routes.h"

#include "surface_arrays.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMatrix4x4>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QVector3D>
#include <QVector4D>
#include <map>
#include <optional>
#include <vector>

namespace galaxy_system {
constexpr double SUN_RADIUS = 5.0;
constexpr double ORBIT_FIRST = 16.0;
constexpr double ORBIT_STEP = 5.0;
constexpr double PLANET_SCALE_DIST = 78.0;
// Systems hold up to 15 positions; from position 28 on the pop-in ends at size 0, so a larger
// count from outside draws no more than this.
constexpr int MAX_POSITIONS = 27;

enum Kind { K_ROCK = 0, K_LAVA = 1, K_TERRAN = 2, K_ICE = 3, K_ALIEN = 5, K_UNKNOWN = 6 };

// Orbit radius of index i (position i + 1).
double orbit_radius(int index);
// Orbit radius of index max(positions, 8) - 1, plus 14.
double reach(int positions);
// Orbit radius of index max(positions, 8) - 1, plus 5 and plus 6: the fit's and the target's bound.
double outer(int positions);
double target_bound(int positions);
// The overview distance that shows every orbit through a lens of these half-angle tangents.
double fit_distance(int positions, double tan_h, double tan_v);

// The larger of the server's count and the highest slot position, cut to 0..MAX_POSITIONS.
// Slots that are not records, or whose position is below 1, are skipped.
struct Slots {
    int positions = 0;
    std::map<int, QJsonObject> by_position;
};
Slots read_slots(const QJsonArray& records, qint64 positions);

// The colony variant at a position, from the surface class of its place.
QString surface_class_at(int position);
int variant_kind(const QString& variant);

struct Ring {
    int kind = 0;
    float size = 1;
    QVector4D color;
};

// One drawn position: its body, its look and its orbit line.
struct Body {
    int pos = 0, kind = K_ROCK;
    QString variant;
    double radius = 1, orbit = 16, angle0 = 0, speed = 0, spin_speed = 0;
    double tilt_x = 0, tilt_z = 0, turn = 0;
    bool occupied = false, debris = false, atmosphere = true;
    double atmo_strength = 1.1;
    // Planet shader parameters.
    QVector3D seed, col_low, col_mid, col_high, col_glow, col_atmo;
    float atmo = 1, bump = 0;
    bool sea = false;
    float sea_level = 0, clouds = 0, caps = 0;
    QVector3D col_water;
    bool city = false;
    QVector3D col_city;
    // Orbit line.
    QVector3D orbit_color;
    float orbit_strength = 0.55f;
    bool dashed = false;
    std::vector<Ring> rings;
};
Body body_for(int system, int galaxy, int position, const QJsonObject& slot, bool revealed);

// Orbit angle at a clock time, and the planet's centre there.
QVector3D centre_at(const Body& body, double clock);
// g = clamp(grow 2.2 - position 0.08, 0, 1), eased out with overshoot: 0 at g = 0, 1 at g = 1.
double pop_in(double grow, int position);
// The planet's display scale beyond PLANET_SCALE_DIST.
double display_scale(double distance);

// 161 vertex pairs around a zero-width circle of radius r; UV (k / 160, -1 / +1).
SurfaceArrays orbit_strip(double radius);

struct Chunk {
    QMatrix4x4 transform;
    QVector4D color;
};
struct DebrisField {
    std::vector<Chunk> chunks;
    double tilt_x = 0, tilt_z = 0;
};
DebrisField debris_field(double planet_radius, int key);

// A fleet flying in from the rim of the system to dock at its target planet, or leaving it.
struct Fleet {
    int id = 0, pos = 0;
    QVector3D edge;
    galaxy_routes::Flight flight;
    QVector3D color;
};
// The fleets whose target lies at a drawn position of this system; non-records are skipped.
std::vector<Fleet> system_fleets(const QJsonArray& fleets, int system, const std::map<int, Body>& bodies,
                                 int positions);
// Where a system fleet stands: the mix of rim and dock by progress.
QVector3D fleet_point(const Fleet& fleet, const QVector3D& dock, double progress);

struct ScreenBody {
    int pos = 0;
    QPointF centre;
    bool front = false;
    double radius = 0;
};
// The nearest planet in front of the camera within max(its screen radius 1.4, 4.5 % of the
// shorter side); 0 when none.
int pick_planet(const QPointF& pixel, const std::vector<ScreenBody>& bodies, QSize viewport);
} // namespace galaxy_system
