#pragma once
#include <vector>

#include "host/db/AcDbEntity.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// A subdivision mesh's control cage: vertices in world coordinates and a face list holding, per
// face, its corner count followed by that many 0-based vertex indices.
struct AcDbSubDMeshData
{
    std::vector<AcGePoint3d> vertices;
    std::vector<Adesk::Int32> faceArray;
    int smoothLevel = 0;
};

class AcDbSubDMesh : public AcDbEntity
{
    ACDB_DECLARE_MEMBERS(AcDbSubDMesh)

  public:
    const AcDbSubDMeshData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDbSubDMeshData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  private:
    AcDbSubDMeshData m_data;
};
