/*
 * Holds keyframe tracks and computes a track's value at a given time. sample finds the two keys
 * around the time and blends them by the track's interpolation; it reads nothing but its
 * arguments. Key times must ascend, since both the length and the key search rely on it.
 */
#include "animation.h"

#include <QQuaternion>
#include <algorithm>

Animation::Animation(QString name, std::vector<Track> tracks)
    : _name(std::move(name)), _tracks(std::move(tracks)) {
    for (const Track& t : _tracks)
        if (!t.times.empty()) _length = std::max(_length, t.times.back());
}

namespace {
// A cubic key stores in-tangent, value and out-tangent, so its value is the middle one of three.
QVector4D value_at(const Animation::Track& t, size_t key) {
    return t.interpolation == Animation::Interpolation::CubicSpline ? t.values[key * 3 + 1] : t.values[key];
}

QVector4D slerp(const QVector4D& a, const QVector4D& b, float k) {
    // QQuaternion takes the scalar first, while the tracks keep it last, in w.
    const QQuaternion q = QQuaternion::slerp(QQuaternion(a.w(), a.x(), a.y(), a.z()),
                                             QQuaternion(b.w(), b.x(), b.y(), b.z()), k);
    return QVector4D(q.x(), q.y(), q.z(), q.scalar());
}
} // namespace

QVector4D Animation::sample(const Track& t, float time) {
    const size_t n = t.times.size();
    const size_t per_key = t.interpolation == Interpolation::CubicSpline ? 3 : 1;
    // A track without keys or with too few values gives a zero vector instead of reading past the
    // end.
    if (n == 0 || t.values.size() < n * per_key) return {};
    if (time <= t.times.front()) return value_at(t, 0);
    if (time >= t.times.back()) return value_at(t, n - 1);
    // The two returns above ensure a key on either side, so next lies between 1 and n - 1. With
    // keys at 0, 2 and 3, time 2.5 gives prev 1, next 2 and k 0.5.
    const size_t next = size_t(std::upper_bound(t.times.begin(), t.times.end(), time) - t.times.begin());
    const size_t prev = next - 1;
    const float t0 = t.times[prev], t1 = t.times[next], span = std::max(t1 - t0, 1e-9f);
    const float k = (time - t0) / span;
    QVector4D v;
    switch (t.interpolation) {
    case Interpolation::Step:
        return value_at(t, prev);
    case Interpolation::Linear:
        if (t.path == Path::Rotation) return slerp(t.values[prev], t.values[next], k);
        return t.values[prev] + (t.values[next] - t.values[prev]) * k;
    case Interpolation::CubicSpline: {
        // Hermite blend of the earlier key's out-tangent and the later key's in-tangent. Tangents
        // are per second, so span scales them to k's range of 0 to 1.
        const QVector4D p0 = t.values[prev * 3 + 1], m0 = t.values[prev * 3 + 2] * span;
        const QVector4D p1 = t.values[next * 3 + 1], m1 = t.values[next * 3] * span;
        const float k2 = k * k, k3 = k2 * k;
        v = p0 * (2 * k3 - 3 * k2 + 1) + m0 * (k3 - 2 * k2 + k) + p1 * (-2 * k3 + 3 * k2) + m1 * (k3 - k2);
        // The blend works on separate components and doesn't keep a quaternion at unit length.
        if (t.path == Path::Rotation) v.normalize();
        return v;
    }
    }
    return v;
}
