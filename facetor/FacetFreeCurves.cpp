/*
 * Turns ellipses and splines into wires and solid hatches into triangles. Each entry point asks
 * the sink whether it wants the kind of piece before any points are computed, so unwanted entities
 * cost little. Ellipses and splines go straight from the sampling functions to the sink. A hatch
 * takes a longer path: its loops become closed outlines in the hatch's plane, one area tessellator
 * cuts them all into triangles, and these are moved to world coordinates and sent as a single
 * shell.
 */
#include "facetor/FacetFreeCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "facetor/CAreaTessellator.h"
#include "facetor/CFacetShell.h"
#include "facetor/CFacetSink.h"
#include "facetor/FacetArc.h"
#include "facetor/FacetSplines.h"
#include "host/db/AcDbEllipse.h"
#include "host/db/AcDbHatch.h"
#include "host/db/AcDbSpline.h"
#include "host/ge/AcGeMatrix3d.h"

namespace
{
constexpr double kTurn = 2.0 * std::numbers::pi;

// A refusal is also recorded with the sink, so ask only after the checks that could rule the piece
// out anyway.
bool offered(FlatKind kind, CFacetSink& sink)
{
    if (sink.wants(kind))
        return true;
    sink.withheld(kind);
    return false;
}

// Adjoining edges share an end point, which would otherwise enter the loop twice. Only the
// previous point is compared, so the loop's last point may still repeat its first.
void appendPlanePoint(std::vector<AcGePoint2d>& loop, const AcGePoint2d& p)
{
    if (loop.empty() || !loop.back().isEqualTo(p))
        loop.push_back(p);
}

std::vector<AcGePoint2d> flatten(const std::vector<AcGePoint3d>& points)
{
    std::vector<AcGePoint2d> flat;
    flat.reserve(points.size());
    for (const AcGePoint3d& p : points)
        flat.emplace_back(p.x, p.y);
    return flat;
}

// The points of an arc or ellipse edge in the order the loop runs (an ellipse edge's angles are
// parameters of the ellipse). A clockwise edge stores the angles of its mirror image: it runs
// from 2pi - start back to 2pi - end.
std::vector<AcGePoint2d> roundEdgePoints(const AcDbHatchData::Edge& edge)
{
    const AcGePoint3d center(edge.start.x, edge.start.y, 0.0);
    AcGeVector3d major(edge.radius, 0.0, 0.0), minor(0.0, edge.radius, 0.0);
    if (edge.type == AcDbHatchData::Edge::kEllipticArc)
    {
        // For an elliptic edge the radius field serves as the ratio of minor to major axis: the
        // minor axis is the major one turned a quarter counter-clockwise and scaled by it.
        major = AcGeVector3d(edge.majorAxis.x, edge.majorAxis.y, 0.0);
        minor = AcGeVector3d(-edge.majorAxis.y, edge.majorAxis.x, 0.0) * edge.radius;
    }
    double start = edge.startAngle, end = edge.endAngle;
    if (!edge.counterClockwise)
    {
        // Example: a clockwise edge stored as 0 to pi/2 is sampled counter-clockwise from 3pi/2 to
        // 2pi; the reversal below then makes it run from angle 0 down to -pi/2.
        start = kTurn - edge.endAngle;
        end = kTurn - edge.startAngle;
    }
    std::vector<AcGePoint2d> points = flatten(ellipsePoints(center, major, minor, start, end));
    if (!edge.counterClockwise)
        std::reverse(points.begin(), points.end());
    return points;
}

std::vector<AcGePoint2d> splineEdgePoints(const AcDbHatchData::Edge& edge)
{
    const auto lift = [](const std::vector<AcGePoint2d>& points)
    {
        std::vector<AcGePoint3d> lifted;
        for (const AcGePoint2d& p : points)
            lifted.emplace_back(p.x, p.y, 0.0);
        return lifted;
    };
    // Without control points the edge is drawn through its fit points, as an open curve even if it
    // is the loop's only edge, because closing is the loop's business.
    if (edge.controlPoints.empty())
    {
        std::vector<AcGePoint3d> fit;
        for (const AcGePoint2d& p : edge.fitPoints)
            fit.emplace_back(p.x, p.y, 0.0);
        return flatten(fitPointCurve(fit, false));
    }
    return flatten(splinePoints(edge.degree, edge.knots, lift(edge.controlPoints), edge.weights));
}

std::vector<AcGePoint2d> loopPoints(const AcDbHatchData::Loop& loop)
{
    std::vector<AcGePoint2d> points;
    if (loop.isPolyline)
    {
        const std::size_t n = loop.vertices.size();
        if (n == 0)
            return points;
        points.push_back(loop.vertices.front().point);
        // The index wraps, so the last vertex's bulge shapes the closing segment and the outline
        // ends on its first point again.
        for (std::size_t i = 0; i < n; ++i)
            appendBulgeSegment(loop.vertices[i].point, loop.vertices[(i + 1) % n].point,
                               loop.vertices[i].bulge, points);
        return points;
    }
    for (const AcDbHatchData::Edge& edge : loop.edges)
    {
        switch (edge.type)
        {
        case AcDbHatchData::Edge::kLine:
            // Both ends are added, so where an edge does not start at the end of the one before, a
            // straight segment bridges the gap.
            appendPlanePoint(points, edge.start);
            appendPlanePoint(points, edge.end);
            break;
        case AcDbHatchData::Edge::kCircularArc:
        case AcDbHatchData::Edge::kEllipticArc:
            for (const AcGePoint2d& p : roundEdgePoints(edge))
                appendPlanePoint(points, p);
            break;
        case AcDbHatchData::Edge::kSpline:
            for (const AcGePoint2d& p : splineEdgePoints(edge))
                appendPlanePoint(points, p);
            break;
        }
    }
    return points;
}
} // namespace

