/*
 * Compares scale factors one by one and writes them onto the diagonal of a caller's matrix.
 */
#include "host/ge/AcGeScale3d.h"

#include <cmath>

#include "host/ge/AcGeMatrix3d.h"

bool AcGeScale3d::isEqualTo(const AcGeScale3d& other, const AcGeTol& tol) const
{
    return std::fabs(sx - other.sx) <= tol.equalPoint() &&
           std::fabs(sy - other.sy) <= tol.equalPoint() &&
           std::fabs(sz - other.sz) <= tol.equalPoint();
}

AcGeMatrix3d& AcGeScale3d::getMatrix(AcGeMatrix3d& matrix) const
{
    // Starting from the identity keeps anything the caller's matrix held out of the result.
    matrix.setToIdentity();
    matrix.entry[0][0] = sx;
    matrix.entry[1][1] = sy;
    matrix.entry[2][2] = sz;
    return matrix;
}
