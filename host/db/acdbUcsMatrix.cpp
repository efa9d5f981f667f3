#include "host/db/acdbUcsMatrix.h"

#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/ge/AcGeMatrix3d.h"

bool acdbUcsMatrix(AcGeMatrix3d& matrix, AcDbDatabase* database)
{
    matrix.setToIdentity();
    AcDbDatabase* db = database ? database : acdbCurDwg();
    if (db == nullptr)
        return false;
    const bool paper = db->currentSpaceId() == db->paperSpaceId() && !db->paperSpaceId().isNull();
    const AcGePoint3d origin = paper ? db->pucsorg() : db->ucsorg();
    // Stored axes may be slightly off square (rounded in the file); square them so that the matrix
    // is a pure rotation and its inverse is exact.
    const AcGeVector3d x = (paper ? db->pucsxdir() : db->ucsxdir()).normal();
    const AcGeVector3d z = x.crossProduct(paper ? db->pucsydir() : db->ucsydir()).normal();
    const AcGeVector3d y = z.crossProduct(x);
    matrix.setCoordSystem(origin, x, y, z);
    return true;
}
