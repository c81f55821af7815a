/*
 * Turns fleet records into the geometry and motion of routes on a map whose edges join.
 * route_for() reads the systems and times, picks the shorter way with torus_delta() and leaves one
 * or two arcs as pieces. arc_path() samples such a piece and tube_arrays() makes a mesh of the
 * samples, while progress_at() and place_ship() find the ship on the same pieces. Both paths go
 * through arc_point(), which keeps the ship on the drawn arc. The functions share no state.
 */
#include "galaxy_routes.h"

#include "galaxy_colors.h"
#include "json_read.h"
#include "ui_format.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace galaxy_routes {
namespace {
// How far past the map border, in map units, a ship still counts as inside.
constexpr double MAP_MARGIN = 0.6;
}

QVector3D arc_point(const Piece& piece, double t) {
    QVector3D p = piece.a + (piece.b - piece.a) * float(t);
    p.setY(p.y() + float(piece.height * 4 * t * (1 - t)));
    return p;
}

// With 100 columns an x of 70 becomes -30 and -70 becomes 30. One map size at most is taken off
// per axis, which is enough for two points of the same map.
QVector3D torus_delta(const QVector3D& d, int cols, int rows) {
    QVector3D out = d;
    if (std::abs(out.x()) > cols / 2.0f) out.setX(out.x() - std::copysign(float(cols), out.x()));
    if (std::abs(out.z()) > rows / 2.0f) out.setZ(out.z() - std::copysign(float(rows), out.z()));
    return out;
}

Flight flight_of(const QJsonObject& fleet) {
    Flight f;
    f.returning = fleet.value("state").toString() == "returning";
    const double depart = ui_format::parse_time(fleet.value("depart_at").toString());
    const double arrive = ui_format::parse_time(fleet.value("arrive_at").toString());
    const double back = ui_format::parse_time(fleet.value("return_at").toString());
    // The way back starts at the arrival, so a returning fleet is timed from arrive_at to
    // return_at.
    f.t0 = f.returning ? arrive : depart;
    f.t1 = f.returning ? back : arrive;
    return f;
}

double progress_at(const Flight& flight, double now) {
    // The floor of 1.0 also prevents a division by zero when both times are equal or unreadable,
    // and a return time before the arrival cannot turn the progress round.
    return std::clamp((now - flight.t0) / std::max(flight.t1 - flight.t0, 1.0), 0.0, 1.0);
}

std::optional<Route> route_for(const QJsonObject& fleet, const galaxy_map::Grid& grid,
                               const std::vector<QVector3D>& positions) {
    // Compared in 64 bits: a system beyond an int lies outside, never wrapped onto a star.
    const qint64 s_from = as_int(fleet.value("origin").toObject().value("system"));
    const qint64 s_to = as_int(fleet.value("target").toObject().value("system"));
    // The smaller of the two counts guards the lookups below, even if the grid and the star list
    // differ in size.
    const int count = std::min(grid.count, int(positions.size()));
    if (s_from < 1 || s_from > count || s_to < 1 || s_to > count || s_from == s_to) return {};
    Route r;
    r.flight = flight_of(fleet);
    r.from = int(r.flight.returning ? s_to : s_from);
    r.to = int(r.flight.returning ? s_from : s_to);
    r.color = r.flight.returning ? galaxy_colors::COL_BACK : galaxy_colors::COL_OUT;
    const QVector3D from = positions[size_t(r.from - 1)], to = positions[size_t(r.to - 1)];
    const QVector3D delta = torus_delta(to - from, grid.cols, grid.rows);
    r.length = std::max(delta.length(), 0.01f);
    // The arc rises with the distance: a length of 25 gives a height of 3.5, below 5 it stays at
    // 0.7 and above about 43 at 6.
    const float h = std::clamp(r.length * 0.14f, 0.7f, 6.0f);
    r.pieces.push_back({from, from + delta, h});
    // The second piece is the same arc moved by whole map sizes, so both agree at equal progress.
    // With 100 columns, from x -40 to x 45, the first runs from -40 to -55 and the second from 60
    // to 45. The threshold keeps rounding residue from adding a piece.
    const QVector3D shift = (to - from) - delta;
    if (shift.lengthSquared() > 0.01f) r.pieces.push_back({from + shift, to, h});
    r.steps = std::clamp(int(r.length * 1.6f), 14, 72);
    return r;
}

