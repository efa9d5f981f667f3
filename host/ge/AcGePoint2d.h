#pragma once
#include <cmath>

#include "host/ge/AcGeTol.h"

// A point in a plane, such as a vertex of a lightweight polyline in its object coordinates or the
// centre of a view in display coordinates.
class AcGePoint2d
{
  public:
    AcGePoint2d() = default;
    constexpr AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}

    static const AcGePoint2d kOrigin;

    double distanceTo(const AcGePoint2d& p) const { return std::hypot(x - p.x, y - p.y); }
    // Equal when the distance is at most the tolerance's equalPoint().
    bool isEqualTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const
    {
        return distanceTo(p) <= tol.equalPoint();
    }
    bool operator==(const AcGePoint2d& p) const { return isEqualTo(p); }

    double x = 0.0;
    double y = 0.0;
};
