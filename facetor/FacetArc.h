#pragma once
#include <vector>

#include "host/ge/AcGePoint2d.h"

// Chords for arcs, circles and bulged polyline segments.
//
// The tolerance is relative to the radius, so that a drawing tessellates the same in any unit and
// under any scaling: no chord strays from its arc by more than kRelativeChordTolerance x radius.
// That is 50 chords for a full circle (7.2 degrees each), the most any arc gets.
inline constexpr double kRelativeChordTolerance = 0.002;
inline constexpr int kMaxArcSegments = 50;

// Chords for an arc of |sweepRadians|: 1 to kMaxArcSegments, 1 for a non-finite sweep.
int arcSegmentCount(double sweepRadians);

// The angles of the chords' ends along an arc from `startRadians` sweeping `sweepRadians` (signed,
// positive counter-clockwise): arcSegmentCount(sweep) + 1 angles, the first `startRadians`.
std::vector<double> arcAngles(double startRadians, double sweepRadians);

// Appends the points of the polyline segment from `from` to `to` bent by `bulge` (the tangent of a
// quarter of the included angle, negative for clockwise), without `from` and ending exactly at
// `to`. A zero or non-finite bulge, or coinciding ends, give the straight segment.
void appendBulgeSegment(const AcGePoint2d& from, const AcGePoint2d& to, double bulge,
                        std::vector<AcGePoint2d>& points);
