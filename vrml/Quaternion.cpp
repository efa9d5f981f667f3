/*
 * Builds rotations from an axis and an angle or cosine, composes them, and takes them apart again.
 * Each arc cosine goes through clampedAcos, so a slightly oversized w cannot yield NaN. The two
 * decompositions differ in their divisor: toAxisAngle uses the length of the vector part,
 * toAxisAngleRaw the sine derived from w.
 */
#include "vrml/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "host/ge/AcGeTol.h"

namespace
{
// Rounding can take a unit quaternion's w a hair beyond 1, where acos has no value.
double clampedAcos(double cosine)
{
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

// A sine this close to 0 leaves no axis to divide out: the turn is (nearly) none or a full one.
constexpr double kNoAxisSine = 1e-8;
} // namespace

Quaternion Quaternion::multiply(const Quaternion& a, const Quaternion& b)
{
    const AcGeVector3d av = a.vector();
    const AcGeVector3d bv = b.vector();
    // Only the cross product depends on the operand order; swapping it would reverse which turn
    // comes first.
    const AcGeVector3d v = av.crossProduct(bv) + av * b.w + bv * a.w;
    return {v.x, v.y, v.z, a.w * b.w - av.dotProduct(bv)};
}

Quaternion Quaternion::fromAxisCos(const AcGeVector3d& axis, double cosine)
{
    const double half = clampedAcos(cosine) / 2.0;
    const double s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::fromAxisAngle(const AcGeVector3d& axis, double angleRadians)
{
    if (axis.isZeroLength())
        return {};
    const AcGeVector3d n = axis / axis.length();
    const double s = std::sin(angleRadians / 2.0);
    return {n.x * s, n.y * s, n.z * s, std::cos(angleRadians / 2.0)};
}

void Quaternion::toAxisAngle(AcGeVector3d& axis, double& angleRadians) const
{
    const double length = vector().length();
    if (length <= AcGeContext::gTol.equalPoint())
    {
        axis = AcGeVector3d::kZAxis;
        angleRadians = 0.0;
        return;
    }
    axis = vector() / length;
    angleRadians = 2.0 * clampedAcos(w);
}

void Quaternion::toAxisAngleRaw(AcGeVector3d& axis, double& angleRadians) const
{
    const double t = clampedAcos(w);
    const double s = std::sin(t);
    angleRadians = 2.0 * t;
    // A full turn (w = -1) also lands here: t is pi, its sine about 1e-16, so the axis is X and
    // the angle 2 pi.
    axis = std::fabs(s) <= kNoAxisSine ? AcGeVector3d::kXAxis : vector() / s;
}

AcGeVector3d Quaternion::rotate(const AcGeVector3d& v) const
{
    // The conjugate stands in for the inverse, hence the unit length; a quaternion of length 2
    // would stretch v fourfold.
    const Quaternion turned = multiply(multiply(*this, {v.x, v.y, v.z, 0.0}), conjugate());
    return turned.vector();
}
