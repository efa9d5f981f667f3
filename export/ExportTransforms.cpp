/*
 * Works out the two matrices an export applies to its geometry: an optional uniform scaling and a
 * change of coordinate system. Both are only computed here; the caller pushes them onto its
 * stream.
 */
#include "export/ExportTransforms.h"

#include <cmath>

#include "host/db/AcDbEntity.h"
#include "host/db/AcDbExtents.h"
#include "host/db/acdbUcsMatrix.h"
#include "host/ge/AcGeTol.h"
#include "prefs/LumoraPreferences.h"

// Only the magnitude is compared with the tolerance, so a negative factor is accepted.
bool isUnusableScaleFactor(double scaleFactor)
{
    // The stored setting is read as leniently as atof reads: damaged text gives 0, "nan" and
    // "inf" give values that turn every point into 0.
    return !std::isfinite(scaleFactor) || std::fabs(scaleFactor) <= AcGeContext::gTol.equalPoint();
}

bool exportScaling(double scaleFactor, AcGeMatrix3d& matrix)
{
    // Both cases return false; a caller that must tell a factor of 1 from a refused one asks
    // isUnusableScaleFactor().
    if (isUnusableScaleFactor(scaleFactor) ||
        std::fabs(scaleFactor - 1.0) <= AcGeContext::gTol.equalPoint())
        return false;
    matrix.setToScaling(scaleFactor, AcGePoint3d::kOrigin);
    return true;
}

namespace
{
// The host's matrix leads from UCS to world coordinates, hence the inversion.
AcGeMatrix3d worldToUcs(AcDbDatabase* database)
{
    AcGeMatrix3d ucs;
    acdbUcsMatrix(ucs, database);
    return ucs.invert();
}

AcGeMatrix3d centreToOrigin(const std::vector<AcDbEntity*>& entities)
{
    AcDbExtents all;
    for (const AcDbEntity* entity : entities)
    {
        AcDbExtents extents;
        if (entity->getGeomExtents(extents) == Acad::eOk)
            all.addExt(extents);
    }
    AcGeMatrix3d matrix;
    // Without any extents there is no centre, and the matrix is still the identity it was
    // constructed as.
    if (!all.isValid())
        return matrix;
    const AcGePoint3d low = all.minPoint();
    const AcGePoint3d high = all.maxPoint();
    // Halves first: the sum of two large coordinates could overflow.
    const AcGePoint3d centre(low.x / 2 + high.x / 2, low.y / 2 + high.y / 2,
                             low.z / 2 + high.z / 2);
    // This matrix carries the origin to the centre, and its inverse does the opposite. For x from
    // 2 to 6 the centre is 4, and the inverse moves every x by -4.
    matrix.setCoordSystem(centre, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
    return matrix.invert();
}
} // namespace

AcGeMatrix3d exportCoordinateSystem(int transformationType,
                                    const std::vector<AcDbEntity*>& entities,
                                    AcDbDatabase* database)
{
    switch (transformationType)
    {
    case LumoraPreferences::kTransformUcs:
        return worldToUcs(database);
    case LumoraPreferences::kTransformExtents:
        return centreToOrigin(entities);
    default:
        return AcGeMatrix3d();
    }
}
