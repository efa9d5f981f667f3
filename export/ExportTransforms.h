#pragma once
#include <vector>

#include "host/ge/AcGeMatrix3d.h"

class AcDbDatabase;
class AcDbEntity;

// The matrices that place an export's geometry.

// A uniform scaling by `scaleFactor` about the origin into `matrix`; false (matrix untouched,
// nothing to push) when the factor is 1 within the host's point tolerance, and also when it is
// not finite or is 0, which would write every point as 0 (the caller reports that).
bool exportScaling(double scaleFactor, AcGeMatrix3d& matrix);

// The factor exportScaling refuses although it is not 1.
bool isUnusableScaleFactor(double scaleFactor);

// The coordinate-system matrix of the setting transformationType:
//   kTransformUcs: the inverse of the current UCS of `database` (world coordinates into UCS ones);
//   kTransformExtents: a translation moving the centre of the union of the entities' extents to
//     the origin (entities without extents are left out; the identity when none has any);
//   kTransformNone and every other value: the identity.
AcGeMatrix3d exportCoordinateSystem(int transformationType,
                                    const std::vector<AcDbEntity*>& entities,
                                    AcDbDatabase* database);
