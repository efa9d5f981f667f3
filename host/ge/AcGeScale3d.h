#pragma once
#include "host/ge/AcGeTol.h"

class AcGeMatrix3d;

// Scale factors along the three axes, as a block reference carries them. Negative factors mirror.
class AcGeScale3d
{
  public:
    AcGeScale3d() = default;
    constexpr explicit AcGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
    constexpr AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}

    static const AcGeScale3d kIdentity;

    // Factor by factor within tol.equalPoint().
    bool isEqualTo(const AcGeScale3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
    bool operator==(const AcGeScale3d& other) const { return isEqualTo(other); }
    AcGeScale3d operator*(const AcGeScale3d& other) const
    {
        return {sx * other.sx, sy * other.sy, sz * other.sz};
    }
    // The diagonal scaling matrix about the origin.
    AcGeMatrix3d& getMatrix(AcGeMatrix3d& matrix) const;

    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;
};
