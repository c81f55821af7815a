#pragma once
// Fleet routes on the galaxy map as plain functions: the shortest way across the torus, the arc
// from star to star (two pieces when it wraps over the map edges), the zero-radius tube a route
// shader widens, the ship's hull, and where the ship stands at a moment of its flight. No GL;
// any thread.
#include "galaxy_map.h"

#include "surface_arrays.h"

#include <QJsonObject>
#include <QVector2D>
#include <QVector3D>
#include <optional>
#include <vector>

namespace galaxy_routes {
struct Piece {
    QVector3D a, b;
    float height = 0;
};
// Arc point: a + (b - a) t, raised by h 4 t (1 - t).
QVector3D arc_point(const Piece& piece, double t);

// Reduces x by the map width and z by the map height when more than half of it; exactly half
// stays; y is kept.
QVector3D torus_delta(const QVector3D& d, int cols, int rows);

// Seconds of the shown flight; bad times read 0.
struct Flight {
    double t0 = 0, t1 = 0;
    bool returning = false;
};
Flight flight_of(const QJsonObject& fleet);
// Progress clamped to 0..1; a flight under a second moves as if it took one.
double progress_at(const Flight& flight, double now);

struct Route {
    int from = 0, to = 0; // systems, in flight direction
    Flight flight;
    QVector3D color;
    float length = 0;
    std::vector<Piece> pieces; // one, or two when it wraps
    int steps = 14;            // arc spans of each piece
};
// The route of one fleet record; none unless both systems lie in 1..count and differ.
std::optional<Route> route_for(const QJsonObject& fleet, const galaxy_map::Grid& grid,
                               const std::vector<QVector3D>& positions);

// Where the ship stands: the first piece whose point at `progress` lies inside the map with a
// margin of 0.6; none when every piece's point lies beyond it.
struct ShipPlace {
    QVector3D position;
    QVector3D forward; // zero when the ends meet
};
std::optional<ShipPlace> place_ship(const Route& route, double progress, QVector2D map_half);

// A zero-radius tube along a path: rings of 6 vertices (5 sides, the last repeating the first
// angle) on the path points, outward normals, UV (distance, side / 5), UV2 (fraction, 0).
SurfaceArrays tube_arrays(const std::vector<QVector3D>& path);
// The steps + 1 arc points of a piece.
std::vector<QVector3D> arc_path(const Piece& piece, int steps);

// The flat-shaded hull of a ship, nose along -z, grey shades as vertex colours.
SurfaceArrays hull_arrays();
} // namespace galaxy_routes
