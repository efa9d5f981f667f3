#pragma once

class AcDbEntity;
class CFacetSink;

// Tessellates one entity that is no block reference into a sink.
using FacetFunction = void (*)(const AcDbEntity& entity, CFacetSink& sink);

// The tessellator of the entity's kind (or of its nearest ancestor class that has one): 3DFACE,
// SOLID, TRACE, polyface and polygon meshes, MESH, LINE, ARC, CIRCLE, LWPOLYLINE and 2D POLYLINE
// (surfaces with thickness; wires and wide areas on request), 3D POLYLINE and text (on request
// only). Null for every other kind (points, modeller solids, regions and bodies, the kinds this
// host does not model such as dimensions) and for a block reference.
FacetFunction facetFunctionFor(const AcDbEntity& entity);
