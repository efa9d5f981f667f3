#pragma once
#include <optional>
#include <vector>

#include "host/db/AcDbEntity.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// A polyface mesh: shared vertices in world coordinates and faces of up to four corners. A corner
// is a 1-based vertex number, negative when the edge that starts at it is invisible, 0 when unused.
// A face may carry its own colour (group 62 of its face record).
struct AcDbPolyFaceMeshData
{
    struct Face
    {
        Adesk::Int32 vertexIndices[4] = {0, 0, 0, 0};
        std::optional<Adesk::UInt16> colorIndex;
    };
    std::vector<AcGePoint3d> vertices;
    std::vector<Face> faces;
};

class AcDbPolyFaceMesh : public AcDbEntity
{
    ACDB_DECLARE_MEMBERS(AcDbPolyFaceMesh)

  public:
    const AcDbPolyFaceMeshData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDbPolyFaceMeshData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  private:
    AcDbPolyFaceMeshData m_data;
};
