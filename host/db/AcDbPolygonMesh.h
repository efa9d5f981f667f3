#pragma once
#include <vector>

#include "host/db/AcDb.h"
#include "host/db/AcDbEntity.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// An M x N grid of vertices in world coordinates, stored row by row (vertex (m, n) at
// vertices[m * nSize + n]), optionally closed in either direction. A smoothed mesh (polyMeshType
// other than kSimpleMesh) holds its control points in `vertices` and the points of its fitted
// surface, mSurfaceDensity x nSurfaceDensity of them row by row, in `fittedVertices` (the file's
// vertices without the control-point flag 16); empty when the surface was never fitted.
struct AcDbPolygonMeshData
{
    int mSize = 0;
    int nSize = 0;
    bool mClosed = false;
    bool nClosed = false;
    AcDb::PolyMeshType polyMeshType = AcDb::kSimpleMesh;
    int mSurfaceDensity = 0;
    int nSurfaceDensity = 0;
    std::vector<AcGePoint3d> vertices;
    std::vector<AcGePoint3d> fittedVertices;
};

class AcDbPolygonMesh : public AcDbEntity
{
    ACDB_DECLARE_MEMBERS(AcDbPolygonMesh)

  public:
    const AcDbPolygonMeshData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDbPolygonMeshData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  private:
    AcDbPolygonMeshData m_data;
};
