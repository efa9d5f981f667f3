#pragma once
#include <vector>

#include "host/db/AcDb.h"
#include "host/db/AcDbCurve.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// A 3D polyline: vertices in world coordinates with their own flags (group 70: 8 spline vertex,
// 16 spline frame control point).
struct AcDb3dPolylineData
{
    struct Vertex
    {
        AcGePoint3d position;
        Adesk::UInt16 flags = 0;
    };
    std::vector<Vertex> vertices;
    bool closed = false;
    AcDb::Poly3dType polyType = AcDb::k3dSimplePoly;
};

class AcDb3dPolyline : public AcDbCurve
{
    ACDB_DECLARE_MEMBERS(AcDb3dPolyline)

  public:
    const AcDb3dPolylineData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDb3dPolylineData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  private:
    AcDb3dPolylineData m_data;
};
