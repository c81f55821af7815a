#pragma once
// The colony's lake and river: a signed-distance field of the water outline (negative under
// water) over a fixed rectangle, roughened by the terrain noise and kept away from slots and roads;
// the carving of the ground along it; shore points; the water colours of every surface variant.
// A plain object; the GPU side (textures, materials) is made by the colony world from `cells()`.
#include <QVector2D>
#include <QVector3D>
#include <functional>
#include <utility>
#include <vector>

class ColonyWater {
public:
    static constexpr double LEVEL = -0.55;
    static constexpr double BANK = 0.3;
    static constexpr double DEPTH = 2.6;
    static constexpr double GEO_GROW = 1.2;
    static constexpr float RECT_X = 22.0f, RECT_Z = -90.0f, RECT_W = 84.0f, RECT_H = 72.0f;
    static constexpr double TEXEL = 0.8;
    static constexpr double RIVER_WIDE = 2.7;
    static constexpr double RIVER_NARROW = 1.0;
    static constexpr int FIELD_W = 105;
    static constexpr int FIELD_H = 90;

    struct Ellipse {
        QVector2D centre;
        QVector2D radii;
        double rotation_deg;
    };
    struct Look {
        const char* variant;
        QVector3D shallow, deep, foam, sky, glow, shore;
        double lush, frozen, rough;
    };
    using Noise = std::function<double(QVector2D)>;
    using Circle = std::pair<QVector2D, double>;
    using Segment = std::pair<QVector2D, QVector2D>;

    static const std::vector<Ellipse>& lake_parts();
    static const std::vector<QVector2D>& river();
    static const std::vector<Look>& looks();
    // The row of `variant`, or the class_m row for any other name.
    static const Look& look_for(const QString& variant);

    // Fills the field from `noise` (a point → 0..1), the keep-dry circles and the dry roads.
    void bake(const Noise& noise, const std::vector<Circle>& dry_slots,
              const std::vector<Segment>& dry_roads);
    bool is_baked() const { return _width > 0; }
    int field_width() const { return _width; }
    int field_height() const { return _height; }
    // Three floats a cell, row by row: signed distance, distance along the river, river share.
    const std::vector<float>& cells() const { return _cells; }

    // Signed distance at ground point p, bilinear; 8.0 before baking.
    double sdf(QVector2D p) const;
    // Ground height h after carving at signed distance s.
    static double carve(double h, double s);
    // carve(h, sdf(p) − GEO_GROW).
    double ground(double h, QVector2D p) const;
    // A point on the lake's shore in direction `angle` from the first lake part, moved `offset` out.
    QVector2D shore_point(double angle, double offset) const;

    // The sampled river curve and its running lengths (46 points).
    static std::vector<QVector2D> river_line();
    static std::vector<double> line_lengths(const std::vector<QVector2D>& line);

private:
    int _width = 0;
    int _height = 0;
    std::vector<float> _field;
    std::vector<float> _cells;
};
