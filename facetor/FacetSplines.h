#pragma once
#include <vector>

#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// Points along free-form curves, as close to the curve as arcs are (FacetArc.h): no chord strays
// from the curve by more than kRelativeChordTolerance times the curve's size (the diagonal of its
// control points' box; for an ellipse, its major radius).

// A B-spline of `degree` over `knots` (control points + degree + 1 of them; other counts are
// replaced by a clamped uniform knot vector) with `weights` (one per control point, else all 1),
// from its first to its last point. Fewer control points than degree + 1 give the control
// polygon itself.
std::vector<AcGePoint3d> splinePoints(int degree, const std::vector<double>& knots,
                                      const std::vector<AcGePoint3d>& controlPoints,
                                      const std::vector<double>& weights);

// A smooth curve through `fitPoints` (a spline saved with its fit points only): a Catmull-Rom
// spline through each of them, its tangent at each inner point parallel to the chord of its
// neighbours; back to the first point when `closed`. Fewer than three points stay as they are.
std::vector<AcGePoint3d> fitPointCurve(const std::vector<AcGePoint3d>& fitPoints, bool closed);

// The elliptical arc center + major cos t + minor sin t for t from `start` counter-clockwise to
// `end` (radians; the whole ellipse when they are a full turn or more apart, or equal).
std::vector<AcGePoint3d> ellipsePoints(const AcGePoint3d& center, const AcGeVector3d& major,
                                       const AcGeVector3d& minor, double start, double end);
