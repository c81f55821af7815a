#include "colony_hull.h"

#include <QVector2D>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace colony_hull {

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;

double wrap(double a) {
    a = std::fmod(a + std::numbers::pi, TAU);
    if (a < 0) a += TAU;
    return a - std::numbers::pi;
}

} // namespace

Hull sample(const std::vector<MeshSample>& meshes, QVector3D centre) {
    std::vector<QVector3D> samples;
    for (const MeshSample& m : meshes) {
        if (m.name == SHADOW_PROXY) continue;
        for (const auto& surface : m.surfaces) {
            // A small surface divides to 0; the minimum of 1 keeps the loop advancing.
            const size_t k = std::max<size_t>(1, surface.size() / MAX_SURFACE_SAMPLES);
            for (size_t i = 0; i < surface.size(); i += k) samples.push_back(m.transform.map(surface[i]) - centre);
        }
    }
    Hull hull;
    double top = -INFINITY;
    for (const QVector3D& s : samples) top = std::max(top, double(s.y()));
    // Also catches the case without samples, where top is still minus infinity. The hull goes back
    // without points, which makes hull_for use the virtual one.
    if (!(top >= 1.0)) return hull;
    hull.height = top;
    const double low = 0.16 * top;
    std::optional<QVector3D> cells[SECTORS * BANDS];
    std::vector<int> order;
    for (const QVector3D& s : samples) {
        const double r = QVector2D(s.x(), s.z()).length();
        // Skips the foot of the building and points near the axis. The radius limit also keeps the
        // later division by p.r away from zero.
        if (s.y() < low || r < 0.6) continue;
        double ang = std::atan2(s.z(), s.x());
        if (ang < 0) ang += TAU;
        // An angle that rounds up to a full turn would give SECTORS; the remainder puts it in
        // sector 0. Likewise the clamp keeps the topmost sample in the last band.
        const int sector = int(ang / TAU * SECTORS) % SECTORS;
        const int band = std::clamp(int((s.y() - low) / (top - low) * BANDS), 0, BANDS - 1);
        std::optional<QVector3D>& cell = cells[sector * BANDS + band];
        // Remembers cells in the order they were first filled, which becomes the order of the
        // points.
        if (!cell) order.push_back(sector * BANDS + band);
        if (!cell || r > QVector2D(cell->x(), cell->z()).length()) cell = s;
    }
    for (const int c : order) {
        const QVector3D s = *cells[c];
        Point p;
        p.pos = centre + s;
        p.r = QVector2D(s.x(), s.z()).length();
        p.out = QVector3D(s.x(), 0, s.z()) / float(p.r);
        p.ang = std::atan2(s.z(), s.x());
        hull.points.push_back(p);
    }
    return hull;
}

Hull virtual_hull(QVector3D centre, double size) {
    Hull hull;
    hull.height = 0.55 * size;
    for (int sector = 0; sector < SECTORS; ++sector)
        for (int band = 0; band < 3; ++band) {
            Point p;
            p.ang = TAU * (sector + 0.5) / SECTORS;
            // For size 10 the three bands have radii 3.6, 3.1 and 2.6 at heights 1.375, 3.025 and
            // 4.675.
            p.r = size * (0.36 - 0.05 * band);
            p.out = QVector3D(float(std::cos(p.ang)), 0, float(std::sin(p.ang)));
            p.pos = centre + p.out * float(p.r) + QVector3D(0, float(hull.height * (0.25 + 0.3 * band)), 0);
            hull.points.push_back(p);
        }
    return hull;
}

Hull hull_for(const std::vector<MeshSample>* model, QVector3D centre, double size) {
    Hull hull;
    if (model) hull = sample(*model, centre);
    if (hull.points.empty()) hull = virtual_hull(centre, size);
    double widest = 0.0;
    for (const Point& p : hull.points) widest = std::max(widest, p.r);
    // The second bound matters for slim models: with size 10 and a widest point of 1.0 the orbit
    // is 3.6, not 2.9.
    hull.orbit = std::max(widest + 1.9, 0.36 * size);
    return hull;
}

double reach_at(const std::vector<Point>& points, double ang, double size) {
    std::optional<double> reach;
    for (const Point& p : points)
        if (std::abs(wrap(p.ang - ang)) <= TAU / SECTORS * 1.6) reach = std::max(reach.value_or(0.0), p.r);
    return reach.value_or(0.5 * size);
}

} // namespace colony_hull
