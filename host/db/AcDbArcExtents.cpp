/*
 * Grows a box by arcs, circles and bulged polyline segments. Circles and bulges are both reduced
 * to a centre, a radius and two angles and handed to acdbAddArcExtents. That function adds the
 * arc's end points and those extreme points of the full circle that lie on the arc.
 */
#include "host/db/AcDbArcExtents.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "host/ge/AcGeMatrix3d.h"

namespace
{
constexpr double kTurn = 2.0 * std::numbers::pi;

// `angle` brought into [start, start + 2pi).
double fromStart(double angle, double start)
{
    // The result is the turn from `start`, not an angle: for angle 0 and start 3pi/2, fmod leaves
    // -3pi/2 and adding a turn gives pi/2.
    double offset = std::fmod(angle - start, kTurn);
    if (offset < 0.0)
        offset += kTurn;
    return offset;
}
} // namespace

void acdbAddArcExtents(AcDbExtents& extents, const AcGePoint3d& center, double radius,
                       const AcGeVector3d& normal, double startAngle, double endAngle)
{
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle) || !std::isfinite(radius))
        return;
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(normal);
    const AcGeVector3d u = plane * AcGeVector3d::kXAxis;
    const AcGeVector3d v = plane * AcGeVector3d::kYAxis;
    const auto at = [&](double angle)
    { return center + (u * std::cos(angle) + v * std::sin(angle)) * radius; };
    // Must be tested before reducing the angles, because 0 to 2pi would otherwise give a sweep of
    // zero.
    const bool full = endAngle - startAngle >= kTurn;
    const double sweep = full ? kTurn : fromStart(endAngle, startAngle);
    extents.addPoint(at(startAngle));
    extents.addPoint(at(startAngle + sweep));
    // Along each world axis the circle is extreme where its tangent is perpendicular to that axis.
    for (unsigned axis = 0; axis < 3; ++axis)
    {
        // On this axis the offset is radius * (u cos + v sin), greatest at atan2(v, u) and least
        // half a turn further.
        const double peak = std::atan2(v[axis], u[axis]);
        for (double candidate : {peak, peak + std::numbers::pi})
            if (full || fromStart(candidate, startAngle) <= sweep)
                extents.addPoint(at(candidate));
    }
}

void acdbAddCircleExtents(AcDbExtents& extents, const AcGePoint3d& center, double radius,
                          const AcGeVector3d& normal)
{
    acdbAddArcExtents(extents, center, radius, normal, 0.0, kTurn);
}

void acdbAddBulgeExtents(AcDbExtents& extents, double fromX, double fromY, double toX, double toY,
                         double bulge, double elevation, const AcGeVector3d& normal)
{
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(normal);
    extents.addPoint(plane * AcGePoint3d(fromX, fromY, elevation));
    extents.addPoint(plane * AcGePoint3d(toX, toY, elevation));
    const double chord = std::hypot(toX - fromX, toY - fromY);
    // A straight segment is covered by its end points, and a zero chord would be divided by below.
    if (bulge == 0.0 || !std::isfinite(bulge) || chord == 0.0)
        return;
    // The included angle is 4·atan(bulge); the centre lies on the chord's perpendicular bisector.
    const double included = 4.0 * std::atan(bulge);
    // Example: chord 2 from (0,0) to (2,0) with bulge tan(pi/8) includes pi/2, so the radius is
    // about 1.414, the apothem 1 and the centre (1,1).
    const double radius = chord / (2.0 * std::sin(std::fabs(included) / 2.0));
    const double midX = (fromX + toX) / 2.0, midY = (fromY + toY) / 2.0;
    const double apothem = (chord / 2.0) / std::tan(included / 2.0);
    const double centerX = midX - apothem * (toY - fromY) / chord;
    const double centerY = midY + apothem * (toX - fromX) / chord;
    double start = std::atan2(fromY - centerY, fromX - centerX);
    double end = std::atan2(toY - centerY, toX - centerX);
    // A negative bulge runs clockwise, so the ends swap to suit the counter-clockwise arc
    // function.
    if (bulge < 0.0)
        std::swap(start, end);
    acdbAddArcExtents(extents, plane * AcGePoint3d(centerX, centerY, elevation), radius, normal,
                      start, end);
}
