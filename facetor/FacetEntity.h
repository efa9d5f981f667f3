#pragma once

class AcDbEntity;
class CFacetSink;

// Tessellates one entity that is no block reference into a sink.
using FacetFunction = void (*)(const AcDbEntity& entity, CFacetSink& sink);

// The tessellator of the entity's kind (or of its nearest ancestor class that has one): 3DFACE,
// SOLID, TRACE, polyface and polygon meshes, MESH, and LINE, ARC, CIRCLE, LWPOLYLINE and 2D
// POLYLINE with thickness. Null for every other kind, which has no surface (text, points, 3D
// polylines, modeller solids, regions and bodies, the kinds this host does not model such as
// dimensions and hatches) or is a block reference.
FacetFunction facetFunctionFor(const AcDbEntity& entity);
