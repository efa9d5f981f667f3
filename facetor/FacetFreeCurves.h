#pragma once

class AcDbEllipse;
class AcDbHatch;
class AcDbSpline;
class CFacetSink;

// Curves that have no surface: wires when the receiver wants wires (FacetSplines.h for the points).
void facetEllipse(const AcDbEllipse& ellipse, CFacetSink& sink);
// Through the control points' curve; a spline saved with fit points only, smoothly through those.
void facetSpline(const AcDbSpline& spline, CFacetSink& sink);
// A hatch with a solid fill, when the receiver wants fills: triangles covering its boundary
// loops (holes and islands by the odd rule, CAreaTessellator). Patterned hatches yield nothing.
void facetHatch(const AcDbHatch& hatch, CFacetSink& sink);