void facetEllipse(const AcDbEllipse& ellipse, CFacetSink& sink)
{
    if (!offered(FlatKind::kWires, sink))
        return;
    const AcDbEllipseData& d = ellipse.data();
    const AcGeVector3d normal = d.normal.isZeroLength() ? AcGeVector3d::kZAxis : d.normal.normal();
    // The unit normal crossed with the major axis gives a perpendicular of the same length, which
    // the ratio then shortens to the minor axis.
    const AcGeVector3d minor = normal.crossProduct(d.majorAxis) * d.radiusRatio;
    // Equal parameters mean the full ellipse, as they do in ellipsePoints. The small allowance
    // lets a sweep that rounding left just short of a turn still count as closed.
    const bool whole = d.endParam - d.startParam >= kTurn ||
                       std::fabs(std::fabs(d.endParam - d.startParam) - kTurn) < 1e-9 ||
                       d.endParam == d.startParam;
    sink.addWire(ellipsePoints(d.center, d.majorAxis, minor, d.startParam, d.endParam), whole);
}

void facetSpline(const AcDbSpline& spline, CFacetSink& sink)
{
    if (!offered(FlatKind::kWires, sink))
        return;
    const AcDbSplineData& d = spline.data();
    if (d.controlPoints.empty())
    {
        sink.addWire(fitPointCurve(d.fitPoints, d.closed), d.closed);
        return;
    }
    sink.addWire(splinePoints(d.degree, d.knots, d.controlPoints, d.weights), d.closed);
}

void facetHatch(const AcDbHatch& hatch, CFacetSink& sink)
{
    const AcDbHatchData& d = hatch.data();
    // The fill test comes first, so a patterned hatch is not reported to the sink as a withheld
    // fill.
    if (!d.solidFill || !offered(FlatKind::kFills, sink))
        return;
    CAreaTessellator area;
    // All loops must be in the tessellator before it runs, since whether a region is filled or a
    // hole depends on the loops together.
    for (const AcDbHatchData::Loop& loop : d.loops)
        area.addLoop(loopPoints(loop));
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(d.normal);
    CFacetShell shell;
    for (const CAreaTessellator::Triangle& t : area.triangulate())
    {
        const AcGePoint3d corners[] = {toWorld * AcGePoint3d(t[0].x, t[0].y, d.elevation),
                                       toWorld * AcGePoint3d(t[1].x, t[1].y, d.elevation),
                                       toWorld * AcGePoint3d(t[2].x, t[2].y, d.elevation)};
        shell.addPolygon(corners);
    }
    if (!shell.empty())
        sink.addShell(shell, {});
}
