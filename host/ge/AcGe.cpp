/*
 * Defines the geometry classes' shared constants and the default tolerance that comparisons such
 * as isEqualTo() use when the caller passes none.
 */
#include "host/ge/AcGeMatrix3d.h"
#include "host/ge/AcGePoint2d.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeScale3d.h"
#include "host/ge/AcGeTol.h"
#include "host/ge/AcGeVector3d.h"

AcGeTol AcGeContext::gTol;

const AcGeVector3d AcGeVector3d::kIdentity(0.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kXAxis(1.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kYAxis(0.0, 1.0, 0.0);
const AcGeVector3d AcGeVector3d::kZAxis(0.0, 0.0, 1.0);
// The constexpr constructor lets this be set before dynamic initialisers run.
const AcGePoint3d AcGePoint3d::kOrigin(0.0, 0.0, 0.0);
const AcGePoint2d AcGePoint2d::kOrigin(0.0, 0.0);
const AcGeScale3d AcGeScale3d::kIdentity(1.0, 1.0, 1.0);
const AcGeMatrix3d AcGeMatrix3d::kIdentity;
