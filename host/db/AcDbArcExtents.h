#pragma once
#include "host/db/AcDbExtents.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// Host-internal: adds to `extents` the exact box of the arc of the given centre and radius running
// counter-clockwise about `normal` from startAngle to endAngle (radians from the X axis of the
// normal's object coordinate system). A sweep of a full turn or more is the whole circle.
void acdbAddArcExtents(AcDbExtents& extents, const AcGePoint3d& center, double radius,
                       const AcGeVector3d& normal, double startAngle, double endAngle);
// As above for the whole circle.
void acdbAddCircleExtents(AcDbExtents& extents, const AcGePoint3d& center, double radius,
                          const AcGeVector3d& normal);
// Adds the segment of a polyline from `from` to `to` (object coordinates of `normal`, at
// `elevation`) bent by `bulge`.
void acdbAddBulgeExtents(AcDbExtents& extents, double fromX, double fromY, double toX, double toY,
                         double bulge, double elevation, const AcGeVector3d& normal);
