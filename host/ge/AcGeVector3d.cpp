#include "host/ge/AcGeVector3d.h"

#include <cmath>

#include "host/ge/AcGeMatrix3d.h"

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return normal().crossProduct(v.normal()).length() <= tol.equalVector();
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const
{
    // atan2 of sine and cosine stays accurate near 0 and pi, where acos of the dot product does
    // not.
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

AcGeVector3d AcGeVector3d::perpVector() const
{
    // Cross with the world axis least aligned with this vector, which keeps the result well sized.
    const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    const AcGeVector3d& other = ax <= ay && ax <= az ? kXAxis : ay <= az ? kYAxis : kZAxis;
    return crossProduct(other);
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& matrix)
{
    return *this = matrix * *this;
}
