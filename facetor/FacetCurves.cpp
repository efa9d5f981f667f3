#include "facetor/FacetCurves.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "facetor/CFacetGrid.h"
#include "facetor/CFacetSink.h"
#include "facetor/FacetArc.h"
#include "host/db/AcDb2dPolyline.h"
#include "host/db/AcDbArc.h"
#include "host/db/AcDbCircle.h"
#include "host/db/AcDbLine.h"
#include "host/db/AcDbPolyline.h"
#include "host/ge/AcGeMatrix3d.h"

namespace
{
constexpr double kTurn = 2.0 * std::numbers::pi;
// A vertex of a 2D polyline that only frames a spline or fit curve.
constexpr Adesk::UInt16 kSplineFrameControlPoint = 16;

// The band swept by `wire` along normal · thickness. Nothing for a zero thickness or fewer than two
// points; a zero normal extrudes along the world Z axis, the drawing format's default.
// Points repeating their predecessor (a polyline closed onto its first vertex and closed again)
// would give faces without area, and are dropped.
void extrude(const std::vector<AcGePoint3d>& points, double thickness, const AcGeVector3d& normal,
             CFacetSink& sink)
{
    std::vector<AcGePoint3d> wire;
    for (const AcGePoint3d& point : points)
        if (wire.empty() || !wire.back().isEqualTo(point))
            wire.push_back(point);
    if (thickness == 0.0 || wire.size() < 2)
        return;
    const AcGeVector3d direction = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
    const AcGeVector3d offset = direction * thickness;
    CFacetGrid grid(2, static_cast<Adesk::UInt32>(wire.size()));
    for (Adesk::UInt32 c = 0; c < grid.columns(); ++c)
    {
        grid.at(0, c) = wire[c];
        grid.at(1, c) = wire[c] + offset;
    }
    sink.addGrid(grid);
}

// Points of a circle or arc in the plane of `normal` through `center`; angles from the plane's X
// axis (arbitrary-axis rule).
std::vector<AcGePoint3d> arcWire(const AcGePoint3d& center, double radius,
                                 const AcGeVector3d& normal, double startAngle, double sweep)
{
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(normal);
    const AcGeVector3d u = plane * AcGeVector3d::kXAxis;
    const AcGeVector3d v = plane * AcGeVector3d::kYAxis;
    std::vector<AcGePoint3d> wire;
    for (double angle : arcAngles(startAngle, sweep))
        wire.push_back(center + (u * std::cos(angle) + v * std::sin(angle)) * radius);
    return wire;
}

// The counter-clockwise sweep from start to end in [0, 2pi); a difference of a full turn or more
// is the whole circle.
double arcSweep(double startAngle, double endAngle)
{
    if (endAngle - startAngle >= kTurn)
        return kTurn;
    const double sweep = std::fmod(endAngle - startAngle, kTurn);
    return sweep < 0.0 ? sweep + kTurn : sweep;
}

struct PlaneVertex
{
    AcGePoint2d point;
    double bulge;
};

// The wire of a polyline's vertices in world coordinates: each segment bent by the bulge of the
// vertex it starts at, the closing segment included when closed.
std::vector<AcGePoint3d> polylineWire(const std::vector<PlaneVertex>& vertices, bool closed,
                                      double elevation, const AcGeVector3d& normal)
{
    std::vector<AcGePoint2d> plane;
    if (vertices.empty())
        return {};
    plane.push_back(vertices.front().point);
    const std::size_t n = vertices.size();
    const std::size_t segments = closed && n > 1 ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i)
        appendBulgeSegment(vertices[i].point, vertices[(i + 1) % n].point, vertices[i].bulge,
                           plane);
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal);
    std::vector<AcGePoint3d> wire;
    wire.reserve(plane.size());
    for (const AcGePoint2d& p : plane)
        wire.push_back(toWorld * AcGePoint3d(p.x, p.y, elevation));
    return wire;
}
} // namespace

void facetLine(const AcDbLine& line, CFacetSink& sink)
{
    const AcDbLineData& d = line.data();
    extrude({d.startPoint, d.endPoint}, d.thickness, d.normal, sink);
}

void facetArc(const AcDbArc& arc, CFacetSink& sink)
{
    const AcDbArcData& d = arc.data();
    if (d.thickness == 0.0)
        return;
    const double sweep = arcSweep(d.startAngle, d.endAngle);
    if (!(sweep > 0.0))
        return;
    extrude(arcWire(d.center, d.radius, d.normal, d.startAngle, sweep), d.thickness, d.normal,
            sink);
}

void facetCircle(const AcDbCircle& circle, CFacetSink& sink)
{
    const AcDbCircleData& d = circle.data();
    if (d.thickness == 0.0)
        return;
    std::vector<AcGePoint3d> wire = arcWire(d.center, d.radius, d.normal, 0.0, kTurn);
    // The last chord ends exactly where the first begins, so the band closes without a seam gap.
    wire.back() = wire.front();
    extrude(wire, d.thickness, d.normal, sink);
}

void facetPolyline(const AcDbPolyline& polyline, CFacetSink& sink)
{
    const AcDbPolylineData& d = polyline.data();
    if (d.thickness == 0.0)
        return;
    std::vector<PlaneVertex> vertices;
    for (const AcDbPolylineData::Vertex& v : d.vertices)
        vertices.push_back({v.point, v.bulge});
    extrude(polylineWire(vertices, d.closed, d.elevation, d.normal), d.thickness, d.normal, sink);
}

void facet2dPolyline(const AcDb2dPolyline& polyline, CFacetSink& sink)
{
    const AcDb2dPolylineData& d = polyline.data();
    if (d.thickness == 0.0)
        return;
    std::vector<PlaneVertex> vertices;
    for (const AcDb2dPolylineData::Vertex& v : d.vertices)
        if (d.polyType == AcDb::k2dSimplePoly || (v.flags & kSplineFrameControlPoint) == 0)
            vertices.push_back({AcGePoint2d(v.position.x, v.position.y), v.bulge});
    extrude(polylineWire(vertices, d.closed, d.elevation, d.normal), d.thickness, d.normal, sink);
}
