// From a host camera (eye, target, up) to a VRML orientation, in two turns: the first takes the
// view axis (0, 0, -1) onto the direction of sight, the second turns the camera about that
// direction until VRML's up (0, 1, 0) lies in the plane of sight and up.
#include "vrml/ViewpointCamera.h"

#include <algorithm>
#include <cmath>

namespace
{
// Squared lengths below this count as no vector: the cross products of (nearly) parallel units.
constexpr double kParallelSquared = 1e-8;

bool isFinite(const AcGeVector3d& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The unit vector of `v`; zero for a vector of no length or one that is not finite.
AcGeVector3d unitOf(const AcGeVector3d& v)
{
    return isFinite(v) ? v.normal() : AcGeVector3d();
}

// The unit vector from `from` toward `to`; zero when they coincide or a coordinate is not finite.
// Both points are scaled by their largest coordinate first, so that points far apart give their
// direction instead of a distance that overflows to infinity.
AcGeVector3d directionOf(const AcGePoint3d& from, const AcGePoint3d& to)
{
    const double largest = std::max({std::fabs(from.x), std::fabs(from.y), std::fabs(from.z),
                                     std::fabs(to.x), std::fabs(to.y), std::fabs(to.z)});
    if (!std::isfinite(largest) || largest == 0.0)
        return {};
    const AcGeVector3d scaled(to.x / largest - from.x / largest, to.y / largest - from.y / largest,
                              to.z / largest - from.z / largest);
    return unitOf(scaled);
}

AcGeVector3d upAxisOf(const AcGeVector3d& up)
{
    const AcGeVector3d unit = unitOf(up);
    return unit.isZeroLength() ? AcGeVector3d::kZAxis : unit;
}

// The unit part of `v` perpendicular to the unit `d`; zero when `v` lies along `d`.
AcGeVector3d perpendicularUnit(const AcGeVector3d& v, const AcGeVector3d& d)
{
    return (v - d * v.dotProduct(d)).normal();
}

// The upward direction of the camera: `up` made perpendicular to the sight `d`. Along the up axis
// that leaves nothing, and the drawing's Y axis takes its place, as on the host's plan views.
AcGeVector3d screenUp(const AcGeVector3d& up, const AcGeVector3d& d)
{
    AcGeVector3d u = perpendicularUnit(up, d);
    if (u.isZeroLength())
        u = perpendicularUnit(viewpointUpWhenAlongUp(up), d);
    if (u.isZeroLength())
        u = d.perpVector().normal();
    return u;
}

// Takes (0, 0, -1) onto `d`.
Quaternion firstTurn(const AcGeVector3d& d)
{
    const AcGeVector3d c(d.y, -d.x, 0.0); // (0, 0, -1) x d
    if (c.lengthSqrd() < kParallelSquared)
        return d.z > 0.0 ? Quaternion{0.0, 1.0, 0.0, 0.0} : Quaternion{};
    return Quaternion::fromAxisCos(c.normal(), -d.z);
}

// Takes `y1` (VRML's up after the first turn) onto `u`, about an axis perpendicular to both; for
// opposite vectors any axis perpendicular to `u` does.
Quaternion secondTurn(const AcGeVector3d& y1, const AcGeVector3d& u)
{
    AcGeVector3d a = y1.crossProduct(u);
    if (a.lengthSqrd() < kParallelSquared)
        a.set(0.0, -u.z, u.y); // X x u
    if (a.lengthSqrd() < kParallelSquared)
        a.set(u.z, 0.0, -u.x); // Y x u
    return Quaternion::fromAxisCos(a.normal(), y1.dotProduct(u));
}
} // namespace

AcGeVector3d viewpointUpWhenAlongUp(const AcGeVector3d& up)
{
    return {up.x, up.z, -up.y};
}

Quaternion viewpointOrientation(const AcGePoint3d& eye, const AcGePoint3d& target,
                                const AcGeVector3d& up)
{
    const AcGeVector3d upAxis = upAxisOf(up);
    AcGeVector3d d = directionOf(eye, target);
    if (d.isZeroLength())
        d = -upAxis;
    const AcGeVector3d u = screenUp(upAxis, d);

    const Quaternion q1 = firstTurn(d);
    const AcGeVector3d y1 = q1.rotate(AcGeVector3d::kYAxis);
    const Quaternion q2 = secondTurn(y1, u);
    const Quaternion r = Quaternion::multiply(q2, q1);

    // Through axis and angle and back: the product is rebuilt as a unit quaternion.
    AcGeVector3d axis;
    double angle = 0.0;
    r.toAxisAngleRaw(axis, angle);
    return Quaternion::fromAxisAngle(axis, angle);
}
