#pragma once

class AcDbFace;
class AcDbSolid;
class AcDbTrace;
class CFacetSink;

// Flat faces. A 3DFACE is one face of three or four corners (a triangle when a corner repeats its
// neighbour). A SOLID or TRACE is the face with the outline of corners 1, 2, 4, 3; a thickness
// extrudes it along the normal into a closed prism: the face, the face moved by the thickness, and
// one side per outline edge, oriented outwards when the outline runs counter-clockwise about the
// extrusion. A face with fewer than three distinct corners yields nothing.
void facetFace(const AcDbFace& face, CFacetSink& sink);
void facetSolid(const AcDbSolid& solid, CFacetSink& sink);
void facetTrace(const AcDbTrace& trace, CFacetSink& sink);
