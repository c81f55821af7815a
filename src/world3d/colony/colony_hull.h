#pragma once
// The working points on a construction site's hull: a building model's vertices sampled into
// 14 sectors around the slot's axis by 4 height bands (the outermost sample of each cell), or,
// for a flat picture or a model under 1.0 high, a virtual hull of 42 points on three rings.
// Plain values; any thread.
#include <QMatrix4x4>
#include <QString>
#include <QVector3D>
#include <vector>

namespace colony_hull {

inline constexpr int SECTORS = 14;
inline constexpr int BANDS = 4;
inline constexpr int MAX_SURFACE_SAMPLES = 2500;
inline const QString SHADOW_PROXY = "schattenwurf";

struct Point {
    QVector3D pos;
    QVector3D out; // horizontal, away from the axis
    double ang = 0.0;
    double r = 0.0;
};

// One mesh node of a model: its world transform and the vertices of each surface.
struct MeshSample {
    QString name;
    QMatrix4x4 transform;
    std::vector<std::vector<QVector3D>> surfaces;
};

struct Hull {
    std::vector<Point> points;
    double height = 0.0; // above the centre
    double orbit = 0.0;  // the drones' working radius
};

// The sampled points (none when the model is lower than 1.0) and the model's top.
Hull sample(const std::vector<MeshSample>& meshes, QVector3D centre);
Hull virtual_hull(QVector3D centre, double size);
// The hull of a slot: the model's samples when there are any, else the virtual hull; with the
// orbit set from the points and the size.
Hull hull_for(const std::vector<MeshSample>* model, QVector3D centre, double size);
// The largest `r` of the points within 1.6 sectors of `ang`; 0.5 × size without one.
double reach_at(const std::vector<Point>& points, double ang, double size);

} // namespace colony_hull
