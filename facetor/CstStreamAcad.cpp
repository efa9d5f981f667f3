#include "facetor/CstStreamAcad.h"

#include "host/db/AcDbEntity.h"

CstStreamAcad::CstStreamAcad(const AcDbDatabase* database) : m_database(database) {}

CstStreamAcad::~CstStreamAcad() = default;

void CstStreamAcad::pushXform(const AcGeMatrix3d& matrix)
{
    // The matrix pushed last acts first on the points: it goes on the right of the product.
    m_xform.postMultBy(matrix);
}

bool CstStreamAcad::stream(AcDbEntity* entity, int /*mode*/)
{
    return entity != nullptr;
}

void CstStreamAcad::emitShell(Adesk::UInt32, const AcGePoint3d*, Adesk::UInt32, const Adesk::Int32*,
                              const AcGiEdgeData*, const AcGiFaceData*, const AcGiVertexData*,
                              const resbuf*, bool)
{
}

void CstStreamAcad::emitMesh(Adesk::UInt32, Adesk::UInt32, const AcGePoint3d*, const AcGiEdgeData*,
                             const AcGiFaceData*, const AcGiVertexData*, bool)
{
}

void CstStreamAcad::emitMarker(Adesk::Int32, Adesk::Int32) {}

void CstStreamAcad::reportProblem(const std::wstring& message) { m_problems.push_back(message); }
