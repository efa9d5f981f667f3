#pragma once
#include "host/db/AcDbEntity.h"
#include "host/ge/AcGePoint3d.h"

// A three- or four-cornered face in world coordinates (a triangle repeats its third corner as the
// fourth). Edge i runs from corner i to corner (i + 1) mod 4 and may be invisible.
struct AcDbFaceData
{
    AcGePoint3d vertices[4];
    bool invisibleEdges[4] = {false, false, false, false};
};

class AcDbFace : public AcDbEntity
{
    ACDB_DECLARE_MEMBERS(AcDbFace)

  public:
    AcDbFace() = default;
    // A face with the given corners and all edges visible.
    AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2,
             const AcGePoint3d& p3);

    // Indexes 0 to 3; eInvalidIndex otherwise. The setters need a write open.
    Acad::ErrorStatus getVertexAt(Adesk::UInt16 index, AcGePoint3d& point) const;
    Acad::ErrorStatus setVertexAt(Adesk::UInt16 index, const AcGePoint3d& point);
    Acad::ErrorStatus isEdgeVisibleAt(Adesk::UInt16 index, Adesk::Boolean& visible) const;
    Acad::ErrorStatus makeEdgeVisibleAt(Adesk::UInt16 index);
    Acad::ErrorStatus makeEdgeInvisibleAt(Adesk::UInt16 index);

    const AcDbFaceData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDbFaceData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  private:
    Acad::ErrorStatus setEdgeInvisible(Adesk::UInt16 index, bool invisible);

    AcDbFaceData m_data;
};
