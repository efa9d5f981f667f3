#pragma once
#include <vector>

#include "host/db/AcDb.h"
#include "host/db/AcDbCurve.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// A 2D polyline: vertices in the object coordinates of its normal (z is the elevation), bulges as
// for AcDbPolylineData; `flags` are the vertex's own (group 70: 1 extra fit vertex, 8 spline
// vertex, 16 spline frame control point).
struct AcDb2dPolylineData
{
    struct Vertex
    {
        AcGePoint3d position;
        double bulge = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;
        Adesk::UInt16 flags = 0;
    };
    std::vector<Vertex> vertices;
    bool closed = false;
    AcDb::Poly2dType polyType = AcDb::k2dSimplePoly;
    double elevation = 0.0;
    double thickness = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
};

class AcDb2dPolyline : public AcDbCurve
{
    ACDB_DECLARE_MEMBERS(AcDb2dPolyline)

  public:
    const AcDb2dPolylineData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDb2dPolylineData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  private:
    AcDb2dPolylineData m_data;
};
