#pragma once

class AcDbPolyFaceMesh;
class AcDbPolygonMesh;
class AcDbSubDMesh;
class CFacetSink;

// Meshes as their records hold them.
//
// A polyface mesh gives one shell per face colour (faces without a colour of their own first, in
// the entity's colour): each face record of up to four 1-based vertex numbers, the sign (edge
// visibility) dropped, ending at the first 0. A face naming a vertex that does not exist is left
// out and reported.
void facetPolyFaceMesh(const AcDbPolyFaceMesh& mesh, CFacetSink& sink);
// A polygon mesh gives one grid of M x N points, a closed direction repeating its first row or
// column at the end. A smoothed mesh with its fitted surface uses that surface's points instead of
// the control points. A vertex count that does not match the sizes is reported and yields nothing.
void facetPolygonMesh(const AcDbPolygonMesh& mesh, CFacetSink& sink);
// A subdivision mesh gives one shell of its control cage (the unsmoothed level 0). A face naming a
// vertex that does not exist is left out; a face list that runs past its end stops there; both are
// reported.
void facetSubDMesh(const AcDbSubDMesh& mesh, CFacetSink& sink);
