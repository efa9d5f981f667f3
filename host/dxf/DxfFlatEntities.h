#pragma once
#include <memory>

#include "host/db/AcDbEntity.h"
#include "host/dxf/DxfReadContext.h"
#include "host/dxf/DxfStructureReader.h"

// The curves, areas and paragraph texts of 2D drawings.

// ELLIPSE: centre 10 and major axis end 11 (relative to the centre) in world coordinates,
// extrusion 210, ratio 40, start and end parameters 41 and 42.
std::unique_ptr<AcDbEntity> readDxfEllipse(const DxfRecord& record, DxfReadContext& context);
// SPLINE: flags 70 (1 closed), degree 71, knots 40, weights 41, control points 10 and fit points
// 11 in world coordinates.
std::unique_ptr<AcDbEntity> readDxfSpline(const DxfRecord& record, DxfReadContext& context);
// HATCH: elevation 30 (of point 10), extrusion 210, pattern name 2, solid fill 70, and the
// boundary paths from 91 (each a polyline or a chain of edges, as counted by 93). Counts are
// checked against the data found, never trusted.
std::unique_ptr<AcDbEntity> readDxfHatch(const DxfRecord& record, DxfReadContext& context);
// MTEXT: insertion point 10 and direction 11 in world coordinates (or a rotation 50 in the
// plane), extrusion 210, height 40, width 41, attachment 71, line spacing factor 44, contents in
// chunks 3 followed by 1.
std::unique_ptr<AcDbEntity> readDxfMText(const DxfRecord& record, DxfReadContext& context);
