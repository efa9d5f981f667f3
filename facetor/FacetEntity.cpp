/*
 * Chooses the tessellator for an entity by its runtime class and hands it back as a plain function
 * pointer, so that choosing and running are separate steps. The pointer is an instance of the
 * facetAs template, which casts the entity down to its concrete class and passes it on with the
 * sink to the matching facet function. A caller therefore uses the pointer with the entity it
 * asked about. No state is kept between calls.
 */
#include "facetor/FacetEntity.h"

#include "facetor/FacetCurves.h"
#include "facetor/FacetFreeCurves.h"
#include "facetor/FacetMeshes.h"
#include "facetor/FacetPlanar.h"
#include "facetor/FacetText.h"
#include "host/db/AcDb2dPolyline.h"
#include "host/db/AcDb3dPolyline.h"
#include "host/db/AcDbArc.h"
#include "host/db/AcDbCircle.h"
#include "host/db/AcDbEllipse.h"
#include "host/db/AcDbFace.h"
#include "host/db/AcDbHatch.h"
#include "host/db/AcDbLine.h"
#include "host/db/AcDbMText.h"
#include "host/db/AcDbPolyFaceMesh.h"
#include "host/db/AcDbPolygonMesh.h"
#include "host/db/AcDbPolyline.h"
#include "host/db/AcDbSolid.h"
#include "host/db/AcDbSpline.h"
#include "host/db/AcDbSubDMesh.h"
#include "host/db/AcDbText.h"
#include "host/db/AcDbTrace.h"

namespace
{
// The kind's tessellator when `entity` is of that kind (or derived from it).
template <typename Kind, void (*facet)(const Kind&, CFacetSink&)>
void facetAs(const AcDbEntity& entity, CFacetSink& sink)
{
    // The class is tested again because the signature accepts any entity: a pointer called with an
    // entity of another class does nothing instead of reading it as the wrong type.
    if (const auto* kind = dynamic_cast<const Kind*>(&entity))
        facet(*kind, sink);
}

template <typename Kind> bool isA(const AcDbEntity& entity)
{
    return dynamic_cast<const Kind*>(&entity) != nullptr;
}
} // namespace

FacetFunction facetFunctionFor(const AcDbEntity& entity)
{
    // The language's own casts decide: every entity passes here, and the host's class dictionary,
    // consulted by the host's casts at each step up the hierarchy, costs many times more.
    if (isA<AcDbFace>(entity))
        return facetAs<AcDbFace, facetFace>;
    // The first match wins, and an object also matches its base classes, so a kind that derives
    // from another kind in this chain has to be tested before it.
    if (isA<AcDbSolid>(entity))
        return facetAs<AcDbSolid, facetSolid>;
    if (isA<AcDbTrace>(entity))
        return facetAs<AcDbTrace, facetTrace>;
    if (isA<AcDbPolyFaceMesh>(entity))
        return facetAs<AcDbPolyFaceMesh, facetPolyFaceMesh>;
    if (isA<AcDbPolygonMesh>(entity))
        return facetAs<AcDbPolygonMesh, facetPolygonMesh>;
    if (isA<AcDbSubDMesh>(entity))
        return facetAs<AcDbSubDMesh, facetSubDMesh>;
    if (isA<AcDbLine>(entity))
        return facetAs<AcDbLine, facetLine>;
    if (isA<AcDbArc>(entity))
        return facetAs<AcDbArc, facetArc>;
    if (isA<AcDbCircle>(entity))
        return facetAs<AcDbCircle, facetCircle>;
    if (isA<AcDbPolyline>(entity))
        return facetAs<AcDbPolyline, facetPolyline>;
    if (isA<AcDb2dPolyline>(entity))
        return facetAs<AcDb2dPolyline, facet2dPolyline>;
    if (isA<AcDb3dPolyline>(entity))
        return facetAs<AcDb3dPolyline, facet3dPolyline>;
    if (isA<AcDbText>(entity))
        return facetAs<AcDbText, facetText>;
    if (isA<AcDbHatch>(entity))
        return facetAs<AcDbHatch, facetHatch>;
    if (isA<AcDbMText>(entity))
        return facetAs<AcDbMText, facetMText>;
    if (isA<AcDbEllipse>(entity))
        return facetAs<AcDbEllipse, facetEllipse>;
    if (isA<AcDbSpline>(entity))
        return facetAs<AcDbSpline, facetSpline>;
    // No test matched, so there is nothing to call; callers must check for null first.
    return nullptr;
}
