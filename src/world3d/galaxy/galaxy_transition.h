#pragma once
// The flash transitions between the map and a system as plain functions: the camera and flash
// of each kind ("in", "out", "hop") at a fraction u of the run, cut at u = 0.46 where the scene
// switches. The world owns the running state and applies the pose each frame. Any thread.
#include <QString>
#include <QVector3D>
#include <optional>

namespace galaxy_transition {
constexpr double TRANS_IN = 1.3;
constexpr double TRANS_OUT = 1.05;
constexpr double TRANS_HOP = 0.7;
constexpr double CUT = 0.46;

double duration_of(const QString& kind);

struct Start {
    double yaw = 0, dist = 30;
    QVector3D target;
};

// What a frame of the run sets; unset members stay as they are.
struct Pose {
    double flash = 0;
    double dist = 0;
    std::optional<QVector3D> target;
    std::optional<double> yaw;
};
// `star`: the entered system's star ("in"); `fit`: the entered system's fit distance; `map_dist`:
// the saved map distance ("out").
Pose pose_at(const QString& kind, double u, const Start& start, const QVector3D& star, double fit,
             double map_dist);
} // namespace galaxy_transition
