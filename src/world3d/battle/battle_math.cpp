/*
 * Rotation, view and inverse transforms on bases stored as three column vectors, plus small scalar
 * and vector helpers.
 */
#include "battle_math.h"

#include <algorithm>
#include <cmath>

namespace Battle {

Basis Basis::transposed() const {
    return {{x.x(), y.x(), z.x()}, {x.y(), y.y(), z.y()}, {x.z(), y.z(), z.z()}};
}

// Builds the columns of an axis-angle rotation, with the angle in radians. The axis may have any
// length except zero.
Basis Basis::rotation(const QVector3D& axis, double angle) {
    const QVector3D a = axis.normalized();
    const float c = float(std::cos(angle)), s = float(std::sin(angle)), t = 1.0f - c;
    const float ax = a.x(), ay = a.y(), az = a.z();
    return {{t * ax * ax + c, t * ax * ay + s * az, t * ax * az - s * ay},
            {t * ax * ay - s * az, t * ay * ay + c, t * ay * az + s * ax},
            {t * ax * az + s * ay, t * ay * az - s * ax, t * az * az + c}};
}

// The result looks along its own -z axis. up must not be parallel to forward, or the x axis
// collapses to zero.
Basis Basis::looking(const QVector3D& forward, const QVector3D& up) {
    const QVector3D z = -forward.normalized();
    const QVector3D x = QVector3D::crossProduct(up, z).normalized();
    return {x, QVector3D::crossProduct(z, x), z};
}

Xform Xform::inverse() const {
    // Columns of the inverse's rows: the adjugate over the determinant.
    const QVector3D r0 = QVector3D::crossProduct(basis.y, basis.z);
    const QVector3D r1 = QVector3D::crossProduct(basis.z, basis.x);
    const QVector3D r2 = QVector3D::crossProduct(basis.x, basis.y);
    const float det = QVector3D::dotProduct(basis.x, r0);
    // A flattened basis gives the default transform instead of a division by zero. The determinant
    // grows with the cube of a uniform scale, so scales below about 0.0001 end here.
    if (std::abs(det) < 1e-12f) return {};
    const Basis inv = Basis{r0 / det, r1 / det, r2 / det}.transposed();
    return {inv, -(inv * origin)};
}

// e0 and e1 must differ. For 0, 10 and x = 2.5, t is 0.25 and the result 0.0625 * 2.5 = 0.156.
double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

QVector3D unit_or(const QVector3D& v, const QVector3D& fallback) {
    const float len = v.length();
    return len > 1e-6f ? v / len : fallback;
}

} // namespace Battle
