/*
 * Covers the area of a polyline with widths and bulges by quadrilaterals. The vertices become
 * segments, each straight segment gets a quadrilateral, and neighbouring ones are joined by moving
 * their shared corners to where their edges cross; bent segments are cut into pieces along their
 * arc. All of this happens in the polyline's own plane. Only then are the corners put at the
 * elevation, turned into world space and sent to the sink as one shell, if there is anything to
 * send.
 */
#include "facetor/FacetWide.h"

#include <array>
#include <cmath>
#include <optional>

#include "facetor/CFacetShell.h"
#include "facetor/CFacetSink.h"
#include "facetor/FacetArc.h"
#include "host/ge/AcGeMatrix3d.h"

namespace
{
// Offset edges of consecutive straight segments closer than this angle (radians) are taken as
// parallel: their intersection would lie far away or nowhere.
constexpr double kParallelAngle = 0.0314;

using Quad = std::array<AcGePoint2d, 4>; // right start, right end, left end, left start

// The two ends differ and the widths are finite and not negative, which fillWidePolyline sees to.
// The functions below divide by the distance between the ends.
struct Segment
{
    AcGePoint2d from, to;
    double startWidth, endWidth, bulge;
    // An infinite or NaN bulge describes no usable arc, so such a segment is drawn straight.
    bool straight() const { return bulge == 0.0 || !std::isfinite(bulge); }
};

AcGePoint2d offset(const AcGePoint2d& p, double nx, double ny, double distance)
{
    return {p.x + nx * distance, p.y + ny * distance};
}

Quad straightQuad(const Segment& s)
{
    // (nx, ny) is the unit normal to the left of the direction of travel. From (0, 0) to (10, 0)
    // with widths of 2 it is (0, 1), and the corners are (0, -1), (10, -1), (10, 1) and (0, 1).
    const double length = s.from.distanceTo(s.to);
    const double nx = -(s.to.y - s.from.y) / length, ny = (s.to.x - s.from.x) / length;
    return {offset(s.from, nx, ny, -s.startWidth / 2), offset(s.to, nx, ny, -s.endWidth / 2),
            offset(s.to, nx, ny, s.endWidth / 2), offset(s.from, nx, ny, s.startWidth / 2)};
}

// Where the line through a, b meets the line through c, d; none when they are about parallel.
std::optional<AcGePoint2d> meet(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c,
                                const AcGePoint2d& d)
{
    const double ux = b.x - a.x, uy = b.y - a.y, vx = d.x - c.x, vy = d.y - c.y;
    const double cross = ux * vy - uy * vx;
    const double lengths = std::hypot(ux, uy) * std::hypot(vx, vy);
    // The cross product is the product of the lengths times the sine of the angle, so the test
    // depends on the angle alone. Edges running in opposite directions count as parallel too.
    if (!(lengths > 0.0) || std::fabs(cross) <= std::sin(kParallelAngle) * lengths)
        return std::nullopt;
    const double t = ((c.x - a.x) * vy - (c.y - a.y) * vx) / cross;
    return AcGePoint2d(a.x + ux * t, a.y + uy * t);
}

// Joins the end of `first` and the start of `second`, both straight, at the intersections of
// their edges.
void mitre(Quad& first, Quad& second)
{
    const std::optional<AcGePoint2d> right = meet(first[0], first[1], second[0], second[1]);
    const std::optional<AcGePoint2d> left = meet(first[3], first[2], second[3], second[2]);
    // Both corners move or neither does; nearly parallel neighbours keep their own square ends.
    if (!right || !left)
        return;
    first[1] = second[0] = *right;
    first[2] = second[3] = *left;
}

// The quadrilaterals between the chords of a bent segment's two edges.
void appendArcQuads(const Segment& s, std::vector<Quad>& quads)
{
    const double dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
    const double chord = std::hypot(dx, dy);
    // A bulge is the tangent of a quarter of the included angle. From (0, 0) to (2, 0) with a
    // bulge of 0.4142 the angle is a quarter turn, the apothem 1 and the centre (1, 1). A negative
    // bulge makes angle and apothem negative, which puts the centre on the other side.
    const double included = 4.0 * std::atan(s.bulge);
    const double apothem = (chord / 2.0) / std::tan(included / 2.0);
    const double cx = (s.from.x + s.to.x) / 2.0 - apothem * dy / chord;
    const double cy = (s.from.y + s.to.y) / 2.0 + apothem * dx / chord;
    const double radius = std::hypot(s.from.x - cx, s.from.y - cy);
    const std::vector<double> angles =
        arcAngles(std::atan2(s.from.y - cy, s.from.x - cx), included);
    const auto edgePoint = [&](std::size_t i, double side)
    {
        const double t = static_cast<double>(i) / static_cast<double>(angles.size() - 1);
        // The width grows evenly with the step along the arc, half of it on either side of the
        // radius.
        const double half = (s.startWidth + (s.endWidth - s.startWidth) * t) / 2.0;
        const double r = radius + side * half;
        return AcGePoint2d(cx + r * std::cos(angles[i]), cy + r * std::sin(angles[i]));
    };
    for (std::size_t i = 0; i + 1 < angles.size(); ++i)
        quads.push_back(
            {edgePoint(i, -1.0), edgePoint(i + 1, -1.0), edgePoint(i + 1, 1.0), edgePoint(i, 1.0)});
}

double signedArea(const Quad& q)
{
    // The shoelace sum: positive when the corners turn counter-clockwise.
    double twice = 0.0;
    for (std::size_t i = 0; i < q.size(); ++i)
    {
        const AcGePoint2d& a = q[i];
        const AcGePoint2d& b = q[(i + 1) % q.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}
} // namespace

bool hasWidth(const std::vector<WideVertex>& vertices, bool closed)
{
    // The last vertex of an open polyline starts no segment, so its widths don't count. For an
    // empty open one the subtraction wraps round, and the loop's second condition keeps the index
    // in range.
    const std::size_t segments = closed ? vertices.size() : vertices.size() - 1;
    for (std::size_t i = 0; i < segments && i < vertices.size(); ++i)
        if (vertices[i].startWidth != 0.0 || vertices[i].endWidth != 0.0)
            return true;
    return false;
}

void fillWidePolyline(const std::vector<WideVertex>& vertices, bool closed, double elevation,
                      const AcGeVector3d& normal, CFacetSink& sink)
{
    const std::size_t n = vertices.size();
    if (n < 2)
        return;
    std::vector<Segment> segments;
    const std::size_t count = closed ? n : n - 1;
    for (std::size_t i = 0; i < count; ++i)
    {
        const WideVertex& v = vertices[i];
        const AcGePoint2d& to = vertices[(i + 1) % n].point;
        // Segments without length have no direction to offset from. Those without width stay in
        // for now, as their neighbours are joined to them.
        if (v.point.isEqualTo(to) || !std::isfinite(v.startWidth) || !std::isfinite(v.endWidth))
            continue;
        segments.push_back({v.point, to, std::fabs(v.startWidth), std::fabs(v.endWidth), v.bulge});
    }
    // Straight segments first as quadrilaterals of their own, then mitred where two meet.
    std::vector<Quad> straight(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (segments[i].straight())
            straight[i] = straightQuad(segments[i]);
    // A closed polyline also joins its last segment to its first. The check for an empty list
    // keeps the unsigned subtraction from wrapping round.
    const std::size_t joins =
        closed ? segments.size() : segments.size() - (segments.empty() ? 0 : 1);
    for (std::size_t i = 0; i < joins && segments.size() > 1; ++i)
    {
        const std::size_t next = (i + 1) % segments.size();
        // Where a segment was left out above, its neighbours in the list may not touch and are not
        // joined.
        if (segments[i].straight() && segments[next].straight() &&
            segments[i].to.isEqualTo(segments[next].from))
            mitre(straight[i], straight[next]);
    }
    std::vector<Quad> quads;
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        if (segments[i].startWidth == 0.0 && segments[i].endWidth == 0.0)
            continue;
        if (segments[i].straight())
            quads.push_back(straight[i]);
        else
            appendArcQuads(segments[i], quads);
    }
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal);
    CFacetShell shell;
    // Quadrilaterals of a counter-clockwise arc start with the inner edge and so come out
    // clockwise. Swapping corners 1 and 3 turns the order 0 1 2 3 into 0 3 2 1, the same outline
    // the other way round.
    for (Quad& quad : quads)
    {
        // Every face turns counter-clockwise about the polyline's normal.
        if (signedArea(quad) < 0.0)
            std::swap(quad[1], quad[3]);
        std::array<AcGePoint3d, 4> corners;
        for (std::size_t k = 0; k < quad.size(); ++k)
            corners[k] = toWorld * AcGePoint3d(quad[k].x, quad[k].y, elevation);
        shell.addPolygon(corners);
    }
    if (!shell.empty())
        sink.addShell(shell, {});
}
