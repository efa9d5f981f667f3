#pragma once
#include <vector>

#include "host/ge/AcGePoint2d.h"
#include "host/ge/AcGeVector3d.h"

class CFacetSink;

// One vertex of a wide polyline in its plane: the segment that starts here is bent by `bulge` and
// grows from `startWidth` to `endWidth`.
struct WideVertex
{
    AcGePoint2d point;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
};

// Whether any segment of the polyline has a width.
bool hasWidth(const std::vector<WideVertex>& vertices, bool closed);

// The area a wide polyline covers, as one shell of quadrilaterals: one per straight segment, the
// edges of consecutive straight segments meeting at their intersection (a mitred join, as a CAD
// program draws it), and one per chord of a bent segment, its width varying along the arc.
// Segments without width or length add nothing. Points at `elevation` in the plane of `normal`.
void fillWidePolyline(const std::vector<WideVertex>& vertices, bool closed, double elevation,
                      const AcGeVector3d& normal, CFacetSink& sink);
