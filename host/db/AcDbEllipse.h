#pragma once
#include "host/db/AcDbCurve.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// An ellipse or elliptical arc in world coordinates: the point at parameter t is
// center + majorAxis cos t + minorAxis sin t, the minor axis being normal x majorAxis scaled by
// radiusRatio; from startParam counter-clockwise to endParam (radians).
struct AcDbEllipseData
{
    AcGePoint3d center;
    AcGeVector3d majorAxis = AcGeVector3d::kXAxis;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    double radiusRatio = 1.0;
    double startParam = 0.0;
    double endParam = 6.283185307179586;
};

class AcDbEllipse : public AcDbCurve
{
    ACDB_DECLARE_MEMBERS(AcDbEllipse)

  public:
    const AcDbEllipseData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDbEllipseData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }

  private:
    AcDbEllipseData m_data;
};
