#pragma once
// Small rigid-transform math of the battle: a 3×3 basis by columns and a transform of basis and
// origin, in the scene's convention (y up, a model's forward axis its −z). Plain values.
#include <QVector3D>

namespace Battle {

inline constexpr QVector3D UP{0, 1, 0};

struct Basis {
    QVector3D x{1, 0, 0};
    QVector3D y{0, 1, 0};
    QVector3D z{0, 0, 1};

    QVector3D operator*(const QVector3D& v) const { return x * v.x() + y * v.y() + z * v.z(); }
    Basis operator*(const Basis& o) const { return {*this * o.x, *this * o.y, *this * o.z}; }
    Basis transposed() const;
    // Columns scaled by s (local scale).
    Basis scaled(const QVector3D& s) const { return {x * s.x(), y * s.y(), z * s.z()}; }
    // v in this basis' own frame (for an orthonormal basis).
    QVector3D local(const QVector3D& v) const {
        return {QVector3D::dotProduct(x, v), QVector3D::dotProduct(y, v), QVector3D::dotProduct(z, v)};
    }

    // Rotation about a unit axis by radians.
    static Basis rotation(const QVector3D& axis, double angle);
    // Model front (−z) along unit `forward`, with `up` not parallel to it.
    static Basis looking(const QVector3D& forward, const QVector3D& up);
};

struct Xform {
    Basis basis;
    QVector3D origin;

    QVector3D operator*(const QVector3D& p) const { return basis * p + origin; }
    Xform operator*(const Xform& o) const { return {basis * o.basis, basis * o.origin + origin}; }
    // The inverse of any invertible basis (the dome's is scaled).
    Xform inverse() const;
};

inline double lerp(double a, double b, double k) {
    return a + (b - a) * k;
}
inline QVector3D lerp(const QVector3D& a, const QVector3D& b, double k) {
    return a + (b - a) * float(k);
}
double smoothstep(double e0, double e1, double x);
// The unit vector of v, or `fallback` when v is too short to have a direction.
QVector3D unit_or(const QVector3D& v, const QVector3D& fallback);

} // namespace Battle
