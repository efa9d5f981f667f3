/*
 * Turns closed loops into triangles with the GLU tessellator. addLoop tidies and stores the loops;
 * triangulate hands them all over as contours of one polygon, so that they cut holes in each
 * other. The callbacks gather corners in a Collected, which triangulate then groups in threes and
 * turns counter-clockwise. The stored loops are not changed, so triangulate can be called again.
 */
#include "facetor/CAreaTessellator.h"

#include <GL/glu.h>

#include <cmath>
#include <deque>
#include <memory>

namespace
{
// What the callbacks collect during one tessellation.
struct Collected
{
    // A deque, because adding at its end leaves earlier elements where they are, and GLU holds
    // pointers to them.
    std::deque<std::array<GLdouble, 3>> made; // points made at intersections, kept alive
    std::vector<AcGePoint2d> corners;         // three per triangle
    bool failed = false;
};

// The vertex is a pointer given to gluTessVertex or made by onCombine; both lead to three doubles,
// of which z is dropped.
void GLAPIENTRY onVertex(void* vertex, void* data)
{
    const auto* point = static_cast<const GLdouble*>(vertex);
    static_cast<Collected*>(data)->corners.emplace_back(point[0], point[1]);
}

void GLAPIENTRY onCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data)
{
    auto& collected = *static_cast<Collected*>(data);
    collected.made.push_back({coords[0], coords[1], coords[2]});
    *out = collected.made.back().data();
}

// Only sets a flag, which triangulate checks once the polygon has ended.
void GLAPIENTRY onError(GLenum, void* data)
{
    static_cast<Collected*>(data)->failed = true;
}

// Registered so that GLU hands over separate triangles only, never fans or strips.
void GLAPIENTRY onEdgeFlag(GLboolean, void*) {}
void GLAPIENTRY onBegin(GLenum, void*) {}
void GLAPIENTRY onEnd(void*) {}

struct TessDeleter
{
    void operator()(GLUtesselator* tess) const { gluDeleteTess(tess); }
};

using Callback = void(GLAPIENTRY*)();

// Positive for a counter-clockwise turn: (0, 0), (1, 0), (0, 1) gives 1, and with the last two
// swapped -1.
double twiceSignedArea(const CAreaTessellator::Triangle& t)
{
    return (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
}
} // namespace

void CAreaTessellator::addLoop(std::vector<AcGePoint2d> loop)
{
    if (loop.size() > 1 && loop.back().isEqualTo(loop.front()))
        loop.pop_back();
    // One infinite or NaN coordinate drops the whole loop.
    for (const AcGePoint2d& p : loop)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
    if (loop.size() >= 3)
        m_loops.push_back(std::move(loop));
}

std::vector<CAreaTessellator::Triangle> CAreaTessellator::triangulate() const
{
    std::vector<Triangle> triangles;
    if (m_loops.empty())
        return triangles;
    // The deleter frees the tessellator on every way out.
    const std::unique_ptr<GLUtesselator, TessDeleter> tess(gluNewTess());
    if (tess == nullptr)
        return triangles;
    gluTessCallback(tess.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(onBegin));
    gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(onVertex));
    gluTessCallback(tess.get(), GLU_TESS_END_DATA, reinterpret_cast<Callback>(onEnd));
    gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(onCombine));
    gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(onError));
    gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(onEdgeFlag));
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    // All points have z = 0, so the normal is given outright and GLU need not work it out.
    gluTessNormal(tess.get(), 0.0, 0.0, 1.0);

    // GLU keeps pointers to the coordinates until the polygon ends.
    std::vector<std::vector<std::array<GLdouble, 3>>> coordinates;
    coordinates.reserve(m_loops.size());
    for (const std::vector<AcGePoint2d>& loop : m_loops)
    {
        std::vector<std::array<GLdouble, 3>>& points = coordinates.emplace_back();
        points.reserve(loop.size());
        for (const AcGePoint2d& p : loop)
            points.push_back({p.x, p.y, 0.0});
    }
    Collected collected;
    // This pointer reaches each callback as its data argument.
    gluTessBeginPolygon(tess.get(), &collected);
    for (std::vector<std::array<GLdouble, 3>>& points : coordinates)
    {
        gluTessBeginContour(tess.get());
        // The first pointer supplies the coordinates, the second comes back in onVertex.
        for (std::array<GLdouble, 3>& point : points)
            gluTessVertex(tess.get(), point.data(), point.data());
        gluTessEndContour(tess.get());
    }
    gluTessEndPolygon(tess.get());
    // Triangles gathered before an error are discarded, not returned as a partial area.
    if (collected.failed)
        return triangles;
    for (std::size_t i = 0; i + 2 < collected.corners.size(); i += 3)
    {
        Triangle t{collected.corners[i], collected.corners[i + 1], collected.corners[i + 2]};
        // Swapping two corners reverses the turn and keeps the area covered.
        if (twiceSignedArea(t) < 0.0)
            std::swap(t[1], t[2]);
        triangles.push_back(t);
    }
    return triangles;
}
