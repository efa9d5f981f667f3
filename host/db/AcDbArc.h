#pragma once
#include "host/db/AcDbCurve.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// A circular arc as AcDbCircleData, running counter-clockwise about the normal from startAngle to
// endAngle (radians, measured from the X axis of the normal's object coordinate system; the file
// gives degrees).
struct AcDbArcData
{
    AcGePoint3d center;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    double thickness = 0.0;
};

class AcDbArc : public AcDbCurve
{
    ACDB_DECLARE_MEMBERS(AcDbArc)

  public:
    const AcDbArcData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDbArcData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  private:
    AcDbArcData m_data;
};
