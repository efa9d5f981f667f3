#pragma once
#include "host/db/AcDbCurve.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// A straight segment in world coordinates, extruded by thickness along the normal.
struct AcDbLineData
{
    AcGePoint3d startPoint;
    AcGePoint3d endPoint;
    double thickness = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
};

class AcDbLine : public AcDbCurve
{
    ACDB_DECLARE_MEMBERS(AcDbLine)

  public:
    const AcDbLineData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDbLineData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  private:
    AcDbLineData m_data;
};
