#include "facetor/FacetCurves.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "facetor/CFacetGrid.h"
#include "facetor/CFacetSink.h"
#include "facetor/FacetArc.h"
#include "facetor/FacetWide.h"
#include "host/db/AcDb2dPolyline.h"
#include "host/db/AcDb3dPolyline.h"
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

// Whether the receiver takes pieces of `kind`; when not, it is told that this entity had some.
bool offered(FlatKind kind, CFacetSink& sink)
{
    if (sink.wants(kind))
        return true;
    sink.withheld(kind);
    return false;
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
// What a polyline shows besides its band: the area of its wide segments, or else (without
// thickness) its wire.
void finishFlatPolyline(const std::vector<PlaneVertex>& vertices,
                        const std::vector<WideVertex>& wide, bool closed, double elevation,
                        double thickness, const AcGeVector3d& normal, CFacetSink& sink)
{
    if (vertices.empty())
        return;
    if (hasWidth(wide, closed) && offered(FlatKind::kFills, sink))
    {
        fillWidePolyline(wide, closed, elevation, normal, sink);
        return;
    }
    if (thickness == 0.0 && offered(FlatKind::kWires, sink))
        sink.addWire(polylineWire(vertices, closed, elevation, normal), closed);
}
} // namespace

void facetLine(const AcDbLine& line, CFacetSink& sink)
{
    const AcDbLineData& d = line.data();
    if (d.thickness != 0.0)
    {
        extrude({d.startPoint, d.endPoint}, d.thickness, d.normal, sink);
        return;
    }
    if (offered(FlatKind::kWires, sink))
    {
        const AcGePoint3d ends[] = {d.startPoint, d.endPoint};
        sink.addWire(ends, false);
    }
}

void facetArc(const AcDbArc& arc, CFacetSink& sink)
{
    const AcDbArcData& d = arc.data();
    const double sweep = arcSweep(d.startAngle, d.endAngle);
    if (d.thickness == 0.0)
    {
        if (sweep > 0.0 && d.radius > 0.0 && offered(FlatKind::kWires, sink))
            sink.addWire(arcWire(d.center, d.radius, d.normal, d.startAngle, sweep), false);
        return;
    }
    if (!(sweep > 0.0))
        return;
    extrude(arcWire(d.center, d.radius, d.normal, d.startAngle, sweep), d.thickness, d.normal,
            sink);
}

void facetCircle(const AcDbCircle& circle, CFacetSink& sink)
{
    const AcDbCircleData& d = circle.data();
    if (d.thickness == 0.0)
    {
        if (d.radius > 0.0 && offered(FlatKind::kWires, sink))
            sink.addWire(arcWire(d.center, d.radius, d.normal, 0.0, kTurn), true);
        return;
    }
    std::vector<AcGePoint3d> wire = arcWire(d.center, d.radius, d.normal, 0.0, kTurn);
    // The last chord ends exactly where the first begins, so the band closes without a seam gap.
    wire.back() = wire.front();
    extrude(wire, d.thickness, d.normal, sink);
}

void facetPolyline(const AcDbPolyline& polyline, CFacetSink& sink)
{
    const AcDbPolylineData& d = polyline.data();
    std::vector<PlaneVertex> vertices;
    for (const AcDbPolylineData::Vertex& v : d.vertices)
        vertices.push_back({v.point, v.bulge});
    if (d.thickness != 0.0)
        extrude(polylineWire(vertices, d.closed, d.elevation, d.normal), d.thickness, d.normal,
                sink);
    std::vector<WideVertex> wide;
    for (const AcDbPolylineData::Vertex& v : d.vertices)
        wide.push_back({v.point, v.bulge, d.constantWidth != 0.0 ? d.constantWidth : v.startWidth,
                        d.constantWidth != 0.0 ? d.constantWidth : v.endWidth});
    finishFlatPolyline(vertices, wide, d.closed, d.elevation, d.thickness, d.normal, sink);
}

void facet2dPolyline(const AcDb2dPolyline& polyline, CFacetSink& sink)
{
    const AcDb2dPolylineData& d = polyline.data();
    std::vector<PlaneVertex> vertices;
    std::vector<WideVertex> wide;
    for (const AcDb2dPolylineData::Vertex& v : d.vertices)
        if (d.polyType == AcDb::k2dSimplePoly || (v.flags & kSplineFrameControlPoint) == 0)
        {
            vertices.push_back({AcGePoint2d(v.position.x, v.position.y), v.bulge});
            wide.push_back(
                {AcGePoint2d(v.position.x, v.position.y), v.bulge, v.startWidth, v.endWidth});
        }
    if (d.thickness != 0.0)
        extrude(polylineWire(vertices, d.closed, d.elevation, d.normal), d.thickness, d.normal,
                sink);
    finishFlatPolyline(vertices, wide, d.closed, d.elevation, d.thickness, d.normal, sink);
}

void facet3dPolyline(const AcDb3dPolyline& polyline, CFacetSink& sink)
{
    if (!offered(FlatKind::kWires, sink))
        return;
    const AcDb3dPolylineData& d = polyline.data();
    std::vector<AcGePoint3d> points;
    for (const AcDb3dPolylineData::Vertex& v : d.vertices)
        if (d.polyType == AcDb::k3dSimplePoly || (v.flags & kSplineFrameControlPoint) == 0)
            points.push_back(v.position);
    sink.addWire(points, d.closed);
}
