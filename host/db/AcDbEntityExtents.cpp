// Extents of the entity kinds whose geometry is a plain record. Thickness extrudes along the
// normal, so its box is the flat box swept by normal · thickness.
#include "host/db/AcDb2dPolyline.h"
#include "host/db/AcDb3dPolyline.h"
#include "host/db/AcDbArc.h"
#include "host/db/AcDbArcExtents.h"
#include "host/db/AcDbCircle.h"
#include "host/db/AcDbLine.h"
#include "host/db/AcDbPoint.h"
#include "host/db/AcDbPolyFaceMesh.h"
#include "host/db/AcDbPolygonMesh.h"
#include "host/db/AcDbPolyline.h"
#include "host/db/AcDbSolid.h"
#include "host/db/AcDbSubDMesh.h"
#include "host/db/AcDbTrace.h"

namespace
{
Acad::ErrorStatus finish(AcDbExtents box, double thickness, const AcGeVector3d& normal,
                         AcDbExtents& extents)
{
    if (!box.isValid())
        return Acad::eInvalidExtents;
    if (thickness != 0.0)
        box.addExtruded(normal.normal() * thickness);
    extents = box;
    return Acad::eOk;
}

template <typename Points> AcDbExtents boxOf(const Points& points)
{
    AcDbExtents box;
    for (const AcGePoint3d& p : points)
        box.addPoint(p);
    return box;
}

// Segments of a polyline: each vertex to the next, and the last back to the first when closed.
template <typename Vertices, typename Segment>
void forEachSegment(const Vertices& vertices, bool closed, Segment segment)
{
    const std::size_t n = vertices.size();
    const std::size_t count = closed ? n : (n > 0 ? n - 1 : 0);
    for (std::size_t i = 0; i < count; ++i)
        segment(vertices[i], vertices[(i + 1) % n]);
}

// The box of a polyline of bulged segments in the plane of `d.normal` at `d.elevation`, swept by
// its thickness: a lone vertex is a point, each segment a line or an arc by the bulge of the
// vertex it starts at. `planar` gives a vertex's position in that plane (its x and y).
template <typename Data, typename Planar>
Acad::ErrorStatus bulgePolylineExtents(const Data& d, Planar planar, AcDbExtents& extents)
{
    AcDbExtents box;
    if (d.vertices.size() == 1)
    {
        const auto& p = planar(d.vertices[0]);
        box.addPoint(AcGeMatrix3d::planeToWorld(d.normal) * AcGePoint3d(p.x, p.y, d.elevation));
    }
    forEachSegment(d.vertices, d.closed,
                   [&](const auto& a, const auto& b)
                   {
                       const auto& from = planar(a);
                       const auto& to = planar(b);
                       acdbAddBulgeExtents(box, from.x, from.y, to.x, to.y, a.bulge, d.elevation,
                                           d.normal);
                   });
    return finish(box, d.thickness, d.normal, extents);
}
} // namespace

Acad::ErrorStatus AcDbLine::getGeomExtents(AcDbExtents& extents) const
{
    const AcGePoint3d ends[] = {m_data.startPoint, m_data.endPoint};
    return finish(boxOf(ends), m_data.thickness, m_data.normal, extents);
}

Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& extents) const
{
    AcDbExtents box;
    acdbAddCircleExtents(box, m_data.center, m_data.radius, m_data.normal);
    return finish(box, m_data.thickness, m_data.normal, extents);
}

Acad::ErrorStatus AcDbArc::getGeomExtents(AcDbExtents& extents) const
{
    AcDbExtents box;
    acdbAddArcExtents(box, m_data.center, m_data.radius, m_data.normal, m_data.startAngle,
                      m_data.endAngle);
    return finish(box, m_data.thickness, m_data.normal, extents);
}

Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& extents) const
{
    const AcGePoint3d points[] = {m_data.position};
    return finish(boxOf(points), m_data.thickness, m_data.normal, extents);
}

Acad::ErrorStatus AcDbSolid::getGeomExtents(AcDbExtents& extents) const
{
    return finish(boxOf(m_data.points), m_data.thickness, m_data.normal, extents);
}

Acad::ErrorStatus AcDbTrace::getGeomExtents(AcDbExtents& extents) const
{
    return finish(boxOf(m_data.points), m_data.thickness, m_data.normal, extents);
}

Acad::ErrorStatus AcDbPolyline::getGeomExtents(AcDbExtents& extents) const
{
    return bulgePolylineExtents(
        m_data, [](const AcDbPolylineData::Vertex& v) -> const AcGePoint2d& { return v.point; },
        extents);
}

Acad::ErrorStatus AcDb2dPolyline::getGeomExtents(AcDbExtents& extents) const
{
    // The vertices' own z is not read: the polyline's plane is its elevation.
    return bulgePolylineExtents(
        m_data,
        [](const AcDb2dPolylineData::Vertex& v) -> const AcGePoint3d& { return v.position; },
        extents);
}

Acad::ErrorStatus AcDb3dPolyline::getGeomExtents(AcDbExtents& extents) const
{
    AcDbExtents box;
    for (const AcDb3dPolylineData::Vertex& v : m_data.vertices)
        box.addPoint(v.position);
    return finish(box, 0.0, AcGeVector3d::kZAxis, extents);
}

Acad::ErrorStatus AcDbPolygonMesh::getGeomExtents(AcDbExtents& extents) const
{
    return finish(boxOf(m_data.vertices), 0.0, AcGeVector3d::kZAxis, extents);
}

Acad::ErrorStatus AcDbPolyFaceMesh::getGeomExtents(AcDbExtents& extents) const
{
    return finish(boxOf(m_data.vertices), 0.0, AcGeVector3d::kZAxis, extents);
}

Acad::ErrorStatus AcDbSubDMesh::getGeomExtents(AcDbExtents& extents) const
{
    return finish(boxOf(m_data.vertices), 0.0, AcGeVector3d::kZAxis, extents);
}
