#pragma once

class AcDbEntity;
class CFacetSink;

// Tessellates one entity that is no block reference into `sink`, by its kind: 3DFACE, SOLID,
// TRACE, polyface and polygon meshes, MESH, and LINE, ARC, CIRCLE, LWPOLYLINE and 2D POLYLINE with
// thickness. Every other kind has no surface and yields nothing: text, points, 3D polylines,
// modeller solids, regions and bodies, and the kinds this host does not model (dimensions,
// hatches...).
void facetEntity(const AcDbEntity& entity, CFacetSink& sink);
