/*
 * Keeps four corners and four edge flags, each reached through an index from 0 to 3. The setters
 * test the index before they call assertWriteEnabled, because that call also marks the object as
 * changed and a refused index should leave no mark.
 */
#include "host/db/AcDbFace.h"

AcDbFace::AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2,
                   const AcGePoint3d& p3)
{
    m_data.vertices[0] = p0;
    m_data.vertices[1] = p1;
    m_data.vertices[2] = p2;
    m_data.vertices[3] = p3;
}

Acad::ErrorStatus AcDbFace::getVertexAt(Adesk::UInt16 index, AcGePoint3d& point) const
{
    if (index > 3)
        return Acad::eInvalidIndex;
    point = m_data.vertices[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::setVertexAt(Adesk::UInt16 index, const AcGePoint3d& point)
{
    if (index > 3)
        return Acad::eInvalidIndex;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_data.vertices[index] = point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::isEdgeVisibleAt(Adesk::UInt16 index, Adesk::Boolean& visible) const
{
    if (index > 3)
        return Acad::eInvalidIndex;
    // The stored flag has the opposite sense: false means visible, so a default record shows all
    // four edges.
    visible = !m_data.invisibleEdges[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::makeEdgeVisibleAt(Adesk::UInt16 index)
{
    return setEdgeInvisible(index, false);
}

Acad::ErrorStatus AcDbFace::makeEdgeInvisibleAt(Adesk::UInt16 index)
{
    return setEdgeInvisible(index, true);
}

Acad::ErrorStatus AcDbFace::setEdgeInvisible(Adesk::UInt16 index, bool invisible)
{
    if (index > 3)
        return Acad::eInvalidIndex;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_data.invisibleEdges[index] = invisible;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::getGeomExtents(AcDbExtents& extents) const
{
    // The box starts empty, so what `extents` held before is replaced, not widened. The repeated
    // corner of a triangle does not alter the result.
    AcDbExtents box;
    for (const AcGePoint3d& corner : m_data.vertices)
        box.addPoint(corner);
    extents = box;
    return Acad::eOk;
}
