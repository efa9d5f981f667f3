#pragma once

class AcDb2dPolyline;
class AcDb3dPolyline;
class AcDbArc;
class AcDbCircle;
class AcDbLine;
class AcDbPolyline;
class CFacetSink;

// A curve without thickness is a wire (CFacetSink::addWire) when the receiver wants wires, and a
// polyline with widths the area of its wide segments when it wants fills (FacetWide.h).
//
// Wires with a thickness: the wire extruded along its normal into a band, one grid of two rows
// (the wire, and the wire moved by the thickness) and one column per point of the wire. Arcs,
// circles and bulged segments are cut into chords (FacetArc.h). A closed wire (circle, closed
// polyline) gives a closed band without caps, as a wall is open at its top and bottom; a wire
// without thickness yields nothing. Widths of polylines are not drawn.
void facetLine(const AcDbLine& line, CFacetSink& sink);
void facetArc(const AcDbArc& arc, CFacetSink& sink);
void facetCircle(const AcDbCircle& circle, CFacetSink& sink);
// The vertices with their bulges, at the elevation, in the object coordinates of the normal.
void facetPolyline(const AcDbPolyline& polyline, CFacetSink& sink);
// As facetPolyline; of a fitted or splined polyline only the curve's vertices count, not the
// frame's control points.
void facet2dPolyline(const AcDb2dPolyline& polyline, CFacetSink& sink);
// Only a wire through its vertices (of a splined one, the curve's vertices).
void facet3dPolyline(const AcDb3dPolyline& polyline, CFacetSink& sink);
