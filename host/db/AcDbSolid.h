#pragma once
#include "host/db/AcDbEntity.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// A filled quadrilateral or triangle: four corners in world coordinates in the file's order, whose
// outline runs 0, 1, 3, 2 (a triangle repeats its third corner as the fourth).
struct AcDbSolidData
{
    AcGePoint3d points[4];
    double thickness = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
};

class AcDbSolid : public AcDbEntity
{
    ACDB_DECLARE_MEMBERS(AcDbSolid)

  public:
    const AcDbSolidData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDbSolidData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  private:
    AcDbSolidData m_data;
};
