#pragma once
#include "host/db/AcDbEntity.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// A wide line segment stored as four corners, as AcDbSolidData.
struct AcDbTraceData
{
    AcGePoint3d points[4];
    double thickness = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
};

class AcDbTrace : public AcDbEntity
{
    ACDB_DECLARE_MEMBERS(AcDbTrace)

  public:
    const AcDbTraceData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDbTraceData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  private:
    AcDbTraceData m_data;
};
