#pragma once
// A node animation: tracks that move nodes (translation, rotation as a quaternion x, y, z, w,
// scale) over `length` seconds, each with key times and values, stepped, linear (rotations
// spherically) or as cubic splines (in-tangent, value, out-tangent per key). A track names its
// node by the path of names from the animation player's parent ("arm/hand"). Immutable once
// made; shared (std::shared_ptr) by every instance of a model. Any thread once made.
#include <QString>
#include <QVector4D>
#include <memory>
#include <vector>

class Animation {
public:
    enum class Path { Translation, Rotation, Scale };
    enum class Interpolation { Step, Linear, CubicSpline };
    struct Track {
        QString target;
        Path path = Path::Translation;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<float> times;
        std::vector<QVector4D> values; // three per key for cubic splines
    };

    Animation(QString name, std::vector<Track> tracks);

    QString name() const { return _name; }
    float length() const { return _length; }
    const std::vector<Track>& tracks() const { return _tracks; }
    // The track's value at `time` (clamped to its keys).
    static QVector4D sample(const Track& track, float time);

private:
    QString _name;
    std::vector<Track> _tracks;
    float _length = 0;
};

using AnimationPtr = std::shared_ptr<const Animation>;
