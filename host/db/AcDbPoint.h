#pragma once
#include "host/db/AcDbEntity.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// A point in world coordinates, extruded by thickness along the normal.
struct AcDbPointData
{
    AcGePoint3d position;
    double thickness = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
};

class AcDbPoint : public AcDbEntity
{
    ACDB_DECLARE_MEMBERS(AcDbPoint)

  public:
    const AcDbPointData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDbPointData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  private:
    AcDbPointData m_data;
};
