#include "facetor/FacetEntity.h"

#include "facetor/FacetCurves.h"
#include "facetor/FacetMeshes.h"
#include "facetor/FacetPlanar.h"
#include "host/db/AcDb2dPolyline.h"
#include "host/db/AcDbArc.h"
#include "host/db/AcDbCircle.h"
#include "host/db/AcDbFace.h"
#include "host/db/AcDbLine.h"
#include "host/db/AcDbPolyFaceMesh.h"
#include "host/db/AcDbPolygonMesh.h"
#include "host/db/AcDbPolyline.h"
#include "host/db/AcDbSolid.h"
#include "host/db/AcDbSubDMesh.h"
#include "host/db/AcDbTrace.h"

namespace
{
// Tries one kind: true when `entity` is of it (and has been tessellated).
template <typename Kind, typename Facet>
bool facetAs(const AcDbEntity& entity, Facet facet, CFacetSink& sink)
{
    const Kind* kind = Kind::cast(&entity);
    if (kind == nullptr)
        return false;
    facet(*kind, sink);
    return true;
}
} // namespace

void facetEntity(const AcDbEntity& entity, CFacetSink& sink)
{
    facetAs<AcDbFace>(entity, facetFace, sink) || facetAs<AcDbSolid>(entity, facetSolid, sink) ||
        facetAs<AcDbTrace>(entity, facetTrace, sink) ||
        facetAs<AcDbPolyFaceMesh>(entity, facetPolyFaceMesh, sink) ||
        facetAs<AcDbPolygonMesh>(entity, facetPolygonMesh, sink) ||
        facetAs<AcDbSubDMesh>(entity, facetSubDMesh, sink) ||
        facetAs<AcDbLine>(entity, facetLine, sink) || facetAs<AcDbArc>(entity, facetArc, sink) ||
        facetAs<AcDbCircle>(entity, facetCircle, sink) ||
        facetAs<AcDbPolyline>(entity, facetPolyline, sink) ||
        facetAs<AcDb2dPolyline>(entity, facet2dPolyline, sink);
}
