#pragma once
#include "host/db/AcDbCurve.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// A circle in the plane through center perpendicular to normal (world coordinates; the file's
// centre is in object coordinates and the reader converts it).
struct AcDbCircleData
{
    AcGePoint3d center;
    double radius = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    double thickness = 0.0;
};

class AcDbCircle : public AcDbCurve
{
    ACDB_DECLARE_MEMBERS(AcDbCircle)

  public:
    const AcDbCircleData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDbCircleData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  private:
    AcDbCircleData m_data;
};
