#pragma once
#include <vector>

#include "host/db/AcDbCurve.h"
#include "host/ge/AcGePoint2d.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// A lightweight polyline: vertices in the object coordinates of its normal at the given elevation;
// a vertex's bulge (the tangent of a quarter of the included angle, negative for clockwise) curves
// the segment that starts at it.
struct AcDbPolylineData
{
    struct Vertex
    {
        AcGePoint2d point;
        double bulge = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;
    };
    std::vector<Vertex> vertices;
    bool closed = false;
    double constantWidth = 0.0;
    double elevation = 0.0;
    double thickness = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
};

class AcDbPolyline : public AcDbCurve
{
    ACDB_DECLARE_MEMBERS(AcDbPolyline)

  public:
    const AcDbPolylineData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDbPolylineData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  private:
    AcDbPolylineData m_data;
};