std::optional<ShipPlace> place_ship(const Route& route, double progress, QVector2D map_half) {
    for (const Piece& piece : route.pieces) {
        const QVector3D p = arc_point(piece, progress);
        if (std::abs(p.x()) > map_half.x() + MAP_MARGIN || std::abs(p.z()) > map_half.y() + MAP_MARGIN)
            continue;
        // The heading is the chord between two nearby points of the arc, so the nose follows its
        // rise and fall. At either end the clamp leaves a one-sided chord.
        const QVector3D ahead = arc_point(piece, std::min(progress + 0.01, 1.0));
        const QVector3D behind = arc_point(piece, std::max(progress - 0.01, 0.0));
        const QVector3D dir = ahead - behind;
        return ShipPlace{p, dir.length() > 0.0001f ? dir.normalized() : QVector3D()};
    }
    return {};
}

std::vector<QVector3D> arc_path(const Piece& piece, int steps) {
    std::vector<QVector3D> path;
    steps = std::max(steps, 1);
    for (int i = 0; i <= steps; ++i)
        path.push_back(arc_point(piece, double(i) / steps));
    return path;
}

SurfaceArrays tube_arrays(const std::vector<QVector3D>& path) {
    SurfaceArrays a;
    const size_t n = path.size();
    if (n < 2) return a;
    std::vector<float> lengths(n, 0);
    for (size_t i = 1; i < n; ++i)
        lengths[i] = lengths[i - 1] + (path[i] - path[i - 1]).length();
    const float total = std::max(lengths[n - 1], 0.001f);
    const QVector3D up(0, 1, 0);
    for (size_t i = 0; i < n; ++i) {
        // The neighbours on both sides give the direction; an end point uses itself in place of
        // the missing one.
        const QVector3D tangent = (path[std::min(i + 1, n - 1)] - path[i == 0 ? 0 : i - 1]).normalized();
        QVector3D side = QVector3D::crossProduct(tangent, up);
        // A vertical path has no cross product with up, so a fixed side keeps the ring's normals
        // from collapsing.
        side = side.length() < 0.001f ? QVector3D(1, 0, 0) : side.normalized();
        const QVector3D ring_up = QVector3D::crossProduct(side, tangent).normalized();
        for (int k = 0; k < 6; ++k) {
            const double angle = 2 * std::numbers::pi * k / 5;
            a.positions.push_back(path[i]);
            a.normals.push_back(side * float(std::cos(angle)) + ring_up * float(std::sin(angle)));
            a.uvs.emplace_back(lengths[i], float(k) / 5);
            a.uv2s.emplace_back(lengths[i] / total, 0);
        }
    }
    for (uint32_t i = 0; i + 1 < n; ++i)
        for (uint32_t k = 0; k < 5; ++k) {
            // Joins ring i to the next with two triangles per side. For i = 1 and k = 2, v is 8
            // and the triangles are 8, 14, 9 and 9, 14, 15.
            const uint32_t v = 6 * i + k;
            a.indices.insert(a.indices.end(), {v, v + 6, v + 1, v + 1, v + 6, v + 7});
        }
    return a;
}

SurfaceArrays hull_arrays() {
    const QVector3D nose(0, 0, -1), left(-0.5f, -0.05f, 0.6f), right(0.5f, -0.05f, 0.6f), top(0, 0.3f, 0.3f),
        notch(0, 0, 0.28f);
    const struct {
        QVector3D a, b, c;
        float shade;
    } faces[] = {
        {nose, top, left, 1.0f},    {nose, right, top, 0.8f},   {left, top, notch, 0.55f},
        {top, right, notch, 0.45f}, {nose, left, notch, 0.35f}, {nose, notch, right, 0.3f},
    };
    SurfaceArrays a;
    for (const auto& f : faces) {
        // The corners are not shared between faces, so each face keeps one normal and one shade
        // and its edges stay hard.
        const QVector3D normal = QVector3D::normal(f.a, f.b, f.c);
        for (const QVector3D& p : {f.a, f.b, f.c}) {
            a.positions.push_back(p);
            a.normals.push_back(normal);
            a.colors.emplace_back(f.shade, f.shade, f.shade, 1);
        }
    }
    return a;
}
} // namespace galaxy_routes
